#include "core/upgrade/OppgraderLas.h"

#include "platform/db/Database.h"

#include <QDeadlineTimer>
#include <QThread>

namespace {

// How long a client waits for another client's upgrade before it gives up. Each attempt
// already waits for the engine's own lock time-out (five seconds on both engines).
constexpr int kVentetidMs = 10 * 60 * 1000;
constexpr int kPauseMs = 100;

} // namespace

OppgraderingsTransaksjon::OppgraderingsTransaksjon(Database& db, WrittenRows* skrevet)
    : m_db(db), m_skrevet(skrevet) {
    const QDeadlineTimer frist(kVentetidMs);
    for (;;) {
        try {
            begynnMedLas();
            return;
        } catch (const DbError& e) {
            if (e.kind() != DbError::Kind::Busy || frist.hasExpired())
                throw;
        }
        QThread::msleep(kPauseMs);
    }
}

void OppgraderingsTransaksjon::begynnMedLas() {
    m_db.begin();
    try {
        m_db.dialect().lockForUpgrade(m_db);
        if (m_skrevet)
            m_vedStart = rowsWritten(m_db);
    } catch (const DbError&) {
        m_db.rollback();
        throw;
    }
}

OppgraderingsTransaksjon::~OppgraderingsTransaksjon() {
    if (m_ferdig)
        return;
    try {
        m_db.rollback();
    } catch (const DbError&) {
        // The connection is gone; the engine has rolled back on its own.
    }
}

void OppgraderingsTransaksjon::commit() {
    const WrittenRows skrevet = m_skrevet ? rowsWritten(m_db, m_vedStart) : WrittenRows();
    m_ferdig = true;
    m_db.commit();
    for (auto it = skrevet.cbegin(); it != skrevet.cend(); ++it)
        (*m_skrevet)[it.key()] += it.value();
}
