/*
 * Holds what the two SQL dialects share: building CREATE statements from table definitions,
 * turning engine errors into DbError with Norwegian texts, and base answers for operations a
 * dialect may override. A table definition goes field by field through columnDefinition to
 * columnType, which asks the dialect's own types before the standard ones. An engine error goes
 * through translateError, which lets the dialect classify it before the message text is searched.
 * The choice between Bokmål and Nynorsk is one function shared by the whole process and asked anew
 * for each text that has both forms.
 */
#include "platform/db/Dialect.h"
#include "platform/sys/Systemtekst.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/EngineFailureText.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>
#include <iterator>

std::unique_ptr<SqlDialect> createSqliteDialect();
std::unique_ptr<SqlDialect> createPostgresDialect();

namespace {

// The column types both engines spell the same way.
constexpr SqlDialect::ColumnType kStandardTypes[] = {
    {FieldType::Integer, "INTEGER"},
    {FieldType::ShortInt, "SMALLINT"},
    {FieldType::Double, "DOUBLE PRECISION"},
    {FieldType::Logical, "BOOLEAN"},
    {FieldType::Date, "DATE"},
    {FieldType::Time, "TIME"},
};

// The first match wins; nullptr tells the caller to look in another table.
const char* columnTypeIn(std::span<const SqlDialect::ColumnType> table, FieldType type) {
    for (const SqlDialect::ColumnType& c : table)
        if (c.type == type)
            return c.sql;
    return nullptr;
}

} // namespace

// For example 2.5 gives 2 and 3.5 gives 4, where std::round would give 3 and 4.
double roundHalfEven(double value) {
    // The default rounding mode rounds halves to the even neighbour.
    return std::nearbyint(value);
}

std::unique_ptr<SqlDialect> SqlDialect::create(ServerKind kind) {
    return kind == ServerKind::Remote ? createPostgresDialect() : createSqliteDialect();
}

// Names are put into SQL text unquoted, so quotes, spaces, semicolons and dots must be kept out
// here. Letters are Unicode letters, so æ, ø and å pass. A name of 60 characters passes and one of
// 61 does not; a digit may stand anywhere but first.
bool SqlDialect::isValidName(const QString& name) {
    if (name.isEmpty() || name.size() > 60 || name.front().isDigit())
        return false;
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_')
            return false;
    return true;
}

// A name can't be bound as a value the way data can, so it has to pass here before it is joined
// into a statement.
void SqlDialect::requireValidName(const QString& name) {
    if (!isValidName(name))
        throw DbError(QStringLiteral("Ugyldig navn på tabell eller felt: «%1»").arg(name),
                      DbError::Kind::BadName);
}

QStringList SqlDialect::tables(Database& db) const {
    QStringList names;
    QSqlQuery q = db.exec(tableListSql());
    while (q.next())
        names << q.value(0).toString();
    return names;
}

// The base ignores the figures it is given and covers every table; a dialect that can choose among
// the tables overrides this.
QStringList SqlDialect::statisticsAfterWrite(Database& db, const QHash<QString, qint64>&) const {
    return statisticsStatements(tables(db));
}

QString SqlDialect::columnDefinition(const FieldDef& field) const {
    return field.name + u' ' + columnType(field);
}

QString SqlDialect::columnType(const FieldDef& field) const {
    // The dialect's own table is asked first, so an entry there overrides the standard spelling of
    // the same type. A type found in neither gives an empty string.
    const char* sql = columnTypeIn(columnTypes(), field.type);
    if (!sql)
        sql = columnTypeIn(kStandardTypes, field.type);
    if (!sql)
        return {};
    // The SQL type is a template: for a field of width 30, {width} becomes 30 and {name} the
    // field's name. A type without placeholders, such as INTEGER, passes through unchanged.
    return QString::fromUtf8(sql)
        .replace(QStringLiteral("{width}"), QString::number(field.width))
        .replace(QStringLiteral("{name}"), field.name);
}

// The statements must run in the order given, as the indexes need the table that the first one
// creates. Names are checked while the text is built, so a bad one throws before the caller has
// anything to run.
QStringList SqlDialect::createTableStatements(const TableDef& table) const {
    requireValidName(table.name);
    QStringList columns;
    for (const FieldDef& f : table.fields) {
        requireValidName(f.name);
        columns << columnDefinition(f);
    }
    QStringList statements{
        QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, columns.join(QStringLiteral(", ")))};
    for (const IndexDef& i : table.indexes)
        statements << createIndexStatement(table.name, i);
    return statements;
}

QString SqlDialect::createIndexStatement(const QString& table, const IndexDef& index) const {
    requireValidName(table);
    requireValidName(index.tag);
    for (const QString& k : index.keys)
        requireValidName(k);
    // The table's name is part of the index name because both engines keep index names unique
    // across tables, so two tables may use the same tag. A unique index with tag Navn on table
    // Elev, with keys Etternavn and Fornavn, gives CREATE UNIQUE INDEX Elev_Navn ON Elev
    // (Etternavn, Fornavn).
    return QStringLiteral("CREATE %1INDEX %2_%3 ON %2 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), table, index.tag,
             index.keys.join(QStringLiteral(", ")));
}

