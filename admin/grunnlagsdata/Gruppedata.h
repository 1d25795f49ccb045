#pragma once

// The statements of the groups page and the work they do, apart from the page's widgets: the
// classes of the class filter, the group list under its filters and the deletion of an empty
// group.

#include <QString>
#include <QVariant>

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
// False when the group has members and stays.
bool slettTomGruppe(Database& db, const QVariant& gruppe);

} // namespace Gruppedata
