#include "TestVakt.h"

#include "TestMain.h"
#include "TestSvar.h"
#include "Ventetak.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Filer.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "platform/db/DbError.h"

#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

SKOLE_TEST(TestVakt);

namespace {

using Kast = std::function<void()>;

} // namespace

void TestVakt::feiltekst_data() {
    QTest::addColumn<Kast>("kast");
    QTest::addColumn<QString>("melding"); // empty: no box
    QTest::newRow("database") << Kast([] {
        throw DbError(QStringLiteral("Verdien er for lang for feltet Adresse."),
                      DbError::Kind::TooLong, QStringLiteral("engine text"));
    }) << "Verdien er for lang for feltet Adresse.";
    QTest::newRow("fil") << Kast([] { throw FilFeil(QStringLiteral("Kan ikke slette mappen.")); })
                         << "Kan ikke slette mappen.";
    QTest::newRow("annen") << Kast([] { throw std::runtime_error("disken er full"); })
                           << "Feil: disken er full";
    QTest::newRow("ukjent") << Kast([] { throw 42; }) << "Feil: ukjent feil";
    // A refusal whose refuser has already told the user is not told twice.
    QTest::newRow("allerede sagt") << Kast([] { throw DbError(QString()); }) << QString();
}

// The guard tells the failure with a stop icon under the program's name and returns false.
void TestVakt::feiltekst() {
    QFETCH(Kast, kast);
    QFETCH(QString, melding);
    Meldingssvar svar;
    QVERIFY(!trygt(kast));
    QCOMPARE(svar.meldinger(), melding.isEmpty() ? QStringList() : QStringList{melding});
    if (!melding.isEmpty()) {
        QCOMPARE(svar.stilt().first().caption, ProgNavn);
        QCOMPARE(svar.stilt().first().buttons, int(mbStopp));
    }
    QVERIFY(trygt([] {}));
}

// A guarded button whose handler throws tells it; the window and its buttons go on working.
void TestVakt::knappenVirkerEtterFeil() {
    Meldingssvar svar;
    QWidget vindu;
    auto* feiler = new QPushButton(QStringLiteral("Lagre"), &vindu);
    auto* annen = new QPushButton(QStringLiteral("Neste"), &vindu);
    auto* lay = new QVBoxLayout(&vindu);
    lay->addWidget(feiler);
    lay->addWidget(annen);
    int forsok = 0, neste = 0;
    QObject::connect(feiler, &QPushButton::clicked, &vindu, vakt([&](bool) {
                         ++forsok;
                         throw DbError(QStringLiteral("Raden er endret av en annen bruker."));
                     }));
    QObject::connect(annen, &QPushButton::clicked, &vindu, vakt([&] { ++neste; }));
    vindu.show();
    QTest::mouseClick(feiler, Qt::LeftButton);
    QTest::mouseClick(feiler, Qt::LeftButton);
    QTest::mouseClick(annen, Qt::LeftButton);
    QCOMPARE(forsok, 2);
    QCOMPARE(neste, 1);
    QCOMPARE(svar.meldinger(),
             QStringList(2, QStringLiteral("Raden er endret av en annen bruker.")));
    QVERIFY(vindu.isVisible());
}

// A timer's handler that throws ends its own run only; the event loop runs the next one.
void TestVakt::tidtakerGarVidere() {
    Meldingssvar svar;
    QObject eier;
    bool neste = false;
    QTimer::singleShot(0, &eier, vakt([] { throw std::runtime_error("tidtaker"); }));
    QTimer::singleShot(10, &eier, [&] { neste = true; });
    QTRY_VERIFY(neste);
    QCOMPARE(svar.meldinger(), QStringList{QStringLiteral("Feil: tidtaker")});
}

// The program's application object: an exception that an unguarded handler lets through ends
// that event with one message, and the program runs on to its normal end.
void TestVakt::sisteNettIProgrammet() {
    QProcess p;
    p.start(QStringLiteral(SKOLE_NETTPROVE), {});
    QVERIFY(p.waitForFinished(Ventetak::kMs));
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
    const QStringList skrevet =
        QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QStringList venter{QStringLiteral("En uventet feil oppstod: Raden er endret av en annen "
                                            "bruker. Programmet fortsetter."),
                             QStringLiteral("ferdig")};
    QCOMPARE(skrevet, venter);
}
