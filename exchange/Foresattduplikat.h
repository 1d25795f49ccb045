#pragma once

// Guardians registered more than once in a school: finding the groups of rows that agree on the
// chosen fields, choosing per field which row's value to keep, and merging a group into one new
// guardian that every pupil of the group then points at. No widgets.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

#include <array>

class Database;

namespace Foresattduplikat {

// The fields two rows must agree on, in the order they enter the query. Etternavn is always
// among them.
enum Kriterium {
    Etternavn,
    Fornavn,
    TlfArbeid,
    Mobil,
    TlfPrivat,
    Adresse,
    PersonNr,
    Fodt,
    Postnr,
    Epost,
    AntallKriterier
};
using Kriterier = std::array<bool, AntallKriterier>;
// Last and first name on, the rest off.
Kriterier StandardKriterier();

// One group of rows that agree on the chosen fields.
struct Gruppe {
    int Fid = 0;    // the smallest Id of the group
    int antall = 0; // the number of rows
    QString Etternavn;
    QString Fornavn;
    QVariantList verdier; // the chosen fields' values, in criterion order
};

// The groups of more than one row among the school's guardians whose chosen fields are all
// filled in, ordered by last name.
QVector<Gruppe> FinnGrupper(Database& db, int skoleId, const Kriterier& kriterier);

// The fields whose value is chosen from one of the group's rows, in the order of the flags.
enum Verdifelt {
    vEtternavn,
    vFornavn,
    vFodt,
    vPersonNr,
    vInternId,
    vPostNr,
    vAdresse,
    vDag,
    vKveld,
    vMobil,
    vEpost,
    AntallVerdifelt
};
// The database column of each value field.
const char* Kolonne(int felt);

// One member of a group: its values and, per field, whether it supplies the kept value.
struct Medlem {
    int Id = 0;
    std::array<QVariant, AntallVerdifelt> verdi; // Født as a date, the rest as text
    QString AbbNr;
    QString KundeNr;
    QString Notat;
    // The country codes of the day, evening and mobile phones.
    QString DagKode;
    QString KveldKode;
    QString MobilKode;
    std::array<bool, AntallVerdifelt> std{}; // the flags: exactly one member has each set
};

// The value as shown (a date as dd.mm.yyyy).
QString Tekst(const Medlem& m, int felt);

// The school's guardians whose chosen fields equal those of `gruppe`, newest first, each flag set
// on the newest member that has a value for its field (the newest when none has).
QVector<Medlem> FinnMedlemmer(Database& db, int skoleId, const Kriterier& kriterier,
                              const Gruppe& gruppe);

// Moves the flag of `felt` to member `rad`.
void VelgVerdi(QVector<Medlem>& medlemmer, int rad, int felt);

// What the new guardian gets: the flagged values, and the members' customer numbers and notes
// gathered.
struct Sammenslatt {
    std::array<QVariant, AntallVerdifelt> verdi;
    QString AbbNr;
    QString KundeNr;
    QString Notat;
    // Each phone's code comes with the phone.
    QString DagKode;
    QString KveldKode;
    QString MobilKode;
};
Sammenslatt Samle(const QVector<Medlem>& medlemmer);

// Writes one new guardian with the gathered values, points every pupil and group membership of
// the members at it and deletes the members, all in one transaction. Returns the new Id.
int SlaSammen(Database& db, int skoleId, const QVector<Medlem>& medlemmer);

} // namespace Foresattduplikat
