#include "platform/db/Database.h"

#include "platform/db/EngineFailureText.h"
#include "platform/sys/WholeFile.h"

#include <QAbstractEventDispatcher>
#include <QAtomicInt>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace {

Database::TraceHook& traceHook() {
    static Database::TraceHook hook;
    return hook;
}

// Runs the prepared query, or `sql` as it stands, and tells the trace hook how long it took.
bool runTraced(QSqlQuery& q, const QString& sql, bool direct) {
    if (!traceHook())
        return direct ? q.exec(sql) : q.exec();
    QElapsedTimer clock;
    clock.start();
    const bool ok = direct ? q.exec(sql) : q.exec();
    traceHook()(sql, clock.nsecsElapsed());
    return ok;
}

QString newConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("skole-db-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Counts the passes of the program's main event loop (waiting for the user, or looking for his
// input while a message or a progress bar is shown): a statement after the count moved belongs
// to another of the user's actions than one before it.
std::atomic<quint64>& userTurn() {
    static std::atomic<quint64> turn{1};
    return turn;
}

// The turn in which an automatic reconnect last failed: until the loop has passed since, a
// connection that failed within kReconnectPauseMs does not try again.
std::atomic<quint64>& failedReconnectTurn() {
    static std::atomic<quint64> turn{0};
    return turn;
}

// The values bound to the statement this thread runs, so that a failure can name their field.
thread_local const QVariantList* boundValues = nullptr;

class BoundValues {
public:
    explicit BoundValues(const QVariantList& values) : m_before(boundValues) {
        boundValues = &values;
    }
    ~BoundValues() { boundValues = m_before; }
    BoundValues(const BoundValues&) = delete;
    BoundValues& operator=(const BoundValues&) = delete;

private:
    const QVariantList* m_before;
};

// What the user is told when a lost connection could not be opened again.
DbError noContact(const DbError& e) {
    return DbError(dbMessagesNynorsk()
                       ? QStringLiteral("Får ikkje kontakt med databasetenaren, og endringa "
                                        "vart ikkje lagra. Prøv igjen om litt.")
                       : QStringLiteral("Får ikke kontakt med databasetjeneren, og endringen "
                                        "ble ikke lagret. Prøv igjen om litt."),
                   DbError::Kind::ConnectionLost, e.detail());
}

// A failure of the statement itself that found the connection gone (not of an attempt to open
// it again, nor the pause after one): its detail ends with the statement.
bool statementMetLoss(const DbError& e, const QString& sql) {
    return e.kind() == DbError::Kind::ConnectionLost &&
           e.detail().endsWith(QStringLiteral(" [") + sql + u']');
}

void countUserTurns() {
    static std::atomic<bool> counting{false};
    QCoreApplication* app = QCoreApplication::instance();
    if (counting || !app || QThread::currentThread() != app->thread())
        return;
    QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance(app->thread());
    if (!loop)
        return;
    // Not only when it blocks: a loop that looks for input and finds none (processEvents()
    // while a message is shown, a test's wait) has given the user his turn as well.
    const auto nextTurn = [] { ++userTurn(); };
    QObject::connect(loop, &QAbstractEventDispatcher::aboutToBlock, loop, nextTurn);
    QObject::connect(loop, &QAbstractEventDispatcher::awake, loop, nextTurn);
    counting = true;
}

// A too-long text's message with the field named as the catalogue spells it (see below).
DbError withFieldNamed(const DbError& error, const QString& sql, const QVariantList& values);

// A statement that changes nothing, so that running it again after a lost connection can't
// store anything twice.
bool harmlessToRepeat(const QString& sql) {
    static const char* const kVerbs[] = {"BEGIN", "SET", "SELECT", "SHOW"};
    const QString head = sql.trimmed().section(u' ', 0, 0);
    for (const char* verb : kVerbs)
        if (head.compare(QString::fromUtf8(verb), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

namespace {

// Read-only use is not offered: a database file or folder that can't be written would fail at
// the first save, and opening it would leave log files beside it (owned by this user) that
// block everyone else. Asked before SQLite makes anything.
void requireWritable(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    const bool fileOk = !QFileInfo::exists(file) || mayWrite(file);
    if (fileOk && mayWrite(folder))
        return;
    throw DbError(dbMessagesNynorsk()
                      ? QStringLiteral("Databasen %1 kan ikkje skrivast til: fila eller mappa er "
                                       "skrivebeskytta. Be om skrivetilgang før du loggar på.")
                            .arg(file)
                      : QStringLiteral("Databasen %1 kan ikke skrives til: filen eller mappen er "
                                       "skrivebeskyttet. Be om skrivetilgang før du logger på.")
                            .arg(file),
                  DbError::Kind::ReadOnly, fileOk ? folder : file);
}

} // namespace

QString ConnectionParams::sqliteFile() const {
    return QDir(dataFolder).filePath(QString::fromUtf8(kSqliteFile));
}

void Database::setTraceHook(TraceHook hook) {
    traceHook() = std::move(hook);
}

Database::Database() : m_name(newConnectionName()) {}

Database::~Database() {
    close();
}

const SqlDialect& Database::dialect() const {
    if (!m_dialect)
        throw DbError(QStringLiteral("Databasen er ikke åpnet."), DbError::Kind::NotOpen);
    return *m_dialect;
}

QSqlDatabase Database::connection() const {
    return QSqlDatabase::database(m_name, false);
}

bool Database::isOpen() const {
    return QSqlDatabase::contains(m_name) && connection().isOpen();
}

void Database::open(const ConnectionParams& params) {
    close();
    // A connection asked for is tried at once, whatever failed before; a new one is not lost.
    m_lost = false;
    m_lastReconnect.invalidate();
    forgetTableInfo();
    m_params = params;
    if (m_params.kind == ServerKind::Unsettled)
        m_params.kind = ServerKind::Local;
    m_dialect = SqlDialect::create(m_params.kind);
    if (m_params.kind == ServerKind::Local)
        openSqlite();
    else
        openPostgres();
    m_dialect->configureConnection(*this);
    if (m_params.prepareOnOpen)
        prepare();
}

void Database::prepare() {
    dialect().prepareDatabase(*this);
}

void Database::openSqlite() {
    if (!QFileInfo(m_params.dataFolder).isDir())
        throw DbError(QStringLiteral("Kan ikke finne datamappen: %1").arg(m_params.dataFolder),
                      DbError::Kind::NotOpen);
    const QString file = m_params.sqliteFile();
    if (!m_params.createIfMissing && !QFileInfo(file).isFile())
        throw DbError(QStringLiteral("Finner ikke databasen %1").arg(file),
                      DbError::Kind::NoSuchDatabase);
    // An empty file holds no data; SQLite would take it for a new database and write to it.
    if (!m_params.createIfMissing && QFileInfo(file).size() == 0)
        throw DbError(QStringLiteral("Databasefilen %1 er tom.").arg(file),
                      DbError::Kind::NoSuchDatabase);
    requireWritable(file);
    QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_name);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kNormalLockWaitMs));
    if (!db.open()) {
        const QSqlError e = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(QStringLiteral("Kan ikke åpne databasen %1").arg(file),
                      DbError::Kind::NotOpen, e.text());
    }
}

void Database::openPostgres() {
    QSqlDatabase db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_name);
    db.setHostName(m_params.host);
    db.setPort(m_params.port);
    db.setDatabaseName(m_params.database);
    db.setUserName(m_params.user);
    db.setPassword(m_params.password);
    // The program's statements are short; the server's JIT only adds its compile time to them.
    db.setConnectOptions(QStringLiteral("connect_timeout=10;options='-c jit=off'"));
    if (!db.open()) {
        const QSqlError e = db.lastError();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        throw DbError(QStringLiteral("Får ikke kontakt med databasen %1 på %2")
                          .arg(m_params.database, m_params.host),
                      m_dialect->databaseMissing(m_params) ? DbError::Kind::NoSuchDatabase
                                                           : DbError::Kind::NotOpen,
                      e.text());
    }
}

