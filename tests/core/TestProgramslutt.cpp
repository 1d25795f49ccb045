#include "TestProgramslutt.h"

#include "TestDb.h"
#include "TestFiles.h"
#include "TestKlient.h"
#include "TestMain.h"
#include "tools/gendb/MunicipalDb.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST_EACH_FUNCTION(TestProgramslutt);

namespace {

// How the program is told to end.
enum class Utlosning {
    Stoppfil,     // another client writes the stop file
    VedPalogging, // the stop file, written while the logon page waits for a user
    Inaktivitet,  // the school closes idle clients (the steps shorten the check)
    Signal,       // SIGTERM, as a desktop logout or a service stop sends it
    Steg,         // the steps themselves end it (a restore)
};

// Whether the SQLite file can be had alone: no log left beside it, an exclusive lock granted.
QString sqliteHoldes(const QString& fil) {
    if (QFile::exists(fil + QStringLiteral("-wal")))
        return QStringLiteral("-wal ligger igjen");
    QString hvorfor;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("eksklusiv"));
        db.setDatabaseName(fil);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
        QSqlQuery q(db);
        const bool ledig = db.open() && q.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")) &&
                           q.exec(QStringLiteral("PRAGMA journal_mode = DELETE")) && q.next() &&
                           q.value(0).toString().toLower() == u"delete" &&
                           q.exec(QStringLiteral("BEGIN EXCLUSIVE")) &&
                           q.exec(QStringLiteral("COMMIT"));
        if (!ledig)
            hvorfor = QStringLiteral("ikke eksklusiv: ") + q.lastError().text();
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("eksklusiv"));
    return hvorfor;
}

} // namespace

Q_DECLARE_METATYPE(Utlosning)

namespace {

void kolonner() {
    QTest::addColumn<ServerKind>("engine");
    QTest::addColumn<QString>("steg"); // after the logon, before the end is asked for
    QTest::addColumn<Utlosning>("utlosning");
}

// The row's end: starts the program on a small municipality, takes the row's steps, has it end
// as the row says and checks the end state: the process gone with 0, its heartbeat removed, the
// database free. What the steps typed is then read with `lagret`, which must give `forventet`.
void endeTabell(const QString& lagret = {}, const QString& forventet = {}) {
    QFETCH_ENGINE(engine);
    QFETCH(QString, steg);
    QFETCH(Utlosning, utlosning);
    TestDb::Scratch db(engine, TestDb::Scratch::Content::Template);
    Gendb::generate(db.db(), Gendb::Options::small());
    db.db().exec(
        QStringLiteral("UPDATE Skole SET StartHjelp = FALSE, Inaktiv = ?, InaktivMinutt = 0"),
        {steg.contains(QStringLiteral("timInaktiv"))}); // the steps shorten its check
    db.db().close();
    QTemporaryDir dir;
    const QString program =
        TestKlient::installer(dir.filePath(QStringLiteral("prog")), db.folder(), db.params());
    if (program.isEmpty())
        QSKIP("SKOLE_PROGRAM is not set");

    TestKlient klient(program, dir.filePath(QStringLiteral("config")));
    const bool paaLogget = utlosning != Utlosning::VedPalogging;
    QVERIFY(klient.start(steg.replace(QStringLiteral("%1"), dir.path()), {QStringLiteral("1")},
                         paaLogget));
    const QString hjerteslag = klient.hjerteslag(db.folder());
    QVERIFY(QFile::exists(hjerteslag));
    if (utlosning == Utlosning::Stoppfil || utlosning == Utlosning::VedPalogging)
        TestFiles::write(db.folder() + QStringLiteral("/Stoppfil.txt"),
                         "[Info]\r\nBruker=Kari\r\n[Melding]\r\nOppdatering\r\n[EOF]\r\n");
    else if (utlosning == Utlosning::Signal)
        klient.prosess().terminate();
    // The countdown takes ten seconds, the unanswered inactivity question sixteen.
    QVERIFY2(klient.prosess().waitForFinished(40000), "prosessen går fortsatt");
    QCOMPARE(klient.prosess().exitStatus(), QProcess::NormalExit);
    QCOMPARE(klient.prosess().exitCode(), 0);
    QVERIFY(!QFile::exists(hjerteslag));

    if (engine == ServerKind::Local)
        QCOMPARE(sqliteHoldes(db.params().sqliteFile()), QString());
    db.db().open(db.params());
    if (engine == ServerKind::Remote)
        QCOMPARE(db.db()
                     .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname "
                                            "= current_database() AND pid <> pg_backend_pid()"))
                     .toInt(),
                 0);
    if (!lagret.isEmpty())
        QCOMPARE(db.db().scalar(lagret).toString(), forventet);
}

} // namespace

