#pragma once

// Shared procedures: names, dates, identity numbers, e-mail and the log (no user interface, no
// state between calls, except that SkrivLogg appends to the log file); and the data access,
// lookups and lists that run on the data module (DM_Skjema) and open the shared pick lists.
// This header gathers the topic headers, so that a caller includes one name.

#include "core/shared/Dataoppslag.h"
#include "core/shared/Datoer.h"
#include "core/shared/Epostadresser.h"
#include "core/shared/Filer.h"
#include "core/shared/Fylker.h"
#include "core/shared/Lister.h"
#include "core/shared/Logg.h"
#include "core/shared/Navn.h"
#include "core/shared/Oppslagslister.h"
#include "core/shared/Personnummer.h"
#include "core/shared/Tilgang.h"
