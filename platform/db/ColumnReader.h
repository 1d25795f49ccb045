#pragma once

// Reads the current row of a query by column name, each name's position looked up once per
// result. QSqlQuery::value(name) asks the driver for the whole record at every call, and the
// PostgreSQL driver builds that record anew each time: on a result of thousands of rows that
// costs more than the read itself.

#include <QByteArray>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

#include <utility>
#include <vector>

class ColumnReader {
public:
    // `q` is read as it moves on; it must outlive the reader and keep its statement.
    explicit ColumnReader(const QSqlQuery& q) : m_q(q) {}

    // The column's value in the current row (names as QSqlRecord matches them, any case); an
    // invalid QVariant for a name the result lacks.
    QVariant value(const char* name) const {
        const int i = position(name);
        return i >= 0 ? m_q.value(i) : QVariant();
    }

    int position(const char* name) const {
        for (const auto& [known, i] : m_positions)
            if (known == name)
                return i;
        if (m_record.isEmpty())
            m_record = m_q.record();
        const int i = m_record.indexOf(QString::fromUtf8(name));
        m_positions.emplace_back(QByteArray(name), i);
        return i;
    }

private:
    const QSqlQuery& m_q;
    mutable QSqlRecord m_record;
    mutable std::vector<std::pair<QByteArray, int>> m_positions;
};
