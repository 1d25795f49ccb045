#pragma once

// Writing one grade of the grade book to ElevKarakter: one row per school, pupil year, term
// and grade field (the unique key UNIK). A grade is inserted with the five columns the grade
// book owns and afterwards only its Karakter changes; clearing deletes the row, unless the
// grade carries remarks (Merknad, LererMerknad, StpTermin), which would be lost with it: then
// the row stays with an empty Karakter.

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class Database;

struct KarakterNokkel {
    int skoleId = 0;
    int elevArId = 0;
    QString termin; // "H" or "V"
    int feltId = 0;
};

struct LagretKarakter {
    qint64 id = 0;
    QString karakter;
    QVariant lest; // Karakter as read (null stays null), for the check before a change
    bool harMerknad = false;
};

// The stored row of the key, read anew.
std::optional<LagretKarakter> LesLagretKarakter(Database& db, const KarakterNokkel& nokkel);

// Stores an accepted grade, or (`godtatt` empty) keeps what is stored. Gives the text the
// cell shows afterwards: the accepted grade, or for a rejected one the stored grade (empty
// when none). Throws DbError: of kind UniqueViolation when another workstation inserted the
// same grade meanwhile (nothing is written), RowChanged when it changed the stored one.
// `mellom` runs between the read and the write (tests play another workstation there).
QString LagreKarakter(Database& db, const KarakterNokkel& nokkel,
                      const std::optional<QString>& godtatt,
                      const std::function<void()>& mellom = {});

// Clears the grade of the key. True when the row stays because it carries remarks.
bool SlettLagretKarakter(Database& db, const KarakterNokkel& nokkel);
