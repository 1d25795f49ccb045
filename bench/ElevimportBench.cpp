// How long the pupil-file import takes: a ";" file of 1,000 and of 10,000 pupils (25 a class,
// each with a birth date, a personal number and two guardians that siblings share) into the
// template database, on SQLite and, when a server is configured, on PostgreSQL (10,000 there
// only without --quick); and 1,000 and 10,000 pupils into school 1 of a large generated
// database (SQLite, --stor <Skole.db>, never written: every run works on a copy; PostgreSQL's
// generated municipality too when start_bench has made it on the server). Each figure
// stands beside the same rows written set-based (the file loaded into a work table, then one
// INSERT … SELECT a table through maps of file row to id, in one transaction) in the same run
// on a fresh copy of the same database. And the wizard as the user goes through it (the file
// read into the preview, the preview painted, "Fullfør") with 10,000 rows (1,000 with --quick)
// on the template, beside the same baseline, with the peak memory of the wizard's run. Run:
//   SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/elevimport_bench
//       [--stor build/bench-data/stor/Skole.db] [--quick]

#include "Benchtall.h"
#include "Kommunedb.h"
#include "TestDb.h"
#include "TestPaalogget.h"
#include "core/shared/UDataDef.h"
#include "exchange/Elevimport.h"
#include "exchange/FRMImport.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace Elevimport;

