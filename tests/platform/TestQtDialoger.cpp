#include "TestQtDialoger.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/QtNorsk.h"

#include "TestMain.h"
#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

#include <memory>

SKOLE_TEST(TestQtDialoger);

namespace {

QString utenSnarvei(QString tekst) {
    return tekst.remove(u'&');
}

// The texts of the file dialog, a text field's menu and a folder's type that differ between
// the written forms.
QStringList filDialogTekster(const QString& mappe) {
    QFileDialog fil(nullptr, QString(), mappe);
    fil.setOption(QFileDialog::DontUseNativeDialog);
    fil.setAcceptMode(QFileDialog::AcceptSave);
    const auto* tre = fil.findChild<QTreeView*>(QStringLiteral("treeView"));
    const auto* knapper = fil.findChild<QDialogButtonBox*>();
    QLineEdit felt;
    const std::unique_ptr<QMenu> meny(felt.createStandardContextMenu());
    return {fil.windowTitle(),
            fil.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text(),
            utenSnarvei(fil.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text()),
            tre->model()->headerData(0, Qt::Horizontal).toString(),
            tre->model()->headerData(3, Qt::Horizontal).toString(),
            utenSnarvei(knapper->button(QDialogButtonBox::Save)->text()),
            utenSnarvei(meny->actions().value(0)->text().section(u'\t', 0, 0)),
            QAbstractFileIconProvider().type(QFileInfo(mappe))};
}

// The print dialog's group titles, sorted.
QString utskriftsgrupper() {
    QPrinter skriver;
    QPrintDialog utskrift(&skriver);
    QStringList grupper;
    for (const QGroupBox* g : utskrift.findChildren<QGroupBox*>())
        grupper << g->title();
    grupper.sort();
    return grupper.join(u'|');
}

} // namespace

void TestQtDialoger::cleanupTestCase() {
    // The translation is the program's for the rest of its run; the tests after these get Qt's own.
    for (QTranslator* t : qApp->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

void TestQtDialoger::textsFollowWrittenForm_data() {
    QTest::addColumn<Malform>("malform");
    QTest::addColumn<QStringList>("tekster");
    QTest::addColumn<QString>("utskrift");
    const QStringList bokmal{"Lagre som",   "Søk i:", "Filnavn:", "Navn",
                             "Sist endret", "Lagre",  "Angre",    "Mappe"};
    const QStringList nynorsk{"Lagra som",  "Leit i:", "Filnamn:", "Namn",
                              "Sist endra", "Lagra",   "Angra",    "Mappe"};
    const QString bokmalUtskrift =
        "Fargemodus|Skriver|Tosidig utskrift|Utskriftsinnstillinger|Utskriftsområde";
    const QString nynorskUtskrift =
        "Fargemodus|Skrivar|Tosidig utskrift|Utskriftsområde|Utskriftsval";
    // In this order: each row switches from the written form of the row before.
    QTest::newRow("Bokmål") << Malform::Bokmal << bokmal << bokmalUtskrift;
    QTest::newRow("to Nynorsk") << Malform::Nynorsk << nynorsk << nynorskUtskrift;
    QTest::newRow("back to Bokmål") << Malform::Bokmal << bokmal << bokmalUtskrift;
    QTest::newRow("Nynorsk again") << Malform::Nynorsk << nynorsk << nynorskUtskrift;
}

void TestQtDialoger::textsFollowWrittenForm() {
    QFETCH(Malform, malform);
    QFETCH(QStringList, tekster);
    QFETCH(QString, utskrift);
    QVERIFY2(VelgQtMalform(malform) == malform, "Qt's Nynorsk translation is not installed");
    QTemporaryDir mappe;
    QCOMPARE(filDialogTekster(mappe.path()), tekster);
    QCOMPARE(utskriftsgrupper(), utskrift);
    // The other written form's translation is gone, also for texts this one has none of.
    const QString rod = QCoreApplication::translate("QColorDialog", "&Red:");
    QCOMPARE(rod, malform == Malform::Nynorsk ? QStringLiteral("&Raud:") : QStringLiteral("&Red:"));
    // Switching replaces the translators; it doesn't pile them up.
    QCOMPARE(qApp->findChildren<QTranslator*>().size(), malform == Malform::Nynorsk ? 2 : 1);
}

void TestQtDialoger::fileDialogFitsItsColumns() {
    // A backup of 233 MiB (sparse, so it takes no room) and a folder beside it.
    QTemporaryDir mappe;
    QFile stor(mappe.filePath(QStringLiteral("Sikkerhetskopi 2026-12-15.zip")));
    QVERIFY(stor.open(QIODevice::WriteOnly) && stor.resize(qint64{233} * 1024 * 1024 + 456789));
    stor.close();
    QVERIFY(QDir(mappe.path()).mkdir(QStringLiteral("Arkiv")));

    QFileDialog dialog(nullptr, QStringLiteral("Lagre sikkerhetskopi"), mappe.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    // Narrower than their texts, as a header state Qt saved from an earlier dialog may leave them.
    auto* tre = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    for (int kolonne = 1; kolonne <= 3; ++kolonne)
        tre->header()->resizeSection(kolonne, 30);
    const Dialogs::ScopedAnswerer vis([&dialog](const Dialogs::Question&) {
        dialog.show();
        return 0;
    });
    Dialogs::execModal(dialog);

    QTRY_COMPARE(tre->model()->rowCount(tre->rootIndex()), 2);
    const QAbstractItemView& visning = *tre;
    for (int kolonne = 1; kolonne <= 3; ++kolonne)
        QTRY_VERIFY2(tre->header()->sectionSize(kolonne) >= visning.sizeHintForColumn(kolonne),
                     qPrintable(tre->model()->headerData(kolonne, Qt::Horizontal).toString()));
    const QSize skjerm = dialog.screen()->availableGeometry().size();
    QVERIFY(dialog.width() >= std::min(900, skjerm.width()));
    QVERIFY(dialog.height() >= std::min(520, skjerm.height()));
    // Every column is in view, without scrolling sideways, and so are the names of the places.
    QTRY_COMPARE(tre->horizontalScrollBar()->maximum(), 0);
    const auto* steder = dialog.findChild<QListView*>(QStringLiteral("sidebar"));
    QVERIFY(steder->viewport()->width() >=
            static_cast<const QAbstractItemView*>(steder)->sizeHintForColumn(0));
}
