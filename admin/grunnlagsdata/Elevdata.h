#pragma once

// The statements of the pupils list of the classes page and the writes they make, apart from
// the page's widgets: reading a class's pupils, storing a changed row, a new pupil, deleting a
// pupil year, moving pupils to another class and setting a key value of a pupil.

#include "platform/db/CheckedUpdate.h"

#include <QString>
#include <QVariant>
#include <QVector>

class Database;

namespace Elevdata {

// The pupils of a class with their year rows, by number and name: Id, ElevId, SkoleAr, Nr,
// Etternavn, Fornavn, KlasseId, Født, Kjonn, PersonNr, Malform, Sluttet, KontaktLererId,
// SFOPlasstørrelse, IkkeOffentlig, ForesatteSkilt. Parameter: class.
QString lesEleverSql();

// Writes the changed columns of a pupil and of the pupil year together or not at all, each
// only while it still holds what was read (else the refusal of the checked update).
void lagreEndringer(Database& db, const QVariant& elevId, const QVector<ColumnChange>& elev,
                    const QVariant& elevArId, const QVector<ColumnChange>& elevAr);

struct NyElev {
    qint64 elevId = 0;
    qint64 elevArId = 0;
};
// A new, empty pupil of the school with a year row in the class written in `malform` ("BM" or
// "NN", the school's written form), in one transaction.
NyElev leggTilElev(Database& db, const QVariant& skoleId, const QString& skoleAr,
                   const QVariant& klasseId, const QString& malform);

// Deletes a pupil year with its projects, grades and group memberships, and the pupil with
// the last pupil year in whichever school year, in one transaction.
void slettElevAr(Database& db, const QVariant& elevId, const QVariant& elevArId);

// Moves `antall` pupil years to a class. Parameters: class, then the pupil years' ids.
QString flyttTilKlasseSql(qsizetype antall);

// Sets the key value `felt` (StartDato, AvgiverskoleNavn or AvgiverskoleOrgnr) of a pupil.
// Returns the column as the schema spells it; throws DbError (too long) before anything is
// written when the value does not fit.
QString settNokkelverdi(Database& db, const QString& felt, const QVariant& verdi,
                        const QVariant& elevId);

} // namespace Elevdata
