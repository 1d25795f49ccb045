#include "core/startup/Stoppfil.h"

#include "core/shared/UDataDef.h"
#include "platform/sys/WholeFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSaveFile>

bool StoppfilFinnes() {
    QString mappe = DataMappeSti;
    if (!mappe.endsWith(u'/'))
        mappe += u'/';
    return QFileInfo::exists(mappe + QString::fromUtf8(kStoppfil));
}

void StartStoppProgram() {
    const QString program = ExeMappe + QStringLiteral("Stopp");
    if (QFileInfo(program).isExecutable())
        QProcess::startDetached(program, {}, ExeMappe);
}

QStringList StoppfilLinjer(const QDateTime& naa, const QString& varighet, const QString& bruker,
                           const QString& melding) {
    QStringList linjer{QStringLiteral("[Info]"),
                       QStringLiteral("Dato=") +
                           QLocale::system().toString(naa.date(), QLocale::ShortFormat),
                       QStringLiteral("Tid=") + naa.time().toString(QStringLiteral("HH:mm:ss")),
                       QStringLiteral("Varighet=") + varighet,
                       QStringLiteral("Bruker=") + bruker,
                       QString(),
                       QStringLiteral("[Melding]")};
    linjer << melding.split(u'\n');
    linjer << QStringLiteral("[EOF]");
    return linjer;
}

QString LagreStoppfil(const QString& dataMappe, const QStringList& linjer) {
    QString mappe = dataMappe;
    if (!mappe.endsWith(u'/'))
        mappe += u'/';
    QSaveFile fil(mappe + QString::fromUtf8(kStoppfil));
    QByteArray innhold;
    for (const QString& linje : linjer)
        innhold += linje.toUtf8() + "\r\n";
    if (fil.open(QIODevice::WriteOnly) && fil.write(innhold) == innhold.size() && commitWhole(fil))
        return {};
    return fileWriteFailure(fil.fileName(), fil.errorString());
}