namespace {

QString fil(int antall, const QString& ar) {
    QStringList linjer{QStringLiteral(
        "Skoleår;Klassetrinn;Klassenavn;Nr;Etternavn;Fornavn;Født;Personnr;Adresse;Postnr;"
        "Foresatt1Navn;Foresatt1Mobil;Foresatt2Navn;Foresatt2Mobil;Merknad")};
    for (int n = 0; n < antall; ++n) {
        const int klasse = n / 25;
        const int trinn = 1 + klasse % 10;
        const int familie = n / 2; // two siblings a family
        linjer << QStringLiteral("%1;%2;%2-%3;%4;Ås%5;Åse;%6;%7;Storgata %5;0150;"
                                 "Øyvind Ås%5;9%8;Eva Ås%5;4%8;Første linje/nandre")
                      .arg(ar)
                      .arg(trinn)
                      .arg(klasse / 10 + 1)
                      .arg(n % 25 + 1)
                      .arg(familie)
                      .arg(QDate(2000, 1, 1).addDays(n % 3650).toString(QStringLiteral("ddMMyyyy")))
                      .arg(10000 + n)
                      .arg(1000000 + familie);
    }
    return linjer.join(QStringLiteral("\r\n"));
}

// A fresh database for each run: a copy of a SQLite file, or a new PostgreSQL database made
// from the template or (a name given) as a copy of a database on the server.
class Fersk {
public:
    Fersk(ServerKind kind, const QString& kilde) : m_kind(kind), m_kilde(kilde) {}
    void lag() {
        m_db.reset();
        m_mappe.reset();
        m_scratch.reset();
        if (m_kind == ServerKind::Remote) {
            m_scratch =
                m_kilde.isEmpty()
                    ? std::make_unique<TestDb::Scratch>(m_kind, TestDb::Scratch::Content::Template)
                    : std::make_unique<TestDb::Scratch>(TestDb::Scratch::ServerCopy{m_kilde});
            return;
        }
        m_mappe = std::make_unique<QTemporaryDir>();
        ConnectionParams p;
        p.dataFolder = m_mappe->path();
        if (!QFile::copy(m_kilde, p.sqliteFile())) {
            std::fprintf(stderr, "elevimport_bench: cannot copy %s\n", qPrintable(m_kilde));
            std::exit(1);
        }
        m_db = std::make_unique<Database>();
        m_db->open(p);
    }
    Database& db() { return m_scratch ? m_scratch->db() : *m_db; }

private:
    ServerKind m_kind;
    QString m_kilde;
    std::unique_ptr<TestDb::Scratch> m_scratch;
    std::unique_ptr<QTemporaryDir> m_mappe;
    std::unique_ptr<Database> m_db;
};

QString tekst(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

// The rows of the file as a loader puts them into a work table: one row a line, the birth date
// as a date and each guardian's name split into first and last name, as the import splits it.
const char* const kInnKolonner =
    "Rad, SkoleAr, Trinn, Klasse, Nr, Etternavn, Fornavn, Fodt, PersonNr, Adresse, PostNr, "
    "Merknad, F1Fornavn, F1Etternavn, F1Mobil, F2Fornavn, F2Etternavn, F2Mobil";

void lastInn(Database& db, const Forhandsvisning& kilde) {
    db.exec(QStringLiteral(
        "CREATE TEMP TABLE Inn (Rad INTEGER, SkoleAr VARCHAR(9), Trinn DOUBLE PRECISION, Klasse "
        "VARCHAR(20), Nr DOUBLE PRECISION, Etternavn VARCHAR(50), Fornavn VARCHAR(50), Fodt DATE, "
        "PersonNr VARCHAR(10), Adresse VARCHAR(100), PostNr VARCHAR(4), Merknad TEXT, F1Fornavn "
        "VARCHAR(50), F1Etternavn VARCHAR(50), F1Mobil VARCHAR(20), F2Fornavn VARCHAR(50), "
        "F2Etternavn VARCHAR(50), F2Mobil VARCHAR(20))"));
    QVector<QVariantList> rader;
    for (const QStringList& rad : kilde.rader) {
        QVariantList v{int(rader.size()),
                       rad[1],
                       rad[2].toDouble(),
                       rad[3],
                       rad[4].toDouble(),
                       rad[5],
                       rad[6],
                       QDate::fromString(rad[7], QStringLiteral("ddMMyyyy")),
                       rad[8],
                       tekst(rad[9]),
                       tekst(rad[10]),
                       QString(rad[36]).replace(QStringLiteral("/n"), QStringLiteral("\n"))};
        for (int navn : {13, 18}) {
            const qsizetype mellom = rad[navn].indexOf(u' ');
            v << rad[navn].left(mellom) << rad[navn].mid(mellom + 1) << rad[navn == 13 ? 25 : 26];
        }
        rader << v;
    }
    db.execMany(
        QStringLiteral("INSERT INTO Inn (%1) VALUES (%2)")
            .arg(QString::fromUtf8(kInnKolonner), QStringList(18, QStringLiteral("?")).join(u',')),
        rader);
    db.exec(QStringLiteral("CREATE INDEX InnElev ON Inn (Fodt, PersonNr)"));
}

int endret(Database& db, const QString& sql, const QVariantList& verdier) {
    return db.exec(sql, verdier).numRowsAffected();
}

// The import's row work in set-based SQL: the file loaded into a work table, then classes,
// guardians, pupils found (updated) or new, and pupil years each written by one statement,
// with maps from file row to pupil and guardian made by joins, all in one transaction.
Resultat grunnlinje(Database& db, const Forhandsvisning& kilde, const Skolekontekst& skole) {
    Resultat r;
    const QVariant s = skole.skoleId;
    Transaction t(db);
    lastInn(db, kilde);
    // Each class of the file once: the school's classes are looked up once a class, not once a
    // file row (on a municipality's database that alone took most of the floor).
    db.exec(QStringLiteral("CREATE TEMP TABLE KInn AS SELECT DISTINCT SkoleAr, Trinn, Klasse "
                           "FROM Inn"));
    r.nyeKlasser = endret(
        db,
        QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseTrinn, KlasseNavn, SkoleId) SELECT "
                       "SkoleAr, Trinn, Klasse, CAST(? AS DOUBLE PRECISION) FROM KInn i "
                       "WHERE NOT EXISTS (SELECT 1 "
                       "FROM Klasse k WHERE k.SkoleId = ? AND k.SkoleAr = i.SkoleAr AND "
                       "k.KlasseTrinn = i.Trinn AND k.KlasseNavn = i.Klasse)"),
        {s, s});
    // Each guardian of the file once, by first name, last name and mobile.
    db.exec(QStringLiteral("CREATE TEMP TABLE G AS SELECT Fornavn, Etternavn, Mobil, MIN(Rad) AS "
                           "Rad FROM (SELECT F1Fornavn AS Fornavn, F1Etternavn AS Etternavn, "
                           "F1Mobil AS Mobil, 2 * Rad AS Rad FROM Inn UNION ALL SELECT F2Fornavn, "
                           "F2Etternavn, F2Mobil, 2 * Rad + 1 FROM Inn) a GROUP BY Fornavn, "
                           "Etternavn, Mobil"));
    db.exec(QStringLiteral("CREATE INDEX GNavn ON G (Fornavn, Etternavn, Mobil)"));
    const QString foresattKart = QStringLiteral(
        "CREATE TEMP TABLE %1 AS SELECT g.Fornavn, g.Etternavn, g.Mobil, MIN(f.Id) AS Id FROM "
        "Foresatt f JOIN G g ON g.Fornavn = f.Fornavn AND g.Etternavn = f.Etternavn AND g.Mobil = "
        "f.Mobil WHERE f.SkoleId = %2 GROUP BY g.Fornavn, g.Etternavn, g.Mobil");
    db.exec(foresattKart.arg(QStringLiteral("GFunnet")).arg(skole.skoleId));
    r.nyeForesatte = endret(
        db,
        QStringLiteral("INSERT INTO Foresatt (Fornavn, Etternavn, Mobil, Type, SkoleId) SELECT "
                       "g.Fornavn, g.Etternavn, g.Mobil, 1, CAST(? AS DOUBLE PRECISION) FROM G g "
                       "WHERE NOT EXISTS (SELECT 1 "
                       "FROM GFunnet n WHERE n.Fornavn = g.Fornavn AND n.Etternavn = g.Etternavn "
                       "AND n.Mobil = g.Mobil) ORDER BY g.Rad"),
        {s});
    db.exec(foresattKart.arg(QStringLiteral("GKart")).arg(skole.skoleId));
    db.exec(QStringLiteral("CREATE INDEX GKartNavn ON GKart (Fornavn, Etternavn, Mobil)"));
    // The file row of each pupil the school has already.
    const QString elevKart = QStringLiteral(
        "CREATE TEMP TABLE %1 AS SELECT i.Rad, MIN(e.Id) AS Id FROM Elev e JOIN Inn i ON i.Fodt = "
        "e.Født AND i.PersonNr = e.PersonNr WHERE e.SkoleId = %2 GROUP BY i.Rad");
    db.exec(elevKart.arg(QStringLiteral("EFunnet")).arg(skole.skoleId));
    const QString verdier = QStringLiteral(
        "i.Etternavn, i.Fornavn, i.Fodt, i.PersonNr, i.Adresse, i.PostNr, i.Merknad, 'J', TRUE, "
        "(SELECT Id FROM GKart g WHERE g.Fornavn = i.F1Fornavn AND g.Etternavn = i.F1Etternavn AND "
        "g.Mobil = i.F1Mobil), (SELECT Id FROM GKart g WHERE g.Fornavn = i.F2Fornavn AND "
        "g.Etternavn = i.F2Etternavn AND g.Mobil = i.F2Mobil)");
    r.oppdaterteElever = endret(
        db,
        QStringLiteral("UPDATE Elev SET (Etternavn, Fornavn, Født, PersonNr, Adresse, PostNr, "
                       "Merknad, Kjonn, TilVIGO, Foresatt1Id, Foresatt2Id) = (SELECT %1 FROM Inn i "
                       "JOIN EFunnet n ON n.Rad = i.Rad WHERE n.Id = Elev.Id ORDER BY i.Rad DESC "
                       "LIMIT 1) WHERE Id IN (SELECT Id FROM EFunnet)")
            .arg(verdier),
        {});
    r.nyeElever = endret(
        db,
        QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, Født, PersonNr, Adresse, PostNr, "
                       "Merknad, Kjonn, TilVIGO, Foresatt1Id, Foresatt2Id, SkoleId) SELECT %1, "
                       "CAST(? AS DOUBLE PRECISION) "
                       "FROM Inn i WHERE NOT EXISTS (SELECT 1 FROM EFunnet n WHERE n.Rad = i.Rad) "
                       "ORDER BY i.Rad")
            .arg(verdier),
        {s});
    db.exec(elevKart.arg(QStringLiteral("EKart")).arg(skole.skoleId));
    db.exec(QStringLiteral("CREATE INDEX EKartRad ON EKart (Rad)"));
    // Each class of the file with its id.
    db.exec(QStringLiteral("CREATE TEMP TABLE KKart AS SELECT i.SkoleAr, i.Trinn, i.Klasse, "
                           "(SELECT MIN(k.Id) FROM Klasse k WHERE k.SkoleId = %1 AND k.SkoleAr = "
                           "i.SkoleAr AND k.KlasseTrinn = i.Trinn AND k.KlasseNavn = i.Klasse) AS "
                           "Id FROM KInn i")
                .arg(skole.skoleId));
    db.exec(QStringLiteral("CREATE INDEX KKartKlasse ON KKart (SkoleAr, Trinn, Klasse)"));
    r.nyeElevAr = endret(
        db,
        QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, SkoleId, Nr, Malform, "
                       "Term1FravTimer, Term2FravTimer, Term1FravDager, Term2FravDager) SELECT "
                       "n.Id, i.SkoleAr, k.Id, CAST(? AS DOUBLE PRECISION), i.Nr, '', 0, 0, 0, 0 "
                       "FROM Inn i JOIN EKart n ON n.Rad = i.Rad JOIN KKart k ON k.SkoleAr = "
                       "i.SkoleAr AND k.Trinn = i.Trinn AND k.Klasse = i.Klasse ORDER BY i.Rad"),
        {s});
    for (const char* tabell : {"Inn", "KInn", "G", "GFunnet", "GKart", "EFunnet", "EKart", "KKart"})
        db.exec(QStringLiteral("DROP TABLE %1").arg(QString::fromUtf8(tabell)));
    t.commit();
    return r;
}

