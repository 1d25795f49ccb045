// How long the pupil-file import takes: a ";" file of 1,000 and of 10,000 pupils (25 a class,
// each with a birth date, a personal number and two guardians that siblings share) into the
// template database, on SQLite and, when a server is configured, on PostgreSQL (10,000 there
// only without --quick); and 1,000 and 10,000 pupils into school 1 of a large generated
// database (SQLite, --stor <Skole.db>, never written: every run works on a copy; PostgreSQL's
// generated municipality too when start_bench has made it on the server). Each figure
// stands beside the same rows written set-based (the file loaded into a work table, then one
// INSERT … SELECT a table through maps of file row to id, in one transaction) in the same run
// on a fresh copy of the same database. And the wizard as the user waits for it (from the file
// chosen on its open file page: the file read into the preview, the preview painted, "Fullfør"
// until the message) with 10,000 rows (1,000 with --quick) on each database, beside the same
// baseline, with the peak memory that part adds. Run:
//   SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/elevimport_bench
//       [--stor build/bench-data/stor/Skole.db] [--quick]

#include "Benchtall.h"
#include "Kommunedb.h"
#include "Pgkopi.h"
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

#include <malloc.h>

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

// The rows of the file as a loader puts them into a work table: read and split plainly, one row
// a line, the birth date as a date and each guardian's name split into first and last name, as
// the import splits it. The work table's columns take their types from the tables they go to,
// so that a comparison with a stored column is one the column's index answers.
const char* const kInnKolonner =
    "Rad, SkoleAr, Trinn, Klasse, Nr, Etternavn, Fornavn, Fodt, PersonNr, Adresse, PostNr, "
    "Merknad, F1Fornavn, F1Etternavn, F1Mobil, F2Fornavn, F2Etternavn, F2Mobil";

void lastInn(Database& db, const QString& filnavn) {
    QFile f(filnavn);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("elevimport_bench: can't read %s", qPrintable(filnavn));
    const QStringList linjer = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    db.exec(QStringLiteral(
        "CREATE TEMP TABLE Inn AS SELECT a.Nr AS Rad, k.SkoleAr, k.KlasseTrinn AS Trinn, "
        "k.KlasseNavn AS Klasse, a.Nr, e.Etternavn, e.Fornavn, e.Født AS Fodt, e.PersonNr, "
        "e.Adresse, e.PostNr, e.Merknad, f.Fornavn AS F1Fornavn, f.Etternavn AS F1Etternavn, "
        "f.Mobil AS F1Mobil, f.Fornavn AS F2Fornavn, f.Etternavn AS F2Etternavn, f.Mobil AS "
        "F2Mobil FROM Elev e, Klasse k, ElevAr a, Foresatt f WHERE 1 = 0"));
    QVector<QVariantList> rader;
    rader.reserve(linjer.size());
    for (qsizetype n = 1; n < linjer.size(); ++n) {
        const QStringList rad = linjer[n].split(u';');
        QVariantList v{int(rader.size()),
                       rad[0],
                       rad[1].toDouble(),
                       rad[2],
                       rad[3].toDouble(),
                       rad[4],
                       rad[5],
                       QDate::fromString(rad[6], QStringLiteral("ddMMyyyy")),
                       rad[7],
                       tekst(rad[8]),
                       tekst(rad[9]),
                       QString(rad[14]).replace(QStringLiteral("/n"), QStringLiteral("\n"))};
        for (int navn : {10, 12}) {
            const qsizetype mellom = rad[navn].indexOf(u' ');
            v << rad[navn].left(mellom) << rad[navn].mid(mellom + 1) << rad[navn + 1];
        }
        rader << v;
    }
    const QString kolonner = QString::fromUtf8(kInnKolonner);
    if (db.kind() == ServerKind::Remote) {
        Benchtall::kopierInn(db, QStringLiteral("Inn"), kolonner, rader);
        return;
    }
    db.execMany(QStringLiteral("INSERT INTO Inn (%1) VALUES (%2)")
                    .arg(kolonner, QStringList(18, QStringLiteral("?")).join(u',')),
                rader);
}

int endret(Database& db, const QString& sql, const QVariantList& verdier) {
    return db.exec(sql, verdier).numRowsAffected();
}

// A work map of the rows of `tabell` written since `forste` (its largest id before): their ids and
// the columns a later INSERT … SELECT finds them by, with an index on those, so that finding a
// row of the file's is one index look-up whatever the table held before (no stored table has
// an index on names).
void lagKart(Database& db, const QString& kart, const QString& tabell, qint64 forste,
             const QString& kolonner) {
    db.exec(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT Id, %2 FROM %3 WHERE Id > %4")
                .arg(kart, kolonner, tabell)
                .arg(forste));
    db.exec(QStringLiteral("CREATE INDEX %1Navn ON %1 (%2)").arg(kart, kolonner));
}

