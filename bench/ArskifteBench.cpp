// How long the year rollover takes for a large school: 10 levels of 40 classes with 25 pupils
// each (10,000 pupils; 4 classes a level with --quick), a home-economics grade for every pupil
// of level 9, two contact teachers and three subject teachers per class. Beside it the same
// rows written by a few set-based statements (INSERT … SELECT through a map of each class to
// its successor) in one transaction; the to-year is removed between runs. Measured with planner
// statistics and, on SQLite, without them (the statistics are removed before every run of the
// program; the baseline always has them). Rows are counted after each run, untimed. Run with
// the template database (and SKOLE_TEST_PG for PostgreSQL as well; there also on a copy of the
// generated municipality when start_bench has made it on the server, and on a copy of the SQLite
// one given by --stor), where the school's earlier years are many times the run's rows:
//   SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/arskifte_bench [--stor <Skole.db>]
//   [--quick]

#include "Benchtall.h"
#include "Kommunedb.h"
#include "TestDb.h"
#include "pupils/Klasseoverforing.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// Years after those of the generated municipality, whose copy gets the same school.
const QString kFra = QStringLiteral("2027-2028");
const QString kTil = QStringLiteral("2028-2029");
constexpr int kLerer = 9001; // the first of three teachers the bench makes

void fyllKlasse(Database& db, int trinn, const QString& navn) {
    const qint64 klasse = db.insertReturningId(
        QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId) "
                       "VALUES (?, ?, ?, 1) RETURNING Id"),
        {kFra, navn, trinn});
    QVector<QVariantList> kontakt, fag;
    for (int lerer = kLerer; lerer < kLerer + 3; ++lerer) {
        fag << QVariantList{kFra, klasse, lerer, lerer - kLerer + 1};
        if (lerer < kLerer + 2)
            kontakt << QVariantList{kFra, klasse, lerer};
    }
    db.execMany(QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, FagId, SkoleId) "
                               "VALUES (?, ?, ?, ?, 1)"),
                fag);
    db.execMany(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) "
                               "VALUES (?, ?, ?, 1)"),
                kontakt);
    for (int nr = 1; nr <= 25; ++nr) {
        const qint64 elevAr = Benchtall::nyElev(db, klasse, kFra, nr,
                                                QStringLiteral(", Term1FravDager, Term2FravDager"),
                                                QStringLiteral(", 1.5, 2"));
        if (trinn == 9)
            db.exec(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, KarakterId, Termin, "
                                   "Karakter, SkoleId) VALUES (?, 22, 'V', '4', 1)"),
                    {elevAr});
    }
}

void fyll(Database& db, int klasserPrTrinn) {
    Transaction t(db);
    for (int lerer = kLerer; lerer < kLerer + 3; ++lerer)
        db.exec(QStringLiteral("INSERT INTO Lerer (Id, Etternavn, SkoleId) VALUES (?, ?, 1)"),
                {lerer, QStringLiteral("Lærer%1").arg(lerer)});
    for (int trinn = 1; trinn <= 10; ++trinn)
        for (int k = 0; k < klasserPrTrinn; ++k)
            fyllKlasse(db, trinn,
                       QString::number(trinn) + QChar(u'A' + k % 26) +
                           (k < 26 ? QString() : QString::number(k / 26)));
    t.commit();
}

const QString kIkkeSluttet = QStringLiteral("(e.Sluttet IS NULL OR e.Sluttet = FALSE)");

// The absence fields of level 8 and 9 a successor row is given: the year just ended's sums for
// its own level, level 8's carried on from level 9.
QString fravaersfelt() {
    const QString ar[] = {
        QStringLiteral("COALESCE(e.Term1FravDager, 0) + COALESCE(e.Term2FravDager, 0)"),
        QStringLiteral("COALESCE(e.Term1FravTimer, 0) + COALESCE(e.Term2FravTimer, 0)"),
        QStringLiteral("e.Permisjon")};
    const QString atte[] = {QStringLiteral("e.FravDagerTrinn8"),
                            QStringLiteral("e.FravTimerTrinn8"),
                            QStringLiteral("e.PermisjonTrinn8")};
    QStringList ut;
    for (int i = 0; i < 3; ++i)
        ut << QStringLiteral("CASE o.Trinn WHEN 8 THEN ROUND(COALESCE(%1, 0)) WHEN 9 THEN "
                             "ROUND(COALESCE(%2, 0)) END")
                  .arg(ar[i], atte[i]);
    for (int i = 0; i < 3; ++i)
        ut << QStringLiteral("CASE o.Trinn WHEN 9 THEN ROUND(COALESCE(%1, 0)) END").arg(ar[i]);
    return ut.join(QStringLiteral(", "));
}

