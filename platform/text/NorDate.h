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

// A date as the database gives it: "yyyy-MM-dd" at the start of the text (a time after it is
// passed over), as QDate::fromString reads ISO dates; invalid → null date. The common form is
// read digit by digit, which a fill of many rows needs.
QDate parseIsoDate(QStringView text);

// "dd.MM.yyyy"; a null date gives the empty text.
QString formatNorwegianDate(const QDate& date);

// Makes Norwegian (Bokmål, Norway) the default locale of the process, so formatting does not
// follow whatever the workstation is set to.
void useNorwegianFormats();
