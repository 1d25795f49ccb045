#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/EngineFailureText.h"
#include "platform/db/SqliteRepeated.h"
#include "platform/sys/WholeFile.h"
#include "platform/text/NorwegianText.h"

#include <QByteArrayView>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>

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
    return NorwegianText::compareUtf8(static_cast<const char*>(a), na, static_cast<const char*>(b),
                                      nb);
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

// rund_av(x): roundHalfEven of x, a null counting 0.
void roundFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_double(ctx, 0);
    sqlite3_result_double(ctx, roundHalfEven(sqlite3_value_double(argv[0])));
}

// nfc(x): the text in composed form (NFC). Text of ASCII bytes only is given back as it is.
void nfcFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT)
        return sqlite3_result_value(ctx, argv[0]);
    const auto* bytes = reinterpret_cast<const unsigned char*>(sqlite3_value_text(argv[0]));
    const int n = sqlite3_value_bytes(argv[0]);
    if (std::all_of(bytes, bytes + n, [](unsigned char b) { return b < 0x80; }))
        return sqlite3_result_value(ctx, argv[0]);
    resultText(ctx, argText(argv[0]).normalized(QString::NormalizationForm_C));
}

// ikke_nfc(x, …): 1 when one of the texts is not in composed form (NFC), else 0 (nulls and
// ASCII text included). A check of a whole table asks it once a row, so it neither copies nor
// compares, and a row of ASCII costs a scan of its bytes.
bool notNfc(sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    if (std::all_of(bytes, bytes + n, [](unsigned char b) { return b < 0x80; }))
        return false;
    const QString text = argText(v);
    return text != text.normalized(QString::NormalizationForm_C);
}

void notNfcFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_result_int(ctx, std::any_of(argv, argv + argc, notNfc));
}

// gyldig_utf8(x): 1 when the stored bytes of text x are valid UTF-8. A file written elsewhere
// may hold others; read through the driver they come out replaced. The bytes are checked where
// they lie (the merge asks it of every text of a school), by the rules Qt's decoder refuses by.
void validUtf8Function(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    sqlite3_result_int(ctx, QByteArrayView(bytes, sqlite3_value_bytes(argv[0])).isValidUtf8());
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
    rc |= sqlite3_create_function(h, "rund_av", 1, flags, nullptr, roundFunction, nullptr, nullptr);
    rc |= sqlite3_create_function(h, "nfc", 1, flags, nullptr, nfcFunction, nullptr, nullptr);
    rc |= sqlite3_create_function(h, "ikke_nfc", -1, flags, nullptr, notNfcFunction, nullptr,
                                  nullptr);
    rc |= sqlite3_create_function(h, "gyldig_utf8", 1, flags, nullptr, validUtf8Function, nullptr,
                                  nullptr);
    if (rc != SQLITE_OK)
        throw DbError(QStringLiteral("Kan ikke sette opp norsk sortering i databasen."),
                      DbError::Kind::NotOpen);
}

// An index over a NORSK column holds its keys in the order of the collation that built it. The
// file keeps the order's version in its user_version (0 in a file made before it was kept); on
// another version every such index is built again, once, in one statement.
void reindexOnNewOrder(Database& db) {
    const qint64 version = qint32(NorwegianText::orderVersion());
    if (db.scalar(QStringLiteral("PRAGMA user_version")).toLongLong() == version)
        return;
    try {
        db.exec(QStringLiteral("REINDEX NORSK"));
        db.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
    } catch (const DbError& e) {
        // A file opened read-only can't be rebuilt; it is still read.
        if (e.kind() != DbError::Kind::ReadOnly)
            throw;
    }
}

