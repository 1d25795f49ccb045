#pragma once

// Shared procedures: names, dates, identity numbers, e-mail and the log (no user interface, no
// state between calls, except that SkrivLogg appends to the log file); and the data access,
// lookups and lists that run on the data module (DM_Skjema) and open the shared pick lists.

#include "core/shared/UDataDef.h"

#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <stdexcept>

class Dataset;
class GridView;
class QComboBox;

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

// --- Data access and single values ---
// These run on the data module's connection; those that read use its scratch query sqlRun
// (closed, given their statement, opened) and close it again.

// Runs a statement with `verdier` bound to its parameters, in order, and returns the number of
// rows it changed. Never throws: a failure shows the statement (never the values) and gives 0.
int UtforSql(const QString& sql, const QVariantList& verdier = {});
// The name of a room; "" when there is no such room.
QString RomNavn(int romId);
// The curriculum of a class; "" when there is no such class.
QString KlasseLereplan(int klasseId);
// True when the table has a row with this birth date and personal number. Only tables of the
// schema catalogue are read; one without the two fields is told to the user. The birth date
// may be written m/d/yyyy (as FormaterDato format 1 with "/"), d.m.yyyy or yyyy-mm-dd. Every
// failure gives false.
bool PersonFinnes(const QString& tabell, const QString& personNr, const QString& fodt);
// The contact teachers of a pupil year (when `elevArId` > 0) or else of a class, ordered by
// last and first name, as "Fornavn Etternavn" or their initials, joined by ", ". Staff who
// have left only when `medSluttet`.
QString HentKontaktlerere(int elevArId, int klasseId, bool initialer, bool medSluttet);
// The e-mail addresses (those with an at sign, each followed by ";") of guardian 1 (`hvilke`
// 1), guardian 2 (2) or both (3, guardian 1 first) of the pupils whose ids are listed,
// comma-separated, in `elevIder`; put on the clipboard when `tilUtklippstavle`. A list that is
// not all integers, or a failing read, gives "".
QString ForesattEposter(const QString& elevIder, int hvilke, bool tilUtklippstavle);
// The diploma remarks of a pupil year, read through `sporring`, one "Kode: Merknad." per line.
QString HentElevMerknader(Dataset& sporring, int elevArId);

// --- Lists ---

// The field of number `nr` (from 1) of a `skille`-separated line, trimmed; "" when the line
// has fewer fields.
QString HentFeltNr(const QString& linje, int nr, const QString& skille);
// Refills the combo box from the rows of `sporring` (opened when needed, closed after): the
// text field's values with the id field's integer as item data, after "<Alle>" with id 0 when
// `medAlle`. The item with the id chosen before stays chosen, else the first is. Signals
// currentIndexChanged only when the chosen id changed.
void FyllKombo(Dataset& sporring, QComboBox* kombo, bool medAlle, const QString& idFelt,
               const QString& tekstFelt);
// The field's values over the rows of `sporring`, joined by `skille`; "0" when there are no
// rows. The current row does not move.
QString FeltListe(Dataset& sporring, const QString& felt, const QString& skille);
// Empties the in-memory table and loads into it the section of `liste` that starts with the
// line `seksjon`: the next line names the fields (";"-separated), each further line up to the
// first empty one is a row. Values are set as text; names the table lacks are skipped.
void SeksjonTilMemTabell(const QStringList& liste, const QString& seksjon, Dataset& tabell);
// The largest value of a field over all rows of the table, never below 0.
double MaksVerdi(const Dataset& tabell, const QString& felt);
// Applies the school's "aa"-as-"å" setting (SorterNorsk) to a grid's text order.
void SettNorskSortering(GridView* view);
void SettNorskSorteringBand(GridView* view);

// --- Term approval ---

// Sets TerminGodkjent from the data module's school years: GodkjentTerm1 of the row of
// AktivtSkoleAr for the autumn term ("H"), GodkjentTerm2 otherwise. The school years are
// reread first; when the year has no row, the row that was current gives the value.
void HentTerminGodkjent();

// --- Files ---

// A file or folder that could not be removed, or a folder that must never be.
class FilFeil : public std::runtime_error {
public:
    explicit FilFeil(const QString& melding)
        : std::runtime_error(melding.toStdString()), m_melding(melding) {}
    const QString& melding() const { return m_melding; }

private:
    QString m_melding;
};

// Deletes the folder with everything in it. Links inside are removed, never followed; a link
// given as the folder is removed itself. Refuses (FilFeil, nothing deleted) an empty path, a
// file system root or mount point, the home folder and the data folder, and any folder that
// holds one of them. Throws FilFeil on the first entry it cannot remove; what went before
// stays deleted.
void SlettMappe(const QString& mappe);

// --- Pick lists and transfer notices ---

// Looks up a post number (a text of digits: every post number containing it) or a place name
// (every place containing it, in any case). One hit gives that place; none gives the text as
// PostNr when it is a number and "<Ukjent>" as place; several open the post-place pick list
// and give its choice (all fields empty when cancelled).
TPostNr FinnPoststed(const QString& tekst);
// The guardian pick list, searched for `sokeNavn`: the chosen guardian's id, or -1.
int VisOppslagForesatt(const QString& sokeNavn);
// The remark-code pick list: the chosen remark's id, or -1.
int VisOppslagMerknad();
// The dialling-code pick list; a chosen code is written into the field of the current row of
// `ds` and posted.
void VisOppslagRetningsnummer(Dataset& ds, const QString& felt);
// Starts a new transfer notice for the pupil year chosen in the school base data and shows
// the transfer-notice form.
void NyFlyttemelding();
// Prints the transfer-notice report of a notice.
void SkrivFlyttemelding(int flyttemeldingId);