// The rollover's rows in set-based SQL: the classes, a map from each class to its successor
// (the bench's class names begin with their level), then through the map the pupil years
// with their carried absence, the giving school of level 7, the home-economics grade and the
// teachers, each one statement.
void grunnlinje(Database& db, const TKlassevalg& v) {
    Transaction t(db);
    db.exec(QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseTrinn, KlasseNavn, "
                           "KlasseStyrerId1, KlasseStyrerId2, SkoleId, Læreplan) SELECT "
                           "CAST(? AS VARCHAR(9)), KlasseTrinn + 1, CAST(CAST(KlasseTrinn + 1 AS "
                           "INTEGER) AS VARCHAR(3)) || SUBSTR(KlasseNavn, 2), KlasseStyrerId1, "
                           "KlasseStyrerId2, SkoleId, Læreplan FROM Klasse WHERE SkoleId = ? AND "
                           "SkoleAr = ? AND KlasseTrinn < 10"),
            {v.tilSkoleAr, v.skoleId, v.fraSkoleAr});
    db.exec(QStringLiteral("CREATE TEMP TABLE Kart (Gammel DOUBLE PRECISION, Ny DOUBLE "
                           "PRECISION, Trinn DOUBLE PRECISION)"));
    db.exec(QStringLiteral("INSERT INTO Kart (Gammel, Ny, Trinn) SELECT o.Id, n.Id, "
                           "o.KlasseTrinn FROM Klasse o JOIN Klasse n ON n.KlasseNavn = "
                           "CAST(CAST(o.KlasseTrinn + 1 AS INTEGER) AS VARCHAR(3)) || "
                           "SUBSTR(o.KlasseNavn, 2) AND n.SkoleId = o.SkoleId AND n.SkoleAr = ? "
                           "WHERE o.SkoleId = ? AND o.SkoleAr = ?"),
            {v.tilSkoleAr, v.skoleId, v.fraSkoleAr});
    db.exec(QStringLiteral("CREATE INDEX KartGammel ON Kart (Gammel)"));
    db.exec(QStringLiteral(
                "INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, SkoleId, Nr, Fritatt, Malform, "
                "KontaktLererId, SFOPlasstørrelse, SFOStart, SFOEndret, SFOSlutt, SFOKost, "
                "SFOModerasjon, SFOFirma, FravDagerTrinn8, FravTimerTrinn8, PermisjonTrinn8, "
                "FravDagerTrinn9, FravTimerTrinn9, PermisjonTrinn9) SELECT e.ElevId, "
                "CAST(? AS VARCHAR(9)), o.Ny, e.SkoleId, e.Nr, e.Fritatt, e.Malform, "
                "e.KontaktLererId, e.SFOPlasstørrelse, e.SFOStart, e.SFOEndret, e.SFOSlutt, "
                "e.SFOKost, e.SFOModerasjon, e.SFOFirma, %1 FROM Kart o JOIN ElevAr e ON "
                "e.KlasseId = o.Gammel WHERE %2 ORDER BY e.Id")
                .arg(fravaersfelt(), kIkkeSluttet),
            {v.tilSkoleAr});
    db.exec(QStringLiteral("UPDATE Elev SET AvgiverskoleNavn = ?, AvgiverskoleOrgnr = ? WHERE Id "
                           "IN (SELECT e.ElevId FROM Kart o JOIN ElevAr e ON e.KlasseId = "
                           "o.Gammel WHERE o.Trinn = 7 AND %1) AND (AvgiverskoleNavn IS NULL OR "
                           "AvgiverskoleNavn = '')")
                .arg(kIkkeSluttet),
            {v.skolenavn, v.orgNr});
    db.exec(QStringLiteral("INSERT INTO ElevKarakter (Karakter, Merknad, LererMerknad, SkoleId, "
                           "ElevArId, Termin, KarakterId) SELECT k.Karakter, k.Merknad, "
                           "k.LererMerknad, k.SkoleId, ny.Id, k.Termin, k.KarakterId FROM Kart o "
                           "JOIN ElevAr e ON e.KlasseId = o.Gammel JOIN ElevKarakter k ON "
                           "k.ElevArId = e.Id JOIN ElevAr ny ON ny.KlasseId = o.Ny AND ny.ElevId "
                           "= e.ElevId WHERE o.Trinn = 9 AND %1 AND k.KarakterId + 0 = 22 AND "
                           "k.Termin || '' = 'V'")
                .arg(kIkkeSluttet));
    db.exec(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) SELECT "
                           "CAST(? AS VARCHAR(9)), o.Ny, k.LererId, k.SkoleId FROM Kart o JOIN "
                           "KontaktLerer k ON k.KlasseId = o.Gammel"),
            {v.tilSkoleAr});
    db.exec(QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, FagId, SkoleId) "
                           "SELECT CAST(? AS VARCHAR(9)), o.Ny, a.LererId, a.FagId, a.SkoleId "
                           "FROM Kart o JOIN LererAr a ON a.KlasseId = o.Gammel JOIN Lerer ON "
                           "Lerer.Id = a.LererId WHERE Lerer.Sluttet IS NULL OR Lerer.Sluttet = "
                           "FALSE"),
            {v.tilSkoleAr});
    db.exec(QStringLiteral("DROP TABLE Kart"));
    t.commit();
}

