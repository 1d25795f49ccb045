#pragma once

// The grade statistics on paper from 2007-2008 (report 77): the grades of the current term
// counted per grade field in three tables (written exams, oral exams, standpunkt) with averages.

#include "platform/report/DataPipeline.h"

#include <QList>
#include <QMap>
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

// sum(n * antall[n-1]) / sum(antall), rounded to `desimaler` decimals with halves away from zero
// and written with the workstation's decimal separator; empty when there is no grade.
QString Karaktersnitt(const int (&antall)[6], int desimaler = 2);

// The grade statistics up to 2006-2007 (report 14): the grades of the current term counted per
// grade field into three sets (a the ordinary one; b and c split the Sami and Finnish fields by
// the pupil's first or second language and the optional subject's written and oral grade by its
// name), merged into the two page templates of table Tekst.
class Karakterstatistikk2006 {
public:
    // Counts one pupil's grades (grade field id → value) into the rows of `felt`.
    void tellElev(const QMap<int, QString>& karakterer);
    void settFelt(const QList<int>& felt);
    // The count in a slot (1 to 9) of a field's set ('a', 'b' or 'c').
    int antall(int felt, char sett, int plass) const;
    // Every count and average placeholder replaced ("[25-3]", "[25b-S]", "[48c-7]"); counts of 0,
    // averages without a grade 1 to 6 and placeholders of fields without a row print empty.
    void fyll(QString& tekst) const;

private:
    struct Rad {
        int antall[3][9] = {};
    };
    QMap<int, Rad> m_rader;
};
