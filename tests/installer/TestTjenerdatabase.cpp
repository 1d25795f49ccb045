#include "TestTjenerdatabase.h"

#include "TestInstallerHjelp.h"
#include "TestMain.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "core/startup/Logon.h"
#include "platform/sys/Heartbeat.h"
#include "schema/Catalogue.h"

#include <QLabel>
#include <QSqlQuery>

SKOLE_TEST(TestTjenerdatabase);

namespace {

// The settings file of the installation, naming the scratch database's server.
void skrivIni(const InstallerSandkasse& s, const ConnectionParams& p) {
    TestFiles::write(s.mappe() + "OrvSkole.ini",
                     QStringLiteral("[Data]\nMappe=Data\n[Server]\nType=REMOTE\nHost=%1\n"
                                    "Port=%2\nDatabase=%3\nUser=%4\nPassord=%5\n"
                                    "[Startside]\nAdresse=http://127.0.0.1:1/startside\n")
                         .arg(p.host)
                         .arg(p.port)
                         .arg(p.database, p.user, p.password)
                         .toUtf8());
}

// The tables, and whether the program's text type is there: what a refusal must not change.
QStringList tabeller(const TestDb::Scratch& s) {
    Database db;
    ConnectionParams p = s.params();
    p.prepareOnOpen = false;
    db.open(p);
    QStringList ut = db.tables();
    if (!db.scalar(QStringLiteral("SELECT 1 FROM pg_type WHERE typname = 'citext'")).isNull())
        ut << QStringLiteral("(citext)");
    return ut;
}

// The installed program's logon, its checks run up to the page it stops on.
struct Paalogging {
    explicit Paalogging(const InstallerSandkasse& s)
        : nokkel(s.sti("nokkel.ini"), QSettings::IniFormat),
          logon(s.mappe() + "Skole", &nokkel, {}) {
        logon.StartSteg();
    }
    const QStackedWidget* side() const {
        return logon.findChild<QStackedWidget*>(QStringLiteral("tab"));
    }
    const QLabel* problem() const {
        return logon.findChild<QLabel*>(QStringLiteral("lblDataBaseProblem"));
    }
    QSettings nokkel;
    TskjLogon logon;
};

} // namespace

void TestTjenerdatabase::init() {
    REQUIRE_ENGINE(ServerKind::Remote);
}

void TestTjenerdatabase::cleanup() {
    FrigiSkjemaer();
    delete DM_Skjema;
    KlientHjerteslag().stop();
    NullstillGlobaleData();
}

void TestTjenerdatabase::serverDatabase_data() {
    QTest::addColumn<QString>("innhold");
    QTest::addColumn<QString>("logglinje");
    QTest::addColumn<bool>("avvist");
    QTest::newRow("empty") << ""
                           << "Maldatabasen er skrevet i databasen" << false;
    QTest::newRow("the program's own") << "mal"
                                       << "er allerede en database for Orv Skole" << false;
    QTest::newRow("another program's")
        << "CREATE TABLE kunde (nr INTEGER); INSERT INTO kunde VALUES (7)"
        << "er ikke tom, og den er ikke en database for Orv Skole" << true;
}

