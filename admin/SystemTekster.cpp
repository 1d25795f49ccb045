#include "admin/SystemTekster.h"

#include <QStringList>

QString NedlastingInfoTekst(bool nynorsk, const QString& server, const QString& nettside) {
    const QStringList linjer =
        nynorsk ? QStringList{QStringLiteral("Når du trykkjer på \"Oppdater\", ser programmet "
                                             "etter ein ny versjon på oppdateringstenaren %1."),
                              QStringLiteral("Finn programmet ingen nyare versjon, vert du "
                                             "spurd før noko vert lasta ned."),
                              QStringLiteral("Når nedlastinga er ferdig, startar installasjonen "
                                             "av seg sjølv, og programmet vert avslutta."),
                              QStringLiteral("Dersom den automatiske oppdateringa ikkje verkar, "
                                             "kan du laste ned og installere programmet frå "
                                             "nettsidene våre: %2")}
                : QStringList{QStringLiteral("Når du trykker på \"Oppdater\", ser programmet "
                                             "etter en ny versjon på oppdateringsserveren %1."),
                              QStringLiteral("Finner programmet ingen nyere versjon, blir du "
                                             "spurt før noe lastes ned."),
                              QStringLiteral("Når nedlastingen er ferdig, starter installasjonen "
                                             "av seg selv, og programmet avsluttes."),
                              QStringLiteral("Dersom den automatiske oppdateringen ikke virker, "
                                             "kan du laste ned og installere programmet fra "
                                             "nettsidene våre: %2")};
    return linjer.join(u'\n').arg(server, nettside);
}

QString RyddInfoTekst(bool nynorsk) {
    const QStringList linjer =
        nynorsk
            ? QStringList{QStringLiteral("Denne funksjonen pakkar og re-indekserer alle tabellane "
                                         "i databasen."),
                          QStringLiteral("Pakkinga fjernar plassen som sletta rader har "
                                         "etterlate, og byggjer alle indeksane på nytt. Det "
                                         "rettar òg opp skadde indeksar etter ei avbroten "
                                         "oppdatering."),
                          QStringLiteral("Det er sunt å køyre denne funksjonen no og då."),
                          QStringLiteral("Ingen andre kan ha programmet oppe når du køyrer denne "
                                         "funksjonen."),
                          QStringLiteral("Programmet vert avslutta når pakkinga er ferdig.")}
            : QStringList{QStringLiteral("Denne funksjonen pakker og re-indekserer alle tabellene "
                                         "i databasen."),
                          QStringLiteral("Pakkingen fjerner plassen som slettede rader har "
                                         "etterlatt, og bygger alle indeksene på nytt. Det "
                                         "retter også opp skadde indekser etter en avbrutt "
                                         "oppdatering."),
                          QStringLiteral("Det er sunt å kjøre denne funksjonen av og til."),
                          QStringLiteral("Ingen andre kan ha programmet oppe når du kjører denne "
                                         "funksjonen."),
                          QStringLiteral("Programmet avsluttes når pakkingen er ferdig.")};
    return linjer.join(u'\n');
}
