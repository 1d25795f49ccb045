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

QVector<qint64> insertReturningIds(Database& db, const QString& table, const QStringList& columns,
                                   const QVector<QVariantList>& rows) {
    SqlDialect::requireValidName(table);
    for (const QString& c : columns)
        SqlDialect::requireValidName(c);
    const QString one = u'(' + QStringList(columns.size(), QStringLiteral("?")).join(u',') + u')';
    const auto statement = [&](qsizetype count) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3 RETURNING Id")
            .arg(table, columns.join(QStringLiteral(", ")),
                 QStringList(count, one).join(QStringLiteral(", ")));
    };
    // The full statements' values, then the rest's: each statement text is prepared once, as
    // preparing one of many placeholders costs far more than running it.
    QVector<QVariantList> full, rest;
    for (qsizetype from = 0; from < rows.size(); from += kRowsPerStatement) {
        const qsizetype count = std::min<qsizetype>(kRowsPerStatement, rows.size() - from);
        QVariantList values;
        values.reserve(count * columns.size());
        for (qsizetype i = from; i < from + count; ++i)
            values += rows[i];
        (count == kRowsPerStatement ? full : rest) << values;
    }
    QVector<qint64> ids;
    ids.reserve(rows.size());
    const auto readIds = [&](qsizetype count) {
        return [&ids, &table, count](QSqlQuery& q) {
            const qsizetype start = ids.size();
            while (q.next())
                ids << q.value(0).toLongLong();
            if (ids.size() - start != count)
                throw DbError(QStringLiteral("Ny rad fikk ingen id."), DbError::Kind::General,
                              table);
            std::sort(ids.begin() + start, ids.end());
        };
    };
    if (!full.isEmpty())
        db.execMany(statement(kRowsPerStatement), full, readIds(kRowsPerStatement));
    if (!rest.isEmpty())
        db.execMany(statement(rows.size() % kRowsPerStatement), rest,
                    readIds(rows.size() % kRowsPerStatement));
    return ids;
}
