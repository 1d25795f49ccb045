#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/PostgresCopy.h"

#include <QAtomicInt>
#include <QHash>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// The key of the upgrade's advisory lock; any constant that no other part of the program uses.
constexpr qint64 kUpgradeLockKey = 0x4f52565350474431; // "ORVSPGD1"
// The database every server has, asked when another database can't be reached.
constexpr auto kMaintenanceDatabase = "postgres";
// SQLSTATE undefined_database.
constexpr auto kUndefinedDatabase = "3D000";
// SQLSTATE unique_violation.
constexpr auto kUniqueViolation = "23505";

// libpq's texts for a connection that broke under a statement.
bool saysConnectionGone(const QString& text) {
    static const char* const kTexts[] = {"server closed the connection unexpectedly",
                                         "no connection to the server",
                                         "could not receive data from server",
                                         "could not send data to server",
                                         "connection to server was lost",
                                         "terminating connection"};
    for (const char* t : kTexts)
        if (text.contains(QString::fromUtf8(t), Qt::CaseInsensitive))
            return true;
    return false;
}

// PostgreSQL folds unquoted names to lower case, ASCII letters only.
QString folded(const QString& name) {
    QString out = name;
    for (QChar& c : out)
        if (c.unicode() < 128)
            c = c.toLower();
    return out;
}

bool typeExists(Database& db, const QString& name) {
    return !db.scalar(QStringLiteral("SELECT 1 FROM pg_type WHERE typname = ?"), {name}).isNull();
}

// Whether the type is there after a failed statement; false also when the server can't say (in
// a transaction the failure spoils every later statement), so that the first failure is the one
// reported, not "current transaction is aborted".
bool typeExistsAfterFailure(Database& db, const QString& name) {
    try {
        return typeExists(db, name);
    } catch (const DbError&) {
        return false;
    }
}

// Runs a statement that creates a shared object; another client may have created it at the
// same moment, which is fine as long as it exists afterwards.
void createShared(Database& db, const QString& statement, const QString& typeName = QString()) {
    try {
        db.exec(statement);
    } catch (const DbError&) {
        if (typeName.isEmpty() || !typeExistsAfterFailure(db, typeName))
            throw;
    }
}

// What a database has of what the program's text columns need, asked in one statement: whether
// it folds Æ, Ø and Å (citext folds case by the database's own character type: under the C type
// "Æ" and "æ" are two letters, and a name looked up in capitals is not found), and which of the
// shared objects are made already.
struct TextSupport {
    bool foldsNorwegian = true;
    QString name, ctype, encoding;
    bool citext = false, norsk = false, memo = false;
};

TextSupport textSupport(Database& db) {
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT lower(CAST(? AS text)) = CAST(? AS text), current_database(), "
                       "datctype, pg_encoding_to_char(encoding), "
                       "EXISTS (SELECT 1 FROM pg_type WHERE typname = 'citext'), "
                       "EXISTS (SELECT 1 FROM pg_collation WHERE collname = 'norsk'), "
                       "EXISTS (SELECT 1 FROM pg_type WHERE typname = 'memo') "
                       "FROM pg_database WHERE datname = current_database()"),
        {QStringLiteral("ÆØÅÉ"), QStringLiteral("æøåé")});
    TextSupport t;
    if (q.next())
        t = {q.value(0).toBool(),   q.value(1).toString(), q.value(2).toString(),
             q.value(3).toString(), q.value(4).toBool(),   q.value(5).toBool(),
             q.value(6).toBool()};
    return t;
}

// The type is fixed when the database is made, so one that can't fold is refused, before
// anything is made in it, with what to do.
[[noreturn]] void refuseWithoutNorwegianFolding(const TextSupport& t) {
    const QString howTo =
        QStringLiteral("createdb --template=template0 --encoding=UTF8 --locale=C.UTF-8 ") + t.name;
    const QString message =
        dbMessagesNynorsk()
            ? QStringLiteral("Databasen «%1» kan ikkje samanlikne norsk tekst: han er laga med "
                             "teikntypen «%2» og teiknsettet %3, der «Æ» og «æ» er ulike "
                             "bokstavar. Lag databasen på nytt med UTF8 og ein teikntype som "
                             "kjenner æ, ø og å (til dømes «%4»).")
            : QStringLiteral("Databasen «%1» kan ikke sammenligne norsk tekst: den er laget med "
                             "tegntypen «%2» og tegnsettet %3, der «Æ» og «æ» er forskjellige "
                             "bokstaver. Lag databasen på nytt med UTF8 og en tegntype som "
                             "kjenner æ, ø og å (for eksempel «%4»).");
    throw DbError(message.arg(t.name, t.ctype, t.encoding, howTo), DbError::Kind::Unsuitable,
                  QStringLiteral("LC_CTYPE=%1 ENCODING=%2").arg(t.ctype, t.encoding));
}

