#include "core/upgrade/OppgraderVersjon.h"

namespace {

// The old numbering ran up to "42b"; the year labels start with the year.
constexpr int kForsteArstall = 2000;
const QString kSisteGamleVersjon = QStringLiteral("2019.4");

bool erGammelNummerering(const QString& versjon) {
    bool ok = false;
    const int tall = versjon.left(4).toInt(&ok);
    return !ok || tall < kForsteArstall;
}

// Runs through `steg` in order and takes each label that is higher than the version reached.
void leggTilHoyere(QString& versjon, const QStringList& steg, QStringList& ut) {
    for (const QString& s : steg) {
        if (versjon.compare(s, Qt::CaseSensitive) < 0) {
            ut << s;
            versjon = s;
        }
    }
}

} // namespace

QStringList VentendeSteg(const QString& versjon, const QStringList& gamleSteg,
                         const QStringList& nyeSteg) {
    QString naa = versjon.trimmed();
    QStringList ut;
    if (erGammelNummerering(naa)) {
        leggTilHoyere(naa, gamleSteg, ut);
        naa = kSisteGamleVersjon;
    }
    leggTilHoyere(naa, nyeSteg, ut);
    return ut;
}

bool ErNyereVersjon(const QString& versjon, const QString& annen) {
    const QString a = versjon.trimmed();
    const QString b = annen.trimmed();
    const bool aGammel = erGammelNummerering(a);
    if (aGammel != erGammelNummerering(b))
        return !aGammel;
    return a.compare(b, Qt::CaseSensitive) > 0;
}
