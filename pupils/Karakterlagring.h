#pragma once

// Writing one grade of the grade book to ElevKarakter: one row per school, pupil year, term
// and grade field (the unique key UNIK). A grade is inserted with the five columns the grade
// book owns and afterwards only its Karakter changes; clearing deletes the row, unless the
// grade carries remarks (Merknad, LererMerknad, StpTermin), which would be lost with it: then
// the row stays with an empty Karakter. Each write takes effect only while the row still holds
// what the user was shown, so a change another workstation made meanwhile is never lost.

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

// Stores an accepted grade in place of `vist`, the grade the cell showed (empty: none), or
// (`godtatt` empty) keeps what is stored. Gives the text the cell shows afterwards: the accepted
// grade, or for a rejected one the stored grade (empty when none). Writes only while the stored
// grade is still `vist`; otherwise (another workstation stored, changed or cleared it meanwhile)
// throws rowChangedError() with nothing written. A row another workstation made meanwhile for
// its remarks alone gets the grade. `mellom` runs between the read and the write (tests play
// another workstation there).
QString LagreKarakter(Database& db, const KarakterNokkel& nokkel, const QString& vist,
                      const std::optional<QString>& godtatt,
                      const std::function<void()>& mellom = {});

// Clears the grade `vist` the cell showed, under the same check. True when the row stays
// because it carries remarks.
bool SlettLagretKarakter(Database& db, const KarakterNokkel& nokkel, const QString& vist);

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

// The remarks of the key's row as read, kept to check their write-back against.
struct LesteMerknader {
    qint64 id = 0;               // the row; 0 when there was none
    QVariantList lest;           // the five remark columns as stored (null stays null)
    KarakterMerknader merknader; // as stored; all empty when there was no row
};
LesteMerknader LesKarakterMerknader(Database& db, const KarakterNokkel& nokkel);

// Sets one remark column ("Merknad", "LererMerknad" or "StpTermin") of the key's row from
// `vist`, the value the cell showed, to `verdi`, creating the row with an empty grade when there
// is none; a row left with neither grade nor remark is deleted. Throws rowChangedError(), with
// nothing written, when the column no longer holds `vist`. One transaction. True when the grade
// is still marked as remarked afterwards.
bool LagreMerknadKolonne(Database& db, const KarakterNokkel& nokkel, const QString& kolonne,
                         const QString& vist, const QString& verdi);

// Writes the remarks of `ny` that differ from `lest` (read when the user was shown them), each
// only while the row still holds the value read; another workstation's change of the other
// columns stays. The row is created with an empty grade when none was read and some remark is
// set; a row left with neither grade nor any of the five is deleted. Throws rowChangedError(),
// with nothing written, when a changed column no longer holds what was read. One transaction.
// True when the grade is marked as remarked afterwards.
bool LagreKarakterMerknader(Database& db, const KarakterNokkel& nokkel, const LesteMerknader& lest,
                            const KarakterMerknader& ny);

// The memory record's list of remarked fields (";22;47;") with field `feltId` added once or
// removed.
QString MerketFelt(const QString& liste, int feltId, bool merket);