class PostgresDialect final : public SqlDialect {
public:
    ServerKind kind() const override { return ServerKind::Remote; }
    // The server answers COMMIT on a spoilt transaction with a silent ROLLBACK.
    bool failureAbortsTransaction() const override { return true; }

    bool isUniqueViolation(const QSqlError& error) const override {
        return error.nativeErrorCode() == QString::fromUtf8(kUniqueViolation);
    }
    QString driverName() const override { return QStringLiteral("QPSQL"); }

    std::unique_ptr<BulkCopy> bulkCopy(Database& db, const QString& table,
                                       const QStringList& columns) const override {
        const QVariant handle = db.connection().driver()->handle();
        // Qt names the type by libpq's struct or by its typedef, by version.
        const QByteArray type = handle.typeName();
        if (type != "PGconn*" && type != "pg_conn*")
            return nullptr;
        return postgresBulkCopy(*static_cast<pg_conn* const*>(handle.constData()), table, columns);
    }

    QString typedPlaceholder(const FieldDef& field) const override {
        const QString type =
            field.type == FieldType::AutoInc ? QStringLiteral("INTEGER") : columnType(field);
        return QStringLiteral("CAST(? AS %1)").arg(type);
    }

    // citext compares without case; as text, under a deterministic collation, it is exact.
    QString sameTextCondition(const QString& column) const override {
        return nfcExpression(column) + QStringLiteral(" IS NOT DISTINCT FROM CAST(? AS text)");
    }
    QString nfcExpression(const QString& column) const override {
        return QStringLiteral("normalize(CAST(%1 AS text), NFC)").arg(column);
    }
    QString notNfcCondition(const QString& column) const override {
        return QStringLiteral("CAST(%1 AS text) IS NOT NFC NORMALIZED").arg(column);
    }

    // By SQLSTATE: class 53 is the server's lack of resources (53100 a full disk), 25006 a
    // read-only transaction (a standby or default_transaction_read_only), class 08 and 57P0x a
    // connection broken or ended by the server. A server that stops at once (or dies) says
    // nothing: libpq's own words, without a SQLSTATE, tell the connection is gone.
    DbError::Kind engineFailure(const QSqlError& error) const override {
        const QString state = error.nativeErrorCode();
        if (state.isEmpty() && saysConnectionGone(error.text()))
            return DbError::Kind::ConnectionLost;
        if (state.startsWith(u"53"))
            return DbError::Kind::DiskFull;
        if (state == u"25006")
            return DbError::Kind::ReadOnly;
        if (state.startsWith(u"08") || state.startsWith(u"57P0"))
            return DbError::Kind::ConnectionLost;
        return DbError::Kind::General;
    }

    // A failed statement spoils the transaction but leaves it standing (a ROLLBACK ends it);
    // only a lost connection takes it away.
    bool transactionStands(Database& db) const override { return db.isOpen(); }

    // The driver reports the connection open only while libpq's status is good.
    bool connectionLost(Database& db, const QSqlError& error) const override {
        return !db.isOpen() || engineFailure(error) == DbError::Kind::ConnectionLost;
    }

    // round() of a double breaks ties as the platform's rint does: a tie is settled here.
    QString roundHalfEvenExpression(const QString& number) const override {
        const QString x = QStringLiteral("COALESCE(CAST(%1 AS DOUBLE PRECISION), 0)").arg(number);
        return QStringLiteral("(CASE WHEN abs(%1 - trunc(%1)) = 0.5 THEN 2 * round(%1 / 2) ELSE "
                              "round(%1) END)")
            .arg(x);
    }
    QString birthDigitsExpression(const QString& date) const override {
        return QStringLiteral("COALESCE(to_char(%1, 'DDMMYY'), '')").arg(date);
    }

    void configureConnection(Database& db) const override {
        db.exec(QStringLiteral("SET client_min_messages = warning"));
        db.exec(QStringLiteral("SET lock_timeout = '5s'"));
    }

