#include "platform/db/Snapshot.h"

#include "platform/db/Database.h"

void writeSnapshot(Database& db, const QString& file) {
    if (!db.dialect().hasSnapshot())
        throw DbError(QStringLiteral("Databasen ligger på en server og kopieres med serverens "
                                     "egne verktøy."));
    db.dialect().writeSnapshot(db, file);
}

void writeSnapshot(const QString& dataFolder, const QString& file) {
    ConnectionParams p;
    p.kind = ServerKind::Local;
    p.dataFolder = dataFolder;
    Database db;
    db.open(p);
    writeSnapshot(db, file);
}