// The rows of the to-year, to see that both wrote the same.
QString telling(Database& db) {
    QStringList ut;
    for (const char* sql :
         {"SELECT COUNT(*) FROM Klasse WHERE SkoleAr = ?",
          "SELECT COUNT(*) FROM ElevAr WHERE SkoleAr = ?",
          "SELECT COUNT(*) FROM KontaktLerer WHERE SkoleAr = ?",
          "SELECT COUNT(*) FROM LererAr WHERE SkoleAr = ?",
          "SELECT COUNT(*) FROM ElevKarakter JOIN ElevAr ON ElevAr.Id = ElevKarakter.ElevArId "
          "WHERE ElevAr.SkoleAr = ?",
          "SELECT COUNT(*) FROM Elev WHERE AvgiverskoleNavn IS NOT NULL AND ? <> ''"})
        ut << db.scalar(QString::fromUtf8(sql), {kTil}).toString();
    return ut.join(u' ');
}

// Removes the to-year and the giving school again; `statistikk` analyses the tables afresh,
// else (SQLite) the planner is left without statistics.
void tilbake(Database& db, bool statistikk) {
    {
        Transaction t(db);
        for (const char* sql :
             {"DELETE FROM ElevKarakter WHERE ElevArId IN (SELECT Id FROM ElevAr WHERE SkoleAr = "
              "?)",
              "DELETE FROM ElevAr WHERE SkoleAr = ?", "DELETE FROM KontaktLerer WHERE SkoleAr = ?",
              "DELETE FROM LererAr WHERE SkoleAr = ?", "DELETE FROM Klasse WHERE SkoleAr = ?",
              "UPDATE Elev SET AvgiverskoleNavn = NULL, AvgiverskoleOrgnr = NULL WHERE ? <> ''"})
            db.exec(QString::fromUtf8(sql), {kTil});
        t.commit();
    }
    if (statistikk) {
        db.updateStatistics();
    } else {
        Benchtall::utenStatistikk(db);
    }
}

// On the template, or (`kommune` named) on a copy of the generated municipality: the server's
// database of that name, or the SQLite file of that path.
void kjor(const QString& motor, ServerKind kind, int klasserPrTrinn, int runder,
          const QString& kommune = QString()) {
    const auto scratch =
        kommune.isEmpty()
            ? std::make_unique<TestDb::Scratch>(kind, TestDb::Scratch::Content::Template)
        : kind == ServerKind::Local
            ? std::make_unique<TestDb::Scratch>(kommune)
            : std::make_unique<TestDb::Scratch>(TestDb::Scratch::ServerCopy{kommune});
    Database& db = scratch->db();
    fyll(db, klasserPrTrinn);
    TKlassevalg valg;
    valg.fraSkoleAr = kFra;
    valg.tilSkoleAr = kTil;
    valg.fagLerere = true;
    valg.skoleId = 1;
    valg.skolenavn = QStringLiteral("Min skole");
    const int elever = 10 * klasserPrTrinn * 25;
    QList<bool> statistikk{true};
    if (kind == ServerKind::Local)
        statistikk << false;
    for (bool medStatistikk : statistikk) {
        QString program, sql;
        int kjort = 0;
        const Benchtall::Par p = Benchtall::alternerende(
            runder, [&] { TKlasseoverforing(db, valg).OverforKlasser(); },
            [&] { grunnlinje(db, valg); },
            // The floor is the set-based SQL at its best, with statistics, for both rows.
            [&] { tilbake(db, medStatistikk || kjort % 2 == 1); },
            [&] { (kjort++ % 2 == 0 ? program : sql) = telling(db); });
        if (program != sql) {
            std::fprintf(stderr, "arskifte_bench: the rollover wrote %s, the baseline %s\n",
                         qPrintable(program), qPrintable(sql));
            std::exit(1);
        }
        Benchtall::skriv(QStringLiteral("year rollover, %1 pupils, %2")
                             .arg(elever)
                             .arg(medStatistikk ? QStringLiteral("statistics")
                                                : QStringLiteral("no statistics")),
                         motor,
                         kommune.isEmpty() ? QStringLiteral("template") : QStringLiteral("large"),
                         p, Benchtall::faktorMaal(p));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Benchtall::sporSakte();
    const Benchtall::Valg v = Benchtall::lesValg(argc, argv);
    const int klasser = v.rask ? 4 : 40;
    const int runder = v.rask ? 3 : 5;
    try {
        kjor(QStringLiteral("sqlite"), ServerKind::Local, klasser, runder);
        if (!v.stor.isEmpty())
            kjor(QStringLiteral("sqlite"), ServerKind::Local, klasser, runder, v.stor);
        if (TestDb::postgresConfigured())
            kjor(QStringLiteral("postgresql"), ServerKind::Remote, klasser, runder);
        if (const QString kommune = Benchtall::pgKommune(v.rask); !kommune.isEmpty())
            kjor(QStringLiteral("postgresql"), ServerKind::Remote, klasser, runder, kommune);
    } catch (const DbError& e) {
        std::fprintf(stderr, "arskifte_bench: %s\n%s\n", qPrintable(e.message()),
                     qPrintable(e.detail()));
        return 1;
    }
    return 0;
}
