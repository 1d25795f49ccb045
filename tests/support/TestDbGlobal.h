#pragma once

// The engine of a class whose rows are global data (initTestCase_data with the engine column):
// fetched as QFETCH_ENGINE fetches a test's own, skipping a PostgreSQL row without a server.

#include "TestDb.h"

#define QFETCH_GLOBAL_ENGINE(name)                                                                 \
    QFETCH_GLOBAL(ServerKind, name);                                                               \
    REQUIRE_ENGINE(name)
