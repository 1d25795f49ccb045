/*
 * Keeps one small file per running client and works out from such files which other clients are
 * alive. start() chooses the file, touch() rewrites it to renew its modification time, and stop()
 * removes it; an empty m_file means no heartbeat, making the last two harmless to call at any
 * time.
 */
#include "platform/sys/Heartbeat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#endif

Heartbeat::~Heartbeat() {
    stop();
}

QString Heartbeat::clientName() {
    return clientName(QHostInfo::localHostName(), QCoreApplication::applicationPid());
}

QString Heartbeat::clientName(QString host, qint64 pid) {
    // The host becomes part of a file name, so a slash would point into another folder: "a/b" with
    // pid 12 gives "a_b_12".
    host.replace(u'/', u'_');
    return host + u'_' + QString::number(pid);
}

void Heartbeat::start(const QString& dataFolder) {
    // Removes the file in the former folder first, so a move leaves no sign of life behind.
    stop();
    if (dataFolder.isEmpty())
        return;
    const QDir dir(dataFolder);
    if (!dir.exists() || !dir.mkpath(QStringLiteral("Klienter")))
        return;
    m_file = dir.filePath(QStringLiteral("Klienter/") + clientName());
    touch();
}

void Heartbeat::touch() {
    if (m_file.isEmpty())
        return;
    QFile f(m_file);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8());
}

void Heartbeat::stop() {
    if (!m_file.isEmpty())
        QFile::remove(m_file);
    m_file.clear();
}

std::optional<bool> Heartbeat::processRuns(const QString& name) {
    // Cutting the "0" off "<host>_0" leaves the prefix with its underscore, so "pc1_" doesn't
    // match "pc10_55".
    const QString thisHost = clientName(QHostInfo::localHostName(), 0).chopped(1);
    if (!name.startsWith(thisHost))
        return std::nullopt;
    bool ok = false;
    const qint64 pid = name.mid(thisHost.size()).toLongLong(&ok);
    if (!ok || pid <= 0)
        return std::nullopt;
#ifdef Q_OS_UNIX
    // Signal 0 only tests whether the process exists; EPERM means that it does but belongs to
    // another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
#else
    return std::nullopt;
#endif
}

QStringList Heartbeat::liveClients(const QString& dataFolder) {
    QStringList live;
    if (dataFolder.isEmpty())
        return live;
    const QDir dir(QDir(dataFolder).filePath(QStringLiteral("Klienter")));
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-kLiveSeconds);
    const QString me = clientName();
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
        if (f.fileName() == me)
            continue;
        // A client of this workstation is asked directly: it holds the data while its process
        // runs, also when it has stopped touching its file, and not at all once it has ended.
        const std::optional<bool> runs = processRuns(f.fileName());
        if (runs ? *runs : f.lastModified().toUTC() >= limit)
            live << f.fileName();
    }
    return live;
}
