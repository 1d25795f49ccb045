/*
 * Builds the statements for a school's classes, contact teachers and subjects, and guards the
 * deletion of a class. Three checks count rows through finsRader; slettKlasse runs them inside its
 * transaction and deletes only when none finds a row. slettKontaktLerer clears the pupils' links
 * before it removes the contact-teacher row. In both, a return before the commit comes before
 * anything has been deleted.
 */
#include "admin/grunnlagsdata/Klassedata.h"

#include "core/shared/Kommaliste.h"
#include "platform/db/Database.h"

namespace Klassedata {

namespace {

// Whether the counting statement finds rows.
bool finsRader(Database& db, const QString& sql, const QVariantList& verdier) {
    return db.scalar(sql, verdier).toLongLong() > 0;
}

} // namespace

// Year first, then school: the reverse of Gruppedata::klasserSql, which takes the same two values.
QString klasserSql() {
    return QStringLiteral("SELECT * FROM Klasse WHERE SkoleAr = ? AND SkoleId = ? "
                          "ORDER BY KlasseTrinn, KlasseNavn");
}

QString velgKontaktLererSql() {
    return QStringLiteral(
               "SELECT Id, %1 AS Navn, Initialer FROM Lerer WHERE SkoleId = ? AND "
               "(COALESCE(Sluttet, FALSE) = FALSE OR Id IN (SELECT LererId FROM KontaktLerer "
               "WHERE SkoleAr = ? AND SkoleId = ? AND KlasseId = ?)) "
               "ORDER BY COALESCE(Etternavn, '') COLLATE norsk, "
               "COALESCE(Fornavn, '') COLLATE norsk")
        .arg(EtternavnFornavnSql());
}

QString kontaktLerereSql() {
    return QStringLiteral("SELECT * FROM KontaktLerer WHERE SkoleAr = ? AND SkoleId = ? AND "
                          "KlasseId = ? ORDER BY Id");
}

// Both year limits include the year itself, so it is bound twice. Vis is read but not filtered on,
// so rows come whatever it holds; a subject without a FagVis row for the school is left out.
QString fagSql() {
    return QStringLiteral(
        "SELECT Fag.*, FagVis.Vis FROM Fag JOIN FagVis ON Fag.Id = FagVis.FagId "
        "WHERE Fag.SkoleType = ? AND (Fag.KlasseTrinn = 0 OR Fag.KlasseTrinn = ?) "
        "AND FagVis.SkoleId = ? AND (Fag.SkoleAr <= ? OR Fag.SkoleAr = '-') "
        "AND (Fag.TilSkoleAr >= ? OR Fag.TilSkoleAr = '-') "
        "AND (Fag.Læreplan = ? OR Fag.Læreplan = '-') ORDER BY Fag.Sortering");
}

QString lererArSql() {
    return QStringLiteral("SELECT LererAr.*, RTRIM(COALESCE(Lerer.Fornavn, '')) || ' ' || "
                          "COALESCE(Lerer.Etternavn, '') AS Navn, Lerer.Initialer "
                          "FROM LererAr JOIN Lerer ON Lerer.Id = LererAr.LererId "
                          "WHERE LererAr.SkoleAr = ? AND LererAr.KlasseId = ? ORDER BY LererAr.Id");
}

QString fjernKoblingSql() {
    // unchecked: clears only links that still point to the removed contact teacher
    return QStringLiteral(
        "UPDATE ElevAr SET KontaktLererId = 0 WHERE KlasseId = ? AND KontaktLererId = ?");
}

// Asks for no school year, unlike the two checks below.
bool finsElever(Database& db, const QVariant& klasse) {
    return finsRader(db, QStringLiteral("SELECT COUNT(*) FROM ElevAr WHERE KlasseId = ?"),
                     {klasse});
}

bool finsKontaktLerer(Database& db, const QVariant& klasse, const QString& skoleAr,
                      const QVariant& skoleId) {
    return finsRader(db,
                     QStringLiteral("SELECT COUNT(*) FROM KontaktLerer WHERE KlasseId = ? "
                                    "AND SkoleAr = ? AND SkoleId = ?"),
                     {klasse, skoleAr, skoleId});
}

bool finsFagLerer(Database& db, const QVariant& klasse, const QString& skoleAr) {
    return finsRader(
        db, QStringLiteral("SELECT COUNT(*) FROM LererAr WHERE KlasseId = ? AND SkoleAr = ?"),
        {klasse, skoleAr});
}

Slettehinder slettKlasse(Database& db, const QVariant& klasse, const QVector<ColumnValue>& lest,
                         const QString& skoleAr, const QVariant& skoleId) {
    Transaction t(db);
    // Pupils are checked first, so a class with both pupils and teachers reports Elever.
    if (finsElever(db, klasse))
        return Slettehinder::Elever;
    if (finsKontaktLerer(db, klasse, skoleAr, skoleId))
        return Slettehinder::KontaktLerere;
    if (finsFagLerer(db, klasse, skoleAr))
        return Slettehinder::FagLerere;
    // The school is compared along with what the user saw, so a class of another school counts as
    // changed and isn't deleted.
    deleteOrRefuse(db, QStringLiteral("Klasse"), QStringLiteral("Id"), klasse,
                   lest + QVector<ColumnValue>{{QStringLiteral("SkoleId"), skoleId}});
    t.commit();
    return Slettehinder::Ingen;
}

std::optional<DbError> slettKontaktLerer(Database& db, const QVariant& id, const QVariant& klasse,
                                         const QVariant& lererId, const QVariant& skoleId) {
    Transaction t(db);
    try {
        // Runs before the deletion, so an error here returns with the KontaktLerer row still in
        // place. Only this statement is inside the try; an error from the deletion reaches the
        // caller as an exception.
        db.exec(fjernKoblingSql(), {klasse, lererId});
    } catch (const DbError& e) {
        return e;
    }
    // unchecked: deletes the contact-teacher link the user confirmed
    db.exec(QStringLiteral("DELETE FROM KontaktLerer WHERE Id = ? AND SkoleId = ?"), {id, skoleId});
    t.commit();
    return std::nullopt;
}

} // namespace Klassedata
