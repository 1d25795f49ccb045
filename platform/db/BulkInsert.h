#pragma once

// Rows for one table sent as multi-row INSERT statements, each statement text prepared once per
// batch; the caller holds the transaction. Both engines take a hundred rows per statement.

#include "platform/db/Database.h"

#include <QCryptographicHash>

class BulkInsert {
public:
    BulkInsert(Database& db, const QString& table, const QStringList& columns,
               QCryptographicHash* digest = nullptr);
    ~BulkInsert();
    BulkInsert(const BulkInsert&) = delete;
    BulkInsert& operator=(const BulkInsert&) = delete;

    void add(const QVariantList& row);
    // Sends what is buffered; the destructor does not (an exception may be on its way).
    void flush();
    qint64 count() const { return m_count; }

private:
    QString statement(int rows) const;

    Database& m_db;
    QString m_table;
    QStringList m_columns;
    QCryptographicHash* m_digest;
    QVector<QVariantList> m_full;
    QVariantList m_current;
    int m_rowsInCurrent = 0;
    qint64 m_count = 0;
};

// Inserts `count` rows into `table` as INSERT … RETURNING Id statements and gives each row's
// new id, in the rows' order (both engines number the rows of one VALUES list in its order);
// `row(i)` makes row i's values as its statement's turn comes. The caller holds the transaction.
// A statement takes a hundred rows on both engines: one row a statement costs PostgreSQL a round
// trip a row, and SQLite a statement journal a row (the pages each statement changes are copied
// first), several times what the rows cost in hundreds.
QVector<qint64> insertReturningIds(Database& db, const QString& table, const QStringList& columns,
                                   qsizetype count,
                                   const std::function<QVariantList(qsizetype)>& row);

// Has insertReturningIds take `rows` rows a statement while it lives, so that a test sees full
// statements and a rest with a few rows.
class ReturningInsertRows {
public:
    explicit ReturningInsertRows(int rows);
    ~ReturningInsertRows();
    ReturningInsertRows(const ReturningInsertRows&) = delete;
    ReturningInsertRows& operator=(const ReturningInsertRows&) = delete;

private:
    int m_before;
};
