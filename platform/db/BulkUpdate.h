#pragma once

// Updates of rows of one table by id, sent as multi-row UPDATE … FROM (VALUES …) statements, a
// hundred rows to a statement; the caller holds the transaction. Each row's updates reach it in
// the order they were added, every one of them (a row updated twice gets both, the later last),
// so the rows end as if each update had run alone; rows of different ids may be written in any
// order. Nothing is sent before flush().

#include "platform/db/Database.h"

#include <QHash>
#include <QStringList>
#include <QVector>

class BulkUpdate {
public:
    BulkUpdate(Database& db, const QString& table);
    BulkUpdate(const BulkUpdate&) = delete;
    BulkUpdate& operator=(const BulkUpdate&) = delete;

    // Row `id` gets `values` in `columns` (one value a column).
    void add(qint64 id, const QStringList& columns, const QVariantList& values);
    // Sends every update added; the destructor does not (an exception may be on its way).
    void flush();

private:
    // The updates of one set of columns that are the n-th update of their rows.
    struct Lag {
        QStringList columns;
        QVector<QVariantList> rows; // the id first
    };
    void send(const Lag& lag);
    QString statement(const QStringList& columns, int rows) const;

    Database& m_db;
    QString m_table;
    QHash<qint64, int> m_updatesOf;
    // By round (the first update of each row, the second, ...), then by columns.
    QVector<QVector<Lag>> m_rounds;
};
