#include "Fiendtlig.h"

#include "platform/db/Database.h"

#include <QRandomGenerator>

namespace Fiendtlig {

QVector<Fil> filer(const QByteArray& gyldig, const QByteArray& annenKoding) {
    QRandomGenerator tilfeldig(20250101);
    QByteArray stoy(20 * 1024, '\0');
    for (char& b : stoy)
        b = char(tilfeldig.bounded(256));
    const QByteArray langLinje =
        gyldig.left(gyldig.indexOf('\n') + 1) + QByteArray(5 * 1024 * 1024, 'x') + "\r\n";
    const QByteArray bilde =
        QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000000010000000108"
                            "0600000001f15c4a0000000d4944415478da63f8ffff3f00"
                            "05fe02fea7d6a5e00000000049454e44ae426082");
    return {{QStringLiteral("tom fil"), QByteArray()},
            {QStringLiteral("tilfeldige bytes"), stoy},
            {QStringLiteral("avkuttet"), gyldig.left(gyldig.size() / 2)},
            {QStringLiteral("feil koding"), annenKoding},
            {QStringLiteral("linje på 5 MB"), langLinje},
            {QStringLiteral("annen filtype"), bilde}};
}

QMap<QString, qint64> radtall(Database& db, const QStringList& tabeller) {
    QMap<QString, qint64> ut;
    for (const QString& t : tabeller)
        ut[t] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toLongLong();
    return ut;
}

} // namespace Fiendtlig
