#pragma once

// Names and short texts: turning, splitting and normalising names, padding and counting.

#include <QChar>
#include <QString>

// "Hansen, Per" → "Per Hansen"; a name without a comma comes back unchanged.
QString SnuNavn(const QString& navn);
// "Per Olav Hansen" and "Hansen, Per Olav" → "Per Olav"; a single word → "".
QString HentFornavn(const QString& navn);
// "Per Olav Hansen" and "Hansen, Per Olav" → "Hansen"; a single word → that word.
QString HentEtternavn(const QString& navn);
// The text before the first colon, the whole text when there is none.
QString TekstForKolon(const QString& tekst);
// The letters of the text as capitals A to Z (Æ, Ø, Å become E, O, A); everything else dropped.
QString NormaliserNavn(const QString& tekst);
// `tekst` with `tegn` put in front until it is at least `lengde` long.
QString FyllVenstre(QChar tegn, const QString& tekst, int lengde);
// True when every character is a digit 0 to 9 (also for the empty text).
bool BareSiffer(const QString& tekst);
// The number of `skille`-separated fields of `linje` (1 for the empty line).
int AntallFelt(const QString& linje, const QString& skille);
// `antall` letters a–z, A–Z from the system's secure random source; 0 or below gives "".
QString TilfeldigeBokstaver(int antall);
// MD5 of the text as 7-bit ASCII (every character above 127 becomes '?'), 32 upper-case hex
// digits.
QString Md5Hex(const QString& tekst);
