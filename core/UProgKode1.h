#pragma once

// Shared procedures without user interface.

#include <QString>

// Appends "dd.mm.yy hh.mm.ss:zzz <tekst>" to Skole.log in the program folder when the log
// level is above 0 and at least `niva`. File errors are ignored.
void SkrivLogg(const QString& tekst, int niva);
