#pragma once

// Backup and restore of a LOCAL installation's database (the file Skole.db in the data folder).
//
// The backup archive is a ZIP file (deflate, level 9) holding a consistent copy of the
// database, taken while the program and other clients have it open (SQLite's VACUUM INTO reads
// one snapshot). Its entry keeps the data folder's path before the file name; readers take the
// file name alone.
//
// A restore replaces the database only with a copy from an archive that has passed every
// check: the archive reads through without error, no entry would land outside its folder, it
// holds Skole.db, and that database passes SQLite's integrity check and has the school table.
// The current database stays where it is until the restored one takes its place in one rename.
//
// A database on a server (REMOTE) is backed up and restored with the server's own tools.

#include <QDate>
#include <QString>

class Database;

// The name the save dialog proposes: "Backup Orv Skole 2025.02.24.zip".
QString BackupForslag(const QDate& dato);

// The chosen archive name with ".zip" appended when it does not contain "zip" in any case.
QString BackupFilnavn(const QString& valgt);

// Writes the backup archive `arkiv` of the database on `db` (LOCAL) and tests it. An existing
// file of that name is replaced only by a whole, tested archive; on failure no archive is left
// under that name and `feil` tells why (for the log).
bool LagBackup(Database& db, const QString& arkiv, QString* feil = nullptr);

// Tests the archive `filnavn` and, when it passes, writes every entry into the folder `mappe`
// under its file name alone (stored folders are ignored), replacing files of the same name.
// Nothing is written when the test fails or an entry's path would climb out of its folder.
bool ExtractZipfile(const QString& mappe, const QString& filnavn);

// A restored database, checked and waiting in a work folder of the data folder. The work folder
// goes with the object.
class Innhenting {
public:
    Innhenting();
    ~Innhenting();
    Innhenting(const Innhenting&) = delete;
    Innhenting& operator=(const Innhenting&) = delete;

    // Unpacks `arkiv` into a work folder under `dataMappe` and checks it (see above). False for
    // a broken or foreign archive; nothing in the data folder is changed.
    bool Forbered(const QString& arkiv, const QString& dataMappe);

    // True when this program may replace the database: no other client's heartbeat is fresh,
    // and no other connection keeps the database's write-ahead log (the own connection must be
    // closed first).
    static bool Eksklusiv(const QString& dataMappe);

    // Puts the checked database in place of the current one. False, with the current database
    // untouched, when it can't be done.
    bool Erstatt(QString* feil = nullptr);

private:
    struct Data;
    Data* d;
};
