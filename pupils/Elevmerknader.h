#pragma once

// What the grade book keeps per pupil year besides grades, without a window: the remarks for
// the grade printout and the diploma attachment, the absence and its deductions (ElevAr), the
// diploma remarks (ElevMerknad) and the project themes of a term (ElevProsjekt). Every write is
// one transaction with bound values; the callers show failures and read the class again.

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

class Database;

// ---- Remark and absence cells of the page "Merknad" --------------------------------------------

// The ElevAr column behind a field of the remark grid that takes input, for term "H" (autumn,
// the Term1 columns) or any other term (spring, Term2). Nothing for the diploma remarks
// ("Merknad", edited in the pupil-remark dialog) and for any field that is not a remark or
// absence field.
struct ElevArKolonne {
    QString kolonne;
    bool tall = false; // a number column (absence, deduction); else a text
};
std::optional<ElevArKolonne> ElevArKolonneFor(const QString& felt, const QString& termin);

// The value a typed text gives the column: an empty number is 0; absence is counted in whole
// days and hours (the grade book shows whole numbers) and never below 0, so nothing for any
// other text ("2,5", "1.5", "1 000", "-1", letters, more digits than a count can hold).
std::optional<QVariant> ElevArVerdi(const ElevArKolonne& kolonne, const QString& tekst);

// Writes `verdi` (from ElevArVerdi) into the column of the pupil year `elevArId` of the school
// year, only while the stored value is still what the cell showed: for a text `vist` is the
// cell's text (compared exactly, line breaks read alike; an empty cell stands for NULL and ""
// alike), for a number the value the cell was read from (null when it was). Else
// rowChangedError() with nothing written.
void LagreElevArCelle(Database& db, int elevArId, const QString& skoleAr,
                      const ElevArKolonne& kolonne, const QVariant& vist, const QVariant& verdi);

// The pupil's marker of diploma remarks: in the spring of grade 10 the diploma remarks or the
// printout remark count, otherwise only the printout remark.
bool HarElevMerknad(bool trinn10Var, const QString& merknad, const QString& lererMerknad);

// ---- Absence of grades 8 and 9 -----------------------------------------------------------------

struct Fravar {
    double dager = 0;
    double timer = 0;
    double permisjon = 0;
    bool operator==(const Fravar&) const = default;
};

struct FravarTidligere {
    Fravar trinn8;
    std::optional<Fravar> trinn9; // only for a pupil of a grade-10 class
};

// Adds up the absence of the pupil's first year in grade 8 (and, in grade 10, in grade 9) and
// writes it into the totals of the pupil year `elevArId`; a grade without a year gives zeros.
// Nothing is written when the pupil year does not exist. One transaction.
std::optional<FravarTidligere> OverforFravar(Database& db, int elevArId);

// ---- Diploma remarks
// -----------------------------------------------------------------------------

inline const QString kEksamenAvlystKode = QStringLiteral("VMM41");

// Adds the cancelled-exam remark (code VMM41, text `tekst`) to every pupil year of the list that
// has no VMM41 remark of the school yet. Gives the number added. One transaction.
int LeggTilEksamenAvlyst(Database& db, int skoleId, const QVector<int>& elevArIder,
                         const QString& tekst);

// The pupil year's term remark (Term1Merknad in the autumn "H", else Term2Merknad) and its
// attachment text (MerknadVedlegg) as stored (null stays null), read when the pupil-remark dialog
// opens: what its changes are checked against.
struct ElevArMerknader {
    QVariant lererMerknad;
    QVariant vedlegg;
};
// Nothing when the pupil year does not exist.
std::optional<ElevArMerknader> LesElevArMerknader(Database& db, int elevArId,
                                                  const QString& termin);

// Writes the term remark and, when given, the attachment text, each only when it differs from
// `lest` and only while the pupil year still holds the value read: otherwise throws
// rowChangedError() with neither written. One statement.
void LagreElevArMerknader(Database& db, int elevArId, const QString& termin,
                          const ElevArMerknader& lest, const QString& lererMerknad,
                          const std::optional<QString>& vedlegg);

// ---- Project themes
// ------------------------------------------------------------------------------

constexpr int kOverordnetTemaLengde = 100; // ElevProsjekt.OverordnetTema
constexpr int kDelTemaLengde = 200;        // ElevProsjekt.DelTema

// Sets the main theme ("OverordnetTema") or the sub-theme ("DelTema") of the pupil year's
// project row of the term: the row is made when missing (not for an empty value) and deleted
// when both themes are left empty. Only while the stored theme is still exactly what the cell
// showed (`vist`, line breaks read alike; a missing row, NULL and "" alike are empty) and no
// other workstation made the row meanwhile; else rowChangedError() with nothing written. One
// transaction; `mellom` runs between the read and the write (tests play another workstation
// there).
void LagreProsjektTema(Database& db, int skoleId, int elevArId, const QString& termin,
                       const QString& kolonne, const QString& verdi, const QString& vist,
                       const std::function<void()>& mellom = {});
