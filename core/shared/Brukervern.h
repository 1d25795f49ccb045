#pragma once

// The rules that keep the user accounts (rows of Lerer) in the hands of those who may hold
// them, checked before any list of staff rows writes one (the access page of the settings
// dialog, the users page of the system dialog, the staff page):
//  - only a user with the System right may give or take away the System right;
//  - only a user with the System right may change the user name or the password of a row that
//    holds the System right: anyone else could take that account over;
//  - nobody may mark himself as left, nor the last active holder of the System right of a
//    school (users of all schools count for every school): the logon refuses staff who have
//    left, and nobody could reach the settings or the system dialog again.
// A refused write is put back to what is stored, fields not named by the rule stay as typed,
// and DbError of kind Validation says why in the user's written form.

class Dataset;

namespace Brukervern {

// The before-post check of a live set of Lerer rows; it reads the fields the set has.
void sjekkLagring(Dataset& personale);
// Whether the current user may set the user name or password of the current row.
bool kanEndrePalogging(const Dataset& personale);

} // namespace Brukervern
