#include "core/shared/Tilgang.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"

#include <QStringList>

bool ErKontaktlerer(int klasseId, int lererId) {
    if (!DM_Skjema || !DM_Skjema->dbData.isOpen())
        return false;
    const QVariant id = DM_Skjema->dbData.scalar(
        QStringLiteral("SELECT Id FROM KontaktLerer WHERE KlasseId = ? AND LererId = ?"),
        {klasseId, lererId});
    return id.isValid() && !id.isNull();
}

namespace {

bool iAret(const TTilgangKlasseFag& t, int klasseId) {
    return t.SkoleAr == AktivtSkoleAr && t.KlasseId == klasseId;
}

} // namespace

bool HarKlasseTilgang(int klasseId) {
    if (ErKontaktlerer(klasseId, BrukerTilgang.BrukerId))
        return true;
    for (const TTilgangKlasseFag& t : TilgangKlasseFag)
        if (iAret(t, klasseId))
            return true;
    return false;
}

bool HarFagTilgang(int fagId) {
    for (const TTilgangKlasseFag& t : TilgangKlasseFag)
        if (iAret(t, AktivKlasseId) && t.FagId == fagId)
            return true;
    return false;
}

QString FagTilgangListe() {
    QStringList fag;
    for (const TTilgangKlasseFag& t : TilgangKlasseFag)
        if (iAret(t, AktivKlasseId))
            fag << QString::number(t.FagId);
    return fag.join(QLatin1Char(','));
}
