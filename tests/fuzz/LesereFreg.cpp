// The population-register file, read up to the point where the import would write. Its
// reading stands on the platform layer and the name helpers, so its fuzz program takes
// exchange/Fregfil.cpp and core/shared/Navn.cpp alone.

#include "Lesere.h"

#include "exchange/FregImport.h"

namespace Fuzz {

void freg(const QByteArray& bytes) {
    QStringList l;
    try {
        l = FregLinjer(bytes);
        SjekkFregOppsett(l);
    } catch (const FregFeil&) {
        return;
    }
    QVector<tData> felt = InitDataArray();
    LesKolonner(l.front(), felt);
    for (qsizetype i = 1; i < l.size(); ++i)
        FregVerdier(l.at(i), felt);
}

} // namespace Fuzz
