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

// Inserts `rows` into `table` as multi-row INSERT … RETURNING Id statements and gives each row's
// new id, in the rows' order (both engines number the rows of one VALUES list in its order); the
// caller holds the transaction.
QVector<qint64> insertReturningIds(Database& db, const QString& table, const QStringList& columns,
                                   const QVector<QVariantList>& rows);
