#pragma once

// The lists of the leaving exams: the outcome lists the examiners fill in (reports 36, 55, 43
// and 65), the examiners' grade-proposal sheets (61 and 64) and the learning-platform user
// names of an exam's pupils (60).

#include <QString>
#include <QStringList>
#include <QVariantList>

// The pupil numbers of the "Aktuelle elever" text: blanks, ";" and "." separate like ",".
// Entries that are not whole numbers are left out and named in `avvist`. An empty list means
// every pupil.
QVariantList LesElevnummer(const QString& tekst, QStringList* avvist = nullptr);

// Registers the forms by class name; called once at program start.
void RegistrerEksamenslister();
