#include "platform/sys/Heartbeat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostInfo>

Heartbeat::~Heartbeat() {
    stop();
}

QString Heartbeat::clientName() {
    QString host = QHostInfo::localHostName();
    host.replace(u'/', u'_');
    return host + u'_' + QString::number(QCoreApplication::applicationPid());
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
