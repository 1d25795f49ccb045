#include "TestStoppprogram.h"

#include "TestFiles.h"
#include "TestMain.h"
#include "core/startup/FRMStoppfil.h"
#include "core/startup/Stoppprogram.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestStoppprogram);

// A client started during an update ends at once and starts the stop program: it tells the
// user why, in the main window's stop window with the same text.
void TestStoppprogram::visesSomStoppvinduet() {
    QTemporaryDir data;
    const QByteArray innhold =
        "[Info]\r\nDato=14.12.2026\r\nTid=17:30:00\r\nVarighet=30\r\nBruker=Installasjon/"
        "oppdatering\r\n[Melding]\r\nDet er startet en installasjon eller oppdatering av Orv "
        "Skole\r\n[EOF]\r\n";
    QVERIFY(TestFiles::write(data.filePath("Stoppfil.txt"), innhold));
    const auto vindu = VisStoppmelding(data.path());
    QVERIFY(vindu->isVisible());
    const QString tekst =
        vindu->findChild<QPlainTextEdit*>(QStringLiteral("memoStoppfil"))->toPlainText();
    QCOMPARE(tekst, StoppfilVisning(QString::fromUtf8(innhold)));
    QVERIFY(tekst.contains(QStringLiteral("Orv Skole blir automatisk avsluttet!")));
    QVERIFY(tekst.contains(QStringLiteral("Bestilt av bruker: Installasjon/oppdatering")));
    QVERIFY(tekst.contains(
        QStringLiteral("Det er startet en installasjon eller oppdatering av Orv Skole")));
}
