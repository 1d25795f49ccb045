#include "TestLogon.h"

#include "TestDb.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "core/help/FRMPassord.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Passordfornying.h"
#include "core/shared/UDataDef.h"
#include "core/startup/Logon.h"
#include "platform/sys/Heartbeat.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSqlDatabase>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

SKOLE_TEST(TestLogon);

namespace {

// A program folder with its settings file pointing at a scratch database, and a per-user key.
struct Oppsett {
    explicit Oppsett(ServerKind engine = ServerKind::Local)
        : db(engine, TestDb::Scratch::Content::Template),
          nokkel(prog.filePath(QStringLiteral("nokkel.ini")), QSettings::IniFormat) {
        skrivIni(db.folder());
    }
    void skrivIni(const QString& dataMappe, const QString& database = {}) {
        QString ini = QStringLiteral("[Data]\nMappe=%1\n").arg(dataMappe);
        const ConnectionParams& p = db.params();
        if (p.kind == ServerKind::Remote)
            ini += QStringLiteral("[Server]\nType=REMOTE\nHost=%1\nPort=%2\nDatabase=%3\n"
                                  "User=%4\nPassord=%5\n")
                       .arg(p.host)
                       .arg(p.port)
                       .arg(database.isEmpty() ? p.database : database, p.user, p.password);
        else
            ini += QStringLiteral("[Server]\nType=LOCAL\n");
        TestFiles::write(prog.filePath(QStringLiteral("OrvSkole.ini")), ini.toUtf8());
    }
    std::unique_ptr<TskjLogon> logon(const QStringList& args = {}) {
        auto l = std::make_unique<TskjLogon>(prog.filePath(QStringLiteral("Skole")), &nokkel, args);
        l->StartSteg();
        return l;
    }
    QTemporaryDir prog;
    TestDb::Scratch db;
    QSettings nokkel;
};

template <typename T> T* finn(QObject& o, const char* navn) {
    T* w = o.findChild<T*>(QString::fromUtf8(navn));
    if (!w)
        qFatal("Finner ikke %s", navn);
    return w;
}

QString side(TskjLogon& l) {
    return finn<QStackedWidget>(l, "tab")->currentWidget()->objectName();
}

void loggInn(TskjLogon& l, const QString& bruker, const QString& passord) {
    finn<QLineEdit>(l, "txtBrukernavn")->setText(bruker);
    finn<QLineEdit>(l, "txtPassord")->setText(passord);
    l.Logg_Inn();
}

QString problem(TskjLogon& l) {
    return finn<QLabel>(l, "lblBrukerProblem")->text();
}

void leggTilSkoler(Database& db) {
    db.runScript(QStringLiteral(
        "INSERT INTO Skole (Id, SkoleNavn, SkoleNavnNytt, Malform) VALUES (12, 'Berg', 'Berg "
        "skole', 'BM');"
        "INSERT INTO Skole (Id, SkoleNavn, SkoleNavnNytt, Malform) VALUES (13, 'Dal', 'Dal "
        "skole', 'BM')"));
}

void leggTilBruker(Database& db, const QString& etternavn, int skole, const QString& bruker,
                   const QString& passord, bool sluttet = false) {
    db.exec(QStringLiteral("INSERT INTO Lerer (Etternavn, Fornavn, SkoleId, Brukernavn, "
                           "PassordHash, Sluttet, Karakter) VALUES (?, 'Test', ?, ?, ?, ?, TRUE)"),
            {etternavn, skole, bruker, TestDb::passwordHash(passord), sluttet});
}

} // namespace

void TestLogon::cleanup() {
    FrigiSkjemaer();
    delete DM_Skjema;
    KlientHjerteslag().stop();
    TskjLogon::setStoppProgramStarter({});
    NullstillGlobaleData();
}

