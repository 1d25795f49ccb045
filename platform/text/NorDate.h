#pragma once

#include <QDate>
#include <QString>

// Dates are read and written with fixed Norwegian rules, never with the workstation's locale.

// A typed two-digit year is the year within the hundred years that begin `window` years before
// the current year (window 92 in 2025: 1933 to 2032).
constexpr int kTwoDigitYearWindow = 92;
int expandTwoDigitYear(int twoDigitYear, int currentYear, int window = kTwoDigitYearWindow);

// Reads "d.m.yy", "d.m.yyyy" or "d.m" (the year of `today`), also with '/' or '-' as
// separator. Invalid → null date.
QDate parseNorwegianDate(const QString& text, const QDate& today = QDate::currentDate());

// "dd.MM.yyyy"; a null date gives the empty text.
QString formatNorwegianDate(const QDate& date);

// Makes Norwegian (Bokmål, Norway) the default locale of the process, so formatting does not
// follow whatever the workstation is set to.
void useNorwegianFormats();
