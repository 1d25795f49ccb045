#pragma once

// Adding a school from another installation: its backup archive is unpacked into a work folder
// of the data folder (the folder is also the lock that keeps a second merge from starting on
// any workstation), the unpacked database is opened through a connection of its own, and one
// of its schools is copied table by table into this database as a new school.
//
// Every copied row gets the new school's id and an id of this database; the rows other rows
// point to are remembered in maps from their old id to their new one, and each reference is
// turned through its map as the row is written (or, where the row it points to comes later,
// by one bound UPDATE per row afterwards). Where the engine attaches files, the unpacked file is
// attached to this database's connection and a table whose stored values need no conversion is
// copied by one INSERT … SELECT, its references turned through the maps held as work tables.
// A reference that matches no copied row keeps its old value. References to the shared
// reference tables (subjects, grade fields, reports) are copied unchanged. The whole merge is
// one transaction on this database: a failure leaves it exactly as it was.

#include "platform/ui/Malform.h"

#include <QString>
#include <QVector>

#include <functional>

class Database;

namespace Skolefusjon {

// The work folder's name in the data folder.
inline constexpr const char* kArbeidsmappe = "Temp_OrvSkole_Import";
QString Arbeidsmappe(const QString& dataMappe);

struct Skole {
    int id = 0;
    QString navn;
};

// The schools of the unpacked database, by name (SkoleNavnNytt).
QVector<Skole> Skoler(Database& kilde);

// Which preview list: pupils, classes or staff.
enum class Liste { Elever, Klasser, Personale };

// The statement and values of a preview list of school `skoleId`; the school condition is left
// out when `alleSkoler` (the unpacked database holds only one school: every row is shown).
struct Sporring {
    QString sql;
    QVariantList verdier;
};
Sporring Forhandsvisning(Liste liste, int skoleId, bool alleSkoler);

// The stored schema version of the unpacked database (System, else the school's row).
QString LesVersjon(Database& kilde, int skoleId);

using Logg = std::function<void(const QString&)>;
using Framdrift = std::function<void(int)>;

struct Resultat {
    bool ok = false;
    int nySkoleId = 0;
    QString feil; // the reason, in the written form asked for, when !ok
};

// Merges school `skoleId` of the database unpacked in `arbeidsmappe` into `maal`. An older
// unpacked database is first brought up to this program's schema (only the work copy changes).
// Log lines go to `logg` as they happen; `framdrift` gets 1 … 15. Never throws: a failure rolls
// everything back and is told in the result (and the log).
Resultat ImporterSkole(const QString& arbeidsmappe, int skoleId, Database& maal, Malform malform,
                       const Logg& logg = {}, const Framdrift& framdrift = {});

} // namespace Skolefusjon
