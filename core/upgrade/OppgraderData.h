#pragma once

// The second half of the upgrade, run after the version chain at every logon: the rows every
// database must hold (a first school, the school years and an administrator of every school,
// the subject-visibility rows of new subjects, the version row), older data moved into the
// tables that replaced it, and school ids repaired. Each section runs in one transaction under
// the upgrade lock and only changes what is missing or still in an old form, so running it
// again changes nothing.

#include <QString>

class TFRM_OppgraderDb;

// Runs every section in order on the form's connection. Returns the error text of the first
// section that failed (the sections after it do not run), empty when all succeeded.
QString KjorDataoppgradering(TFRM_OppgraderDb& form);
