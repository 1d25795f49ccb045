#pragma once

// The staff page's writes that are not edits of a shown row: a new staff member and the
// deletion of one with his or her teacher rows. Widget-free, so they can be read and tested
// without the page.

#include "platform/db/CheckedUpdate.h"
#include <QVariant>

class Database;

namespace Personaledata {

// A new, empty staff member of the school `skoleId`: pedagogical, not left, no report group and
// no password (one is set in the settings). Gives the new row's id.
qint64 leggTil(Database& db, int skoleId);

// Deletes the staff member `id` with his or her subject-teacher (LererAr) and contact-teacher
// (KontaktLerer) rows of the school `skoleId`, all or nothing; only while the staff row still
// holds `lest`, what the user saw when he confirmed, else rowChangedError() with nothing deleted.
// A row the user may not delete (Brukervern) is refused with nothing deleted.
void slett(Database& db, const QVariant& id, const QVector<ColumnValue>& lest, int skoleId);

} // namespace Personaledata
