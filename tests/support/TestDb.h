#pragma once

// Databases for tests: SQLite always; PostgreSQL as well when SKOLE_TEST_PG names a server
// ("host=<socket folder or host> port=<port> user=<user>", set by scripts/test).
// Every engine gets its rows whether or not a server is there: a test fetches its engine with
// QFETCH_ENGINE (or asks with REQUIRE_ENGINE), which skips a PostgreSQL row without a server and
// says why, so that a run on SQLite alone shows what it left out. Where SKOLE_TEST_PG_KREVES
// is set (scripts/test) such a row fails instead.

#include "platform/db/Database.h"

#include <QTemporaryDir>
#include <QTestData>

#include <functional>

#include <memory>

Q_DECLARE_METATYPE(ServerKind)

namespace TestDb {

bool postgresConfigured();
// Whether a test on `kind` can run here; when not, the test is marked skipped (or failed, where
// a server is required) at file:line and must return.
bool engineRuns(ServerKind kind, const char* file, int line);
// The column "engine"; one row named `name` on `kind`; or the column with a row per engine.
void addEngineColumn();
void addEngineRow(const char* name, ServerKind kind);
void addEngineRows();
// Table-driven cases on every engine: `cases` is run once per engine, and each call of its
// `row("case")` starts the row "<engine>: case" with the engine column filled in; the test's
// own columns follow. Add the engine column first.
using EngineRow = std::function<QTestData&(const char* name)>;
void addEngineCases(const std::function<void(const EngineRow& row)>& cases);

// One fresh database of its own, removed again at the end of the test.
class Scratch {
public:
    enum class Content { Empty, Template };
    explicit Scratch(ServerKind kind, Content content = Content::Empty);
    // A copy of the SQLite database `sqliteFile` (the benches' generated municipality).
    explicit Scratch(const QString& sqliteFile);
    // A copy of the server's database `database` (PostgreSQL's generated municipality).
    struct ServerCopy {
        QString database;
    };
    explicit Scratch(const ServerCopy& source);
    ~Scratch();

    Database& db() { return *m_db; }
    const ConnectionParams& params() const { return m_params; }
    // The data folder of a LOCAL database (also made for REMOTE, for files beside it).
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    ConnectionParams m_params;
    std::unique_ptr<Database> m_db;
    QString m_pgName;
};

// An empty database of its own on the test server in the character type `ctype` (as createdb
// makes one on a server whose default locale is that), dropped again at the end of the test.
// Nothing is opened on it.
class ServerDatabaseInCtype {
public:
    explicit ServerDatabaseInCtype(const QString& ctype);
    ~ServerDatabaseInCtype();
    ServerDatabaseInCtype(const ServerDatabaseInCtype&) = delete;
    ServerDatabaseInCtype& operator=(const ServerDatabaseInCtype&) = delete;

    const ConnectionParams& params() const { return m_params; }

private:
    ConnectionParams m_params;
};

// The template database written by the build.
QString templateFile();
// Whether the PostgreSQL server of the tests has a database of that name.
bool serverHasDatabase(const QString& name);

// A stored password hash for `password`, made once per program run: a fixture's accounts need
// a real hash, and making one costs as much as a log-on does.
const QString& passwordHash(const QString& password);

// One text per row of `sql`: the columns joined by "|", dates as yyyy-mm-dd, null as "".
QStringList rowTexts(Database& db, const QString& sql, const QVariantList& values = {});

// Runs `sql` over a connection of its own to the database of `db`: another workstation's write,
// committed when it returns.
void execElsewhere(Database& db, const QString& sql, const QVariantList& values = {});

} // namespace TestDb

// Returns from the test function when it cannot run on `kind` here (see TestDb::engineRuns).
#define REQUIRE_ENGINE(kind)                                                                       \
    do {                                                                                           \
        if (!TestDb::engineRuns((kind), __FILE__, __LINE__))                                       \
            return;                                                                                \
    } while (false)

// QFETCH of the engine column, returning when that engine cannot run here.
#define QFETCH_ENGINE(name)                                                                        \
    QFETCH(ServerKind, name);                                                                      \
    REQUIRE_ENGINE(name)
