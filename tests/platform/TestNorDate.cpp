/*
 * Checks Norwegian date reading with table-driven Qt tests: the choice of century for a two-digit
 * year, whole dates typed as day.month.year, and ISO dates. The first two compare with written-out
 * answers and pass the current year or day in, so their fixed rows give the same result whenever
 * they run. The ISO test has no answer column and takes Qt's own parser as the answer.
 */
#include "TestNorDate.h"

#include "platform/text/NorDate.h"

#include "TestMain.h"
#include <QTest>

SKOLE_TEST(TestNorDate);

void TestNorDate::twoDigitYearWindow_data() {
    QTest::addColumn<int>("yy");
    QTest::addColumn<int>("currentYear");
    QTest::addColumn<int>("expected");
    // The window runs from 92 years back to 7 years ahead, 100 years in all, so each two-digit
    // year has exactly one answer. For 2025 that is 1933 to 2032.
    QTest::newRow("2025: 32 is the last year ahead") << 32 << 2025 << 2032;
    QTest::newRow("2025: 33 is the first year back") << 33 << 2025 << 1933;
    QTest::newRow("2025: 00") << 0 << 2025 << 2000;
    QTest::newRow("2025: 99") << 99 << 2025 << 1999;
    QTest::newRow("2000: 07 ahead") << 7 << 2000 << 2007;
    QTest::newRow("2000: 08 back") << 8 << 2000 << 1908;
    // 2092 - 92 = 2000, so 00 is the oldest year in the window. In 2099 the window is 2007 to
    // 2106, and 06 lands in the next century.
    QTest::newRow("2092: 00 is the first year") << 0 << 2092 << 2000;
    QTest::newRow("2099: 07 is the first year back") << 7 << 2099 << 2007;
    QTest::newRow("2099: 06 wraps ahead") << 6 << 2099 << 2106;
}

void TestNorDate::twoDigitYearWindow() {
    QFETCH(int, yy);
    QFETCH(int, currentYear);
    QFETCH(int, expected);
    QCOMPARE(expandTwoDigitYear(yy, currentYear), expected);
}

void TestNorDate::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("expected");
    const QDate in2025(2025, 6, 1);
    QTest::newRow("01.01.32 in 2025") << "01.01.32" << in2025 << QDate(2032, 1, 1);
    QTest::newRow("01.01.33 in 2025") << "01.01.33" << in2025 << QDate(1933, 1, 1);
    QTest::newRow("four digits") << "24.02.2025" << in2025 << QDate(2025, 2, 24);
    QTest::newRow("short parts") << "1.2.2025" << in2025 << QDate(2025, 2, 1);
    QTest::newRow("no year: this year") << "5.12" << in2025 << QDate(2025, 12, 5);
    // The missing year is taken from today before the day is checked: 2025 has no 29 February, so
    // the result is a null date.
    QTest::newRow("no year, 29 February") << "29.2" << in2025 << QDate();
    QTest::newRow("31 February") << "31.02.2025" << in2025 << QDate();
    QTest::newRow("not a date") << "i morgen" << in2025 << QDate();
    QTest::newRow("three-digit year") << "01.01.205" << in2025 << QDate();
    // The window moves with the year the program runs in.
    const QDate today = QDate::currentDate();
    // The remainder keeps two digits across a century, and the zero padding below writes 7 as
    // "07". Years +8 and -92 are 100 apart, so they share the same two digits.
    const int ahead = (today.year() + 7) % 100;
    const int back = (today.year() + 8) % 100;
    QTest::newRow("today: last year ahead")
        << QStringLiteral("01.01.%1").arg(ahead, 2, 10, QLatin1Char('0')) << today
        << QDate(today.year() + 7, 1, 1);
    QTest::newRow("today: first year back")
        << QStringLiteral("01.01.%1").arg(back, 2, 10, QLatin1Char('0')) << today
        << QDate(today.year() - 92, 1, 1);
}

void TestNorDate::parse() {
    QFETCH(QString, text);
    QFETCH(QDate, today);
    QFETCH(QDate, expected);
    QCOMPARE(parseNorwegianDate(text, today), expected);
}

void TestNorDate::parseIso_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("date") << "2005-01-02";
    QTest::newRow("with a time") << "2005-12-31T10:11:12";
    QTest::newRow("with a space and time") << "2005-12-31 10:11:12.000";
    QTest::newRow("29 February, leap year") << "2024-02-29";
    QTest::newRow("29 February") << "2025-02-29";
    QTest::newRow("month 13") << "2000-13-07";
    QTest::newRow("day 0") << "2000-01-00";
    QTest::newRow("year 0") << "0000-01-01";
    QTest::newRow("short parts") << "2005-1-2";
    QTest::newRow("letter") << "2005-0a-02";
    QTest::newRow("too short") << "2005-01-0";
    QTest::newRow("empty") << "";
    QTest::newRow("Norwegian form") << "02.01.2005";
}

// Read as Qt reads an ISO date, the fast digits and the fallback alike.
void TestNorDate::parseIso() {
    QFETCH(QString, text);
    // Only the first ten characters count, so a time after the date is ignored.
    QCOMPARE(parseIsoDate(text), QDate::fromString(text.left(10), Qt::ISODate));
}
