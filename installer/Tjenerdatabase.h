#pragma once

// The school database on a PostgreSQL server (server type REMOTE). A new server database is
// empty: the installer writes the template into it (tables, reference rows, the first school
// and its administrator), from the template file it carries, in one transaction. A database
// that already holds the program's tables is left to the program, which upgrades it at the
// next logon; any other database is refused and left as it was.

#include "platform/db/Database.h"

#include <QString>

namespace Tjenerdatabase {

enum class Utfall {
    Skrevet, // the template is in the database now
    Fantes,  // the program's tables were there already: nothing written
    Avvist   // a database of something else, no contact, or a failed write: nothing written
};

struct Resultat {
    Utfall utfall = Utfall::Avvist;
    QString melding; // Norwegian, for the user; never holds the password
};

// The server that the settings file of the installation names (Schema::serverConnection).
ConnectionParams Tilkobling(const QString& installasjonsMappe);

// Writes the template file `malFil` (SQLite) into the server database of the installation.
Resultat SkrivMal(const QString& installasjonsMappe, const QString& malFil);

} // namespace Tjenerdatabase
