#include "admin/Passordkolonne.h"

#include "core/help/FRMEndrePassord.h"
#include "core/shared/Skjema.h"
#include "platform/data/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/sys/PasswordHash.h"

namespace {

const QString kVist = QStringLiteral("PassordVist");
const QString kHash = QStringLiteral("PassordHash");
const QString kKlartekst = QStringLiteral("Passord");

bool harPassord(const Dataset& ds, int rad) {
    return !ds.rawRowValue(rad, kHash).toString().trimmed().isEmpty() ||
           !ds.rawRowValue(rad, kKlartekst).toString().trimmed().isEmpty();
}

void settPassord(Dataset& ds, const QString& passord) {
    if (!passord.isEmpty()) {
        const QString feil = NyttPassordFeil(passord, GjeldendeMalform());
        if (!feil.isEmpty())
            throw DbError(feil, DbError::Kind::Validation);
    }
    ds.setValue(kHash, passord.isEmpty() ? QVariant() : QVariant(PasswordHash::hash(passord)));
    ds.setValue(kKlartekst, QVariant());
}

} // namespace

namespace Passordkolonne {

void settOpp(Dataset& personale) {
    personale.addCalculatedField(kVist, [](const Dataset& ds, int rad) {
        return harPassord(ds, rad) ? QVariant(QStringLiteral("******")) : QVariant();
    });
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
