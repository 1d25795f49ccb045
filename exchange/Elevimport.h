#pragma once

// The pupil-file import without its dialog: the field table of the columns a source may carry,
// reading a ";"-separated text file with a header line (other programs' files and our own
// exchange file) or the cells of a spreadsheet class list into a preview, and writing the
// previewed rows into the current school: pupils, up to two guardians each, classes and pupil
// years, all in one transaction.

#include "platform/ui/Malform.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <functional>

class Database;

namespace Elevimport {

// Entries 1 … 52 of the field table; entry n is column n of the preview (column 0 holds the
// row number).
inline constexpr int kAntallFelt = 52;

// One column a source may carry.
struct TData {
    QString Feltnavn;     // the database field (for the guardian columns, the entry's name)
    QString Tittel;       // the accepted header names, comma-separated, compared without case
    QString SkjermTittel; // the preview's column title in the chosen written form
    int Nr = 0;           // the 1-based column in the source; 0 when the source lacks it
    QString FastVerdi;    // the value of a required column that is empty or missing
    bool Kreves = false;  // required: always shown, always with a value
};
using Felttabell = std::array<TData, kAntallFelt + 1>; // index 0 unused

// One class met in the source.
struct TKlasser {
    int ID = 0; // the Klasse.Id found or created by the transfer
    QString SkoleAr;
    QString Navn;
    int KlasseTrinn = 0;
};

// The check box of an entry: its objectName, its caption in both written forms, and which
// entry's box governs an entry that has none of its own ("with n"); 0 when the entry has its own.
struct Avkrysning {
    const char* navn = nullptr; // nullptr: governed by `med`
    const char* bokmal = nullptr;
    const char* nynorsk = nullptr;
    int med = 0;
};
const Avkrysning& Boks(int felt);
// The entry whose box decides whether entry `felt` is taken (itself, or the one it goes with).
int StyrendeFelt(int felt);

// The field table as the dialog starts it: the current school year as entry 1's fixed value.
Felttabell InitDataArray(Malform malform, const QString& aktivtSkoleAr);

// Helpers over one line of the source. There is no quoting: a ";" always separates.
int AntallFelt(const QString& linje);
QString HentFelt(const QString& linje, int n);
// The leading decimal digits of a class name ("10B" → "10", "B10" → "").
QString NavnTilTrinn(const QString& navn);
// "ddmmyyyy" → "dd.mm.yyyy"; a text with a full stop comes back unchanged.
QString LagDato(const QString& tekst);
// "Hansen, Per" and "Hansen Per" → "Hansen"; a single word → "".
QString Etternavn(const QString& navn);
// "Hansen, Per" and "Hansen Per" → "Per"; a single word → the whole name.
QString Fornavn(const QString& navn);

// Sets Nr of every entry that a field of the header line names.
void MatchOverskrift(Felttabell& felt, const QString& overskrift);

// Rows of the source that the preview left out, by reason.
struct HoppetOver {
    int utenNavn = 0;    // neither last nor first name
    int fremmedTegn = 0; // control characters
    int forLang = 0;     // longer than kMaksLinje
    int avkuttet = 0;    // the last line, cut short: fewer fields and no line end
    // The file's lines (from 1, the header being line 1) whose bytes are in another encoding
    // than the rest of the file: a Windows row in a UTF-8 file.
    QList<int> annenKoding;
    int sum() const {
        return utenNavn + fremmedTegn + forLang + avkuttet + int(annenKoding.size());
    }
};

// One preview row of up to 53 texts (column 0 the row number), held as one text and where each
// ends, so that a file's ten thousand rows cost little more than their characters. An empty
// text reads as the null text.
class Forhandsrad {
public:
    Forhandsrad() = default;
    explicit Forhandsrad(const QStringList& celler);
    // Text n; the null text past the last.
    QString operator[](int n) const;
    QString value(int n) const { return (*this)[n]; }
    // The same text where the row keeps it; null past the last and for an empty one.
    QStringView vis(int n) const;
    int size() const { return m_antall; }
    QStringList celler() const;

private:
    QString m_tekst;
    std::array<quint32, kAntallFelt + 1> m_slutt{};
    quint8 m_antall = 0;
};

// What a source gave: the field table with its column numbers, the preview rows and the
// distinct classes in the order met.
struct Forhandsvisning {
    Felttabell felt;
    QVector<Forhandsrad> rader;
    QVector<TKlasser> klasser;
    HoppetOver hoppetOver{};
    QString feil{}; // the source can't be taken at all: no rows, nothing to transfer
};

// No line of a pupil file comes near this length.
inline constexpr int kMaksLinje = 10000;
// True when the preview row has neither last nor first name: such a row is never a pupil.
bool UtenNavn(const QStringList& rad);
bool UtenNavn(const Forhandsrad& rad);
// Reads the text of a ";" file (header line first) into a preview that starts from `felt`.
// Empty lines are skipped; rows HoppetOver names are left out and counted. A header naming no
// entry gives no rows and UkjenteKolonnerTekst's message in `feil` (`medKlasseliste`: the
// dialog reads spreadsheet class lists too).
Forhandsvisning LesTekst(const QString& tekst, const Felttabell& felt, const QString& aktivtSkoleAr,
                         Malform malform = Malform::Bokmal, bool medKlasseliste = true);
// "Fant ingen kjente kolonner i filen.", with what the header shows instead (a spreadsheet
// file, columns split by tabs or commas) and which files are read: ";"-separated text with the
// column names in its first line, and with `medKlasseliste` the spreadsheet class list (.xls).
QString UkjenteKolonnerTekst(const QString& overskrift, Malform malform, bool medKlasseliste);
// The user's message about the rows the preview left out; empty when none were.
QString HoppetOverTekst(const HoppetOver& h, Malform malform);
// Reads the file as UTF-16 when it starts with a byte-order mark, else UTF-8 (with or without
// BOM) or, when it is not valid UTF-8, the 8-bit Windows code page. False with a Norwegian
// message when it can't be read.
bool LesTekstfil(const QString& fil, QString& tekst, QString* feil);

// The cells of a spreadsheet class list (rows of cell texts, the first row being the sheet's
// first used row) laid into a preview as the class-list layout places them; rows without a
// name are left out and counted. The class is the text after the first "," of the class cell,
// the whole cell when it has none, the fixed value "<Ny>" when it is empty.
Forhandsvisning LesKlasseliste(const QVector<QStringList>& celler, const Felttabell& felt,
                               const QString& aktivtSkoleAr);
// The preview's column widths in pixels for a spreadsheet class list (0: hidden).
int KlasselisteBredde(int felt);

// The tick of every entry's box (index = entry); entries without a box follow StyrendeFelt.
using Valg = std::array<bool, kAntallFelt + 1>;
// The ticks a source gives: a box is ticked when its entry has a column or is required.
Valg StartValg(const Felttabell& felt);
bool Tatt(const Valg& valg, int felt);

// What the transfer works in.
struct Skolekontekst {
    int skoleId = 0;
    QString aktivtSkoleAr;
    Malform malform = Malform::Bokmal;
};

// What the transfer did.
struct Resultat {
    int nyeKlasser = 0;
    int nyeElever = 0;
    int oppdaterteElever = 0;
    int nyeForesatte = 0;
    int nyeElevAr = 0;
};

// The refusal of a transfer whose ticks leave no column to take the pupils' names from (no
// last-name column, and no ticked first-name column); empty when a name column is left.
QString UtenNavnekolonne(const Forhandsvisning& kilde, const Valg& valg, Malform malform);

// Transfers the preview. Every message (a school year the school lacks, a birth date that is
// no date) goes to `melding` before anything is written; the rows are then written in one
// transaction, so a failure (DbError) leaves the database as it was. A preview the ticks
// leave without names is refused (DbError with UtenNavnekolonne's text) before anything is
// written; rows whose name the ticks leave empty are skipped and told through `melding`.
Resultat OverforData(Database& db, Forhandsvisning& kilde, const Valg& valg,
                     const Skolekontekst& skole,
                     const std::function<void(const QString&)>& melding);

// Has OverforData write `rader` rows at a time while it lives (each part's statements are made
// and written before the next part's), so that a test sees rows a later part finds again.
class RaderPerDel {
public:
    explicit RaderPerDel(int rader);
    ~RaderPerDel();
    RaderPerDel(const RaderPerDel&) = delete;
    RaderPerDel& operator=(const RaderPerDel&) = delete;

private:
    int m_for;
};

} // namespace Elevimport