void Database::close() {
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (m_depth > 0 && db.isOpen())
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        db.close();
    }
    m_depth = 0;
    m_failedAt = 0;
    m_dropped.reset();
    QSqlDatabase::removeDatabase(m_name);
}

// Asked for ("Resett DB"): tried at once, whatever failed a moment ago. Failing, the next
// statement tries again.
void Database::reconnect() {
    const ConnectionParams p = m_params;
    try {
        open(p);
    } catch (const DbError& e) {
        m_lost = true;
        if (m_params.kind != ServerKind::Remote)
            throw;
        throw noContact(e);
    }
}

void Database::fail(const QSqlError& error, const QString& sql) {
    DbError e = dialect().translateError(error, sql);
    if (e.kind() == DbError::Kind::TooLong && boundValues)
        e = withFieldNamed(e, sql, *boundValues);
    const bool lost = dialect().connectionLost(*this, error);
    if (lost) {
        m_lost = true;
        if (e.kind() != DbError::Kind::ConnectionLost)
            e = SqlDialect::engineFailureError(DbError::Kind::ConnectionLost, e.detail());
    }
    if (m_depth > 0) {
        m_failedAt = m_depth;
        if (lost || !dialect().transactionStands(*this))
            m_dropped = e;
    }
    throw e;
}

