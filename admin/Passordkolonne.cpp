/*
 * Gives a staff dataset a password cell that can be typed in but never shows what is stored. The
 * parts meet in the field PassordVist: vistKolonne selects it as a mask, settOpp sends typed text
 * to settPassord, and kolonne puts it in the grid. settPassord checks the text before it touches
 * the row, so a refused password changes nothing.
 */
#include "admin/Passordkolonne.h"

#include "core/help/FRMEndrePassord.h"
#include "core/shared/Skjema.h"
#include "platform/data/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/sys/PasswordHash.h"

namespace {

const QString kVist = QStringLiteral("PassordVist");
const QString kMerke = QStringLiteral("******");

void settPassord(Dataset& ds, const QString& passord) {
    if (!passord.isEmpty()) {
        const QString feil = NyttPassordFeil(passord, GjeldendeMalform());
        if (!feil.isEmpty())
            throw DbError(feil, DbError::Kind::Validation);
    }
    ds.setValue(QStringLiteral("PassordHash"),
                passord.isEmpty() ? QVariant() : QVariant(PasswordHash::hash(passord)));
    ds.setValue(QStringLiteral("Passord"), QVariant());
    // The mask is otherwise computed by the query, so it is set here to match the new state
    // without rereading.
    ds.setValue(kVist, passord.isEmpty() ? QString() : kMerke);
}

} // namespace

namespace Passordkolonne {

QString vistKolonne() {
    return QStringLiteral("CASE WHEN COALESCE(TRIM(PassordHash), '') <> '' OR "
                          "COALESCE(TRIM(Passord), '') <> '' THEN '%1' ELSE '' END AS %2")
        .arg(kMerke, kVist);
}

void settOpp(Dataset& personale) {
    personale.setSetTextHook(
        kVist, [](Dataset& ds, const QString&, const QString& tekst) { settPassord(ds, tekst); });
}

GridColumn kolonne(int band) {
    GridColumn k(kVist, QStringLiteral("Passord"));
    k.name = QStringLiteral("Passord");
    k.band = band;
    k.editor = GridEditor::Password;
    // No length limit in the editor: a longer password reaches the check and is refused with
    // its message instead of being cut to fit.
    return k;
}

} // namespace Passordkolonne
