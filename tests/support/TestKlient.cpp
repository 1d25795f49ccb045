#include "TestKlient.h"

#include "TestDb.h"
#include "TestFiles.h"
#include "Ventetak.h"
#include "platform/sys/Heartbeat.h"

#include <QDir>
#include <QFile>
#include <QHostInfo>
#include <QProcessEnvironment>

namespace {

const char* const kLoggPaa =
    "skriv txtBrukernavn Admin;skriv txtPassord Qøv;trykk btnBrukerOK;knapp OK;vent FRM_Hoved";

// The last lines the program wrote, for the message of a wait that hung.
QString sisteLinjer(const QByteArray& ut) {
    QList<QByteArray> linjer = ut.trimmed().split('\n');
    QStringList siste;
    for (qsizetype i = qMax<qsizetype>(0, linjer.size() - 6); i < linjer.size(); ++i)
        siste << QString::fromUtf8(linjer[i].trimmed());
    return siste.join(QStringLiteral(" | "));
}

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
        m_prosess.waitForFinished(Ventetak::kMs);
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
    m_hengte = false;
    m_grunn.clear();
    m_prosess.start(m_program, argumenter);
    if (!m_prosess.waitForStarted(Ventetak::kMs)) {
        m_grunn = QStringLiteral("startet ikke: ") + m_prosess.errorString();
        return false;
    }
    // The program writes each step as it begins it: the wait is for its next line, until it
    // says it is ready, its steps' module says where it stands still, or it ends.
    while (!harLinje("KLAR")) {
        if (harLinje("STÅR FAST")) {
            m_hengte = true;
            m_grunn = QStringLiteral("steget står fast: ") + sisteLinjer(m_ut);
            return false;
        }
        const bool mer = m_prosess.waitForReadyRead(Ventetak::kStilleMs);
        m_ut += m_prosess.readAllStandardOutput();
        if (mer)
            continue;
        // A run told to end has written its "SLUTT": what it waits for then is its end.
        if (m_prosess.state() != QProcess::NotRunning)
            hang(harLinje("SLUTT") ? QStringLiteral("slutten; prosessen går fortsatt")
                                   : QStringLiteral("neste steg"),
                 Ventetak::kStilleMs);
        else
            m_grunn = QStringLiteral("programmet endte før KLAR: ") + sisteLinjer(m_ut);
        return harLinje("KLAR");
    }
    return true;
}

bool TestKlient::ventPaaSlutt(const QString& hva) {
    m_hengte = false;
    m_grunn.clear();
    const bool endt =
        m_prosess.state() == QProcess::NotRunning || m_prosess.waitForFinished(Ventetak::kMs);
    m_ut += m_prosess.readAllStandardOutput();
    if (!endt)
        hang(QStringLiteral("slutten (%1); prosessen går fortsatt").arg(hva), Ventetak::kMs);
    return endt;
}

bool TestKlient::harLinje(QByteArrayView begynnelse) const {
    for (const QByteArray& linje : m_ut.split('\n'))
        if (linje.trimmed().startsWith(begynnelse))
            return true;
    return false;
}

void TestKlient::hang(const QString& vent, int ms) {
    m_hengte = true;
    m_grunn = QStringLiteral("ventet %1 s på %2; sist skrevet: %3")
                  .arg(ms / 1000)
                  .arg(vent, sisteLinjer(m_ut));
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
