#include "admin/grunnlagsdata/Personaledata.h"

#include "platform/db/Database.h"

namespace Personaledata {

void leggTil(Database& db, int skoleId) {
    db.exec(QStringLiteral("INSERT INTO Lerer (Etternavn, SkoleId, Sluttet, RapportGruppeId, "
                           "Pedagogisk) VALUES (?, ?, ?, ?, ?)"),
            {QStringLiteral(""), skoleId, false, 0, true});
}

void slett(Database& db, const QVariant& id, int skoleId) {
    // The teacher rows and the staff row go together or not at all.
    Transaction t(db);
    // unchecked: part of deleting the staff member the user confirmed, one transaction
    for (const char* tabell : {"LererAr", "KontaktLerer"})
        db.exec(QStringLiteral("DELETE FROM %1 WHERE LererId = ? AND SkoleId = ?")
                    .arg(QString::fromUtf8(tabell)),
                {id, skoleId});
    // unchecked: part of deleting the staff member the user confirmed, one transaction
    db.exec(QStringLiteral("DELETE FROM Lerer WHERE Id = ?"), {id});
    t.commit();
}

} // namespace Personaledata