// ---- Types ------------------------------------------------------------------------------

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

    // Qt hands on sqlite3_step's code: the primary SQLITE_CONSTRAINT, whose kinds (unique,
    // check, not null) only the message tells apart; that message is SQLite's own and not
    // translated. The extended codes count as well, should they be switched on.
    bool isUniqueViolation(const QSqlError& error) const override {
        const int code = error.nativeErrorCode().toInt();
        if (code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY)
            return true;
        return code == SQLITE_CONSTRAINT &&
               error.databaseText().startsWith(QStringLiteral("UNIQUE constraint failed"));
    }
    QString driverName() const override { return QStringLiteral("QSQLITE"); }

    // The explicit collation of the right operand wins over the column's NORSK.
    QString sameTextCondition(const QString& column) const override {
        return nfcExpression(column) + QStringLiteral(" IS NOT DISTINCT FROM ? COLLATE BINARY");
    }
    QString nfcExpression(const QString& column) const override {
        return QStringLiteral("nfc(%1)").arg(column);
    }
    QString notNfcCondition(const QString& column) const override {
        return QStringLiteral("ikke_nfc(%1)").arg(column);
    }
    // One call a row for up to 100 columns (a function takes at most 127 arguments).
    QString anyNotNfcCondition(const QStringList& columns) const override {
        QStringList calls;
        for (qsizetype i = 0; i < columns.size(); i += 100)
            calls << QStringLiteral("ikke_nfc(%1)").arg(columns.mid(i, 100).join(u','));
        return calls.join(QStringLiteral(" OR "));
    }

    // Qt hands on the primary or the extended code; the low byte is the primary one.
    DbError::Kind engineFailure(const QSqlError& error) const override {
        switch (error.nativeErrorCode().toInt() & 0xff) {
        case SQLITE_FULL:
        case SQLITE_IOERR:
            return DbError::Kind::DiskFull;
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
            return DbError::Kind::ReadOnly;
        default:
            return DbError::Kind::General;
        }
    }

    // Outside an explicit transaction the engine is in autocommit mode; after a full disk or an
    // I/O error it may have rolled back everything since BEGIN and returned to it.
    bool transactionStands(Database& db) const override {
        sqlite3* h = handleOf(db);
        return h && sqlite3_get_autocommit(h) == 0;
    }

    // Dates are stored as ISO text ("yyyy-mm-dd").
    QString roundHalfEvenExpression(const QString& number) const override {
        return QStringLiteral("rund_av(%1)").arg(number);
    }
    QString birthDigitsExpression(const QString& date) const override {
        return QStringLiteral(
                   "COALESCE(strftime('%d%m', %1) || substr(strftime('%Y', %1), 3, 2), '')")
            .arg(date);
    }

    void configureConnection(Database& db) const override {
        registerFunctions(db);
        reindexOnNewOrder(db);
        db.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        // WAL lets one client read while another writes; the busy timeout is set at open.
        QSqlQuery q = db.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    }

    void prepareColumnType(Database&, const FieldDef&) const override {}

    std::unique_ptr<RepeatedStatement> repeatedStatement(Database& db,
                                                         const QString& sql) const override {
        sqlite3* h = handleOf(db);
        return h ? sqliteRepeatedStatement(h, sql) : nullptr;
    }

    // A sample of each index is enough for the planner and keeps this quick on millions of rows.
    QStringList statisticsStatements(const QStringList&) const override {
        return {QStringLiteral("PRAGMA analysis_limit = 1000"), QStringLiteral("ANALYZE")};
    }

    // SQLite counts no table's writes; a writer that names the tables it wrote has only those
    // analysed, the others' figures being as they were.
    QStringList statisticsAfterWrite(Database& db,
                                     const QHash<QString, qint64>& written) const override {
        if (written.isEmpty())
            return SqlDialect::statisticsAfterWrite(db, written);
        QStringList tables;
        for (auto it = written.cbegin(); it != written.cend(); ++it)
            if (it.value() > 0) {
                requireValidName(it.key());
                tables << it.key();
            }
        tables.sort();
        QStringList statements{QStringLiteral("PRAGMA analysis_limit = 1000")};
        for (const QString& table : std::as_const(tables))
            statements << QStringLiteral("ANALYZE ") + table;
        return statements;
    }

    void setLockWait(Database& db, int milliseconds) const override {
        if (sqlite3* h = handleOf(db))
            sqlite3_busy_timeout(h, milliseconds);
    }

    // ---- Maintenance ------------------------------------------------------------------------

    // The online backup copies the pages in one step under one read transaction: one
    // consistent state, while WAL lets other clients go on writing. A page copy keeps the
    // file's layout, which deflate packs several times faster than a rebuilt (vacuumed) file.
    bool hasSnapshot() const override { return true; }

    void writeSnapshot(Database& db, const QString& file) const override {
        sqlite3* source = handleOf(db);
        sqlite3* target = nullptr;
        const QByteArray name = QFile::encodeName(file);
        int rc = sqlite3_open_v2(name.constData(), &target,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK && source) {
            sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
            rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(target);
            if (backup && sqlite3_backup_finish(backup) != SQLITE_OK && rc == SQLITE_DONE)
                rc = sqlite3_errcode(target);
        }
        const QString detail = QString::fromUtf8(target ? sqlite3_errmsg(target) : "");
        sqlite3_close(target);
        if (rc != SQLITE_DONE) {
            QFile::remove(file);
            throw snapshotFailure(rc & 0xff, file, detail);
        }
    }

    // A copy the disk could not take says why, as a file the program writes does; anything
    // else that stopped it is told as a copy that could not be made.
    static DbError snapshotFailure(int primary, const QString& file, const QString& detail) {
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
            return DbError(kopiFeilet(), DbError::Kind::Busy, detail);
        DbError::Kind kind = DbError::Kind::General;
        if (primary == SQLITE_FULL)
            kind = DbError::Kind::DiskFull;
        else if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN ||
                 primary == SQLITE_READONLY || primary == SQLITE_PERM)
            kind = fileFailureKind(file, detail);
        if (kind == DbError::Kind::General)
            return DbError(kopiFeilet(), kind, detail);
        return DbError(fileFailureText(file, kind, detail), kind, detail);
    }

    static QString kopiFeilet() {
        return dbMessagesNynorsk() ? QStringLiteral("Kan ikkje lage ein kopi av databasen.")
                                   : QStringLiteral("Kan ikke lage en kopi av databasen.");
    }

    // VACUUM rewrites the whole file: once per run, not once per table.
    QStringList databasePackStatements() const override { return {QStringLiteral("VACUUM")}; }

    QStringList tablePackStatements(const QString& table) const override {
        requireValidName(table);
        return {QStringLiteral("REINDEX %1").arg(table)};
    }

    QString integrityProblem(Database& db) const override {
        QSqlQuery q = db.exec(QStringLiteral("PRAGMA integrity_check"));
        QStringList problems;
        while (q.next())
            problems << q.value(0).toString();
        return problems == QStringList{QStringLiteral("ok")} ? QString() : problems.join(u'\n');
    }

    QStringList triggerNames(Database& db) const override {
        return schemaObjects(db, QStringLiteral("trigger"));
    }

    QStringList viewNames(Database& db) const override {
        return schemaObjects(db, QStringLiteral("view"));
    }

    // Rollback journal and exclusive locking: the first statement takes the file's exclusive
    // lock, which the connection keeps until it closes. Leaving WAL needs every other
    // connection gone, and it folds the log into the file and removes it.
    void lockExclusively(Database& db) const override {
        db.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        const QString mode =
            db.scalar(QStringLiteral("PRAGMA journal_mode = DELETE")).toString().toLower();
        if (mode != u"delete")
            throw DbError(QStringLiteral("Databasen er opptatt av en annen bruker. Prøv igjen."),
                          DbError::Kind::Busy, QStringLiteral("journal_mode ") + mode);
        db.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        db.exec(QStringLiteral("COMMIT"));
    }

    bool attachesFiles() const override { return true; }
    void attach(Database& db, const QString& file, const QString& alias) const override {
        requireValidName(alias);
        db.exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(alias), {file});
    }

    void detach(Database& db, const QString& alias) const override {
        requireValidName(alias);
        db.exec(QStringLiteral("DETACH DATABASE %1").arg(alias));
    }

    bool hasTableIn(Database& db, const QString& alias, const QString& table) const override {
        return !tableStatementIn(db, alias, table).isEmpty();
    }

    QString tableStatementIn(Database& db, const QString& alias,
                             const QString& table) const override {
        requireValidName(alias);
        return db
            .scalar(QStringLiteral("SELECT sql FROM %1.sqlite_master WHERE type = 'table' AND "
                                   "name = ? COLLATE NOCASE")
                        .arg(alias),
                    {table})
            .toString();
    }

    QVector<std::pair<QString, QString>> indexStatementsIn(Database& db, const QString& alias,
                                                           const QString& table) const override {
        requireValidName(alias);
        QSqlQuery q = db.exec(QStringLiteral("SELECT name, sql FROM %1.sqlite_master WHERE "
                                             "type = 'index' AND tbl_name = ? COLLATE NOCASE "
                                             "AND sql IS NOT NULL")
                                  .arg(alias),
                              {table});
        QVector<std::pair<QString, QString>> out;
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toString()});
        return out;
    }

    bool hasIndexIn(Database& db, const QString& alias, const QString& index) const override {
        requireValidName(alias);
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type = "
                                        "'index' AND name = ? COLLATE NOCASE")
                             .arg(alias),
                         {index})
                   .toInt() > 0;
    }

    QStringList columnsIn(Database& db, const QString& alias, const QString& table) const override {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"), {table, alias});
        QStringList names;
        while (q.next()) {
            const QString name = q.value(0).toString();
            requireValidName(name);
            names << name;
        }
        return names;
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

protected:
    std::span<const ColumnType> columnTypes() const override { return kColumnTypes; }

private:
    // The engine does not enforce a declared width; the named check does, and its name lets
    // the error say which field was too long.
    static constexpr auto kTextColumn = "VARCHAR({width}) COLLATE NORSK CONSTRAINT lengde_{name} "
                                        "CHECK (length({name}) <= {width})";
    static constexpr ColumnType kColumnTypes[] = {
        {FieldType::AutoInc, "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {FieldType::Memo, "TEXT COLLATE NORSK"},
        {FieldType::Binary, "BLOB"},
        {FieldType::Character, kTextColumn},
        {FieldType::CiString, kTextColumn},
    };

    static QStringList schemaObjects(Database& db, const QString& type) {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? ORDER BY name"), {type});
        QStringList names;
        while (q.next())
            names << q.value(0).toString();
        return names;
    }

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
