#pragma once

// Everything the two engines do not share lives in one dialect object per engine: column
// types, the Norwegian collation, connection set-up, packing, altering a column,
// introspection and the translation of engine errors into Norwegian texts.

#include "platform/db/DbError.h"
#include "platform/db/ServerKind.h"
#include "platform/db/TableDef.h"

#include <QHash>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <span>
#include <utility>

class Database;
class QSqlDatabase;
struct ConnectionParams;

// Rounds to a whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4, -2.5 gives
// -2). SqlDialect::roundHalfEvenExpression does the same in SQL.
double roundHalfEven(double value);

// One statement prepared once on an engine's own interface and run once per set of values: what
// binding through Qt costs a run (its placeholders renamed, every value copied twice) is spared
// a statement that runs thousands of times.
class RepeatedStatement {
public:
    virtual ~RepeatedStatement() = default;
    using RowReader = std::function<void(const QVariantList& values)>;
    // The failure of preparing it or of the last run; invalid when there was none.
    virtual QSqlError error() const = 0;
    // Binds `values` in order, as Qt's driver would bind them, and runs it to the end, each
    // result row's values to `row` where one is given. False when it failed (error()).
    virtual bool run(const QVariantList& values, const RowReader& row) = 0;
    // The rows the last run inserted, updated or deleted.
    virtual qint64 rowsChanged() const = 0;
};

// Rows streamed into one table in one bulk write on an engine's own interface (PostgreSQL's
// COPY): no statement a row, no round trip a row. Nothing is stored unless finish() succeeds.
class BulkCopy {
public:
    virtual ~BulkCopy() = default;
    // The failure of starting it, of a row or of the end; invalid when there was none.
    virtual QSqlError error() const = 0;
    // One row's values, in the columns' order, as Qt's driver would bind them. False when it
    // failed (error()).
    virtual bool add(const QVariantList& values) = 0;
    // Ends the copy; false when the engine refused a row (error()).
    virtual bool finish() = 0;
};

class SqlDialect {
public:
    virtual ~SqlDialect() = default;

    static std::unique_ptr<SqlDialect> create(ServerKind kind);

    virtual ServerKind kind() const = 0;
    virtual QString driverName() const = 0;

    // Called right after the connection opened: collation, functions, session settings (and
    // SQLite's journal mode). Makes no object in the database.
    virtual void configureConnection(Database& db) const = 0;
    // Makes the shared objects that tables of this engine use, where missing (PostgreSQL: the
    // citext extension, the collation, the memo domain). Safe to run again.
    virtual void prepareDatabase(Database&) const {}
    // `sql` prepared for Database::execMany on the engine's own interface, with error() telling
    // a failure to prepare it; nullptr where the engine runs every statement through Qt.
    virtual std::unique_ptr<RepeatedStatement> repeatedStatement(Database&, const QString&) const {
        return nullptr;
    }
    // A bulk write of new rows into `columns` of `table` for Database::copyRows; nullptr where
    // the engine writes them through one INSERT prepared once.
    virtual std::unique_ptr<BulkCopy> bulkCopy(Database&, const QString& /*table*/,
                                               const QStringList& /*columns*/) const {
        return nullptr;
    }

    // One row of an engine's column types. In a text type, {width} stands for the field's width
    // and {name} for its name.
    struct ColumnType {
        FieldType type;
        const char* sql;
    };

    // "<name> <type and constraints>" for CREATE TABLE and ADD COLUMN.
    QString columnDefinition(const FieldDef& field) const;
    // The type and constraints alone, from the engine's table of column types.
    QString columnType(const FieldDef& field) const;
    // One '?' for a value of the field's type where the statement gives the value no type of
    // its own (a VALUES list joined to a table): PostgreSQL casts it to the column's type, as it
    // would take an untyped value as text; SQLite takes the value as bound, as a column would.
    virtual QString typedPlaceholder(const FieldDef&) const { return QStringLiteral("?"); }
    // Statements that must run before a column of this type can be created (PostgreSQL creates
    // one text domain per width). Each is safe to run again.
    virtual void prepareColumnType(Database& db, const FieldDef& field) const = 0;

    QStringList createTableStatements(const TableDef& table) const;
    QString createIndexStatement(const QString& table, const IndexDef& index) const;

    // Brings the planner's statistics up to date (after an import, a rollover, a merge, an
    // upgrade or packing), so a query does not walk a big index by luck. `tables`: the
    // database's own tables (`tables()`), for an engine that names them.
    virtual QStringList statisticsStatements(const QStringList& tables) const = 0;
    // The rows the transaction under way has inserted, updated or deleted, per table, where the
    // engine counts them; empty elsewhere.
    virtual QHash<QString, qint64> rowsWrittenInTransaction(Database&) const { return {}; }
    // The same after a commit that wrote `written` (from rowsWrittenInTransaction): by default
    // those of the whole database. They run in one transaction.
    virtual QStringList statisticsAfterWrite(Database& db,
                                             const QHash<QString, qint64>& written) const;
    virtual QString beginStatement() const { return QStringLiteral("BEGIN"); }
    // True when a failed statement spoils the whole transaction (until a rollback to a savepoint
    // taken before it): a COMMIT then stores nothing.
    virtual bool failureAbortsTransaction() const { return false; }
    // "<column> is still exactly this text": one '?' for the text (bound composed), compared
    // code point by code point and not in the column's case-insensitive collation, so that a
    // change of case by another user counts as a change. The stored text is composed first:
    // a row an older client stored decomposed still holds what the user was shown.
    virtual QString sameTextCondition(const QString& column) const = 0;
    // A text column in composed form (NFC), and the condition "the column is not in it": for
    // the upgrade that composes text stored decomposed by an earlier program.
    virtual QString nfcExpression(const QString& column) const = 0;
    virtual QString notNfcCondition(const QString& column) const = 0;
    // "One of the columns is not in it", for a question that reads every row of a table: the
    // columns' conditions joined with OR.
    virtual QString anyNotNfcCondition(const QStringList& columns) const;
    // One column: the names of the tables, in order.
    virtual QString tableListSql() const = 0;

