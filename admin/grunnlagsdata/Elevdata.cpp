#include "admin/grunnlagsdata/Elevdata.h"

#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#include <QStringList>

namespace Elevdata {

QString lesEleverSql() {
    return QStringLiteral(
        "SELECT ElevAr.Id, ElevAr.ElevId, ElevAr.SkoleAr, ElevAr.Nr, Elev.Etternavn, "
        "Elev.Fornavn, ElevAr.KlasseId, Elev.Født, Elev.Kjonn, Elev.PersonNr, ElevAr.Malform, "
        "ElevAr.Sluttet, ElevAr.KontaktLererId, ElevAr.SFOPlasstørrelse, Elev.IkkeOffentlig, "
        "Elev.ForesatteSkilt FROM Elev JOIN ElevAr ON ElevAr.ElevId = Elev.Id "
        "WHERE ElevAr.KlasseId = ? "
        "ORDER BY COALESCE(ElevAr.Nr, 0), COALESCE(Elev.Etternavn, '') COLLATE norsk, "
        "COALESCE(Elev.Fornavn, '') COLLATE norsk");
}

void lagreEndringer(Database& db, const QVariant& elevId, const QVector<ColumnChange>& elev,
                    const QVariant& elevArId, const QVector<ColumnChange>& elevAr) {
    const QString id = QStringLiteral("Id");
    Transaction t(db);
    updateOrRefuse(db, QStringLiteral("Elev"), id, elevId, elev);
    updateOrRefuse(db, QStringLiteral("ElevAr"), id, elevArId, elevAr);
    t.commit();
}

NyElev leggTilElev(Database& db, const QVariant& skoleId, const QString& skoleAr,
                   const QVariant& klasseId, const QString& malform) {
    NyElev ny;
    Transaction t(db);
    ny.elevId = db.insertReturningId(
        QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, SkoleId, StartDato, "
                       "IkkeOffentlig, ForesatteSkilt, TilVIGO) VALUES ('', '', ?, "
                       "CURRENT_DATE, ?, ?, ?) RETURNING Id"),
        {skoleId, false, false, true});
    ny.elevArId = db.insertReturningId(
        QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, Sluttet, "
                       "KontaktLererId, Term1FravTimer, Term2FravTimer, Term1FravDager, "
                       "Term2FravDager, SkoleId, Malform) VALUES (?, ?, ?, 0, ?, 0, 0, 0, 0, 0, "
                       "?, ?) RETURNING Id"),
        {ny.elevId, skoleAr, klasseId, false, skoleId, malform});
    t.commit();
    return ny;
}

void slettElevAr(Database& db, const QVariant& elevId, const QVariant& elevArId) {
    Transaction t(db);
    // unchecked: part of deleting the pupil year the user confirmed, one transaction
    for (const char* tabell : {"ElevProsjekt", "ElevKarakter", "ElevGruppe"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE ElevArId = ?").arg(QString::fromUtf8(tabell)),
                {elevArId});
    // unchecked: part of deleting the pupil year the user confirmed, one transaction
    db.exec(QStringLiteral("DELETE FROM ElevAr WHERE Id = ?"), {elevArId});
    // The pupil goes with the last pupil year, in whichever school year.
    // unchecked: part of deleting the pupil year the user confirmed, one transaction
    db.exec(QStringLiteral("DELETE FROM Elev WHERE Id = ? AND NOT EXISTS "
                           "(SELECT 1 FROM ElevAr WHERE ElevId = ?)"),
            {elevId, elevId});
    t.commit();
}

QString flyttTilKlasseSql(qsizetype antall) {
    QStringList merker;
    for (qsizetype i = 0; i < antall; ++i)
        merker << QStringLiteral("?");
    // A move the user confirmed for the chosen pupils; the list is read again after it.
    const QString flytt =
        QStringLiteral("UPDATE ElevAr SET KlasseId = ? WHERE Id IN (%1)"); // unchecked: bulk move
    return flytt.arg(merker.join(QStringLiteral(", ")));
}

QString settNokkelverdi(Database& db, const QString& felt, const QVariant& verdi,
                        const QVariant& elevId) {
    const FieldDef* def = db.tableInfo(QStringLiteral("Elev")).field(felt);
    if (!def || (def->width > 0 && verdi.toString().size() > def->width))
        throw DbError(QStringLiteral("For lang verdi"), DbError::Kind::TooLong);
    // The field is one of the three key fields, spelt as the schema spells it.
    const QString sett =
        QStringLiteral("UPDATE Elev SET %1 = ? WHERE Id = ?"); // unchecked: one value for all
    db.exec(sett.arg(def->name), {verdi, elevId});
    return def->name;
}

} // namespace Elevdata
