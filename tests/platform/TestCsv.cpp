#include "TestCsv.h"

#include "platform/text/Csv.h"

#include "TestMain.h"
#include <QDate>
#include <QTest>

SKOLE_TEST(TestCsv);

Q_DECLARE_METATYPE(CsvData)

namespace {

// One line per record; a NULL cell shows as "∅", any other cell in brackets, so that NULL,
// the empty string and blanks are told apart in a failure message.
QString describe(const CsvData& data) {
    QStringList lines{data.header.join(u'|')};
    for (const QVariantList& row : data.rows) {
        QStringList cells;
        for (const QVariant& cell : row)
            cells << (cell.isNull() ? QStringLiteral("∅") : u'[' + cell.toString() + u']');
        lines << cells.join(u'|');
    }
    return lines.join(u'\n');
}

CsvData table(const QStringList& header, const QVector<QVariantList>& rows) {
    return CsvData{header, rows};
}

const QVariant Null;

} // namespace

void TestCsv::parses_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    const QChar comma = u',';
    QTest::newRow("null vs empty string")
        << QByteArray("a,b,c\n,\"\",x\n") << comma << "a|b|c\n∅|[]|[x]";
    QTest::newRow("separator, doubled quote and line breaks inside quotes")
        << QByteArray("a,b\n\"x,y\",\"he said \"\"hi\"\"\r\nbye\"\n") << comma
        << "a|b\n[x,y]|[he said \"hi\"\r\nbye]";
    QTest::newRow("CR LF, no line end after the last record")
        << QByteArray("a,b\r\n1,2\r\n3,4") << comma << "a|b\n[1]|[2]\n[3]|[4]";
    QTest::newRow("BOM skipped") << QByteArray("\xEF\xBB\xBF"
                                               "a,b\n1,2\n")
                                 << comma << "a|b\n[1]|[2]";
    QTest::newRow("blanks and inner quotes kept")
        << QByteArray("a,b\n  x  ,5'10\"\n") << comma << "a|b\n[  x  ]|[5'10\"]";
    QTest::newRow("trailing separator is a NULL field")
        << QByteArray("a,b\n1,\n") << comma << "a|b\n[1]|∅";
    QTest::newRow("empty line is a NULL record")
        << QByteArray("a\n\n1\n\n") << comma << "a\n∅\n[1]\n∅";
    QTest::newRow("UTF-8 letters") << QByteArray("navn\nÆrø å\n") << comma << "navn\n[Ærø å]";
    QTest::newRow("tab separator, comma is text")
        << QByteArray("a\tb\n1,5\t\"x\ty\"\n") << QChar(u'\t') << "a|b\n[1,5]|[x\ty]";
    QTest::newRow("header only") << QByteArray("a,b\n") << comma << "a|b";
    QTest::newRow("empty input") << QByteArray() << comma << "";
}

void TestCsv::parses() {
    QFETCH(QByteArray, bytes);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);
    CsvData data;
    QString error;
    QVERIFY2(parseCsv(bytes, data, &error, separator), qPrintable(error));
    QVERIFY(error.isEmpty());
    QCOMPARE(describe(data), expected);
    // The SQL layer binds a null QString as NULL, so a quoted "" must not be one.
    for (const QVariantList& row : std::as_const(data.rows)) {
        for (const QVariant& cell : row)
            QVERIFY(cell.isNull() || !cell.toString().isNull());
    }
}

void TestCsv::rejects_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    QTest::newRow("short row") << QByteArray("a,b\n1,2\n3\n")
                               << "Linje 3: raden har 1 felt, men overskriften har 2.";
    QTest::newRow("long row") << QByteArray("a,b\n1,2,3\n")
                              << "Linje 2: raden har 3 felt, men overskriften har 2.";
    QTest::newRow("line counted past a quoted line break")
        << QByteArray("a,b\r\n\"x\r\ny\",1\r\n2\r\n")
        << "Linje 4: raden har 1 felt, men overskriften har 2.";
    QTest::newRow("unclosed quote") << QByteArray("a\nok\n\"abc\nmore\n")
                                    << "Linje 3: et felt i anførselstegn blir ikke avsluttet.";
    QTest::newRow("text after closing quote")
        << QByteArray("a,b\n\"x\"y,1\n") << "Linje 2: tegn etter avsluttende anførselstegn.";
    QTest::newRow("not UTF-8") << QByteArray("a\n\xE6rlig\n") << "Teksten er ikke gyldig UTF-8.";
}

void TestCsv::rejects() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    CsvData data = table({QStringLiteral("old")}, {{QStringLiteral("row")}});
    QString error;
    QVERIFY(!parseCsv(bytes, data, &error));
    QCOMPARE(error, message);
    QVERIFY(data.header.isEmpty());
    QVERIFY(data.rows.isEmpty());
}

void TestCsv::writesAndReadsBack_data() {
    QTest::addColumn<CsvData>("data");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QByteArray>("expected");

    const QChar comma = u',';
    QTest::newRow("null, empty and plain")
        << table({"a", "b", "c"}, {{"x", Null, ""}, {Null, Null, Null}}) << comma
        << QByteArray("a,b,c\nx,,\"\"\n,,\n");
    QTest::newRow("quoted only where needed")
        << table({"a", "b", "c", "d", "e", "f", "g"},
                 {{"1,2", "say \"hi\"", "two\nlines", " lead", "trail\t", "cr\r", "in side"}})
        << comma
        << QByteArray("a,b,c,d,e,f,g\n\"1,2\",\"say \"\"hi\"\"\",\"two\nlines\",\" lead\","
                      "\"trail\t\",\"cr\r\",in side\n");
    QTest::newRow("tab separator") << table({"a", "b"}, {{"1,5", "x\ty"}}) << QChar(u'\t')
                                   << QByteArray("a\tb\n1,5\t\"x\ty\"\n");
    QTest::newRow("dates, logicals and numbers as text")
        << table({"d", "l", "n"}, {{QDate(2022, 8, 1), true, 30}}) << comma
        << QByteArray("d,l,n\n2022-08-01,true,30\n");
    QTest::newRow("one column of NULL")
        << table({"a"}, {{Null}, {Null}}) << comma << QByteArray("a\n\n\n");
    QTest::newRow("UTF-8 without BOM")
        << table({"navn"}, {{"Øst"}}) << comma << QByteArray("navn\nØst\n");
}

void TestCsv::writesAndReadsBack() {
    QFETCH(CsvData, data);
    QFETCH(QChar, separator);
    QFETCH(QByteArray, expected);
    const QByteArray bytes = writeCsv(data, separator);
    QCOMPARE(bytes, expected);
    CsvData back;
    QString error;
    QVERIFY2(parseCsv(bytes, back, &error, separator), qPrintable(error));
    QCOMPARE(describe(back), describe(data));
}
