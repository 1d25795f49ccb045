#include "admin/grunnlagsdata/Personaledata.h"

#include "core/shared/Brukervern.h"
#include "platform/db/Database.h"

namespace Personaledata {

qint64 leggTil(Database& db, int skoleId) {
    return db.insertReturningId(
        QStringLiteral("INSERT INTO Lerer (Etternavn, SkoleId, Sluttet, RapportGruppeId, "
                       "Pedagogisk) VALUES (?, ?, ?, ?, ?) RETURNING Id"),
        {QStringLiteral(""), skoleId, false, 0, true});
}

void slett(Database& db, const QVariant& id, const QVector<ColumnValue>& lest, int skoleId) {
    // The teacher rows and the staff row go together or not at all.
    Transaction t(db);
    // Read again inside the transaction: the last System account stays.
    Brukervern::sjekkSletting(db, id);
    deleteOrRefuse(db, QStringLiteral("Lerer"), QStringLiteral("Id"), id, lest);
    // unchecked: the teacher rows of the staff member just deleted, in the same transaction
    for (const char* tabell : {"LererAr", "KontaktLerer"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE LererId = ? AND SkoleId = ?")
                    .arg(QString::fromUtf8(tabell)),
                {id, skoleId});
    t.commit();
}

} // namespace Personaledata
