#include "TestPaalogget.h"

#include "ReferenceFile.h"

#include <QFile>
#include <QRegularExpression>

namespace TestInnlogging {

QStringList Setninger(const QString& sql, const QStringList& flere) {
    QStringList ut;
    for (const QString& setning : sql.split(QRegularExpression(QStringLiteral(";\\s*\\n"))) + flere)
        if (!setning.trimmed().isEmpty())
            ut << setning;
    return ut;
}

QStringList SetningerFra(const QString& fil, const QStringList& flere) {
    QFile f(ReferenceFile::path(fil));
    return Setninger(f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString(),
                     flere);
}

Paalogget::Paalogget(ServerKind kind, const QStringList& setninger) : Innlogget(kind) {
    for (const QString& setning : setninger)
        db().exec(setning);
    loggPaa();
}

Paalogget::Paalogget(ServerKind kind, const std::function<void(Database&)>& rader)
    : Innlogget(kind) {
    rader(db());
    loggPaa();
}

} // namespace TestInnlogging
