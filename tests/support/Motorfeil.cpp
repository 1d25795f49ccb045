#include "Motorfeil.h"

#include "TestDb.h"

#include <QSqlQuery>

namespace Motorfeil {

namespace {

QString utloser(const QString& tabell) {
    return QStringLiteral("diskfull_") + tabell.toLower();
}

} // namespace

void fyllDisken(Database& db, const QStringList& tabeller) {
    if (db.kind() == ServerKind::Local) {
        const QVariant sider = db.scalar(QStringLiteral("PRAGMA page_count"));
        db.scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(sider.toLongLong()));
        return;
    }
    db.exec(QStringLiteral(
        "CREATE OR REPLACE FUNCTION diskfull() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
        "'could not extend file \"base/1/1\": No space left on device' USING ERRCODE = "
        "'53100'; END $$ LANGUAGE plpgsql"));
    for (const QString& t : tabeller)
        db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT OR UPDATE ON %2 FOR EACH ROW "
                               "EXECUTE FUNCTION diskfull()")
                    .arg(utloser(t), t));
}

void frigjorDisken(Database& db, const QStringList& tabeller) {
    if (db.kind() == ServerKind::Local) {
        db.scalar(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        return;
    }
    for (const QString& t : tabeller)
        db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(utloser(t), t));
}

void kuttForbindelsen(Database& db) {
    const QVariant pid = db.scalar(QStringLiteral("SELECT pg_backend_pid()"));
    TestDb::execElsewhere(
        db, QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer), 5000)"), {pid});
}

EtterSetning::EtterSetning(QString setning, std::function<void()> handling)
    : m_setning(std::move(setning)), m_handling(std::move(handling)) {
    Database::setTraceHook([this](const QString& sql, qint64) {
        if (m_kjort || !sql.trimmed().startsWith(m_setning, Qt::CaseInsensitive))
            return;
        m_kjort = true;
        m_handling();
    });
}

EtterSetning::~EtterSetning() {
    Database::setTraceHook({});
}

} // namespace Motorfeil
