#pragma once

// The generated municipality on the PostgreSQL server of the benches: start_bench makes it
// (skole_bench_stor, or skole_bench_liten with --quick) and keeps it for the run; the other
// benches work on copies of it (TestDb::Scratch::ServerCopy).

#include "TestDb.h"

namespace Benchtall {

// Its name, or empty when the server has none (no server, or start_bench has not run).
inline QString pgKommune(bool rask) {
    const QString navn =
        rask ? QStringLiteral("skole_bench_liten") : QStringLiteral("skole_bench_stor");
    return TestDb::serverHasDatabase(navn) ? navn : QString();
}

} // namespace Benchtall