void TestLogon::databaseCheckFailures_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("no folder") << "folder"
                               << "Kan ikke finne datamappen";
    QTest::newRow("no database file") << "file"
                                      << "Finner ikke data i mappen";
    QTest::newRow("no version row") << "DELETE FROM System"
                                    << "Ingen tilgang til sjekktabell";
    QTest::newRow("no version field") << "DROP TABLE System; CREATE TABLE System (Id INTEGER); "
                                         "INSERT INTO System (Id) VALUES (1)"
                                      << "Ingen tilgang til sjekktabell";
    QTest::newRow("no school table") << "DROP TABLE Skole"
                                     << "Korrupt eller feil database";
    QTest::newRow("no written-form field") << "DROP TABLE Skole; CREATE TABLE Skole (Id INTEGER)"
                                           << "Korrupt eller feil database";
    QTest::newRow("no verification table") << "DROP TABLE Verifiser"
                                           << "Ingen tilgang til sjekktabell";
    QTest::newRow("no code field") << "DROP TABLE Verifiser; CREATE TABLE Verifiser (Id INTEGER); "
                                      "INSERT INTO Verifiser (Id) VALUES (1)"
                                   << "Korrupt eller feil systembase";
    QTest::newRow("empty verification") << "DELETE FROM Verifiser"
                                        << "Feil systembase";
    QTest::newRow("wrong verification") << "UPDATE Verifiser SET Kode = 'Annet'"
                                        << "Feil systembase";
}

void TestLogon::databaseCheckFailures() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    Oppsett o;
    QString mappe = o.db.folder();
    if (fault == u"folder") {
        mappe += QStringLiteral("/finnes-ikke");
        o.skrivIni(mappe);
    } else if (fault == u"file") {
        mappe = o.prog.filePath(QStringLiteral("tom"));
        QDir().mkpath(mappe);
        o.skrivIni(mappe);
    } else {
        o.db.db().runScript(fault);
    }
    auto l = o.logon();
    QCOMPARE(side(*l), QStringLiteral("tabsDatabase"));
    QCOMPARE(finn<QLabel>(*l, "lblDataBaseProblem")->text(), message);
    QCOMPARE(finn<QLineEdit>(*l, "txtDataBaseFil")->text(), mappe);
    finn<QPushButton>(*l, "btnDataBaseOk")->click();
    QCOMPARE(l->result(), int(QDialog::Rejected));
    QVERIFY(!StartOK);
}

void TestLogon::schoolChoice_data() {
    QTest::addColumn<int>("schools"); // 1 or 3
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("remembered");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("one school hides the choice")
        << 1 << QStringList{} << 0 << "Min skole" << false << false;
    QTest::newRow("argument 12") << 3 << QStringList{"12"} << 13 << "Berg skole" << true << false;
    QTest::newRow("argument not a number")
        << 3 << QStringList{"tolv"} << 13 << "Dal skole" << true << true;
    QTest::newRow("argument 0") << 3 << QStringList{"0"} << 13 << "Dal skole" << true << true;
    QTest::newRow("remembered school gone")
        << 3 << QStringList{} << 77 << "<Velg skole>" << true << false;
}

void TestLogon::schoolChoice() {
    QFETCH(int, schools);
    QFETCH(QStringList, args);
    QFETCH(int, remembered);
    QFETCH(QString, shown);
    QFETCH(bool, visible);
    QFETCH(bool, ticked);
    Oppsett o;
    if (schools == 3)
        leggTilSkoler(o.db.db());
    if (remembered)
        o.nokkel.setValue(QStringLiteral("SkoleId"), remembered);
    auto l = o.logon(args);
    QCOMPARE(side(*l), QStringLiteral("tabsBruker"));
    auto* cb = finn<QComboBox>(*l, "cbSkole");
    QCOMPARE(cb->currentText(), shown);
    QCOMPARE(cb->isVisibleTo(l.get()), visible);
    QCOMPARE(finn<QCheckBox>(*l, "chkHuskSkolevalg")->isVisibleTo(l.get()), visible);
    QCOMPARE(finn<QCheckBox>(*l, "chkHuskSkolevalg")->isChecked(), ticked);
    if (shown == u"<Velg skole>") {
        loggInn(*l, QStringLiteral("Admin"), QStringLiteral("Qøv"));
        QVERIFY(!StartOK);
        QVERIFY(problem(*l).isEmpty());
    }
}

void TestLogon::refusalGoesWhenTypingAgain_data() {
    QTest::addColumn<QString>("felt");
    QTest::newRow("user name") << "txtBrukernavn";
    QTest::newRow("password") << "txtPassord";
}

