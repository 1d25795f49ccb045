#include "TestOppdater.h"

#include "TestMain.h"
#include "Ventetak.h"
#include "core/help/FRMOppdater.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/Dialogs.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestOppdater);

namespace {

// A web server on this machine that serves fixed files by path and notes what was asked for.
class Oppdateringstjener {
public:
    Oppdateringstjener() {
        m_tjener.listen(QHostAddress::LocalHost);
        QObject::connect(&m_tjener, &QTcpServer::newConnection, [this] {
            QTcpSocket* s = m_tjener.nextPendingConnection();
            QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { svar(s); });
        });
    }
    void legg(const QString& sti, const QByteArray& innhold) { m_filer.insert(sti, innhold); }
    QUrl adresse(const QString& sti) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_tjener.serverPort()).arg(sti));
    }
    const QStringList& spurt() const { return m_spurt; }

private:
    void svar(QTcpSocket* s) {
        if (!s->canReadLine())
            return;
        const QList<QByteArray> linje = s->readLine().split(' ');
        s->readAll();
        const QString sti = QString::fromUtf8(linje.value(1));
        m_spurt << sti;
        const auto fil = m_filer.constFind(sti);
        const QByteArray status = fil != m_filer.constEnd() ? "200 OK" : "404 Not Found";
        const QByteArray innhold = fil != m_filer.constEnd() ? *fil : QByteArray();
        s->write("HTTP/1.1 " + status + "\r\nContent-Length: " +
                 QByteArray::number(innhold.size()) + "\r\nConnection: close\r\n\r\n" + innhold);
        s->disconnectFromHost();
    }

    QTcpServer m_tjener;
    QHash<QString, QByteArray> m_filer;
    QStringList m_spurt;
};

QByteArray beskrivelse(const QString& versjon, const QString& fil, const QByteArray& sum) {
    return QStringLiteral("[Oppdatering]\nVersjon=%1\nDato=01.03.2025\nFil=%2\nSHA256=%3\n")
        .arg(versjon, fil, QString::fromUtf8(sum))
        .toUtf8();
}

QByteArray sha256Hex(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

} // namespace

void TestOppdater::allowedAddress_data() {
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<bool>("tillatt");
    QTest::newRow("https") << "https://www.orvskole.no/oppdatering/OrvSkoleNy.inf" << true;
    QTest::newRow("http ute") << "http://www.orvskole.no/OrvSkoleNy.inf" << false;
    QTest::newRow("http til denne maskinen") << "http://127.0.0.1:8080/x" << true;
    QTest::newRow("http til localhost") << "http://localhost/x" << true;
    QTest::newRow("http til ::1") << "http://[::1]/x" << true;
    QTest::newRow("localhost som underdomene") << "http://localhost.example.no/x" << false;
    QTest::newRow("fil") << "file:///tmp/oppsett.exe" << false;
    QTest::newRow("ftp") << "ftp://www.orvskole.no/x" << false;
    QTest::newRow("uten vert") << "https:///x" << false;
}

void TestOppdater::allowedAddress() {
    QFETCH(QString, adresse);
    QFETCH(bool, tillatt);
    QCOMPARE(TillattNedlasting(QUrl(adresse)), tillatt);
}

