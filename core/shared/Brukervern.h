#pragma once

// The rules that keep the user accounts (rows of Lerer) in the hands of those who may hold
// them, checked before any list of staff rows writes one (the access page of the settings
// dialog, the users page of the system dialog, the staff page) and before a staff row is
// deleted:
//  - only a user with the System right may give or take away the System right;
//  - only a user with the System right may change the user name or the password of a row that
//    holds the System right: anyone else could take that account over;
//  - only a user with the System right may delete, disable (Sluttet, Skrivebeskytt), restrict
//    (untick a right) or move to another school a row that holds the System right;
//  - nobody may take away his own System right, mark himself as left or delete himself;
//  - after any save or delete of a staff row, each school that had a System user who can log
//    on (not left, a user name and a password) still has one, whichever column changed (user
//    name, password, System, Sluttet, school) and whoever saves it: users of all schools count
//    for every school. Checked on the row as it would be after the save; otherwise nobody could
//    reach the system dialog again;
//  - a user name is held by one row only among a school's rows and the users of all schools,
//    compared as the logon compares (the column's comparison, without regard to case or
//    blanks around it): the logon takes the first row of a name and would shut the other out.
// A refused write is put back to what is stored, fields not named by the rule stay as typed,
// and DbError of kind Validation says why in the user's written form.

#include <QString>
#include <QStringList>
#include <QVariant>

class Database;
class Dataset;

namespace Brukervern {

// The before-post check of a live set of Lerer rows; it reads the fields the set has.
void sjekkLagring(Dataset& personale);
// Whether the current user may set the user name or password of the current row.
bool kanEndrePalogging(const Dataset& personale);

// Why the current user may not delete the staff row `id`, in his written form; empty when he
// may.
QString slettehindring(Database& db, const QVariant& id);
// The same as a refusal: DbError of kind Validation.
void sjekkSletting(Database& db, const QVariant& id);

// `navn`, or when a row that a row of school `skoleId` meets at the logon holds it already, the
// first of `navn`2, `navn`3, ... that none holds: the user name for a row the program writes
// itself (a new school's administrator).
QString ledigBrukernavn(Database& db, int skoleId, const QString& navn);
// Gives each row of school `skoleId` whose user name a user of all schools holds the first free
// name after it (as ledigBrukernavn), for rows just copied in from elsewhere; one line per row
// changed, in the user's written form, saying who got which name.
QStringList gjorBrukernavnLedige(Database& db, int skoleId);

} // namespace Brukervern