// The red refusal tells of the last try: it goes as the user types again, and the standard
// password's warning after a logon that then succeeds has no refusal behind it.
void TestLogon::refusalGoesWhenTypingAgain() {
    QFETCH(QString, felt);
    Oppsett o;
    QString bakAdvarselen = QStringLiteral("ingen advarsel");
    std::unique_ptr<TskjLogon> l;
    Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
        if (q.text.startsWith(QStringLiteral("ADVARSEL")))
            bakAdvarselen = problem(*l);
        return 1;
    });
    l = o.logon();
    l->show();
    QVERIFY(QTest::qWaitForWindowExposed(l.get()));
    auto* bruker = finn<QLineEdit>(*l, "txtBrukernavn");
    bruker->clear();
    auto* passord = finn<QLineEdit>(*l, "txtPassord");
    QTest::keyClicks(bruker, QStringLiteral("Admin"));
    QTest::keyClicks(passord, QStringLiteral("feil"));
    QTest::mouseClick(finn<QPushButton>(*l, "btnBrukerOK"), Qt::LeftButton);
    QVERIFY2(problem(*l) == u"Feil brukernavn/passord!",
             qPrintable(bruker->text() + u'|' + problem(*l)));
    auto* skrevet = finn<QLineEdit>(*l, qPrintable(felt));
    skrevet->selectAll();
    QTest::keyClicks(skrevet, felt == u"txtPassord" ? QStringLiteral("Q") : QStringLiteral("A"));
    QCOMPARE(problem(*l), QString());
    if (felt == u"txtBrukernavn")
        QTest::keyClicks(bruker, QStringLiteral("dmin"));
    passord->selectAll();
    QTest::keyClicks(passord, QStringLiteral("Qøv"));
    QTest::mouseClick(finn<QPushButton>(*l, "btnBrukerOK"), Qt::LeftButton);
    QVERIFY(StartOK);
    QCOMPARE(bakAdvarselen, QString());
}

void TestLogon::userLookup_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("super");
    const QString feil = QStringLiteral("Feil brukernavn/passord!");
    // The administrator has the System right in a database with one school: a super user.
    QTest::newRow("other case") << "ADMIN"
                                << "Qøv" << true << "" << true;
    QTest::newRow("wrong password") << "Admin"
                                    << "qøv" << false << feil << false;
    QTest::newRow("password with a blank") << "Admin"
                                           << "Qøv " << false << feil << false;
    QTest::newRow("blanks only") << "Admin"
                                 << "   " << false << "" << false;
    QTest::newRow("school user shadows all-schools user") << "felles"
                                                          << "alle123" << false << feil << false;
    QTest::newRow("school user") << "felles"
                                 << "skole123" << true << "" << false;
    QTest::newRow("all-schools user") << "sentral"
                                      << "sentral1" << true << "" << true;
    // Staff who have left are told so, but only with the right password.
    QTest::newRow("left staff") << "sluttet"
                                << "borte123" << false
                                << "Brukeren er registrert som sluttet. Kontakt skolens "
                                   "administrator."
                                << false;
    QTest::newRow("left staff, wrong password") << "sluttet"
                                                << "borte12" << false << feil << false;
    QTest::newRow("unknown user") << "ukjent"
                                  << "Qøv" << false << feil << false;
}

