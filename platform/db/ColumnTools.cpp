#include "platform/db/ColumnTools.h"

#include "platform/db/Database.h"

namespace ColumnTools {

QString noAccessMessage(const QString& table) {
    return QStringLiteral("Har ikke tilgang til tabell: ") + table;
}

bool addColumn(Database& db, const QString& table, const FieldDef& column, bool indexed,
               bool unique) {
    SqlDialect::requireValidName(table);
    SqlDialect::requireValidName(column.name);
    try {
        const TableDef current = db.describeTable(table);
        if (current.fields.isEmpty())
            throw DbError(noAccessMessage(table), DbError::Kind::NoSuchTable);
        if (current.field(column.name))
            return false;
        db.dialect().prepareColumnType(db, column);
        db.forgetTableInfo();
        Transaction tx(db);
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                    .arg(table, db.dialect().columnDefinition(column)));
        if (indexed)
            db.createIndex(table, IndexDef{column.name.toUpper(), {column.name}, unique, {}});
        tx.commit();
        return true;
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::BadName)
            throw;
        throw DbError(noAccessMessage(table), DbError::Kind::NoSuchTable, e.detail());
    }
}

void changeColumn(Database& db, const QString& table, const FieldDef& column) {
    SqlDialect::requireValidName(table);
    SqlDialect::requireValidName(column.name);
    db.forgetTableInfo();
    db.dialect().alterColumn(db, table, column);
}

void dropColumn(Database& db, const QString& table, const QString& column) {
    SqlDialect::requireValidName(table);
    SqlDialect::requireValidName(column);
    db.forgetTableInfo();
    db.dialect().dropColumn(db, table, column);
}

bool runUpdate(Database& db, const QString& sql) {
    try {
        db.exec(sql);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

bool runSql(Database& db, const QString& script) {
    try {
        db.runScript(script);
    } catch (const DbError&) {
        return false;
    }
    db.reconnect();
    return true;
}

} // namespace ColumnTools