void TestTjenerdatabase::serverDatabase() {
    QFETCH(QString, innhold);
    QFETCH(QString, logglinje);
    QFETCH(bool, avvist);
    TestDb::Scratch db(ServerKind::Remote, innhold == u"mal" ? TestDb::Scratch::Content::Template
                                                             : TestDb::Scratch::Content::Empty);
    if (!innhold.isEmpty() && innhold != u"mal") {
        db.db().exec(QStringLiteral("DROP EXTENSION citext CASCADE")); // as a server makes it
        db.db().runScript(innhold);
    }
    const QStringList for_ = tabeller(db);
    const int skoler = innhold == u"mal"
                           ? db.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Skole")).toInt()
                           : 0;
    InstallerSandkasse s;
    skrivIni(s, db.params());
    TfrmMain frm;
    s.kjor(frm, s.mappe());

    QVERIFY2(!s.logg(frm).filter(logglinje).isEmpty(), qPrintable(s.logg(frm).join(u'\n')));
    QCOMPARE(s.spurt(logglinje), avvist); // a refusal is said on screen, too
    QCOMPARE(frm.chkKjorProgram->isChecked(), !avvist);
    QCOMPARE(frm.memoFerdig->toPlainText().contains(QStringLiteral("databasen på tjeneren")),
             avvist);
    QVERIFY(!QFile::exists(s.mappe() + "Data/Skole.db")); // no file beside a server database
    if (innhold.isEmpty()) {
        QCOMPARE(tabeller(db).size(), Schema::Catalogue::instance().tables().size() + 1);
        return;
    }
    QCOMPARE(tabeller(db), for_);
    if (avvist)
        QCOMPARE(db.db().scalar(QStringLiteral("SELECT nr FROM kunde")).toInt(), 7);
    else
        QCOMPARE(db.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Skole")).toInt(), skoler);
}

// What a school office does on its first day with a server: install, start, log on as the
// template's administrator with the default password.
void TestTjenerdatabase::adminLogsOnAfterInstall() {
    TestDb::Scratch db(ServerKind::Remote);
    InstallerSandkasse s;
    skrivIni(s, db.params());
    {
        TfrmMain frm;
        s.kjor(frm, s.mappe());
        QVERIFY(frm.chkKjorProgram->isChecked());
    }
    Paalogging paalogging(s);
    TskjLogon& logon = paalogging.logon;
    const QStackedWidget* side = paalogging.side();
    const QLabel* problem = paalogging.problem();
    QVERIFY(side && problem);
    QVERIFY2(side->currentWidget()->objectName() == u"tabsBruker", qPrintable(problem->text()));
    auto* bruker = logon.findChild<QLineEdit*>(QStringLiteral("txtBrukernavn"));
    auto* passord = logon.findChild<QLineEdit*>(QStringLiteral("txtPassord"));
    QVERIFY(bruker && passord);
    bruker->setText(QStringLiteral("Admin"));
    passord->setText(QStringLiteral("Qøv"));
    logon.Logg_Inn();
    QVERIFY(StartOK);
    QCOMPARE(logon.result(), int(QDialog::Accepted));
    QCOMPARE(BrukerTilgang.BrukerNavn, QStringLiteral("Admin"));
    QVERIFY(BrukerTilgang.System);
    // The default password is still set: the program says it should be changed.
    QVERIFY(s.spurt(QStringLiteral("ADVARSEL: Vi anbefaler ikke å ha standard passord")));
    // The logon brought the database up to the version of the program's tables.
    QCOMPARE(db.db().scalar(QStringLiteral("SELECT ProgramVersjon FROM System")).toString(),
             QString::fromUtf8(Schema::kCurrentVersion));
}

// A server database made with the C character type takes "Æ" and "æ" for two letters: the
// installer refuses it with what to do and makes nothing in it, and the logon shows the same
// reason on its database page instead of a general engine failure.
void TestTjenerdatabase::databaseThatCantFoldNorwegianRefused() {
    const TestDb::ServerDatabaseInCtype c(QStringLiteral("C"));
    const QString grunn =
        QStringLiteral("Databasen «%1» kan ikke sammenligne norsk tekst").arg(c.params().database);
    InstallerSandkasse s;
    skrivIni(s, c.params());
    {
        TfrmMain frm;
        s.kjor(frm, s.mappe());
        QVERIFY2(!s.logg(frm).filter(grunn).isEmpty(), qPrintable(s.logg(frm).join(u'\n')));
        QVERIFY(s.spurt(grunn));
        QVERIFY(!frm.chkKjorProgram->isChecked());
    }
    {
        ConnectionParams p = c.params();
        p.prepareOnOpen = false;
        Database db;
        db.open(p);
        QCOMPARE(db.tables(), QStringList());
        QVERIFY(
            db.scalar(QStringLiteral("SELECT 1 FROM pg_type WHERE typname = 'citext'")).isNull());
    }
    const Paalogging logon(s);
    const QStackedWidget* side = logon.side();
    const QLabel* problem = logon.problem();
    QVERIFY(side && problem);
    QCOMPARE(side->currentWidget()->objectName(), QStringLiteral("tabsDatabase"));
    QVERIFY2(problem->text().startsWith(grunn), qPrintable(problem->text()));
    QVERIFY2(problem->text().contains(QStringLiteral("createdb")), qPrintable(problem->text()));
}