void TestLogon::userLookup() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, ok);
    QFETCH(QString, message);
    QFETCH(bool, super);
    Oppsett o;
    Database& db = o.db.db();
    leggTilBruker(db, QStringLiteral("Skolebruker"), 1, QStringLiteral("felles"),
                  QStringLiteral("skole123"));
    leggTilBruker(db, QStringLiteral("Fellesbruker"), 0, QStringLiteral("Felles"),
                  QStringLiteral("alle123"));
    leggTilBruker(db, QStringLiteral("Sentral"), 0, QStringLiteral("sentral"),
                  QStringLiteral("sentral1"));
    leggTilBruker(db, QStringLiteral("Borte"), 1, QStringLiteral("sluttet"),
                  QStringLiteral("borte123"), true);
    db.exec(QStringLiteral("UPDATE Skole SET PostNr = '5003' WHERE Id = 1"));
    QStringList meldinger;
    Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
        meldinger << q.text;
        return 1;
    });
    auto l = o.logon();
    QCOMPARE(side(*l), QStringLiteral("tabsBruker"));
    const QStringList forbindelser = QSqlDatabase::connectionNames();
    loggInn(*l, user, password);
    QCOMPARE(StartOK, ok);
    QCOMPARE(problem(*l), message);
    if (!ok) {
        // A refused logon leaves nothing behind: no data module, connection or form, though
        // the data module was made ready while the password was checked.
        QVERIFY(!DM_Skjema);
        QCOMPARE(QSqlDatabase::connectionNames(), forbindelser);
        QVERIFY(OpprettedeSkjemaer().isEmpty());
    } else {
        // The shared lists made ready meanwhile are the program's, and the school's own sets
        // were opened after them.
        QVERIFY(DM_Skjema && DM_Skjema->sqlRapporter.isOpen() && DM_Skjema->sqlPoststed.isOpen());
        QCOMPARE(DM_Skjema->TSkole.asInt(QStringLiteral("Id")), 1);
        QCOMPARE(DM_Skjema->TSkole.text(QStringLiteral("Poststed")), QStringLiteral("BERGEN"));
    }
    if (password.trimmed().isEmpty())
        QVERIFY(finn<QLineEdit>(*l, "txtPassord")->text().isEmpty());
    if (ok) {
        // The typed password is not kept once the logon is done.
        QVERIFY(finn<QLineEdit>(*l, "txtPassord")->text().isEmpty());
        QCOMPARE(BrukerTilgang.BrukerNavn, user);
        QCOMPARE(BrukerTilgang.Superbruker, super);
        QCOMPARE(BrukerTilgang.arSkole.size(), 1);
    }
    // Only the administrator of the template still has the default password.
    QCOMPARE(meldinger.filter(QStringLiteral("ADVARSEL")).size(), ok && password == u"Qøv" ? 1 : 0);
}

void TestLogon::clearPasswordIsHashedOnce() {
    Oppsett o;
    Database& db = o.db.db();
    db.exec(QStringLiteral("INSERT INTO Lerer (Etternavn, SkoleId, Brukernavn, Passord) VALUES "
                           "('Gammel', 1, 'gammel', 'Hemmelig')"));
    Dialogs::ScopedAnswerer svar([](const Dialogs::Question&) { return 1; });
    {
        auto l = o.logon();
        loggInn(*l, QStringLiteral("gammel"), QStringLiteral("hemmelig"));
        QVERIFY(!StartOK); // case counts
        loggInn(*l, QStringLiteral("gammel"), QStringLiteral("Hemmelig"));
        QVERIFY(StartOK);
    }
    cleanup();
    QVERIFY(db.scalar(QStringLiteral("SELECT Passord FROM Lerer WHERE Brukernavn = 'gammel'"))
                .isNull());
    const QString hash =
        db.scalar(QStringLiteral("SELECT PassordHash FROM Lerer WHERE Brukernavn = 'gammel'"))
            .toString();
    QVERIFY(PasswordHash::verify(QStringLiteral("Hemmelig"), hash));
    auto l = o.logon();
    loggInn(*l, QStringLiteral("gammel"), QStringLiteral("Hemmelig"));
    QVERIFY(StartOK);
}

void TestLogon::readOnlyDatabaseRefused_data() {
    QTest::addColumn<bool>("mappe");
    QTest::newRow("file") << false;
    QTest::newRow("folder") << true;
}

