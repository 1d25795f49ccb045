// The offline grade file, read up to the point where the import would write. Its reading needs
// nothing above the platform layer but the user context, so its fuzz program takes
// exchange/OfflineKarakterfilLesing.cpp and core/shared/UDataDef.cpp alone.

#include "Lesere.h"

#include "core/shared/Filer.h"
#include "exchange/OfflineKarakterfil.h"

namespace Fuzz {

void lumo(const QByteArray& bytes) {
    const QStringList l = LumoLinjer(bytes);
    LumoIkkeHel(l);
    for (const char* navn : {"SkoleId", "Termin", "KreverVersjon", "BrukerFulltNavn"})
        LumoInfo(l, QString::fromUtf8(navn));
    try {
        LumoSjekkRader(l);
    } catch (const FilFeil&) {
    }
}

} // namespace Fuzz
