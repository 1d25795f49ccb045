#include "EgenTjener.h"

#include "Ventetak.h"
#include "schema/TemplateData.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <unistd.h>

namespace {

QString programmappe() {
    const QStringList mapper =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (auto it = mapper.crbegin(); it != mapper.crend(); ++it) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
        if (QFileInfo::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

// Runs a server program, as the user postgres when the tests run as root (the server refuses
// root).
bool kjor(const QString& program, const QStringList& argumenter) {
    QProcess p;
    if (::geteuid() == 0)
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"),
                            programmappe() + u'/' + program} +
                    argumenter);
    else
        p.start(programmappe() + u'/' + program, argumenter);
    if (!p.waitForFinished(Ventetak::kMs))
        return false;
    if (p.exitCode() != 0)
        qWarning("%s: %s", qPrintable(program), p.readAllStandardError().constData());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

bool EgenTjener::finnes() {
    return !programmappe().isEmpty();
}

EgenTjener::EgenTjener() : m_port(30000 + int(QRandomGenerator::global()->bounded(20000))) {
    if (!finnes() || !m_mappe.isValid())
        return;
    QFile::setPermissions(m_mappe.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::WriteOther |
                                              QFile::ExeOther);
    if (!kjor(QStringLiteral("initdb"),
              {QStringLiteral("-D"), m_mappe.filePath(QStringLiteral("data")), QStringLiteral("-A"),
               QStringLiteral("trust"), QStringLiteral("-U"), QStringLiteral("postgres"),
               QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
               QStringLiteral("-N")}))
        return;
    start();
}

EgenTjener::~EgenTjener() {
    if (m_kjorer)
        stopp("immediate");
}

bool EgenTjener::pgCtl(const QStringList& argumenter) {
    return kjor(QStringLiteral("pg_ctl"),
                QStringList{QStringLiteral("-D"), m_mappe.filePath(QStringLiteral("data")),
                            QStringLiteral("-w")} +
                    argumenter);
}

void EgenTjener::stopp(const char* modus) {
    pgCtl({QStringLiteral("-m"), QString::fromUtf8(modus), QStringLiteral("stop")});
    m_kjorer = false;
}

void EgenTjener::start() {
    m_kjorer = pgCtl({QStringLiteral("-l"), m_mappe.filePath(QStringLiteral("server.log")),
                      QStringLiteral("-o"),
                      QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off")
                          .arg(m_mappe.path())
                          .arg(m_port),
                      QStringLiteral("start")});
}

ConnectionParams EgenTjener::nyDatabase(bool medMal) {
    ConnectionParams p;
    p.kind = ServerKind::Remote;
    p.host = m_mappe.path();
    p.port = m_port;
    p.user = QStringLiteral("postgres");
    const auto lag = [&](const QString& navn, const QString& kilde) {
        ConnectionParams vedlikehold = p;
        vedlikehold.database = QStringLiteral("postgres");
        vedlikehold.prepareOnOpen = false;
        Database db;
        db.open(vedlikehold);
        db.exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(navn, kilde));
    };
    // The template is written once, into a database that every later one is copied from.
    if (medMal && !m_harMal) {
        lag(QStringLiteral("skole_mal"), QStringLiteral("template0"));
        p.database = QStringLiteral("skole_mal");
        Database db;
        db.open(p);
        Schema::writeTemplate(db, QStringLiteral(SKOLE_SOURCE_DIR "/schema/reference"),
                              QStringLiteral(SKOLE_REFERENCE_DIR));
        m_harMal = true;
    }
    p.database = QStringLiteral("skole_%1").arg(++m_databaser);
    lag(p.database, medMal ? QStringLiteral("skole_mal") : QStringLiteral("template0"));
    return p;
}