    // Text columns are citext (case-insensitive equality and LIKE) in the ICU collation of
    // Greenlandic, which orders æ, ø, å after z like Norwegian but, unlike the Norwegian and
    // Danish ones, does not read "aa" as "å". citext folds case before it compares, so the
    // locale's one Greenlandic rule (a capital "K'" after Q) never applies. SQLite's NORSK and
    // the grids use the same rules without that one (NorwegianText), so both engines give one
    // order. One domain per width enforces the width.
    void prepareDatabase(Database& db) const override {
        const TextSupport t = textSupport(db);
        if (!t.foldsNorwegian)
            refuseWithoutNorwegianFolding(t);
        if (!t.citext)
            createShared(db, QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"),
                         QStringLiteral("citext"));
        if (!t.norsk)
            createShared(db, QStringLiteral("CREATE COLLATION IF NOT EXISTS norsk "
                                            "(provider = icu, locale = 'kl')"));
        if (!t.memo)
            createShared(db, QStringLiteral("CREATE DOMAIN memo AS citext COLLATE norsk"),
                         QStringLiteral("memo"));
    }

    // A text column's type is the domain of its width.
    void prepareColumnType(Database& db, const FieldDef& f) const override {
        const QString domain = columnType(f);
        if (!f.isText() || typeExists(db, domain))
            return;
        createShared(db,
                     QStringLiteral("CREATE DOMAIN %1 AS citext COLLATE norsk CONSTRAINT "
                                    "lengde_%2 CHECK (char_length(VALUE) <= %2)")
                         .arg(domain)
                         .arg(f.width),
                     domain);
    }

    void setLockWait(Database& db, int milliseconds) const override {
        // SET takes no bound values; the number is formatted here, never user text.
        db.exec(QStringLiteral("SET lock_timeout = %1").arg(milliseconds));
    }

