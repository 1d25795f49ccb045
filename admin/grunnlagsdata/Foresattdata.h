#pragma once

// The guardians page's statements: the guardians a filter lets through, the pupils of a
// guardian, the groups to filter by and the internal ids set from the mobile numbers.
// Widget-free, so the filter can be read and tested without the page.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <utility>

class Database;

namespace Foresattdata {

// How a guardian is to belong to the chosen group.
enum class Gruppemodus { Alle, Foresatt, Elev, ForesattEllerElev };

struct Foresattfilter {
    int skoleId = 0;
    bool visSluttede = false; // also guardians of pupils who left
    bool utenElever = false; // only guardians without pupils; the year, level and words don't count
    QString skoleAr;         // empty: every year
    QString trinn;           // empty: every level
    QString sokeord;         // words the last or first name begins with; "*": any
    QVariant gruppe;         // the group's id; invalid: no group
    Gruppemodus modus = Gruppemodus::Alle;
};

// The guardians of the school the filter lets through, by last and first name; `verdier` gets
// the bound values.
QString foresattSql(const Foresattfilter& filter, QVariantList& verdier);

// The guardian's pupils, each with its enrolment of its latest school year at the school. Bound
// to the school's id, then the guardian's id three times (0: none).
QString foresattElevSql();

// The id and name of the school's groups of `skoleAr` (of every year when empty), by year and id.
QList<std::pair<int, QString>> grupper(Database& db, int skoleId, const QString& skoleAr);

// Sets InternId to the mobile number without blanks for every guardian of the school whose
// InternId is empty and whose mobile number is not.
void settInternIdFraMobil(Database& db, int skoleId);

} // namespace Foresattdata
