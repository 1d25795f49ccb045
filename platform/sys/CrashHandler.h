#pragma once

#include <QString>

// A small crash reporter: on a fatal signal it appends one line with the signal and a backtrace
// to the log file (when logging is on), then hands the signal to the handler that was there
// before it (the default action, unless someone else had installed one), once.
namespace CrashHandler {

// Only a process that called allow() gets the handlers; install() does nothing elsewhere, so
// a test program that drives the start-up keeps its own test runner's fatal-signal handling.
void allow();
// Installs the handlers (once; a later call only changes the log file). `logFile` may be empty:
// then nothing is written.
void install(const QString& logFile);
bool isInstalled();
// Switches reporting off until the program ends.
void pause();

} // namespace CrashHandler
