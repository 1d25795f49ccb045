#pragma once

// Whole tables for the upgrade: tables the database lacks are made at their full current
// layout from the schema catalogue, and the population-register work table is made anew.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class Database;
struct TableDef;

namespace OppgraderTabeller {

// True when the database has a table (or anything else that reads like one) of this name.
bool Finnes(Database& db, const QString& tabell);

// The catalogue's description of a table at the current schema; throws DbError for a name the
// catalogue does not know.
const TableDef& Katalogtabell(const QString& tabell);

// Creates the table at its full current layout when the database lacks it; true when it did.
bool OpprettHvisMangler(Database& db, const QString& tabell);

// What the database holds of each of `tabeller` (by name, in the same order), as
// Database::describeTable gives it: no fields where the database lacks the table. One read of
// the whole schema on a server.
QVector<TableDef> Beskriv(Database& db, const QVector<TableDef>& tabeller);

// Creates every catalogue table the database lacks, except the work tables (which the program
// makes when it needs them). Returns the names of the tables it created.
QStringList OpprettManglende(Database& db);

// Copies every row of `fra` into a new table `til` of the same columns (without indexes);
// an earlier `til` is replaced.
void KopierTabell(Database& db, const QString& fra, const QString& til);

// Every row of a query, read out before the caller writes (SQLite can't change a table's
// structure while a statement on it is still open).
QVector<QVariantList> Rader(Database& db, const QString& sql, const QVariantList& verdier = {});

} // namespace OppgraderTabeller

// Creates the work table ImportFreg of the population-register import with its index tags.
// Throws DbError when the table already exists (the import removes the old one first).
void LagImportFregTabell(Database& db);
