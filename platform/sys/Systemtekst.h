#pragma once

// The system's own words about a failure (QFile::errorString, a network reply's or a parser's
// text) are for the log, never for the user: the user gets a Norwegian reason, in the written
// form of the database layer's messages (dbMessagesNynorsk), and the system's words go to the
// log through the sink the program sets.

#include <QFileDevice>
#include <QNetworkReply>
#include <QString>

#include <functional>

namespace Systemtekst {

// Where the system's words go: the program's log. Without a sink they go to qInfo.
void settLogg(std::function<void(const QString&)> logg);
// Logs "`hva`: `systemtekst`" (nothing when the system said nothing).
void logg(const QString& hva, const QString& systemtekst);

// Why `path` could not be read or opened, without the path: "filen finnes ikke", "programmet
// har ikke tilgang til filen", ... The system's text goes to the log.
QString filgrunn(const QString& path, QFileDevice::FileError feil, const QString& systemtekst);
// "Kan ikke lese filen <path>: <filgrunn>."
QString kanIkkeLese(const QString& path, const QFileDevice& fil);
// Why a call to a service failed, one Norwegian sentence ("Fikk ikke kontakt med tjenesten.",
// ...); the reply's own text goes to the log.
QString nettgrunn(QNetworkReply::NetworkError feil, const QString& systemtekst);

} // namespace Systemtekst
