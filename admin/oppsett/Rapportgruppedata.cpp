/*
 * Lists the reports a school can use and maintains its report groups. A group is one row in
 * RapportGruppe, and its members are rows in RapportGruppeRad that pair it with a report. New and
 * copied groups both start in nyGruppe, which returns the id their member rows need, so the group
 * row is written first. Deletion goes the other way, members before group. Each change commits as
 * its last step, so a failure midway does not leave half a group.
 */
#include "admin/oppsett/Rapportgruppedata.h"

#include "platform/data/Dataset.h"
#include "platform/db/Database.h"
#include "platform/text/NorwegianText.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

constexpr int kNavnLengde = 50; // the width of RapportGruppe.Navn
// The diploma not offered at upper-secondary schools in their first year of the reform.
constexpr int kVitnemal74 = 74;

bool barnehage(const QString& skoleType) {
    return skoleType == u"BA" || skoleType == u"SF";
}

// Adds a group of the school and returns its id (inside the caller's transaction).
qint64 nyGruppe(Database& db, int skoleId, const QString& navn, bool tillatEksport) {
    // Cuts the name to the column's width: of a name with 60 characters the first 50 are stored.
    return db.insertReturningId(
        QStringLiteral("INSERT INTO RapportGruppe (Navn, SkoleId, TillatEksport) VALUES (?, ?, ?) "
                       "RETURNING Id"),
        {navn.left(kNavnLengde), skoleId, tillatEksport});
}

} // namespace

QVector<Gruppevalg> RapporterForSkolen(Database& db, const QString& skoleType,
                                       const QString& malform, const QString& skoleAr) {
    // A '-' in SkoleType, Malform or TilSkoleAr means no restriction. School years are compared as
    // text, which gives the right order because they are written like "2007-2008".
    QString sql = QStringLiteral(
        "SELECT Id, BeskrivelseBM, BhBeskrivelseBM FROM Rapporter WHERE TaMed = TRUE "
        "AND (SkoleType = '-' OR SkoleType LIKE ? ESCAPE '\\') "
        "AND (Malform = '-' OR Malform = ?) AND SkoleAr <= ? "
        "AND (TilSkoleAr = '-' OR TilSkoleAr >= ?)");
    // The school type is searched for anywhere in the column, so a report row can list several
    // types: "VO" becomes "%VO%". escapeLike makes wildcard characters in the type count as plain
    // ones. The year is bound twice, for the first and the last valid year.
    QVariantList p{u'%' + NorwegianText::escapeLike(skoleType) + u'%', malform, skoleAr, skoleAr};
    if (skoleAr == u"2007-2008" && skoleType == u"VO") {
        sql += QStringLiteral(" AND Id <> ?");
        p << kVitnemal74;
    }
    sql += QStringLiteral(" ORDER BY Sortering, Id");
    const bool bh = barnehage(skoleType);
    QVector<Gruppevalg> ut;
    QSqlQuery q = db.exec(sql, p);
    while (q.next()) {
        const QString beskrivelse = q.value(1).toString().trimmed();
        const QString bhTittel = q.value(2).toString().trimmed();
        // A kindergarten type falls back to the ordinary title when its own is NULL or only
        // blanks. The last field is the ordinary title in either case.
        ut.append(
            {q.value(0).toInt(), bh && !bhTittel.isEmpty() ? bhTittel : beskrivelse, beskrivelse});
    }
    // The sort must be stable: titles that compare equal then keep the order by Sortering and Id
    // from the query.
    std::stable_sort(ut.begin(), ut.end(), [](const Gruppevalg& a, const Gruppevalg& b) {
        return NorwegianText::compare(a.rapport.toLower(), b.rapport.toLower()) < 0;
    });
    return ut;
}

void VelgRapportgrupper(Dataset& ds, int skoleId) {
    ds.setSql(QStringLiteral("SELECT * FROM RapportGruppe WHERE SkoleId = ? ORDER BY Id"),
              {skoleId});
    ds.setBaseTable(QStringLiteral("RapportGruppe"));
}

void VelgRapportgrupperader(Dataset& ds, int skoleId) {
    // No base table is set, unlike for the groups; SettGruppemedlem is what adds and removes these
    // rows.
    ds.setSql(QStringLiteral("SELECT * FROM RapportGruppeRad WHERE SkoleId = ?"), {skoleId});
}

void SettGruppemedlem(Database& db, int skoleId, const QVariant& gruppe, const QVariant& rapport,
                      bool medlem) {
    Transaction t(db);
    if (medlem) {
        // The group and report are bound twice, first as the values to insert and then for the
        // search. When the pair is stored already the SELECT gives no row, so a repeated call adds
        // nothing.
        db.exec(QStringLiteral("INSERT INTO RapportGruppeRad (RapportGruppeId, RapportId, SkoleId) "
                               "SELECT ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM RapportGruppeRad "
                               "WHERE RapportGruppeId = ? AND RapportId = ?)"),
                {gruppe, rapport, skoleId, gruppe, rapport});
    } else {
        db.exec(QStringLiteral(
                    "DELETE FROM RapportGruppeRad WHERE RapportGruppeId = ? AND RapportId = ?"),
                {gruppe, rapport});
    }
    t.commit();
}

qint64 NyRapportgruppe(Database& db, int skoleId, const QString& navn) {
    Transaction t(db);
    const qint64 id = nyGruppe(db, skoleId, navn, true);
    db.exec(QStringLiteral("INSERT INTO RapportGruppeRad (RapportGruppeId, RapportId, SkoleId) "
                           "SELECT ?, Id, ? FROM Rapporter WHERE TaMed = TRUE"),
            {id, skoleId});
    t.commit();
    return id;
}

qint64 KopierRapportgruppe(Database& db, int skoleId, const QVariant& fra, const QString& navn,
                           bool tillatEksport) {
    Transaction t(db);
    const qint64 id = nyGruppe(db, skoleId, navn, tillatEksport);
    // The copied rows keep the SkoleId of the source rows instead of taking `skoleId`, so `fra`
    // must be a group of the same school.
    db.exec(QStringLiteral("INSERT INTO RapportGruppeRad (RapportGruppeId, RapportId, SkoleId) "
                           "SELECT ?, RapportId, SkoleId FROM RapportGruppeRad "
                           "WHERE RapportGruppeId = ?"),
            {id, fra});
    t.commit();
    return id;
}

bool ErStandardRapportgruppe(Database& db, int skoleId, const QVariant& gruppe) {
    const QVariant standard =
        db.scalar(QStringLiteral("SELECT StdRapportGruppeId FROM Skole WHERE Id = ?"), {skoleId});
    // Without the null test a school with no standard group would read as 0 and match an empty
    // `gruppe`, which also converts to 0.
    return !standard.isNull() && standard.toInt() == gruppe.toInt();
}

bool RapportgruppeHarBrukere(Database& db, int skoleId, const QVariant& gruppe) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Lerer WHERE SkoleId = ? AND "
                                    "RapportGruppeId = ?"),
                     {skoleId, gruppe})
               .toInt() > 0;
}

// Asks nothing first: a caller that must spare the standard group or a group with users checks
// ErStandardRapportgruppe and RapportgruppeHarBrukere before this.
void SlettRapportgruppe(Database& db, const QVariant& gruppe) {
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM RapportGruppeRad WHERE RapportGruppeId = ?"), {gruppe});
    db.exec(QStringLiteral("DELETE FROM RapportGruppe WHERE Id = ?"), {gruppe});
    t.commit();
}
