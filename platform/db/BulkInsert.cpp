#include "platform/db/BulkInsert.h"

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
