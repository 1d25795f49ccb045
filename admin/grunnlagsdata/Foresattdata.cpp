/*
 * Builds the SQL for a filtered list of guardians and for their pupils, and runs two small
 * statements itself. foresattSql starts from the school condition and lets two helpers append text
 * to `vilkar` and values to `verdier`; an inner select then finds the guardian ids and an outer
 * one reads and sorts the rows. Placeholders are positional, so a condition and its values must be
 * added together and in the same order.
 */
#include "admin/grunnlagsdata/Foresattdata.h"

#include "admin/grunnlagsdata/Sokefelt.h"
#include "platform/db/Database.h"

#include <QSqlQuery>
#include <QStringList>

namespace Foresattdata {

namespace {

// The last use of the guardian's id, `? > 0`, keeps id 0 from matching pupils whose guardian
// columns hold 0. MAX looks at the pupil's enrolments at every school, so a pupil whose latest
// year is elsewhere gives no row.
const char* const kForesattElev =
    "SELECT e.SkoleId, e.Foresatt1Id, e.Foresatt2Id, k.KlasseNavn, ea.SkoleAr AS Skolear, e.Id, "
    "RTRIM(COALESCE(e.Fornavn, '')) || ' ' || COALESCE(e.Etternavn, '') AS ElevensNavn "
    "FROM ElevAr ea JOIN Elev e ON e.Id = ea.ElevId JOIN Klasse k ON k.Id = ea.KlasseId "
    "WHERE ea.SkoleId = ? AND (e.Foresatt1Id = ? OR e.Foresatt2Id = ?) AND ? > 0 "
    "AND ea.SkoleAr = (SELECT MAX(x.SkoleAr) FROM ElevAr x WHERE x.ElevId = ea.ElevId) "
    "ORDER BY ea.SkoleAr DESC, ea.KlasseId DESC, ElevensNavn";

// Guardians joined with the pupils they are guardian 1 or 2 of, those pupils' enrolments and
// the enrolments' classes; the filters add their conditions.
const char* const kForesattIder =
    "SELECT f.Id FROM Foresatt f "
    "LEFT JOIN Elev e1 ON e1.Foresatt1Id = f.Id LEFT JOIN ElevAr ea1 ON ea1.ElevId = e1.Id "
    "LEFT JOIN Klasse k1 ON k1.Id = ea1.KlasseId "
    "LEFT JOIN Elev e2 ON e2.Foresatt2Id = f.Id LEFT JOIN ElevAr ea2 ON ea2.ElevId = e2.Id "
    "LEFT JOIN Klasse k2 ON k2.Id = ea2.KlasseId";

const char* const kIGruppe =
    "EXISTS (SELECT 1 FROM ForesattGruppe fg WHERE fg.ForesattId = f.Id AND fg.GruppeId = ?)";
// Reaches the pupil through its own joins, so any of the pupil's enrolments in the group counts,
// whatever year or level the outer conditions ask for.
const char* const kElevIGruppe =
    "EXISTS (SELECT 1 FROM ElevGruppe eg JOIN ElevAr xa ON xa.Id = eg.ElevArId "
    "JOIN Elev xe ON xe.Id = xa.ElevId WHERE eg.GruppeId = ? "
    "AND (xe.Foresatt1Id = f.Id OR xe.Foresatt2Id = f.Id))";

// The year and level conditions and the search words.
void leggTilElevvilkar(const Foresattfilter& filter, QStringList& vilkar, QVariantList& verdier) {
    const QString& ar = filter.skoleAr;
    const QString& trinn = filter.trinn;
    if (!ar.isEmpty() && !trinn.isEmpty()) {
        // Year and level must hold for the same enrolment: with 2024 and level 8, a pupil at level
        // 8 in 2023 and level 9 in 2024 doesn't match. Guardian 1 and guardian 2 each need the
        // pair, hence four values.
        vilkar << QStringLiteral("((ea1.SkoleAr = ? AND k1.KlasseTrinn = ?) OR "
                                 "(ea2.SkoleAr = ? AND k2.KlasseTrinn = ?))");
        verdier << ar << trinn.toInt() << ar << trinn.toInt();
    } else if (!ar.isEmpty()) {
        vilkar << QStringLiteral("(ea1.SkoleAr = ? OR ea2.SkoleAr = ?)");
        verdier << ar << ar;
    } else if (!trinn.isEmpty()) {
        vilkar << QStringLiteral("(k1.KlasseTrinn = ? OR k2.KlasseTrinn = ?)");
        verdier << trinn.toInt() << trinn.toInt();
    }
    if (filter.sokeord != QStringLiteral("*"))
        Grunnlagsdata::leggTilSokeord(filter.sokeord,
                                      {QStringLiteral("f.Etternavn"), QStringLiteral("f.Fornavn")},
                                      Grunnlagsdata::Ordtreff::Begynner, vilkar, verdier);
}

void leggTilGruppevilkar(const Foresattfilter& filter, QStringList& vilkar, QVariantList& verdier) {
    if (filter.modus == Gruppemodus::Alle || !filter.gruppe.isValid())
        return;
    const QString i = QString::fromUtf8(kIGruppe);
    const QString elev = QString::fromUtf8(kElevIGruppe);
    switch (filter.modus) {
    case Gruppemodus::Foresatt:
        vilkar << i;
        verdier << filter.gruppe;
        break;
    case Gruppemodus::Elev:
        vilkar << elev;
        verdier << filter.gruppe;
        break;
    default:
        // Only ForesattEllerElev gets here, as Alle has returned above. The parentheses hold the
        // OR together when the conditions are joined with AND.
        vilkar << u'(' + i + QStringLiteral(" OR ") + elev + u')';
        verdier << filter.gruppe << filter.gruppe;
        break;
    }
}

} // namespace

QString foresattSql(const Foresattfilter& filter, QVariantList& verdier) {
    QStringList vilkar{QStringLiteral("f.SkoleId = ?")};
    verdier = {filter.skoleId};
    // The left joins give NULL for a guardian without pupils or enrolments; COALESCE reads it as
    // not left, so the guardian stays in the list.
    if (!filter.visSluttede)
        vilkar << QStringLiteral("COALESCE(ea1.Sluttet, FALSE) = FALSE")
               << QStringLiteral("COALESCE(ea2.Sluttet, FALSE) = FALSE");
    if (filter.utenElever)
        vilkar << QStringLiteral("NOT EXISTS (SELECT 1 FROM Elev x WHERE x.Foresatt1Id = f.Id "
                                 "OR x.Foresatt2Id = f.Id)");
    else
        leggTilElevvilkar(filter, vilkar, verdier);
    leggTilGruppevilkar(filter, vilkar, verdier);
    // The outer SkoleId placeholder stands first in the finished text, so its value goes in front.
    // School 3 with only the year 2024 chosen gives 3, 3, 2024, 2024.
    verdier.prepend(filter.skoleId);
    return QStringLiteral("SELECT * FROM Foresatt WHERE SkoleId = ? AND Id IN (%1 WHERE %2 "
                          "GROUP BY f.Id) ORDER BY COALESCE(Etternavn, '') COLLATE norsk, "
                          "COALESCE(Fornavn, '') COLLATE norsk")
        .arg(QString::fromUtf8(kForesattIder), vilkar.join(QStringLiteral(" AND ")));
}

QString foresattElevSql() {
    return QString::fromUtf8(kForesattElev);
}

QList<std::pair<int, QString>> grupper(Database& db, int skoleId, const QString& skoleAr) {
    QVariantList verdier{skoleId};
    // Must follow the same test as the placeholder in the statement below.
    if (!skoleAr.isEmpty())
        verdier << skoleAr;
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT Id, Navn FROM Gruppe WHERE SkoleId = ? %1 ORDER BY SkoleAr, Id")
            .arg(skoleAr.isEmpty() ? QString() : QStringLiteral("AND SkoleAr = ?")),
        verdier);
    QList<std::pair<int, QString>> ut;
    while (q.next())
        ut.append({q.value(0).toInt(), q.value(1).toString()});
    return ut;
}

// Only blanks are removed: "400 00 000" becomes "40000000", while a prefix such as +47 stays. A
// second run doesn't overwrite ids already filled.
void settInternIdFraMobil(Database& db, int skoleId) {
    // unchecked: fills only empty ids from the stored mobile number, in one statement
    db.exec(QStringLiteral("UPDATE Foresatt SET InternId = REPLACE(Mobil, ' ', '') "
                           "WHERE SkoleId = ? AND COALESCE(InternId, '') = '' "
                           "AND COALESCE(Mobil, '') <> ''"),
            {skoleId});
}

} // namespace Foresattdata
