#pragma once

// The municipal statistics without the dialog: the pupils of every school ("unit") in the
// database for one school year, narrowed by unit type, unit, level and status, with age, birth
// year and a meal count that a column sum adds up.

#include "exchange/Eksportdata.h"

#include <QDate>
#include <QString>

namespace Kommunestatistikk {

struct Utvalg {
    QString skoleAr;
    QString skoleType; // empty: every type
    int skoleId = 0;   // 0: every unit
    int trinn = -1;    // -1: every level
    Eksport::Status status = Eksport::Status::Aktive;
};

const QVector<Eksport::Kolonne>& Kolonner();
QString StatistikkSql(const Utvalg& utvalg, QVariantList& verdier);
// Reads the rows into `mem` (a memory table of the columns); `idag` gives the ages.
void LesStatistikk(Database& db, const Utvalg& utvalg, Dataset& mem,
                   const QDate& idag = QDate::currentDate());

// Whole years from the birth date to `idag`, counted by month and day (a pupil born on 1 March
// turns a year older on 1 March, also in a year after a leap year); -1 without a birth date.
int Alder(const QDate& fodt, const QDate& idag);

} // namespace Kommunestatistikk
