#include "core/shared/Logg.h"

#include "core/shared/UDataDef.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

constexpr auto kLoggFilNavn = "Skole.log";

bool kanSkrives(const QString& fil) {
    const QFileInfo info(fil);
    if (info.exists())
        return info.isFile() && info.isWritable();
    const QFileInfo mappe(info.absolutePath());
    return mappe.isDir() && mappe.isWritable();
}

} // namespace

QString LoggFil() {
    const QString iProgramMappe = ExeMappe + QString::fromUtf8(kLoggFilNavn);
    if (!ExeMappe.isEmpty() && kanSkrives(iProgramMappe))
        return iProgramMappe;
    const QString mappe = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(mappe);
    return QDir(mappe).filePath(QString::fromUtf8(kLoggFilNavn));
}

void SkrivLogg(const QString& tekst, int niva) {
    if (LoggNiva <= 0 || LoggNiva < niva)
        return;
    SkrivRevisjonslogg(tekst);
}

void SkrivRevisjonslogg(const QString& tekst) {
    const QString linje =
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yy hh.mm.ss:zzz")) + u' ' +
        tekst + u'\n';
    // Unbuffered: the line goes out in one append, as other workstations may write too.
    QFile fil(LoggFil());
    if (fil.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        fil.write(linje.toUtf8());
}
