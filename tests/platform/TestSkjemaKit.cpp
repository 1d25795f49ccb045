#include "TestSkjemaKit.h"

#include "platform/ui/CaptionTable.h"
#include "platform/ui/Malform.h"
#include "platform/ui/QtNorsk.h"

#include "TestMain.h"
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTranslator>

SKOLE_TEST(TestSkjemaKit);

void TestSkjemaKit::malformFromCode_data() {
    QTest::addColumn<QString>("kode");
    QTest::addColumn<bool>("nynorsk");
    QTest::addColumn<bool>("navngitt"); // the code names a written form
    QTest::newRow("NN") << "NN" << true << true;
    QTest::newRow("lower case") << "nn" << true << true;
    QTest::newRow("blanks around") << " NN " << true << true;
    QTest::newRow("BM") << "BM" << false << true;
    QTest::newRow("BM lower case, blanks around") << " bm " << false << true;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("one letter") << "N" << false << false;
    QTest::newRow("longer") << "NNO" << false << false;
}

void TestSkjemaKit::malformFromCode() {
    QFETCH(QString, kode);
    QFETCH(bool, nynorsk);
    QFETCH(bool, navngitt);
    const Malform m = malformFraKode(kode);
    QCOMPARE(m == Malform::Nynorsk, nynorsk);
    // Only a code that names a form gives one when the caller has a fallback of its own.
    QCOMPARE(malformOmKode(kode), navngitt ? std::optional(m) : std::nullopt);
    // The stored code round-trips.
    QCOMPARE(malformFraKode(malformKode(m)), m);
    QCOMPARE(malformKode(m), nynorsk ? QStringLiteral("NN") : QStringLiteral("BM"));
}

namespace {

// A form with one control of each kind the table captions.
struct Skjema {
    QWidget rot;
    QLabel* etikett = new QLabel(&rot);
    QPushButton* knapp = new QPushButton(&rot);
    QGroupBox* gruppe = new QGroupBox(&rot);
    QTabWidget* faner = new QTabWidget(&rot);
    QWidget* side = new QWidget;
    QMenu* meny = new QMenu(&rot);
    QAction* valg = new QAction(&rot);

    Skjema() {
        rot.setObjectName(QStringLiteral("FRM_Prove"));
        etikett->setObjectName(QStringLiteral("lblNavn"));
        knapp->setObjectName(QStringLiteral("btnLagre"));
        gruppe->setObjectName(QStringLiteral("grpValg"));
        side->setObjectName(QStringLiteral("SideElever"));
        faner->addTab(side, QString());
        meny->setObjectName(QStringLiteral("mnuFil"));
        valg->setObjectName(QStringLiteral("actSkrivUt"));
    }
};

const CaptionTable kTabell{
    {"FRM_Prove", "Prøveskjema", "Prøveskjema"},
    {"lblNavn", "Navn:", "Namn:"},
    {"btnLagre", "Lagre", "Lagra"},
    {"grpValg", " Valg ", " Val "},
    {"SideElever", "Elever", "Elevar"},
    {"SideElever", "Barn", "Born", "BH"},
    {"mnuFil", "Fil", "Fil"},
    {"actSkrivUt", "Skriv ut", "Skriv ut"},
    {"lblBortflyttet", "Borte", "Borte"},
};

} // namespace

void TestSkjemaKit::captionTableApplies() {
    Skjema s;
    for (Malform m : {Malform::Bokmal, Malform::Nynorsk}) {
        const bool nn = m == Malform::Nynorsk;
        // A row whose control was renamed or removed is reported, the others applied.
        QCOMPARE(kTabell.apply(&s.rot, m), QStringList{QStringLiteral("lblBortflyttet")});
        QCOMPARE(s.rot.windowTitle(), QStringLiteral("Prøveskjema"));
        QCOMPARE(s.etikett->text(), nn ? QStringLiteral("Namn:") : QStringLiteral("Navn:"));
        QCOMPARE(s.knapp->text(), nn ? QStringLiteral("Lagra") : QStringLiteral("Lagre"));
        QCOMPARE(s.gruppe->title(), nn ? QStringLiteral(" Val ") : QStringLiteral(" Valg "));
        QCOMPARE(s.faner->tabText(0), nn ? QStringLiteral("Elevar") : QStringLiteral("Elever"));
        QCOMPARE(s.meny->title(), QStringLiteral("Fil"));
        QCOMPARE(s.valg->text(), QStringLiteral("Skriv ut"));
    }
    QCOMPARE(kTabell.text(u"ukjent", Malform::Bokmal), QString());
    QVERIFY(kTabell.contains(u"SideElever"));
    QCOMPARE(kTabell.names().count(QStringLiteral("SideElever")), 1);
}

void TestSkjemaKit::captionTableVariant() {
    Skjema s;
    // The variant row wins for its variant, wherever it stands in the table; any other
    // variant, or none, gets the plain row.
    kTabell.apply(&s.rot, Malform::Nynorsk, u"BH");
    QCOMPARE(s.faner->tabText(0), QStringLiteral("Born"));
    QCOMPARE(s.etikett->text(), QStringLiteral("Namn:"));
    kTabell.apply(&s.rot, Malform::Bokmal, u"GR");
    QCOMPARE(s.faner->tabText(0), QStringLiteral("Elever"));
    QCOMPARE(kTabell.text(u"SideElever", Malform::Bokmal, u"BH"), QStringLiteral("Barn"));
    QCOMPARE(kTabell.text(u"SideElever", Malform::Bokmal), QStringLiteral("Elever"));
}

void TestSkjemaKit::norwegianStandardButtons() {
    QMessageBox boks;
    boks.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel |
                            QMessageBox::Retry);
    NorskeKnapper(boks);
    QCOMPARE(boks.button(QMessageBox::Yes)->text(), QStringLiteral("Ja"));
    QCOMPARE(boks.button(QMessageBox::No)->text(), QStringLiteral("Nei"));
    QCOMPARE(boks.button(QMessageBox::Cancel)->text(), QStringLiteral("Avbryt"));
    QCOMPARE(boks.button(QMessageBox::Retry)->text(), QStringLiteral("Prøv på nytt"));
}

void TestSkjemaKit::qtTranslationsInNorwegian() {
    QVERIFY2(LastQtNorsk(*qApp), "Qt's Norwegian translation is not installed");
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    auto* knapper = dialog.findChild<QDialogButtonBox*>();
    QVERIFY(knapper);
    QString avbryt = knapper->button(QDialogButtonBox::Cancel)->text();
    // The translation is the program's for the rest of its run; this test leaves Qt's own.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    QCOMPARE(avbryt.remove(u'&'), QStringLiteral("Avbryt"));
}
