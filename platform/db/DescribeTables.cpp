/*
 * Chooses how a list of tables is described: in bulk on a server, or one call per table on SQLite.
 */
#include "platform/db/DescribeTables.h"

#include "platform/db/Database.h"
#include "platform/db/Dialect.h"

// In PostgresDialect.cpp, beside the description of one table it must agree with.
QVector<TableDef> describePostgresTables(Database& db, const QStringList& tables);

QVector<TableDef> describeTables(Database& db, const QStringList& tables) {
    // All names are checked first, so one bad name throws before any query.
    for (const QString& table : tables)
        SqlDialect::requireValidName(table);
    if (db.dialect().kind() == ServerKind::Remote)
        return describePostgresTables(db, tables);
    QVector<TableDef> out;
    out.reserve(tables.size());
    for (const QString& table : tables)
        out << db.describeTable(table);
    return out;
}
