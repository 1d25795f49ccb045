#include "platform/db/Snapshot.h"

#include "platform/db/Database.h"

#include <QDir>

void writeSnapshot(Database& db, const QString& file) {
    const QString statement = db.dialect().snapshotStatement();
    if (statement.isEmpty())
        throw DbError(QStringLiteral("Databasen ligger på en server og kopieres med serverens "
                                     "egne verktøy."));
    db.exec(statement, {QDir::toNativeSeparators(file)});
}

void writeSnapshot(const QString& dataFolder, const QString& file) {
    ConnectionParams p;
    p.kind = ServerKind::Local;
    p.dataFolder = dataFolder;
    Database db;
    db.open(p);
    writeSnapshot(db, file);
}
