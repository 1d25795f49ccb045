#pragma once

// Backup and restore of a LOCAL installation's database (the file Skole.db in the data folder).
//
// The backup archive is a standard ZIP file (deflate, level 9) holding a consistent copy of the
// database, taken while the program and other clients have it open (the engine reads one
// snapshot). Its entry keeps the data folder's path before the file name; readers take the
// file name alone. Both ways stream in chunks: memory stays small whatever the database's size.
//
// A restore replaces the database only with a copy that has passed every check before anything
// in the data folder changes: the archive's directory is read first (exactly one Skole.db; no
// entry that would land outside its folder, overfill the disk or unpack to an absurd multiple
// of its size), the copy unpacks without error and passes the engine's integrity check, the
// logon's own checks and a comparison with the table catalogue (every user table there; no
// unknown table, trigger or view; a version no newer than this program's). The copy then gets
// the installed template's reference tables (a backup never brings old reference rows back).
// The live database is then taken exclusively and held so until the copy has replaced it by
// one rename.
//
// A database on a server (REMOTE) is backed up and restored with the server's own tools.

#include "platform/ui/Malform.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class Database;
class WorkProgress;

// The name the save dialog proposes: "Backup Orv Skole 2025.02.24.zip".
QString BackupForslag(const QDate& dato);

// The chosen archive name with ".zip" appended when it does not contain "zip" in any case.
QString BackupFilnavn(const QString& valgt);

// Writes the backup archive `arkiv` of the database on `db` (LOCAL) and tests it. An existing
// file of that name is replaced only by a whole, tested archive; on failure no archive is left
// under that name and `feil` tells why (for the log).
bool LagBackup(Database& db, const QString& arkiv, QString* feil = nullptr);
// The same for the database in `dataMappe` through a connection of its own (so that it can run
// off the window's thread); `framdrift` is told how far it has come and may cancel.
bool LagBackup(const QString& dataMappe, const QString& arkiv, QString* feil = nullptr,
               WorkProgress* framdrift = nullptr);

struct Innhentingsfeil;

// Unpacks the one Skole.db of the backup archive `filnavn` into the existing folder `mappe`
// under its file name alone (stored folders are ignored), replacing a file of that name; no
// other entry is read or written. Nothing is written when the archive is damaged, an entry's
// path would climb out of its folder, the archive holds no Skole.db or more than one, or the
// database's declared size does not fit the disk or is absurd. Why it refused goes to `feil`
// as for a restore (a full disk: Avvisning::Plass; another failure to write: Avvisning::Fil).
bool ExtractZipfile(const QString& mappe, const QString& filnavn, Innhentingsfeil* feil = nullptr);

// Why a restore was refused.
enum class Avvisning {
    Ingen,
    Arkiv,           // not a ZIP archive, damaged, or an entry that climbs out of its folder
    AntallDatabaser, // not exactly one Skole.db
    Plass,           // the declared size does not fit the data folder's disk
    Komprimering,    // an entry unpacks to an absurd multiple of its size
    Skadet,          // the engine finds the database damaged
    Kontroll,        // the logon's check fails (detalj: its message)
    Versjon,         // newer than this program (detalj: the version)
    ManglerTabell,   // detalj: the table
    UkjentTabell,    // detalj: the table
    Trigger,         // detalj: its name
    Visning,         // detalj: its name
    Referanse,       // the template's reference tables could not be applied (detalj: why)
    ManglerMal,      // the template is not in the program folder (detalj: its path)
    Avbrutt,         // the user cancelled
    Fil,             // the unpacked file could not be written (detalj: fileWriteFailure's text)
};

struct Innhentingsfeil {
    Avvisning grunn = Avvisning::Ingen;
    QString detalj;
};

// The line that names the reason for the user (empty for a broken archive, which the general
// message says).
QString AvvisningTekst(const Innhentingsfeil& feil, Malform malform);

// The school import's unpacker: ExtractZipfile, with the reason for the user in `hvorfor` in
// the current written form when the archive could not be unpacked for want of room, a failed
// write or an absurd size; left empty when the file is simply no backup of a school database.
bool PakkUtBackup(const QString& mappe, const QString& filnavn, QString* hvorfor);

// A restored database, checked and waiting in a work folder of the data folder. The work folder
// goes with the object.
class Innhenting {
public:
    Innhenting();
    ~Innhenting();
    Innhenting(const Innhenting&) = delete;
    Innhenting& operator=(const Innhenting&) = delete;

    // Unpacks `arkiv` into a work folder under `dataMappe`, checks it (see above) and applies
    // the reference tables of the template `malFil` (none when it is empty). False for an
    // archive or database that is refused, or a template that is missing (feil() says why);
    // nothing in the data folder is changed but the work folder. May run off the window's
    // thread.
    bool Forbered(const QString& arkiv, const QString& dataMappe, const QString& malFil = {},
                  WorkProgress* framdrift = nullptr);
    const Innhentingsfeil& feil() const;

    // Takes the live database for this program alone: no other client's heartbeat is fresh and
    // the engine's exclusive lock is granted (the own connection must be closed first). The
    // lock is held until Erstatt() has run or the object goes. False when another client has
    // the database.
    bool LasEksklusivt();

    // Puts the checked database in place of the current one while the lock is held. False,
    // with the current database untouched, when it can't be done.
    bool Erstatt(QString* feil = nullptr);

private:
    struct Data;
    std::unique_ptr<Data> d;
};
