#pragma once

// Databases of an older schema for upgrade tests: every catalogue table at the template's
// layout, less the tables and columns that later versions brought, with that version's row in
// System; and one-line row inserts and snapshots for checking what an upgrade changed.

#include "platform/db/Database.h"

#include <QMap>
#include <QPair>
#include <QStringList>
#include <QVariantMap>

namespace OldDatabase {

using Column = QPair<QString, QString>; // table, column

// Writes the tables into an empty database. Index tags on a left-out column are left out too.
void write(Database& db, const QString& version, const QStringList& withoutTables,
           const QVector<Column>& withoutColumns);

// Inserts one row into a table with an Id and returns the new id.
qint64 insert(Database& db, const QString& table, const QVariantMap& values);

// Every table's layout and rows as sorted text lines, for comparing before and after.
QMap<QString, QStringList> snapshot(Database& db);

} // namespace OldDatabase
