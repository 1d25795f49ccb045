#pragma once

// The grade report per pupil (report 16, "Karakterutskrift"): one page or more per pupil with
// the grades of the current term, the choices, project, order and conduct, absence, the term
// remark, a footer text and the signatures, each in the pupil's written form.

#include "platform/ui/Malform.h"

#include <QString>

// Registers the form, and the grade statistics' form, by class name; called once at program
// start.
void RegistrerKarakterrapport();

// The key by which terms compare: two year digits and "A" for spring or "B" for autumn
// ("2024-2025" spring "25A", autumn "24B").
QString Terminnokkel(const QString& skoleAr, const QString& termin);
// Whether a grade field's "st.punkt" prints as "termin": the standpunkt term of the grade
// (a term letter and two year digits, e.g. "V25") is later than the current term, and the
// printout is not the spring term of level 10.
bool StandpunktSomTermin(const QString& stpTermin, const QString& skoleAr, const QString& termin,
                         int klassetrinn);
// A grade as the report prints it: "F" exempt and "D" participated in words, the rest as stored.
QString Utskriftskarakter(const QString& karakter, Malform malform);
