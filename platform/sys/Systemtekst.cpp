#include "platform/sys/Systemtekst.h"

#include "platform/db/DbError.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace Systemtekst {

namespace {

std::function<void(const QString&)>& sink() {
    static std::function<void(const QString&)> s;
    return s;
}

QString iForm(const char* bokmal, const char* nynorsk) {
    return QString::fromUtf8(dbMessagesNynorsk() ? nynorsk : bokmal);
}

} // namespace

void settLogg(std::function<void(const QString&)> logg) {
    sink() = std::move(logg);
}

void logg(const QString& hva, const QString& systemtekst) {
    if (systemtekst.isEmpty())
        return;
    const QString linje = hva + QStringLiteral(": ") + systemtekst;
    if (sink())
        sink()(linje);
    else
        qInfo().noquote() << linje;
}

QString filgrunn(const QString& path, QFileDevice::FileError feil, const QString& systemtekst) {
    logg(QDir::toNativeSeparators(path), systemtekst);
    const QFileInfo fil(path);
    if (!fil.exists())
        return fil.absoluteDir().exists() ? iForm("filen finnes ikke", "fila finst ikkje")
                                          : iForm("mappen finnes ikke", "mappa finst ikkje");
    if (fil.isDir())
        return iForm("det er en mappe, ikke en fil", "det er ei mappe, ikkje ei fil");
    if (feil == QFileDevice::PermissionsError || !fil.isReadable())
        return iForm("programmet har ikke tilgang til filen",
                     "programmet har ikkje tilgang til fila");
    if (feil == QFileDevice::ReadError)
        return iForm("filen kunne ikke leses til ende", "fila kunne ikkje lesast til endes");
    return iForm("systemet kunne ikke åpne filen (se loggen)",
                 "systemet kunne ikkje opne fila (sjå loggen)");
}

QString kanIkkeLese(const QString& path, const QFileDevice& fil) {
    return (dbMessagesNynorsk() ? QStringLiteral("Kan ikkje lese fila %1: %2.")
                                : QStringLiteral("Kan ikke lese filen %1: %2."))
        .arg(QDir::toNativeSeparators(path), filgrunn(path, fil.error(), fil.errorString()));
}

QString nettgrunn(QNetworkReply::NetworkError feil, const QString& systemtekst) {
    logg(QStringLiteral("Nettverk"), systemtekst);
    switch (feil) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return iForm("Tjenesten svarte ikke innen tidsfristen.",
                     "Tenesta svara ikkje innan tidsfristen.");
    case QNetworkReply::SslHandshakeFailedError:
        return iForm("Sikker forbindelse til tjenesten kunne ikke opprettes.",
                     "Trygt samband til tenesta kunne ikkje opprettast.");
    case QNetworkReply::HostNotFoundError:
        return iForm("Fikk ikke kontakt med tjenesten: finner ikke tjeneren (sjekk adressen og "
                     "nettforbindelsen).",
                     "Fekk ikkje kontakt med tenesta: finn ikkje tenaren (sjekk adressa og "
                     "nettsambandet).");
    case QNetworkReply::ConnectionRefusedError:
        return iForm("Fikk ikke kontakt med tjenesten: tjeneren avviste forbindelsen.",
                     "Fekk ikkje kontakt med tenesta: tenaren avviste sambandet.");
    default:
        return iForm("Fikk ikke kontakt med tjenesten.", "Fekk ikkje kontakt med tenesta.");
    }
}

} // namespace Systemtekst
