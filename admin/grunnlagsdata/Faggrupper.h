#pragma once

// Subject groups made from a class, and what the base-data lists share for groups: the one-line
// text question, and numbering the rows of a list in the order shown.

#include <QString>

#include <functional>
#include <optional>

class Database;
class Dataset;
class GridView;
class QWidget;

namespace Grunnlagsdata {

// The width of a group's name and of the titles of its note columns.
inline constexpr int kGruppenavnLengde = 30;
inline constexpr int kMerknadstittelLengde = 100;

// The class, subject and year a subject group is made from.
struct TFaggruppegrunnlag {
    int klasseId = 0;
    QString klasseNavn;
    int klasseTrinn = 0;
    int fagId = 0;
    QString fagNavn; // the subject's Bokmål screen name
    int skoleId = 0;
    QString skoleAr;
    QString pedagogikk; // the school's pedagogy; empty when it has none
};

// The name offered: the class's name, "_" and the first three characters of the subject's name.
QString StandardFaggruppenavn(const QString& klasseNavn, const QString& fagNavn);

// The national subject code of a standpoint grade field of the subject, valid in the year, of
// the class's level, whose grade field has fewer than two codes of level 10; empty when none.
QString FinnFagkodeForKlasse(Database& db, const TFaggruppegrunnlag& g);

// Makes group `navn` for the class and subject with the class's pupils whose pupil year has not
// ended and the subject's teachers of the class as members, in one transaction. The new group's
// id, or 0 (nothing made) when the class has no such pupil.
int LagFaggruppe(Database& db, const TFaggruppegrunnlag& g, const QString& navn);

// SQL conditions on the grade-field or subject-code table (alias) `tabell`: valid in the school
// year bound twice ("-" is open; school years compare as text), and of no pedagogy or of the
// one bound.
QString GyldigIAret(const char* tabell);
QString AvPedagogikken(const char* tabell);

// A question for one line of text (at most `lengde` characters when given), with `start` in it,
// selected; nullopt when cancelled.
std::optional<QString> SporTekst(QWidget* eier, const char* navn, const QString& tittel,
                                 const QString& ledetekst, const QString& start, int lengde = 0);

// "Automatisk nummerering ..": after the question `bokmal` / `nynorsk`, numbers the rows of
// `liste` 1, 2, 3 … in `felt` in the order the list shows them (after the user's sorting and
// filtering), locating each row by its "Id" and storing it through the dataset's own post, in
// one transaction. The row that was current stays current. When a store fails the transaction
// is rolled back, `lesPaNytt` reloads the list and the error goes on.
void Nummerer(GridView* liste, Dataset& ds, const char* bokmal, const char* nynorsk,
              const std::function<void()>& lesPaNytt, const QString& felt = QStringLiteral("Nr"));

} // namespace Grunnlagsdata