void TestOppdater::versionOrder_data() {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("fortegn");
    QTest::newRow("nyere del") << "2025.2"
                               << "2025.1" << 1;
    QTest::newRow("tall, ikke tekst") << "2025.10"
                                      << "2025.9" << 1;
    QTest::newRow("lik") << "2025.1"
                         << "2025.1" << 0;
    QTest::newRow("manglende del er 0") << "2025.1"
                                        << "2025.1.0" << 0;
    QTest::newRow("eldre år") << "2024.4"
                              << "2025.1" << -1;
    QTest::newRow("blanke rundt") << " 2025.1 "
                                  << "2025.1" << 0;
    QTest::newRow("2 før 10") << "2025.2"
                              << "2025.10" << -1;
    QTest::newRow("lange tall") << "2025.100000000000000000001"
                                << "2025.99999999999999999999" << 1;
    QTest::newRow("rc før ferdig") << "2025.2-rc"
                                   << "2025.2" << -1;
    QTest::newRow("rc1 før ferdig") << "2025.2-rc1"
                                    << "2025.2" << -1;
    QTest::newRow("rc etter forrige") << "2025.2-rc1"
                                      << "2025.1" << 1;
    QTest::newRow("rc2 før rc10") << "2025.2-rc2"
                                  << "2025.2-rc10" << -1;
    QTest::newRow("RC og rc like") << "2025.2-RC1"
                                   << "2025.2-rc1" << 0;
    QTest::newRow("hale i del eldre") << "2025.2rc1"
                                      << "2025.2" << -1;
}

void TestOppdater::versionOrder() {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, fortegn);
    const int svar = SammenlignVersjoner(a, b);
    QCOMPARE((svar > 0) - (svar < 0), fortegn);
}

void TestOppdater::description_data() {
    const QByteArray sum(64, 'a');
    QTest::addColumn<QByteArray>("innhold");
    QTest::addColumn<QString>("feil"); // empty: read
    QTest::newRow("i orden") << beskrivelse("2025.2", "ny/oppsett.exe", sum) << "";
    QTest::newRow("uten versjon") << beskrivelse("", "oppsett.exe", sum)
                                  << "Oppdateringsbeskrivelsen mangler Versjon.";
    QTest::newRow("uten fil") << beskrivelse("2025.2", "", sum)
                              << "Oppdateringsbeskrivelsen mangler Fil.";
    QTest::newRow("uten kontrollsum")
        << beskrivelse("2025.2", "oppsett.exe", "") << "Oppdateringsbeskrivelsen mangler SHA256.";
    QTest::newRow("kort kontrollsum")
        << beskrivelse("2025.2", "oppsett.exe", QByteArray(63, 'a'))
        << "Kontrollsummen (SHA256) i oppdateringsbeskrivelsen er ugyldig.";
    QTest::newRow("ikke heksadesimal")
        << beskrivelse("2025.2", "oppsett.exe", QByteArray(63, 'a') + 'g')
        << "Kontrollsummen (SHA256) i oppdateringsbeskrivelsen er ugyldig.";
}

void TestOppdater::description() {
    QFETCH(QByteArray, innhold);
    QFETCH(QString, feil);
    const QUrl fra(QStringLiteral("https://www.orvskole.no/oppdatering/OrvSkoleNy.inf"));
    try {
        const Oppdateringsbeskrivelse b = LesOppdateringsbeskrivelse(innhold, fra);
        QVERIFY2(feil.isEmpty(), "read a faulty description");
        QCOMPARE(b.versjon, QStringLiteral("2025.2"));
        QCOMPARE(b.fil, QUrl(QStringLiteral("https://www.orvskole.no/oppdatering/ny/oppsett.exe")));
        QCOMPARE(b.sha256, QByteArray(32, char(0xaa)));
    } catch (const OppdateringsFeil& e) {
        QCOMPARE(e.melding(), feil);
    }
}

