#pragma once

// The schools of one database: a new school with everything it needs to be logged on to and
// used, and the deletion of a school with all its data. Each is one transaction: a failure
// part-way leaves nothing written (or nothing deleted).

#include "platform/ui/Malform.h"

#include <QString>

class Database;
class QDateTime;
struct Lasmappeeier;

struct NySkole {
    QString navn;         // SkoleNavn and SkoleNavnNytt, as typed (may be empty)
    QString skolear;      // the school year the school starts in
    QString termin;       // and its term
    QString versjon;      // the program version written into the school row
    QString adminPassord; // the administrator's password; only its hash is stored
    int malSkoleId = 0;   // the school whose subject visibility rows are copied
};

struct LagetSkole {
    int id = 0;
    QString admin; // the administrator's user name
};

// Writes the school row, its school year, its administrator "Admin" (the next free name after
// it when a user of all schools holds it, since the logon would take that user), the subject
// visibility of `malSkoleId` (all shown) and the label, moving-notice and report settings from
// the database's reference tables. Gives the new school's id and its administrator's name.
LagetSkole LagNySkole(Database& db, const NySkole& skole);

// Deletes school `skoleId` and every row that belongs to it (pupils, guardians, classes, staff,
// groups and their members, grades, tests and exams with their members, settings, school
// years), in one transaction.
void SlettSkoleData(Database& db, int skoleId);

// The folder whose existence tells that a school merge is running: "Temp_OrvSkole_Import" in
// the data folder `dataMappe`.
QString ImportLasMappe(const QString& dataMappe);
// The refusal of a merge while another holds that folder: which workstation and how long ago
// the lock was taken ("Import kjøres på maskinen «kontor2» (startet for 3 timer siden). …").
QString ImportOpptattTekst(const Lasmappeeier& eier, const QDateTime& naa, Malform malform);
