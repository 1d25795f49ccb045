#pragma once

// Descriptions of many tables at once, as Database::describeTable gives each (in the order
// asked; an unknown table gives an empty description). On a server every table costs two
// round trips through its catalogue views, so the whole schema is read in two statements
// instead; SQLite reads its own file and asks table by table.

#include "platform/db/TableDef.h"

#include <QStringList>
#include <QVector>

class Database;

QVector<TableDef> describeTables(Database& db, const QStringList& tables);
