#pragma once

// Washing the school's pupils and guardians against the staged population-register rows
// (ImportFreg): pupils the register lacks, names and addresses that differ, and guardians'
// missing birth dates and personal numbers. A staged row belongs to a pupil when its birth date
// and personal number equal the pupil's. Only pupils with a pupil year in the given school year
// take part. No widgets; every write is one transaction.
//
// A write takes each field only while the database still holds the value the list read: a row
// another user changed after the list was read is left alone (all of it), counted and named in
// the result.

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <array>

class Database;

namespace Registervask {

struct Utvalg {
    int skoleId = 0;
    QString skoleAr;
};

// A pupil without a register match.
struct ElevFeil {
    QString eEtternavn;
    QString eFornavn;
    QDate Fodt;
    QString Personnr;
};
QVector<ElevFeil> EleverFeil(Database& db, const Utvalg& u);

// One pupil or guardian whose stored values differ from the register's.
enum Felt { Etternavn, Fornavn, Adresse, Postnr, AntallFelt };
struct Vaskrad {
    int Id = 0;
    std::array<QString, AntallFelt> e; // stored
    std::array<QString, AntallFelt> f; // the register's
    std::array<QVariant, AntallFelt> lest; // stored, as read (what a write expects to find)
    std::array<QChar, AntallFelt> bruk{u'e', u'e', u'e', u'e'};
    QString Status; // "endret" when any marker is 'f'
};
// The differing rows (after trimming blanks; letter case counts), by stored last name.
QVector<Vaskrad> ElevVask(Database& db, const Utvalg& u);
QVector<Vaskrad> ForesattVask(Database& db, const Utvalg& u);
// Toggles the marker of `felt` when the two values differ; sets Status.
void Veksle(Vaskrad& rad, int felt);
// What a write did: the rows written, and the people left alone because another user changed
// them after the list was read ("Etternavn, Fornavn", once each).
struct Skrevet {
    int antall = 0;
    QStringList endretAvAndre;
};
// The message after a write: `ferdig`, then the people left alone, if any.
QString Sluttmelding(const QString& ferdig, const Skrevet& s);

// Writes the register's values of the marked fields of every row with a Status.
Skrevet SkrivElever(Database& db, const Utvalg& u, const QVector<Vaskrad>& rader);
Skrevet SkrivForesatte(Database& db, const Utvalg& u, const QVector<Vaskrad>& rader);
int AntallEndret(const QVector<Vaskrad>& rader);

// A guardian that lacks birth data and that the register names exactly (step 1).
struct Fnrrad {
    int Id = 0;
    QString Etternavn;
    QString Fornavn;
    QDate ForesattFodt;
    QString ForesattPersonnr;
    QVariant lestFodt, lestPersonNr; // the guardian's, as read
};
QVector<Fnrrad> ForesatteFodselsnr1(Database& db, const Utvalg& u);
// Gives each row's guardian its birth date and personal number; a later row for the same
// guardian wins.
Skrevet PaforFodselsnr1(Database& db, const Utvalg& u, const QVector<Fnrrad>& rader);

// A guardian whose birth data are missing or differ from the register's (step 2).
struct Koblingsrad {
    int fId = 0;    // the guardian
    int iId = 0;    // the staged row
    QString Status; // "endres" while a register guardian is chosen
    QString wElevNavn;
    QString KlasseNavn;
    QString wForesattNavn;
    QString iForesatt1Navn;
    QString iForesatt2Navn;
    QString BrukForesatt1; // "1", "2" or empty
    QDate iForesatt1Fodt;
    QString iForesatt1PersonNr;
    QDate iForesatt2Fodt;
    QString iForesatt2PersonNr;
    QVariant lestFodt, lestPersonNr; // the guardian's, as read
};
QVector<Koblingsrad> ForesattKobling(Database& db, const Utvalg& u);
// Sets the choice `valg` ("1" or "2") or clears it when the row has it; returns the change of
// the marked count (+1, -1 or 0).
int Velg(Koblingsrad& rad, const QString& valg);
// Writes the chosen register guardian's birth date and personal number of every row with a
// choice.
Skrevet PaforFodselsnr2(Database& db, const Utvalg& u, const QVector<Koblingsrad>& rader);

} // namespace Registervask
