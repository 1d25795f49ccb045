#pragma once

// The grade statistics on paper from 2007-2008 (report 77): the grades of the current term
// counted per grade field in three tables (written exams, oral exams, standpunkt) with averages.

#include "platform/report/DataPipeline.h"

#include <QString>

// Registers the form by class name; called once at program start.
void RegistrerKarakterstatistikk();

// The counts of one kind of grade: KarId, FagNavnBM, FagNavnNN, Kar1 to Kar6, KarF, KarD, Kar-,
// one row per grade field in the order first met.
class Karaktertelling {
public:
    Karaktertelling();
    // Counts a grade of the field: a whole number 1 to 6, "F", "D" or "-"; false (and nothing
    // counted) for any other value.
    bool tell(int karId, const QString& karakter, const QString& navnBM, const QString& navnNN);
    const ReportTable& tabell() const { return m_tabell; }
    // The average of a row, or of the whole table (row -1): empty when there is no grade 1 to 6.
    QString snitt(int rad) const;

private:
    ReportTable m_tabell;
};

// sum(n * antall[n-1]) / sum(antall), rounded to two decimals with halves away from zero and
// written with the workstation's decimal separator; empty when there is no grade.
QString Karaktersnitt(const int (&antall)[6]);