// A database file or folder nobody may write (made immutable, which holds for root as well) is
// refused before the main window, and the attempt leaves no log files beside it.
void TestLogon::readOnlyDatabaseRefused() {
    QFETCH(bool, mappe);
    Oppsett o;
    o.db.db().close();
    const QString sti = mappe ? o.db.folder() : o.db.params().sqliteFile();
    const auto chattr = [&](const char* flagg) {
        return QProcess::execute(QStringLiteral("chattr"), {QString::fromUtf8(flagg), sti}) == 0;
    };
    if (!chattr("+i"))
        QSKIP("chattr is not available here");
    const auto filer = [&] { return QDir(o.db.folder()).entryList(QDir::Files | QDir::Hidden); };
    const QStringList for_ = filer();
    auto l = o.logon();
    const QString side = ::side(*l);
    const QString melding = finn<QLabel>(*l, "lblDataBaseProblem")->text();
    const QStringList etter = filer();
    chattr("-i");
    QCOMPARE(side, QStringLiteral("tabsDatabase"));
    QVERIFY2(melding.contains(QStringLiteral("kan ikke skrives til")), qPrintable(melding));
    QCOMPARE(etter, for_);
    QVERIFY(!StartOK);
}

void TestLogon::databaseFailureIsNoWrongPassword_data() {
    TestDb::addEngineRows();
}

// Another workstation holds the staff row while a password kept as typed is to be hashed: the
// logon says the database is busy, not that the password is wrong, and lets in once it is free.
void TestLogon::databaseFailureIsNoWrongPassword() {
    QFETCH_ENGINE(engine);
    Oppsett o(engine);
    Database& db = o.db.db();
    db.exec(QStringLiteral("INSERT INTO Lerer (Etternavn, SkoleId, Brukernavn, Passord) VALUES "
                           "('Gammel', 1, 'gammel', 'Hemmelig')"));
    Dialogs::ScopedAnswerer svar([](const Dialogs::Question&) { return 1; });
    auto l = o.logon();
    {
        Transaction holder(db);
        db.exec(QStringLiteral("UPDATE Lerer SET Fornavn = 'Holdt' WHERE Brukernavn = 'gammel'"));
        loggInn(*l, QStringLiteral("gammel"), QStringLiteral("Hemmelig"));
        QVERIFY(!StartOK);
        QCOMPARE(problem(*l),
                 QStringLiteral("Databasen er opptatt av en annen bruker. Prøv igjen."));
    }
    loggInn(*l, QStringLiteral("gammel"), QStringLiteral("Hemmelig"));
    QVERIFY(StartOK);
}

void TestLogon::nynorskTexts() {
    Oppsett o;
    o.db.db().exec(QStringLiteral("UPDATE Skole SET Malform = 'NN'"));
    auto l = o.logon();
    QCOMPARE(l->Malform(), Malform::Nynorsk);
    QCOMPARE(finn<QLabel>(*l, "lblBrukernavn")->text(), QStringLiteral("Brukarnamn:"));
    QCOMPARE(finn<QLabel>(*l, "lblMappe")->text(), QStringLiteral("Filnamn:"));
    QCOMPARE(finn<QPushButton>(*l, "btnBrukerAvbryt")->text(), QStringLiteral("Avbryt"));
    // Every row of the caption table names a control of the form.
    QCOMPARE(TskjLogon::Bildetekster().apply(l.get(), Malform::Nynorsk), QStringList());
    loggInn(*l, QStringLiteral("Admin"), QStringLiteral("feil"));
    QCOMPARE(problem(*l), QStringLiteral("Feil brukarnamn/passord!"));
    o.db.db().exec(QStringLiteral("UPDATE Lerer SET Sluttet = TRUE WHERE Brukernavn = 'Admin'"));
    loggInn(*l, QStringLiteral("Admin"), QStringLiteral("Qøv"));
    QCOMPARE(problem(*l),
             QStringLiteral("Brukaren er registrert som slutta. Kontakt administratoren ved "
                            "skulen."));
}

void TestLogon::stopFile() {
    Oppsett o;
    int startet = 0;
    TskjLogon::setStoppProgramStarter([&] { ++startet; });
    TestFiles::write(o.db.folder() + QStringLiteral("/Stoppfil.txt"), "[Info]\r\n");
    auto l = o.logon();
    QCOMPARE(startet, 1);
    QCOMPARE(l->result(), int(QDialog::Rejected));
    QFile::remove(o.db.folder() + QStringLiteral("/Stoppfil.txt"));
    cleanup();

    // Written while the logon page is shown: the 2-second check ends the program quietly.
    TskjLogon::setStoppProgramStarter([&] { ++startet; });
    auto l2 = o.logon();
    QCOMPARE(side(*l2), QStringLiteral("tabsBruker"));
    TestFiles::write(o.db.folder() + QStringLiteral("/Stoppfil.txt"), "[Info]\r\n");
    emit finn<QTimer>(*l2, "TimerStoppfil")->timeout({});
    QCOMPARE(l2->result(), int(QDialog::Rejected));
    QCOMPARE(startet, 1);
    QVERIFY(!StartOK);
}

