#pragma once

// Address labels on sheets of self-adhesive labels: pupils (report 27), guardians (29) and staff
// (32). All three take the sheet's geometry from the current school's OppsettEtikett row and can
// start on any label of the first sheet, so that a partly used sheet can be fed again.

#include <QString>
#include <QVariant>

// The label sheet of a school, in millimetres (the shipped values are the defaults).
struct Etikettark {
    int kolonner = 3;
    double margTopp = 5, margVenstre = 5;
    double avstandHorisontalt = 68, avstandVertikalt = 35;
    double lappBredde = 63, lappHoyde = 30;
    double indreTopp = 5, indreVenstre = 5, indreHoyre = 0, indreBunn = 0;
    bool visRamme = true;
    double fontStorrelse = 11;
    bool fontFet = true;
};

// The current school's sheet; the shipped sheet when the school has no row.
Etikettark LesEtikettark();

// The post line of a label: the post number without trailing blanks, a blank and the place;
// empty without a post number, the number alone when the place is unknown.
QString Postlinje(const QVariant& postNr, const QVariant& sted);

// Registers the three label forms by class name; called once at program start.
void RegistrerEtiketter();
