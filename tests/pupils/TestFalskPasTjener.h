#pragma once

// A local stand-in for the directorate's identity service and APIs: every request is recorded
// and answered by a function, so that tests never reach the real services.

#include "pupils/PasKlient.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

struct Foresporsel {
    QByteArray metode;
    QByteArray sti;
    QHash<QByteArray, QByteArray> hoder; // names in lower case
    QByteArray kropp;
};

// An HTTP/1.1 answer with `kropp` as its body.
QByteArray http(int kode, const QByteArray& kropp, const QByteArray& grunn = "OK");

// Both services in one local server: every request is recorded and answered by `svar`; an
// empty answer leaves the client waiting.
class FalskTjener : public QObject {
public:
    using Svar = std::function<QByteArray(const Foresporsel&)>;

    explicit FalskTjener(Svar svar);
    QString url() const;
    PasProfil profil() const;
    int antall(const QByteArray& sti) const;

    QList<Foresporsel> mottatt;

private:
    void les(QTcpSocket* s);

    Svar m_svar;
    QTcpServer m_tjener;
    QHash<QTcpSocket*, QByteArray> m_buffer;
};
