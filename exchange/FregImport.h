#pragma once

// The population-register file loaded into the staging table ImportFreg. The file is ";"-
// separated text with a header line naming the columns; every further line is one child with
// up to two guardians. Each load replaces the whole table, in one transaction, so a file that
// fails half-way leaves the previous load as it was.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <stdexcept>

class Database;

// One column the file may carry: its name, the accepted header names (comma-separated,
// compared without regard to case), a display title, and its 1-based column in the file
// (0 when the header has no such column).
struct tData {
    QString Feltnavn;
    QString Tittel;
    QString SkjermTittel;
    bool TaMed = false;
    int Nr = 0;
};

// The 20 columns of a register file, every Nr 0.
QVector<tData> InitDataArray();

// The trimmed text of field `nr` (1-based) of a ";"-line; empty for 0 or less and beyond the
// last field.
QString HentFelt(const QString& linje, int nr);

// A date "ddmmyyyy" written with dots; a text holding a "." comes back unchanged.
QString LagDato(const QString& tekst);

// Sets Nr of every entry from the header line. A later column wins over an earlier one naming
// the same entry; header fields naming no entry are ignored.
void LesKolonner(const QString& hode, QVector<tData>& felt);

// The 22 values of ImportFreg's row for one data line, in the order of its INSERT: the dates
// read (null when no date), each guardian's whole name split in last and first names.
QVariantList FregVerdier(const QString& linje, const QVector<tData>& felt);

// The lines of a register file's bytes as decodeTextFile reads them (UTF-16 with or without
// byte-order mark, else each line UTF-8 when it is, otherwise Windows-1252). CR LF, LF and CR all
// end a line; a line end after the last line makes no extra line. Throws FregFeil for a file
// cut off in a line (the last line has no end and fewer fields than the header).
QStringList FregLinjer(const QByteArray& innhold);
// FregLinjer of the file's content. Throws FregFeil when the file can't be read.
QStringList LesFregFil(const QString& filnavn);

// No register line comes near this length; a longer one is no register file.
inline constexpr int kFregMaksLinje = 4000;

// A register file that can't be read or stored; the text is for the user.
class FregFeil : public std::runtime_error {
public:
    explicit FregFeil(const QString& tekst)
        : std::runtime_error(tekst.toStdString()), m_tekst(tekst) {}
    const QString& tekst() const { return m_tekst; }

private:
    QString m_tekst;
};

// Refuses (FregFeil) lines that are no register file: no line at all, a header naming no known
// column, a line longer than kFregMaksLinje, holding control characters or bytes no encoding
// explains. A data line with fewer or more fields than the header is read by position.
void SjekkFregOppsett(const QStringList& linjer);

// Replaces ImportFreg with one row per line after the header and returns the number of rows.
// `fremdrift` (may be empty) is told the index of the last line stored after each part of the
// lines (a thousand) is stored, the last time that of the last line. Throws FregFeil
// for lines SjekkFregOppsett refuses (before anything is written) or a value the table can't hold
// (naming its line); the table is then as before.
int ImporterFregLinjer(Database& db, const QStringList& linjer,
                       const std::function<void(int)>& fremdrift = {});
