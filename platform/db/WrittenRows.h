#pragma once

// The planner's statistics after a long write (an import, a rollover, a merge): refreshed only
// for the tables the write changed enough to alter a plan, where the engine counts what a
// transaction wrote (PostgreSQL); SQLite's bounded analysis of the whole file is cheap and
// runs as before.
//
//     Transaction t(db);
//     const WrittenRows vedStart = rowsWritten(db);
//     ...
//     const WrittenRows skrevet = rowsWritten(db, vedStart);
//     t.commit();
//     updateStatistics(db, skrevet);

#include <QHash>
#include <QString>

class Database;

// Rows inserted, updated or deleted per table (named as the engine stores the name). Where the
// engine counts nothing (SQLite) a writer may name the tables it wrote itself; with none named,
// the whole database is analysed.
using WrittenRows = QHash<QString, qint64>;

// What the transaction under way has written so far, less `atStart` (the count taken when it
// began); empty where the engine does not count it. PostgreSQL's per-transaction counts also
// hold the earlier transactions of the connection whose figures the server has not yet
// gathered, so the count at the start is taken off.
WrittenRows rowsWritten(Database& db, const WrittenRows& atStart = {});
// After the commit: refreshes the statistics the write made stale. A failure here is not the
// write's: false, and the planner keeps the figures it had.
bool updateStatistics(Database& db, const WrittenRows& written) noexcept;
