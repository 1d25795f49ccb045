#pragma once

// The "Passord" column of the staff lists where an administrator sets passwords (the access
// page of the settings dialog and the users page of the system dialog). It is write-only: the
// cell shows "******" when the row has a password, a hash or one from before hashing, and
// nothing when it has none; never the password. A typed password is checked by the rules of
// the change-password dialog and stored as its hash only (the old clear-text column emptied);
// an emptied cell removes the password, so that "Lag passord .." can give a new one.

#include "platform/grid/GridTypes.h"

#include <QString>

class Dataset;

namespace Passordkolonne {

// The shown column, PassordVist, for the select list of a live set of Lerer rows that reads
// Passord and PassordHash. It is no column of Lerer, so it is never written itself.
QString vistKolonne();
// Lets the shown field take typed text: the set must select vistKolonne().
void settOpp(Dataset& personale);
// The grid column over that field, named "Passord", in `band`.
GridColumn kolonne(int band);

} // namespace Passordkolonne
