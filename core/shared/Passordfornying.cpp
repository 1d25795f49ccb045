#include "core/shared/Passordfornying.h"

#include "core/shared/UProgKode1.h"
#include "platform/db/Database.h"
#include "platform/sys/PasswordHash.h"

const char* const kMalensAdministratorHash =
    "pbkdf2-sha256$120000$pZddRlCWpdnJX/ETtOq/iQ==$H6PjnFqgbgs+pWXCTSVk7L0kJHUp8C8YacWuT04J38o=";

bool PassordHashBorFornyes(const QString& lagret) {
    return PasswordHash::isWeak(lagret) || lagret == QString::fromUtf8(kMalensAdministratorHash);
}

void FornyPassordHash(Database& db, int lererId, const QString& passord, const QString& lagret) {
    if (!PassordHashBorFornyes(lagret))
        return;
    try {
        Transaction t(db);
        db.exec(QStringLiteral("UPDATE Lerer SET PassordHash = ? WHERE Id = ? AND PassordHash = ?"),
                {PasswordHash::hash(passord), lererId, lagret});
        t.commit();
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Passordet ble ikke lagret på nytt: ") + e.detail(), 1);
    }
}
