// How fast the diploma from 2007-2008 (report 74) goes to PDF as the user waits for it: the
// check for spring grades, the diplomas made, laid out and written; every run is the first
// print, which hands out the diploma numbers. The floor does the same work plainly: the numbers
// handed out in one statement, the same rows read in one query, the same pages drawn. Two data
// sets: a copy of the large generated municipality (--stor <Skole.db>), with 120 year-10 pupils
// of school 1 gathered in one class; and the template with a class of 120 and of 1,200 made-up
// pupils (the cost must grow linearly); each on SQLite and, when a server is configured, on
// PostgreSQL (its generated municipality when start_bench has made it). The pupils are written
// as an import or a rollover writes them, with the planner's statistics refreshed after, as a
// database in use has them. The rows are made with the database's own ids, so nothing clashes
// with generated rows. The peak memory of each case is printed under its time. Run:
//   QT_QPA_PLATFORM=offscreen SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/vitnemal_bench
//       [--stor build/bench-data/stor/Skole.db] [--quick]

#include "Benchtall.h"
#include "Kommunedb.h"
#include "TestInnlogging.h"
#include "core/shared/UDataDef.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutput.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"
#include "reports/Utvalg.h"
#include "reports/Varkarakterer.h"
#include "reports/Vitnemal.h"

#include <QApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

const QString kKlasse = QStringLiteral("10X");

qint64 nyKlasse(Database& db, const QString& ar) {
    return db.insertReturningId(QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseNavn, "
                                               "KlasseTrinn, SkoleId, Læreplan) VALUES (?, ?, "
                                               "10, 1, 'LK06') RETURNING Id"),
                                {ar, kKlasse});
}

// `antall` year-10 pupils of school 1 with spring grades, the latest first, gathered into a new
// class of the latest such year.
std::pair<qint64, QString> samleElever(Database& db, int antall) {
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT MAX(Klasse.SkoleAr) FROM Klasse WHERE Klasse.SkoleId = 1 AND Klasse.KlasseTrinn "
        "= 10 AND EXISTS (SELECT 1 FROM ElevAr JOIN ElevKarakter ON ElevKarakter.ElevArId = "
        "ElevAr.Id WHERE ElevAr.KlasseId = Klasse.Id AND ElevKarakter.Termin = 'V')"));
    if (!q.next() || q.value(0).isNull())
        return {0, QString()};
    const QString ar = q.value(0).toString();
    const qint64 klasse = nyKlasse(db, ar);
    QSqlQuery elever = db.exec(
        QStringLiteral("SELECT ElevAr.Id FROM ElevAr JOIN Klasse ON Klasse.Id = ElevAr.KlasseId "
                       "WHERE Klasse.SkoleId = 1 AND Klasse.KlasseTrinn = 10 AND Klasse.Id <> ? "
                       "AND Klasse.SkoleAr >= '2008-2009' ORDER BY Klasse.SkoleAr DESC, "
                       "ElevAr.Id LIMIT ?"),
        {klasse, antall});
    QVector<QVariantList> flytt;
    while (elever.next())
        flytt << QVariantList{klasse, ar, elever.value(0)};
    db.execMany(QStringLiteral("UPDATE ElevAr SET KlasseId = ?, SkoleAr = ?, Sluttet = FALSE "
                               "WHERE Id = ?"),
                flytt);
    return {klasse, ar};
}

// A class of `antall` made-up pupils, each with a spring grade in every year-10 standpoint
// field with a subject code that year.
qint64 lagKlasse(Database& db, const QString& ar, int antall) {
    Transaction t(db);
    const qint64 klasse = nyKlasse(db, ar);
    QVector<int> felt;
    QSqlQuery q = db.exec(QStringLiteral("SELECT DISTINCT KarakterId FROM FagKoder WHERE Årstrinn "
                                         "= 10 AND (Skoleår = '-' OR Skoleår <= ?) AND "
                                         "(TilSkoleår = '-' OR TilSkoleår >= ?) AND "
                                         "COALESCE(KarakterVerdiVilkår, '') = ''"),
                          {ar, ar});
    while (q.next())
        felt << q.value(0).toInt();
    QVector<QVariantList> karakterer;
    for (int nr = 1; nr <= antall; ++nr) {
        const qint64 elev = db.insertReturningId(
            QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, SkoleId, Født) VALUES (?, "
                           "'Kari', 1, '2000-05-17') RETURNING Id"),
            {QStringLiteral("Elev%1").arg(nr, 4, 10, QChar(u'0'))});
        const qint64 elevAr = db.insertReturningId(
            QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, SkoleId) VALUES "
                           "(?, ?, ?, ?, 1) RETURNING Id"),
            {elev, ar, klasse, nr});
        for (int f : felt)
            karakterer << QVariantList{elevAr, f, QString::number(nr % 5 + 2)};
    }
    db.execMany(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, "
                               "Karakter, SkoleId) VALUES (?, 'V', ?, ?, 1)"),
                karakterer);
    t.commit();
    return klasse;
}

