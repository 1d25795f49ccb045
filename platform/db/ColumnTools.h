#pragma once

// The small tools with which schema upgrades add, change and drop columns and run SQL, the
// same on both engines.

#include "platform/db/TableDef.h"

#include <QString>

class Database;

namespace ColumnTools {

// Adds the column when the table lacks it (names compared without regard to case); when
// `indexed`, also an index tag named like the column, on the column alone. Returns false when
// the column was already there (then nothing changes, not even the tag). Throws DbError with
// "Har ikke tilgang til tabell: <table>" when the table is missing or can't be changed.
bool addColumn(Database& db, const QString& table, const FieldDef& column, bool indexed = false,
               bool unique = false);

// Gives an existing column a new type and/or width, keeping every row and index. A value that
// does not fit the new type or width makes it fail as a whole.
void changeColumn(Database& db, const QString& table, const FieldDef& column);

// Drops a column together with the index tags on it.
void dropColumn(Database& db, const QString& table, const QString& column);

// Runs one statement; false on any error, never throws.
bool runUpdate(Database& db, const QString& sql);

// Runs a script of ';'-separated statements; on success reconnects, so the connection sees the
// new structure. Returns false (after the statements before the failing one took effect)
// without reconnecting when a statement fails.
bool runSql(Database& db, const QString& script);

// The Norwegian message of a table that can't be reached.
QString noAccessMessage(const QString& table);

} // namespace ColumnTools
