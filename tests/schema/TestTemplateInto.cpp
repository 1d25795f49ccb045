#include "TestTemplateInto.h"

#include "TestDb.h"
#include "TestMain.h"
#include "schema/Catalogue.h"
#include "schema/TemplateData.h"
#include "schema/TemplateWriter.h"
#include "schema/Tjenerfeil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestTemplateInto);

namespace {

// A second connection to a scratch database that changes nothing when it opens.
struct Blikk {
    explicit Blikk(const TestDb::Scratch& s) {
        ConnectionParams p = s.params();
        p.prepareOnOpen = false;
        p.createIfMissing = false;
        db.open(p);
    }
    Database db;
};

// The built template file, opened from a copy.
struct Malfil {
    Malfil() {
        ConnectionParams p;
        p.kind = ServerKind::Local;
        p.dataFolder = dir.path();
        QVERIFY(QFile::copy(TestDb::templateFile(), p.sqliteFile()));
        db.open(p);
    }
    QTemporaryDir dir;
    Database db;
};

// Every row of every table as typed values, so that both engines' spellings compare.
QStringList innhold(const QVector<TableRows>& tabeller) {
    QStringList ut;
    for (const TableRows& t : tabeller) {
        const TableDef* def = Schema::Catalogue::instance().table(t.table);
        for (const QVariantList& rad : t.rows) {
            QStringList verdier;
            for (int c = 0; c < t.columns.size(); ++c) {
                QVariant v;
                QString why;
                if (!Schema::convertValue(*def->field(t.columns[c]), rad[c], &v, &why))
                    verdier << why;
                else
                    verdier << v.toString();
            }
            ut << t.table + u':' + verdier.join(u'|');
        }
    }
    ut.sort();
    return ut;
}

// What can show that a database was changed: its tables with their row counts, and on
// PostgreSQL the types the program makes.
QStringList avtrykk(Database& db) {
    QStringList ut;
    for (const QString& t : db.tables())
        ut << t + u'=' + db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toString();
    if (db.kind() == ServerKind::Remote) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT typname FROM pg_type WHERE typname IN "
                                             "('citext', 'memo') ORDER BY typname"));
        while (q.next())
            ut << q.value(0).toString();
    }
    return ut;
}

// A new database as a server gives it: no tables and none of the program's types.
void fjernTyper(Database& db) {
    if (db.kind() == ServerKind::Remote)
        db.exec(QStringLiteral("DROP EXTENSION citext CASCADE"));
}

} // namespace

void TestTemplateInto::copyOfTemplateFileEqualsIt_data() {
    TestDb::addEngineRows();
}

// The installer's path: the rows of the carried template file into an empty database.
void TestTemplateInto::copyOfTemplateFileEqualsIt() {
    QFETCH_ENGINE(engine);
    Malfil mal;
    const QVector<TableRows> rader = Schema::readTemplateRows(mal.db);
    TestDb::Scratch s(engine);
    fjernTyper(s.db());
    Blikk b(s);
    QCOMPARE(Schema::databaseContent(b.db), Schema::DatabaseContent::Empty);
    Schema::writeTemplate(b.db, rader);
    QCOMPARE(Schema::databaseContent(b.db), Schema::DatabaseContent::School);
    QCOMPARE(b.db.tables().size(), Schema::Catalogue::instance().tables().size());
    QCOMPARE(innhold(Schema::readTemplateRows(b.db)), innhold(rader));
    QVERIFY(innhold(rader).size() > 5000); // the registers came along
    // New rows get ids after the template's.
    QCOMPARE(b.db.insertReturningId(QStringLiteral(
                 "INSERT INTO SkoleAr (SkoleAr, SkoleId) VALUES ('2023-2024', 1) RETURNING Id")),
             qint64(18));
}

void TestTemplateInto::nonEmptyRefusedUnchanged_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("skole");
    QTest::addColumn<QString>("melding");
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("foreign") << false << "er ikke tom, og den er ikke en database for Orv Skole";
        rad("school") << true << "har allerede tabellene til Orv Skole";
    });
}

