#include "platform/db/WrittenRows.h"

#include "platform/db/Database.h"
#include "platform/db/Dialect.h"

WrittenRows rowsWritten(Database& db) {
    return db.dialect().rowsWrittenInTransaction(db);
}

bool updateStatistics(Database& db, const WrittenRows& written) noexcept {
    try {
        for (const QString& statement : db.dialect().statisticsAfterWrite(db, written))
            db.exec(statement);
        return true;
    } catch (const DbError&) {
        return false;
    }
}
