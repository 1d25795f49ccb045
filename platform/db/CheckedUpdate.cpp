#include "platform/db/CheckedUpdate.h"

#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QStringList>

bool updateIfUnchanged(Database& db, const QString& table, const QString& keyColumn,
                       const QVariant& key, const QVector<ColumnChange>& changes) {
    if (changes.isEmpty())
        return true;
    SqlDialect::requireValidName(table);
    SqlDialect::requireValidName(keyColumn);
    QStringList sets, checks{keyColumn + QStringLiteral(" = ?")};
    QVariantList values;
    for (const ColumnChange& c : changes) {
        SqlDialect::requireValidName(c.column);
        sets << c.column + QStringLiteral(" = ?");
        values << c.written;
    }
    values << key;
    for (const ColumnChange& c : changes) {
        // Standard SQL on both engines (SQLite since 3.39): NULL is not distinct from NULL.
        checks << c.column + QStringLiteral(" IS NOT DISTINCT FROM ?");
        values << c.read;
    }
    Transaction tx(db);
    QSqlQuery q = db.exec(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3")
            .arg(table, sets.join(QStringLiteral(", ")), checks.join(QStringLiteral(" AND "))),
        values);
    if (q.numRowsAffected() != 1)
        return false; // the transaction rolls back: a key that is not unique writes nothing
    tx.commit();
    return true;
}

void updateOrRefuse(Database& db, const QString& table, const QString& keyColumn,
                    const QVariant& key, const QVector<ColumnChange>& changes) {
    if (!updateIfUnchanged(db, table, keyColumn, key, changes))
        throw rowChangedError();
}

bool insertIfAbsent(Database& db, const QString& table, const QStringList& columns,
                    const QVariantList& values) {
    SqlDialect::requireValidName(table);
    for (const QString& c : columns)
        SqlDialect::requireValidName(c);
    // Both engines: a row the unique key refuses is passed over instead of failing.
    QSqlQuery q = db.exec(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT DO NOTHING")
            .arg(table, columns.join(QStringLiteral(", ")),
                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
        values);
    return q.numRowsAffected() == 1;
}

namespace {

std::function<bool()>& nynorskSource() {
    static std::function<bool()> source;
    return source;
}

} // namespace

void setRowChangedNynorsk(std::function<bool()> nynorsk) {
    nynorskSource() = std::move(nynorsk);
}

DbError rowChangedError() {
    const bool nynorsk = nynorskSource() && nynorskSource()();
    return DbError(
        nynorsk ? QStringLiteral("Rada er endra eller sletta av ein annan brukar. Data blir lesne "
                                 "inn på nytt.")
                : QStringLiteral("Raden er endret eller slettet av en annen bruker. Data leses "
                                 "inn på nytt."),
        DbError::Kind::RowChanged);
}