void TestTemplateInto::nonEmptyRefusedUnchanged() {
    QFETCH_ENGINE(engine);
    QFETCH(bool, skole);
    QFETCH(QString, melding);
    TestDb::Scratch s(engine,
                      skole ? TestDb::Scratch::Content::Template : TestDb::Scratch::Content::Empty);
    if (!skole) {
        fjernTyper(s.db());
        s.db().runScript(QStringLiteral("CREATE TABLE kunde (nr INTEGER, navn VARCHAR(20));"
                                        "INSERT INTO kunde VALUES (1, 'Berg')"));
    }
    const QStringList for_ = avtrykk(s.db());
    Blikk b(s);
    QCOMPARE(Schema::databaseContent(b.db),
             skole ? Schema::DatabaseContent::School : Schema::DatabaseContent::Foreign);
    try {
        Schema::writeTemplate(b.db, QStringLiteral(SKOLE_SOURCE_DIR "/schema/reference"),
                              QStringLiteral(SKOLE_REFERENCE_DIR));
        QFAIL("not refused");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Validation);
        QVERIFY2(e.message().contains(melding), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("Ingenting er skrevet")),
                 qPrintable(e.message()));
    }
    QCOMPARE(avtrykk(b.db), for_);
}

void TestTemplateInto::failureLeavesItEmpty_data() {
    TestDb::addEngineRows();
}

// A row that does not fit comes after every table was made: all of it goes.
void TestTemplateInto::failureLeavesItEmpty() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    fjernTyper(s.db());
    const QStringList for_ = avtrykk(s.db());
    Blikk b(s);
    QVector<TableRows> rader{
        {QStringLiteral("Verifiser"), {QStringLiteral("Kode")}, {{QStringLiteral("System")}}},
        {QStringLiteral("Skole"), {QStringLiteral("Id")}, {{QStringLiteral("tolv")}}}};
    QVERIFY_THROWS_EXCEPTION(DbError, Schema::writeTemplate(b.db, rader));
    QCOMPARE(avtrykk(b.db), for_);
    QCOMPARE(Schema::databaseContent(b.db), Schema::DatabaseContent::Empty);
}

namespace {

// Runs the build tool with --server on the scratch database; its exit code and its output.
int mkdbServer(const TestDb::Scratch& s, QString* ut, const QString& ekstra = QString()) {
    const ConnectionParams& p = s.params();
    const QString nokler = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 %5")
                               .arg(p.host)
                               .arg(p.port)
                               .arg(p.database, p.user, ekstra);
    QProcess mkdb;
    mkdb.start(QStringLiteral(SKOLE_MKDB), {QStringLiteral("--server"), nokler});
    if (!mkdb.waitForFinished(120000))
        return -1;
    *ut = QString::fromUtf8(mkdb.readAllStandardOutput() + mkdb.readAllStandardError());
    return mkdb.exitCode();
}

} // namespace

// The build tool's option for a server: writes an empty database, refuses it the second time,
// and refuses a database of another program without touching it.
void TestTemplateInto::mkdbServerOption() {
    if (!TestDb::postgresConfigured())
        QSKIP("PostgreSQL er ikke satt opp");
    TestDb::Scratch s(ServerKind::Remote);
    fjernTyper(s.db());
    QString ut;
    QCOMPARE(mkdbServer(s, &ut), 0);
    QVERIFY2(ut.contains(QStringLiteral("Maldatabasen er skrevet")), qPrintable(ut));
    QCOMPARE(Schema::databaseContent(s.db()), Schema::DatabaseContent::School);
    QCOMPARE(s.db().scalar(QStringLiteral("SELECT Brukernavn FROM Lerer")).toString(),
             QStringLiteral("Admin"));
    QCOMPARE(mkdbServer(s, &ut), 1);
    QVERIFY2(ut.contains(QStringLiteral("har allerede tabellene")), qPrintable(ut));
    QCOMPARE(mkdbServer(s, &ut, QStringLiteral("vert=x")), 2);

    TestDb::Scratch annen(ServerKind::Remote);
    fjernTyper(annen.db());
    annen.db().exec(QStringLiteral("CREATE TABLE kunde (nr INTEGER)"));
    const QStringList for_ = avtrykk(annen.db());
    QCOMPARE(mkdbServer(annen, &ut), 1);
    QVERIFY2(ut.contains(QStringLiteral("er ikke tom")), qPrintable(ut));
    QCOMPARE(avtrykk(annen.db()), for_);
}

void TestTemplateInto::mkdbServerFailures_data() {
    QTest::addColumn<QString>("nokler"); // over the scratch database's own
    QTest::addColumn<QString>("hva");    // in the first line, after "mkdb: "
    QTest::addColumn<QString>("svar");   // in the server's line
    QTest::newRow("no server at the port")
        << QStringLiteral("port=1") << QStringLiteral("Får ikke kontakt med databasetjeneren på")
        << QStringLiteral(".s.PGSQL.1");
    QTest::newRow("no such database")
        << QStringLiteral("dbname=mkdb_finnes_ikke")
        << QStringLiteral("Databasen «mkdb_finnes_ikke» finnes ikke på")
        << QStringLiteral("mkdb_finnes_ikke");
    QTest::newRow("no such role") << QStringLiteral("user=mkdb_ingen")
                                  << QStringLiteral("Brukeren «mkdb_ingen» finnes ikke på")
                                  << QStringLiteral("mkdb_ingen");
    QTest::newRow("no right to create tables")
        << QStringLiteral("user=mkdb_svak")
        << QStringLiteral("Brukeren «mkdb_svak» har ikke rett til å lage tabeller i databasen")
        << QStringLiteral("42501");
}

