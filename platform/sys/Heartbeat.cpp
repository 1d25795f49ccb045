#include "platform/sys/Heartbeat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostInfo>

Heartbeat::~Heartbeat() {
    stop();
}

QString Heartbeat::clientName() {
    return clientName(QHostInfo::localHostName(), QCoreApplication::applicationPid());
}

QString Heartbeat::clientName(QString host, qint64 pid) {
    host.replace(u'/', u'_');
    return host + u'_' + QString::number(pid);
}

void Heartbeat::start(const QString& dataFolder) {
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

QStringList Heartbeat::liveClients(const QString& dataFolder) {
    QStringList live;
    if (dataFolder.isEmpty())
        return live;
    const QDir dir(QDir(dataFolder).filePath(QStringLiteral("Klienter")));
    const QDateTime limit = QDateTime::currentDateTimeUtc().addSecs(-kLiveSeconds);
    const QString me = clientName();
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
        if (f.fileName() != me && f.lastModified().toUTC() >= limit)
            live << f.fileName();
    return live;
}
