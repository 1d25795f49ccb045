#include "platform/db/WrittenRows.h"

#include "platform/db/Database.h"
#include "platform/db/Dialect.h"

WrittenRows rowsWritten(Database& db, const WrittenRows& atStart) {
    WrittenRows written = db.dialect().rowsWrittenInTransaction(db);
    for (auto it = written.begin(); it != written.end();) {
        it.value() -= atStart.value(it.key());
        it = it.value() > 0 ? std::next(it) : written.erase(it);
    }
    return written;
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
