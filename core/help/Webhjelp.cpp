#include "core/help/Webhjelp.h"

#include "core/shared/FRMMelding.h"
#include "core/help/Hjelp.h"

namespace Hjelp {

QUrl WebhjelpAdresse() {
    return InnstiltAdresse(QStringLiteral("Hjelp"), QStringLiteral("Webhjelp"),
                           QStringLiteral("https://www.orvskole.no/hjelp/"));
}

void AapneWebhjelp() {
    const QUrl adresse = WebhjelpAdresse();
    if (!AapneNettadresse(adresse))
        VisMeldingBoks(QStringLiteral("Fikk ikke åpnet nettleseren. Hjelpen finnes på ") +
                           adresse.toDisplayString(),
                       QStringLiteral("Internetthjelp for Orv Skole - ") +
                           adresse.toDisplayString(),
                       mbAdvarsel);
}

} // namespace Hjelp
