#include "TestTemplateRows.h"

#include "platform/text/Csv.h"
#include "schema/Catalogue.h"
#include "schema/TemplateWriter.h"

#include "TestFiles.h"
#include "TestMain.h"
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTest>

SKOLE_TEST(TestTemplateRows);

namespace {

// The loader forgives some spellings; the template rows keep to one, so what is reviewed in the
// files is what ends up in the database. Empty when `text` is spelled that way, else what isn't.
QString spellingFault(const FieldDef& column, const QString& text) {
    if (column.isText())
        return text.endsWith(u' ') ? QStringLiteral("trailing blank") : QString();
    // Free text keeps its layout, blank lines included.
    if (column.type == FieldType::Memo || column.type == FieldType::Binary)
        return QString();
    if (text != text.trimmed())
        return QStringLiteral("surrounding blanks");
    if (column.type == FieldType::Logical && text != u"true" && text != u"false")
        return QStringLiteral("not true/false");
    if (column.type == FieldType::Double) {
        // Double columns of the template hold ids and counts.
        bool ok = false;
        text.toLongLong(&ok);
        if (!ok)
            return QStringLiteral("not a whole number");
    }
    return QString();
}

// Empty when `text` is a valid value of the column, else what is wrong.
QString checkValue(const FieldDef& column, const QString& text) {
    QVariant value;
    QString why;
    if (!Schema::convertValue(column, text, &value, &why))
        return why;
    return spellingFault(column, text);
}

// Key tuples of a unique index must not repeat (text compares without regard to case).
QString checkUnique(const IndexDef& index, const CsvData& data) {
    QVector<qsizetype> positions;
    for (const QString& key : index.keys) {
        const auto it = std::find_if(data.header.cbegin(), data.header.cend(), [&](auto& name) {
            return name.compare(key, Qt::CaseInsensitive) == 0;
        });
        const qsizetype pos = it == data.header.cend() ? -1 : it - data.header.cbegin();
        if (pos < 0)
            return QString(); // a key column the rows leave NULL for every row
        positions << pos;
    }
    QSet<QString> seen;
    for (const QVariantList& row : data.rows) {
        QStringList tuple;
        for (qsizetype pos : positions)
            tuple << row[pos].toString().toCaseFolded();
        const QString joined = tuple.join(u'\x1f');
        if (seen.contains(joined))
            return QStringLiteral("duplicate key ") + index.keys.join(u'+') + u' ' + joined;
        seen.insert(joined);
    }
    return QString();
}

} // namespace

void TestTemplateRows::fitTheirTable_data() {
    QTest::addColumn<QString>("path");
#ifdef SKOLE_SOURCE_DIR
    const QDir folder(QStringLiteral(SKOLE_SOURCE_DIR "/schema/reference"));
    const QStringList files = folder.entryList({QStringLiteral("*.csv")}, QDir::Files);
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << folder.filePath(file);
    if (files.isEmpty())
        QTest::newRow("no CSV files") << QString();
#endif
}

void TestTemplateRows::fitTheirTable() {
#ifdef SKOLE_SOURCE_DIR
    QFETCH(QString, path);
    QVERIFY2(!path.isEmpty(), "schema/reference has no CSV files");
    const TableDef* table = Schema::Catalogue::instance().table(QFileInfo(path).baseName());
    QVERIFY2(table, "the file is not named after a table");

    CsvData data;
    QString error;
    QVERIFY2(parseCsv(TestFiles::read(path), data, &error), qPrintable(error));
    QVERIFY(!data.rows.isEmpty());
    const QString templateVersion = QString::fromUtf8(Schema::kTemplateVersion);
    QVector<const FieldDef*> columns;
    QSet<QString> names;
    for (const QString& name : std::as_const(data.header)) {
        const FieldDef* column = table->field(name);
        QVERIFY2(column, qPrintable(QStringLiteral("no column ") + name));
        QVERIFY2(column->sinceStep.isEmpty() || column->sinceStep <= templateVersion,
                 qPrintable(name + QStringLiteral(" is newer than the template")));
        QVERIFY2(!names.contains(name.toCaseFolded()),
                 qPrintable(QStringLiteral("twice: ") + name));
        names.insert(name.toCaseFolded());
        columns << column;
    }
    for (qsizetype r = 0; r < data.rows.size(); ++r) {
        const QVariantList& row = data.rows[r];
        QCOMPARE(row.size(), data.header.size());
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (row[c].isNull())
                continue;
            const QString fault = checkValue(*columns[c], row[c].toString());
            QVERIFY2(fault.isEmpty(),
                     qPrintable(QStringLiteral("row %1, %2 «%3»: %4")
                                    .arg(r + 1)
                                    .arg(data.header[c], row[c].toString(), fault)));
        }
    }
    for (const IndexDef& index : table->indexes) {
        if (index.unique) {
            const QString fault = checkUnique(index, data);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }
#else
    QSKIP("the source folder is not known to this build");
#endif
}