// Does nothing unless a dialect overrides it, so callers can ask for the lock on either engine.
void SqlDialect::lockForUpgrade(Database&) const {}

bool SqlDialect::databaseMissing(const ConnectionParams&) const {
    return false;
}

namespace {

// A static inside the function is made at first use, so it exists however early another file's
// initialisation sets it.
std::function<bool()>& nynorskSource() {
    static std::function<bool()> source;
    return source;
}

// The texts of the failures of the database itself, in Bokmål and Nynorsk, and the same
// reasons told of a file the program writes (a missing folder as a missing database).
struct EngineFailureText {
    DbError::Kind kind;
    const char* bokmal;
    const char* nynorsk;
    const char* fileBokmal;
    const char* fileNynorsk;
};

// General must stay last: failureText falls back to the last entry for a kind that has none of its
// own.
constexpr EngineFailureText kEngineFailures[] = {
    {DbError::Kind::DiskFull,
     "Det er ikke mer plass på disken der databasen ligger, og endringen ble ikke lagret. "
     "Frigjør plass og prøv igjen.",
     "Det er ikkje meir plass på disken der databasen ligg, og endringa vart ikkje lagra. "
     "Frigjer plass og prøv igjen.",
     "Det er ikke mer plass på disken. Frigjør plass og prøv igjen.",
     "Det er ikkje meir plass på disken. Frigjer plass og prøv igjen."},
    {DbError::Kind::ReadOnly,
     "Databasen kan ikke skrives til (filen eller mappen er skrivebeskyttet), og endringen ble "
     "ikke lagret.",
     "Databasen kan ikkje skrivast til (fila eller mappa er skrivebeskytta), og endringa vart "
     "ikkje lagra.",
     "Filen eller mappen er skrivebeskyttet.", "Fila eller mappa er skrivebeskytta."},
    {DbError::Kind::ConnectionLost,
     "Forbindelsen til databasetjeneren ble brutt, og den siste endringen ble ikke lagret. "
     "Prøv igjen.",
     "Sambandet til databasetenaren vart brote, og den siste endringa vart ikkje lagra. Prøv "
     "igjen.",
     "Forbindelsen til tjeneren filen ligger på ble brutt.",
     "Sambandet til tenaren fila ligg på vart brote."},
    {DbError::Kind::NoSuchDatabase, "Finner ikke databasen.", "Finn ikkje databasen.",
     "Mappen finnes ikke.", "Mappa finst ikkje."},
    {DbError::Kind::General, "Feil fra databasen.", "Feil frå databasen.",
     "Feil fra filsystemet (se loggen).", "Feil frå filsystemet (sjå loggen)."},
};

// Never fails: a kind without an entry, such as Busy, gets the texts of General.
const EngineFailureText& failureText(DbError::Kind kind) {
    const EngineFailureText* t = std::end(kEngineFailures) - 1;
    for (const EngineFailureText& m : kEngineFailures)
        if (m.kind == kind)
            t = &m;
    return *t;
}

} // namespace

void setDbMessagesNynorsk(std::function<bool()> nynorsk) {
    nynorskSource() = std::move(nynorsk);
}

bool dbMessagesNynorsk() {
    // Calling an empty std::function throws, so it is tested first; until one is set the answer is
    // Bokmål.
    return nynorskSource() && nynorskSource()();
}

// The error keeps the kind asked for even when its text is the general one, so callers can still
// act on the kind.
DbError SqlDialect::engineFailureError(DbError::Kind kind, const QString& detail) {
    const EngineFailureText& t = failureText(kind);
    return DbError(QString::fromUtf8(dbMessagesNynorsk() ? t.nynorsk : t.bokmal), kind, detail);
}

// Returns the text and throws nothing. With DiskFull in Bokmål the user reads that the file could
// not be saved, followed by the reason that the disk has no more room.
QString fileFailureText(const QString& path, DbError::Kind kind, const QString& systemText) {
    const EngineFailureText& t = failureText(kind);
    const bool nynorsk = dbMessagesNynorsk();
    const QString reason = QString::fromUtf8(nynorsk ? t.fileNynorsk : t.fileBokmal);
    // The system's own words are for the log; the user reads the reason in Norwegian.
    Systemtekst::logg(QDir::toNativeSeparators(path), systemText);
    return (nynorsk ? QStringLiteral("Fila %1 kunne ikkje lagrast.")
                    : QStringLiteral("Filen %1 kunne ikke lagres."))
               .arg(QDir::toNativeSeparators(path)) +
           u' ' + reason;
}

// The width is told only when the field is unknown; with a field name it is ignored.
DbError tooLongError(const QString& field, int width, const QString& detail) {
    return DbError(field.isEmpty()
                       ? QStringLiteral("Teksten er for lang: feltet tar høyst %1 tegn.").arg(width)
                       : QStringLiteral("Teksten er for lang for feltet %1.").arg(field),
                   DbError::Kind::TooLong, detail);
}

