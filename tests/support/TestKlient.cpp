#include "TestKlient.h"

#include "TestDb.h"
#include "TestFiles.h"
#include "platform/sys/Heartbeat.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QProcessEnvironment>

namespace {

const char* const kLoggPaa =
    "skriv txtBrukernavn Admin;skriv txtPassord Qøv;trykk btnBrukerOK;knapp OK;vent FRM_Hoved";

} // namespace

QString TestKlient::installer(const QString& programMappe, const QString& dataMappe,
                              const ConnectionParams& db) {
    const QString kilde = qEnvironmentVariable("SKOLE_PROGRAM");
    if (kilde.isEmpty())
        return {};
    QDir().mkpath(programMappe);
    const QString exe = QDir(programMappe).filePath(QStringLiteral("Skole"));
    QFile::remove(exe);
    if (!QFile::copy(kilde, exe))
        return {};
    QString ini = QStringLiteral("[Data]\nMappe=%1\n[Logg]\nNiva=1\n").arg(dataMappe);
    if (db.kind == ServerKind::Remote)
        ini += QStringLiteral("[Server]\nType=REMOTE\nHost=%1\nPort=%2\nDatabase=%3\nUser=%4\n"
                              "Passord=%5\n")
                   .arg(db.host)
                   .arg(db.port)
                   .arg(db.database, db.user, db.password);
    else
        ini += QStringLiteral("[Server]\nType=LOCAL\n");
    TestFiles::write(QDir(programMappe).filePath(QStringLiteral("OrvSkole.ini")), ini.toUtf8());
    // The reference tables an installation supplies (a restore takes them from here).
    QDir().mkpath(QDir(programMappe).filePath(QStringLiteral("Tabellmal")));
    QFile::copy(TestDb::templateFile(),
                QDir(programMappe).filePath(QStringLiteral("Tabellmal/Skole.db")));
    return exe;
}

TestKlient::TestKlient(const QString& program, const QString& konfigMappe)
    : m_program(program), m_konfig(konfigMappe) {}

TestKlient::~TestKlient() {
    if (m_prosess.state() != QProcess::NotRunning) {
        m_prosess.kill();
        m_prosess.waitForFinished(5000);
    }
}

bool TestKlient::start(const QString& steg, const QStringList& argumenter, bool loggPaa) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(m_miljo);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_konfig);
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(SKOLE_STYRING));
    // Steps that end the program themselves say where they are ready.
    env.insert(QStringLiteral("SKOLE_STYRING"),
               (loggPaa ? QString::fromUtf8(kLoggPaa) + u';' : QString()) + steg +
                   (steg.contains(QStringLiteral("klar")) ? QString() : QStringLiteral(";klar")));
    m_prosess.setProcessEnvironment(env);
    m_prosess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_prosess.start(m_program, argumenter);
    if (!m_prosess.waitForStarted())
        return false;
    const QDeadlineTimer frist(60000);
    while (!m_ut.contains("KLAR") && !frist.hasExpired()) {
        if (!m_prosess.waitForReadyRead(int(qMax<qint64>(1, frist.remainingTime()))))
            break;
        m_ut += m_prosess.readAllStandardOutput();
    }
    return m_ut.contains("KLAR");
}

QByteArray TestKlient::utskrift() {
    m_ut += m_prosess.readAllStandardOutput();
    return m_ut;
}

QString TestKlient::hjerteslag(const QString& dataMappe) const {
    return QDir(dataMappe).filePath(
        QStringLiteral("Klienter/") +
        Heartbeat::clientName(QHostInfo::localHostName(), m_prosess.processId()));
}
