#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/text/NorwegianText.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

// ---- Functions registered on every connection -------------------------------------------

QString argText(sqlite3_value* v) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(bytes, sqlite3_value_bytes(v));
}

void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

int norskCollation(void*, int na, const void* a, int nb, const void* b) {
    return NorwegianText::compare(QString::fromUtf8(static_cast<const char*>(a), na),
                                  QString::fromUtf8(static_cast<const char*>(b), nb));
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

void lowerFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toLower());
}

void upperFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, argText(argv[0]).toUpper());
}

// X LIKE Y [ESCAPE Z] calls like(Y, X [, Z]).
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QChar escape;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1)
            return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
        escape = e.front();
    }
    sqlite3_result_int(ctx, NorwegianText::like(argText(argv[0]), argText(argv[1]), escape));
}

sqlite3* handleOf(Database& db) {
    const QVariant v = db.connection().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

void registerFunctions(Database& db) {
    sqlite3* h = handleOf(db);
    if (!h)
        throw DbError(QStringLiteral("Databasemotoren mangler."), DbError::Kind::NotOpen);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    int rc = sqlite3_create_collation(h, "NORSK", SQLITE_UTF8, nullptr, norskCollation);
    rc |= sqlite3_create_function(h, "lower", 1, flags, nullptr, lowerFunction, nullptr, nullptr);
    rc |= sqlite3_create_function(h, "upper", 1, flags, nullptr, upperFunction, nullptr, nullptr);
    rc |= sqlite3_create_function(h, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    rc |= sqlite3_create_function(h, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("Kan ikke sette opp norsk sortering i databasen."),
                      DbError::Kind::NotOpen);
}

// ---- Types ------------------------------------------------------------------------------

QString sqlType(const FieldDef& f) {
    switch (f.type) {
    case FieldType::AutoInc:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case FieldType::Integer:
        return QStringLiteral("INTEGER");
    case FieldType::ShortInt:
        return QStringLiteral("SMALLINT");
    case FieldType::Double:
        return QStringLiteral("DOUBLE PRECISION");
    case FieldType::Logical:
        return QStringLiteral("BOOLEAN");
    case FieldType::Date:
        return QStringLiteral("DATE");
    case FieldType::Time:
        return QStringLiteral("TIME");
    case FieldType::Memo:
        return QStringLiteral("TEXT COLLATE NORSK");
    case FieldType::Binary:
        return QStringLiteral("BLOB");
    case FieldType::Character:
    case FieldType::CiString:
        // The engine does not enforce a declared width; the named check does, and its name
        // lets the error say which field was too long.
        return QStringLiteral("VARCHAR(%1) COLLATE NORSK CONSTRAINT lengde_%2 CHECK "
                              "(length(%2) <= %1)")
            .arg(f.width)
            .arg(f.name);
    }
    return {};
}

FieldDef fieldFromDeclaration(const QString& name, const QString& declared, bool primaryKey) {
    FieldDef f{name, FieldType::Integer, 0, {}};
    static const QRegularExpression varchar(QStringLiteral(R"(^VARCHAR\((\d+)\))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString t = declared.trimmed().toUpper();
    if (const auto m = varchar.match(t); m.hasMatch()) {
        f.type = FieldType::Character;
        f.width = m.captured(1).toInt();
    } else if (t.startsWith(u"INTEGER")) {
        f.type = primaryKey ? FieldType::AutoInc : FieldType::Integer;
    } else if (t.startsWith(u"SMALLINT")) {
        f.type = FieldType::ShortInt;
    } else if (t.startsWith(u"DOUBLE")) {
        f.type = FieldType::Double;
    } else if (t.startsWith(u"BOOLEAN")) {
        f.type = FieldType::Logical;
    } else if (t.startsWith(u"DATE")) {
        f.type = FieldType::Date;
    } else if (t.startsWith(u"TIME")) {
        f.type = FieldType::Time;
    } else if (t.startsWith(u"BLOB")) {
        f.type = FieldType::Binary;
    } else {
        f.type = FieldType::Memo;
    }
    return f;
}

class SqliteDialect final : public SqlDialect {
public:
    ServerKind kind() const override { return ServerKind::Local; }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }

    // Dates are stored as ISO text ("yyyy-mm-dd").
    QString birthDigitsExpression(const QString& date) const override {
        return QStringLiteral(
                   "COALESCE(strftime('%d%m', %1) || substr(strftime('%Y', %1), 3, 2), '')")
            .arg(date);
    }

    void configureConnection(Database& db) const override {
        registerFunctions(db);
        db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        // WAL lets one client read while another writes; the busy timeout is set at open.
        QSqlQuery q = db.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    }

    QString columnDefinition(const FieldDef& f) const override {
        return f.name + u' ' + sqlType(f);
    }

    void prepareColumnType(Database&, const FieldDef&) const override {}

    QStringList packStatements(const QString& table) const override {
        return {QStringLiteral("VACUUM"), QStringLiteral("REINDEX %1").arg(table)};
    }

    QString beginStatement() const override {
        // Take the write lock at once, so two clients never deadlock upgrading a read lock.
        return QStringLiteral("BEGIN IMMEDIATE");
    }

    QString tableListSql() const override {
        return QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> "
            "'sqlite_' ORDER BY name");
    }

    TableDef describeTable(Database& db, const QString& table) const override {
        TableDef t;
        QSqlQuery cols =
            db.exec(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY cid"),
                    {table});
        while (cols.next())
            t.fields << fieldFromDeclaration(cols.value(0).toString(), cols.value(1).toString(),
                                             cols.value(2).toInt() > 0);
        if (t.fields.isEmpty())
            return t;
        t.name = realName(db, table);
        QSqlQuery idx = db.exec(
            QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?) WHERE origin = 'c'"),
            {table});
        const QString prefix = t.name + u'_';
        while (idx.next()) {
            const QString name = idx.value(0).toString();
            IndexDef i;
            i.tag = name.startsWith(prefix, Qt::CaseInsensitive) ? name.mid(prefix.size()) : name;
            i.unique = idx.value(1).toInt() != 0;
            QSqlQuery keys = db.exec(
                QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {name});
            while (keys.next())
                i.keys << keys.value(0).toString();
            t.indexes << i;
        }
        return t;
    }

    void alterColumn(Database& db, const QString& table, const FieldDef& column) const override {
        rebuild(db, table, [&](TableDef& def) {
            for (FieldDef& f : def.fields)
                if (f.name.compare(column.name, Qt::CaseInsensitive) == 0) {
                    f.type = column.type;
                    f.width = column.width;
                    return true;
                }
            return false;
        });
    }

    void dropColumn(Database& db, const QString& table, const QString& column) const override {
        rebuild(db, table, [&](TableDef& def) {
            const auto before = def.fields.size();
            def.fields.removeIf([&](const FieldDef& f) {
                return f.name.compare(column, Qt::CaseInsensitive) == 0;
            });
            def.indexes.removeIf(
                [&](const IndexDef& i) { return i.keys.contains(column, Qt::CaseInsensitive); });
            return def.fields.size() != before;
        });
    }

    void resetIdentity(Database&, const TableDef&) const override {
        // AUTOINCREMENT already continues after the highest id ever inserted.
    }

private:
    static QString realName(Database& db, const QString& table) {
        return db
            .scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                   "AND lower(name) = lower(?)"),
                    {table})
            .toString();
    }

    // SQLite cannot alter a column: build the table anew under a temporary name, copy the
    // rows, swap it in and restore the indexes and the id counter, all in one transaction.
    template <typename Change>
    void rebuild(Database& db, const QString& table, Change change) const {
        TableDef def = describeTable(db, table);
        if (def.fields.isEmpty())
            throw DbError(QStringLiteral("Tabellen finnes ikke: %1").arg(table),
                          DbError::Kind::NoSuchTable);
        if (!change(def))
            throw DbError(QStringLiteral("Feltet finnes ikke: %1.%2").arg(table),
                          DbError::Kind::NoSuchColumn);
        QStringList kept;
        for (const FieldDef& f : def.fields)
            kept << f.name;
        const QString temp = def.name + QStringLiteral("__ny");
        TableDef shell{temp, def.kind, def.fields, {}};

        Transaction tx(db);
        const bool hasSequence = !db.scalar(QStringLiteral("SELECT name FROM sqlite_master "
                                                           "WHERE name = 'sqlite_sequence'"))
                                      .isNull();
        QVariant seq;
        if (hasSequence)
            seq = db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"),
                            {def.name});
        for (const QString& s : createTableStatements(shell))
            db.exec(s);
        db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                    .arg(temp, kept.join(QStringLiteral(", ")), def.name));
        db.exec(QStringLiteral("DROP TABLE %1").arg(def.name));
        db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(temp, def.name));
        if (!seq.isNull()) {
            db.exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {def.name});
            db.exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                    {def.name, seq});
        }
        for (const IndexDef& i : def.indexes)
            db.exec(createIndexStatement(def.name, i));
        tx.commit();
    }
};

} // namespace

std::unique_ptr<SqlDialect> createSqliteDialect() {
    return std::make_unique<SqliteDialect>();
}
