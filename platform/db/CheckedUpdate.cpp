#include "platform/db/CheckedUpdate.h"

#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

namespace {

// "key = ? AND col IS NOT DISTINCT FROM ? ...", with the values appended to `values`. A text read
// must still be there exactly, in the same case.
QString stillAsRead(const SqlDialect& dialect, const QString& keyColumn, const QVariant& key,
                    const QVector<ColumnValue>& read, QVariantList& values) {
    SqlDialect::requireValidName(keyColumn);
    QStringList checks{keyColumn + QStringLiteral(" = ?")};
    values << key;
    for (const ColumnValue& c : read) {
        SqlDialect::requireValidName(c.column);
        // Standard SQL on both engines (SQLite since 3.39): NULL is not distinct from NULL.
        checks << (c.read.typeId() == QMetaType::QString
                       ? dialect.sameTextCondition(c.column)
                       : c.column + QStringLiteral(" IS NOT DISTINCT FROM ?"));
        values << c.read;
    }
    return checks.join(QStringLiteral(" AND "));
}

// Runs `sql` in its own savepoint, kept only when it touched exactly one row (a key that is not
// unique writes nothing).
bool exactlyOneRow(Database& db, const QString& sql, const QVariantList& values) {
    Transaction tx(db);
    if (db.exec(sql, values).numRowsAffected() != 1)
        return false;
    tx.commit();
    return true;
}

} // namespace

bool updateIfUnchanged(Database& db, const QString& table, const QString& keyColumn,
                       const QVariant& key, const QVector<ColumnChange>& changes) {
    if (changes.isEmpty())
        return true;
    SqlDialect::requireValidName(table);
    QStringList sets;
    QVariantList values;
    QVector<ColumnValue> read;
    for (const ColumnChange& c : changes) {
        SqlDialect::requireValidName(c.column);
        sets << c.column + QStringLiteral(" = ?");
        values << c.written;
        read << ColumnValue{c.column, c.read};
    }
    const QString where = stillAsRead(db.dialect(), keyColumn, key, read, values);
    return exactlyOneRow(db,
                         QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                             .arg(table, sets.join(QStringLiteral(", ")), where),
                         values);
}

bool deleteIfUnchanged(Database& db, const QString& table, const QString& keyColumn,
                       const QVariant& key, const QVector<ColumnValue>& read) {
    SqlDialect::requireValidName(table);
    QVariantList values;
    const QString where = stillAsRead(db.dialect(), keyColumn, key, read, values);
    return exactlyOneRow(db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where), values);
}

void deleteOrRefuse(Database& db, const QString& table, const QString& keyColumn,
                    const QVariant& key, const QVector<ColumnValue>& read) {
    if (!deleteIfUnchanged(db, table, keyColumn, key, read))
        throw rowChangedError();
}

void updateOrRefuse(Database& db, const QString& table, const QString& keyColumn,
                    const QVariant& key, const QVector<ColumnChange>& changes) {
    if (!updateIfUnchanged(db, table, keyColumn, key, changes))
        throw rowChangedError();
}

namespace {

QString insertIfAbsentSql(const QString& table, const QStringList& columns, qsizetype rows) {
    SqlDialect::requireValidName(table);
    for (const QString& c : columns)
        SqlDialect::requireValidName(c);
    const QString row =
        u'(' + QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")) + u')';
    // Both engines: a row the unique key refuses is passed over instead of failing.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3 ON CONFLICT DO NOTHING")
        .arg(table, columns.join(QStringLiteral(", ")),
             QStringList(rows, row).join(QStringLiteral(", ")));
}

} // namespace

bool insertIfAbsent(Database& db, const QString& table, const QStringList& columns,
                    const QVariantList& values) {
    return db.exec(insertIfAbsentSql(table, columns, 1), values).numRowsAffected() == 1;
}

int insertAllIfAbsent(Database& db, const QString& table, const QStringList& columns,
                      const QVector<QVariantList>& rows) {
    // The full statements share one prepared text; the rest goes by a shorter one.
    constexpr qsizetype kPerStatement = 100;
    QVector<QVariantList> full;
    QVariantList rest;
    for (qsizetype from = 0; from < rows.size(); from += kPerStatement) {
        const qsizetype count = std::min(kPerStatement, rows.size() - from);
        QVariantList values;
        for (qsizetype i = from; i < from + count; ++i)
            values += rows[i];
        (count == kPerStatement ? full.emplaceBack() : rest) = std::move(values);
    }
    qint64 inserted = 0;
    if (!full.isEmpty())
        inserted += db.execMany(insertIfAbsentSql(table, columns, kPerStatement), full);
    if (!rest.isEmpty())
        inserted += db.exec(insertIfAbsentSql(table, columns, rest.size() / columns.size()), rest)
                        .numRowsAffected();
    return int(inserted);
}

DbError rowChangedError() {
    const bool nynorsk = dbMessagesNynorsk();
    return DbError(
        nynorsk ? QStringLiteral("Rada er endra eller sletta av ein annan brukar. Data blir lesne "
                                 "inn på nytt.")
                : QStringLiteral("Raden er endret eller slettet av en annen bruker. Data leses "
                                 "inn på nytt."),
        DbError::Kind::RowChanged);
}
