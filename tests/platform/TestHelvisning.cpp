#include "TestHelvisning.h"

#include "TestMain.h"
#include "platform/ui/Helvisning.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

SKOLE_TEST(TestHelvisning);

void TestHelvisning::cleanup() {
    QApplication::setApplicationDisplayName(QString());
}

void TestHelvisning::tittelenVisesHel_data() {
    QTest::addColumn<QString>("slag");
    QTest::addColumn<QString>("tittel");
    QTest::addColumn<QString>("program");
    const QString installasjon = QStringLiteral("Installasjonsveiviser for Orv Skole");
    const QString orv = QStringLiteral("Orv Skole");
    QTest::newRow("meldingsboks i installasjonen")
        << "boks"
        << "Oppdateringsfeil - skrivebeskyttet installasjon" << installasjon;
    QTest::newRow("spørsmål i installasjonen") << "boks"
                                               << "Avbryte installasjonsveiviseren" << installasjon;
    QTest::newRow("meldingsboks med programmets navn") << "boks" << orv << orv;
    QTest::newRow("dialog med kort innhold") << "dialog"
                                             << "Endre passord" << orv;
    QTest::newRow("dialog med fast størrelse") << "fast"
                                               << "Sideoppsett" << orv;
    QTest::newRow("dialog uten layout") << "uten layout"
                                        << "Lag passord" << orv;
}

// Shown as the program shows them, each window is as wide as its title and the program's
// name after it need in the title bar's bold font, besides the frame's buttons.
void TestHelvisning::tittelenVisesHel() {
    QFETCH(QString, slag);
    QFETCH(QString, tittel);
    QFETCH(QString, program);
    QApplication::setApplicationDisplayName(program);
    std::unique_ptr<QDialog> vindu;
    if (slag == u"boks") {
        vindu = std::make_unique<QMessageBox>(QMessageBox::Warning, tittel, QStringLiteral("Nei."),
                                              QMessageBox::Ok);
    } else {
        vindu = std::make_unique<QDialog>();
        vindu->setWindowTitle(tittel);
        if (slag != u"uten layout")
            (new QVBoxLayout(vindu.get()))->addWidget(new QLabel(QStringLiteral("Ja")));
        if (slag == u"fast")
            vindu->setFixedSize(120, 60);
        else if (slag == u"uten layout")
            vindu->resize(100, 50);
    }
    vindu->show();
    QVERIFY(QTest::qWaitForWindowExposed(vindu.get()));
    const QString vist = tittel == program ? tittel : tittel + QStringLiteral(" \u2014 ") + program;
    QCOMPARE(Helvisning::vistTittel(*vindu), vist);
    QFont fet = vindu->font();
    fet.setBold(true);
    const int trenger = QFontMetrics(fet).horizontalAdvance(vist) + 100;
    QVERIFY2(vindu->width() >= std::min(trenger, vindu->screen()->availableGeometry().width()),
             qPrintable(QStringLiteral("%1 < %2").arg(vindu->width()).arg(trenger)));
}

void TestHelvisning::nedtrekkslistenVisesHel_data() {
    QTest::addColumn<bool>("redigerbar");
    QTest::addColumn<int>("antall");
    QTest::addColumn<int>("lengde"); // of the widest entry, in characters
    QTest::newRow("fast liste") << false << 3 << 40;
    QTest::newRow("redigerbar liste") << true << 3 << 40;
    QTest::newRow("lang liste med rullefelt") << false << 40 << 40;
    QTest::newRow("bredere enn skjermen") << true << 3 << 400;
}

// A narrow list opens as wide as its widest entry, never wider than the screen and never
// outside it.
void TestHelvisning::nedtrekkslistenVisesHel() {
    QFETCH(bool, redigerbar);
    QFETCH(int, antall);
    QFETCH(int, lengde);
    QWidget vindu;
    auto* liste = new QComboBox(&vindu);
    liste->setEditable(redigerbar);
    liste->addItem(QStringLiteral("FU: ") + QString(lengde, u'm'));
    for (int i = 1; i < antall; ++i)
        liste->addItem(QStringLiteral("GF: %1").arg(i));
    liste->setGeometry(10, 10, 50, 24);
    vindu.resize(200, 60);
    vindu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vindu));
    liste->showPopup();
    QAbstractItemView* visning = liste->view();
    QTRY_VERIFY(visning->isVisible());
    const QWidget* flate = visning->window();
    const QRect skjerm = flate->screen()->availableGeometry();
    QVERIFY(flate->geometry().left() >= skjerm.left());
    QVERIFY(flate->geometry().right() <= skjerm.right());
    const int trenger = visning->sizeHintForColumn(0);
    QVERIFY2(visning->viewport()->width() >= trenger || flate->width() == skjerm.width(),
             qPrintable(QStringLiteral("%1 < %2").arg(visning->viewport()->width()).arg(trenger)));
    liste->hidePopup();
}
