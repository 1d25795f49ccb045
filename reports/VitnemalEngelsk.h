#pragma once

// The diploma in English (report 87): the current diploma with its captions, grades, order and
// conduct, absence and remarks in English, for pupils who need their diploma abroad.

#include <QString>

// Order or conduct as the English diploma prints a stored value: "G" is "Good", "Ng" "Quite
// good", "Lg" "Not good", "F" "Exempted"; a value outside the scale prints as stored, as on the
// Norwegian diploma, and nothing prints nothing.
QString OrdenAdferdEngelsk(const QString& verdi);

// The line under the name: "has in 2012 completed his/her compulsory education", or "has
// completed education/training in" on a certificate of competence.
QString EngelskFullforingslinje(bool kompetansebevis, const QString& skoleAr);
