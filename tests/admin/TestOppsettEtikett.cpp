/*
 * Drives the label and free-field pages of the settings dialog with synthetic focus and key
 * events, and checks both what the widgets show and what the database holds. Each test builds its
 * own Dokket, with a lambda that changes rows where needed, and then selects a page through
 * lbSystem. An edit is stored when its field loses focus or the page is left, so one of these must
 * happen before a test queries the table. The written form is global state, which the last test
 * puts back to BM.
 */
#include "TestOppsettEtikett.h"

#include "TestDb.h"
#include "TestDokket.h"
#include "TestMain.h"
#include "admin/FRMOppsett.h"
#include "admin/Registrering.h"
#include "admin/oppsett/SideEtikett.h"
#include "admin/oppsett/SideFrifelt.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Feltbredde.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QTest>

SKOLE_TEST(TestOppsettEtikett);

namespace {

using Dokket = DokketSkjema<TFRM_Oppsett, 6, &FRM_Oppsett>;

// Sends the event straight to the widget, so its handlers run even if the window is not active.
// The event can live on the stack because sendEvent() delivers it before returning and takes no
// ownership.
void fokus(QWidget* w, QEvent::Type type) {
    QFocusEvent e(type, Qt::TabFocusReason);
    QApplication::sendEvent(w, &e);
}

// The markers of the label drawing that are shown.
QStringList viste(const TSideEtikett& s) {
    QStringList ut;
    // isHidden() tells whether the marker itself is hidden, whereas isVisible() would also depend
    // on the page and the dialog being on screen. Markers are known only by the prefix "sh", so
    // another widget with such a name would be counted too.
    for (const QWidget* w : s.findChildren<QWidget*>())
        if (w->objectName().startsWith(QStringLiteral("sh")) && !w->isHidden())
            ut << w->objectName();
    return ut;
}

// Switches the dialog to the label page and returns it. The page is reached through the dialog in
// d, so the reference must not be used after d is gone.
TSideEtikett& visEtikett(Dokket& d) {
    d.skjema->lbSystem->setCurrentRow(TFRM_Oppsett::Etikett);
    return *d.skjema->etikett;
}

} // namespace

void TestOppsettEtikett::initTestCase() {
    RegistrerAdministrasjon();
}

// Entering a field shows its dimension in the drawing and hides the one shown before; fields
// without a dimension show none.
void TestOppsettEtikett::markorer() {
    Dokket d(ServerKind::Local);
    TSideEtikett& s = visEtikett(d);
    QCOMPARE(viste(s), QStringList());
    fokus(s.dtxtLappBredde, QEvent::FocusIn);
    QCOMPARE(viste(s), QStringList{"shLappBredde"});
    fokus(s.dtxtIndreToppmarg, QEvent::FocusIn);
    QCOMPARE(viste(s), QStringList{"shIndreToppmarg"});
    fokus(s.dtxtSkoleNavn, QEvent::FocusIn);
    QCOMPARE(viste(s), QStringList());
    // The list is already empty after dtxtSkoleNavn, so a measure field is entered in between;
    // otherwise the check box would have nothing to hide.
    fokus(s.dtxtToppmarg, QEvent::FocusIn);
    fokus(s.dchkVisRamme, QEvent::FocusIn);
    QCOMPARE(viste(s), QStringList());

    // Enter moves on like Tab, also from a check box.
    for (const auto& [fra, til] : {std::pair<QWidget*, QWidget*>{s.dtxtToppmarg, s.dtxtVenstremarg},
                                   {s.dtxtSkriftStorrelse, s.dchkVisRamme},
                                   {s.dchkVisRamme, s.dchkFetSkrift}}) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(fra, &enter);
        // The window's own focusWidget() is compared, since it is known even when the window is
        // not active and the application has no focus widget.
        QCOMPARE(s.window()->focusWidget(), til);
    }
}

// Measures show with two decimals and a decimal comma and are stored as numbers; a field left
// as it was shown starts no edit.
void TestOppsettEtikett::tall_data() {
    TestDb::addEngineColumn();
    TestDb::addEngineRows();
}