    // The program's own tables by name: a plain ANALYZE also walks the server's catalogues and
    // warns once for each that only a superuser may analyse.
    QStringList statisticsStatements(const QStringList& tables) const override {
        QStringList own;
        for (const QString& table : tables)
            if (isValidName(table)) // a table made by hand with another name is not ours
                own << table;
        if (own.isEmpty())
            return {};
        return {QStringLiteral("ANALYZE ") + own.join(QStringLiteral(", "))};
    }
    QHash<QString, qint64> rowsWrittenInTransaction(Database& db) const override {
        QHash<QString, qint64> written;
        QSqlQuery q = db.exec(QStringLiteral(
            "SELECT relname, n_tup_ins + n_tup_upd + n_tup_del FROM pg_stat_xact_user_tables "
            "WHERE schemaname = current_schema() AND n_tup_ins + n_tup_upd + n_tup_del > 0"));
        while (q.next())
            written.insert(q.value(0).toString(), q.value(1).toLongLong());
        return written;
    }
    // A table whose statistics the write left stale by the server's own measure: the
    // autovacuum daemon analyses a table once the rows changed since the last analysis pass
    // 50 + 10 % of the rows it knew of, but up to a minute later, while the user's next screen
    // asks at once. Below that the figures it has are good enough, and a table of millions of
    // rows is not sampled again for a few thousand. (The tables written before are left to it.)
    // The sample is a tenth of the server's default (3,000 rows a table), as SQLite's analysis
    // is bounded: sorting 30,000 names of a table in the Norwegian collation took seconds for
    // each of the pupils' and guardians' name columns, and the user waited for it after an
    // import. The setting holds for the transaction the statements run in.
    QStringList statisticsAfterWrite(Database& db,
                                     const QHash<QString, qint64>& written) const override {
        constexpr qint64 kBaseRows = 50;
        constexpr double kShare = 0.1;
        const QStringList own = tables(db);
        QStringList stale;
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            if (!own.contains(it.key()) || !isValidName(it.key()))
                continue;
            const double known =
                db.scalar(QStringLiteral("SELECT reltuples FROM pg_class WHERE oid = "
                                         "to_regclass(quote_ident(?))"),
                          {it.key()})
                    .toDouble();
            if (it.value() >= kBaseRows + kShare * std::max(known, 0.0))
                stale << it.key();
        }
        if (stale.isEmpty())
            return {};
        stale.sort();
        return {QStringLiteral("SET LOCAL default_statistics_target = 10"),
                QStringLiteral("ANALYZE ") + stale.join(QStringLiteral(", "))};
    }
    // VACUUM FULL writes the table anew and builds each of its indexes anew with it.
    QStringList tablePackStatements(const QString& table) const override {
        return {QStringLiteral("VACUUM FULL %1").arg(table)};
    }

    // Transaction-level: the engine releases it at commit or rollback, also when the client dies.
    void lockForUpgrade(Database& db) const override {
        db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {kUpgradeLockKey});
    }

    // The server's refusal names a missing database only in its message, which is translated
    // by the server's locale, and the Qt driver drops the error code of a refused connection.
    // So the maintenance database is asked about the name; SQLSTATE 3D000 answers it. Its own
    // connection is plain: no session set-up may create anything there.
    bool databaseMissing(const ConnectionParams& params) const override {
        if (params.database == QString::fromUtf8(kMaintenanceDatabase))
            return false;
        static QAtomicInt teller;
        const QString navn = QStringLiteral("skole-sjekk-%1").arg(teller.fetchAndAddRelaxed(1));
        bool mangler = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(driverName(), navn);
            db.setHostName(params.host);
            db.setPort(params.port);
            db.setDatabaseName(QString::fromUtf8(kMaintenanceDatabase));
            db.setUserName(params.user);
            db.setPassword(params.password);
            db.setConnectOptions(QStringLiteral("connect_timeout=10"));
            if (db.open()) {
                QSqlQuery q(db);
                q.prepare(QStringLiteral("SELECT pg_database_size(?)"));
                q.addBindValue(params.database);
                mangler = !q.exec() &&
                          q.lastError().nativeErrorCode() == QString::fromUtf8(kUndefinedDatabase);
            }
        }
        QSqlDatabase::removeDatabase(navn);
        return mangler;
    }

    QStringList triggerNames(Database& db) const override {
        return names(db, QStringLiteral("SELECT DISTINCT trigger_name FROM "
                                        "information_schema.triggers WHERE trigger_schema = "
                                        "current_schema() ORDER BY trigger_name"));
    }

    QStringList viewNames(Database& db) const override {
        return names(db, QStringLiteral("SELECT table_name FROM information_schema.views WHERE "
                                        "table_schema = current_schema() ORDER BY table_name"));
    }

    QString tableListSql() const override {
        return QStringLiteral(
            "SELECT table_name FROM information_schema.tables WHERE table_schema = "
            "current_schema() AND table_type = 'BASE TABLE' ORDER BY table_name");
    }

    TableDef describeTable(Database& db, const QString& table) const override {
        TableDef t;
        QSqlQuery cols = db.exec(QStringLiteral("%1 AND table_name = ? ORDER BY ordinal_position")
                                     .arg(QString::fromUtf8(kColumnsSql)),
                                 {folded(table)});
        while (cols.next())
            t.fields << fieldFrom(cols);
        if (t.fields.isEmpty())
            return t;
        t.name = folded(table);
        QSqlQuery q = db.exec(QStringLiteral("%1 AND c.relname = ? ORDER BY i.relname, k.ord")
                                  .arg(QString::fromUtf8(kIndexesSql)),
                              {t.name});
        while (q.next())
            addIndexKey(t, q);
        return t;
    }

    // describeTable of every table asked for, from one read of the schema's columns and one of
    // its indexes.
    static QVector<TableDef> describeAll(Database& db, const QStringList& tables) {
        QHash<QString, TableDef> schema;
        QSqlQuery cols = db.exec(QStringLiteral("%1 ORDER BY table_name, ordinal_position")
                                     .arg(QString::fromUtf8(kColumnsSql)));
        while (cols.next()) {
            TableDef& t = schema[cols.value(5).toString()];
            t.name = cols.value(5).toString();
            t.fields << fieldFrom(cols);
        }
        QSqlQuery q = db.exec(QStringLiteral("%1 ORDER BY c.relname, i.relname, k.ord")
                                  .arg(QString::fromUtf8(kIndexesSql)));
        while (q.next()) {
            const auto t = schema.find(q.value(3).toString());
            if (t != schema.end())
                addIndexKey(*t, q);
        }
        QVector<TableDef> out;
        out.reserve(tables.size());
        for (const QString& table : tables)
            out << schema.value(folded(table));
        return out;
    }

    void alterColumn(Database& db, const QString& table, const FieldDef& column) const override {
        requireValidName(table);
        requireValidName(column.name);
        prepareColumnType(db, column);
        const QString type = columnType(column);
        db.exec(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %2::%3")
                    .arg(table, column.name, type));
    }

    void dropColumn(Database& db, const QString& table, const QString& column) const override {
        requireValidName(table);
        requireValidName(column);
        db.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column));
    }

    void resetIdentity(Database& db, const TableDef& table) const override {
        for (const FieldDef& f : table.fields) {
            if (f.type != FieldType::AutoInc)
                continue;
            db.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), "
                                   "COALESCE((SELECT MAX(%2) FROM %1), 0) + 1, false)")
                        .arg(table.name, f.name),
                    {folded(table.name), folded(f.name)});
        }
    }

