#pragma once

// Writes the empty school database: every table of the catalogue at a schema version, and the
// rows a new database starts with.

#include "platform/db/TableDef.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Database;

namespace Schema {

class Catalogue;

// Creates every table (fields and index tags) as it stood at `version`.
void createTables(Database& db, const Catalogue& catalogue, const QString& version);

// Inserts rows given as texts (as read from CSV files and registers): each value is converted
// to its field's type; a null QVariant stays NULL. Throws DbError naming the table, row and
// field on a value that does not fit. Ids given explicitly are kept, and the engine's next id
// follows them.
void loadRows(Database& db, const TableDef& table, const QStringList& columns,
              const QVector<QVariantList>& rows);

// Converts one text value to the field's type; false with a Norwegian reason when it can't.
bool convertValue(const FieldDef& field, const QVariant& text, QVariant* value, QString* why);

} // namespace Schema
