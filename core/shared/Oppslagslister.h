#pragma once

// Pick lists and transfer notices.

#include "core/shared/UDataDef.h"

#include <QString>

class Dataset;

// Looks up a post number (a text of digits: every post number containing it) or a place name
// (every place containing it, in any case). One hit gives that place; none gives the text as
// PostNr when it is a number and "<Ukjent>" as place; several open the post-place pick list
// and give its choice (all fields empty when cancelled).
TPostNr FinnPoststed(const QString& tekst);
// The guardian pick list, searched for `sokeNavn`: the chosen guardian's id, or -1.
int VisOppslagForesatt(const QString& sokeNavn);
// The remark-code pick list: the chosen remark's id, or -1.
int VisOppslagMerknad();
// The dialling-code pick list; a chosen code is written into the field of the current row of
// `ds` and posted.
void VisOppslagRetningsnummer(Dataset& ds, const QString& felt);
// Starts a new transfer notice for the pupil year chosen in the school base data and shows
// the transfer-notice form.
void NyFlyttemelding();
// Prints the transfer-notice report of a notice.
void SkrivFlyttemelding(int flyttemeldingId);
