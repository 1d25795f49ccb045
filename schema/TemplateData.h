#pragma once

// The rows of the template database: our own reference files (schema/reference/*.csv) and the
// public registers read from outside the repository.

#include <QString>

class Database;

namespace Schema {

// Writes every table at the template version and loads all rows. Throws DbError or
// std::runtime_error with a Norwegian text on bad input; the caller discards the database.
void writeTemplate(Database& db, const QString& referenceCsvFolder, const QString& registerFolder);

} // namespace Schema
