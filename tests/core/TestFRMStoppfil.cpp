#include "TestFRMStoppfil.h"

#include "TestFiles.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/startup/FRMStoppfil.h"
#include "core/startup/Inaktivitet.h"
#include "platform/data/DataWidgets.h"
#include "platform/ui/Dialogs.h"

#include <QLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

SKOLE_TEST(TestFRMStoppfil);

using TestInnlogging::Innlogget;

namespace {

const QByteArray kStoppfil = "[Info]\r\nDato=14.03.2025\r\nTid=10:15:00\r\nVarighet=30\r\n"
                             "Bruker=Kari Nordmann\r\n\r\n[Melding]\r\nVi oppdaterer programmet."
                             "\r\nLogg på igjen om ti minutter.\r\n[EOF]\r\n";

void skrivStoppfil(const QString& mappe, const QByteArray& innhold) {
    TestFiles::write(mappe + QStringLiteral("/Stoppfil.txt"), innhold);
}

} // namespace

void TestFRMStoppfil::visning_data() {
    QTest::addColumn<QByteArray>("fil");
    QTest::addColumn<QString>("vist");
    const QString topp = QStringLiteral("Tid: 14.03.2025, kl 10:15:00\nOrv Skole blir automatisk "
                                        "avsluttet!\nBestilt av bruker: ");
    // Each line of the message stays a line.
    QTest::newRow("fra systemdialogen")
        << kStoppfil
        << topp + QStringLiteral("Kari Nordmann\nMelding:\nVi oppdaterer programmet.\nLogg på "
                                 "igjen om ti minutter.");
    QTest::newRow("Windows-1252")
        << QByteArray("[Info]\r\nDato=14.03.2025\r\nTid=10:15:00\r\nBruker=K\xe5re \xd8"
                      "deg\xe5rd\r\n"
                      "[Melding]\r\nHei\r\n[EOF]\r\n")
        << topp + QStringLiteral("Kåre Ødegård\nMelding:\nHei");
    QTest::newRow("uten [EOF], bare LF")
        << QByteArray("Bruker=Per\nTid=10:15:00\nDato=14.03.2025\n[Melding]\nSiste linje\n")
        << topp + QStringLiteral("Per\nMelding:\nSiste linje");
    QTest::newRow("tekst etter merket")
        << QByteArray("[Info]\r\nBruker=Per\r\n[Melding] nå\r\nHei\r\n")
        << QStringLiteral("[Info]\r\nBruker=Per\r\n[Melding] nå\r\nHei\r\n");
    QTest::newRow("merket på første linje")
        << QByteArray("[Melding]\nHei") << QStringLiteral("[Melding]\nHei");
}

void TestFRMStoppfil::visning() {
    QFETCH(QByteArray, fil);
    QFETCH(QString, vist);
    QTemporaryDir mappe;
    DataMappeSti = mappe.path();
    skrivStoppfil(mappe.path(), fil);
    QCOMPARE(StoppfilVisning(LesStoppfil()), vist);
    DataMappeSti.clear();
}

