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

// ---- Remarks on a grade ----------------------------------------------------------------------
// A grade may carry a diploma remark (Merknad, with its code MerknadKode), a remark for the
// grade printout (LererMerknad, with LererMerknadKode) and the term its standpunkt grade was
// set in (StpTermin, "H" or "V" and two digits of a year). A row may exist for its remarks
// alone, with an empty Karakter; a row left with neither grade nor remark is deleted.

struct KarakterMerknader {
    QString stpTermin;
    QString merknad;
    QString merknadKode;
    QString lererMerknadKode;
    QString lererMerknad;

    // Merknad, LererMerknad or StpTermin holds something: the grade is marked as remarked.
    bool merket() const;
    // None of the five holds anything.
    bool tom() const;
    bool operator==(const KarakterMerknader&) const = default;
};

// The remarks of the key's row, trimmed; all empty when there is no row.
KarakterMerknader LesKarakterMerknader(Database& db, const KarakterNokkel& nokkel);

// Sets one remark column ("Merknad", "LererMerknad" or "StpTermin") of the key's row to
// `verdi`, creating the row with an empty grade when there is none; a row left with neither
// grade nor remark is deleted. One transaction. True when the grade is still marked as
// remarked afterwards.
bool LagreMerknadKolonne(Database& db, const KarakterNokkel& nokkel, const QString& kolonne,
                         const QString& verdi);

// Writes all five remarks to the key's row (created with an empty grade when some remark is
// not empty); when all five are empty the row keeps only its grade, or is deleted when it has
// none. One transaction. True when the grade is marked as remarked afterwards.
bool LagreKarakterMerknader(Database& db, const KarakterNokkel& nokkel,
                            const KarakterMerknader& merknader);

// The memory record's list of remarked fields (";22;47;") with field `feltId` added once or
// removed.
QString MerketFelt(const QString& liste, int feltId, bool merket);