// The floor's numbering: the class's pupils numbered after the school's highest number in
// the order their diplomas print, in one statement and one transaction.
void nummerer(Database& db, qint64 klasse) {
    Transaction t(db);
    db.exec(QStringLiteral(
                "UPDATE Elev SET VitnemalNr = n.Nr FROM (SELECT ElevAr.ElevId, ROW_NUMBER() OVER "
                "(ORDER BY Elev.Etternavn, Elev.Fornavn, ElevAr.Id) + (SELECT "
                "COALESCE(MAX(VitnemalNr), 0) FROM Elev WHERE SkoleId = 1) AS Nr FROM ElevAr JOIN "
                "Elev ON Elev.Id = ElevAr.ElevId WHERE ElevAr.KlasseId = ? AND "
                "COALESCE(ElevAr.Sluttet, FALSE) = FALSE) AS n WHERE Elev.Id = n.ElevId"),
            {klasse});
    t.commit();
}

// The floor's read: the rows the diplomas print (the pupils, their remarks and their spring
// grades with the subject codes of the year), in one query, every value taken out.
qint64 lesRadene(Database& db, qint64 klasse, const QString& ar) {
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT ElevAr.Id, Elev.Fornavn, Elev.Etternavn, Elev.Født, Elev.PersonNr, Elev.Dnr, "
            "ElevAr.Malform, ElevAr.Fritatt, ElevAr.KontaktLererId, ElevAr.Merknad, "
            "ElevAr.MerknadVedlegg, ElevAr.Term1FravDager, ElevAr.Term2FravDager, "
            "ElevAr.Permisjon, ElevAr.Term1FravTimer, ElevAr.Term2FravTimer, "
            "ElevAr.FravDagerTrinn9, ElevAr.PermisjonTrinn9, ElevAr.FravTimerTrinn9, "
            "ElevAr.FravDagerTrinn8, ElevAr.PermisjonTrinn8, ElevAr.FravTimerTrinn8, "
            "(SELECT MIN(ElevMerknad.Merknad) FROM ElevMerknad WHERE ElevMerknad.ElevArId = "
            "ElevAr.Id), ElevKarakter.KarakterId, ElevKarakter.Karakter, ElevKarakter.StpTermin, "
            "ElevKarakter.Merknad, FagKoder.Fagkode, FagKoder.KortformBM, FagKoder.KortformNN "
            "FROM ElevAr JOIN Elev ON Elev.Id = ElevAr.ElevId LEFT JOIN ElevKarakter ON "
            "ElevKarakter.ElevArId = ElevAr.Id AND ElevKarakter.Termin || '' = 'V' "
            "LEFT JOIN FagKoder ON FagKoder.KarakterId = ElevKarakter.KarakterId AND "
            "FagKoder.Årstrinn + 0 = 10 AND "
            "(FagKoder.Skoleår = '-' OR FagKoder.Skoleår <= ?) AND (FagKoder.TilSkoleår = '-' "
            "OR FagKoder.TilSkoleår >= ?) WHERE ElevAr.KlasseId = ? AND "
            "COALESCE(ElevAr.Sluttet, FALSE) = FALSE ORDER BY Elev.Etternavn, Elev.Fornavn, "
            "ElevAr.Id, FagKoder.Fagkode"),
        {ar, ar, klasse});
    qint64 verdier = 0;
    const int kolonner = q.record().count();
    while (q.next())
        for (int i = 0; i < kolonner; ++i)
            verdier += q.value(i).isNull() ? 0 : 1;
    return verdier;
}

QString motor(TestInnlogging::Innlogget& inn) {
    return inn.db().kind() == ServerKind::Remote ? QStringLiteral("postgresql")
                                                 : QStringLiteral("sqlite");
}

