#pragma once

#include <QString>

// A small crash reporter: on a fatal signal it appends one line with the signal and a backtrace
// to the log file (when logging is on), then lets the default action end the process.
namespace CrashHandler {

// Installs the handlers. `logFile` may be empty: then nothing is written.
void install(const QString& logFile);
// Switches reporting off until the program ends.
void pause();
bool isPaused();

} // namespace CrashHandler