void TestLogon::successCreatesForms_data() {
    TestDb::addEngineRows();
}

void TestLogon::successCreatesForms() {
    QFETCH_ENGINE(engine);
    Oppsett o(engine);
    leggTilSkoler(o.db.db());
    // School 12 has staff, so it gets no administrator of its own.
    leggTilBruker(o.db.db(), QStringLiteral("Berg"), 12, QStringLiteral("berg"),
                  QStringLiteral("x"));
    Dialogs::ScopedAnswerer svar([](const Dialogs::Question&) { return 1; });
    auto l = o.logon({QStringLiteral("12")});
    QCOMPARE(side(*l), QStringLiteral("tabsBruker"));
    const QString hjerte = KlientHjerteslag().file();
    QVERIFY(QFile::exists(hjerte));
    finn<QCheckBox>(*l, "chkHuskSkolevalg")->setChecked(true);
    // Admin belongs to school 1; at school 12 there is no such user.
    loggInn(*l, QStringLiteral("Admin"), QStringLiteral("Qøv"));
    QVERIFY(!StartOK);
    auto* cb = finn<QComboBox>(*l, "cbSkole");
    cb->setCurrentIndex(cb->findData(1));
    loggInn(*l, QStringLiteral("Admin"), QStringLiteral("Qøv"));
    QVERIFY(StartOK);
    QCOMPARE(l->result(), int(QDialog::Accepted));
    QCOMPARE(o.nokkel.value(QStringLiteral("SkoleId")).toString(), QStringLiteral("1"));
    QCOMPARE(OpprettedeSkjemaer(),
             (QStringList{"FRM_Hoved", "FRM_Grunnlagsdata", "FRM_Passord", "FRM_Karakter",
                          "FRM_Progress", "FRM_System", "FRM_KarakterMerknad", "FRM_ElevMerknad",
                          "FRM_Utskrifter", "FRM_ElevKartotek", "FRM_Oppsett", "FRM_Pas",
                          "FRM_Pas2", "FRM_LMS"}));
    QVERIFY(qobject_cast<TFRM_Passord*>(Skjema(QStringLiteral("FRM_Passord"))));
    QCOMPARE(finn<QLineEdit>(*l, "txtPassord")->maxLength(), PassordBredde());
    QVERIFY(DM_Skjema);
    QCOMPARE(DM_Skjema->TSkole.asInt(QStringLiteral("Id")), 1);
    QCOMPARE(BrukerTilgang.arSkole.size(), 1);
    QVERIFY(!BrukerTilgang.Superbruker); // a school user in a database with three schools
    QVERIFY(QFile::exists(hjerte));
    cleanup();
    QVERIFY(!QFile::exists(hjerte));
}

void TestLogon::remoteDatabaseMissing() {
    REQUIRE_ENGINE(ServerKind::Remote);
    // The server refuses in its own language; the program asks it about the name instead.
    Oppsett o(ServerKind::Remote);
    o.skrivIni(o.db.folder(), QStringLiteral("finnes_ikke_skole"));
    auto l = o.logon();
    QCOMPARE(side(*l), QStringLiteral("tabsDatabase"));
    QCOMPARE(finn<QLabel>(*l, "lblDataBaseProblem")->text(),
             QStringLiteral("Finner ikke data i mappen"));
}

void TestLogon::failedWarningIsSkipped() {
    Oppsett o;
    Database& db = o.db.db();
    db.exec(QStringLiteral("UPDATE Skole SET NorskSortering = TRUE WHERE Id = 1"));
    Meldingssvar svar;
    auto l = o.logon();
    // Gone after the check (which would have made it again): the adult-education warning
    // can't be read, and the logon must go on without it.
    db.exec(QStringLiteral("DROP TABLE ElevKarakter"));
    loggInn(*l, QStringLiteral("Admin"), QStringLiteral("Qøv"));
    QVERIFY(StartOK);
    QVERIFY(SorterNorsk); // the user's globals were read all the same
    QCOMPARE(svar.tekster().filter(QStringLiteral("ADVARSEL")).size(), 1);
}

