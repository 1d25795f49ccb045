#pragma once

// Identity numbers: the check digits, sex, and the id made from birth date and personal number.

#include <QDate>
#include <QString>

// True for 11 digits whose two check digits are right (D-numbers pass the same way).
bool SjekkFodselsnummer(const QString& nummer);
// "G" when the third digit of the personal number is odd, "J" when even; "" for a blank text.
QString KjonnFraPersonnr(const QString& personNr);
// The birth date as "ddmmyy" followed by the personal number; "" without a birth date.
QString LagFodselsnummer(const QString& personNr, const QDate& fodt);
// The identity number from birth date and personal number when they make 11 characters, else
// the D-number, else the made-up id; at most 11 characters.
QString LagPersonId(const QString& personNr, const QString& dNummer, const QString& oppdiktetId,
                    const QDate& fodt);
