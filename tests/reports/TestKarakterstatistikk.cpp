/*
 * Tests the counting and averaging behind two kinds of grade statistics, without a database or a
 * printed page. Karaktertelling is fed one grade at a time and read back as a table with a row per
 * subject and a column per value. Karakterstatistikk2006 is fed one pupil at a time as a map from
 * field to value, and is read by letting it fill placeholders in a text. Expected averages are
 * written with a point and converted to the locale's decimal sign before comparing.
 */
#include "TestKarakterstatistikk.h"

#include "TestMain.h"
#include "reports/Karakterstatistikk.h"

#include <QLocale>
#include <QTest>

SKOLE_TEST(TestKarakterstatistikk);

// The second column names the table column that must go up by one. Spaces and case do not matter
// (\" 6  \" is a 6, \"d\" a D). A \"-\" has a column of its own, while an empty grade is not
// counted. 0 and 7 lie just outside the range 1 to 6.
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
    // The return value tells whether the grade was counted. A rejected grade must not leave an
    // empty subject row behind either, hence the row count below.
    QCOMPARE(t.tell(3, karakter, QStringLiteral("Norsk, st.punkt"), QString()), !felt.isEmpty());
    QCOMPARE(t.tabell().rowCount(), felt.isEmpty() ? 0 : 1);
    if (!felt.isEmpty()) {
        QCOMPARE(t.tabell().value(0, felt).toInt(), 1);
        // The same subject again has to add to the existing row: still one row, but the count goes
        // from 1 to 2.
        t.tell(3, karakter, QStringLiteral("Norsk, st.punkt"), QString());
        QCOMPARE(t.tabell().rowCount(), 1);
        QCOMPARE(t.tabell().value(0, felt).toInt(), 2);
    }
}

// Position i holds the number of grades i + 1. Thirds: (1 + 2 + 2) / 3 = 1.666..., printed 1.67.
// Half a hundredth: (7 + 2) / 8 = 1.125 exactly, which must become 1.13; rounding half to even
// would give 1.12. No grades gives an empty text, not a division by zero.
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
    // Both values are counted, so row 0 exists for the subject, but there is nothing to average.
    for (const char* k : {"F", "-"})
        t.tell(48, QString::fromUtf8(k), QStringLiteral("Tysk, skriftlig"), QString());
    QCOMPARE(t.snitt(0), QString());
    // Row -1 stands for the whole table.
    QCOMPARE(t.snitt(-1), QString());
    for (const char* k : {"2", "5", "F"})
        t.tell(9, QString::fromUtf8(k), QStringLiteral("Matematikk, st.punkt"), QString());
    // Subject 9 is row 1 although 48 was counted first: rows stand in order of first count, not by
    // number. The average is (2 + 5) / 2 = 3.50; the F adds neither to the sum nor to the divisor.
    QCOMPARE(t.snitt(1), QStringLiteral("3") + QLocale().decimalPoint() + QStringLiteral("50"));
    QCOMPARE(t.snitt(-1), t.snitt(1));
}

// The rows show how one field steers the set another is counted in. Field 35 decides for 36: value
// 1 gives the plain set, 2 or no mark gives b. The text in 47 decides for 48 and 49: in-depth
// English c, in-depth Norwegian b, anything else the plain set. Slots 1 to 6 are the grades, and S
// is the average with one decimal.
void TestKarakterstatistikk::oldStatisticsSetsAndSlots_data() {
    QTest::addColumn<QString>("elev");  // the pupil's grades, "field=value;..."
    QTest::addColumn<QString>("plass"); // "[field set-slot]" placeholder, e.g. "[36b-4]"
    QTest::addColumn<QString>("fylt");
    QTest::newRow("Sami, first language") << "35=1;36=4"
                                          << "[36-4]"
                                          << "1";
    QTest::newRow("Sami, second language") << "35=2;36=4"
                                           << "[36b-4]"
                                           << "1";
    QTest::newRow("Sami, no language mark") << "36=3"
                                            << "[36b-3]"
                                            << "1";
    QTest::newRow("in-depth English: set c") << "47=Fordypning i engelsk;48=5"
                                             << "[48c-5]"
                                             << "1";
    QTest::newRow("in-depth Norwegian in Nynorsk: set b") << "47=fordjupning i norsk;49=2"
                                                          << "[49b-2]"
                                                          << "1";
    QTest::newRow("other elective: set a") << "47=Spansk;48=6"
                                           << "[48-6]"
                                           << "1";
    QTest::newRow("FU, GF, UF in slots 7 to 9") << "3=FU;5=GF;7=UF"
                                                << "[3-7][5-8][7-9]"
                                                << "111";
    QTest::newRow("no absence slots for the elective") << "48=GF;49=UF"
                                                       << "[48-8][49-9]"
                                                       << "";
    // Field 51 comes twice, so this is two pupils. Slot 1 of 51 shows 1 and not 2, so lg and G do
    // not share it; case is ignored.
    QTest::newRow("order and conduct letters") << "51=lg;52=Ng;51=G"
                                               << "[51-1][52-2]"
                                               << "11";
    QTest::newRow("letters never enter the average") << "9=FU;3=4"
                                                     << "[9-S][3-S]"
                                                     << "4.0";
    QTest::newRow("a value without slot") << "9=IV;9=7"
                                          << "[9-S][9-1]"
                                          << "";
    // Field 999 is not among those given to settFelt. Its placeholders must still be removed, or
    // the raw brackets would show on the page.
    QTest::newRow("a field without a row prints empty") << "9=4"
                                                        << "[999-4][999b-S]"
                                                        << "";
}

// The counting of the statistics up to 2006-2007, one pupil at a time, read through the page
// placeholders it fills.
void TestKarakterstatistikk::oldStatisticsSetsAndSlots() {
    QFETCH(QString, elev);
    QFETCH(QString, plass);
    QFETCH(QString, fylt);
    Karakterstatistikk2006 telling;
    telling.settFelt({3, 5, 7, 9, 35, 36, 47, 48, 49, 51, 52});
    // One pupil at a time, as the report does; a field named twice is two pupils.
    QMap<int, QString> karakterer;
    for (const QString& par : elev.split(u';')) {
        const int felt = par.section(u'=', 0, 0).toInt();
        // A repeated field closes the current pupil: \"9=IV;9=7\" gives one call with 9=IV and
        // another with 9=7. A repeated 47 would instead replace the earlier text.
        if (karakterer.contains(felt) && felt != 47) {
            telling.tellElev(karakterer);
            karakterer.clear();
        }
        karakterer.insert(felt, par.section(u'=', 1));
    }
    // The last pupil has no repeated field after it, so it is counted here.
    telling.tellElev(karakterer);
    QString tekst = plass;
    telling.fyll(tekst);
    QCOMPARE(tekst, QString(fylt).replace(u'.', QLocale().decimalPoint()));
}
