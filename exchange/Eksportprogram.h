#pragma once

// The settings file OVEksport.ini of the separate export program (Feide, Fronter and
// itslearning files at scheduled times). This program only writes the file; the export program
// reads it and keeps the schedule. The schedule of each platform is edited as two lines,
// "Klokka=0800,1600" and "Dager=man,tir,...".

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class Database;

inline constexpr const char* kEksportIni = "OVEksport.ini";

// The weekday abbreviations, Monday to Sunday.
const QStringList& Ukedager();

// ---- Schedules ---------------------------------------------------------------------------

// The values of a schedule memo's "Klokka" and "Dager" lines; a missing line is null.
struct TEksportPlan {
    QString Tid;   // "Klokka="
    QString Dager; // "Dager="
};
TEksportPlan LesPlan(const QString& memo);
// The memo of a schedule: "Klokka=" and "Dager=" lines for the values that are not null.
QString PlanTekst(const QString& tid, const QString& dager);

// The schedule dialog's lines from the clock times (one per time; "" gives one empty line) and
// back (the non-blank lines, as typed, joined by ",").
QStringList TiderSomLinjer(const QString& tid);
QString TiderFraLinjer(const QStringList& linjer);
// The days ticked (Monday to Sunday) from the days text and back ("lør,søn").
QVector<bool> ValgteDager(const QString& dager);
QString DagerFraValg(const QVector<bool>& valgt);

// ---- Schools and users --------------------------------------------------------------------

struct TEksportSkole {
    int Id = 0;
    QString Navn; // SkoleNavnNytt
    QString OrgNr;
};
// Every school, by name.
QVector<TEksportSkole> HentEksportSkoler(Database& db);
// The ids of the schools whose organisation number is in the comma list (empty numbers never
// match, so a school without a number is never ticked).
QSet<int> SkolerMedOrgnr(const QVector<TEksportSkole>& skoler, const QString& liste);

struct TSystembruker {
    int Id = 0;
    QString Brukernavn, Etternavn, Fornavn;
    // "brukernavn (Etternavn,Fornavn)"
    QString Visning() const;
};
// The staff rows with the system right, every school, by user name.
QVector<TSystembruker> HentSystembrukere(Database& db);

// The staff row's user name and the password hash the export program gets: the stored
// one-way hash; for a row that still holds a typed password (not yet logged on since hashes came)
// the MD5 of it. False when there is no such row.
bool HentEksportBruker(Database& db, int lererId, QString& brukernavn, QString& passordhash);

// ---- The file -------------------------------------------------------------------------------

// One platform's part of the file.
struct TEksportMal {
    bool Aktiv = false;
    QString OrgNr; // comma list of the ticked schools' numbers
    QString BrukId;
    TEksportPlan Plan;
    QString Filnavn, Mappe;
    bool Personalgruppe = false, Foresatte = false, Faggruppe = false;
};

struct TEksportoppsett {
    QString Programmappe; // with a trailing separator
    QString Brukernavn;
    int BrukerId = 0;
    QString PassordHash;
    QString SkoleAr;
    TEksportMal Feide;
    QString FeideFormat, FeideEncoding;
    bool FeideKommunetopp = true;
    TEksportMal Fronter;
    bool FronterIdPrefiks = false;
    TEksportMal Itslearning;
    QString ItslearningVersjon; // "IL-A" or "IL-B"
};

// Writes every key into `fil` (existing keys in place, others added), whole or not at all.
// False (and `feil`) when the file can't be written.
bool SkrivEksportoppsett(const QString& fil, const TEksportoppsett& o, QString* feil = nullptr);
