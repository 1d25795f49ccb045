#pragma once

// Optimistic write-back of one edited row: the UPDATE names the row by its key and also requires
// every changed column to still hold the value that was read, so that two clients editing the
// same field, or one editing a row another deleted, never lose a change without a word. Columns
// nobody changed are not written, so edits of different fields of one row both survive. A delete
// of a row that was read requires every column read to still hold its value.

#include "platform/db/DbError.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>

class Database;

struct ColumnChange {
    QString column;
    QVariant read;    // as read from the database (NULL equals NULL)
    QVariant written; // the new value
};

// Writes `changes` to the row of `table` whose `keyColumn` equals `key`. Returns false, with
// nothing written, unless exactly one row still held every value read. No changes: true.
bool updateIfUnchanged(Database& db, const QString& table, const QString& keyColumn,
                       const QVariant& key, const QVector<ColumnChange>& changes);

// The same, throwing rowChangedError() where updateIfUnchanged gives false.
void updateOrRefuse(Database& db, const QString& table, const QString& keyColumn,
                    const QVariant& key, const QVector<ColumnChange>& changes);

struct ColumnValue {
    QString column;
    QVariant read; // as read from the database (NULL equals NULL)
};

// Deletes the row of `table` whose `keyColumn` equals `key` while every column of `read` still
// holds the value read. Returns false, with nothing deleted, unless exactly one row matched.
bool deleteIfUnchanged(Database& db, const QString& table, const QString& keyColumn,
                       const QVariant& key, const QVector<ColumnValue>& read);

// The same, throwing rowChangedError() where deleteIfUnchanged gives false.
void deleteOrRefuse(Database& db, const QString& table, const QString& keyColumn,
                    const QVariant& key, const QVector<ColumnValue>& read);

// Inserts one row, `columns` taking `values`, unless a row with the same unique key is stored
// already (another client stored it first): false then, with nothing written. Unlike a plain
// INSERT it does not spoil a transaction it runs in.
bool insertIfAbsent(Database& db, const QString& table, const QStringList& columns,
                    const QVariantList& values);
// insertIfAbsent for many rows, a hundred to a statement: the number of rows inserted (those a
// stored row's unique key refuses are passed over).
int insertAllIfAbsent(Database& db, const QString& table, const QStringList& columns,
                      const QVector<QVariantList>& rows);

// The refusal of a save whose row changed meanwhile, in Nynorsk while dbMessagesNynorsk() says
// so (DbError.h).
DbError rowChangedError();
