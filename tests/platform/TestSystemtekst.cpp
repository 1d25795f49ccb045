#include "TestSystemtekst.h"

#include "TestMain.h"
#include "platform/sys/Systemtekst.h"
#include "platform/ui/Skjermsjekk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestSystemtekst);

namespace {

// The log lines written while the object lives.
struct Logg {
    QStringList linjer;
    Logg() {
        Systemtekst::settLogg([this](const QString& l) { linjer << l; });
    }
    ~Logg() { Systemtekst::settLogg({}); }
};

} // namespace

void TestSystemtekst::filgrunn_data() {
    QTest::addColumn<QString>("sti"); // in a fresh folder
    QTest::addColumn<QString>("melding");
    QTest::newRow("no such file") << "borte.txt"
                                  << "Kan ikke lese filen %1: filen finnes ikke.";
    QTest::newRow("no such folder") << "borte/fil.txt"
                                    << "Kan ikke lese filen %1: mappen finnes ikke.";
    QTest::newRow("a folder") << "mappe"
                              << "Kan ikke lese filen %1: det er en mappe, ikke en fil.";
}

// A file that can't be read is told in Norwegian; the system's words go to the log.
void TestSystemtekst::filgrunn() {
    QFETCH(QString, sti);
    QFETCH(QString, melding);
    QTemporaryDir mappe;
    QVERIFY(QDir(mappe.path()).mkdir(QStringLiteral("mappe")));
    const QString fil = mappe.filePath(sti);
    QFile f(fil);
    QVERIFY(!f.open(QIODevice::ReadOnly) || QFileInfo(fil).isDir());
    if (f.isOpen())
        f.close();
    Logg logg;
    const QString tekst = Systemtekst::kanIkkeLese(fil, f);
    QCOMPARE(tekst, melding.arg(QDir::toNativeSeparators(fil)));
    QCOMPARE(Skjermsjekk::systemOrd(tekst), QString());
    if (!f.errorString().isEmpty())
        QCOMPARE(logg.linjer, QStringList{QDir::toNativeSeparators(fil) + QStringLiteral(": ") +
                                          f.errorString()});
}

void TestSystemtekst::nettgrunn_data() {
    QTest::addColumn<int>("feil");
    QTest::addColumn<QString>("melding");
    QTest::newRow("host not found")
        << int(QNetworkReply::HostNotFoundError)
        << "Fikk ikke kontakt med tjenesten: finner ikke tjeneren (sjekk adressen og "
           "nettforbindelsen).";
    QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError)
                             << "Fikk ikke kontakt med tjenesten: tjeneren avviste forbindelsen.";
    QTest::newRow("timeout") << int(QNetworkReply::TimeoutError)
                             << "Tjenesten svarte ikke innen tidsfristen.";
    QTest::newRow("other") << int(QNetworkReply::ProtocolFailure)
                           << "Fikk ikke kontakt med tjenesten.";
}

void TestSystemtekst::nettgrunn() {
    QFETCH(int, feil);
    QFETCH(QString, melding);
    Logg logg;
    const QString system = QStringLiteral("Host skole.example not found");
    QCOMPARE(Systemtekst::nettgrunn(QNetworkReply::NetworkError(feil), system), melding);
    QCOMPARE(logg.linjer, QStringList{QStringLiteral("Nettverk: ") + system});
}

void TestSystemtekst::systemOrd_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("ord");
    QTest::newRow("file") << "Kan ikke lese filen /tmp/a.txt: No such file or directory"
                          << "No such file";
    QTest::newRow("network") << "Fikk ikke kontakt med tjenesten. Host skole.example not found"
                             << "Host";
    QTest::newRow("paths are the user's") << "Filen /home/Error/Server.txt kunne ikke lagres."
                                          << "";
    QTest::newRow("Norwegian") << "Feil fra filsystemet (se loggen)."
                               << "";
}

void TestSystemtekst::systemOrd() {
    QFETCH(QString, tekst);
    QFETCH(QString, ord);
    QCOMPARE(Skjermsjekk::systemOrd(tekst), ord);
}
