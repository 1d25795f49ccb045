#include "TestSkjermbilder.h"

#include "TestInnlogging.h"
#include "TestMain.h"
#include "app/Registrering.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/QtNorsk.h"
#include "platform/ui/Skjermsjekk.h"
#include "tools/tour/Omvisning.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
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

// What keeps the open drop-down of `liste` from showing its widest entry whole, within the
// screen; empty when nothing does.
QString listeMangel(QComboBox& liste) {
    liste.showPopup();
    QCoreApplication::processEvents();
    QAbstractItemView* visning = liste.view();
    const QWidget* flate = visning->window();
    const QRect skjerm = flate->screen()->availableGeometry();
    const int trenger = visning->sizeHintForColumn(liste.modelColumn());
    const int har = visning->viewport()->width();
    QString mangel;
    if (flate->geometry().left() < skjerm.left() || flate->geometry().right() > skjerm.right())
        mangel = QStringLiteral("listen går utenfor skjermen");
    else if (har < trenger && flate->width() < skjerm.width())
        mangel = QStringLiteral("listen trenger %1 px, har %2").arg(trenger).arg(har);
    liste.hidePopup();
    QCoreApplication::processEvents();
    return mangel;
}

} // namespace

void TestSkjermbilder::initTestCase() {
    // As the program: the window manager writes its name after every window's title.
    QApplication::setApplicationDisplayName(QString::fromUtf8(kProgNavn));
    RegistrerAlleSkjemaer();
    LastQtNorsk(*qApp);
    CaptionTable::learnPairsAsShown();
}

void TestSkjermbilder::sjekkenFinner_data() {
    QTest::addColumn<QString>("kontroll");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("bredde");
    QTest::addColumn<int>("malform");
    QTest::addColumn<QList<int>>("funn");
    const int bm = int(Malform::Bokmal);
    const int nn = int(Malform::Nynorsk);
    const QString etikett = QStringLiteral("etikett");
    const QString avkrysning = QStringLiteral("avkrysning");
    QTest::newRow("plass nok") << etikett << "Elever" << 200 << bm << QList<int>{};
    QTest::newRow("klippet etikett")
        << etikett << "Fødselsnummer og adresse" << 40 << bm << QList<int>{int(Slag::Klippet)};
    QTest::newRow("klippet avkrysning")
        << avkrysning << "Vis de som har sluttet" << 60 << bm << QList<int>{int(Slag::Klippet)};
    QTest::newRow("engelsk") << etikett << "Date Modified" << 300 << bm
                             << QList<int>{int(Slag::Engelsk)};
    QTest::newRow("engelsk ord i setning")
        << etikett << "Trykk Cancel" << 300 << bm << QList<int>{int(Slag::Engelsk)};
    QTest::newRow("norsk ord som ligner")
        << etikett << "Filnavn og Typer" << 300 << bm << QList<int>{};
    QTest::newRow("nynorsk under bokmål")
        << etikett << "Elevane sine føresette" << 300 << bm << QList<int>{int(Slag::Malform)};
    QTest::newRow("bokmål under nynorsk")
        << avkrysning << "&Skolens adresse" << 300 << nn << QList<int>{int(Slag::Malform)};
    QTest::newRow("nynorsk under nynorsk")
        << etikett << "Skulen si adresse" << 300 << nn << QList<int>{};
    QTest::newRow("knapp uten tekst og bilde") << "verktøyknapp"
                                               << "" << 60 << bm << QList<int>{int(Slag::Tom)};
    QTest::newRow("tittelknapp uten bilde") << "tittelknapp"
                                            << "EKSAMEN" << 200 << bm << QList<int>{int(Slag::Tom)};
    QTest::newRow("avkrysning uten tekst") << avkrysning << "" << 60 << bm << QList<int>{};
    QTest::newRow("pil") << "pil"
                         << "" << 60 << bm << QList<int>{};
}

void TestSkjermbilder::sjekkenFinner() {
    QFETCH(QString, kontroll);
    QFETCH(QString, tekst);
    QFETCH(int, bredde);
    QFETCH(int, malform);
    QFETCH(QList<int>, funn);
    QWidget vindu;
    vindu.resize(400, 100);
    QWidget* w = nullptr;
    if (kontroll == u"etikett") {
        w = new QLabel(tekst, &vindu);
    } else if (kontroll == u"avkrysning") {
        w = new QCheckBox(tekst, &vindu);
    } else {
        auto* knapp = new QToolButton(&vindu);
        knapp->setText(tekst);
        if (kontroll == u"tittelknapp")
            knapp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        if (kontroll == u"pil")
            knapp->setArrowType(Qt::DownArrow);
        w = knapp;
    }
    w->setGeometry(10, 10, bredde, 30);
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
    QStringList lister;
    int antallLister = 0;
    valg.ved = [&](const QString& navn, QWidget& vindu) {
        for (QComboBox* liste : vindu.findChildren<QComboBox*>())
            if (liste->isVisible() && liste->isEnabled() && liste->count() > 0) {
                ++antallLister;
                const QString mangel = listeMangel(*liste);
                if (!mangel.isEmpty())
                    lister << navn + QStringLiteral(": ") + liste->objectName() + u' ' + mangel;
            }
    };
    const QList<Omvisning::Vindu> vinduer = Omvisning::kjor(hoved, valg);
    QVERIFY2(vinduer.size() > 30, qPrintable(QString::number(vinduer.size())));
    const QStringList funn = Omvisning::rapport(vinduer);
    QVERIFY2(funn.isEmpty(), qPrintable(u'\n' + funn.join(u'\n')));
    QVERIFY2(antallLister > 20, qPrintable(QString::number(antallLister)));
    lister.removeDuplicates();
    QVERIFY2(lister.isEmpty(), qPrintable(u'\n' + lister.join(u'\n')));
}
