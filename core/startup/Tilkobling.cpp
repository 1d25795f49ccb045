#include "core/startup/Tilkobling.h"

#include "core/shared/UDataDef.h"
#include "core/startup/StartOppsett.h"

ConnectionParams TilkoblingsParametre(const QString& dataMappe, ServerKind serverType) {
    ConnectionParams p;
    p.dataFolder = dataMappe;
    p.kind = serverType == ServerKind::Remote ? ServerKind::Remote : ServerKind::Local;
    if (p.kind == ServerKind::Local)
        return p;
    const IniFile ini = LesInnstillingsfil();
    const QString server = QStringLiteral("Server");
    p.host = ini.value(server, QStringLiteral("Host"), QStringLiteral("localhost"));
    bool ok = false;
    const int port = ini.value(server, QStringLiteral("Port")).toInt(&ok);
    p.port = ok && port > 0 ? port : 5432;
    p.database = ini.value(server, QStringLiteral("Database"), QStringLiteral("skole"));
    p.user = ini.value(server, QStringLiteral("User"), QStringLiteral("skole"));
    p.password = DatabasePassord();
    return p;
}

bool ServerOppgitt() {
    return !LesInnstillingsfil()
                .value(QStringLiteral("Server"), QStringLiteral("Host"))
                .trimmed()
                .isEmpty();
}
