#pragma once

// One connection to the school database, on SQLite (LOCAL) or PostgreSQL (REMOTE). No other
// code opens a connection or asks which engine runs. Every failure throws DbError.

#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"
#include "platform/db/ServerKind.h"
#include "platform/db/TableDef.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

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
    // Make at open what every table needs on this database (PostgreSQL: the text types and
    // the collation). The template writer opens without it, so that it can look at a database
    // it may refuse without changing it, and prepares it in its own transaction.
    bool prepareOnOpen = true;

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
    // Makes what every table needs (see ConnectionParams::prepareOnOpen); safe to run again.
    void prepare();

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
    // Runs an INSERT ... RETURNING Id and gives the new row's id (> 0). A statement that gives
    // no id throws and inserts nothing.
    qint64 insertReturningId(const QString& insertSql, const QVariantList& params = {});
    // Runs one statement once per row of values, prepared once; the rows it changed in all.
    qint64 execMany(const QString& sql, const QVector<QVariantList>& rows);
    // The same, giving each result row's values to `read` with the number of the run (the row
    // of `rows`) that gave it, before the next run binds its values.
    using ResultReader = std::function<void(qsizetype run, const QVariantList& values)>;
    qint64 execMany(const QString& sql, const QVector<QVariantList>& rows,
                    const ResultReader& read);
    // The same for `runs` runs whose values `values` makes as each run's turn comes, so that no
    // more than one run's are held at once.
    using RunValues = std::function<QVariantList(qsizetype run)>;
    qint64 execMany(const QString& sql, qsizetype runs, const RunValues& values,
                    const ResultReader& read = {});
    // Writes `runs` new rows into `columns` of `table` in one bulk write, each run's values made
    // by `values` as its turn comes: COPY on PostgreSQL, one INSERT prepared once on SQLite. The
    // rows are stored as exec would store the same values, all or none; a failure throws as
    // exec does without telling which row it was. The rows written.
    qint64 copyRows(const QString& table, const QStringList& columns, qsizetype runs,
                    const RunValues& values);
    // Runs every statement of a script, separated by ';', in order. Statements before a
    // failing one keep their effect.
    void runScript(const QString& script);

    // Schema.
    QStringList tables();
    bool hasTable(const QString& table);
    bool hasColumn(const QString& table, const QString& column);
    TableDef describeTable(const QString& table);
    // The same, remembered until the structure may have changed (cheap for datasets that ask
    // at every open). An unknown table gives an empty description. Names are spelt as the
    // program's catalogue spells them where one is set (PostgreSQL folds what it stores to
    // lower case), so that messages name a field as the user knows it.
    using Catalogue = std::function<const TableDef*(const QString& table)>;
    static void setCatalogue(Catalogue catalogue);
    const TableDef& tableInfo(const QString& table);
    void forgetTableInfo();
    void createTable(const TableDef& table);
    void createIndex(const QString& table, const IndexDef& index);
    void dropIndex(const QString& table, const QString& tag);
    // Updates the planner's statistics of the database's own tables (see
    // SqlDialect::statisticsStatements).
    // Run after a long write has committed; a failure here is not the write's: false, and the
    // planner keeps the figures it had.
    bool updateStatistics() noexcept;

    // How long a statement waits for another client's write lock before it fails with
    // "Databasen er opptatt": kNormalLockWaitMs, or for an interactive save (InteractiveWait)
    // the program's setting, interactiveWaitSeconds().
    static constexpr int kNormalLockWaitMs = 5000;
    void setLockWait(int milliseconds);
    // The longest wait an interactive save is given (an hour); the setting is held to 1 ..
    // this many seconds.
    static constexpr int kMaxInteractiveWaitSeconds = 3600;
    static void setInteractiveWaitSeconds(int seconds);
    static int interactiveWaitSeconds();
    // Sees the text of every statement any connection runs, after it ran, with the time it took
    // (once per execution; values never), for the start bench and tests that count statements.
    // An empty function turns it off.
    using TraceHook = std::function<void(const QString& sql, qint64 nsecs)>;
    static void setTraceHook(TraceHook hook);

    // Transactions nest: the outermost begins and commits, inner ones use savepoints. Where a
    // failed statement spoils the transaction (PostgreSQL), committing one in which a statement
    // failed and was not rolled back to a savepoint rolls it back and throws: nothing was
    // stored, and saying so is the only honest answer.
    // When a failed statement took the whole transaction with it (SQLite rolls back by itself
    // on a full disk or an I/O error; a lost connection ends it on either engine), every later
    // statement, savepoint and commit of it throws that first failure again, until the
    // outermost level is rolled back: nothing runs outside the unit of work it belonged to.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // When the connection to the server is lost, the next statement outside a transaction opens
    // it again at once; reconnect() ("Resett DB") and open() always try at once. The one pause:
    // after an automatic attempt failed, the rest of the same handler (until the program's main
    // loop runs again) fails at once for up to kReconnectPauseMs, so that its many statements
    // wait for one attempt only; the user's next action tries again. Nothing is replayed: the
    // statement that met the loss has failed with DbError::Kind::ConnectionLost, and a write
    // whose commit is unknown stays the user's to do. Only a statement that changes nothing
    // (BEGIN, SET, SELECT, SHOW) and found a connection dropped while it stood idle runs once
    // more at once on a new connection, so an idle workstation's first save goes through. So
    // that every save begins with such a statement, a write (INSERT, UPDATE, DELETE) run on its
    // own on a server connection runs as a transaction of its own: its BEGIN meets the dropped
    // connection and runs again, and the write is stored at the first try.
    static constexpr int kReconnectPauseMs = 5000;

private:
    // Whether `sql` is a write outside a transaction that gets a BEGIN of its own (above).
    bool writesAlone(const QString& sql) const;
    // Throws unless a statement can run now (see requireUsable), the connection open.
    void requireOpen();
    QSqlQuery newQuery();
    qint64 runRepeated(RepeatedStatement& statement, const QString& sql, qsizetype runs,
                       const RunValues& values, const ResultReader& read);
    QSqlQuery prepare(const QString& sql);
    [[noreturn]] void fail(const QSqlError& error, const QString& sql);
    // Throws the failure that ended the transaction under way, if one did; opens a lost
    // connection again outside a transaction.
    void requireUsable();
    void reopenLostConnection();
    void openSqlite();
    void openPostgres();

    QString m_name;
    ConnectionParams m_params;
    std::unique_ptr<SqlDialect> m_dialect;
    int m_depth = 0;
    // The transaction depth at which a statement last failed; 0 when none failed, or when the
    // level it failed in was rolled back since.
    int m_failedAt = 0;
    // The failure with which the engine dropped the transaction under way (see begin()).
    std::optional<DbError> m_dropped;
    // The server went away; the next statement outside a transaction connects again.
    bool m_lost = false;
    QElapsedTimer m_lastReconnect;
    QHash<QString, TableDef> m_tableInfo;
};

// While it lives, statements on `db` wait the interactive time for another writer (with the
// busy cursor in a program with windows). Made before the save's Transaction, so it outlives it.
class InteractiveWait {
public:
    explicit InteractiveWait(Database& db);
    ~InteractiveWait();
    InteractiveWait(const InteractiveWait&) = delete;
    InteractiveWait& operator=(const InteractiveWait&) = delete;

private:
    Database& m_db;
    bool m_cursor = false;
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
