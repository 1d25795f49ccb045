#pragma once

// A statement run many times through SQLite's own interface (see RepeatedStatement).

#include "platform/db/Dialect.h"

struct sqlite3;

std::unique_ptr<RepeatedStatement> sqliteRepeatedStatement(sqlite3* handle, const QString& sql);
