#include "TestTabeller.h"

#include "TestMain.h"
#include "reports/Tabeller.h"

#include <QTest>

SKOLE_TEST(TestTabeller);

void TestTabeller::rowHeight_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<double>("hoyde");
    QTest::newRow("comma") << QStringLiteral("6,5") << 6.5;
    QTest::newRow("point") << QStringLiteral("6.5") << 6.5;
    QTest::newRow("whole") << QStringLiteral(" 7 ") << 7.0;
    QTest::newRow("text") << QStringLiteral("høy") << 5.3;
    QTest::newRow("empty") << QString() << 5.3;
    QTest::newRow("zero") << QStringLiteral("0") << 5.3;
}

void TestTabeller::rowHeight() {
    QFETCH(QString, tekst);
    QFETCH(double, hoyde);
    QCOMPARE(Tabellradhoyde(tekst), hoyde);
}

void TestTabeller::titles_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("antall");
    QTest::addColumn<QStringList>("titler");
    QTest::newRow("fewer titles") << QStringLiteral("A;B") << 4
                                  << QStringList{QStringLiteral("A"), QStringLiteral("B"), {}, {}};
    QTest::newRow("more titles") << QStringLiteral("A;B;C;D;E") << 2
                                 << QStringList{QStringLiteral("A"), QStringLiteral("B")};
    QTest::newRow("one title") << QStringLiteral("Uke 1") << 1
                               << QStringList{QStringLiteral("Uke 1")};
}

void TestTabeller::titles() {
    QFETCH(QString, tekst);
    QFETCH(int, antall);
    QFETCH(QStringList, titler);
    QCOMPARE(Tabelltitler(tekst, antall), titler);
}
