#include "TestMkdbTilgangskode.h"

#include "TestMain.h"
#include "Ventetak.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/PasswordHash.h"

#include <QProcess>
#include <QTest>

SKOLE_TEST(TestMkdbTilgangskode);

// The code is asked twice from the input; the output is the one line for the settings file,
// which holds the code's hash and never the code. Two different codes or a code that is not
// exactly 7 characters print nothing.
void TestMkdbTilgangskode::tilgangskode_data() {
    QTest::addColumn<QString>("inn");
    QTest::addColumn<QString>("kode");
    QTest::newRow("godtatt") << "Ab3æøå!\nAb3æøå!\n"
                             << "Ab3æøå!";
    QTest::newRow("ulike") << "Ab3defg\nAb3defh\n"
                           << "";
    QTest::newRow("for kort") << "Ab3def\nAb3def\n"
                              << "";
    QTest::newRow("for lang") << "Ab3defgh\nAb3defgh\n"
                              << "";
    QTest::newRow("ingen inndata") << ""
                                   << "";
}

void TestMkdbTilgangskode::tilgangskode() {
    QFETCH(QString, inn);
    QFETCH(QString, kode);
    QProcess mkdb;
    mkdb.start(QStringLiteral(SKOLE_MKDB), {QStringLiteral("--tilgangskode")});
    QVERIFY(mkdb.waitForStarted());
    mkdb.write(inn.toUtf8());
    mkdb.closeWriteChannel();
    QVERIFY(mkdb.waitForFinished(Ventetak::kMs));
    const QString ut = QString::fromUtf8(mkdb.readAllStandardOutput());
    if (kode.isEmpty()) {
        QCOMPARE(mkdb.exitCode(), 1);
        QCOMPARE(ut, QString());
        return;
    }
    QCOMPARE(mkdb.exitCode(), 0);
    QVERIFY2(!ut.contains(kode), qPrintable(ut));
    // Put under its section, the line is what the service page reads.
    const IniFile ini = IniFile::parse((QStringLiteral("[ORVys]\n") + ut).toUtf8());
    const QString hash = ini.value(QStringLiteral("ORVys"), QStringLiteral("Tilgangskode"));
    QVERIFY(PasswordHash::verify(kode, hash));
    QVERIFY(!PasswordHash::verify(kode.toLower(), hash));
    QCOMPARE(ut.count(u'\n'), 1);
}
