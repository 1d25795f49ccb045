#include "TestProgram.h"

#include "TestFiles.h"
#include "core/shared/UDataDef.h"
#include "core/startup/Logon.h"

#include "TestMain.h"
#include "Ventetak.h"
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestProgram);

void TestProgram::endsAtOnceOnStopFile() {
    const QString program = qEnvironmentVariable("SKOLE_PROGRAM");
    if (program.isEmpty())
        QSKIP("SKOLE_PROGRAM is not set");
    QTemporaryDir dir;
    const QString exe = dir.filePath(QStringLiteral("prog/Skole"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("prog"))));
    QVERIFY(QFile::copy(program, exe));
    QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("prog/OrvSkole.ini")),
                             "[Data]\nMappe=Data\n[Logg]\nNiva=1\n"));
    QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("prog/Data/Stoppfil.txt")),
                             "[Info]\r\n[Melding]\r\n[EOF]\r\n"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    p.setProcessEnvironment(env);
    p.start(exe, {});
    QVERIFY(p.waitForFinished(Ventetak::kMs));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    // The start step wrote the folders back to the per-user key.
    QSettings nokkel(dir.filePath(QStringLiteral("config/ORV/Skole.conf")), QSettings::IniFormat);
    QCOMPARE(nokkel.value(QStringLiteral("DataMappe")).toString(),
             dir.filePath(QStringLiteral("prog/Data")));
}

void TestProgram::logonStandInReportsMissingDatabase() {
    QTemporaryDir dir;
    QVERIFY(TestFiles::write(dir.filePath(QStringLiteral("prog/OrvSkole.ini")),
                             "[Data]\nMappe=Data\n"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("prog/Data"))));
    QSettings nokkel(dir.filePath(QStringLiteral("nokkel.ini")), QSettings::IniFormat);
    TskjLogon logon(dir.filePath(QStringLiteral("prog/Skole")), &nokkel);
    logon.StartSteg();
    auto* tab = logon.findChild<QStackedWidget*>(QStringLiteral("tab"));
    QVERIFY(tab);
    QCOMPARE(tab->currentWidget()->objectName(), QStringLiteral("tabsDatabase"));
    QCOMPARE(logon.findChild<QLabel*>(QStringLiteral("lblDataBaseProblem"))->text(),
             QStringLiteral("Finner ikke data i mappen"));
    QCOMPARE(logon.findChild<QLineEdit*>(QStringLiteral("txtDataBaseFil"))->text(),
             dir.filePath(QStringLiteral("prog/Data")));
    QVERIFY(!StartOK);
    NullstillGlobaleData();
}
