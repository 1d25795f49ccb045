#pragma once

// The exchange file of the offline grade-entry program: one teacher's grade book goes out in a
// file "Lumo.dat", the teacher enters grades away from the school, and the file comes back and
// is stored. The file is lines of text (CR LF after every line) in sections: "[Info]" with
// Name=Value lines, then ten table sections (name line, column line, rows of ";"-separated
// values), then an empty line and "EOF". Every byte passes a fixed one-byte substitution.
//
// The file being built is held in LumoUtListe and the file read back in LumoInnListe (the
// shared lists of core/shared/UDataDef.h), so that the settings page can read the information
// section before it stores anything.

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class Database;
struct TBrukerTilgang;

// The exchange file's name (names compare without regard to case) and the offline program's.
inline constexpr const char* kLumoDatafil = "Lumo.dat";
inline constexpr const char* kLumoProgram = "lumo.exe";
// The format version written into every file.
inline constexpr const char* kLumoVersjon = "4c";

// What a file is made for: the school, its year, term, written form and type, and the moment
// written into the file. Gjeldende() takes the logged-on user's context and the clock.
struct TLumoUttak {
    int SkoleId = 0;
    QString Skolenavn;
    QString SkoleAr;
    QString Termin;
    QString Malform;
    QString SkoleType;
    QDateTime Tidspunkt;
    static TLumoUttak Gjeldende();
};

// The rights, names and user name of staff row `lererId`. The password field carries the
// row's password hash (see LagLumoEksport). Without such a row the record stays empty.
void HentBrukerTilgang(Database& db, int lererId, TBrukerTilgang& tilgang);

// Builds the file text for teacher `lererId` into LumoUtListe. False (and LumoUtListe left
// without its end) when the teacher may enter grades in no subject or no class.
bool LagLumoEksport(Database& db, int lererId, const TLumoUttak& uttak = TLumoUttak::Gjeldende());

// Mode "U" writes LumoUtListe to `filnavn` (whole or not at all); any other mode reads the
// file into LumoInnListe. Throws FilFeil (core/shared/Filer.h) when the file can't be written
// or read, or is no whole exchange file (LumoIkkeHel); LumoInnListe is then left as it was.
// Writing returns the names the code page could not hold as they are (EndredeNavn).
QStringList LumoFil(const QString& modus, const QString& filnavn);

// The lines of an exchange file's bytes (the substitution undone, Windows-1252, CR LF).
QStringList LumoLinjer(const QByteArray& innhold);
// Why the lines are no whole exchange file (no "[Info]" line, or the last line is not "EOF",
// as when the file was cut short); empty when they are.
QString LumoIkkeHel(const QStringList& linjer);
// Reads every row of the lines as LesLumoImport does, writing nothing; throws FilFeil where
// LesLumoImport would refuse the file.
void LumoSjekkRader(const QStringList& liste);

// Stores the grades, pupil-year remarks, absence, projects and diploma remarks of LumoInnListe
// for school `skoleId`, in one transaction: rows of pupil years that are not the school's are
// skipped. With `overskriv` stored values are replaced, otherwise only empty ones are filled.
// A file without its grade section, or with an id that is not a number, is refused with FilFeil
// before anything is written.
void LesLumoImport(Database& db, int skoleId, bool overskriv);

// The folder with a trailing separator; empty for an empty name, and empty after the message
// "Mappen som er angitt er ugyldig!" (Nynorsk when AktivMalform is "NN") when it doesn't exist.
QString SjekkMappe(const QString& mappe);

// The file in `mappe` whose name equals `navn` without regard to case; empty when none.
QString FinnFilIMappe(const QString& mappe, const QString& navn);

// True when `idag` lies inside the term's window: autumn ("H") after 1 August of the first
// year and before 1 February of the second, spring after 1 February and before 30 June of the
// second year of `skoleAr` ("2010-2011").
bool LumoRiktigTermin(const QDate& idag, const QString& skoleAr, const QString& termin);

// The value of `navn` in the "[Info]" section of `liste`; empty when it is not there.
QString LumoInfo(const QStringList& liste, const QString& navn);

// The one-byte substitution of the file and its inverse.
QByteArray LumoKod(const QByteArray& tekst);
QByteArray LumoDekod(const QByteArray& kodet);