qint64 storsteId(Database& db, const QString& tabell) {
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM %1").arg(tabell))
        .toLongLong();
}

// The floor of the import: the file's rows put in a work table, then one INSERT … SELECT per
// table written (classes, guardians, pupils, pupil years), each finding the rows it refers to
// through an index (the work maps' of the school's classes and of the guardians and pupils just
// written), in one transaction; nothing else.
Resultat grunnlinje(Database& db, const QString& filnavn, const Skolekontekst& skole) {
    Resultat r;
    const QVariant s = skole.skoleId;
    Transaction t(db);
    lastInn(db, filnavn);
    const qint64 forsteForesatt = storsteId(db, QStringLiteral("Foresatt"));
    const qint64 forsteElev = storsteId(db, QStringLiteral("Elev"));
    r.nyeKlasser = endret(
        db,
        QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseTrinn, KlasseNavn, SkoleId) SELECT "
                       "SkoleAr, Trinn, Klasse, CAST(? AS DOUBLE PRECISION) FROM (SELECT DISTINCT "
                       "SkoleAr, Trinn, Klasse FROM Inn) i WHERE NOT EXISTS (SELECT 1 FROM Klasse "
                       "k WHERE k.SkoleId = ? AND k.KlasseNavn = i.Klasse AND k.SkoleAr = "
                       "i.SkoleAr AND k.KlasseTrinn = i.Trinn)"),
        {s, s});
    r.nyeForesatte = endret(
        db,
        QStringLiteral("INSERT INTO Foresatt (Fornavn, Etternavn, Mobil, Type, SkoleId) SELECT "
                       "Fornavn, Etternavn, Mobil, 1, CAST(? AS DOUBLE PRECISION) FROM (SELECT "
                       "F1Fornavn AS Fornavn, F1Etternavn AS Etternavn, F1Mobil AS Mobil, 2 * Rad "
                       "AS Rad FROM Inn UNION ALL SELECT F2Fornavn, F2Etternavn, F2Mobil, 2 * Rad "
                       "+ 1 FROM Inn) g GROUP BY Fornavn, Etternavn, Mobil ORDER BY MIN(Rad)"),
        {s});
    lagKart(db, QStringLiteral("ForesattKart"), QStringLiteral("Foresatt"), forsteForesatt,
            QStringLiteral("Etternavn, Fornavn, Mobil"));
    const QString foresatt =
        QStringLiteral("(SELECT MIN(f.Id) FROM ForesattKart f WHERE f.Etternavn = i.F%1Etternavn "
                       "AND f.Fornavn = i.F%1Fornavn AND f.Mobil = i.F%1Mobil)");
    r.nyeElever = endret(
        db,
        QStringLiteral(
            "INSERT INTO Elev (Etternavn, Fornavn, Født, PersonNr, Adresse, PostNr, "
            "Merknad, Kjonn, TilVIGO, Foresatt1Id, Foresatt2Id, SkoleId) SELECT "
            "i.Etternavn, i.Fornavn, i.Fodt, i.PersonNr, i.Adresse, i.PostNr, "
            "i.Merknad, CASE WHEN SUBSTR(i.PersonNr, 3, 1) IN ('1', '3', '5', '7', "
            "'9') THEN 'G' ELSE 'J' END, TRUE, %1, %2, CAST(? AS DOUBLE PRECISION) FROM Inn i "
            "ORDER BY i.Rad")
            .arg(foresatt.arg(1), foresatt.arg(2)),
        {s});
    lagKart(db, QStringLiteral("ElevKart"), QStringLiteral("Elev"), forsteElev,
            QStringLiteral("Etternavn, Fornavn, Født, PersonNr"));
    // The school's classes, the new ones with them, indexed by what a row names: the planner
    // would otherwise walk all of the school's classes once a row.
    db.exec(QStringLiteral("CREATE TEMP TABLE KlasseKart AS SELECT Id, KlasseNavn, SkoleAr, "
                           "KlasseTrinn FROM Klasse WHERE SkoleId = %1")
                .arg(skole.skoleId));
    db.exec(QStringLiteral("CREATE INDEX KlasseKartNavn ON KlasseKart (KlasseNavn, SkoleAr, "
                           "KlasseTrinn)"));
    r.nyeElevAr = endret(
        db,
        QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, SkoleId, Nr, Malform, "
                       "Term1FravTimer, Term2FravTimer, Term1FravDager, Term2FravDager) SELECT "
                       "(SELECT MAX(e.Id) FROM ElevKart e WHERE e.Etternavn = i.Etternavn AND "
                       "e.Fornavn = i.Fornavn AND e.Født = i.Fodt AND e.PersonNr = i.PersonNr), "
                       "i.SkoleAr, (SELECT MIN(k.Id) FROM KlasseKart k WHERE "
                       "k.KlasseNavn = i.Klasse AND k.SkoleAr = i.SkoleAr AND k.KlasseTrinn = "
                       "i.Trinn), CAST(? AS DOUBLE PRECISION), i.Nr, '', 0, 0, 0, 0 FROM Inn i "
                       "ORDER BY i.Rad"),
        {s});
    for (const char* arbeid : {"Inn", "ForesattKart", "ElevKart", "KlasseKart"})
        db.exec(QStringLiteral("DROP TABLE %1").arg(QString::fromUtf8(arbeid)));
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

