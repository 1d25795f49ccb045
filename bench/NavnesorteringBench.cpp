// How fast names come out in Norwegian order: the class list's statement (every pupil of the
// last school year of a generated municipality, in class and name order, "Sorter aa som å" off
// and on) beside the same rows in id order, on SQLite and, when SKOLE_TEST_PG names a server,
// PostgreSQL; and a grid of 3,000 of those pupils sorted by last name (off and on) beside
// showing them in the dataset's order. The municipality is made without grades, which no name
// order reads. Medians of alternating runs. Run:
//   QT_QPA_PLATFORM=offscreen SKOLE_TEMPLATE=build/Tabellmal/Skole.db
//       build/bench/navnesortering_bench [--quick]

#include "Benchtall.h"
#include "TestDb.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/grid/GridView.h"
#include "reports/RappSkjema.h"
#include "tools/gendb/MunicipalDb.h"

#include <QApplication>
#include <QSqlQuery>

#include <cstdio>

namespace {

constexpr int kGridRows = 3000;

QString sisteAr(const Gendb::Options& o) {
    return QStringLiteral("%1-%2").arg(o.lastYear).arg(o.lastYear + 1);
}

int lesAlle(Database& db, const QString& sql, const QString& ar) {
    QSqlQuery q = db.exec(sql, {ar});
    int n = 0;
    while (q.next())
        ++n;
    return n;
}

// The class list's rows and order (class level, name, id, then the pupil's name).
void klasseliste(Database& db, const QString& ar, const QString& motor, int runder) {
    const QString utvalg =
        QStringLiteral("SELECT Elev.Etternavn, Elev.Fornavn, ElevAr.Nr FROM ElevAr JOIN Elev ON "
                       "Elev.Id = ElevAr.ElevId JOIN Klasse ON Klasse.Id = ElevAr.KlasseId "
                       "WHERE Klasse.SkoleAr = ? ORDER BY ");
    const QString grunnlinje = utvalg + QStringLiteral("ElevAr.Id");
    for (const bool norsk : {false, true}) {
        SorterNorsk = norsk;
        const QString sql = utvalg + QStringLiteral("Klasse.SkoleId, Klasse.KlasseTrinn, "
                                                    "Klasse.KlasseNavn, Klasse.Id, ") +
                            Navnenokkel();
        int rader = 0;
        const Benchtall::Par p = Benchtall::alternerende(
            runder, [&] { rader = lesAlle(db, sql, ar); }, [&] { lesAlle(db, grunnlinje, ar); });
        Benchtall::skriv(QStringLiteral("class lists by name, %1 pupils%2")
                             .arg(rader)
                             .arg(norsk ? QStringLiteral(", aa as å") : QString()),
                         motor, QStringLiteral("municipal"), p,
                         QStringLiteral("baseline: the same rows in id order"));
    }
    SorterNorsk = false;
}

// A grid of the first kGridRows pupils of the year, sorted by last name.
void gridsortering(Database& db, const QString& ar, const QString& motor, int runder) {
    Dataset ds(QStringLiteral("sqlElever"));
    ds.setDatabase(&db);
    ds.setSql(QStringLiteral("SELECT Elev.Id, Elev.Etternavn, Elev.Fornavn FROM ElevAr JOIN "
                             "Elev ON Elev.Id = ElevAr.ElevId JOIN Klasse ON Klasse.Id = "
                             "ElevAr.KlasseId WHERE Klasse.SkoleAr = ? ORDER BY ElevAr.Id "
                             "LIMIT %1")
                  .arg(kGridRows),
              {ar});
    ds.open();
    GridView grid;
    grid.setDataset(&ds);
    grid.setColumnsFromFields();
    for (const bool aa : {false, true}) {
        grid.setAaAsAa(aa);
        const Benchtall::Par p = Benchtall::alternerende(
            runder, [&] { grid.sortBy(QStringLiteral("Etternavn")); },
            [&] { grid.sortBy(QString()); });
        Benchtall::skriv(QStringLiteral("grid sort by last name, %1 pupils%2")
                             .arg(ds.rowCount())
                             .arg(aa ? QStringLiteral(", aa as å") : QString()),
                         motor, QStringLiteral("municipal"), p,
                         QStringLiteral("baseline: the dataset's order"));
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const Benchtall::Valg valg = Benchtall::lesValg(argc, argv);
    Gendb::Options o = valg.rask ? Gendb::Options::small() : Gendb::Options();
    o.grades = 0;
    const int runder = valg.rask ? 3 : 7;
    for (const auto& [kind, motor] : {std::pair{ServerKind::Local, "sqlite"},
                                      std::pair{ServerKind::Remote, "postgresql"}}) {
        if (kind == ServerKind::Remote && !TestDb::postgresConfigured())
            continue;
        TestDb::Scratch s(kind, TestDb::Scratch::Content::Template);
        Gendb::generate(s.db(), o);
        s.db().updateStatistics();
        klasseliste(s.db(), sisteAr(o), QString::fromUtf8(motor), runder);
        gridsortering(s.db(), sisteAr(o), QString::fromUtf8(motor), runder);
    }
    return 0;
}
