#include "TestUDataDef.h"

#include "TestFiles.h"
#include "core/UDataDef.h"
#include "core/UProgKode1.h"

#include "TestMain.h"
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestUDataDef);

void TestUDataDef::colours_data() {
    QTest::addColumn<int>("bits");
    QTest::addColumn<QColor>("normal");
    QTest::addColumn<QColor>("skrivebeskyttet");
    QTest::addColumn<QColor>("merknad");
    QTest::addColumn<QColor>("feil");
    QTest::newRow("256 colours") << 8 << QColor(255, 255, 255) << QColor(255, 255, 0)
                                 << QColor(0, 255, 0) << QColor(255, 0, 0);
    QTest::newRow("true colour") << 32 << QColor(255, 255, 255) << QColor(255, 196, 136)
                                 << QColor(128, 255, 128) << QColor(255, 0, 0);
    QTest::newRow("16 bits") << 16 << QColor(255, 255, 255) << QColor(255, 196, 136)
                             << QColor(128, 255, 128) << QColor(255, 0, 0);
}

void TestUDataDef::colours() {
    QFETCH(int, bits);
    SettFarger(bits);
    QTEST(FargeNormal, "normal");
    QTEST(FargeSkrivebeskyttet, "skrivebeskyttet");
    QTEST(FargeMerknad, "merknad");
    QTEST(FargeFeil, "feil");
    QCOMPARE(FargeBits, bits);
    NullstillGlobaleData();
}

void TestUDataDef::logLevels_data() {
    QTest::addColumn<int>("loggNiva");
    QTest::addColumn<int>("linjeNiva");
    QTest::addColumn<bool>("skrevet");
    QTest::newRow("level 0 never writes") << 0 << 0 << false;
    QTest::newRow("level 0, line 1") << 0 << 1 << false;
    QTest::newRow("level 1, line 1") << 1 << 1 << true;
    QTest::newRow("level 1, line 2") << 1 << 2 << false;
    QTest::newRow("level 3, line 2") << 3 << 2 << true;
}

void TestUDataDef::logLevels() {
    QFETCH(int, loggNiva);
    QFETCH(int, linjeNiva);
    QFETCH(bool, skrevet);
    QTemporaryDir dir;
    ExeMappe = dir.path() + u'/';
    LoggNiva = loggNiva;
    SkrivLogg(QStringLiteral("hei"), linjeNiva);
    QCOMPARE(QFile::exists(ExeMappe + QStringLiteral("Skole.log")), skrevet);
    NullstillGlobaleData();
}

void TestUDataDef::logLineFormat() {
    QTemporaryDir dir;
    ExeMappe = dir.path() + u'/';
    LoggNiva = 1;
    SkrivLogg(QStringLiteral("første"), 1);
    SkrivLogg(QStringLiteral("andre"), 1);
    const QStringList linjer =
        QString::fromUtf8(TestFiles::read(ExeMappe + "Skole.log")).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(linjer.size(), 2);
    static const QRegularExpression re(
        QStringLiteral(R"(^\d\d\.\d\d\.\d\d \d\d\.\d\d\.\d\d:\d\d\d første$)"));
    QVERIFY2(re.match(linjer[0]).hasMatch(), qPrintable(linjer[0]));
    QVERIFY(linjer[1].endsWith(QStringLiteral(" andre")));
    // A log file that can't be written is ignored.
    ExeMappe = QStringLiteral("/nonexistent/folder/");
    SkrivLogg(QStringLiteral("tapt"), 1);
    NullstillGlobaleData();
}
