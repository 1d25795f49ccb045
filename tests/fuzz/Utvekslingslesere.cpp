// The offline grade file and the population-register file, each read up to the point where
// the import would write.

#include "Lesere.h"

#include "core/shared/Filer.h"
#include "exchange/FregImport.h"
#include "exchange/OfflineKarakterfil.h"

namespace Fuzz {

void lumo(const QByteArray& bytes) {
    const QStringList l = LumoLinjer(bytes);
    // The result is dropped: the call is made for its reading of the lines, and the steps below
    // run whatever it says.
    LumoIkkeHel(l);
    for (const char* navn : {"SkoleId", "Termin", "KreverVersjon", "BrukerFulltNavn"})
        LumoInfo(l, QString::fromUtf8(navn));
    try {
        LumoSjekkRader(l);
    } catch (const FilFeil&) {
    }
}

void freg(const QByteArray& bytes) {
    QStringList l;
    try {
        l = FregLinjer(bytes);
        SjekkFregOppsett(l);
    } catch (const FregFeil&) {
        // Refused input ends here, so l.front() and the row loop below see only lines that passed
        // the layout check.
        return;
    }
    QVector<tData> felt = InitDataArray();
    LesKolonner(l.front(), felt);
    for (qsizetype i = 1; i < l.size(); ++i)
        FregVerdier(l.at(i), felt);
}

const QVector<Maal>& alle() {
    static const QVector<Maal> maal{{"xls", xls},       {"zip", zip},   {"csv", csv},
                                    {"ini", ini},       {"linjer", linjer},
                                    {"lumo", lumo},     {"freg", freg}};
    return maal;
}

} // namespace Fuzz
