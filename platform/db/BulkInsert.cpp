#include "platform/db/BulkInsert.h"

#include <algorithm>

namespace {

constexpr int kRowsPerStatement = 100;
constexpr int kStatementsPerFlush = 200;

} // namespace

BulkInsert::BulkInsert(Database& db, const QString& table, const QStringList& columns,
                       QCryptographicHash* digest)
    : m_db(db), m_table(table), m_columns(columns), m_digest(digest) {
    SqlDialect::requireValidName(table);
    for (const QString& c : columns)
        SqlDialect::requireValidName(c);
}

BulkInsert::~BulkInsert() = default;

QString BulkInsert::statement(int rows) const {
    const QString one = u'(' + QStringList(m_columns.size(), QStringLiteral("?")).join(u',') + u')';
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(m_table, m_columns.join(QStringLiteral(", ")),
             QStringList(rows, one).join(QStringLiteral(", ")));
}

void BulkInsert::add(const QVariantList& row) {
    Q_ASSERT(row.size() == m_columns.size());
    if (m_digest) {
        for (const QVariant& v : row) {
            m_digest->addData(v.toString().toUtf8());
            m_digest->addData(QByteArrayView("\x1f", 1));
        }
        m_digest->addData(QByteArrayView("\x1e", 1));
    }
    m_current += row;
    ++m_count;
    if (++m_rowsInCurrent < kRowsPerStatement)
        return;
    m_full << m_current;
    m_current.clear();
    m_rowsInCurrent = 0;
    if (m_full.size() >= kStatementsPerFlush)
        flush();
}

void BulkInsert::flush() {
    if (!m_full.isEmpty())
        m_db.execMany(statement(kRowsPerStatement), m_full);
    m_full.clear();
    if (m_rowsInCurrent > 0)
        m_db.execMany(statement(m_rowsInCurrent), {m_current});
    m_current.clear();
    m_rowsInCurrent = 0;
}

namespace {

// The rows a test has every INSERT … RETURNING statement take.
int g_returningRows = kRowsPerStatement;

} // namespace

ReturningInsertRows::ReturningInsertRows(int rows) : m_before(g_returningRows) {
    g_returningRows = rows;
}

ReturningInsertRows::~ReturningInsertRows() {
    g_returningRows = m_before;
}

QVector<qint64> insertReturningIds(Database& db, const QString& table, const QStringList& columns,
                                   qsizetype count,
                                   const std::function<QVariantList(qsizetype)>& row) {
    SqlDialect::requireValidName(table);
    for (const QString& c : columns)
        SqlDialect::requireValidName(c);
    const QString one = u'(' + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')';
    const auto statement = [&](qsizetype rows) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3 RETURNING Id")
            .arg(table, columns.join(QStringLiteral(", ")),
                 QStringList(rows, one).join(QStringLiteral(", ")));
    };
    QVector<qint64> ids;
    ids.reserve(count);
    // Each statement's ids in the order of its rows (the engine numbers them in that order, but
    // RETURNING promises none); a statement that gives another count of ids than of rows fails.
    const auto noId = [&] {
        return DbError(QStringLiteral("Ny rad fikk ingen id."), DbError::Kind::General, table);
    };
    const auto readIds = [&](qsizetype rows) {
        return [&ids, &noId, rows, start = ids.size()](qsizetype run, const QVariantList& values) {
            const qsizetype first = start + run * rows;
            if (ids.size() < first || ids.size() - first >= rows)
                throw noId();
            ids << values.value(0).toLongLong();
            if (ids.size() - first == rows)
                std::sort(ids.begin() + first, ids.end());
        };
    };
    // Each statement's values are made as its turn comes: the statement is prepared once, and
    // no more rows' values are held at once than a statement's.
    const qsizetype per = g_returningRows;
    const auto values = [&](qsizetype from, qsizetype rows) {
        QVariantList v;
        v.reserve(rows * columns.size());
        for (qsizetype i = from; i < from + rows; ++i)
            v += row(i);
        return v;
    };
    const qsizetype full = count / per, rest = count % per;
    if (full > 0)
        db.execMany(
            statement(per), full, [&](qsizetype s) { return values(s * per, per); }, readIds(per));
    if (rest > 0)
        db.execMany(
            statement(rest), 1, [&](qsizetype) { return values(full * per, rest); }, readIds(rest));
    if (ids.size() != count)
        throw noId();
    return ids;
}
