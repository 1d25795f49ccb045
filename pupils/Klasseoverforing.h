#pragma once

// The work behind the year-rollover dialog, apart from its controls: copying classes with their
// pupils and teachers into another school year, and one pupil into a school year. Nothing of
// the school year copied from is changed. Each run is one transaction, so a failure leaves the
// database as it was.

#include "platform/db/DbError.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

class Database;

// What the user chose on the classes page.
struct TKlassevalg {
    QString fraSkoleAr;
    QString tilSkoleAr;
    int klasseTrinn = -1;  // only the classes of this level; -1 every level
    int klasseId = 0;      // only this class; 0 every class
    int hoyesteTrinn = -1; // classes at this level and above stay behind; -1 no limit
    bool fagLerere = false;
    int skoleId = 0;
    // The giving school written into the pupils that leave level 7, unless they have one.
    QString skolenavn;
    QString orgNr;
};

// A class whose contact or subject teachers could not be copied into its successor.
struct TLererfeil {
    QString klasse;
    QString nyKlasse;
    bool fagLerere = false; // the subject teachers; otherwise the contact teachers
    DbError feil;
};

struct TKlasseresultat {
    int nyeKlasser = 0;
    int nyeElever = 0;
    // The classes whose teachers could not be copied; the rest of the run was stored all the
    // same.
    QList<TLererfeil> lererFeil;
    // Home-economics grades of level 10 that were left as they were, because they differ from
    // level 9's and so were set there after an earlier run (or while this one ran).
    int beholdtHeimkunnskap = 0;
};

// Every decimal digit of `tekst`, in order.
QString ExtractNumberInString(const QString& tekst);

// The name of the class that succeeds class `navn` of level `trinn` at level `nyttTrinn`: when
// the name's digits read as the level, its first occurrence of the level is replaced by the new
// level (or the new level is put in front when the level is not in it: level 0); otherwise the
// name stays.
QString FinnKlasseNavn(const QString& navn, int trinn, int nyttTrinn);

// Rounds to a whole number, halves to the even neighbour; an empty value counts 0.
double RundAv(const QVariant& verdi);

class TKlasseoverforing {
public:
    TKlasseoverforing(Database& db, TKlassevalg valg);

    // Copies the chosen classes of the from-year into the to-year: for each a successor class
    // (found by name or made) at its level plus the years between, the pupils who have not
    // left, the home-economics grade from level 9 to 10 (where level 10 has none of its own),
    // the contact teachers and, when chosen, the subject teachers. Classes whose new level is
    // below 0 or above 10 are passed over. Throws DbError (nothing stored) when a step fails.
    TKlasseresultat OverforKlasser();

private:
    struct Klasse {
        int id = 0;
        int trinn = 0;
        QString navn;
        QVariant styrer1;
        QVariant styrer2;
        QVariant lereplan;
    };

    // A class of the run: the class, its new level and its successor.
    struct Flytting {
        Klasse gammel;
        int nyttTrinn = 0;
        QString nyttNavn;
        int nyKlasseId = 0;
    };

    QList<Klasse> lesKlasser();
    void lesNyttAr();
    // Gives each class of the run its successor: the to-year's class of that name (exactly as
    // written, the first by id), else one made for it, at its new level with its leaders and
    // curriculum. Classes that lead to one name share the successor the first of them made;
    // all are made by one statement a hundred, in the run's order.
    void FinnNyeKlasser(QList<Flytting>& flyttinger);
    // The run's classes, their successors and levels as the temporary table Klassekart
    // (Plass, Gammel, Ny, Trinn), Plass their place in the run's order.
    void lagKart(const QList<Flytting>& flyttinger);
    // Gives the pupils of the run's classes their rows in the successor classes, and those
    // leaving level 7 the school as their giving school; one statement each.
    void KopierElever(const QList<Flytting>& flyttinger);
    // The home-economics grades of the run's level-9 classes into the pupils' rows of level 10,
    // all classes at once: a grade where level 10 has none, the fields level 10 has blank where
    // it has one.
    void KopierHeimkunnskap();
    // Level 10's grades that turn `rad` of their level-9 rows fills, and those it keeps as they
    // are (counted).
    void fyllHeimkunnskap(int rad);
    // The contact teachers and, when chosen, the subject teachers of the run's classes, each
    // table by one statement in its own savepoint; should one fail, each class's own statements
    // are run and the classes that fail are told.
    void KopierLerere(const QList<Flytting>& flyttinger);
    // The bound values of the statements, `plass` the class's place when one class is copied.
    QVariantList kontaktverdier(const QVariantList& plass) const;
    QVariantList fagverdier(const QVariantList& plass) const;
    std::optional<DbError> lerersetning(const QString& tabell, const QString& sql,
                                        const QVariantList& verdier);

    Database& m_db;
    TKlassevalg m_valg;
    TKlasseresultat m_resultat;
    QHash<QString, int> m_nyeKlasser; // name → id, the school's classes of the to-year
    // The rows the run wrote per table, for the statistics where the engine counts none.
    QHash<QString, qint64> m_skrevet;
};

// Gives pupil `elevId` a row in school year `skoleAr`, class `klasseId`, with class number `nr`
// and written form `malform`, at school `skoleId`. False (and nothing written) when the pupil
// already has a row in that school year at any school. Throws DbError on a failure.
bool KopierElevTilSkoleAr(Database& db, int elevId, const QString& skoleAr, int klasseId, int nr,
                          const QString& malform, int skoleId);
