#pragma once

// Values the school base data hands to the copy dialogs of this subsystem before it shows
// them (each dialog reads them when it opens).

#include <QString>

// Copying pupils to another school (TFRM_OppslagSkoleKlasse): the chosen pupil years
// (ElevAr.Id) in the order they were chosen, joined by ",", and how many pupils were chosen
// (0 when only the current row is meant).
extern QString KopierElevIder;
extern int AntallValgteElever;
// The dialog class the pupil list opens through VisDialog (core/mainwindow/Hovedvalg.h).
inline constexpr const char* kOppslagSkoleKlasse = "TFRM_OppslagSkoleKlasse";

// Copying staff to another school (TFRM_OppslagSkole): the staff ids joined by "," and how
// many were selected.
extern QString KopierLererIder;
extern int AntallValgte;
inline constexpr const char* kOppslagSkole = "TFRM_OppslagSkole";

// The copy of pupils between school years (TFRM_OverforElever): 0 copies classes (the main
// window's menu), 1 copies the one pupil below to another school year.
extern int OverforModus;
extern int OverforElevId;
extern int OverforElevNr;
extern QString OverforElevMalform;
extern int OverforSkoleId;
