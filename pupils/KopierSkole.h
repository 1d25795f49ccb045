#pragma once

// Copies chosen pupils (with their guardians) or chosen staff members from the current school
// to another school of the same database. Nothing is removed at the school copied from; what
// the other school already has is recognised and not copied again: pupils and staff by birth
// date and personal number, guardians by their mobile number with the blanks removed, a
// pupil's enrolment by its school year. The caller runs a copy inside one transaction, so a
// failure leaves nothing half-written.

#include <QList>
#include <QString>

#include <functional>

class Database;

// Each line of the log, as soon as it is known.
using KopiLogg = std::function<void(const QString& linje)>;

// The ids of a hand-over list "12,14,9" in their order; anything that is no whole number
// above 0 is left out.
QList<qint64> KopiIder(const QString& liste);

struct ElevKopiMal {
    int fraSkole = 0; // the school copied from
    QString fraOrgNr; // its organisation number and name, the pupils' giving school
    QString fraNavn;
    int tilSkole = 0;
    QString skoleAr; // the school year the pupils are enrolled in at the other school
    // The class there; 0 asks for the class `nyKlasse` of that school year, made when missing.
    qint64 klasseId = 0;
    QString nyKlasse;
};

// The name of the class the pupil dialog offers to make: the school's prefix, or else the
// first 10 characters of its name, followed by "_NY".
QString NyKlasseNavn(const QString& prefiks, const QString& skolenavn);

// Copies the pupils of the pupil years `elevArIder` into `mal`. Throws DbError.
void KopierElever(Database& db, const QList<qint64>& elevArIder, const ElevKopiMal& mal,
                  const KopiLogg& logg);

// Copies the staff members `lererIder` to school `tilSkole`; one that is there already and
// has left is taken back into service. Throws DbError.
void KopierPersonale(Database& db, const QList<qint64>& lererIder, int tilSkole,
                     const KopiLogg& logg);