void TestOppsettEtikett::tall() {
    QFETCH_ENGINE(engine);
    Dokket d(engine, [](Database& db) {
        db.exec(QStringLiteral("UPDATE OppsettEtikett SET MargTopp = 5, LappBredde = 63.5, "
                               "FontStørrelse = 11 WHERE SkoleId = 1"));
    });
    TSideEtikett& s = visEtikett(d);
    // The format depends on the field: the measures 5 and 63.5 get two decimals, while the font
    // size 11 stays a whole number.
    QCOMPARE(s.dtxtToppmarg->text(), QStringLiteral("5,00"));
    QCOMPARE(s.dtxtLappBredde->text(), QStringLiteral("63,50"));
    QCOMPARE(s.dtxtSkriftStorrelse->text(), QStringLiteral("11"));
    // The field still reads "63,50" for the stored 63.5. Leaving it must count as no change, or
    // merely tabbing through would open an edit.
    fokus(s.dtxtLappBredde, QEvent::FocusOut);
    QVERIFY(!s.sqlOppsettEtikett.isEditing());

    s.dtxtToppmarg->setText(QStringLiteral("12,5"));
    fokus(s.dtxtToppmarg, QEvent::FocusOut);
    // A separate query shows that leaving the field stored the number and did not just change the
    // open dataset. The typed "12,5" is stored as 12.5, and the field is then rewritten as
    // "12,50".
    QCOMPARE(d.inn.db()
                 .scalar(QStringLiteral("SELECT MargTopp FROM OppsettEtikett WHERE SkoleId = 1"))
                 .toDouble(),
             12.5);
    QCOMPARE(s.dtxtToppmarg->text(), QStringLiteral("12,50"));
}

// The column count and the font size are whole numbers of at least 1; anything else, the
// emptied field too, is refused and the stored value shows again.
void TestOppsettEtikett::heltall_data() {
    QTest::addColumn<QString>("tekst");
    // Both columns start at 2, so 2 here means the entry is refused and another value means it is
    // accepted. The test reads the outcome from this, so a row with an accepted entry must not use
    // 2.
    QTest::addColumn<QVariant>("lagret");
    QTest::newRow("tom") << "" << QVariant(2);
    QTest::newRow("blank") << " " << QVariant(2);
    QTest::newRow("ord") << "tre" << QVariant(2);
    QTest::newRow("null") << "0" << QVariant(2);
    QTest::newRow("negativ") << "-5" << QVariant(2);
    QTest::newRow("desimal") << "2,5" << QVariant(2);
    QTest::newRow("heltall") << "3" << QVariant(3);
}

void TestOppsettEtikett::heltall() {
    QFETCH(QString, tekst);
    QFETCH(QVariant, lagret);
    Dokket d(ServerKind::Local, [](Database& db) {
        db.exec(QStringLiteral(
            "UPDATE OppsettEtikett SET AntKolonner = 2, FontStørrelse = 2 WHERE SkoleId = 1"));
    });
    TSideEtikett& s = visEtikett(d);
    QStringList meldinger;
    Dialogs::ScopedAnswerer svarer([&](const Dialogs::Question& q) {
        meldinger << q.text;
        return 1;
    });
    // dtxtSkoleNavn is the field for AntKolonner here; go by the column it is paired with, not by
    // its name.
    for (const auto& [felt, kolonne] : {std::pair{s.dtxtSkoleNavn, "AntKolonner"},
                                        std::pair{s.dtxtSkriftStorrelse, "FontStørrelse"}}) {
        felt->setText(tekst);
        fokus(felt, QEvent::FocusOut);
        const QVariant verdi =
            d.inn.db().scalar(QStringLiteral("SELECT %1 FROM OppsettEtikett WHERE SkoleId = 1")
                                  .arg(QString::fromUtf8(kolonne)));
        // toInt() would turn NULL into 0, so a NULL stored for an emptied field is caught first,
        // with the column named in the failure.
        QVERIFY2(!verdi.isNull(), kolonne);
        QCOMPARE(verdi.toInt(), lagret.toInt());
        // a refused entry stays typed in its field; the stored value stays
        QCOMPARE(felt->text(), lagret.toInt() == 2 ? tekst : lagret.toString());
    }
    // Each of the two fields gives one message when it refuses, so a refused row gives 2 and "3"
    // gives 0.
    QCOMPARE(meldinger.size(), lagret.toInt() == 2 ? 2 : 0);
}