void Database::requireUsable() {
    const bool gone = m_dialect && QSqlDatabase::contains(m_name) && !connection().isOpen();
    if (m_depth > 0) {
        // The driver may find the connection closed before any statement failed on it: the
        // transaction went with it all the same.
        if (gone && !m_dropped) {
            m_lost = true;
            m_failedAt = m_depth;
            m_dropped = SqlDialect::engineFailureError(DbError::Kind::ConnectionLost,
                                                       QStringLiteral("connection closed"));
        }
        if (m_dropped)
            throw *m_dropped;
        return;
    }
    if (m_lost || gone)
        reopenLostConnection();
}

// After a failed automatic attempt, the statements of the same handler (until the program's
// loop runs again) fail at once for up to kReconnectPauseMs instead of each waiting for an
// attempt of its own: that is the only pause. The user's next action (the next save after the
// message) tries at once, and so do reconnect() ("Resett DB") and open().
void Database::reopenLostConnection() {
    if (m_lastReconnect.isValid() && failedReconnectTurn() == userTurn() &&
        m_lastReconnect.elapsed() < kReconnectPauseMs)
        throw SqlDialect::engineFailureError(DbError::Kind::ConnectionLost,
                                             QStringLiteral("reconnect"));
    try {
        reconnect();
    } catch (const DbError&) {
        m_lastReconnect.start();
        failedReconnectTurn() = userTurn().load();
        countUserTurns();
        throw;
    }
}

void Database::requireOpen() {
    requireUsable();
    if (!isOpen())
        throw DbError(QStringLiteral("Databasen er ikke åpnet."), DbError::Kind::NotOpen);
}

QSqlQuery Database::newQuery() {
    requireOpen();
    QSqlQuery q(connection());
    // Qt reads a forward-only PostgreSQL result row by row from the server, and any other
    // statement on the connection before the last row drops the rest; fetch it whole there.
    q.setForwardOnly(m_params.kind == ServerKind::Local);
    return q;
}

QSqlQuery Database::prepare(const QString& sql) {
    QSqlQuery q = newQuery();
    if (!q.prepare(sql))
        fail(q.lastError(), sql);
    return q;
}

