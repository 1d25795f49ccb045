#pragma once

// Who may see and edit which class and subject of the grade book: the contact-teacher check
// and the user's teaching assignments (TilgangKlasseFag) for the current school year.

#include <QString>

// True when staff member `lererId` is a contact teacher of class `klasseId`
// (table KontaktLerer). Reads the data module's connection; false without one.
bool ErKontaktlerer(int klasseId, int lererId);
// The logged-on user is a contact teacher of the class or teaches in it this school year.
bool HarKlasseTilgang(int klasseId);
// The logged-on user teaches subject `fagId` in the chosen class (AktivKlasseId) this year.
bool HarFagTilgang(int fagId);
// The subjects the user teaches in the chosen class this year, in the order of the
// assignments, joined by "," (empty when none).
QString FagTilgangListe();
