// How long the pupil-file import takes for a large school: a ";" file of 1,000 pupils in 40
// classes, each with a birth date, a personal number and two guardians (siblings share theirs).
// The first run creates everything, the second finds every pupil and guardian again. Prints the
// figures; run with the template database (and SKOLE_TEST_PG for PostgreSQL as well):
//   SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/elevimport_bench

#include "TestDb.h"
#include "exchange/Elevimport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

using namespace Elevimport;

namespace {

const QString kAr = QStringLiteral("2010-2011");

QString fil() {
    QStringList linjer{QStringLiteral(
        "Skoleår;Klassetrinn;Klassenavn;Nr;Etternavn;Fornavn;Født;Personnr;Adresse;Postnr;"
        "Foresatt1Navn;Foresatt1Mobil;Foresatt2Navn;Foresatt2Mobil;Merknad")};
    int n = 0;
    for (int trinn = 1; trinn <= 10; ++trinn)
        for (const char* bokstav : {"A", "B", "C", "D"})
            for (int nr = 1; nr <= 25; ++nr, ++n) {
                const int familie = n / 2; // two siblings per family
                linjer << QStringLiteral("%1;%2;%2%3;%4;Ås%5;Åse;%6;%7;Storgata %5;0150;"
                                         "Øyvind Ås%5;9%8;Eva Ås%5;4%8;Første linje/nandre")
                              .arg(kAr)
                              .arg(trinn)
                              .arg(QString::fromUtf8(bokstav))
                              .arg(nr)
                              .arg(familie)
                              .arg(QStringLiteral("0101%1").arg(2000 + n % 10))
                              .arg(10000 + n)
                              .arg(1000000 + familie);
            }
    return linjer.join(QStringLiteral("\r\n"));
}

void kjor(const char* navn, ServerKind kind) {
    TestDb::Scratch scratch(kind, TestDb::Scratch::Content::Template);
    const QString tekst = fil();
    for (const char* runde : {"first run (all new)", "second run (finds all)"}) {
        QElapsedTimer timer;
        timer.start();
        Forhandsvisning kilde = LesTekst(tekst, InitDataArray(Malform::Bokmal, kAr), kAr);
        const double lest = double(timer.nsecsElapsed()) / 1e6;
        const Resultat r =
            OverforData(scratch.db(), kilde, StartValg(kilde.felt), {1, kAr, Malform::Bokmal}, {});
        std::printf("%-10s %-24s read %6.1f ms, total %8.1f ms  (%d pupils new, %d found, "
                    "%d guardians new)\n",
                    navn, runde, lest, double(timer.nsecsElapsed()) / 1e6, r.nyeElever,
                    r.oppdaterteElever, r.nyeForesatte);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    kjor("sqlite", ServerKind::Local);
    if (TestDb::postgresConfigured())
        kjor("postgresql", ServerKind::Remote);
    return 0;
}
