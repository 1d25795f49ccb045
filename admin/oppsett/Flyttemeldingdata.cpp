/*
 * Selects a school's transfer-notice settings and pages, and keeps the Sortering numbers
 * consecutive when a page is deleted or moved.
 */
#include "admin/oppsett/Flyttemeldingdata.h"

#include "platform/data/Dataset.h"
#include "platform/db/Database.h"

void VelgFlyttemeldingOppsett(Dataset& ds, int skoleId) {
    ds.setSql(QStringLiteral("SELECT * FROM OppsettFlyttemelding WHERE SkoleId = ?"), {skoleId});
    ds.setBaseTable(QStringLiteral("OppsettFlyttemelding"));
}

void VelgFlyttemeldingSider(Dataset& ds, int skoleId) {
    ds.setSql(QStringLiteral("SELECT * FROM OppsettFlyttemeldingSide WHERE SkoleId = ? ORDER BY "
                             "Sortering"),
              {skoleId});
    ds.setBaseTable(QStringLiteral("OppsettFlyttemeldingSide"));
}

void SlettFlyttemeldingSide(Database& db, int skoleId, const QVariant& id, int plass) {
    Transaction t(db);
    db.exec(QStringLiteral("DELETE FROM OppsettFlyttemeldingSide WHERE Id = ?"), {id});
    // Pages after the deleted one move up: with places 1 to 4 and `plass` 2, places 3 and 4 become
    // 2 and 3. `plass` must be the deleted row's own Sortering, or the numbering breaks.
    db.exec(QStringLiteral("UPDATE OppsettFlyttemeldingSide SET Sortering = Sortering - 1 "
                           "WHERE SkoleId = ? AND Sortering > ?"),
            {skoleId, plass});
    t.commit();
}

void FlyttFlyttemeldingSide(Database& db, const QVariant& id, const QVariant& naboId, int steg) {
    const QString sql = QStringLiteral(
        "UPDATE OppsettFlyttemeldingSide SET Sortering = Sortering + ? WHERE Id = ?");
    Transaction t(db);
    // For `steg` -1 on the page at place 3, the neighbour goes from 2 to 3, then the page from 3
    // to 2.
    db.exec(sql, {-steg, naboId});
    db.exec(sql, {steg, id});
    t.commit();
}
