/*
 * Drives the lookup lists for remarks, dialling codes and guardians as a user would, and checks
 * both the answer and what is left behind. The calls that open a list are modal, so each test
 * first sets up a callback that chooses a row and clicks a button while the dialog is open. The
 * checks after the call then compare the returned number, the global choice or the field the list
 * was to fill. Cancelling has to leave the earlier value in place.
 */
#include "TestFRMOppslagDiverse.h"

#include "TestDb.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestOppslagsliste.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/text/NorwegianText.h"
#include "pupils/FRMElevMerknad.h"
#include "pupils/FRMKarakter.h"
#include "pupils/FRMOppslagFregForesatte.h"
#include "pupils/FRMOppslagMerknad.h"
#include "pupils/FRMOppslagRetningsnummer.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

SKOLE_TEST(TestFRMOppslagDiverse);

using TestInnlogging::Innlogget;

// Qt Test calls this after every data row as well as after every test function, also when a check
// failed, so one row's globals don't carry over to the next.
void TestFRMOppslagDiverse::cleanup() {
    NullstillGlobaleData();
}

// An empty kode stands for a click on Avbryt. svar is the number the call must return: 2 for the
// record VMM02, -1 when nothing was chosen.
void TestFRMOppslagDiverse::merknad_data() {
    QTest::addColumn<QString>("kode");
    QTest::addColumn<int>("svar");
    QTest::newRow("Ok on a remark") << "VMM02" << 2;
    QTest::newRow("Avbryt") << "" << -1;
}

void TestFRMOppslagDiverse::merknad() {
    QFETCH(QString, kode);
    QFETCH(int, svar);
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    const OppslagslisterIBruk lister;
    Velger velger([&](QDialog&) {
        if (kode.isEmpty()) {
            FRM_OppslagMerknad->btnAvbryt->click();
            return;
        }
        // Ok answers for the current record, so the list has to stand on the wanted code before
        // the click.
        QVERIFY(DM_Skjema->sqlMerknad.locate(QStringLiteral("Kode"), kode));
        FRM_OppslagMerknad->btnOk->click();
    });
    QCOMPARE(VisOppslagMerknad(), svar);
    QCOMPARE(velger.dialoger, QStringList{"FRM_OppslagMerknad"});
}

void TestFRMOppslagDiverse::merknadForanMerknaddialogen_data() {
    TestDb::addEngineRows();
}

// "Sett inn merknad" in the pupil-remark dialog (modal, on top) opens the remark-code list as
// the dialog's own window, in front of it; the list was made by the main window before.
void TestFRMOppslagDiverse::merknadForanMerknaddialogen() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    inn.loggPaa();
    const OppslagslisterIBruk lister;
    // Holds the owner window at each opening, in order, so that the first and second openings can
    // be compared.
    QList<QWidget*> eiere;
    Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
        if (q.kind != u"dialog")
            return 1;
        // window() climbs to the top-level window, so the check holds whether the list's parent is
        // that window or a widget inside it.
        eiere << q.dialog->parentWidget()->window();
        FRM_OppslagMerknad->btnAvbryt->click();
        return FRM_OppslagMerknad->result();
    });
    QWidget& hoved = inn.hovedvindu();
    hoved.show();
    hoved.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&hoved));
    QCOMPARE(VisOppslagMerknad(), -1);

    TFRM_ElevMerknad dialog(&hoved);
    QVERIFY(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // show() doesn't block the way exec() does, so the modality is set by hand, and before
    // showing, to get the state a modal dialog would have.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QCOMPARE(QApplication::activeModalWidget(), &dialog);
    QTest::mouseClick(dialog.btnMerknad, Qt::LeftButton);
    // A list that kept its first owner would give the main window twice.
    QCOMPARE(eiere, QList<QWidget*>({&hoved, &dialog}));
    dialog.hide();
}

void TestFRMOppslagDiverse::retningsnummer_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("sok");
    QTest::addColumn<bool>("avbryt");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("start of a name, any case") << "s" << false;
        rad("every country") << "" << false;
        rad("no match") << "zzz" << false;
        // As a wildcard in a LIKE pattern this would match every country; the test expects no
        // rows.
        rad("percent is a letter") << "%" << false;
        // The search finds rows, so there is a choice for Avbryt to discard.
        rad("Avbryt") << "s" << true;
    });
}

