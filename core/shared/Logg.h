#pragma once

// The program log.

#include <QString>

// The log file: Skole.log in the program folder when it can be written there, else in the
// user's application data folder.
QString LoggFil();
// Appends "dd.mm.yy hh.mm.ss:zzz <tekst>" to the log file when the log level is above 0 and at
// least `niva`. File errors are ignored.
void SkrivLogg(const QString& tekst, int niva);
// Appends the same line whatever the log level: for what an administrator did to the data
// by hand, which must always leave a trace.
void SkrivRevisjonslogg(const QString& tekst);