// Where a row measures: the engine, the database's name in the table, and its source (a SQLite
// file; on the server a database to copy, or empty for the template).
struct Mal {
    QString motor;
    ServerKind kind;
    QString database;
    QString kilde;
};

// The file of `antall` pupils for the school year of school 1 of `mal`, written in `mappe`.
QString skrivFil(const QTemporaryDir& mappe, const Mal& mal, int antall, QString* ar) {
    Fersk fersk(mal.kind, mal.kilde);
    fersk.lag();
    *ar = fersk.db().scalar(QStringLiteral("SELECT SkoleAr FROM Skole WHERE Id = 1")).toString();
    const QString filnavn = mappe.filePath(QStringLiteral("elever%1.txt").arg(antall));
    QFile f(filnavn);
    if (!f.open(QIODevice::WriteOnly) || f.write(fil(antall, *ar).toUtf8()) < 0)
        qFatal("elevimport_bench: can't write %s", qPrintable(filnavn));
    return filnavn;
}

// Measures one import, the file read and previewed first as the user waits for both; `tusen`,
// when given, is the same import of 1,000 rows, which the time should grow from in proportion
// to the rows.
Benchtall::Par maal(const Mal& mal, int antall, int runder, const Benchtall::Par* tusen = nullptr) {
    QTemporaryDir mappe;
    QString ar;
    const QString filnavn = skrivFil(mappe, mal, antall, &ar);
    Fersk fersk(mal.kind, mal.kilde);
    fersk.lag();
    const Skolekontekst skole{1, ar, Malform::Bokmal};
    Resultat program, grunn;
    const Benchtall::Par p = Benchtall::alternerende(
        runder,
        [&] {
            QString tekst;
            if (!LesTekstfil(filnavn, tekst, nullptr))
                qFatal("elevimport_bench: can't read %s", qPrintable(filnavn));
            Forhandsvisning kilde = LesTekst(tekst, InitDataArray(Malform::Bokmal, ar), ar);
            program = OverforData(fersk.db(), kilde, StartValg(kilde.felt), skole, {});
        },
        [&] { grunn = grunnlinje(fersk.db(), filnavn, skole); }, [&] { fersk.lag(); });
    if (telling(program) != telling(grunn)) {
        std::fprintf(stderr, "elevimport_bench %s %s: the import gave %s, the baseline %s\n",
                     qPrintable(mal.motor), qPrintable(mal.database), qPrintable(telling(program)),
                     qPrintable(telling(grunn)));
        std::exit(1);
    }
    QString maltekst = Benchtall::faktorMaal(p);
    if (tusen && tusen->program > 0)
        maltekst += Benchtall::maalTekst(QStringLiteral(", x%1 the 1,000 rows (goal <= 11x)")
                                             .arg(p.program / tusen->program, 0, 'f', 1),
                                         p.program <= 11 * tusen->program);
    Benchtall::skriv(QStringLiteral("pupil-file import, %1 rows: read, transfer").arg(antall),
                     mal.motor, mal.database, p, maltekst);
    return p;
}

// A logged-on user on a fresh copy of the database of `mal`, every question answered OK.
struct Paalogget {
    explicit Paalogget(const Mal& mal)
        : inn(mal.kind == ServerKind::Local ? std::make_unique<TestInnlogging::Innlogget>(mal.kilde)
              : mal.kilde.isEmpty()
                  ? std::make_unique<TestInnlogging::Innlogget>(ServerKind::Remote)
                  : std::make_unique<TestInnlogging::Innlogget>(
                        TestDb::Scratch::ServerCopy{mal.kilde})) {
        inn->loggPaa();
    }
    std::unique_ptr<TestInnlogging::Innlogget> inn;
    Meldingssvar svar;
};