// A school without its label row shows empty fields.
void TestOppsettEtikett::utenRad() {
    Dokket d(ServerKind::Local, [](Database& db) {
        db.exec(QStringLiteral("DELETE FROM OppsettEtikett WHERE SkoleId = 1"));
    });
    TSideEtikett& s = visEtikett(d);
    // A page that had not loaded would also show empty fields; the open dataset shows that the
    // query ran and found no row.
    QVERIFY(s.sqlOppsettEtikett.isOpen());
    QCOMPARE(s.dtxtLappBredde->text(), QString());
    QCOMPARE(s.dtxtSkoleNavn->text(), QString());
    QVERIFY(!s.dchkVisRamme->isChecked());
}

// A changed title is written when the page is left, and the school row other forms read
// follows.
void TestOppsettEtikett::frifelt_data() {
    TestDb::addEngineColumn();
    TestDb::addEngineRows();
}

void TestOppsettEtikett::frifelt() {
    QFETCH_ENGINE(engine);
    Dokket d(engine);
    TFRM_Oppsett& f = *d.skjema;
    f.lbSystem->setCurrentRow(TFRM_Oppsett::Frifelt);
    TSideFrifelt& s = *f.frifelt;
    QStringList felt;
    for (const DbEdit* e : s.findChildren<DbEdit*>())
        felt << e->objectName();
    // The names are collected, but only their number is compared, so adding or removing a field on
    // the page means changing this count.
    QCOMPARE(felt.size(), 14);
    DbEdit* tittel = s.felt(QStringLiteral("LererFriJaNei2Tittel"));
    QCOMPARE(Feltbredde::tastegrense(tittel), 50);
    tittel->setText(QStringLiteral("Har nøkkel"));
    // No focus event is sent in this test, so commit() hands over the typed text; the page change
    // that follows has it stored.
    QVERIFY(tittel->link().commit());
    f.lbSystem->setCurrentRow(TFRM_Oppsett::Lumo);
    QCOMPARE(d.inn.db()
                 .scalar(QStringLiteral("SELECT LererFriJaNei2Tittel FROM Skole WHERE Id = 1"))
                 .toString(),
             QStringLiteral("Har nøkkel"));
    QCOMPARE(DM_Skjema->TSkole.text(QStringLiteral("LererFriJaNei2Tittel")),
             QStringLiteral("Har nøkkel"));
    f.FormShow();
    QCOMPARE(tittel->text(), QStringLiteral("Har nøkkel"));
}

// The captions of the label and offline-file pages follow the school's written form.
void TestOppsettEtikett::nynorsk() {
    Dokket d(ServerKind::Local);
    TFRM_Oppsett& f = *d.skjema;
    // Finds a caption by object name, which must belong to a child of the dialog. Labels are read
    // directly and other widgets through their "text" property, so their types need not be known
    // here.
    const auto tekst = [&](const char* navn) {
        const QWidget* w = f.findChild<QWidget*>(QString::fromUtf8(navn));
        if (const auto* l = qobject_cast<const QLabel*>(w))
            return l->text();
        return w->property("text").toString();
    };
    // The global is set before FormShow() because the captions are put in the active form when the
    // dialog is shown; changing it alone is not enough.
    AktivMalform = QStringLiteral("NN");
    f.FormShow();
    QCOMPARE(tekst("lblAntKolonner"), QStringLiteral("Talet på kolonner:"));
    QCOMPARE(tekst("lblLappHoyde"), QStringLiteral("Lapp høgde:"));
    QCOMPARE(tekst("dchkFetSkrift"), QStringLiteral("Feit skrift"));
    QCOMPARE(tekst("pnlLumoLerer"), QStringLiteral("Velj lærar"));
    QCOMPARE(tekst("lblLumoFraSti"), QStringLiteral("Frå sti:"));
    AktivMalform = QStringLiteral("BM");
    f.FormShow();
    QCOMPARE(tekst("lblAntKolonner"), QStringLiteral("Ant. kolonner:"));
    QCOMPARE(tekst("lblLumoFraSti"), QStringLiteral("Fra sti:"));
}
