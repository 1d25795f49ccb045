#include "core/Webhjelp.h"

#include "core/FRMMelding.h"
#include "core/Hjelp.h"

namespace Hjelp {

QUrl WebhjelpAdresse() {
    return InnstiltAdresse(QStringLiteral("Hjelp"), QStringLiteral("Webhjelp"),
                           QStringLiteral("https://www.orvskole.no/hjelp/"));
}

void AapneWebhjelp() {
    const QUrl adresse = WebhjelpAdresse();
    if (!AapneNettadresse(adresse))
        VisMeldingBoks(
            QStringLiteral("Fikk ikke åpnet nettleseren. Hjelpen finnes på ") +
                adresse.toDisplayString(),
            QStringLiteral("Internetthjelp for Orv Skole - ") + adresse.toDisplayString(), 48);
}

} // namespace Hjelp
