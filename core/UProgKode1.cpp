#include "core/UProgKode1.h"

#include "core/UDataDef.h"

#include <QDateTime>
#include <QFile>

void SkrivLogg(const QString& tekst, int niva) {
    if (LoggNiva <= 0 || LoggNiva < niva)
        return;
    const QString linje =
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yy hh.mm.ss:zzz")) + u' ' +
        tekst + u'\n';
    QFile fil(ExeMappe + QStringLiteral("Skole.log"));
    if (fil.open(QIODevice::WriteOnly | QIODevice::Append))
        fil.write(linje.toUtf8());
}
