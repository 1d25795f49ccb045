#pragma once

// The update import: pupils already registered, in every school of the database, are updated
// from a pupil file by their birth date and personal number. It never creates a pupil or a pupil
// year; it finds or creates the file's classes and the current school's guardians as the pupil
// file import does, and reads the file the same way, over the entries 1 … 43 of its field table
// (mobile and code columns are not taken).

#include "exchange/Elevimport.h"

class Database;

namespace Oppdateringsimport {

// The last entry taken.
inline constexpr int kAntallFelt = 43;

// The pupil-file import's field table without the entries after 43.
Elevimport::Felttabell InitDataArray(Malform malform, const QString& aktivtSkoleAr);
// Reads the text of a ";" file into a preview; columns of the entries after 43 stay empty.
Elevimport::Forhandsvisning LesTekst(const QString& tekst, const QString& aktivtSkoleAr,
                                     Malform malform);
// The ticks a source gives, with the entries after 43 off.
Elevimport::Valg StartValg(const Elevimport::Felttabell& felt);

// Updates the pupils of the preview's rows. Messages (a school year the school lacks, a birth
// date that is no date) go to `melding` before anything is written; the rest is one
// transaction, so a failure (DbError) leaves the database as it was. `oppdaterteElever` counts
// pupil rows written, `nyeForesatte` and `nyeKlasser` the rows created.
Elevimport::Resultat OverforData(Database& db, Elevimport::Forhandsvisning& kilde,
                                 const Elevimport::Valg& valg,
                                 const Elevimport::Skolekontekst& skole,
                                 const std::function<void(const QString&)>& melding);

// The script that creates the population-register staging table in its earlier, smaller
// layout; fails (DbError) when the table exists.
void OpprettTabell(Database& db);

} // namespace Oppdateringsimport
