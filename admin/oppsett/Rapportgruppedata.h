#pragma once

// The report groups page's statements: which reports a school may put in a group, the groups
// and their member rows, and the changes to them, each change in one transaction.

#include <QString>
#include <QVariant>
#include <QVector>

class Database;
class Dataset;

// A report a group may hold: its id, its title for the school (a kindergarten's own title where
// the report has one) and its Bokmål title.
struct Gruppevalg {
    int id = 0;
    QString rapport;
    QString beskrivelse;
};

// The switched-on reports that fit the school type, written form ("BM"/"NN") and school year,
// by their title without regard to case (the registry's order among equal titles).
QVector<Gruppevalg> RapporterForSkolen(Database& db, const QString& skoleType,
                                       const QString& malform, const QString& skoleAr);

// Points `ds` at the school's groups (writing to RapportGruppe), by id.
void VelgRapportgrupper(Dataset& ds, int skoleId);
// Points `ds` at the member rows of the school's groups.
void VelgRapportgrupperader(Dataset& ds, int skoleId);

// Makes the report a member of the group or not, whatever is stored already: a member row is
// added unless it exists; every row of the pair goes when it is not a member.
void SettGruppemedlem(Database& db, int skoleId, const QVariant& gruppe, const QVariant& rapport,
                      bool medlem);
// A new group of the school, export allowed, holding every switched-on report. Returns its id.
qint64 NyRapportgruppe(Database& db, int skoleId, const QString& navn);
// A new group of the school with the members of `fra`. Returns its id.
qint64 KopierRapportgruppe(Database& db, int skoleId, const QVariant& fra, const QString& navn,
                           bool tillatEksport);
// Whether the group is the school's standard group.
bool ErStandardRapportgruppe(Database& db, int skoleId, const QVariant& gruppe);
// Whether a user of the school belongs to the group.
bool RapportgruppeHarBrukere(Database& db, int skoleId, const QVariant& gruppe);
// Deletes the group with its member rows.
void SlettRapportgruppe(Database& db, const QVariant& gruppe);
