#pragma once

// The logon's checks of a school database's own tables, as a function of the connection, so
// that a database can be checked before it is put in use (a restore checks the copy it is
// about to put in place with them): the version row of System, the first row of Skole and the
// first Kode of Verifiser.

#include <QString>

class Database;

struct Databasesjekk {
    QString problem; // the logon's message for the first check that failed; empty when none
    QString versjon; // ProgramVersjon of System (the stored schema version)
    bool harSkole = false; // Skole has a row
    QString malform;       // Malform of Skole's first row
    bool ok() const { return problem.isEmpty(); }
};

Databasesjekk SjekkSkoledatabase(Database& db);