// Report 74 for the class to PDF as the printouts dialog runs it, against the floor.
void vitnemal(TestInnlogging::Innlogget& inn, qint64 klasse, const QString& ar,
              const QString& database, int runder) {
    inn.loggPaa();
    AktivtSkoleAr = ar;
    AktivTermin = QStringLiteral("V");
    const Utvalg u =
        Utvalg::Bygger(QStringLiteral("Vitnemal_LK06"), ar, QStringLiteral("V"), Malform::Bokmal)
            .oppslag(QStringLiteral("VelgKlasse9"), klasse, kKlasse)
            .avkrysning(QStringLiteral("chkEnkeltElev4"), false)
            .oppslag(QStringLiteral("VelgElev4"), QVariant(), QString())
            .avkrysning(QStringLiteral("chkMalform3"), false)
            .valg(QStringLiteral("cbMalform"), 0, QString(), QVariant())
            .avkrysning(QStringLiteral("chkSkjulVitnemalnummer"), false)
            .avkrysning(QStringLiteral("chkVisKontaktlerer"), false)
            .avkrysning(QStringLiteral("chkKompetansebevis"), false)
            .avkrysning(QStringLiteral("chkFraverVitnemal"), true)
            .avkrysning(QStringLiteral("chkFraverVitnemal0809"), false)
            .tekst(QStringLiteral("Dato3"), QStringLiteral("Bygda, 20. juni"))
            .bygg();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("vitnemal.pdf"));
    const auto lag = [&u] {
        const std::unique_ptr<QObject> skjema(
            OpprettRapportskjema(QStringLiteral("TRapp_074"), nullptr, u));
        return ReportEngine::generate(*RapportAv(skjema.get()));
    };
    ReportDocument dokument, tegnes;
    int sider = 0, neste = 0;
    qint64 lest = 0;
    Benchtall::toppFraNa();
    const Benchtall::Par p = Benchtall::alternerende(
        runder,
        [&] {
            if (!ManglendeVarkarakterer(inn.db(), BrukerTilgang.SkoleId, u).isEmpty())
                std::fprintf(stderr, "the class has no spring grades\n");
            dokument = lag();
            ReportOutput::writePdf(dokument, pdf, QStringLiteral("Orv Skole"), QString());
            sider = dokument.pageCount();
        },
        [&] {
            nummerer(inn.db(), klasse);
            lest = lesRadene(inn.db(), klasse, ar);
            ReportOutput::writePdf(tegnes, pdf, QStringLiteral("Orv Skole"), QString());
        },
        // Untimed before each floor run: the same pages made anew, so that the floor draws
        // them as the program does, with no text laid out by an earlier drawing. Before every
        // run the class's diploma numbers are taken away: every run is the first print, which
        // hands them out.
        [&] {
            if (neste++ % 2 == 1) {
                dokument = ReportDocument();
                tegnes = lag();
            }
            inn.db().exec(QStringLiteral("UPDATE Elev SET VitnemalNr = NULL WHERE Id IN "
                                         "(SELECT ElevId FROM ElevAr WHERE KlasseId = ?)"),
                          {klasse});
        });
    if (lest == 0)
        std::fprintf(stderr, "the floor read no rows\n");
    QSqlQuery n =
        inn.db().exec(QStringLiteral("SELECT COUNT(*) FROM ElevAr WHERE KlasseId = ?"), {klasse});
    n.next();
    const int elever = n.value(0).toInt();
    // 120 pupils in 3 s, in proportion for a class of another size.
    const bool iTide = elever == 0 || p.program * 120 / elever <= 3000;
    Benchtall::skriv(
        QStringLiteral("diplomas to PDF, first print, %1 pupils (%2 pages)").arg(elever).arg(sider),
        motor(inn), database, p,
        Benchtall::maalTekst(QStringLiteral("floor: numbers, one read, the pages drawn; goal <= "
                                            "%1x, 120 in <= 3 s")
                                 .arg(Benchtall::kFaktor),
                             p.program <= Benchtall::kFaktor * p.grunnlinje && iTide));
    const double topp = Benchtall::toppMiB();
    std::printf("%-44s %-10s %-9s %10.0f MiB peak                                  %s\n",
                "  memory while making and drawing them", qPrintable(motor(inn)),
                qPrintable(database), topp,
                qPrintable(Benchtall::grenseMaal(topp, 200, QStringLiteral("MB"))));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const auto [stor, rask] = Benchtall::lesValg(argc, argv);
    RegistrerVitnemal();
    const int runder = rask ? 1 : 3;
    const QString ar = QStringLiteral("2015-2016");
    QVector<ServerKind> motorer{ServerKind::Local};
    if (TestDb::postgresConfigured())
        motorer << ServerKind::Remote;
    for (const ServerKind kind : motorer) {
        for (int antall : {120, rask ? 300 : 1200}) {
            TestInnlogging::Innlogget inn(kind);
            const qint64 klasse = lagKlasse(inn.db(), ar, antall);
            inn.db().updateStatistics();
            vitnemal(inn, klasse, ar, QStringLiteral("template"), runder);
        }
    }
    const auto stort = [&](TestInnlogging::Innlogget& inn) {
        const auto [klasse, storAr] = samleElever(inn.db(), 120);
        inn.db().updateStatistics();
        if (klasse > 0)
            vitnemal(inn, klasse, storAr, QStringLiteral("large"), runder);
    };
    if (!stor.isEmpty()) {
        TestInnlogging::Innlogget inn(stor);
        stort(inn);
    }
    if (const QString kommune = Benchtall::pgKommune(rask); !kommune.isEmpty()) {
        TestInnlogging::Innlogget inn(TestDb::Scratch::ServerCopy{kommune});
        stort(inn);
    }
    return 0;
}