void TestFRMStoppfil::nedtelling() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Hoved& hoved = inn.hovedvindu();
    // A docked form with an address typed but not yet saved.
    hoved.VisSkjemaTag(5);
    QWidget* grunnlag = Skjema(QStringLiteral("FRM_Grunnlagsdata"));
    auto* adresse = new DbEdit(grunnlag);
    adresse->bind(&DM_Skjema->TSkole, QStringLiteral("Adresse"));
    grunnlag->layout()->addWidget(adresse);
    adresse->setText(QStringLiteral("Storgata 1"));

    skrivStoppfil(inn.mappe(), kStoppfil);
    hoved.SjekkStoppfil();
    TFRM_Stoppfil* vindu = hoved.StoppfilVindu();
    QVERIFY(vindu && vindu->isVisible());
    QVERIFY(!hoved.findChild<QTimer*>(QStringLiteral("timerStoppfil"))->isActive());
    QVERIFY(vindu->findChild<QPlainTextEdit*>(QStringLiteral("memoStoppfil"))
                ->toPlainText()
                .endsWith(QStringLiteral("Logg på igjen om ti minutter.")));
    auto* timer = vindu->findChild<QTimer*>(QStringLiteral("timNedtelling"));
    QVERIFY(timer->isActive());
    timer->stop();

    auto* merTid = vindu->findChild<QPushButton*>(QStringLiteral("btnMerTid"));
    auto* pb = vindu->findChild<QProgressBar*>(QStringLiteral("pb"));
    for (int gang = 1; gang <= 3; ++gang) {
        for (int i = 0; i < 900; ++i)
            vindu->Tikk();
        merTid->click();
        QCOMPARE(pb->value(), 0);
        QCOMPARE(merTid->isEnabled(), gang < 3);
    }
    for (int i = 0; i < TFRM_Stoppfil::kTikk - 1; ++i)
        vindu->Tikk();
    QCOMPARE(inn.avsluttet(), 0);
    vindu->Tikk();
    QCOMPARE(inn.avsluttet(), 1);
    // Every window goes, the countdown too, though it refuses a close of its own.
    QVERIFY(!hoved.isVisible());
    QVERIFY(!vindu->isVisible());
    QVERIFY(!HovedKlar);
    QCOMPARE(inn.db().scalar(QStringLiteral("SELECT Adresse FROM Skole")).toString(),
             QStringLiteral("Storgata 1"));
    DataWidgets::setErrorHandler({});
}

void TestFRMStoppfil::egenStoppfil() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Hoved& hoved = inn.hovedvindu();
    skrivStoppfil(inn.mappe(), kStoppfil);
    EgenStoppfil = true;
    hoved.SjekkStoppfil();
    QVERIFY(!hoved.StoppfilVindu());
    QVERIFY(hoved.findChild<QTimer*>(QStringLiteral("timerStoppfil"))->isActive());
}

void TestFRMStoppfil::inaktivitet_data() {
    QTest::addColumn<bool>("inaktiv");
    QTest::addColumn<int>("minutter");
    QTest::addColumn<int>("sekunder");
    QTest::addColumn<bool>("sporres");
    QTest::addColumn<int>("svar");
    QTest::newRow("slått av") << false << 0 << 100000 << false << 0;
    QTest::newRow("grense 0: straks, ubesvart lukker") << true << 0 << 0 << true << int(mrYes);
    QTest::newRow("like under grensen") << true << 30 << 1799 << false << 0;
    QTest::newRow("på grensen, Nei") << true << 30 << 1800 << true << int(mrNo);
}

void TestFRMStoppfil::inaktivitet() {
    QFETCH(bool, inaktiv);
    QFETCH(int, minutter);
    QFETCH(int, sekunder);
    QFETCH(bool, sporres);
    QFETCH(int, svar);
    Innlogget inn(ServerKind::Local);
    inn.db().exec(QStringLiteral("UPDATE Skole SET Inaktiv = ?, InaktivMinutt = ?"),
                  {inaktiv, minutter});
    inn.loggPaa();
    TFRM_Hoved& hoved = inn.hovedvindu();
    QList<Dialogs::Question> sporsmal;
    Dialogs::ScopedAnswerer svarer([&](const Dialogs::Question& q) {
        sporsmal << q;
        return svar;
    });
    MarkerInput(quint64(sekunder));
    hoved.SjekkInaktivitet();
    QCOMPARE(sporsmal.size(), sporres ? 1 : 0);
    QCOMPARE(inn.avsluttet(), svar == mrYes ? 1 : 0);
    QCOMPARE(hoved.isVisible(), svar != mrYes);
    if (!sporres)
        return;
    QCOMPARE(sporsmal[0].caption, QStringLiteral("Avslutt Orv Skole grunnet inaktivitet"));
    QCOMPARE(sporsmal[0].timeout, 16);
    QCOMPARE(sporsmal[0].buttons, 4);
    QCOMPARE(sporsmal[0].defaultButton, QStringLiteral("IDYes"));
}
