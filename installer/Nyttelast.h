#pragma once

// What the installer writes and where: the program files into the install folder, the
// template database's tables into the data folder, and the small text files it writes itself
// (settings file, stop file, desktop entry).

#include <QByteArray>
#include <QString>
#include <QVector>

class QDateTime;

#include <optional>

namespace Nyttelast {

inline constexpr const char* kInnstillingsfil = "OrvSkole.ini";
inline constexpr const char* kStoppfil = "Stoppfil.txt";
inline constexpr const char* kDatabasefil = "Skole.db";
inline constexpr const char* kBackupfil = "OVInstBackup.zip";
inline constexpr const char* kProgram = "Skole";
inline constexpr const char* kMalMappe = "Tabellmal";
inline constexpr const char* kSnarveiNavn = "Orv Skole";

struct Fil {
    int fremdrift;
    QString navn;
    QString ext; // empty for the program, which has no extension here
    bool erstatt;
    bool kjorbar;
};

struct Tabell {
    int fremdrift;
    QString navn;
};

// The program files in the order they are written.
const QVector<Fil>& Programfiler();
// The template's user tables (written only where missing) and reference tables (replaced).
const QVector<Tabell>& Brukertabeller();
const QVector<Tabell>& Systemtabeller();

// Files the installer carries in itself rather than in its payload folder: the settings file
// template. Empty for any other name.
std::optional<QByteArray> InnebygdFil(const QString& filnavn);

// The data folder of an installation, as the main program finds it: `[Data] Mappe` of the
// settings file in the install folder, taken relative to the install folder unless absolute
// (an empty value is the install folder itself); without a settings file the folder "Data"
// under the install folder. Both arguments and the result end with '/'.
QString DataMappe(const QString& installasjonsMappe);
// True when the settings file of the installation names a database server (type REMOTE):
// the data folder then holds no database to update.
bool DatabasePaTjener(const QString& installasjonsMappe);

// The stop file's content at `naa`.
QByteArray Stoppfil(const QDateTime& naa);
// A freedesktop desktop entry that starts `program` in its own folder.
QByteArray Skrivebordsfil(const QString& navn, const QString& program);

// True while a client of the main program runs on the data folder: it keeps a heartbeat file
// under "Klienter" that it touches every few seconds. A file older than the heartbeat's
// liveness limit (Heartbeat::kLiveSeconds) is left from a client that died and does not count.
bool KlienterKjorer(const QString& dataMappe);

QString MedSkilletegn(const QString& mappe);

} // namespace Nyttelast

namespace Nyttelast {

// Writes `innhold` to `mal` through a temporary file renamed into place: the old file stays
// whole until the new one is. False on any error.
bool SkrivFil(const QString& mal, const QByteArray& innhold);
// Copies `kilde` to `mal` the same way, keeping the source's permissions.
bool KopierFilTil(const QString& kilde, const QString& mal);

} // namespace Nyttelast
