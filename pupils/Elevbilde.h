#pragma once

// Where a pupil's photo is: the class's picture folder, its naming scheme and picture type, or
// the pupil's own file name. One rule for the pupil card, the photo list and the photo export.

#include "platform/ui/Malform.h"

#include <QDate>
#include <QString>

class QWidget;

// The constant of the identity-card number (scheme 4). The photo export writes the numbers the
// card and the photo list look for, so there is only this one.
inline constexpr quint64 kIdkortK = 3141592653589793238ULL;

struct TBildeElev {
    QString Fornavn;
    QString Etternavn;
    qint64 Id = 0;
    QDate Fodt; // null: the zero date 30.12.1899
    QString PersonNr;
};

// The identity-card number: "yyyymmdd" of the birth date followed by the personal number, read
// as n, gives 2n - K, computed without overflow and printed signed. Empty when the personal
// number holds anything but digits.
QString Idkortnummer(const QDate& fodt, const QString& personNr);

// The file name the class's scheme (1 "Fornavn Etternavn", 2 "Etternavn Fornavn", 3 "Id-*",
// 4 "Idkortnr") gives the pupil, with `type` as extension ("*" when empty). A name with "*" is
// looked up in `mappe`: the first file that matches (any case) replaces it. Empty for other
// schemes.
QString FinnStandardBilde(int kode, const QString& type, const QString& mappe,
                          const TBildeElev& elev);

// The path of the photo `navn` in `mappe`, or empty: only a plain file name (no "/" or "\",
// not "." or "..") of an existing file inside the folder counts, found in any case.
QString BildeSti(const QString& mappe, const QString& navn);

// The dialog "Velg bildefil" (through the dialog gate, so tests answer it) in `mappe`, showing
// picture files, with `naa` chosen when that file exists. The chosen file, or empty when the
// user cancelled.
QString VelgBildefil(QWidget* eier, const QString& mappe, const QString& naa, Malform malform);