void TestLogon::failedGlobalsStopTheLogon() {
    Oppsett o;
    Meldingssvar svar;
    auto l = o.logon();
    o.db.db().exec(QStringLiteral("DROP TABLE LererAr")); // read by InitGlobaleData
    loggInn(*l, QStringLiteral("Admin"), QStringLiteral("Qøv"));
    QVERIFY(!StartOK);
    QCOMPARE(l->result(), int(QDialog::Rejected));
    QVERIFY(OpprettedeSkjemaer().isEmpty());
    QCOMPARE(svar.tekster().filter(QStringLiteral("Påloggingen kan ikke fullføres")).size(), 1);
}

void TestLogon::messagesBelongToTheLogon() {
    Oppsett o;
    Meldingssvar svar;
    auto l = o.logon();
    l->show();
    // The default-password warning comes while the logon window, which stays on top, is up.
    loggInn(*l, QStringLiteral("Admin"), QStringLiteral("Qøv"));
    QVERIFY(StartOK);
    QCOMPARE(svar.stilt().size(), 1);
    QVERIFY(svar.stilt().front().text.startsWith(QStringLiteral("ADVARSEL")));
    QCOMPARE(svar.stilt().front().parent, l.get());
}

// A hash made with fewer iterations, or the template's hash shared by every install, is made
// again with a fresh salt at the next successful logon; a current one is left alone.
void TestLogon::dueHashRenewedAtLogon() {
    Oppsett o;
    Database& db = o.db.db();
    auto lagret = [&](const char* bruker) {
        return db
            .scalar(QStringLiteral("SELECT PassordHash FROM Lerer WHERE Brukernavn = ?"),
                    {QString::fromUtf8(bruker)})
            .toString();
    };
    QCOMPARE(lagret("Admin"), QString::fromUtf8(kMalensAdministratorHash));
    const QByteArray salt(16, 's');
    const QString gammel =
        QStringLiteral("pbkdf2-sha256$120000$%1$%2")
            .arg(QString::fromUtf8(salt.toBase64()),
                 QString::fromUtf8(
                     PasswordHash::deriveKey("Gammel-1", salt, 120000, 32).toBase64()));
    db.exec(QStringLiteral("INSERT INTO Lerer (Etternavn, SkoleId, Brukernavn, PassordHash) "
                           "VALUES ('Gammel', 1, 'gammel', ?)"),
            {gammel});
    leggTilBruker(db, QStringLiteral("Ny"), 1, QStringLiteral("ny"), QStringLiteral("Ny-1"));
    const QString ny = lagret("ny");
    Dialogs::ScopedAnswerer svar([](const Dialogs::Question&) { return 1; });
    auto logg = [&](const char* bruker, const char* passord) {
        auto l = o.logon();
        loggInn(*l, QString::fromUtf8(bruker), QString::fromUtf8(passord));
        const bool ok = StartOK;
        cleanup();
        return ok;
    };
    QVERIFY(!logg("gammel", "gammel-1")); // a wrong password changes nothing
    QCOMPARE(lagret("gammel"), gammel);
    QVERIFY(logg("gammel", "Gammel-1"));
    QVERIFY(logg("Admin", "Qøv"));
    QVERIFY(logg("ny", "Ny-1"));
    for (const char* bruker : {"gammel", "Admin"}) {
        const QString hash = lagret(bruker);
        QVERIFY2(hash.startsWith(QStringLiteral("pbkdf2-sha256$600000$")), bruker);
        QVERIFY(!PassordHashBorFornyes(hash));
    }
    QVERIFY(PasswordHash::verify(QStringLiteral("Gammel-1"), lagret("gammel")));
    QVERIFY(PasswordHash::verify(QStringLiteral("Qøv"), lagret("Admin")));
    QCOMPARE(lagret("ny"), ny);
    QVERIFY(logg("gammel", "Gammel-1")); // and the new hash logs on
}
