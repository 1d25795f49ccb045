#include "TestUDataDef.h"

#include "core/shared/UDataDef.h"

#include "TestMain.h"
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