namespace {

// Text reaches the database in composed form (NFC), however it was typed, pasted or read: "å"
// is one character, never "a" and a ring above, so that = and LIKE find what the user typed and
// a name orders beside its other spellings on both engines.
QVariant composed(const QVariant& v) {
    if (v.metaType().id() != QMetaType::QString)
        return v;
    const QString s = v.toString();
    return s.isNull() ? v : QVariant(s.normalized(QString::NormalizationForm_C));
}

// A run's values with every text composed.
QVariantList composedRow(QVariantList row) {
    for (QVariant& v : row)
        v = composed(v);
    return row;
}

// Runs `run`. A statement that can change nothing and found the connection dropped while it
// stood idle outside a transaction (a server restart) reached no one: `reopen` connects again
// at once and it runs once more. Nothing else is ever run twice.
template <typename Run, typename Reopen>
QSqlQuery againIfDroppedWhileIdle(bool stoodIdle, const QString& sql, Run run, Reopen reopen) {
    try {
        return run();
    } catch (const DbError& e) {
        if (!stoodIdle || !statementMetLoss(e, sql) || !harmlessToRepeat(sql))
            throw;
    }
    reopen();
    return run();
}

} // namespace

namespace {

template <typename Run> QSqlQuery inOwnTransaction(Database& db, Run run) {
    Transaction t(db);
    QSqlQuery q = run();
    t.commit();
    return q;
}

} // namespace

bool Database::writesAlone(const QString& sql) const {
    if (m_depth > 0 || m_params.kind != ServerKind::Remote)
        return false;
    static const char* const kVerbs[] = {"INSERT", "UPDATE", "DELETE"};
    const QString head = sql.trimmed().section(u' ', 0, 0);
    return std::any_of(std::begin(kVerbs), std::end(kVerbs), [&](const char* verb) {
        return head.compare(QString::fromUtf8(verb), Qt::CaseInsensitive) == 0;
    });
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& params) {
    if (writesAlone(sql))
        return inOwnTransaction(*this, [&] { return exec(sql, params); });
    const bool stoodIdle = m_depth == 0 && !m_lost && m_dialect;
    const auto reopen = [this] { reopenLostConnection(); };
    return againIfDroppedWhileIdle(
        stoodIdle, sql,
        [&] {
            if (params.isEmpty()) {
                // Run as it stands: PostgreSQL can't prepare every kind of statement (SET, VACUUM).
                QSqlQuery q = newQuery();
                if (!runTraced(q, sql, true))
                    fail(q.lastError(), sql);
                return q;
            }
            QSqlQuery q = prepare(sql);
            for (int i = 0; i < params.size(); ++i)
                q.bindValue(i, composed(params[i]));
            const BoundValues bound(params);
            if (!runTraced(q, sql, false))
                fail(q.lastError(), sql);
            return q;
        },
        reopen);
}

