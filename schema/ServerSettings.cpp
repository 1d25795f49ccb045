#include "schema/ServerSettings.h"

#include "platform/sys/IniFile.h"

namespace Schema {

ConnectionParams serverConnection(const IniFile& settings) {
    const QString section = QStringLiteral("Server");
    ConnectionParams p;
    p.kind = ServerKind::Remote;
    p.host = settings.value(section, QStringLiteral("Host"), QStringLiteral("localhost"));
    bool ok = false;
    const int port = settings.value(section, QStringLiteral("Port")).toInt(&ok);
    p.port = ok && port > 0 ? port : 5432;
    p.database = settings.value(section, QStringLiteral("Database"), QStringLiteral("skole"));
    p.user = settings.value(section, QStringLiteral("User"), QStringLiteral("skole"));
    p.password = settings.value(section, QStringLiteral("Passord"), QStringLiteral("k7TmQ4xv"));
    return p;
}

} // namespace Schema
