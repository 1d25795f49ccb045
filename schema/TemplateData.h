#pragma once

// The template database: every table of the catalogue at the template version and the rows a
// new school database starts with (our own reference files schema/reference/*.csv, the public
// registers read from outside the repository, the first school and its administrator). One
// writer serves both engines: the build writes the SQLite template file with it, and the same
// rows go into an empty PostgreSQL database.

#include "schema/ReferenceRegisters.h"

#include <QString>
#include <QVector>

class Database;

namespace Schema {

// The template's rows read from our CSV folder and the register folder. Throws
// std::runtime_error with a Norwegian text on a file that is missing or malformed.
QVector<TableRows> readTemplateRows(const QString& referenceCsvFolder,
                                    const QString& registerFolder);
// The rows of a template database already written (the installer carries the SQLite file):
// every catalogue table it holds, with the fields both it and the catalogue's template layout
// have. Throws DbError.
QVector<TableRows> readTemplateRows(Database& templateDb);

// What a database holds before the template may be written into it.
enum class DatabaseContent {
    Empty,  // no tables at all
    School, // the program's own tables: the check table "Verifiser" holds the row "System"
    Foreign // tables of something else
};
DatabaseContent databaseContent(Database& db);

// Writes the template into an empty database in one transaction: what every table needs on
// the engine, every table at the template version, then the rows. A database that already has
// tables is refused with a Norwegian message (DbError, kind Validation) and left exactly as it
// was; so is one where any step fails. Open it with ConnectionParams::prepareOnOpen false:
// opening otherwise already makes the engine's shared types in it. Throws DbError, or
// std::runtime_error on a table the catalogue does not know.
void writeTemplate(Database& db, const QVector<TableRows>& rows);
// The same from our CSV folder and the register folder.
void writeTemplate(Database& db, const QString& referenceCsvFolder, const QString& registerFolder);

} // namespace Schema
