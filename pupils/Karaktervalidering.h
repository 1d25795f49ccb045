#pragma once

// What a typed grade becomes: the rows of the choice lists (Valgliste) valid in a school year
// and school type, the items a grade field's editor offers, and the check that turns a typed
// value into the form that is stored, or rejects it; and the filling of a field's combo editor
// by the same rules. No form and no database: the grade book hands in the rows it read.

#include "platform/ui/Malform.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class Database;
class QComboBox;

struct ValglisteRad {
    int listeId = 0;
    QString verdi;
    QString tekstBM;
    QString tekstNN;
    double sortering = 0;
    QString skoleAr = QStringLiteral("-");    // first year, '-' = open
    QString tilSkoleAr = QStringLiteral("-"); // last year, '-' = open
    QString skoleType = QStringLiteral("-");  // '-' = every school type
};

// The rows of every list, as stored (Sortering order).
QVector<ValglisteRad> LesValglister(Database& db);

class GradeValidator {
public:
    // Keeps the rows valid in `skoleAr` for `skoleType` (or every school type), in Sortering
    // order.
    GradeValidator(const QVector<ValglisteRad>& rader, const QString& skoleAr,
                   const QString& skoleType);
    GradeValidator() = default;

    // The texts the editor of a field with list `listeId` offers, in the written form.
    QStringList valg(int listeId, Malform malform) const;

    // The stored form of `verdi` typed into grade field `feltId` whose list is `listeId`, or
    // nothing when the list rejects it. `verdi` must not be blank (a blank value clears the
    // grade). Fields 45 and 47 are free text; any other value is cut before its first ":" and
    // then before its first "." (blanks before it kept, blanks after it and no-break spaces
    // dropped), then matched without regard to case: lists of
    // names (10, 13, 15, 16, 17) by their text in either written form, then by code; the other
    // lists by code. A list without rows takes the cut value.
    std::optional<QString> godta(int feltId, int listeId, const QString& verdi) const;

    static bool friTekst(int feltId) { return feltId == 45 || feltId == 47; }
    static bool navneliste(int listeId);

private:
    QVector<ValglisteRad> m_rader;
};

// Fills the combo editor of grade field `feltId` (list `listeId`) with `valg` and lets typing
// complete to them. A typed text that `validator` takes as it is typed ("F", "f", "4.5", a
// free-text name) is kept as typed; only other text is completed to the first item that starts
// with it, so that an exact code is never stored as a longer one ("F" as "FU").
void FyllKarakterliste(QComboBox* combo, const GradeValidator& validator, int feltId, int listeId,
                       const QStringList& valg);
