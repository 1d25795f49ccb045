#pragma once

// The post-number page's statements: the pupils whose post number the register lacks, the
// change of a post number in every person table of a school, and the register's own rows.

#include <QList>
#include <QString>

class Database;
class Dataset;

// Points `ds` at the school's pupils whose post number is not in the register, by name (the
// dataset writes to Elev). The caller opens it.
void VelgFeilPostNr(Dataset& ds, int skoleId);

// Gives the post number `til` to every pupil, guardian and staff member of the school that has
// `fra`, in one transaction: all three tables or none. Returns the counts in that order. On a
// failure nothing is written, `sql` holds the statement that failed and the error is thrown.
QList<int> ByttPostnr(Database& db, int skoleId, const QString& fra, const QString& til,
                      QString& sql);

// How many rows of the post register have the number `nr`.
int AntallPoststeder(Database& db, const QString& nr);
void LeggTilPoststed(Database& db, const QString& nr, const QString& sted);
// Renames the place of the number `nr`.
void EndrePoststed(Database& db, const QString& nr, const QString& sted);
