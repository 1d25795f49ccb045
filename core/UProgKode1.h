#pragma once

// Shared procedures without user interface: names, dates, identity numbers, e-mail and the
// log. None of them keeps state between calls, except that SkrivLogg appends to the log file.

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <stdexcept>

// --- Names and short texts ---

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

// --- Dates and times ---

// A date text that can't be read where the caller relies on having one.
class KonverteringsFeil : public std::runtime_error {
public:
    explicit KonverteringsFeil(const QString& melding)
        : std::runtime_error(melding.toStdString()), m_melding(melding) {}
    const QString& melding() const { return m_melding; }

private:
    QString m_melding;
};

// Reads a leniently typed date: "5" (day of this month), "0512" (day and month of this year),
// "051224", "05121924", and d.m[.y] with ",", "-", "/" or "." between the parts. Sets `ok`;
// a text that is not a date gives `idag`.
QDate TolkDato(const QString& tekst, bool& ok, const QDate& idag = QDate::currentDate());
// The date text as year, `skille`, two-digit month, `skille`, two-digit day. Throws
// KonverteringsFeil when the text is not a date.
QString DatoTilAarMndDag(const QString& datoTekst, const QString& skille,
                         const QDate& idag = QDate::currentDate());
// The date text rewritten with `skille`: format 1 month-day-year, 2 day-month-year,
// 3 year-month-day (day and month in two digits); other formats give "". Throws
// KonverteringsFeil when the text is not a date.
QString FormaterDato(const QString& datoTekst, const QString& skille, int format,
                     const QDate& idag = QDate::currentDate());
// The current time in UTC, to the millisecond.
QDateTime NaaUtc();

// --- Counties ---

// The name of a county by its number (as text); unknown numbers give "".
QString FylkeTekst(const QString& fylkeNr);

// --- Identity numbers ---

// True for 11 digits whose two check digits are right (D-numbers pass the same way).
bool SjekkFodselsnummer(const QString& nummer);
// "G" when the third digit of the personal number is odd, "J" when even; "" for a blank text.
QString KjonnFraPersonnr(const QString& personNr);
// The birth date as "ddmmyy" followed by the personal number; "" without a birth date.
QString LagFodselsnummer(const QString& personNr, const QDate& fodt);
// The identity number from birth date and personal number when they make 11 characters, else
// the D-number, else the made-up id; at most 11 characters.
QString LagPersonId(const QString& personNr, const QString& dNummer, const QString& oppdiktetId,
                    const QDate& fodt);

// --- E-mail addresses ---

// The loose check of the forms: ASCII letters, digits and "-._@" only, a full stop in the
// domain and enough characters around the at sign. An empty address passes when `tomTillatt`.
bool SjekkEpost(const QString& adresse, bool tomTillatt);
// The strict syntax check of the exports: atoms or a quoted local part, an at sign and a
// domain of at least two labels that begin with a letter and end with a letter or digit.
bool GyldigEpost(const QString& adresse);

// --- Log ---

// The log file: Skole.log in the program folder when it can be written there, else in the
// user's application data folder.
QString LoggFil();
// Appends "dd.mm.yy hh.mm.ss:zzz <tekst>" to the log file when the log level is above 0 and at
// least `niva`. File errors are ignored.
void SkrivLogg(const QString& tekst, int niva);
