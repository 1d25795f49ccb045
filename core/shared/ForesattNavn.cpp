#include "core/shared/ForesattNavn.h"

#include "platform/data/Dataset.h"

QVariant ForesattNavn(const QString& etternavn, const QString& fornavn) {
    constexpr int kNavnLengde = 50;
    const QString e = etternavn.trimmed();
    const QString f = fornavn.trimmed();
    if (e.isEmpty() && f.isEmpty())
        return {};
    const QString navn = e.isEmpty() ? f : f.isEmpty() ? e : e + QStringLiteral(", ") + f;
    return navn.left(kNavnLengde);
}

void OppdaterForesattNavn(Dataset& foresatt) {
    const QString etternavn = QStringLiteral("Etternavn");
    const QString fornavn = QStringLiteral("Fornavn");
    const QString navn = QStringLiteral("Navn");
    if (!foresatt.hasField(navn))
        return;
    const bool endret = foresatt.text(etternavn) != foresatt.oldValue(etternavn).toString() ||
                        foresatt.text(fornavn) != foresatt.oldValue(fornavn).toString();
    if (endret)
        foresatt.setValue(navn, ForesattNavn(foresatt.text(etternavn), foresatt.text(fornavn)));
}