// Each failure is named in Norwegian on the first line, and the server's own text follows on a
// line of its own; nothing is written.
void TestTemplateInto::mkdbServerFailures() {
    if (!TestDb::postgresConfigured())
        QSKIP("PostgreSQL er ikke satt opp");
    QFETCH(QString, nokler);
    QFETCH(QString, hva);
    QFETCH(QString, svar);
    TestDb::Scratch s(ServerKind::Remote);
    fjernTyper(s.db());
    // A role that may log on but owns nothing: the database belongs to another.
    s.db().exec(QStringLiteral("DROP ROLE IF EXISTS mkdb_svak"));
    s.db().exec(QStringLiteral("CREATE ROLE mkdb_svak LOGIN"));
    const QStringList for_ = avtrykk(s.db());
    QString ut;
    const int rc = mkdbServer(s, &ut, nokler);
    s.db().exec(QStringLiteral("DROP ROLE mkdb_svak"));
    QCOMPARE(rc, 1);
    const QStringList linjer = ut.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(linjer.size() >= 2, qPrintable(ut));
    QVERIFY2(linjer[0].startsWith(QStringLiteral("mkdb: ") + hva), qPrintable(ut));
    QVERIFY2(!linjer[0].contains(QStringLiteral("QPSQL")), qPrintable(ut));
    QVERIFY2(linjer[1].startsWith(QStringLiteral("Svar fra PostgreSQL: ")), qPrintable(ut));
    QVERIFY2(ut.section(u'\n', 1).contains(svar), qPrintable(ut));
    QVERIFY2(!ut.contains(QStringLiteral("Unable to")), qPrintable(ut));
    QCOMPARE(Schema::databaseContent(s.db()), Schema::DatabaseContent::Empty);
    QCOMPARE(avtrykk(s.db()), for_);
}

// A server database made with the C character type folds only a–z, so citext would take "ÆRLIG"
// and "ærlig" for two names: the build tool refuses it with what to do and writes nothing, and
// the program's own connection refuses it the same way.
void TestTemplateInto::serverDatabaseThatCantFoldNorwegianRefused() {
    if (!TestDb::postgresConfigured())
        QSKIP("PostgreSQL er ikke satt opp");
    const TestDb::ServerDatabaseInCtype c(QStringLiteral("C"));
    const QString navn = c.params().database;
    TestDb::Scratch s(ServerKind::Remote); // only for the server's address
    QString ut;
    QCOMPARE(mkdbServer(s, &ut, QStringLiteral("dbname=") + navn), 1);
    const QString forste = ut.section(u'\n', 0, 0);
    for (const QString& del :
         {QStringLiteral("mkdb: Databasen «%1» kan ikke sammenligne norsk tekst").arg(navn),
          QStringLiteral("tegntypen «C»"),
          QStringLiteral("«createdb --template=template0 --encoding=UTF8 --locale=C.UTF-8 %1»")
              .arg(navn)})
        QVERIFY2(forste.contains(del), qPrintable(ut));
    QVERIFY2(!ut.contains(QStringLiteral("Svar fra PostgreSQL")), qPrintable(ut));

    ConnectionParams p = c.params();
    p.prepareOnOpen = false;
    {
        Database db;
        db.open(p);
        QCOMPARE(Schema::databaseContent(db), Schema::DatabaseContent::Empty);
        QCOMPARE(avtrykk(db), QStringList());
    }
    p.prepareOnOpen = true;
    Database db;
    try {
        db.open(p);
        QFAIL("the connection took a database that can't fold Norwegian letters");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Unsuitable);
        QCOMPARE(QStringLiteral("mkdb: ") + e.message(), forste); // the same words
    }
}

