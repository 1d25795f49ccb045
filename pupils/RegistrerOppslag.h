#pragma once

// Puts this library's pick lists and the transfer-notice form into the core's table of lookups
// (core/shared/Oppslag.h), so that FinnPoststed, VisOppslagForesatt, VisOppslagMerknad,
// VisOppslagRetningsnummer and NyFlyttemelding open them, and registers the pupil selection list
// and the dialogs that copy pupils and staff to another school for VisDialog.
// Called once at program start, before the logon.
void RegistrerOppslag();

// Frees the pick lists and the notice form that are kept between uses (they otherwise go with the
// main window).
void FrigiOppslag();
