// How long the export dialog's pupil page and the municipal statistics take for a large school:
// 1,000 pupils in 40 classes with two guardians each. Reading the rows into the pupil grid,
// building the exchange file's lines from the grid and writing the file, and reading the
// statistics rows. Prints the figures; run headless with the template database (and
// SKOLE_TEST_PG for PostgreSQL as well):
//   QT_QPA_PLATFORM=offscreen SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/eksport_bench

#include "TestDb.h"
#include "exchange/Eksportdata.h"
#include "exchange/Kommunestatistikk.h"
#include "platform/data/Dataset.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace Eksport;

namespace {

const QString kAr = QStringLiteral("2010-2011");

// 40 classes of 25 pupils, each pupil with two guardians of its own.
void fyll(Database& db) {
    db.begin();
    for (int k = 0; k < 40; ++k) {
        const qint64 klasse = db.insertReturningId(
            QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseTrinn, KlasseNavn, SkoleId) VALUES "
                           "(?, ?, ?, 1) RETURNING Id"),
            {kAr, 1 + k / 4, QStringLiteral("%1%2").arg(1 + k / 4).arg(QChar(u'A' + k % 4))});
        for (int nr = 1; nr <= 25; ++nr) {
            qint64 foresatt[2];
            for (qint64& f : foresatt)
                f = db.insertReturningId(
                    QStringLiteral("INSERT INTO Foresatt (Etternavn, Fornavn, Mobil, Født, "
                                   "PersonNr, SkoleId) VALUES ('Ås', 'Øyvind', '99887766', ?, "
                                   "'12345', 1) RETURNING Id"),
                    {QDate(1975, 1, 1 + nr)});
            const qint64 elev = db.insertReturningId(
                QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, Født, PersonNr, Adresse, "
                               "PostNr, Merknad, Foresatt1Id, Foresatt2Id, SkoleId) VALUES "
                               "('Ås', 'Åse', ?, '54321', 'Storgata 1', '0150', ?, ?, ?, 1) "
                               "RETURNING Id"),
                {QDate(2005, 1 + nr % 12, 1 + nr), QStringLiteral("Første\nandre"), foresatt[0],
                 foresatt[1]});
            db.exec(QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, SkoleId) "
                                   "VALUES (?, ?, ?, ?, 1)"),
                    {elev, kAr, klasse, nr});
        }
    }
    db.commit();
}

double ms(QElapsedTimer& t) {
    const double ut = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    return ut;
}

void kjor(const char* navn, ServerKind kind) {
    TestDb::Scratch scratch(kind, TestDb::Scratch::Content::Template);
    fyll(scratch.db());
    Dataset elever;
    GridView grid;
    QElapsedTimer t;
    t.start();
    Elevutvalg u;
    u.skoleId = 1;
    u.skoleAr = kAr;
    LesElevdata(scratch.db(), u, ElevGrupper(scratch.db(), 1, kAr), elever);
    const double lest = ms(t);
    grid.setDataset(&elever);
    grid.setColumns(Gridkolonner(Elevkolonner(), Malform::Bokmal));
    const double vist = ms(t);
    QTemporaryDir mappe;
    const QStringList linjer = LagOrvSkoleStreng(grid, kAr);
    LagOrvSkoleFil(mappe.filePath(QStringLiteral("ElevData.orv")), linjer, nullptr);
    const double fil = ms(t);
    Dataset statistikk;
    Kommunestatistikk::LesStatistikk(scratch.db(), {kAr, {}, 0, -1, Status::Alle}, statistikk);
    const double stat = ms(t);
    std::printf("%-10s %d pupils: read %7.1f ms, grid %6.1f ms, exchange file %6.1f ms "
                "(%lld lines), statistics %7.1f ms\n",
                navn, elever.rowCount(), lest, vist, fil, static_cast<long long>(linjer.size()),
                stat);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kjor("sqlite", ServerKind::Local);
    if (TestDb::postgresConfigured())
        kjor("postgresql", ServerKind::Remote);
    return 0;
}
