#include "TestKarakterstatistikk.h"

#include "TestMain.h"
#include "reports/Karakterstatistikk.h"

#include <QLocale>
#include <QTest>

SKOLE_TEST(TestKarakterstatistikk);

void TestKarakterstatistikk::countsOnlyKnownValues_data() {
    QTest::addColumn<QString>("karakter");
    QTest::addColumn<QString>("felt"); // empty: not counted
    QTest::newRow("grade") << "4"
                           << "Kar4";
    QTest::newRow("padded grade") << " 6  "
                                  << "Kar6";
    QTest::newRow("exempt") << "F"
                            << "KarF";
    QTest::newRow("participated, lower case") << "d"
                                              << "KarD";
    QTest::newRow("not set") << "-"
                             << "Kar-";
    QTest::newRow("IV") << "IV"
                        << "";
    QTest::newRow("IM") << "IM"
                        << "";
    QTest::newRow("zero") << "0"
                          << "";
    QTest::newRow("seven") << "7"
                           << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestKarakterstatistikk::countsOnlyKnownValues() {
    QFETCH(QString, karakter);
    QFETCH(QString, felt);
    Karaktertelling t;
    QCOMPARE(t.tell(3, karakter, QStringLiteral("Norsk, st.punkt"), QString()), !felt.isEmpty());
    QCOMPARE(t.tabell().rowCount(), felt.isEmpty() ? 0 : 1);
    if (!felt.isEmpty()) {
        QCOMPARE(t.tabell().value(0, felt).toInt(), 1);
        t.tell(3, karakter, QStringLiteral("Norsk, st.punkt"), QString());
        QCOMPARE(t.tabell().rowCount(), 1);
        QCOMPARE(t.tabell().value(0, felt).toInt(), 2);
    }
}

void TestKarakterstatistikk::averagesRoundHalfAwayFromZero_data() {
    QTest::addColumn<QList<int>>("antall");
    QTest::addColumn<QString>("snitt");
    QTest::newRow("one grade") << QList<int>{0, 0, 0, 1, 0, 0} << "4.00";
    QTest::newRow("thirds") << QList<int>{1, 2, 0, 0, 0, 0} << "1.67";
    QTest::newRow("half a hundredth") << QList<int>{7, 1, 0, 0, 0, 0} << "1.13";
    QTest::newRow("none") << QList<int>{0, 0, 0, 0, 0, 0} << "";
}

void TestKarakterstatistikk::averagesRoundHalfAwayFromZero() {
    QFETCH(QList<int>, antall);
    QFETCH(QString, snitt);
    int a[6];
    for (int i = 0; i < 6; ++i)
        a[i] = antall[i];
    QCOMPARE(Karaktersnitt(a), QString(snitt).replace(u'.', QLocale().decimalPoint()));
}

// Exempt and not-set grades never enter an average: such a row has none, the table's is over
// the other rows only.
void TestKarakterstatistikk::rowsWithoutGradesHaveNoAverage() {
    Karaktertelling t;
    for (const char* k : {"F", "-"})
        t.tell(48, QString::fromUtf8(k), QStringLiteral("Tysk, skriftlig"), QString());
    QCOMPARE(t.snitt(0), QString());
    QCOMPARE(t.snitt(-1), QString());
    for (const char* k : {"2", "5", "F"})
        t.tell(9, QString::fromUtf8(k), QStringLiteral("Matematikk, st.punkt"), QString());
    QCOMPARE(t.snitt(1), QStringLiteral("3") + QLocale().decimalPoint() + QStringLiteral("50"));
    QCOMPARE(t.snitt(-1), t.snitt(1));
}