// The wizard's path for `antall` rows as the user waits for it: the wizard open on its file
// page (untimed, as it stands before the user has chosen the file), then the file read into the
// preview and painted, "Fullfør" until "Data er importert" is told; each run on a fresh
// logged-on copy. Its memory is what the timed part adds.
void veiviser(const Mal& mal, int antall, int runder) {
    QTemporaryDir mappe;
    QString ar;
    const QString filnavn = skrivFil(mappe, mal, antall, &ar);
    std::unique_ptr<Paalogget> inn;
    std::unique_ptr<TFRM_Import> skjema;
    Fersk fersk(mal.kind, mal.kilde);
    const Skolekontekst skole{1, ar, Malform::Bokmal};
    Resultat grunn;
    QString program;
    double topp = 0, for_ = 0;
    int kjort = 0;
    const QString telleSql =
        QStringLiteral("SELECT COUNT(*) FROM ElevAr WHERE SkoleId = 1 AND SkoleAr = '%1'").arg(ar);
    int vedStart = 0;
    const Benchtall::Par p = Benchtall::alternerende(
        runder,
        [&] {
            skjema->F_ImportFil->setText(filnavn);
            skjema->B_Neste->click();
            skjema->ImportGrid->viewport()->repaint();
            skjema->B_Neste->click();
        },
        [&] { grunn = grunnlinje(fersk.db(), filnavn, skole); },
        [&] {
            if (kjort % 2 == 0) {
                inn.reset();
                inn = std::make_unique<Paalogget>(mal);
                AktivtSkoleAr = ar;
                vedStart = inn->inn->db().scalar(telleSql).toInt();
                skjema = std::make_unique<TFRM_Import>();
                skjema->FormShow();
                skjema->B_Neste->click();
                skjema->show();
                QApplication::processEvents();
                // The heap's free memory goes back to the system, so that what the run allocates
                // shows as growth instead of reusing what earlier runs freed.
                malloc_trim(0);
                Benchtall::toppFraNa();
                for_ = Benchtall::iBrukMiB();
            } else {
                fersk.lag();
            }
        },
        [&] {
            if (kjort++ % 2 == 0) {
                topp = std::max(topp, Benchtall::toppMiB() - for_);
                program = QString::number(inn->inn->db().scalar(telleSql).toInt() - vedStart);
                skjema.reset();
            }
        });
    inn.reset();
    if (program != QString::number(grunn.nyeElevAr)) {
        std::fprintf(stderr, "elevimport_bench: the wizard made %s pupil years, the baseline %d\n",
                     qPrintable(program), grunn.nyeElevAr);
        std::exit(1);
    }
    Benchtall::skriv(QStringLiteral("import wizard, %1 rows: read, preview, transfer").arg(antall),
                     mal.motor, mal.database, p, Benchtall::faktorMaal(p));
    Benchtall::skrivMinne(QStringLiteral("  memory the wizard's run adds"), mal.motor, mal.database,
                          topp, antall);
}

// The import of 1,000 and (unless `bare1000`) of 10,000 rows into `mal`.
void toStorrelser(const Mal& mal, bool rask, bool bare1000) {
    const Benchtall::Par tusen = maal(mal, 1000, rask ? 3 : 5);
    if (!bare1000)
        maal(mal, 10000, rask ? 1 : 3, &tusen);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Benchtall::sporSakte();
    const Benchtall::Valg v = Benchtall::lesValg(argc, argv);
    const QString sqlite = QStringLiteral("sqlite"), pg = QStringLiteral("postgresql");
    const QString tmpl = QStringLiteral("template"), stor = QStringLiteral("large");
    QVector<Mal> maler{{sqlite, ServerKind::Local, tmpl, TestDb::templateFile()}};
    if (!v.stor.isEmpty())
        maler << Mal{sqlite, ServerKind::Local, stor, v.stor};
    if (TestDb::postgresConfigured())
        maler << Mal{pg, ServerKind::Remote, tmpl, QString()};
    if (const QString kommune = Benchtall::pgKommune(v.rask); !kommune.isEmpty())
        maler << Mal{pg, ServerKind::Remote, stor, kommune};
    const int veiviserrader = v.rask ? 1000 : 10000;
    try {
        for (const Mal& mal : maler)
            toStorrelser(mal, v.rask, v.rask && mal.kind == ServerKind::Remote);
        for (const Mal& mal : maler)
            veiviser(mal, veiviserrader, v.rask ? 1 : 3);
    } catch (const DbError& feil) {
        std::fprintf(stderr, "elevimport_bench: %s\n%s\n", qPrintable(feil.message()),
                     qPrintable(feil.detail()));
        return 1;
    }
    return 0;
}
