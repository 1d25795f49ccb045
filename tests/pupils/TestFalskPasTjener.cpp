#include "TestFalskPasTjener.h"

#include <QTcpSocket>

#include <algorithm>

QByteArray http(int kode, const QByteArray& kropp, const QByteArray& grunn) {
    return "HTTP/1.1 " + QByteArray::number(kode) + ' ' + grunn +
           "\r\nContent-Length: " + QByteArray::number(kropp.size()) +
           "\r\nX-Tjener: falsk\r\nConnection: close\r\n\r\n" + kropp;
}

FalskTjener::FalskTjener(Svar svar) : m_svar(std::move(svar)) {
    m_tjener.listen(QHostAddress::LocalHost, 0);
    connect(&m_tjener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_tjener.nextPendingConnection())
            connect(s, &QTcpSocket::readyRead, this, [this, s] { les(s); });
    });
}

QString FalskTjener::url() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_tjener.serverPort());
}

PasProfil FalskTjener::profil() const {
    return {url(), url() + QStringLiteral("/id"), QStringLiteral("klient-ø"),
            QStringLiteral("hemmelig-æ"), QStringLiteral("urn:test prover")};
}

int FalskTjener::antall(const QByteArray& sti) const {
    return int(std::count_if(mottatt.begin(), mottatt.end(),
                             [&](const Foresporsel& f) { return f.sti == sti; }));
}

void FalskTjener::les(QTcpSocket* s) {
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
