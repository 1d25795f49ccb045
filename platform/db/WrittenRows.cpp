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
        const QStringList statements = db.dialect().statisticsAfterWrite(db, written);
        if (statements.isEmpty())
            return true;
        // In a transaction of their own, so that a setting they make ends with them.
        Transaction t(db);
        for (const QString& statement : statements)
            db.exec(statement);
        t.commit();
        return true;
    } catch (const DbError&) {
        return false;
    }
}
