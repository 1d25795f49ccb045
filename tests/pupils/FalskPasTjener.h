#pragma once

// A local stand-in for the directorate's identity service and APIs: every request is
// recorded and answered by a function of the test. Nothing reaches the real services.

#include "pupils/PasKlient.h"

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <functional>

namespace PasTest {

struct Foresporsel {
    QByteArray metode;
    QByteArray sti;
    QHash<QByteArray, QByteArray> hoder; // names in lower case
    QByteArray kropp;
};

inline QByteArray http(int kode, const QByteArray& kropp, const QByteArray& grunn = "OK") {
    return "HTTP/1.1 " + QByteArray::number(kode) + ' ' + grunn +
           "\r\nContent-Length: " + QByteArray::number(kropp.size()) +
           "\r\nX-Tjener: falsk\r\nConnection: close\r\n\r\n" + kropp;
}

// Both services in one local server: every request is recorded and answered by `svar`; an
// empty answer leaves the client waiting.
class FalskTjener : public QObject {
public:
    using Svar = std::function<QByteArray(const Foresporsel&)>;

    explicit FalskTjener(Svar svar) : m_svar(std::move(svar)) {
        m_tjener.listen(QHostAddress::LocalHost, 0);
        connect(&m_tjener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_tjener.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { les(s); });
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_tjener.serverPort()); }
    PasProfil profil() const {
        return {url(), url() + QStringLiteral("/id"), QStringLiteral("klient-ø"),
                QStringLiteral("hemmelig-æ"), QStringLiteral("urn:test prover")};
    }
    QList<Foresporsel> mottatt;
    int antall(const QByteArray& sti) const {
        return int(std::count_if(mottatt.begin(), mottatt.end(),
                                 [&](const Foresporsel& f) { return f.sti == sti; }));
    }

private:
    void les(QTcpSocket* s) {
        QByteArray& buf = m_buffer[s];
        buf += s->readAll();
        const qsizetype slutt = buf.indexOf("\r\n\r\n");
        if (slutt < 0)
            return;
        Foresporsel f;
        const QList<QByteArray> linjer = buf.left(slutt).split('\n');
        const QList<QByteArray> forste = linjer.first().trimmed().split(' ');
        f.metode = forste.value(0);
        f.sti = forste.value(1);
        for (qsizetype i = 1; i < linjer.size(); ++i) {
            const qsizetype kolon = linjer[i].indexOf(':');
            f.hoder.insert(linjer[i].left(kolon).trimmed().toLower(),
                           linjer[i].mid(kolon + 1).trimmed());
        }
        const qsizetype lengde = f.hoder.value("content-length", "0").toLongLong();
        if (buf.size() < slutt + 4 + lengde)
            return;
        f.kropp = buf.mid(slutt + 4, lengde);
        mottatt << f;
        const QByteArray svar = m_svar(f);
        if (svar.isEmpty())
            return;
        s->write(svar);
        s->disconnectFromHost();
    }

    Svar m_svar;
    QTcpServer m_tjener;
    QHash<QTcpSocket*, QByteArray> m_buffer;
};

} // namespace PasTest
