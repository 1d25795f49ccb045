#include "exchange/Tegnsett.h"

#include "platform/text/Encoding.h"

QStringList EndredeNavn(const QStringList& linjer) {
    QStringList felt;
    for (const QString& linje : linjer)
        if (toWindows1252Repertoire(linje) != linje)
            felt << linje.split(u';');
    return windows1252Changes(felt);
}

QString EndredeNavnTekst(const QStringList& endret, Malform malform) {
    if (endret.isEmpty())
        return {};
    return iMalform(malform,
                    "Filformatet har ikke plass til alle bokstavene i disse navnene. De er "
                    "skrevet med nærmeste bokstav (eller «?») slik:\n",
                    "Filformatet har ikkje plass til alle bokstavane i desse namna. Dei er "
                    "skrivne med nærmaste bokstav (eller «?») slik:\n") +
           endret.join(u'\n');
}