void TestOppdater::update_data() {
    QTest::addColumn<QString>("versjon"); // on the server
    QTest::addColumn<QString>("fil");     // as the description names it
    QTest::addColumn<bool>("riktigSum");
    QTest::addColumn<int>("likevel");  // answer to "download anyway"
    QTest::addColumn<QString>("feil"); // empty: no failure
    QTest::addColumn<bool>("startet");
    QTest::newRow("ny versjon") << "2025.2"
                                << "oppsett.sh" << true << 0 << "" << true;
    QTest::newRow("feil kontrollsum")
        << "2025.2"
        << "oppsett.sh" << false << 0
        << "Den nedlastede filen stemmer ikke med oppdateringsbeskrivelsen (feil kontrollsum). "
           "Filen er slettet og ble ikke startet."
        << false;
    QTest::newRow("samme versjon, nei") << "2025.1"
                                        << "oppsett.sh" << true << int(mrNo) << "" << false;
    QTest::newRow("samme versjon, ja") << "2025.1"
                                       << "oppsett.sh" << true << int(mrYes) << "" << true;
    QTest::newRow("fil uten sikker forbindelse")
        << "2025.2"
        << "http://www.orvskole.no/oppsett.sh" << true << 0
        << "Oppdateringen hentes bare over en sikker forbindelse (https): "
           "http://www.orvskole.no/oppsett.sh"
        << false;
}

void TestOppdater::update() {
    QFETCH(QString, versjon);
    QFETCH(QString, fil);
    QFETCH(bool, riktigSum);
    QFETCH(int, likevel);
    QFETCH(QString, feil);
    QFETCH(bool, startet);
    NullstillGlobaleData();
    ProgVersjon = QString::fromUtf8(kProgVersjon);
    QTemporaryDir testmappe;
    const QString merke = testmappe.filePath(QStringLiteral("startet"));
    // The installer's stand-in notes where it was started from.
    const QByteArray installer = "#!/bin/sh\necho \"$0\" > '" + merke.toUtf8() + "'\n";
    Oppdateringstjener tjener;
    tjener.legg(QStringLiteral("/oppsett.sh"), installer);
    tjener.legg(QStringLiteral("/OrvSkoleNy.inf"),
                beskrivelse(versjon, fil, sha256Hex(riktigSum ? installer : "noe annet")));
    QStringList spurt;
    Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
        spurt << q.caption + u':' + q.text;
        return likevel;
    });
    QWidget side;
    auto* memo = new QPlainTextEdit(&side);
    memo->setObjectName(QStringLiteral("memoStatus"));
    auto* stolpe = new QProgressBar(&side);
    stolpe->setObjectName(QStringLiteral("progressOppdatering"));

    TFRM_Oppdater oppdater(&side);
    try {
        oppdater.Kjor(tjener.adresse(QStringLiteral("/OrvSkoleNy.inf")));
        QVERIFY2(feil.isEmpty(), "the update went through");
    } catch (const OppdateringsFeil& e) {
        QCOMPARE(e.melding(), feil);
        QVERIFY(memo->toPlainText().endsWith(feil));
    }
    QCOMPARE(spurt, likevel ? QStringList{"Ingen ny versjon:Ingen ny versjon funnet, vil du "
                                          "laste ned likevel?"}
                            : QStringList{});
    const bool lastetNed = tjener.spurt().contains(QStringLiteral("/oppsett.sh"));
    QCOMPARE(lastetNed, riktigSum ? startet : true);
    if (!startet) {
        QVERIFY(oppdater.Installasjonsfil().isEmpty());
        QTest::qWait(200);
        QVERIFY(!QFile::exists(merke));
        return;
    }
    QCOMPARE(stolpe->maximum(), int(installer.size()));
    QCOMPARE(stolpe->value(), int(installer.size()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(merke) && QFileInfo(merke).size() > 0, Ventetak::kMs);
    QFile logg(merke);
    QVERIFY(logg.open(QIODevice::ReadOnly));
    const QString kjort = QString::fromUtf8(logg.readAll()).trimmed();
    QCOMPARE(kjort, oppdater.Installasjonsfil());
    // Started from a folder of its own that nobody else can write to.
    const QFileInfo mappe(QFileInfo(kjort).absolutePath());
    QVERIFY(mappe.absoluteFilePath() != testmappe.path());
    QVERIFY(!(mappe.permissions() & (QFile::WriteGroup | QFile::WriteOther | QFile::ReadOther)));
    QDir(mappe.absoluteFilePath()).removeRecursively();
}
