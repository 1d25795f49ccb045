/*
 * Drives the installation wizard's form inside a sandbox made for each test, then checks the
 * files, log lines, progress values and questions that result. An installation test builds an
 * InstallerSandkasse, may lay down an earlier installation with lagInstallasjon, sets s.svar to
 * answer the dialogs, runs the wizard and inspects the folders. The sandbox collects the questions
 * in s.sporsmal, so their number and text show which way the installer went. It must exist before
 * the form, because the form picks its suggested folder while it is constructed. A few tests leave
 * the wizard out and call LagBackup or the helpers for data folder and heartbeats directly.
 */
#include "TestInstaller.h"

#include "TestInstallerHjelp.h"
#include "TestKlient.h"
#include "TestMain.h"
#include "Ventetak.h"
#include "platform/archive/ZipReader.h"
#include "platform/sys/Heartbeat.h"
#include "platform/sys/IniFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHostInfo>
#include <QLabel>
#include <QProcess>
#include <QSignalSpy>

SKOLE_TEST(TestInstaller);

namespace {

// Gives the caption of a button or label; check boxes are covered too, since QCheckBox derives
// from QAbstractButton. Another kind of widget, or null, gives an empty string.
QString tekst(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    return {};
}

// Lists the files directly in a folder, hidden ones included, sorted by name. Subfolders are left
// out, so Data and Tabellmal don't show up in the expected lists, while a forgotten hidden file
// would.
QStringList filer(const QString& mappe) {
    return QDir(mappe).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Makes an installation the way a previous run left it, with a school's own data.
void lagInstallasjon(const InstallerSandkasse& s) {
    const QString m = s.mappe();
    // The old files get contents that differ from the new ones, so a later read tells whether a
    // file was replaced or kept.
    TestFiles::write(m + "Skole", "gammelt program");
    TestFiles::write(m + "Startside.html", "<html>gammel</html>");
    TestFiles::write(m + "OrvSkole.ini", "[Data]\nMappe=Data\n[Server]\nType=local\n");
    // QFile::copy doesn't create folders, so Data has to exist before the template is copied into
    // it.
    QDir().mkpath(m + "Data");
    QFile::copy(TestDb::templateFile(), m + "Data/Skole.db");
    // The program has opened it: its journal is the write-ahead log.
    ConnectionParams p;
    p.dataFolder = m + "Data";
    Database db;
    db.open(p);
}

} // namespace

// Pins the form as it stands before the first click: size, page order, captions and starting
// states. Controls are looked up by object name, so a changed name fails here even if the member
// still compiles.
void TestInstaller::wizardPages() {
    InstallerSandkasse s;
    TfrmMain frm;
    QCOMPARE(frm.size(), QSize(507, 275));
    QVERIFY(frm.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(frm.windowTitle(), QString("Installasjonsveiviser for Orv Skole 2025.1"));
    QCOMPARE(frm.tbpMain->count(), 3);
    const QStringList sider{"tabPath", "tabProgression", "tabFinish"};
    const QStringList titler{"Sti", "Progressjon", "Ferdig"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(frm.tbpMain->widget(i)->objectName(), sider[i]);
        QCOMPARE(frm.tbpMain->widget(i)->windowTitle(), titler[i]);
    }
    QCOMPARE(frm.tbpMain->currentWidget(), frm.tabPath);
    const QList<QPair<QString, QString>> kontroller{
        {"lblPath", "Installasjonsmappe:"},
        {"btnPath", "..."},
        {"chkShortcut", "Opprett snarveier"},
        {"btnPathAbort", "Avbryt"},
        {"btnPathStart", "Start installasjon"},
        {"btnShowLogg", "..."},
        {"lblLogg", "Kopierer filer til installasjonsmappe"},
        {"chkKjorProgram", "Kjør Orv Skole nå"},
        {"btnFinish", "Fullfør"}};
    for (const auto& [navn, forventet] : kontroller) {
        auto* w = frm.findChild<QWidget*>(navn);
        // Without this check a missing control would show up only as an empty caption, since tekst
        // accepts null; here its name is reported.
        QVERIFY2(w, qPrintable(navn));
        QCOMPARE(tekst(w), forventet);
    }
    QVERIFY(frm.chkShortcut->isChecked());
    QVERIFY(frm.chkKjorProgram->isChecked());
    QVERIFY(frm.memPathInfo->isReadOnly());
    QVERIFY(frm.memPathInfo->toPlainText().contains("Orv Skole"));
    // The form hasn't been shown, so no child is visible yet and !isVisible() would prove nothing;
    // isHidden() tells that the list itself was hidden.
    QVERIFY(frm.lstLogg->isHidden() && !frm.lstLogg->isEnabled());
    QCOMPARE(frm.prgStatus->minimum(), 0);
    QCOMPARE(frm.prgStatus->maximum(), 100);
    QVERIFY(frm.findChild<QWidget*>("btnLogo"));
    QVERIFY(frm.findChild<QWidget*>("memPathInfo"));
    QVERIFY(frm.findChild<QWidget*>("memoFerdig"));
}

// Until a folder is stored, the form suggests ORV/Skole/ under the sandbox's home folder; a stored
// Mappe takes its place. Two forms are needed, as the suggestion is read once for each.
void TestInstaller::defaultFolder() {
    InstallerSandkasse s;
    {
        TfrmMain frm;
        QCOMPARE(frm.edPath->text(), s.sti("hjem") + "/ORV/Skole/");
    }
    // The temporary QSettings object is destroyed at the end of this statement and writes its
    // value out, so the next form finds it.
    QSettings(QStringLiteral("ORV"), QStringLiteral("Skole")).setValue("Mappe", "/opt/skole/");
    TfrmMain frm;
    QCOMPARE(frm.edPath->text(), QString("/opt/skole/"));
}

// An empty path and a relative one are both turned down on the first page, with one question each
// and no installation started.
void TestInstaller::relativeFolderRefused() {
    InstallerSandkasse s;
    TfrmMain frm;
    for (const QString& sti : {QString(), QString("ORV/Skole")}) {
        // Emptied for each path, so the count of one below belongs to this click alone.
        s.sporsmal.clear();
        frm.edPath->setText(sti);
        QTest::mouseClick(frm.btnPathStart, Qt::LeftButton);
        QCOMPARE(frm.tbpMain->currentWidget(), frm.tabPath);
        QCOMPARE(s.sporsmal.size(), 1);
        QVERIFY(s.sporsmal[0].text.contains("fullstendig sti"));
        // OwnedThread is set while a worker runs, so null here shows that the refusal came before
        // one was started.
        QVERIFY(!frm.btnPathStart->OwnedThread);
    }
}

// Leaving from the path or progress page asks first and follows the answer; leaving from the last
// page closes without asking.
void TestInstaller::closeAsksExceptOnFinish() {
    InstallerSandkasse s;
    TfrmMain frm;
    frm.show();
    // Answer 7 keeps the wizard open, through the abort button as well as through close(); answer
    // 6 further down lets it go.
    s.svar = [](const Dialogs::Question&) { return 7; };
    QTest::mouseClick(frm.btnPathAbort, Qt::LeftButton);
    QVERIFY(frm.isVisible());
    QCOMPARE(s.sporsmal.size(), 1);
    QCOMPARE(s.sporsmal[0].caption, QString("Avbryte installasjonsveiviseren"));
    QCOMPARE(s.sporsmal[0].text, QString("Dette vil avbryte installasjon av Orv Skole. Er du "
                                         "sikker på at du vil avslutte?"));
    frm.tbpMain->setCurrentWidget(frm.tabProgression);
    QVERIFY(!frm.close());
    QCOMPARE(s.sporsmal.size(), 2);
    s.svar = [](const Dialogs::Question&) { return 6; };
    QVERIFY(frm.close());

    TfrmMain ferdig;
    ferdig.show();
    ferdig.tbpMain->setCurrentWidget(ferdig.tabFinish);
    // Unticked so that the finish button only closes the form and doesn't start the program too.
    ferdig.chkKjorProgram->setChecked(false);
    QTest::mouseClick(ferdig.btnFinish, Qt::LeftButton);
    QVERIFY(!ferdig.isVisible());
    // Still three: one from the abort button and two from close(), none from the last page.
    QCOMPARE(s.sporsmal.size(), 3);
}

// The list and the one-line label take turns, and the same button swaps them both ways. The form
// must be shown with the progress page in front, or isVisible() would be false for both.
void TestInstaller::logToggle() {
    InstallerSandkasse s;
    TfrmMain frm;
    frm.show();
    frm.tbpMain->setCurrentWidget(frm.tabProgression);
    QTest::mouseClick(frm.btnShowLogg, Qt::LeftButton);
    QVERIFY(frm.lstLogg->isVisible() && !frm.lblLogg->isVisible());
    QTest::mouseClick(frm.btnShowLogg, Qt::LeftButton);
    QVERIFY(!frm.lstLogg->isVisible() && frm.lblLogg->isVisible());
}

void TestInstaller::dataFolder_data() {
    QTest::addColumn<QByteArray>("ini"); // empty: no settings file
    // A leading I/ stands for the installation folder, whose temporary path is known only when the
    // row runs.
    QTest::addColumn<QString>("forventet");
    QTest::newRow("no settings file") << QByteArray() << "I/Data/";
    QTest::newRow("Data, quoted") << QByteArray("[Data]\r\nMappe=\"Data\"\r\n") << "I/Data/";
    QTest::newRow("relative subfolder")
        << QByteArray("[Data]\nMappe=Felles/Data\n") << "I/Felles/Data/";
    // A settings file that names no folder means the installation folder itself, whereas a missing
    // settings file means Data/ below it.
    QTest::newRow("no Mappe") << QByteArray("[Server]\nType=local\n") << "I/";
    QTest::newRow("empty Mappe") << QByteArray("[Data]\nMappe=\n") << "I/";
    // An absolute path is taken as it is, apart from the slash added at the end.
    QTest::newRow("absolute") << QByteArray("[Data]\nMappe=/srv/skoledata\n") << "/srv/skoledata/";
}

void TestInstaller::dataFolder() {
    QFETCH(QByteArray, ini);
    QFETCH(QString, forventet);
    QTemporaryDir dir;
    const QString mappe = dir.path() + "/";
    if (!ini.isEmpty())
        QVERIFY(TestFiles::write(mappe + "OrvSkole.ini", ini));
    // Turns I/Felles/Data/ into the temporary folder followed by Felles/Data/. The pattern is tied
    // to the start, so /srv/skoledata/ passes unchanged.
    forventet.replace(QRegularExpression("^I/"), mappe);
    QCOMPARE(Nyttelast::DataMappe(mappe), forventet);
}

void TestInstaller::freshInstall() {
    InstallerSandkasse s;
    TfrmMain frm;
    QList<int> fremdrift;
    // Connected before the run so that no step is missed. valueChanged comes only when the value
    // differs from the last one, so the list never holds the same number twice in a row.
    connect(frm.prgStatus, &QProgressBar::valueChanged, [&](int v) { fremdrift << v; });
    s.kjor(frm, s.mappe());
    const QString m = s.mappe();

    QVERIFY(s.sporsmal.isEmpty());
    QCOMPARE(filer(m), (QStringList{"OrvSkole.ini", "Skole", "Startside.html", "Stopp"}));
    QVERIFY(QFileInfo(m + "Stopp").isExecutable());
    // The template beside the program, for the restore's reference tables.
    QCOMPARE(TestFiles::read(m + "Tabellmal/Skole.db"), TestFiles::read(TestDb::templateFile()));
    // Compared byte for byte: CRLF line ends, quoted values and no line end after the last line.
    QCOMPARE(TestFiles::read(m + "OrvSkole.ini"),
             QByteArray("[Data]\r\nMappe=\"Data\"\r\n\r\n[Server]\r\nType=\"local\""));
    QCOMPARE(TestFiles::read(m + "Skole"), TestFiles::read(KildeMappe + "Skole"));
    QVERIFY(QFileInfo(m + "Skole").isExecutable());
    QCOMPARE(filer(m + "Data"), QStringList{"Skole.db"});
    // Equal bytes show that a new installation gets the template whole, with no rows added or
    // changed on the way.
    QCOMPARE(TestFiles::read(m + "Data/Skole.db"), TestFiles::read(TestDb::templateFile()));

    const QByteArray snarvei = TestFiles::read(SnarveiMappe + "/Orv Skole.desktop");
    QVERIFY(snarvei.startsWith("[Desktop Entry]\n"));
    QVERIFY(snarvei.contains("\nName=Orv Skole\n"));
    // The program's path is quoted in the shortcut, since a space in an unquoted path would split
    // it into several arguments.
    QVERIFY(snarvei.contains("\nExec=\"" + QFile::encodeName(m) + "Skole\"\n"));
    QVERIFY(QFileInfo(SnarveiMappe + "/Orv Skole.desktop").isExecutable());

    // No data folder before: no backup, no stop file, no program to replace.
    QCOMPARE(fremdrift.mid(0, 4), (QList<int>{31, 35, 36, 46}));
    QCOMPARE(fremdrift.mid(fremdrift.size() - 2), (QList<int>{99, 100}));
    // Equal neighbours would pass, but a step backwards, such as 46 followed by 40, fails.
    QVERIFY(std::is_sorted(fremdrift.begin(), fremdrift.end()));
    const QStringList logg = s.logg(frm);
    QCOMPARE(logg.first(), QString("Sjekker skrivetilgang og innloggede brukere. Dette kan ta litt "
                                   "tid, vennligst vent!"));
    QCOMPARE(logg.last(), QString("Installasjonen er fullført"));
    // Each text must match a whole log line, but the order and the lines between them are left
    // open.
    for (const char* linje : {"Oppretter mappestruktur for data og vedlegg",
                              "Kopierer filen Skole til installasjonsmappe",
                              "Kopierer filen Stopp til installasjonsmappe",
                              "Kopierer filen OrvSkole.ini til installasjonsmappe",
                              "Kopierer brukertabeller til installasjonsmappe",
                              "Kopierer tabellen Elev til installasjonsmappe",
                              "Kopierer systemtabeller til installasjonsmappe",
                              "Kopierer tabellen NyeValgfag til installasjonsmappe",
                              "Oppretter snarveier på skrivebord og programmeny",
                              "Fjerner stoppfil for Orv Skole før avslutting"})
        QVERIFY2(logg.contains(linje), linje);
    // One status update for each of the 58 tables.
    QCOMPARE(logg.filter(QRegularExpression("^Kopierer tabellen ")).size(), 58);
    QCOMPARE(frm.tbpMain->currentWidget(), frm.tabFinish);
    QVERIFY(frm.memoFerdig->toPlainText().contains(m));
    QVERIFY(frm.chkKjorProgram->isChecked());
}

void TestInstaller::finishStartsProgram_data() {
    QTest::addColumn<bool>("kjor");
    QTest::addColumn<bool>("snarvei");
    QTest::newRow("start, shortcut") << true << true;
    QTest::newRow("no start, no shortcut") << false << false;
}

// The two boxes count at different times: chkShortcut during the run and chkKjorProgram when the
// finish button is clicked. Each is therefore set just before its own step.
void TestInstaller::finishStartsProgram() {
    QFETCH(bool, kjor);
    QFETCH(bool, snarvei);
    InstallerSandkasse s;
    TfrmMain frm;
    frm.chkShortcut->setChecked(snarvei);
    s.kjor(frm, s.mappe());
    QCOMPARE(QFile::exists(SnarveiMappe + "/Orv Skole.desktop"), snarvei);
    // The log line of the shortcut step is added either way.
    QVERIFY(s.logg(frm).contains("Oppretter snarveier på skrivebord og programmeny"));
    frm.chkKjorProgram->setChecked(kjor);
    QTest::mouseClick(frm.btnFinish, Qt::LeftButton);
    QVERIFY(!frm.isVisible());
    QVERIFY(s.sporsmal.isEmpty());
    if (kjor)
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(s.mappe() + "startet"), Ventetak::kMs);
    else {
        // The absence of a file can't be polled for, so the program gets 300 ms in which it could
        // have left its mark; the other branch waits only until the file appears.
        QTest::qWait(300);
        QVERIFY(!QFile::exists(s.mappe() + "startet"));
    }
}

// An update replaces the program and the tables that belong to it, keeps the school's own rows and
// files, and packs the old data into a backup first.
void TestInstaller::updateBacksUpAndKeepsData() {
    InstallerSandkasse s;
    lagInstallasjon(s);
    const QString data = s.mappe() + "Data/";
    {
        Database db;
        ConnectionParams p;
        p.dataFolder = data;
        db.open(p);
        // These three edits tell the kinds of table apart: the pupil and the school's name must
        // survive the update, while the text in Fag must be overwritten.
        db.exec("INSERT INTO Elev (Fornavn, Etternavn) VALUES (?, ?)", {"Kari", "Nordmann"});
        db.exec("UPDATE Fag SET TekstBM = ?", {"Endret"});
        db.exec("UPDATE Skole SET SkoleNavn = ?", {"Vår skole"});
    }
    TestFiles::write(data + "notat.txt", "eget");
    // A backup from an earlier run is in the way: it must be replaced, and must not end up inside
    // the new archive.
    TestFiles::write(data + "OVInstBackup.zip", "gammel backup");
    // This file is not expected in the archive, because the backup takes only the files directly
    // in the data folder.
    TestFiles::write(data + "Vedlegg/brev.pdf", "i undermappe");
    // Listed before the run changes the folder, so it holds the names the backup should contain,
    // plus the old archive, which is taken out below.
    const QStringList forBackup = filer(data);

    TfrmMain frm;
    QList<int> fremdrift;
    connect(frm.prgStatus, &QProgressBar::valueChanged, [&](int v) { fremdrift << v; });
    s.kjor(frm, s.mappe());
    QVERIFY(s.sporsmal.isEmpty());
    // The backup fills the first 30 %; an existing program makes the access check report 33.
    QCOMPARE(fremdrift.first(), 1);
    const qsizetype tilgang = fremdrift.indexOf(31);
    QCOMPARE(fremdrift.at(tilgang - 1), 30);
    QCOMPARE(fremdrift.mid(tilgang, 3), (QList<int>{31, 33, 35}));

    ZipReader zip;
    QVERIFY(zip.open(data + "OVInstBackup.zip"));
    QStringList forventet = forBackup;
    forventet.removeAll("OVInstBackup.zip");
    QStringList innhold = zip.entries();
    // Archive entries come in the archive's own order, so they are sorted to match the list from
    // filer.
    innhold.sort();
    QCOMPARE(innhold, forventet);
    QCOMPARE(zip.read("notat.txt"), QByteArray("eget"));
    QVERIFY(s.logg(frm).contains("Oppretter backup av eksisterende data"));

    QCOMPARE(TestFiles::read(s.mappe() + "Skole"), TestFiles::read(KildeMappe + "Skole"));
    QCOMPARE(TestFiles::read(s.mappe() + "Startside.html"), QByteArray("<html>ny</html>"));
    QCOMPARE(TestFiles::read(s.mappe() + "OrvSkole.ini"),
             QByteArray("[Data]\nMappe=Data\n[Server]\nType=local\n")); // kept
    QVERIFY(!QFile::exists(data + "Stoppfil.txt"));
    QCOMPARE(TestFiles::read(data + "notat.txt"), QByteArray("eget"));

    Database db;
    ConnectionParams p;
    p.dataFolder = data;
    db.open(p);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM Elev WHERE Fornavn = ?", {"Kari"}).toInt(), 1);
    QCOMPARE(db.scalar("SELECT SkoleNavn FROM Skole").toString(), QString("Vår skole"));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM Fag WHERE TekstBM = ?", {"Endret"}).toInt(), 0);
}

void TestInstaller::backupFailureAsks_data() {
    QTest::addColumn<bool>("fortsett");
    QTest::newRow("stop") << false;
    QTest::newRow("go on without backup") << true;
}

// When no backup can be made, the user decides: stopping leaves the old installation as it was,
// and going on replaces the program without a backup.
void TestInstaller::backupFailureAsks() {
    QFETCH(bool, fortsett);
    InstallerSandkasse s;
    lagInstallasjon(s);
    const QString data = s.mappe() + "Data/";
    QDir().mkpath(data + "OVInstBackup.zip"); // can't be deleted as a file
    const QStringList installert = filer(s.mappe());
    s.svar = [&](const Dialogs::Question& q) {
        if (q.caption == "Feil under opprettelse av backup")
            return fortsett ? 6 : 7;
        // The refused backup leads to a second question about closing the wizard. Answering that
        // with 7 keeps the form open, so its state can be checked below.
        return q.caption == "Avbryte installasjonsveiviseren" ? 7 : 1;
    };
    TfrmMain frm;
    frm.show();
    frm.edPath->setText(s.mappe());
    QTest::mouseClick(frm.btnPathStart, Qt::LeftButton);
    QVERIFY(s.spurt("Fikk ikke tatt backup av eksisterende data. Det er anbefalt å ha en frisk "
                    "backup før man installerer en oppdatering. Er du sikker på at du vil "
                    "fortsette uten backup?"));
    if (!fortsett) {
        QVERIFY(s.spurt("Installasjonen ble avbrutt!"));
        QVERIFY(s.spurt("Dette vil avbryte installasjon av Orv Skole."));
        // The close was refused: the wizard stays on the progress page with nothing running.
        QVERIFY(frm.isVisible());
        QCOMPARE(frm.tbpMain->currentWidget(), frm.tabProgression);
        QVERIFY(!frm.btnPathStart->OwnedThread);
        // The unchanged file list and the old program text together show that the run stopped
        // before it copied anything.
        QCOMPARE(filer(s.mappe()), installert);
        QCOMPARE(TestFiles::read(s.mappe() + "Skole"), QByteArray("gammelt program"));
        QVERIFY(!QFile::exists(data + "Stoppfil.txt"));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(frm.tbpMain->currentWidget() == frm.tabFinish, Ventetak::kMs);
    // Reaching the last page doesn't by itself mean that the worker has been let go. Waiting for
    // both keeps frm from being destroyed while its thread still runs.
    QTRY_VERIFY_WITH_TIMEOUT(!frm.btnPathStart->OwnedThread, Ventetak::kMs);
    QCOMPARE(TestFiles::read(s.mappe() + "Skole"), TestFiles::read(KildeMappe + "Skole"));
}

// A live heartbeat in Klienter holds the update back: the installer asks, and each retry looks at
// the folder again.
void TestInstaller::runningClientsWaitForStopFile() {
    InstallerSandkasse s;
    lagInstallasjon(s);
    const QString data = s.mappe() + "Data/";
    TestFiles::write(data + "Klienter/maskin_4711", "nå");
    // A heartbeat left by a client that died long ago does not hold the installation up.
    TestFiles::write(data + "Klienter/maskin_12", "gammel");
    QFile gammel(data + "Klienter/maskin_12");
    QVERIFY(gammel.open(QIODevice::ReadWrite));
    // Ten minutes back is past the time a heartbeat counts as live. If this one did count,
    // retrying would never get through, since only maskin_4711 is removed below.
    QVERIFY(gammel.setFileTime(QDateTime::currentDateTime().addSecs(-600),
                               QFileDevice::FileModificationTime));
    gammel.close();

    QByteArray stoppfil;
    int ganger = 0;
    s.svar = [&](const Dialogs::Question& q) {
        if (q.caption != "Oppdateringsfeil - skrivebeskyttet installasjon")
            return 6;
        // The stop file is there only while the installer waits, so its text has to be picked up
        // while the question is open.
        stoppfil = TestFiles::read(data + "Stoppfil.txt");
        // After the first question the client is still there, so the retry asks again. The second
        // time its heartbeat is removed before the answer, and the next check gets through: two
        // questions in all.
        if (++ganger == 2) // the client has closed in the meantime
            QFile::remove(data + "Klienter/maskin_4711");
        return 4; // Retry
    };
    TfrmMain frm;
    s.kjor(frm, s.mappe());
    QCOMPARE(ganger, 2);
    QCOMPARE(s.sporsmal.last().text,
             QString("Får ikke startet oppdatering i valgt installasjonsmappe grunnet "
                     "skrivebeskyttelse, Sjekk at ingen brukere har programmet åpent før du "
                     "fortsetter!"));
    const QStringList linjer = QString::fromUtf8(stoppfil).split("\r\n");
    // Eight lines give nine parts, because the text ends with a line break and split leaves an
    // empty part after it.
    QCOMPARE(linjer.size(), 9);
    QCOMPARE(linjer[0], QString("[Info]"));
    // The moment of writing differs from run to run, so only the form of the date and time is
    // matched.
    QVERIFY(QRegularExpression("^Dato=\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d$")
                .match(linjer[1])
                .hasMatch());
    QVERIFY(QRegularExpression("^Tid=\\d\\d:\\d\\d:\\d\\d$").match(linjer[2]).hasMatch());
    QCOMPARE(linjer.mid(3),
             (QStringList{"Varighet=30", "Bruker=Installasjon/oppdatering", "[Melding]",
                          "Det er startet en installasjon eller oppdatering av "
                          "Orv Skole",
                          "[EOF]", ""}));
    QVERIFY(!QFile::exists(data + "Stoppfil.txt"));
    QCOMPARE(frm.tbpMain->currentWidget(), frm.tabFinish);
}

// The update against the real program logged on to the data folder: the installer goes on
// only once that client has seen the stop file, ended and taken its heartbeat away.
void TestInstaller::updateWaitsForRealClient() {
    InstallerSandkasse s;
    lagInstallasjon(s);
    const QString data = s.mappe() + "Data/";
    ConnectionParams p;
    p.dataFolder = data;
    const QString program = TestKlient::installer(s.mappe(), data, p);
    if (program.isEmpty())
        QSKIP("SKOLE_PROGRAM is not set");
    TestKlient klient(program, s.sti("klientoppsett"));
    QVERIFY2(klient.start(), qPrintable(klient.grunn()));
    const QString hjerteslag = klient.hjerteslag(data);
    // The heartbeat must be seen before the update starts, or its absence at the end would prove
    // nothing.
    QVERIFY(QFile::exists(hjerteslag));

    QList<bool> kjorte; // whether the client still ran at each question
    QString hang;       // the client's end, when it did not come
    s.svar = [&](const Dialogs::Question& q) {
        if (q.caption != "Oppdateringsfeil - skrivebeskyttet installasjon")
            return 6;
        // Noted before the wait below, so the second entry is true although the client ends while
        // that question is open. The first question is answered at once, which shows that a retry
        // with the client still running only asks again.
        kjorte << (klient.prosess().state() == QProcess::Running);
        // The user waits for the client's countdown.
        if (kjorte.size() > 1 && !klient.ventPaaSlutt(QStringLiteral("stoppfila")))
            hang = klient.grunn();
        return 4; // Retry
    };
    TfrmMain frm;
    s.kjor(frm, s.mappe());
    // Comes before the other checks so that a client that never ended is reported with its own
    // reason, not as a mismatch further down.
    QVERIFY2(hang.isEmpty(), qPrintable(hang));
    QCOMPARE(kjorte, (QList<bool>{true, true}));
    QCOMPARE(klient.prosess().exitStatus(), QProcess::NormalExit);
    QCOMPARE(klient.prosess().exitCode(), 0);
    QVERIFY(!QFile::exists(hjerteslag));
    QCOMPARE(frm.tbpMain->currentWidget(), frm.tabFinish);
    QCOMPARE(TestFiles::read(s.mappe() + "Skole"), TestFiles::read(KildeMappe + "Skole"));
    // SQLite removes the write-ahead log when the last connection closes properly, so a remaining
    // file would mean that a connection was never closed.
    QVERIFY(!QFile::exists(data + "Skole.db-wal"));
}

// Giving up at the access question ends the run with program, start page and database untouched,
// no shortcut made and the stop file taken away again.
void TestInstaller::cancelAtAccessCheckInstallsNothing() {
    InstallerSandkasse s;
    lagInstallasjon(s);
    const QString data = s.mappe() + "Data/";
    // A heartbeat written just now counts as live, which gives the access check a reason to ask.
    TestFiles::write(data + "Klienter/maskin_4711", "nå");
    // Kept as bytes, so that even a rewrite giving the same rows would be noticed.
    const QByteArray db = TestFiles::read(data + "Skole.db");
    s.svar = [](const Dialogs::Question& q) {
        return q.caption == "Oppdateringsfeil - skrivebeskyttet installasjon" ? 2 : 6;
    };
    TfrmMain frm;
    s.kjor(frm, s.mappe());
    QVERIFY(!frm.isVisible());
    // The installer ends at once, without its close question.
    QVERIFY(!s.spurt("Dette vil avbryte installasjon"));
    QVERIFY(!QFile::exists(data + "Stoppfil.txt"));
    QCOMPARE(TestFiles::read(s.mappe() + "Skole"), QByteArray("gammelt program"));
    QCOMPARE(TestFiles::read(s.mappe() + "Startside.html"), QByteArray("<html>gammel</html>"));
    QCOMPARE(TestFiles::read(data + "Skole.db"), db);
    QVERIFY(!QFile::exists(SnarveiMappe + "/Orv Skole.desktop"));
}

void TestInstaller::closeWhileRunningStopsWorker() {
    InstallerSandkasse s;
    lagInstallasjon(s);
    const QString data = s.mappe() + "Data/";
    TestFiles::write(data + "Klienter/maskin_4711", "nå");
    TfrmMain frm;
    // While the worker waits for the clients, the user closes the wizard and confirms.
    s.svar = [&](const Dialogs::Question& q) {
        if (q.caption == "Oppdateringsfeil - skrivebeskyttet installasjon") {
            // Closing here opens the close question inside the one still being answered, and that
            // gets 6. The retry returned afterwards meets a worker that is to stop, so it doesn't
            // ask again and the count ends at two.
            frm.close();
            return 4; // Retry
        }
        return 6;
    };
    s.kjor(frm, s.mappe());
    QVERIFY(!frm.isVisible());
    QVERIFY(s.spurt("Dette vil avbryte installasjon av Orv Skole."));
    QCOMPARE(s.sporsmal.size(), 2);
    QVERIFY(!QFile::exists(data + "Stoppfil.txt"));
    QCOMPARE(TestFiles::read(s.mappe() + "Skole"), QByteArray("gammelt program"));
}

void TestInstaller::failureKeepsPreviousInstallation() {
    InstallerSandkasse s;
    lagInstallasjon(s);
    const QString data = s.mappe() + "Data/";
    // The data folder holds a damaged database, and the start page's place is taken by a folder.
    TestFiles::write(data + "Skole.db", "ikke en database");
    QFile::remove(s.mappe() + "Startside.html");
    // A file can't be written over a folder, so the start page fails while the other files can
    // still be copied.
    QDir().mkpath(s.mappe() + "Startside.html");
    TfrmMain frm;
    s.kjor(frm, s.mappe());
    // One file that fails doesn't end the run: the wizard still comes to its last page, and the
    // program is replaced.
    QCOMPARE(frm.tbpMain->currentWidget(), frm.tabFinish);
    QCOMPARE(TestFiles::read(data + "Skole.db"), QByteArray("ikke en database"));
    QVERIFY(QFileInfo(s.mappe() + "Startside.html").isDir());
    QCOMPARE(TestFiles::read(s.mappe() + "Skole"), TestFiles::read(KildeMappe + "Skole"));
    // What failed is said, nothing claims success, and no temporary file is left behind.
    const QString ferdig = frm.memoFerdig->toPlainText();
    QVERIFY2(ferdig.contains("Startside.html") && ferdig.contains("Skole.db"), qPrintable(ferdig));
    QVERIFY(!ferdig.contains("uten feil i mappen"));
    QVERIFY(s.logg(frm).last().startsWith("Installasjonen er fullført, men noe ble ikke skrevet"));
    // The box starts out ticked, so finding it empty shows that the run cleared it after the
    // failures.
    QVERIFY(!frm.chkKjorProgram->isChecked());
    QVERIFY(QDir(s.mappe()).entryList({"*.ovinst-ny"}).isEmpty());
    QVERIFY(QDir(data).entryList({"*.ovinst-ny"}).isEmpty());
    QVERIFY(!QFile::exists(data + "Stoppfil.txt"));
}

void TestInstaller::shortcutFailureIsShown() {
    InstallerSandkasse s;
    // With a plain file in the shortcut folder's place, nothing can be created inside it, and the
    // shortcut step throws.
    TestFiles::write(SnarveiMappe, "en fil, ikke en mappe");
    TfrmMain frm;
    s.kjor(frm, s.mappe());
    // A single exception gives two dialogs, first its class name and then its message.
    QCOMPARE(s.sporsmal.size(), 2);
    QCOMPARE(s.sporsmal[0].text, QString("Exception class name = SnarveiFeil"));
    QVERIFY(s.sporsmal[1].text.startsWith("Exception message = "));
    QCOMPARE(frm.tbpMain->currentWidget(), frm.tabFinish); // the installation went on
}

// With the database on a server, the data folder holds no database for the installer to
// update: a file of that name is not touched. A server that can't be reached is said so, and
// the rest of the installation goes on.
void TestInstaller::serverDatabaseLeftAlone() {
    InstallerSandkasse s;
    lagInstallasjon(s);
    // Written after lagInstallasjon, whose settings name a local database. The address is this
    // machine itself, on a port where normally nothing listens, so the connection attempt fails
    // without depending on a network.
    TestFiles::write(s.mappe() + "OrvSkole.ini",
                     "[Data]\nMappe=Data\n[Server]\nType=remote\nHost=127.0.0.1\nPort=1\n");
    // This text is no database, so an update of the file would either fail or change its bytes,
    // and both would be noticed.
    TestFiles::write(s.mappe() + "Data/Skole.db", "ikke en database");
    TfrmMain frm;
    s.kjor(frm, s.mappe());
    QCOMPARE(TestFiles::read(s.mappe() + "Data/Skole.db"), QByteArray("ikke en database"));
    QVERIFY(s.spurt("Får ikke kontakt med databasen skole på 127.0.0.1. Ingenting er skrevet i "
                    "databasen på tjeneren."));
    QCOMPARE(s.logg(frm).last(), QString("Installasjonen er fullført, men noe ble ikke skrevet: "
                                         "databasen på tjeneren"));
    QVERIFY(s.logg(frm).contains("Oppretter snarveier på skrivebord og programmeny"));
    // As after a file that failed, the offer to start the program is withdrawn.
    QVERIFY(!frm.chkKjorProgram->isChecked());
}

// Clients may still write while the installer backs up: the database goes into the archive as
// one consistent snapshot, never as the file with its -wal and -shm beside it.
void TestInstaller::backupTakesConsistentSnapshot() {
    InstallerSandkasse s;
    lagInstallasjon(s);
    const QString data = s.mappe() + "Data/";
    ConnectionParams p;
    p.dataFolder = data;
    Database klient;
    // This connection stays open throughout the backup. SQLite moves the log into the database
    // file when the last connection closes, and then the row would no longer lie in the log alone.
    klient.open(p);
    klient.exec("INSERT INTO Elev (Fornavn, Etternavn) VALUES (?, ?)", {"Kari", "Lagret"});
    Database skriver;
    skriver.open(p);
    // Never committed while the backup runs, so the row written under it is seen by skriver alone
    // and must not reach the copy.
    Transaction uferdig(skriver);
    skriver.exec("INSERT INTO Elev (Fornavn, Etternavn) VALUES (?, ?)", {"Ola", "Uferdig"});
    QVERIFY(QFile::exists(data + "Skole.db-wal")); // the committed row lies in the log

    TfrmMain frm;
    // Called directly on the form, so only the backup runs, with both connections still open.
    QVERIFY(frm.LagBackup(data));
    ZipReader zip;
    QVERIFY(zip.open(data + "OVInstBackup.zip"));
    const QStringList innhold = zip.entries();
    QVERIFY(innhold.contains("Skole.db"));
    QVERIFY(!innhold.contains("Skole.db-wal"));
    QVERIFY(!innhold.contains("Skole.db-shm"));
    QTemporaryDir ut;
    // Unpacked into an empty folder: with no log beside it, the committed row can only come from
    // the archived file itself.
    QVERIFY(zip.extractEntry("Skole.db", ut.filePath("Skole.db")));
    ConnectionParams kopiP;
    kopiP.dataFolder = ut.path();
    Database kopi;
    kopi.open(kopiP);
    QCOMPARE(kopi.scalar("SELECT COUNT(*) FROM Elev WHERE Etternavn = ?", {"Lagret"}).toInt(), 1);
    QCOMPARE(kopi.scalar("SELECT COUNT(*) FROM Elev WHERE Etternavn = ?", {"Uferdig"}).toInt(), 0);
}

// The installer, restore and packing count a heartbeat as live for the same time.
void TestInstaller::oneLivenessRuleForClients() {
    QTemporaryDir dir;
    const QString data = dir.path() + "/";
    // Writes the heartbeat and then dates it `alder` seconds back. The order matters, since
    // writing sets the time to now, and setFileTime needs the file to be open.
    const auto hjerteslag = [&](int alder) {
        TestFiles::write(data + "Klienter/maskin_4711", "x");
        QFile f(data + "Klienter/maskin_4711");
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-alder),
                              QFileDevice::FileModificationTime));
    };
    // A client busy with long work for a minute and a half still runs.
    hjerteslag(Heartbeat::kLiveSeconds - 30);
    QVERIFY(Nyttelast::KlienterKjorer(data));
    QCOMPARE(Heartbeat::liveClients(data), QStringList{"maskin_4711"});
    // The two ages lie 30 seconds on either side of the limit, so a short delay between setting
    // the time and checking it doesn't change the outcome.
    hjerteslag(Heartbeat::kLiveSeconds + 30);
    QVERIFY(!Nyttelast::KlienterKjorer(data));
    QVERIFY(Heartbeat::liveClients(data).isEmpty());
    QFile::remove(data + "Klienter/maskin_4711");

    // A client of this workstation counts while its process runs, however old its file, and
    // not at all once the process is gone.
    QProcess klient;
    klient.start("sleep", {"60"});
    QVERIFY(klient.waitForStarted());
    // The name is built from this machine's name and the process id, which ties the heartbeat to
    // the running process.
    const QString navn = Heartbeat::clientName(QHostInfo::localHostName(), klient.processId());
    TestFiles::write(data + "Klienter/" + navn, "x");
    QFile f(data + "Klienter/" + navn);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Ten times the live time: by age alone this heartbeat would be dead, so only the running
    // process can make it count.
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-10 * Heartbeat::kLiveSeconds),
                          QFileDevice::FileModificationTime));
    f.close();
    QCOMPARE(Heartbeat::liveClients(data), QStringList{navn});
    klient.kill();
    // Waiting also collects the ended process. Until then its id would still be taken and could
    // pass for a running client.
    QVERIFY(klient.waitForFinished());
    // Written anew and so live by its age; that it still doesn't count shows that the ended
    // process decides.
    TestFiles::write(data + "Klienter/" + navn, "fersk");
    QVERIFY(!Nyttelast::KlienterKjorer(data));
}
