// How long the year rollover takes for a large school: 10 levels of 4 classes with 25 pupils
// each (1,000 pupils), a home-economics grade for every pupil of level 9, two contact teachers
// and three subject teachers per class. Prints the figures; run with the template database
// (and SKOLE_TEST_PG for PostgreSQL as well):
//   SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/arskifte_bench

#include "TestDb.h"
#include "pupils/Klasseoverforing.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

const QString kFra = QStringLiteral("2015-2016");
const QString kTil = QStringLiteral("2016-2017");

void fyll(Database& db) {
    Transaction t(db);
    for (int trinn = 1; trinn <= 10; ++trinn) {
        for (const char* bokstav : {"A", "B", "C", "D"}) {
            const qint64 klasse = db.insertReturningId(
                QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId) "
                               "VALUES (?, ?, ?, 1) RETURNING Id"),
                {kFra, QString::number(trinn) + QString::fromUtf8(bokstav), trinn});
            for (int lerer = 1; lerer <= 3; ++lerer) {
                db.exec(QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, FagId, "
                                       "SkoleId) VALUES (?, ?, 1, ?, 1)"),
                        {kFra, klasse, lerer});
                if (lerer < 3)
                    db.exec(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, "
                                           "LererId, SkoleId) VALUES (?, ?, ?, 1)"),
                            {kFra, klasse, lerer});
            }
            for (int nr = 1; nr <= 25; ++nr) {
                const qint64 elev = db.insertReturningId(
                    QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, SkoleId) VALUES (?, "
                                   "'Kari', 1) RETURNING Id"),
                    {QStringLiteral("Elev%1").arg(nr)});
                const qint64 elevAr = db.insertReturningId(
                    QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, "
                                   "Term1FravDager, Term2FravDager, SkoleId) VALUES (?, ?, ?, ?, "
                                   "1.5, 2, 1) RETURNING Id"),
                    {elev, kFra, klasse, nr});
                if (trinn == 9)
                    db.exec(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, KarakterId, "
                                           "Termin, Karakter, SkoleId) VALUES (?, 22, 'V', '4', "
                                           "1)"),
                            {elevAr});
            }
        }
    }
    t.commit();
}

void kjor(const char* navn, ServerKind kind) {
    TestDb::Scratch scratch(kind, TestDb::Scratch::Content::Template);
    Database& db = scratch.db();
    fyll(db);
    TKlassevalg valg;
    valg.fraSkoleAr = kFra;
    valg.tilSkoleAr = kTil;
    valg.fagLerere = true;
    valg.skoleId = 1;
    valg.skolenavn = QStringLiteral("Min skole");
    for (const char* runde : {"first run (36 classes, 900 pupils)", "second run (finds all)"}) {
        QElapsedTimer timer;
        timer.start();
        const TKlasseresultat r = TKlasseoverforing(db, valg).OverforKlasser();
        std::printf("%-10s %-38s %8.1f ms  (%d classes, %d pupils new)\n", navn, runde,
                    double(timer.nsecsElapsed()) / 1e6, r.nyeKlasser, r.nyeElever);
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