QString telling(const Resultat& r) {
    return QStringLiteral("%1 classes, %2 pupils new, %3 found, %4 guardians, %5 pupil years")
        .arg(r.nyeKlasser)
        .arg(r.nyeElever)
        .arg(r.oppdaterteElever)
        .arg(r.nyeForesatte)
        .arg(r.nyeElevAr);
}

// Measures one import; `tusen`, when given, is the same import of 1,000 rows, which the time
// should grow from in proportion to the rows.
Benchtall::Par maal(const QString& motor, ServerKind kind, const QString& database,
                    const QString& kildefil, int antall, int runder,
                    const Benchtall::Par* tusen = nullptr) {
    Fersk fersk(kind, kildefil);
    fersk.lag();
    const QString ar =
        fersk.db().scalar(QStringLiteral("SELECT SkoleAr FROM Skole WHERE Id = 1")).toString();
    const Skolekontekst skole{1, ar, Malform::Bokmal};
    const Forhandsvisning kilde = LesTekst(fil(antall, ar), InitDataArray(Malform::Bokmal, ar), ar);
    const Valg valg = StartValg(kilde.felt);
    Resultat program, grunn;
    const Benchtall::Par p = Benchtall::alternerende(
        runder,
        [&] {
            Forhandsvisning k = kilde;
            program = OverforData(fersk.db(), k, valg, skole, {});
        },
        [&] { grunn = grunnlinje(fersk.db(), kilde, skole); }, [&] { fersk.lag(); });
    if (telling(program) != telling(grunn)) {
        std::fprintf(stderr, "elevimport_bench %s %s: the import gave %s, the baseline %s\n",
                     qPrintable(motor), qPrintable(database), qPrintable(telling(program)),
                     qPrintable(telling(grunn)));
        std::exit(1);
    }
    QString mal = QStringLiteral("goal <= 3x plain SQL");
    if (tusen && tusen->program > 0)
        mal += QStringLiteral(", x%1 the 1,000 rows (goal <= 12x)")
                   .arg(p.program / tusen->program, 0, 'f', 1);
    Benchtall::skriv(QStringLiteral("pupil-file import, %1 rows").arg(antall), motor, database, p,
                     mal);
    return p;
}

