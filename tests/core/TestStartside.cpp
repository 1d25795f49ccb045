#include "TestStartside.h"

#include "TestFiles.h"
#include "TestMain.h"
#include "Ventetak.h"
#include "core/mainwindow/Startside.h"
#include "core/shared/UDataDef.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestStartside);

Q_DECLARE_METATYPE(LenkeValg)

namespace {

// A web server on this machine that answers every request with one status and page.
class EnSideTjener {
public:
    EnSideTjener(int status, const QByteArray& side) {
        m_tjener.listen(QHostAddress::LocalHost);
        QObject::connect(&m_tjener, &QTcpServer::newConnection, [this, status, side] {
            QTcpSocket* s = m_tjener.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [s, status, side] {
                s->readAll();
                s->write("HTTP/1.1 " + QByteArray::number(status) +
                         " X\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                         QByteArray::number(side.size()) + "\r\nConnection: close\r\n\r\n" + side);
                s->disconnectFromHost();
            });
        });
    }
    QUrl adresse() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/startside/").arg(m_tjener.serverPort()));
    }

private:
    QTcpServer m_tjener;
};

} // namespace

void TestStartside::lenker_data() {
    QTest::addColumn<QString>("lenke");
    QTest::addColumn<LenkeValg>("valg");
    QTest::newRow("annen nettside") << "https://www.udir.no/eksamen" << LenkeValg::AapneUtenfor;
    QTest::newRow("http") << "http://example.no/" << LenkeValg::AapneUtenfor;
    QTest::newRow("e-post") << "mailto:post@orvskole.no" << LenkeValg::AapneUtenfor;
    QTest::newRow("en annen startside")
        << "http://127.0.0.1:1/STARTSIDE/nyheter" << LenkeValg::VisHer;
    QTest::newRow("fil") << "file:///etc/passwd" << LenkeValg::Ignorer;
    QTest::newRow("fil med startside i navnet")
        << "file:///tmp/startside.html" << LenkeValg::Ignorer;
    QTest::newRow("skript") << "javascript:alert(1)" << LenkeValg::Ignorer;
    QTest::newRow("ftp") << "ftp://example.no/fil" << LenkeValg::Ignorer;
}

void TestStartside::lenker() {
    QFETCH(QString, lenke);
    QFETCH(LenkeValg, valg);
    const QUrl url(lenke);
    QCOMPARE(VelgLenke(url), valg);
    TStartside side;
    QList<QUrl> aapnet;
    side.SettAapner([&](const QUrl& u) { aapnet << u; });
    side.FolgLenke(url);
    QCOMPARE(aapnet, valg == LenkeValg::AapneUtenfor ? QList<QUrl>{url} : QList<QUrl>{});
}

void TestStartside::lasting_data() {
    QTest::addColumn<int>("status"); // 0: nobody answers
    QTest::addColumn<bool>("fraServer");
    QTest::newRow("tjeneren har siden") << 200 << true;
    QTest::newRow("ikke funnet") << 404 << false;
    QTest::newRow("tjenerfeil") << 500 << false;
    QTest::newRow("ingen svarer") << 0 << false;
}

void TestStartside::lasting() {
    QFETCH(int, status);
    QFETCH(bool, fraServer);
    QTemporaryDir program;
    ExeMappe = program.path() + u'/';
    TestFiles::write(LokalStartsideFil(), "<html><body><p>Lokal startside</p></body></html>");
    EnSideTjener tjener(status, "<html><body><p>Fra tjeneren: velkommen</p></body></html>");
    TStartside side;
    QSignalSpy lastet(&side, &TStartside::Lastet);
    side.Last(status ? tjener.adresse() : QUrl(QStringLiteral("http://127.0.0.1:1/startside")));
    // The local copy is there at once, before the server has answered.
    QVERIFY(side.toPlainText().contains(QStringLiteral("Lokal startside")));
    QVERIFY(lastet.wait(TStartside::kTidsavbruddMs + Ventetak::kMs));
    QCOMPARE(lastet.first().first().toBool(), fraServer);
    QCOMPARE(side.toPlainText().contains(QStringLiteral("Fra tjeneren")), fraServer);
    QCOMPARE(side.toPlainText().contains(QStringLiteral("Lokal startside")), !fraServer);
    ExeMappe.clear();
}