protected:
    std::span<const ColumnType> columnTypes() const override { return kColumnTypes; }

private:
    static constexpr ColumnType kColumnTypes[] = {
        {FieldType::AutoInc, "INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"},
        {FieldType::Memo, "memo"},
        {FieldType::Binary, "BYTEA"},
        {FieldType::Character, "tekst{width}"},
        {FieldType::CiString, "tekst{width}"},
    };

    static QStringList names(Database& db, const QString& sql) {
        QSqlQuery q = db.exec(sql);
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    static FieldDef fieldFrom(const QSqlQuery& q) {
        FieldDef f{q.value(0).toString(), FieldType::Memo, 0, {}};
        const QString type = q.value(1).toString();
        const QString domain = q.value(2).toString();
        if (domain.startsWith(QStringLiteral("tekst"))) {
            f.type = FieldType::Character;
            f.width = domain.mid(5).toInt();
        } else if (domain == u"memo" || type == u"text" || type == u"USER-DEFINED") {
            f.type = FieldType::Memo;
        } else if (type == u"character varying" || type == u"character") {
            f.type = FieldType::Character;
            f.width = q.value(4).toInt();
        } else if (type == u"integer" || type == u"bigint") {
            f.type = q.value(3).toString() == u"YES" ? FieldType::AutoInc : FieldType::Integer;
        } else if (type == u"smallint") {
            f.type = FieldType::ShortInt;
        } else if (type == u"double precision" || type == u"real" || type == u"numeric") {
            f.type = FieldType::Double;
        } else if (type == u"boolean") {
            f.type = FieldType::Logical;
        } else if (type == u"date") {
            f.type = FieldType::Date;
        } else if (type.startsWith(QStringLiteral("time"))) {
            f.type = FieldType::Time;
        } else if (type == u"bytea") {
            f.type = FieldType::Binary;
        }
        return f;
    }

    // A table's columns (the table's name last); the caller adds the condition on the name.
    static constexpr auto kColumnsSql =
        "SELECT column_name, data_type, domain_name, is_identity, character_maximum_length, "
        "table_name FROM information_schema.columns WHERE table_schema = current_schema()";
    // The keys of a table's indexes but its primary key, one row a key: index, unique, column,
    // table; the caller adds the condition on the table and orders by index and key position.
    static constexpr auto kIndexesSql =
        "SELECT i.relname, ix.indisunique, a.attname, c.relname FROM pg_index ix "
        "JOIN pg_class c ON c.oid = ix.indrelid "
        "JOIN pg_namespace n ON n.oid = c.relnamespace "
        "JOIN pg_class i ON i.oid = ix.indexrelid "
        "CROSS JOIN LATERAL unnest(ix.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord) "
        "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = k.attnum "
        "WHERE n.nspname = current_schema() AND NOT ix.indisprimary";

    static void addIndexKey(TableDef& t, const QSqlQuery& q) {
        const QString prefix = t.name + u'_';
        const QString name = q.value(0).toString();
        const QString tag =
            name.startsWith(prefix, Qt::CaseInsensitive) ? name.mid(prefix.size()) : name;
        if (t.indexes.isEmpty() || t.indexes.back().tag != tag)
            t.indexes << IndexDef{tag, {}, q.value(1).toBool(), {}};
        t.indexes.back().keys << q.value(2).toString();
    }
};

} // namespace

std::unique_ptr<SqlDialect> createPostgresDialect() {
    return std::make_unique<PostgresDialect>();
}

QVector<TableDef> describePostgresTables(Database& db, const QStringList& tables) {
    return PostgresDialect::describeAll(db, tables);
}
