#pragma once

// The rich-text diploma templates of table Tekst and how a pupil's data is merged into them.
// A template is a whole page in both written forms with bracketed placeholders ("[Elevnavn]",
// "[Kar12]", "[Fag1]", ...) that a plain text replacement fills; what no value fills is printed
// as "-----" so that no placeholder ever reaches paper.

#include <QString>

// Replaces every occurrence of `plassholder` in `tekst`, left to right; the value is not searched
// again and goes in unchanged (no rich-text escaping), so a value may carry rich-text codes.
void ErstattRtf(QString& tekst, const QString& plassholder, const QString& verdi);

// A whole number with its word: "4 - fire", "1 - en" ("1 - ein" when `malform` is not "BM");
// a number without a word keeps only the dash ("7 - ").
QString TallTekst(const QString& tall, const QString& malform);

// The printed form of a grade of grade field `feltId` in written form `malform`: numbers with
// their word (and ", " and the remark when there is one), the letter codes written out, the
// mother-tongue level of field 35 and order and conduct (51, 52); anything else as stored.
QString KarakterTekst(int feltId, const QString& karakter, const QString& malform,
                      const QString& merknad);

// Every "[Kar" left in `tekst` up to its "]" (within the next ten characters) becomes "-----".
// A "[Kar" without a closing bracket that near (before any other "[") becomes "-----" on its
// own, so the text always
// ends up free of grade placeholders.
void FyllTommeKarakterer(QString& tekst);

// The exam grade fields of the diploma's second page, and which of them are written exams.
bool ErEksamensfelt(int feltId);
bool ErSkriftligEksamen(int feltId);

// An exam subject's name as the diploma prints it: cut before its first comma when the name
// tells the exam form (", muntlig", ", skriftlig", ", munnleg", ", skriftleg").
QString Eksamensfag(const QString& fagnavn);

// "Skriftlig"/"Skriftleg" for a written exam field, else "Muntlig"/"Munnleg".
QString Eksamensform(int feltId, const QString& malform);

// Fills the k-th exam's "[Fag k]", "[Form k]" and "[Prove k]"; a grade "?" prints empty.
void SettProve(QString& tekst, int feltId, int k, const QString& malform, const QString& fagnavn,
               const QString& karakter);
// The exam placeholders 1 to 3 that no exam filled become "-----".
void FyllTommeProver(QString& tekst);

// The school law line of the diploma: the private-school law for SkoleLov "P", else the
// education act; `liten` starts it with a small letter (the exemption diploma).
QString Lovtekst(const QString& skoleLov, bool liten);

// The template `id` of table Tekst in written form `malform` (the Nynorsk column for any form
// other than "BM"). A missing row gives a page saying so, never an empty diploma.
QString LesDokumentmal(int id, const QString& malform);

// "Fornavn Etternavn" of staff row `id` of the current school; empty when there is none.
QString Personalnavn(int id);
