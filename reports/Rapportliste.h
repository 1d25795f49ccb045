#pragma once

// The report list: the rows of the report registry that the logged-on user may run at the
// current school in the current school year, in list order.

#include <QString>
#include <QVariantList>

// What the list depends on; RapportlisteUtvalg() takes it from the user context.
struct RapportlisteUtvalg {
    int gruppe = 0;    // report group
    QString skoleType; // "GR", "VO", "BA", "SF"
    QString malform;   // "BM" or "NN"
    QString skoleAr;   // "2024-2025"
    bool eksamen = false;
};

// The user's report group; below 1 the current school's standard group.
int Rapportgruppe();
RapportlisteUtvalg RapportlisteUtvalgFraBruker();

// Kindergarten and after-school care use their own titles where a report has one.
bool BarnehageTitler(const QString& skoleType);

// The list query: every column of Rapporter plus the titles TittelBM and TittelNN. Every value
// goes in `parametre`.
QString RapportlisteSql(const RapportlisteUtvalg& utvalg, QVariantList* parametre);
