#pragma once

// One connection to the school database, on SQLite (LOCAL) or PostgreSQL (REMOTE). No other
// code opens a connection or asks which engine runs. Every failure throws DbError.

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/ServerKind.h"
#include "platform/db/TableDef.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

struct ConnectionParams {
    ServerKind kind = ServerKind::Local;
    // LOCAL: the data folder holding the database file.
    QString dataFolder;
    // REMOTE: the server.
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;
    // LOCAL: create the file when it is missing (only the template writer and tests do).
    bool createIfMissing = false;

    static constexpr const char* kSqliteFile = "Skole.db";
    QString sqliteFile() const;
};

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void open(const ConnectionParams& params);
    void close();
    void reconnect();
    bool isOpen() const;

    const ConnectionParams& params() const { return m_params; }
    ServerKind kind() const { return m_params.kind; }
    const SqlDialect& dialect() const;
    // For models and queries that need the Qt connection itself.
    QSqlDatabase connection() const;

    // Runs one statement with bound values ('?' or ':name' placeholders).
    QSqlQuery exec(const QString& sql, const QVariantList& params = {});
    QSqlQuery exec(const QString& sql, const QVariantMap& params);
    // The first column of the first row, or a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Runs an INSERT ... RETURNING Id and gives the new row's id.
    qint64 insertReturningId(const QString& insertSql, const QVariantList& params = {});
    // Runs one statement once per row of values, prepared once.
    void execMany(const QString& sql, const QVector<QVariantList>& rows);
    // Runs every statement of a script, separated by ';', in order. Statements before a
    // failing one keep their effect.
    void runScript(const QString& script);

    // Schema.
    QStringList tables();
    bool hasTable(const QString& table);
    bool hasColumn(const QString& table, const QString& column);
    TableDef describeTable(const QString& table);
    // The same, remembered until the structure may have changed (cheap for datasets that ask
    // at every open). An unknown table gives an empty description.
    const TableDef& tableInfo(const QString& table);
    void forgetTableInfo();
    void createTable(const TableDef& table);
    void createIndex(const QString& table, const IndexDef& index);
    void dropIndex(const QString& table, const QString& tag);
    void pack(const QString& table);

    // Sees the text of every statement any connection runs, after it ran, with the time it took
    // (once per execution; values never), for the start bench and tests that count statements.
    // An empty function turns it off.
    using TraceHook = std::function<void(const QString& sql, qint64 nsecs)>;
    static void setTraceHook(TraceHook hook);

    // Transactions nest: the outermost begins and commits, inner ones use savepoints.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

private:
    QSqlQuery newQuery();
    QSqlQuery prepare(const QString& sql);
    [[noreturn]] void fail(const QSqlError& error, const QString& sql) const;
    void openSqlite();
    void openPostgres();

    QString m_name;
    ConnectionParams m_params;
    std::unique_ptr<SqlDialect> m_dialect;
    int m_depth = 0;
    QHash<QString, TableDef> m_tableInfo;
};

// Rolls back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db) : m_db(db) { m_db.begin(); }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_done = false;
};

// Splits a script into statements at ';' outside quotes and comments; empty ones are dropped.
QStringList splitSqlScript(const QString& script);
