#pragma once

// What the diplomas of compulsory school up to 2006-2007 read the same way: the pupils of the
// chosen class (or the one chosen pupil), their spring grades, the school row and the class
// teachers.

#include "reports/Utvalg.h"

#include <QString>
#include <QVector>

namespace Grunnskolevitnemal {

struct Karakter {
    int felt = 0;
    QString verdi;
    QString merknad;
    QString fagBM;
    QString fagNN;
};

// The pupil year's spring grades in grade-field order.
QVector<Karakter> varkarakterer(int elevArId);

// The school row the diplomas read.
struct Skoledata {
    QString kommune;
    QString lov;
    QString rektor;
};
Skoledata lesSkole();

// The class teachers of a class joined by " og ".
QString klassestyrere(int klasseId);

// What the pupil-year rows of the diplomas hold.
struct Elevrad {
    int elevArId = 0;
    int klasseId = 0;
    QString etternavn;
    QString fornavn;
    QString fodselsnr;
    QString malform;
    QString merknad;
    int kontaktlerer = 0;
};

// The pupils of the chosen class (or the one chosen pupil) of the current school who have not
// left, exempt from grades or not. "Kun en elev" ticked without a pupil prints the class.
QVector<Elevrad> lesElever(const Utvalg& u, bool fritatt);

} // namespace Grunnskolevitnemal
