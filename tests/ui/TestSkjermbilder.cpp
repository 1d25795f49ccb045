#include "TestSkjermbilder.h"

#include "TestInnlogging.h"
#include "TestMain.h"
#include "app/Registrering.h"
#include "core/mainwindow/FRMHoved.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/QtNorsk.h"
#include "platform/ui/Skjermsjekk.h"
#include "tools/tour/Omvisning.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

SKOLE_TEST(TestSkjermbilder);

using Skjermsjekk::Slag;

namespace {

// A caption table of the kind every form holds, so the other-form check has both forms to go by.
const CaptionTable kProve{
    {"lblForesatte", "Elevenes foresatte", "Elevane sine føresette"},
    {"lblAdresse", "Skolens adresse", "Skulen si adresse"},
};

QList<int> slagIVindu(QWidget& vindu, Malform malform) {
    vindu.show();
    QCoreApplication::processEvents();
    QList<int> ut;
    for (const Skjermsjekk::Funn& f : Skjermsjekk::sjekk(vindu, malform))
        ut << int(f.slag);
    return ut;
}

} // namespace

void TestSkjermbilder::initTestCase() {
    RegistrerAlleSkjemaer();
    LastQtNorsk(*qApp);
    CaptionTable::learnPairsAsShown();
}

void TestSkjermbilder::sjekkenFinner_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("bredde");
    QTest::addColumn<bool>("avkrysning");
    QTest::addColumn<int>("malform");
    QTest::addColumn<QList<int>>("funn");
    const int bm = int(Malform::Bokmal);
    const int nn = int(Malform::Nynorsk);
    QTest::newRow("plass nok") << "Elever" << 200 << false << bm << QList<int>{};
    QTest::newRow("klippet etikett")
        << "Fødselsnummer og adresse" << 40 << false << bm << QList<int>{int(Slag::Klippet)};
    QTest::newRow("klippet avkrysning")
        << "Vis de som har sluttet" << 60 << true << bm << QList<int>{int(Slag::Klippet)};
    QTest::newRow("engelsk") << "Date Modified" << 300 << false << bm
                             << QList<int>{int(Slag::Engelsk)};
    QTest::newRow("engelsk ord i setning")
        << "Trykk Cancel" << 300 << false << bm << QList<int>{int(Slag::Engelsk)};
    QTest::newRow("norsk ord som ligner")
        << "Filnavn og Typer" << 300 << false << bm << QList<int>{};
    QTest::newRow("nynorsk under bokmål")
        << "Elevane sine føresette" << 300 << false << bm << QList<int>{int(Slag::Malform)};
    QTest::newRow("bokmål under nynorsk")
        << "&Skolens adresse" << 300 << true << nn << QList<int>{int(Slag::Malform)};
    QTest::newRow("nynorsk under nynorsk")
        << "Skulen si adresse" << 300 << false << nn << QList<int>{};
}

void TestSkjermbilder::sjekkenFinner() {
    QFETCH(QString, tekst);
    QFETCH(int, bredde);
    QFETCH(bool, avkrysning);
    QFETCH(int, malform);
    QFETCH(QList<int>, funn);
    QWidget vindu;
    vindu.resize(400, 100);
    QWidget* kontroll = avkrysning ? static_cast<QWidget*>(new QCheckBox(tekst, &vindu))
                                   : static_cast<QWidget*>(new QLabel(tekst, &vindu));
    kontroll->setGeometry(10, 10, bredde, 30);
    QCOMPARE(slagIVindu(vindu, Malform(malform)), funn);
}

void TestSkjermbilder::alleVinduer_data() {
    QTest::addColumn<int>("malform");
    QTest::newRow("bokmål") << int(Malform::Bokmal);
    QTest::newRow("nynorsk") << int(Malform::Nynorsk);
}

// Every form, page and dialog the main window reaches, on the template database.
void TestSkjermbilder::alleVinduer() {
    QFETCH(int, malform);
    TestInnlogging::Innlogget innlogget(ServerKind::Local);
    innlogget.db().exec(QStringLiteral("UPDATE Skole SET Malform = ?"),
                        {malformKode(Malform(malform))});
    innlogget.db().exec(QStringLiteral("UPDATE Lerer SET Eksamen = TRUE WHERE Id = 1"));
    innlogget.loggPaa();
    TFRM_Hoved& hoved = innlogget.hovedvindu();
    Omvisning::Valg valg;
    valg.malform = Malform(malform);
    const QList<Omvisning::Vindu> vinduer = Omvisning::kjor(hoved, valg);
    QVERIFY2(vinduer.size() > 30, qPrintable(QString::number(vinduer.size())));
    const QStringList funn = Omvisning::rapport(vinduer);
    QVERIFY2(funn.isEmpty(), qPrintable(u'\n' + funn.join(u'\n')));
}
