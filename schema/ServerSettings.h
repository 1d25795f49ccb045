#pragma once

// How the settings file OrvSkole.ini names the school database on a PostgreSQL server
// (server type REMOTE): section [Server], keys Host, Port, Database, User and the database
// password setting Passord. The program and the installer both read it here.

#include "platform/db/Database.h"

class IniFile;

namespace Schema {

// The connection to the server the settings name; a missing key takes its default: Host
// "localhost" (an empty Host is the local socket), Port 5432 (also for a value that is not a
// port), Database "skole", User "skole", Passord the built-in database password.
ConnectionParams serverConnection(const IniFile& settings);

} // namespace Schema