// The wizard's whole path for `antall` rows: start page, file page, the preview read and
// painted, "Fullfør"; each run on a fresh logged-on template database.
void veiviser(int antall, int runder) {
    QTemporaryDir mappe;
    const QString filnavn = mappe.filePath(QStringLiteral("elever.txt"));
    std::unique_ptr<TestInnlogging::Paalogget> inn;
    Fersk fersk(ServerKind::Local, TestDb::templateFile());
    fersk.lag();
    const QString ar =
        fersk.db().scalar(QStringLiteral("SELECT SkoleAr FROM Skole WHERE Id = 1")).toString();
    {
        QFile f(filnavn);
        if (!f.open(QIODevice::WriteOnly) || f.write(fil(antall, ar).toUtf8()) < 0)
            qFatal("elevimport_bench: can't write %s", qPrintable(filnavn));
    }
    const Skolekontekst skole{1, ar, Malform::Bokmal};
    const Forhandsvisning kilde = LesTekst(fil(antall, ar), InitDataArray(Malform::Bokmal, ar), ar);
    Resultat grunn;
    QString program;
    double topp = 0;
    int kjort = 0;
    const Benchtall::Par p = Benchtall::alternerende(
        runder,
        [&] {
            TFRM_Import f;
            f.FormShow();
            f.B_Neste->click();
            f.F_ImportFil->setText(filnavn);
            f.B_Neste->click();
            f.show();
            f.ImportGrid->viewport()->repaint();
            f.B_Neste->click();
        },
        [&] { grunn = grunnlinje(fersk.db(), kilde, skole); },
        [&] {
            if (kjort % 2 == 0) {
                inn.reset();
                inn = std::make_unique<TestInnlogging::Paalogget>(ServerKind::Local);
                AktivtSkoleAr = ar;
                Benchtall::toppFraNa();
            } else {
                fersk.lag();
            }
        },
        [&] {
            if (kjort++ % 2 == 0) {
                topp = std::max(topp, Benchtall::toppMiB());
                program =
                    inn->db().scalar(QStringLiteral("SELECT COUNT(*) FROM ElevAr")).toString();
            }
        });
    if (program != QString::number(grunn.nyeElevAr)) {
        std::fprintf(stderr, "elevimport_bench: the wizard made %s pupil years, the baseline %d\n",
                     qPrintable(program), grunn.nyeElevAr);
        std::exit(1);
    }
    Benchtall::skriv(QStringLiteral("import wizard, %1 rows: read, preview, transfer").arg(antall),
                     QStringLiteral("sqlite"), QStringLiteral("template"), p,
                     QStringLiteral("goal <= 3x plain SQL"));
    std::printf(
        "%-44s %-10s %-9s %10.0f MiB peak                                  goal <= 200 MB\n",
        "  memory of the wizard's run", "sqlite", "template", topp);
}