DbError SqlDialect::translateError(const QSqlError& error, const QString& statement) const {
    const QString text = error.text();
    const QString detail = text + QStringLiteral(" [") + statement + u']';
    // General here means that the dialect did not recognise a failure of the database itself, so
    // the checks below go on.
    if (const DbError::Kind kind = engineFailure(error); kind != DbError::Kind::General)
        return engineFailureError(kind, detail);
    if (isUniqueViolation(error))
        return DbError(QStringLiteral("Raden finnes allerede."), DbError::Kind::UniqueViolation,
                       detail);
    if (text.contains(QStringLiteral("no such table"), Qt::CaseInsensitive) ||
        (text.contains(QStringLiteral("relation"), Qt::CaseInsensitive) &&
         text.contains(QStringLiteral("does not exist"), Qt::CaseInsensitive)))
        return DbError(QStringLiteral("Tabellen finnes ikke."), DbError::Kind::NoSuchTable, detail);
    if (text.contains(QStringLiteral("no such column"), Qt::CaseInsensitive) ||
        (text.contains(QStringLiteral("column"), Qt::CaseInsensitive) &&
         text.contains(QStringLiteral("does not exist"), Qt::CaseInsensitive)))
        return DbError(QStringLiteral("Feltet finnes ikke."), DbError::Kind::NoSuchColumn, detail);
    // The constraint's name carries the answer: lengde_Fornavn gives the field Fornavn, while
    // lengde_30 gives no field and a width of 30. The two can't be confused, since a valid field
    // name never starts with a digit.
    static const QRegularExpression tooLong(QStringLiteral(R"(lengde_(\w+))"));
    if (const auto m = tooLong.match(text); m.hasMatch()) {
        // SQLite names the field in the constraint, PostgreSQL only the width (the database
        // layer names the field from the statement where it can).
        const QString what = m.captured(1);
        bool isWidth = false;
        const int width = what.toInt(&isWidth);
        return tooLongError(isWidth ? QString() : what, isWidth ? width : 0, detail);
    }
    // The first phrase is SQLite's, the second PostgreSQL's; both mean that the wait for another
    // client's lock ran out.
    if (text.contains(QStringLiteral("database is locked"), Qt::CaseInsensitive) ||
        text.contains(QStringLiteral("lock timeout"), Qt::CaseInsensitive))
        return DbError(QStringLiteral("Databasen er opptatt av en annen bruker. Prøv igjen."),
                       DbError::Kind::Busy, detail);
    // The engine's own words stay in the detail, for the log.
    return engineFailureError(DbError::Kind::General, detail);
}

namespace {

// Being noreturn, it lets the overrides below that have a result type end without a return
// statement.
[[noreturn]] void unsupported(const char* what) {
    throw DbError(
        QStringLiteral("Databasemotoren støtter ikke dette: %1").arg(QString::fromUtf8(what)),
        DbError::Kind::General);
}

} // namespace

// From here on, most base versions throw, so a dialect must override what it supports and a call
// on the wrong engine is noticed at once.
void SqlDialect::writeSnapshot(Database&, const QString&) const {
    unsupported("kopi av databasefilen");
}

// An empty text means no problem was found; the base makes no check of its own.
QString SqlDialect::integrityProblem(Database&) const {
    return {};
}

// Throws rather than giving an empty list, which a caller would read as a database without
// triggers.
QStringList SqlDialect::triggerNames(Database&) const {
    unsupported("triggere");
}

QStringList SqlDialect::viewNames(Database&) const {
    unsupported("visninger");
}

// Unlike lockForUpgrade this may not pass silently, as the caller would go on believing it was
// alone in the database.
void SqlDialect::lockExclusively(Database&) const {
    unsupported("eksklusiv lås");
}

void SqlDialect::attach(Database&, const QString&, const QString&) const {
    unsupported("tilkoblet databasefil");
}

void SqlDialect::detach(Database&, const QString&) const {
    unsupported("tilkoblet databasefil");
}

// Answering false would say that the table is missing, when in fact nothing was looked up.
bool SqlDialect::hasTableIn(Database&, const QString&, const QString&) const {
    unsupported("tilkoblet databasefil");
}

QString SqlDialect::tableStatementIn(Database&, const QString&, const QString&) const {
    unsupported("tilkoblet databasefil");
}

QVector<std::pair<QString, QString>> SqlDialect::indexStatementsIn(Database&, const QString&,
                                                                   const QString&) const {
    unsupported("tilkoblet databasefil");
}

bool SqlDialect::hasIndexIn(Database&, const QString&, const QString&) const {
    unsupported("tilkoblet databasefil");
}

QStringList SqlDialect::columnsIn(Database&, const QString&, const QString&) const {
    unsupported("tilkoblet databasefil");
}

// True for a row when at least one of the columns meets its condition. No brackets are put around
// the whole, so a caller joining it with AND must add them. An empty list gives an empty text,
// which can't stand after WHERE.
QString SqlDialect::anyNotNfcCondition(const QStringList& columns) const {
    QStringList conditions;
    for (const QString& column : columns)
        conditions << notNfcCondition(column);
    return conditions.join(QStringLiteral(" OR "));
}
