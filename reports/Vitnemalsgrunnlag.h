#pragma once

// What the diplomas and the grade and diploma protocols of the 2006 curriculum share: the printed
// form of a grade in a pupil's written form, the exam forms, the grade table of a pupil's
// year-10 subjects in subject-code order, order and conduct, and the diploma number.

#include "platform/report/DataPipeline.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

class Database;

// A grade value as a diploma prints it in written form `malform` ("BM", "NN"; the pupil's own
// or the school's): "4" gives "4 fire", "F" "Fritatt"/"Friteken", "-", "A" and nothing give
// "------", "?" nothing; any other text prints as it is stored.
QString FinnBokstavkarakter(const QString& karakter, const QString& malform);
// The same in English, for every written form: "4" gives "4 four", "D" "Participated", "F"
// "Exempt", "-", "A" and nothing "------", "?" nothing; any other text prints as stored.
QString FinnBokstavkarakterEngelsk(const QString& karakter);

// Order and conduct as stored ("G", "Ng", "Lg", "F") written out; an unknown value stays as it is.
QString OrdenAdferdTekst(const QString& verdi);
// As the diploma prints it: "F" is "Fritatt" ("Friteken" in Nynorsk), nothing is "----".
QString OrdenAdferdKorr(const QString& verdi, const QString& malform);

// The school year's end year, "2010-2011" gives 2011.
int SluttAr(const QString& skoleAr);

// "V", the organisation number, the year the school year ends and the pupil's number in at least
// four digits: "V99988877720080001".
QString Vitnemalnummertekst(const QString& orgNr, const QString& skoleAr, qint64 nummer);

// The pupil's diploma number. A pupil without one (none or below 1) gets the school's highest
// plus one (1 when the school has none), stored at once in its own transaction; a stored number
// is never changed. Two workstations numbering at the same moment wait for each other.
qint64 TildelVitnemalNr(Database& db, int elevId, int skoleId);
// The same for the pupils of a whole print run at once, `elevIder` in print order: the numbers
// given are those TildelVitnemalNr would give pupil by pupil in that order, written in one
// transaction and (for a class) one statement. Pupil id -> number; a pupil the database does not
// have gets none (0). A run whose pupils all have numbers writes nothing.
QHash<int, qint64> TildelVitnemalNumre(Database& db, const QVector<int>& elevIder, int skoleId);

// What the grade table is made for.
struct Karakterkontekst {
    QString skoleAr;      // the school year the diplomas are for
    int skoleId = 0;      // the current school
    QString pedagogikk;   // the school's pedagogy ("g", "m", ...)
    QString skoleMalform; // the school's written form: which new elective names are read
    // The English diploma: grades and exam forms in English, the subjects' English names and
    // remark codes, and none of the later years' elective renames and year exceptions.
    bool engelsk = false;
};

// One pupil year of the table, with the written form its grades print in.
struct Karakterelev {
    int elevArId = 0;
    QString malform;
};

// The grade tables of a class's pupil years: the common subjects (every year-10 subject code
// the pupil has a spring grade in, one row per code with standpoint and exam grade side by
// side) and the programme subjects, each row with the fields ElevArId, FagKode, FagNavnBM,
// FagNavnNN, FagNavnEngelsk, FagNavnSamiskNord, stpkarakter, ekskarakter, eksform, Aar,
// Merknader and FagMerknadKode, in subject-code order.
class Karaktertabell {
public:
    Karaktertabell();

    // Fills both tables for the pupil years of one class (the class of the first pupil decides
    // which choices are read). Rows stay in the order they were added.
    void fyll(Database& db, int klasseId, const QVector<Karakterelev>& elever,
              const Karakterkontekst& kontekst);
    // The same for the diploma with Northern Sami subject names: the subjects are chosen by the
    // pupil's Sami level and variety and the whole language choice only (no electives), the
    // grades print as "4 fire" for every written form, and every grade is of the spring term.
    void fyllSamisk(Database& db, int klasseId, const QVector<int>& elevArIder,
                    const Karakterkontekst& kontekst);

    const ReportTable& fellesfag() const { return m_fellesfag; }
    const ReportTable& programfag() const { return m_programfag; }
    // The programme-subject rows of one pupil year.
    int antallProgramfag(int elevArId) const { return m_programfagPerElev.value(elevArId); }

private:
    struct Valg; // the pupil's choices: Sami, language, electives
    struct Rad;  // one grade joined to its subject code
    void leggTil(const Rad& rad, const Karakterelev& elev, const Valg& valg,
                 const Karakterkontekst& k);
    void leggTilSamisk(const Rad& rad, int elevArId, const QString& aar);
    int nyRad(ReportTable& tabell, const Rad& rad, int elevArId);
    // The first row of a pupil year and subject code in a table, or -1.
    int finnRad(const ReportTable& tabell, int elevArId, const QString& fagKode) const;
    void tom();
    void oppdater(int rad, const Rad& karakter, const QString& trykt, const QString& form);

    ReportTable m_fellesfag;
    ReportTable m_programfag;
    // Where each pupil year's subject codes are, so finding one does not read every row.
    QHash<QString, int> m_fellesRad;
    QHash<QString, int> m_programRad;
    QHash<int, int> m_programfagPerElev;
};
