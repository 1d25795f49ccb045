#pragma once

// The statements of the groups page and the work they do, apart from the page's widgets: the
// classes of the class filter, the group list under its filters, the deletion of an empty
// group, and the group's members: reading them, adding, moving, copying and deleting them.

#include "platform/db/CheckedUpdate.h"
#include <QString>
#include <QVariant>
#include <QVector>

class Database;

namespace Gruppedata {

// What the group list shows, in the order of the page's choices.
enum Visning { AlleGrupper, IkkeFaggrupper, AlleFaggrupper, KunValgfag, KunSprakTilvalg };

struct Gruppefilter {
    QString skoleAr;
    QVariant skoleId;
    QVariant klasse; // groups with a pupil of this class; invalid: any class
    QVariant trinn;  // groups with a pupil of this year level (without a class); invalid: any
    Visning visning = AlleGrupper;
    QString fag; // the subject code of the subject groups shown; empty: any
};

// The groups of the school and year that the filter lets through, by name; `verdier` gets the
// statement's parameters.
QString gruppeSql(const Gruppefilter& filter, QVariantList& verdier);

// The classes of the school and year (Id, KlasseNavn), by level and name. Parameters: school,
// school year, and with `medTrinn` the year level.
QString klasserSql(bool medTrinn);

// Deletes the group with its member rows when it has no members the lists show (pupils who
// have not left, guardians that are there, staff), checked and deleted in one transaction; the
// members the lists do not show go with it, so that no member row is left without its group.
// False when the group has members and stays. Only while the group row still holds `lest`, what
// the user saw; else rowChangedError() with nothing deleted.
bool slettTomGruppe(Database& db, const QVariant& gruppe, const QVector<ColumnValue>& lest);

// ---- Members ------------------------------------------------------------------------------------

// The member kinds, in the order of the page's sub-pages.
enum Medlem { Elever, Foresatte, Lerere };

// The member table of a kind ("ElevGruppe", ...) and its column that names the member
// ("ElevArId", "ForesattId", "LererId").
QString medlemstabell(Medlem art);
QString medlemsnokkel(Medlem art);

// The pupil members whose pupil year has not ended: Id, ElevArId, Nr, Etternavn, Fornavn, Født,
// Merknad, Merknad2, Merknad3, KlasseNavn, KlasseId; by number and name. Parameter: group.
QString lesEleverSql();
// The guardian members: Id, ForesattId, Nr, Etternavn, Fornavn, Født, Merknad, Merknad2,
// Merknad3; by number and name. Parameter: group.
QString lesForesatteSql();
// The staff members' rows, by number. Parameter: group.
QString lesLerereSql();
// Staff who have not left: "Etternavn, Fornavn" (Navn). Parameter: school.
QString velgLererSql();

// Whether the member `nokkel` of the kind is in the group.
bool harMedlem(Database& db, Medlem art, const QVariant& gruppe, const QVariant& nokkel);

// The group's pupils become the pupil years `elevAr`: the others leave it, the new ones join;
// in one transaction.
void lagreElevvalg(Database& db, const QVariant& gruppe, const QVariantList& elevAr);

// Adds the members `nokler` of the kind that are not in the group yet, in one transaction.
void leggIGruppe(Database& db, Medlem art, const QVariant& gruppe, const QVariantList& nokler,
                 const QVariant& skoleId);

// A member row as the lists hold it.
struct Medlemsrad {
    QVariant id;
    QVariant nokkel;
    QVariant merknad;
};

// Moves the member rows to the group `mal`; a member already there loses the moved row. One
// transaction.
void flyttMedlemmer(Database& db, Medlem art, const QVariant& mal,
                    const QVector<Medlemsrad>& rader);
// Copies the members (with their first note) to the group `mal`, but for those already there.
// One transaction.
void kopierMedlemmer(Database& db, Medlem art, const QVariant& mal,
                     const QVector<Medlemsrad>& rader, const QVariant& skoleId);
// Deletes the member rows `ider` of the kind.
void slettMedlemmer(Database& db, Medlem art, const QVariantList& ider);

} // namespace Gruppedata
