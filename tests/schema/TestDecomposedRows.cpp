#include "TestDecomposedRows.h"

#include "TestDb.h"
#include "TestMain.h"
#include "platform/data/Dataset.h"
#include "schema/Catalogue.h"

#include <QTest>

SKOLE_TEST(TestDecomposedRows);

namespace {

const QChar kRing(0x030A); // combining ring above

// A text of the row's own, decomposed as an older client wrote it: "a" + ring, then the row.
QString decomposed(int row) {
    return QStringLiteral("a") + kRing + QString::number(row);
}

bool writable(const FieldDef& f) {
    return (f.isText() && f.width >= 3) || f.type == FieldType::Memo;
}

// Stores a row with every text column decomposed, through the statement's own text so that
// nothing composes it on the way; the row's id.
qint64 storeDecomposed(Database& db, const TableDef& table, int row) {
    QStringList columns;
    QStringList values;
    const bool numbered = table.field(QStringLiteral("Id"))->type == FieldType::AutoInc;
    if (!numbered) {
        columns << QStringLiteral("Id");
        values << QString::number(900000 + row);
    }
    for (const FieldDef& f : table.fields) {
        if (!writable(f))
            continue;
        columns << f.name;
        values << u'\'' + decomposed(row) + u'\'';
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table.name, columns.join(u','), values.join(u',')));
    return numbered
               ? db.scalar(QStringLiteral("SELECT MAX(Id) FROM %1").arg(table.name)).toLongLong()
               : 900000 + row;
}

const FieldDef* firstText(const TableDef& table) {
    for (const FieldDef& f : table.fields)
        if (writable(f))
            return &f;
    return nullptr;
}

} // namespace

void TestDecomposedRows::savedAndDeletedAsSeen_data() {
    TestDb::addEngineRows();
}

// Every user table with an id and a text column: one row is edited in a live set and saved,
// the other deleted from it; neither is refused, and the edit is stored composed.
void TestDecomposedRows::savedAndDeletedAsSeen() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    QStringList failures;
    int tables = 0;
    for (const TableDef& table : Schema::Catalogue::instance().tables()) {
        const FieldDef* text = firstText(table);
        if (table.kind != TableKind::User || !table.field(QStringLiteral("Id")) || !text ||
            !db.hasTable(table.name))
            continue;
        ++tables;
        const qint64 edited = storeDecomposed(db, table, 1);
        const qint64 deleted = storeDecomposed(db, table, 2);
        Dataset ds(table.name);
        ds.setDatabase(&db);
        ds.setSql(QStringLiteral("SELECT * FROM %1 WHERE Id IN (?, ?) ORDER BY Id").arg(table.name),
                  {edited, deleted});
        ds.setBaseTable(table.name);
        const QString typed = QStringLiteral("o") + QChar(0x0308) + u'3'; // "ö", decomposed
        try {
            ds.open();
            ds.setValue(text->name, typed);
            ds.post();
            ds.next();
            ds.remove();
        } catch (const DbError& e) {
            failures << table.name + QStringLiteral(": ") + e.message();
            continue;
        }
        const QString stored =
            db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?").arg(text->name, table.name),
                      {edited})
                .toString();
        if (stored != QStringLiteral("ö3"))
            failures << table.name + QStringLiteral(": stored «%1»").arg(stored);
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id = ?").arg(table.name),
                      {deleted})
                .toInt() != 0)
            failures << table.name + QStringLiteral(": not deleted");
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    qInfo().noquote() << tables << "tables";
    QVERIFY(tables > 20);
}
