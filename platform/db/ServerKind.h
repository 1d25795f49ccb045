#pragma once

// Where the database lives. Local: an SQLite file in the data folder; Remote: a PostgreSQL
// server. Unsettled until the start-up settings or the detection decide.
enum class ServerKind { Unsettled = 0, Remote = 1, Local = 2 };
