#include "TestDb.h"

#include "platform/db/Dialect.h"
#include "platform/sys/PasswordHash.h"
#include "schema/TemplateData.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace TestDb {

namespace {

QHash<QString, QString> pgSettings() {
    QHash<QString, QString> s;
    const QString spec = qEnvironmentVariable("SKOLE_TEST_PG");
    for (const QString& part : spec.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        if (eq > 0)
            s.insert(part.left(eq), part.mid(eq + 1));
    }
    return s;
}

ConnectionParams pgParams(const QString& database) {
    const auto s = pgSettings();
    ConnectionParams p;
    p.kind = ServerKind::Remote;
    p.host = s.value(QStringLiteral("host"), QStringLiteral("localhost"));
    p.port = s.value(QStringLiteral("port"), QStringLiteral("5432")).toInt();
    p.user = s.value(QStringLiteral("user"), QStringLiteral("postgres"));
    p.password = s.value(QStringLiteral("password"));
    p.database = database;
    return p;
}

// The connection to the server's maintenance database, opened on first use.
QSqlDatabase adminDb() {
    const QString name = QStringLiteral("skole-test-admin");
    QSqlDatabase admin = QSqlDatabase::contains(name)
                             ? QSqlDatabase::database(name)
                             : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    if (!admin.isOpen()) {
        if (!postgresConfigured())
            qFatal("Ingen PostgreSQL-server for testene (SKOLE_TEST_PG): testen må hente motoren "
                   "med QFETCH_ENGINE eller REQUIRE_ENGINE, så hoppes raden over");
        const ConnectionParams p = pgParams(QStringLiteral("postgres"));
        admin.setHostName(p.host);
        admin.setPort(p.port);
        admin.setUserName(p.user);
        admin.setPassword(p.password);
        admin.setDatabaseName(p.database);
        if (!admin.open())
            qFatal("PostgreSQL: %s", qPrintable(admin.lastError().text()));
    }
    return admin;
}

// Runs one statement on the maintenance database; true when it gave a row.
bool adminExec(const QString& sql) {
    QSqlQuery q(adminDb());
    if (!q.exec(sql))
        qFatal("PostgreSQL: %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q.next();
}

QString newPgName() {
    static QAtomicInt counter;
    return QStringLiteral("skole_test_%1_%2")
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1));
}

// Runs one statement on the maintenance database and reports whether it ran.
bool adminTry(const QString& sql) {
    QSqlQuery q(adminDb());
    return q.exec(sql);
}

// The template is written once per build of a test program, into a database named after that
// build, and serves as PostgreSQL's template for every scratch database that wants one. Every
// test class of the program runs as a process of its own, so the first one writes it and the
// others find it; templates of the program's earlier builds are dropped then.
class PgTemplate {
public:
    const QString& name() {
        if (m_name.isEmpty())
            m_name = findOrWrite();
        return m_name;
    }

private:
    static QString programKey() {
        const QFileInfo program(QCoreApplication::applicationFilePath());
        const auto hash = [](const QString& text) {
            return QString::fromUtf8(
                QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(10));
        };
        return QStringLiteral("skole_test_mal_%1_").arg(hash(program.canonicalFilePath())) +
               hash(QStringLiteral("%1 %2 %3")
                        .arg(program.size())
                        .arg(program.lastModified().toMSecsSinceEpoch())
                        .arg(QStringLiteral(SKOLE_REFERENCE_DIR)));
    }

    static QString findOrWrite() {
        const QString name = programKey();
        const QString program = name.left(name.lastIndexOf(u'_') + 1);
        adminExec(QStringLiteral("SELECT pg_advisory_lock(hashtext('%1'))").arg(program));
        if (!adminExec(
                QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(name))) {
            // Written under a name of its own and renamed when whole, so a run stopped halfway
            // leaves nothing another run would take for a template.
            const QString draft = newPgName() + QStringLiteral("_utkast");
            adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                     "LOCALE 'C.UTF-8'")
                          .arg(draft));
            {
                Database db;
                db.open(pgParams(draft));
                Schema::writeTemplate(db, QStringLiteral(SKOLE_SOURCE_DIR "/schema/reference"),
                                      QStringLiteral(SKOLE_REFERENCE_DIR));
            }
            adminExec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(draft, name));
            dropEarlierBuilds(program, name);
        }
        adminExec(QStringLiteral("SELECT pg_advisory_unlock(hashtext('%1'))").arg(program));
        return name;
    }

    // An earlier build's template may still be copied by a run of that build; such a drop
    // fails and is left for the next build.
    static void dropEarlierBuilds(const QString& program, const QString& current) {
        QSqlQuery q(adminDb());
        q.exec(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE '%1%%' "
                              "AND datname <> '%2'")
                   .arg(program, current));
        QStringList earlier;
        while (q.next())
            earlier << q.value(0).toString();
        for (const QString& old : std::as_const(earlier))
            adminTry(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(old));
    }

    QString m_name;
};

