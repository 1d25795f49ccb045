#pragma once

// Puts this library's pick lists into the core's table of lookups (core/shared/Oppslag.h), so that
// FinnPoststed, VisOppslagForesatt, VisOppslagMerknad and VisOppslagRetningsnummer open them.
// Called once at program start, before the logon.
void RegistrerOppslag();

// Frees the pick lists that are kept between uses (they otherwise go with the main window).
void FrigiOppslag();