// The import of 1,000 and (unless `bare1000`) of 10,000 rows into `kildefil`.
void toStorrelser(const QString& motor, ServerKind kind, const QString& database,
                  const QString& kildefil, bool rask, bool bare1000) {
    const Benchtall::Par tusen = maal(motor, kind, database, kildefil, 1000, rask ? 3 : 5);
    if (!bare1000)
        maal(motor, kind, database, kildefil, 10000, rask ? 1 : 3, &tusen);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Benchtall::sporSakte();
    const Benchtall::Valg v = Benchtall::lesValg(argc, argv);
    const QString mal = TestDb::templateFile();
    const QString sqlite = QStringLiteral("sqlite"), pg = QStringLiteral("postgresql");
    const QString tmpl = QStringLiteral("template");
    try {
        toStorrelser(sqlite, ServerKind::Local, tmpl, mal, v.rask, false);
        veiviser(v.rask ? 1000 : 10000, v.rask ? 1 : 3);
        if (!v.stor.isEmpty())
            toStorrelser(sqlite, ServerKind::Local, QStringLiteral("large"), v.stor, v.rask,
                         v.rask);
        if (TestDb::postgresConfigured())
            toStorrelser(pg, ServerKind::Remote, tmpl, QString(), v.rask, v.rask);
        if (const QString kommune = Benchtall::pgKommune(v.rask); !kommune.isEmpty())
            toStorrelser(pg, ServerKind::Remote, QStringLiteral("large"), kommune, v.rask, v.rask);
    } catch (const DbError& feil) {
        std::fprintf(stderr, "elevimport_bench: %s\n%s\n", qPrintable(feil.message()),
                     qPrintable(feil.detail()));
        return 1;
    }
    return 0;
}