// A copy of the source's files (PostgreSQL 15 and later): far less work for the server than
// writing every page of the copy to its log.
QString copyStrategy() {
    static const QString clause = [] {
        QSqlQuery q(adminDb());
        const bool fileCopy = q.exec(QStringLiteral("SHOW server_version_num")) && q.next() &&
                              q.value(0).toInt() >= 150000;
        return fileCopy ? QStringLiteral(" STRATEGY FILE_COPY") : QString();
    }();
    return clause;
}

PgTemplate& pgTemplate() {
    static PgTemplate t;
    return t;
}

} // namespace

bool postgresConfigured() {
    return !qEnvironmentVariableIsEmpty("SKOLE_TEST_PG");
}

void addEngineColumn() {
    QTest::addColumn<ServerKind>("engine");
}

bool engineRuns(ServerKind kind, const char* file, int line) {
    if (kind == ServerKind::Local || postgresConfigured())
        return true;
    static const char reason[] = "Ingen PostgreSQL-server for testene (SKOLE_TEST_PG)";
    if (qEnvironmentVariableIsEmpty("SKOLE_TEST_PG_KREVES"))
        QTest::qSkip(reason, file, line);
    else
        QTest::qFail(reason, file, line);
    return false;
}

void addEngineRow(const char* name, ServerKind kind) {
    QTest::newRow(name) << kind;
}

void addEngineRows() {
    addEngineColumn();
    addEngineRow("sqlite", ServerKind::Local);
    addEngineRow("postgresql", ServerKind::Remote);
}

void addEngineCases(const std::function<void(const EngineRow& row)>& cases) {
    for (const auto& [engine, kind] :
         {std::pair{"sqlite", ServerKind::Local}, std::pair{"postgresql", ServerKind::Remote}}) {
        cases([engine = engine, kind = kind](const char* name) -> QTestData& {
            return QTest::newRow(QByteArray(engine).append(": ").append(name).constData()) << kind;
        });
    }
}

QString templateFile() {
    return qEnvironmentVariable("SKOLE_TEMPLATE");
}

Scratch::Scratch(ServerKind kind, Content content) : m_db(std::make_unique<Database>()) {
    if (kind == ServerKind::Remote) {
        m_pgName = newPgName();
        const QString source =
            content == Content::Template ? pgTemplate().name() : QStringLiteral("template0");
        adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 ENCODING 'UTF8' "
                                 "LOCALE 'C.UTF-8'%3")
                      .arg(m_pgName, source, copyStrategy()));
        m_params = pgParams(m_pgName);
    } else {
        m_params.kind = ServerKind::Local;
        m_params.dataFolder = m_dir.path();
        m_params.createIfMissing = content == Content::Empty;
        if (content == Content::Template && !QFile::copy(templateFile(), m_params.sqliteFile()))
            qFatal("Finner ikke maldatabasen %s", qPrintable(templateFile()));
    }
    m_db->open(m_params);
}

Scratch::Scratch(const QString& sqliteFile) : m_db(std::make_unique<Database>()) {
    m_params.kind = ServerKind::Local;
    m_params.dataFolder = m_dir.path();
    if (!QFile::copy(sqliteFile, m_params.sqliteFile()))
        qFatal("Finner ikke databasen %s", qPrintable(sqliteFile));
    QFile::setPermissions(m_params.sqliteFile(), QFile::ReadOwner | QFile::WriteOwner);
    m_db->open(m_params);
}

Scratch::Scratch(const ServerCopy& source) : m_db(std::make_unique<Database>()) {
    m_pgName = newPgName();
    adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2%3")
                  .arg(m_pgName, source.database, copyStrategy()));
    m_params = pgParams(m_pgName);
    m_db->open(m_params);
}

bool serverHasDatabase(const QString& name) {
    if (!postgresConfigured())
        return false;
    SqlDialect::requireValidName(name);
    return adminExec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(name));
}

const QString& passwordHash(const QString& password) {
    static QHash<QString, QString> made;
    auto it = made.find(password);
    if (it == made.end())
        it = made.insert(password, PasswordHash::hash(password));
    return *it;
}

Scratch::~Scratch() {
    m_db.reset();
    if (!m_pgName.isEmpty())
        adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgName));
}

ServerDatabaseInCtype::ServerDatabaseInCtype(const QString& ctype)
    : m_params(pgParams(newPgName())) {
    SqlDialect::requireValidName(ctype);
    adminExec(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                             "LC_COLLATE '%2' LC_CTYPE '%2'")
                  .arg(m_params.database, ctype));
}

ServerDatabaseInCtype::~ServerDatabaseInCtype() {
    adminExec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_params.database));
}

QStringList rowTexts(Database& db, const QString& sql, const QVariantList& values) {
    QSqlQuery q = db.exec(sql, values);
    QStringList rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            row << (v.typeId() == QMetaType::QDate ? v.toDate().toString(Qt::ISODate)
                                                   : v.toString());
        }
        rows << row.join(u'|');
    }
    return rows;
}

void execElsewhere(Database& db, const QString& sql, const QVariantList& values) {
    Database andre;
    andre.open(db.params());
    andre.exec(sql, values);
}

} // namespace TestDb
