#pragma once

// Import of the written-exam results of the spring period as spring grades of the school's
// grade-10 pupils. A grade already stored is never changed; all new grades of one import are
// written in one transaction.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class Database;
struct PasKontekst;
struct PasXmlNode;

// The grade field a subject code's written exam belongs in: 4 for the Norwegian exam of pupils
// exempt from the second form, else the code's EksSkriftlig (0 when empty), −1 for an unknown
// code.
int FinnKarakterId(Database& db, const QString& fagkode);

struct ResultatRad {
    QString fagkode;
    QString gruppe;
    QString navn;
    QString fodselsnr;
    QString status; // "D": sat the exam
    QString kandidatnr;
    QString karakter;
    int elevArId = -1; // −1: no pupil here has the number
};

struct Resultater {
    QStringList fagkoder; // in answer order, a code given twice listed twice
    QList<ResultatRad> rader;
};

struct ResultatElev {
    int elevArId = 0;
    QString navn;
};

// The school's pupils in grade-10 classes of the school year, by identity number.
QHash<QString, ResultatElev> LesResultatElever(Database& db, int skoleId, const QString& skoleAr);

// The results of the answer, matched to the pupils; a result without a pupil adds a line to
// `logg`.
Resultater LesResultater(const PasXmlNode& rot, const QHash<QString, ResultatElev>& elever,
                         QStringList& logg);

// Writes the results as spring grades (one transaction); each outcome is a line of `logg`.
// Throws DbError, and then nothing of it is stored.
void SkrivResultater(Database& db, int skoleId, const Resultater& resultater, QStringList& logg);

// The whole import: logon, download, reading and writing.
void ImporterResultater(const PasKontekst& k, QStringList& logg);
