#pragma once

// Grade operations on every pupil of a class at once, without a window: carrying a subject's
// grades from one term to the next, moving the old science grades to the new science subject,
// renaming electives to the new curriculum, fetching the electives of grades 8 and 9 into the
// leaving class, and the exemption of one pupil. The grade book's context menu asks, runs
// them and reloads the class.
//
// A grade that is already there is never overwritten and remarks are never copied. Each
// operation is one transaction: when a statement fails nothing of it is written, and the
// failure comes out as KopiFeil.

#include "platform/db/DbError.h"
#include "platform/ui/Malform.h"

#include <QString>
#include <QVector>

#include <optional>

class Database;

// The class and term an operation works on (the grade book's chosen class, AktivtSkoleAr,
// AktivTermin).
struct KopiKlasse {
    int skoleId = 0;
    int klasseId = 0;
    QString skoleAr; // "2024-2025"
    QString termin;  // "H" or "V"
};

// A statement of an operation failed; the operation has written nothing.
struct KopiFeil {
    QString sql;
    DbError feil;
};

// The term's approval read anew from SkoleAr (GodkjentTerm1 unless the term is "V"), since
// another workstation may have approved it after the class was shown. A year without its row
// is not approved.
bool TerminGodkjentNa(Database& db, int skoleId, const QString& skoleAr, const QString& termin);

// Copies grade field `kilde` into field `mal` (`kilde` when 0) of every pupil year of the class
// that has no row of the target field in the term yet, with Karakter and StpTermin:
// - `valgfag`: from the spring two years back for targets 157 and 158, one year back for 159
//   and 160 (the pupil's other years by ElevId), into the current term; other targets copy
//   nothing;
// - autumn: from the spring of the year before, as "H";
// - spring: from the autumn of the same pupil year, as "V".
// A source row with neither grade nor term is not copied. Gives the number of grades made.
int KopierFag(Database& db, const KopiKlasse& k, int kilde, int mal, bool valgfag);

// The elective and its standpunkt of the spring two years back into fields 157 and 158, those
// of the spring one year back into 159 and 160. One transaction. Gives the grades made.
int KopierValgfagTidligereAr(Database& db, const KopiKlasse& k);

// Every grade of field 18 (Natur- og miljøfag) in the term of a pupil year of the class without
// a grade in field 105 (Naturfag) becomes a grade of field 105, remarks and all. Gives the
// number moved.
int OverforNaturTilNaturfag(Database& db, const KopiKlasse& k);

// The new name of an elective: the first row of NyeValgfag whose old or new name (Bokmål, then
// Nynorsk) is exactly `navn` gives its new name in the same written form; otherwise nothing.
struct NyttValgfag {
    QString nyttBM, nyttNN, gammeltBM, gammeltNN;
};
std::optional<QString> NyttValgfagNavn(const QVector<NyttValgfag>& tabell, const QString& navn);

// Renames the electives (field 155) of the class's pupil years in the term by NyeValgfag.
// Gives the number renamed.
int KonverterValgfag(Database& db, const KopiKlasse& k);

// Writes ElevAr.Fritatt of a pupil year.
void SettElevFritatt(Database& db, int elevArId, bool fritatt);

// Making a pupil exempt asks first from 2014-2015 on; taking the exemption away never asks.
bool SporOmFritak(bool erFritatt, const QString& skoleAr);

// ---- The copy entries of the menu and their texts ---------------------------------------------

enum class Kopivalg {
    Musikk,
    Heimkunnskap,
    MatOgHelse,
    Kunst,
    Fremmedsprak,
    Valgfag,
    Programfag,
    Tilvalgsfag
};

// The grade field an entry copies; 0 for those that copy the focused column's field (music,
// food and health, electives).
int Kopifelt(Kopivalg valg);

struct Kopitekster {
    QString tittel;     // caption of the question
    QString avslag;     // when the term is approved
    QString sporsmal;   // the question
    QString avslutning; // the closing message
};

// The texts of an entry for the term and school year.
Kopitekster KopiMeldinger(Kopivalg valg, Malform m, const QString& termin, const QString& skoleAr);
