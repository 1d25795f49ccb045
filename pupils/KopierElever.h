#pragma once

// What the dialog that copies pupils to another school is handed: the pupil years chosen in a
// list and how many they are. The list that opens the dialog sets both just before.

#include <QString>

// The ids of the chosen pupil years (ElevAr.Id) in the order they were chosen, joined by ",".
extern QString KopierElevIder;
// The number of pupils chosen in the list (0 when only the current row is meant).
extern int AntallValgteElever;

// The dialog class the list opens through VisDialog (core/mainwindow/Hovedvalg.h).
inline constexpr const char* kOppslagSkoleKlasse = "TFRM_OppslagSkoleKlasse";
