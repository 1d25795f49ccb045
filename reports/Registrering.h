#pragma once

// Registers the printout form and every report of this folder with the core's registers, and
// puts the transfer-notice letter and the documentation printout into the core's table of
// lookups. The program calls it once before the logon; the report tests call it too.
void RegistrerRapporter();
