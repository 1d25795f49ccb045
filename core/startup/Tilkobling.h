#pragma once

// How the program reaches its database: the data folder and server type settled at start, and
// for a server the keys of section [Server] in the settings file (Host, Port, Database, User)
// with the database password setting.

#include "platform/db/Database.h"

// Parameters for a connection to the database of `dataMappe` with server type `serverType`
// (an unsettled type counts as LOCAL). Reads the settings file in the program folder.
ConnectionParams TilkoblingsParametre(const QString& dataMappe, ServerKind serverType);

// True when the settings file names a database server ([Server] Host is not empty).
bool ServerOppgitt();