// Told to end by another client or the desktop: at the logon, or logged on with no form open.
void TestProgramslutt::programmetEnder_data() {
    kolonner();
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("ingen skjema") << QString() << Utlosning::Stoppfil;
        rad("SIGTERM") << QString() << Utlosning::Signal;
        rad("pålogging") << QStringLiteral("vent txtBrukernavn") << Utlosning::VedPalogging;
    });
}

void TestProgramslutt::programmetEnder() {
    endeTabell();
}

// Told to end by the stop file over a window of its own, a modal pick list or a message box
// that waits for its answer.
void TestProgramslutt::overApneVinduer_data() {
    kolonner();
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("hjelp") << QStringLiteral("trykk mnuHjelpHjelp;vent FRM_Hjelp") << Utlosning::Stoppfil;
        rad("forhåndsvisning") << QStringLiteral(
                                      "trykk mnuVisUtskrift;tast PCUtvalg Ctrl+Tab;vent ppViewer")
                               << Utlosning::Stoppfil;
        rad("velgeliste") << QStringLiteral("trykk mnuVisSkolen;trykk K_Vis_Elev;"
                                            "trykk btnTelefonKode;vent FRM_OppslagRetningsnummer")
                          << Utlosning::Stoppfil;
        // The backup's question on a database file, the note that the server keeps the
        // backups on a server.
        rad("meldingsboks") << QStringLiteral(
                                   "trykk mnuVisSystem;trykk K_LagBackup;vent qt_msgbox_label")
                            << Utlosning::Stoppfil;
    });
}

void TestProgramslutt::overApneVinduer() {
    endeTabell();
}

// What is being typed is stored as the program ends: a grade in its cell's editor, a field of
// the pupil card not yet left.
void TestProgramslutt::detSomSkrivesLagres_data() {
    kolonner();
    QTest::addColumn<QString>("lagret");    // a query for what the steps typed, and
    QTest::addColumn<QString>("forventet"); // what it gives after the end
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("karakter i redigering")
            << QStringLiteral("trykk mnuVisKarakter;celle gridTabell 0 Termin;tast gridTabell 4")
            << Utlosning::Stoppfil
            << QStringLiteral("SELECT COUNT(*) FROM ElevKarakter WHERE ElevArId = 81 AND "
                              "Karakter = '4'")
            << QStringLiteral("1");
        rad("elevkort med endret felt")
            << QStringLiteral("trykk mnuVisSkolen;trykk K_Vis_Elev;skriv dtxtMobil 99887766")
            << Utlosning::Stoppfil
            << QStringLiteral("SELECT COUNT(*) FROM Elev WHERE Mobil = '99887766'")
            << QStringLiteral("1");
    });
}

void TestProgramslutt::detSomSkrivesLagres() {
    QFETCH(QString, lagret);
    QFETCH(QString, forventet);
    endeTabell(lagret, forventet);
}

// The program ends itself without asking: the school's inactivity close, answered or not, and
// a restored backup. A backup is restored only into a database file; on a server the server
// keeps the backups.
void TestProgramslutt::programmetEnderSelv_data() {
    kolonner();
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("inaktivitet uten svar")
            << QStringLiteral("timer timInaktiv 300") << Utlosning::Inaktivitet;
        rad("inaktivitet, Ja") << QStringLiteral("timer timInaktiv 300;klar;knapp Ja")
                               << Utlosning::Steg;
    });
    // The backup made and brought in again through the system form; %1 is a folder of the test.
    QTest::newRow("sqlite: backup hentet inn")
        << ServerKind::Local
        << QStringLiteral("trykk mnuVisSystem;trykk K_LagBackup;knapp Ja;"
                          "skriv fileNameEdit %1/kopi.zip;tast fileNameEdit Return;knapp OK;"
                          "trykk K_HentBackup;knapp Ja;skriv fileNameEdit %1/kopi.zip;"
                          "tast fileNameEdit Return;klar;knapp OK")
        << Utlosning::Steg;
}

void TestProgramslutt::programmetEnderSelv() {
    endeTabell();
}
