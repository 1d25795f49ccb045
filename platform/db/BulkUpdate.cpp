#include "platform/db/BulkUpdate.h"

#include <algorithm>

namespace {

constexpr int kRowsPerStatement = 100;

} // namespace

BulkUpdate::BulkUpdate(Database& db, const QString& table) : m_db(db), m_table(table) {
    SqlDialect::requireValidName(table);
}

void BulkUpdate::add(qint64 id, const QStringList& columns, const QVariantList& values) {
    Q_ASSERT(columns.size() == values.size());
    // A statement may name a row once only: the row's next update goes to the next round.
    const int round = m_updatesOf[id]++;
    if (round == m_rounds.size())
        m_rounds.append(QVector<Lag>());
    QVector<Lag>& lag = m_rounds[round];
    auto same =
        std::find_if(lag.begin(), lag.end(), [&](const Lag& l) { return l.columns == columns; });
    if (same == lag.end()) {
        for (const QString& c : columns)
            SqlDialect::requireValidName(c);
        lag.append({columns, {}});
        same = lag.end() - 1;
    }
    same->rows.append(QVariantList{id} + values);
}

void BulkUpdate::flush() {
    for (const QVector<Lag>& round : std::as_const(m_rounds))
        for (const Lag& lag : round)
            send(lag);
    m_rounds.clear();
    m_updatesOf.clear();
}

// The full statements through one prepared statement, then the rest.
void BulkUpdate::send(const Lag& lag) {
    QVector<QVariantList> full;
    QVariantList values;
    int rows = 0;
    for (const QVariantList& row : lag.rows) {
        values += row;
        if (++rows < kRowsPerStatement)
            continue;
        full << values;
        values.clear();
        rows = 0;
    }
    if (!full.isEmpty())
        m_db.execMany(statement(lag.columns, kRowsPerStatement), full);
    if (rows > 0)
        m_db.exec(statement(lag.columns, rows), values);
}

// The values' columns are column1 (the id), column2, ... on both engines. Each value is typed as
// its column (PostgreSQL gives an untyped value in VALUES the type text).
QString BulkUpdate::statement(const QStringList& columns, int rows) const {
    const TableDef& table = m_db.tableInfo(m_table);
    const SqlDialect& dialect = m_db.dialect();
    QStringList set;
    QStringList row{
        dialect.typedPlaceholder(FieldDef{QStringLiteral("Id"), FieldType::Integer, 0, {}})};
    for (int i = 0; i < columns.size(); ++i) {
        const FieldDef* field = table.field(columns[i]);
        if (!field)
            throw DbError(
                QStringLiteral("Feltet %1 finnes ikke i tabellen %2.").arg(columns[i], m_table),
                DbError::Kind::General);
        set << QStringLiteral("%1 = v.column%2").arg(columns[i]).arg(i + 2);
        row << dialect.typedPlaceholder(*field);
    }
    const QString one = u'(' + row.join(u',') + u')';
    return QStringLiteral("UPDATE %1 SET %2 FROM (VALUES %3) AS v WHERE %1.Id = v.column1")
        .arg(m_table, set.join(QStringLiteral(", ")), QStringList(rows, one).join(u','));
}
