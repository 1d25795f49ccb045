#pragma once

// Stand-ins for the windows and reports of later subsystems that the shared procedures open.
// Each tells the user that the part is not finished and answers as if the user had cancelled.
// They go away one by one as the subsystems register their own (core/shared/Oppslag.h).

#include "core/shared/Oppslag.h"

// Post-place pick list: ValgtPostNr gets an empty post number, place and municipality.
void Standin_OppslagPostNrSted();
// Guardian pick list: -1.
int Standin_OppslagForesatt(const QString& sokeNavn);
// Remark-code pick list: -1.
int Standin_OppslagMerknad();
// Dialling-code pick list: ValgtRetningsnummer empty.
void Standin_OppslagRetningsnummer();
// The school base data's chosen pupil year: 0.
int Standin_GrunnlagsdataElevAr();
// The transfer-notice form: none.
TFlyttemeldingSkjema Standin_ElevFlyttemelding();
// The transfer-notice report.
void Standin_Rapp004();
// The documentation printout.
void Standin_Rapp053();