    // The first six digits of a national identity number from a date expression: two-digit
    // day, month and year ("ddmmyy"); an empty text when the date is null.
    virtual QString birthDigitsExpression(const QString& dateExpression) const = 0;
    // A number expression rounded as roundHalfEven does, a null counting 0: SQL that computes
    // exactly what the program would. `number` may stand in it more than once (no '?').
    virtual QString roundHalfEvenExpression(const QString& number) const = 0;

    // Introspection. Unknown table: an empty description (no fields).
    QStringList tables(Database& db) const;
    virtual TableDef describeTable(Database& db, const QString& table) const = 0;

    // Changes one column's type or width, keeping every row and index.
    virtual void alterColumn(Database& db, const QString& table, const FieldDef& column) const = 0;
    virtual void dropColumn(Database& db, const QString& table, const QString& column) const = 0;
    // After rows were inserted with explicit ids: the next engine-assigned id follows them.
    virtual void resetIdentity(Database& db, const TableDef& table) const = 0;

    // Inside an open transaction: keeps other clients' upgrade work out until the transaction
    // ends. SQLite needs nothing more, because its BEGIN IMMEDIATE holds the write lock.
    virtual void lockForUpgrade(Database& db) const;
    // After a connection was refused: true when the server runs but has no database by the
    // name asked for. Never throws; anything it can't tell counts as false.
    virtual bool databaseMissing(const ConnectionParams& params) const;
    // How long a statement waits for another client's lock before it fails.
    virtual void setLockWait(Database& db, int milliseconds) const = 0;

    virtual DbError translateError(const QSqlError& error, const QString& statement) const;
    // The Norwegian text of a failure of the database itself (DiskFull, ReadOnly,
    // ConnectionLost), with the engine's words as detail.
    static DbError engineFailureError(DbError::Kind kind, const QString& detail);
    // After a failed statement inside a transaction: whether the engine still holds the
    // transaction. SQLite rolls the whole of it back by itself on some failures (a full disk, an
    // I/O error); a lost connection takes it with it on any engine.
    virtual bool transactionStands(Database& db) const = 0;
    // After a failed statement: whether the connection to the server is gone.
    virtual bool connectionLost(Database&, const QSqlError&) const { return false; }
    // The statement failed because a unique index already holds its key (SQLite's UNIQUE
    // constraint, PostgreSQL's SQLSTATE 23505): translateError gives it its own kind, so that
    // callers test a kind rather than engine text.
    virtual bool isUniqueViolation(const QSqlError& error) const = 0;

    // ---- Maintenance: snapshot, packing, checks, exclusive use ------------------------------
    // What an engine lacks throws DbError; the file engine (LOCAL) has it all.

    // Writes a consistent copy of the whole database into `file` (which must not exist) while
    // other connections go on writing. False from hasSnapshot() (a server) when the engine
    // has no such copy; writeSnapshot then throws DbError.
    virtual bool hasSnapshot() const { return false; }
    virtual void writeSnapshot(Database& db, const QString& file) const;
    // Packing: statements run once for the whole database, then per table.
    virtual QStringList databasePackStatements() const { return {}; }
    virtual QStringList tablePackStatements(const QString& table) const = 0;
    // The engine's own check of the stored data: empty when it finds nothing wrong.
    virtual QString integrityProblem(Database& db) const;
    // The names of the database's triggers and of its views.
    virtual QStringList triggerNames(Database& db) const;
    virtual QStringList viewNames(Database& db) const;
    // Takes the database for this connection alone until it closes: no other connection can
    // read it or open it meanwhile, and no log file is left beside it. Throws DbError (Busy)
    // while another connection has the database open.
    virtual void lockExclusively(Database& db) const;

    // Another database file on the same connection under `alias` (only where attachesFiles()),
    // and what the template merge asks of it ("main" is the connection's own database).
    virtual bool attachesFiles() const { return false; }
    virtual void attach(Database& db, const QString& file, const QString& alias) const;
    virtual void detach(Database& db, const QString& alias) const;
    virtual bool hasTableIn(Database& db, const QString& alias, const QString& table) const;
    // The statement that creates the table (name and collations as stored).
    virtual QString tableStatementIn(Database& db, const QString& alias,
                                     const QString& table) const;
    // Name and creating statement of each index of the table that was made by a statement.
    virtual QVector<std::pair<QString, QString>>
    indexStatementsIn(Database& db, const QString& alias, const QString& table) const;
    virtual bool hasIndexIn(Database& db, const QString& alias, const QString& index) const;
    virtual QStringList columnsIn(Database& db, const QString& alias, const QString& table) const;

    // Names come from the schema catalogue or the code; they are still checked, because they
    // are written into statement text: letters (any alphabet), digits and '_', no leading digit.
    static bool isValidName(const QString& name);
    static void requireValidName(const QString& name);

protected:
    // The kind of an engine failure that is no statement's fault (a full disk, a read-only
    // database, a lost connection), read from the engine's code; General for any other.
    virtual DbError::Kind engineFailure(const QSqlError&) const { return DbError::Kind::General; }
    // The engine's own column types. A field type it does not list has the type both engines
    // spell the same way (INTEGER, SMALLINT, DOUBLE PRECISION, BOOLEAN, DATE, TIME).
    virtual std::span<const ColumnType> columnTypes() const = 0;
};
