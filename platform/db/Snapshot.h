#pragma once

// A consistent copy of a database file, taken while the program and other clients have it open
// and may write: the engine reads one snapshot, so the copy never mixes two states and needs
// no log file beside it. The file engine (LOCAL) only.

#include <QString>

class Database;

// Writes the copy of the database on `db` to `file` (which must not exist). Throws DbError.
void writeSnapshot(Database& db, const QString& file);
// The same for the database in `dataFolder`, through a connection of its own.
void writeSnapshot(const QString& dataFolder, const QString& file);