void TestFRMOppslagDiverse::retningsnummer() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, sok);
    QFETCH(bool, avbryt);
    Innlogget inn(engine);
    inn.loggPaa();
    const OppslagslisterIBruk lister;
    const int alle = inn.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Retningsnummer")).toInt();
    QStringList land;
    QString forste;
    int forVisning = 0;
    Velger velger([&](QDialog&) {
        TFRM_OppslagRetningsnummer& liste = *FRM_OppslagRetningsnummer;
        forVisning = liste.sql.rowCount();
        liste.txtSok->setText(sok);
        liste.btnSokClick();
        // The names are copied while the dialog is open, because the form is gone once the call
        // returns.
        for (int rad = 0; rad < liste.sql.rowCount(); ++rad)
            land << liste.sql.valueAt(rad, QStringLiteral("Land")).toString();
        forste = liste.sql.text(QStringLiteral("Kode"));
        (avbryt ? liste.btnAvbryt : liste.btnOK)->click();
    });
    // A single record holding "+1" makes an untouched field easy to tell from one that was filled
    // or emptied.
    Dataset telefon;
    telefon.defineFields({{QStringLiteral("TelefonKode"), FieldType::Memo, 0, {}}});
    telefon.open();
    telefon.insert();
    telefon.setValue(QStringLiteral("TelefonKode"), QStringLiteral("+1"));
    telefon.post();
    VisOppslagRetningsnummer(telefon, QStringLiteral("TelefonKode"));

    QCOMPARE(forVisning, alle);
    QVERIFY(FRM_OppslagRetningsnummer.isNull()); // one use
    for (const QString& navn : land)
        QVERIFY2(navn.startsWith(sok, Qt::CaseInsensitive), qPrintable(navn));
    // The order is the engine's; SQLite's is ours to check against.
    for (int i = 1; engine == ServerKind::Local && i < land.size(); ++i)
        QVERIFY2(NorwegianText::compare(land[i - 1], land[i]) <= 0, qPrintable(land[i]));
    if (sok.isEmpty())
        QCOMPARE(land.size(), alle);
    else if (sok == u"s")
        QVERIFY(land.size() > 5);
    else
        QVERIFY(land.isEmpty());
    // With "s" and OK the first code found goes to both places. With "zzz" and OK, or "s" and
    // Avbryt, the global is empty and the field keeps "+1".
    const bool valgt = !avbryt && !land.isEmpty();
    QCOMPARE(ValgtRetningsnummer, valgt ? forste : QString());
    QCOMPARE(telefon.text(QStringLiteral("TelefonKode")), valgt ? forste : QStringLiteral("+1"));
}

// velg is a row counted from 0, with -1 for no choice, while svar is the number given to LeggTil.
// Row 1 is therefore F2 and answers 2.
void TestFRMOppslagDiverse::fregForesatte_data() {
    QTest::addColumn<int>("velg");
    QTest::addColumn<QString>("knapp");
    QTest::addColumn<int>("svar");
    QTest::addColumn<int>("valgtEtter");
    QTest::newRow("Ok on F2") << 1 << "btnOk" << 2 << 2;
    QTest::newRow("Ok on F1") << 0 << "btnOk" << 1 << 1;
    QTest::newRow("Ok without a choice") << -1 << "btnOk" << -1 << -1;
    QTest::newRow("Avbryt after F2") << 1 << "btmAvbryt" << -1 << -1;
}

void TestFRMOppslagDiverse::fregForesatte() {
    QFETCH(int, velg);
    QFETCH(QString, knapp);
    QFETCH(int, svar);
    QFETCH(int, valgtEtter);
    Velger velger([&](QDialog& dialog) {
        auto* liste = dialog.findChild<QListWidget*>(QStringLiteral("lFregForesatte"));
        if (velg >= 0)
            liste->setCurrentRow(velg);
        // The button is found by its object name, so the texts in the table must match the form's
        // names exactly.
        dialog.findChild<QPushButton*>(knapp)->click();
    });
    TFRM_OppslagFregForesatte skjema;
    skjema.LeggTil(QStringLiteral("F1: Olsen, Mor"), 1);
    skjema.LeggTil(QStringLiteral("F2: Olsen, Far"), 2);
    QCOMPARE(Dialogs::execModal(skjema), svar);
    QCOMPARE(skjema.ValgtNummer(), valgtEtter);
    QCOMPARE(skjema.Valgt(), valgtEtter > 0 ? std::optional<int>(valgtEtter) : std::nullopt);
    // After Avbryt the selection must be cleared too, although F2 was selected before the click.
    QCOMPARE(skjema.lFregForesatte->selectedItems().isEmpty(), valgtEtter < 0);
}
