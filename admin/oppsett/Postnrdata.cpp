/*
 * Finds pupils whose post number has no row in Poststed, replaces a post number across the person
 * tables of a school, and maintains Poststed itself. The replacement is limited to one school,
 * while the Poststed functions take no school and so work on rows common to all.
 */
#include "admin/oppsett/Postnrdata.h"

#include "platform/data/Dataset.h"
#include "platform/db/Database.h"

#include <QSqlQuery>

#include <algorithm>

namespace {

// A pupil without a post number also finds no match in the left join; the outer IS NOT NULL keeps
// those out of the list.
const char* const kFeilPostNrSql =
    "SELECT Id, Etternavn, Fornavn, Elev.Adresse, PostNr FROM Elev WHERE PostNr IS NOT NULL "
    "AND SkoleId = ? AND Id IN (SELECT Id FROM Elev LEFT JOIN Poststed ON Elev.PostNr = "
    "Poststed.Postnr WHERE Poststed.Postnr IS NULL AND SkoleId = ?) ORDER BY Etternavn, Fornavn";

// The tables whose post numbers change, in the order the counts are told.
const char* const kPersontabeller[] = {"Elev", "Foresatt", "Lerer"};

} // namespace

void VelgFeilPostNr(Dataset& ds, int skoleId) {
    ds.setSql(QString::fromUtf8(kFeilPostNrSql), {skoleId, skoleId});
    ds.setBaseTable(QStringLiteral("Elev"));
}

QList<int> ByttPostnr(Database& db, int skoleId, const QString& fra, const QString& til,
                      QString& sql) {
    QList<int> antall;
    Transaction t(db);
    // `sql` is set before each run so that it names the failing statement if exec throws. After
    // success it holds the last one, for Lerer.
    for (const char* tabell : kPersontabeller) {
        // unchecked: replaces a post number only where it still holds the old one
        sql = QStringLiteral("UPDATE ") + QString::fromUtf8(tabell) +
              QStringLiteral(" SET PostNr = ? WHERE SkoleId = ? AND PostNr = ?");
        // Qt reports -1 when the number of rows is unknown; that is counted as 0.
        antall << std::max(0, db.exec(sql, {til, skoleId, fra}).numRowsAffected());
    }
    t.commit();
    return antall;
}

int AntallPoststeder(Database& db, const QString& nr) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Poststed WHERE Postnr = ?"), {nr})
        .toInt();
}

void LeggTilPoststed(Database& db, const QString& nr, const QString& sted) {
    db.exec(QStringLiteral("INSERT INTO Poststed (Postnr, Poststed) VALUES (?, ?)"), {nr, sted});
}

void EndrePoststed(Database& db, const QString& nr, const QString& sted) {
    db.exec(QStringLiteral("UPDATE Poststed SET Poststed = ? WHERE Postnr = ?"), {sted, nr});
}