// The failures a test server with open access can't show: libpq's and the server's texts of a
// refused log-on, each named for what it is; an unknown text gets the general sentence.
void TestTemplateInto::serverFailureTexts_data() {
    QTest::addColumn<QString>("detalj");
    QTest::addColumn<QString>("hva");
    const QString forsok =
        QStringLiteral("connection to server at \"db\" (10.0.0.5), port 5432 failed: ");
    QTest::newRow("wrong password")
        << forsok + QStringLiteral("FATAL:  password authentication failed for user \"skole\"\n"
                                   "QPSQL: Unable to connect")
        << QStringLiteral("godtok ikke brukeren «skole» med dette passordet");
    QTest::newRow("no password") << forsok + QStringLiteral("fe_sendauth: no password supplied")
                                 << QStringLiteral("vil ha et passord for brukeren «skole»");
    QTest::newRow("host not allowed")
        << forsok + QStringLiteral("FATAL:  no pg_hba.conf entry for host \"10.0.0.9\", user "
                                   "\"skole\", database \"skole\", no encryption")
        << QStringLiteral("tar ikke imot brukeren «skole» til databasen «skole»");
    QTest::newRow("unknown host")
        << QStringLiteral("could not translate host name \"db\" to address: Name or service not "
                          "known")
        << QStringLiteral("Får ikke kontakt med databasetjeneren på db, port 5432");
    QTest::newRow("server's own language")
        << forsok + QStringLiteral("FATAL:  Passwort-Authentifizierung für Benutzer fehlgeschlagen")
        << QStringLiteral("Får ikke kontakt med databasen «skole» på db.");
}

void TestTemplateInto::serverFailureTexts() {
    QFETCH(QString, detalj);
    QFETCH(QString, hva);
    ConnectionParams p;
    p.kind = ServerKind::Remote;
    p.host = QStringLiteral("db");
    p.port = 5432;
    p.database = QStringLiteral("skole");
    p.user = QStringLiteral("skole");
    const DbError feil(QStringLiteral("Får ikke kontakt med databasen skole på db"),
                       DbError::Kind::NotOpen, detalj);
    const Schema::Tjenerfeil f = Schema::beskrivTjenerfeil(feil, p, Schema::Tjenerfase::Tilkobling);
    QVERIFY2(f.hva.contains(hva), qPrintable(f.hva));
    QCOMPARE(f.tjenerensTekst, detalj.section(QStringLiteral("QPSQL:"), 0, 0).trimmed());
}

void TestTemplateInto::longTextsBesideTheCsv_data() {
    QTest::addColumn<QString>("fil");
    QTest::addColumn<QString>("feil"); // empty: read
    QTest::newRow("row and column") << QStringLiteral("3.TekstNN.html") << QString();
    QTest::newRow("no such row") << QStringLiteral("9.TekstNN.html")
                                 << QStringLiteral("ingen rad med denne Id");
    QTest::newRow("no such column")
        << QStringLiteral("3.Tittel.html") << QStringLiteral("ukjent kolonne Tittel");
    QTest::newRow("no column at all")
        << QStringLiteral("3.html") << QStringLiteral("ingen rad med denne Id");
}

// A page template is kept in a file of its own beside the table's CSV; a file that names no row
// or no column stops the build instead of being left out.
void TestTemplateInto::longTextsBesideTheCsv() {
    QFETCH(QString, fil);
    QFETCH(QString, feil);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Tekst")));
    const auto skriv = [&](const QString& navn, const QByteArray& innhold) {
        QFile f(dir.filePath(navn));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(innhold);
    };
    skriv(QStringLiteral("Tekst.csv"), "Id,Kommentar\n3,Side 1\n");
    skriv(QStringLiteral("Tekst/3.TekstBM.html"), "<p>[Elevnavn] \xc3\xb8</p>\n");
    skriv(QStringLiteral("Tekst/") + fil, "<p>NN</p>");
    try {
        const QVector<TableRows> rader =
            Schema::readTemplateRows(dir.path(), QStringLiteral(SKOLE_REFERENCE_DIR));
        QVERIFY2(feil.isEmpty(), "not refused");
        const TableRows& t = rader.first();
        QCOMPARE(t.table, QStringLiteral("Tekst"));
        QCOMPARE(t.columns, QStringList({QStringLiteral("Id"), QStringLiteral("Kommentar"),
                                         QStringLiteral("TekstBM"), QStringLiteral("TekstNN")}));
        QCOMPARE(t.rows.size(), 1);
        QCOMPARE(t.rows[0][2].toString(), QStringLiteral("<p>[Elevnavn] ø</p>"));
        QCOMPARE(t.rows[0][3].toString(), QStringLiteral("<p>NN</p>"));
    } catch (const std::runtime_error& e) {
        QVERIFY2(!feil.isEmpty() && QString::fromUtf8(e.what()).contains(feil), e.what());
    }
}