QSqlQuery Database::exec(const QString& sql, const QVariantMap& params) {
    if (writesAlone(sql))
        return inOwnTransaction(*this, [&] { return exec(sql, params); });
    const bool stoodIdle = m_depth == 0 && !m_lost && m_dialect;
    const auto reopen = [this] { reopenLostConnection(); };
    return againIfDroppedWhileIdle(
        stoodIdle, sql,
        [&] {
            QSqlQuery q = prepare(sql);
            for (auto it = params.cbegin(); it != params.cend(); ++it)
                q.bindValue(it.key().startsWith(u':') ? it.key() : u':' + it.key(),
                            composed(it.value()));
            if (!runTraced(q, sql, false))
                fail(q.lastError(), sql);
            return q;
        },
        reopen);
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    QSqlQuery q = exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

qint64 Database::insertReturningId(const QString& insertSql, const QVariantList& params) {
    // A column that does not number itself (an Id that is no key of its table) returns NULL:
    // that is a failure, never the id 0, and the row without an id is not kept.
    Transaction t(*this);
    qint64 id = 0;
    {
        QSqlQuery q = exec(insertSql, params);
        bool number = false;
        if (q.next() && q.isValid())
            id = q.value(0).toLongLong(&number);
        if (!number || id <= 0)
            throw DbError(QStringLiteral("Ny rad fikk ingen id."), DbError::Kind::General,
                          insertSql);
        while (q.next()) {
        }
        if (q.lastError().isValid())
            fail(q.lastError(), insertSql);
    }
    t.commit();
    return id;
}

qint64 Database::execMany(const QString& sql, const QVector<QVariantList>& rows) {
    return execMany(sql, rows, {});
}

qint64 Database::execMany(const QString& sql, const QVector<QVariantList>& rows,
                          const ResultReader& read) {
    return execMany(
        sql, rows.size(), [&rows](qsizetype run) { return rows[run]; }, read);
}

qint64 Database::execMany(const QString& sql, qsizetype runs, const RunValues& values,
                          const ResultReader& read) {
    if (writesAlone(sql)) {
        Transaction t(*this);
        const qint64 changed = execMany(sql, runs, values, read);
        t.commit();
        return changed;
    }
    requireOpen();
    if (const auto repeated = dialect().repeatedStatement(*this, sql))
        return runRepeated(*repeated, sql, runs, values, read);
    QSqlQuery q = prepare(sql);
    qint64 changed = 0;
    for (qsizetype run = 0; run < runs; ++run) {
        const QVariantList row = composedRow(values(run));
        for (int i = 0; i < row.size(); ++i)
            q.bindValue(i, row[i]);
        const BoundValues bound(row);
        if (!runTraced(q, sql, false))
            fail(q.lastError(), sql);
        changed += std::max(0, q.numRowsAffected());
        if (!read)
            continue;
        const int columns = q.record().count();
        QVariantList result;
        while (q.next()) {
            result.clear();
            for (int c = 0; c < columns; ++c)
                result << q.value(c);
            read(run, result);
        }
    }
    return changed;
}

qint64 Database::runRepeated(RepeatedStatement& statement, const QString& sql, qsizetype runs,
                             const RunValues& values, const ResultReader& read) {
    if (statement.error().isValid())
        fail(statement.error(), sql);
    qint64 changed = 0;
    qsizetype run = 0;
    const RepeatedStatement::RowReader readRow = [&](const QVariantList& result) {
        read(run, result);
    };
    for (; run < runs; ++run) {
        const QVariantList row = composedRow(values(run));
        const BoundValues bound(row);
        QElapsedTimer clock;
        clock.start();
        const bool ran = statement.run(row, read ? readRow : nullptr);
        if (traceHook())
            traceHook()(sql, clock.nsecsElapsed());
        if (!ran)
            fail(statement.error(), sql);
        changed += statement.rowsChanged();
    }
    return changed;
}

qint64 Database::copyRows(const QString& table, const QStringList& columns, qsizetype runs,
                          const RunValues& values) {
    SqlDialect::requireValidName(table);
    for (const QString& c : columns)
        SqlDialect::requireValidName(c);
    // All or none: a copy the engine refused half-way leaves what stood before it.
    Transaction t(*this);
    const auto copy = dialect().bulkCopy(*this, table, columns);
    if (!copy) {
        const qint64 written = execMany(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")),
                     QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
            runs, values);
        t.commit();
        return written;
    }
    const QString sql = QStringLiteral("COPY %1 (%2) FROM STDIN").arg(table, columns.join(u','));
    QElapsedTimer clock;
    clock.start();
    bool ok = !copy->error().isValid();
    for (qsizetype run = 0; ok && run < runs; ++run)
        ok = copy->add(composedRow(values(run)));
    ok = ok && copy->finish();
    if (traceHook())
        traceHook()(sql, clock.nsecsElapsed());
    if (!ok)
        fail(copy->error(), sql);
    t.commit();
    return runs;
}

void Database::runScript(const QString& script) {
    forgetTableInfo();
    for (const QString& statement : splitSqlScript(script))
        exec(statement);
}

QStringList Database::tables() {
    return dialect().tables(*this);
}

bool Database::hasTable(const QString& table) {
    for (const QString& t : tables())
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool Database::hasColumn(const QString& table, const QString& column) {
    return describeTable(table).field(column) != nullptr;
}

TableDef Database::describeTable(const QString& table) {
    SqlDialect::requireValidName(table);
    return dialect().describeTable(*this, table);
}

namespace {

Database::Catalogue& catalogue() {
    static Database::Catalogue c;
    return c;
}

// The catalogue's spelling of the table's and its fields' names, where it knows them.
TableDef spelt(TableDef def) {
    const TableDef* known = catalogue() ? catalogue()(def.name) : nullptr;
    if (!known)
        return def;
    def.name = known->name;
    for (FieldDef& f : def.fields)
        if (const FieldDef* k = known->field(f.name))
            f.name = k->name;
    return def;
}

// The column each '?' of `sql` writes to, in order: by the column list of an INSERT (its rows
// of VALUES repeat it), by "<column> = ?" elsewhere; "" where neither tells.
QStringList placeholderColumns(const QString& sql, qsizetype count) {
    static const QRegularExpression insert(
        QStringLiteral(R"(^\s*INSERT\s+INTO\s+\w+\s*\(([^)]*)\)\s*VALUES)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringList columns;
    if (const auto m = insert.match(sql); m.hasMatch()) {
        const QStringList list = m.captured(1).split(u',');
        for (qsizetype i = 0; i < count; ++i)
            columns << list[i % list.size()].trimmed();
        return columns;
    }
    static const QRegularExpression assigned(QStringLiteral(R"((\w+)\s*=\s*(?:CAST\(\s*)?$)"));
    for (qsizetype at = sql.indexOf(u'?'); at >= 0 && columns.size() < count;
         at = sql.indexOf(u'?', at + 1))
        columns << assigned.match(sql.left(at)).captured(1);
    return columns;
}

DbError withFieldNamed(const DbError& error, const QString& sql, const QVariantList& values) {
    static const QRegularExpression table(QStringLiteral(R"(^\s*(?:INSERT\s+INTO|UPDATE)\s+(\w+))"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression constraint(QStringLiteral(R"(lengde_(\w+))"));
    const TableDef* known = catalogue() ? catalogue()(table.match(sql).captured(1)) : nullptr;
    const QString what = constraint.match(error.detail()).captured(1);
    if (!known || what.isEmpty())
        return error;
    bool isWidth = false;
    const int width = what.toInt(&isWidth);
    if (!isWidth) {
        const FieldDef* f = known->field(what);
        return f ? tooLongError(f->name, 0, error.detail()) : error;
    }
    // The engine names only the width: the field is the one of that width whose value is longer.
    const QStringList columns = placeholderColumns(sql, values.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const FieldDef* f = columns[i].isEmpty() ? nullptr : known->field(columns[i]);
        if (f && f->width == width && values[i].toString().size() > width)
            return tooLongError(f->name, width, error.detail());
    }
    return error;
}

} // namespace

void Database::setCatalogue(Catalogue c) {
    catalogue() = std::move(c);
}

const TableDef& Database::tableInfo(const QString& table) {
    const QString key = table.toLower();
    auto it = m_tableInfo.find(key);
    if (it == m_tableInfo.end())
        it = m_tableInfo.insert(key, spelt(describeTable(table)));
    return *it;
}

void Database::forgetTableInfo() {
    m_tableInfo.clear();
}

void Database::createTable(const TableDef& table) {
    forgetTableInfo();
    for (const FieldDef& f : table.fields)
        dialect().prepareColumnType(*this, f);
    Transaction t(*this);
    for (const QString& statement : dialect().createTableStatements(table))
        exec(statement);
    t.commit();
}

void Database::createIndex(const QString& table, const IndexDef& index) {
    forgetTableInfo();
    exec(dialect().createIndexStatement(table, index));
}

void Database::dropIndex(const QString& table, const QString& tag) {
    forgetTableInfo();
    SqlDialect::requireValidName(table);
    SqlDialect::requireValidName(tag);
    exec(QStringLiteral("DROP INDEX IF EXISTS %1_%2").arg(table, tag));
}

bool Database::updateStatistics() noexcept {
    try {
        for (const QString& statement : dialect().statisticsStatements(tables()))
            exec(statement);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

namespace {

int& interactiveWait() {
    static int seconds = 30;
    return seconds;
}

bool hasWindows() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

} // namespace

void Database::setLockWait(int milliseconds) {
    dialect().setLockWait(*this, milliseconds);
}

void Database::setInteractiveWaitSeconds(int seconds) {
    interactiveWait() = qBound(1, seconds, kMaxInteractiveWaitSeconds);
}

int Database::interactiveWaitSeconds() {
    return interactiveWait();
}

InteractiveWait::InteractiveWait(Database& db) : m_db(db) {
    m_db.setLockWait(Database::interactiveWaitSeconds() * 1000);
    m_cursor = hasWindows();
    if (m_cursor)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

InteractiveWait::~InteractiveWait() {
    if (m_cursor)
        QGuiApplication::restoreOverrideCursor();
    try {
        if (m_db.isOpen())
            m_db.setLockWait(Database::kNormalLockWaitMs);
    } catch (const DbError&) {
        // The connection is gone; a new one starts with the normal wait.
    }
}

void Database::begin() {
    if (m_depth == 0) {
        m_failedAt = 0;
        exec(dialect().beginStatement());
    } else {
        exec(QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
    }
    ++m_depth;
}

void Database::commit() {
    if (m_depth <= 0)
        return;
    --m_depth;
    if (m_dropped) {
        const DbError reason = *m_dropped;
        if (m_depth == 0)
            m_dropped.reset();
        throw reason;
    }
    if (m_depth > 0) {
        exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_depth));
        return;
    }
    if (m_failedAt > 0 && dialect().failureAbortsTransaction()) {
        m_failedAt = 0;
        exec(QStringLiteral("ROLLBACK"));
        throw DbError(QStringLiteral("En feil underveis stoppet lagringen, og ingenting ble "
                                     "lagret."),
                      DbError::Kind::General, QStringLiteral("COMMIT"));
    }
    try {
        exec(QStringLiteral("COMMIT"));
    } catch (const DbError&) {
        // A commit that failed (a full disk while writing the log, say) and left the
        // transaction open is ended here, so the next unit of work does not begin inside it.
        if (isOpen() && dialect().transactionStands(*this) && !dialect().failureAbortsTransaction())
            QSqlQuery(connection()).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

void Database::rollback() {
    if (m_depth <= 0)
        return;
    --m_depth;
    // The level rolled back takes its failure with it (a savepoint undoes the spoiling too).
    if (m_failedAt > m_depth)
        m_failedAt = 0;
    if (m_dropped) {
        // The engine has rolled back already; there is no savepoint left to return to.
        if (m_depth == 0)
            m_dropped.reset();
        return;
    }
    if (m_depth == 0) {
        exec(QStringLiteral("ROLLBACK"));
    } else {
        exec(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(m_depth));
        exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_depth));
    }
}

Transaction::~Transaction() {
    if (m_done)
        return;
    try {
        m_db.rollback();
    } catch (const DbError&) {
        // The connection is gone; the engine has rolled back on its own.
    }
}

void Transaction::commit() {
    m_done = true;
    m_db.commit();
}

QStringList splitSqlScript(const QString& script) {
    QStringList statements;
    QString current;
    enum class State { Normal, Single, Double, LineComment, BlockComment } state = State::Normal;
    const qsizetype n = script.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script[i];
        const QChar next = i + 1 < n ? script[i + 1] : QChar();
        switch (state) {
        case State::Normal:
            if (c == u';') {
                if (!current.trimmed().isEmpty())
                    statements << current.trimmed();
                current.clear();
                continue;
            }
            if (c == u'\'')
                state = State::Single;
            else if (c == u'"')
                state = State::Double;
            else if (c == u'-' && next == u'-')
                state = State::LineComment;
            else if (c == u'/' && next == u'*')
                state = State::BlockComment;
            break;
        case State::Single:
            if (c == u'\'')
                state = State::Normal; // a doubled quote re-enters at once
            break;
        case State::Double:
            if (c == u'"')
                state = State::Normal;
            break;
        case State::LineComment:
            if (c == u'\n')
                state = State::Normal;
            break;
        case State::BlockComment:
            if (c == u'*' && next == u'/') {
                current += c;
                current += next;
                ++i;
                state = State::Normal;
                continue;
            }
            break;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        statements << current.trimmed();
    return statements;
}
