/*
 * Drives the base-data form through its own widgets and checks the outcome in captions, focus,
 * datasets and stored rows. Most tests build a Dokket, whose callback seeds the database before
 * the form is read; d.skjema is then the form, d.hoved the main window and d.inn the login with
 * its database. Globals such as AktivMalform, AktivSkoleType and AktivtSkoleAr are shared with the
 * form, so a test that changes one calls FormShow or SettSprak afterwards to make the form take it
 * up. Tests that depend on SQL behaviour run once for each engine row from TestDb.
 */
#include "TestFRMGrunnlagsdata.h"

#include "TestDb.h"
#include "TestInnlogging.h"
#include "TestKolonne.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/FRMGrunnlagsdata.h"
#include "admin/Registrering.h"
#include "core/help/Hjelp.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <functional>

SKOLE_TEST(TestFRMGrunnlagsdata);

using TestInnlogging::Innlogget;

namespace {

// An unknown column gives a marker text instead of an index of -1 into columns(), so a renamed
// column shows up as a readable mismatch in the comparison.
QString overskrift(const GridView* v, const char* kolonne) {
    const int k = v->columnIndex(QString::fromUtf8(kolonne));
    return k < 0 ? QStringLiteral("<ingen kolonne>") : v->columns()[k].caption;
}

// count() takes in hidden pages too, so a text's place in the list equals its page index even when
// a tab isn't shown.
QStringList fanetekster(const QTabWidget* sider) {
    QStringList ut;
    for (int i = 0; i < sider->count(); ++i)
        ut << sider->tabText(i);
    return ut;
}

// The captions that follow the written form, one from each page.
QStringList malformTekster(const TFRM_Grunnlagsdata& f) {
    // The order is a contract with kBokmal and kNynorsk, which are compared with this list entry
    // by entry. A caption added here needs an entry at the same place in both. Of the memo,
    // section 0 is the first line and section -1 the last.
    return {f.klasser->SiderKlasser->tabText(0),
            f.klasser->elever->pnlSideElever->text(),
            f.klasser->elever->lblEleverKontaktLerer->text(),
            overskrift(f.klasser->elever->DBG_ElevArView, "Etternavn"),
            f.grupper->mnuGruppeMultiSelect->text(),
            f.klasser->SiderKlasser->tabText(1),
            overskrift(f.klasser->DBG_FaglisteView, "Faglerere"),
            f.klasser->lblKlasseBildenavn->text(),
            f.skole->K_VelgPersonaleBildeMappe->text(),
            overskrift(f.klasser->DBG_KontaktLererView, "Initialer"),
            f.grupper->pnl2SideGrupper->text(),
            overskrift(f.foresatte->DBG_ForesattElevView, "ElevensNavn"),
            overskrift(f.personale->DBG_PersonaleView, "Sluttet"),
            f.personale->lblInitialer->text(),
            f.personale->pnlBilde->text(),
            f.foresatte->chkUtenElever->text(),
            f.foresatte->pnlHeaderForesatt->text(),
            overskrift(f.rom->DBG_RomView, "DBG_RomIkkeBruk"),
            f.skole->lblRektor->text(),
            f.skole->lblSkoletype->text(),
            f.skole->CB_Skoletype->property("listeFelt").toString(),
            f.sok->pnlSideSok->text(),
            f.sok->CB_SokSkole->itemText(1),
            overskrift(f.sok->DBG_SokElevView, "F1Navn"),
            f.klasser->dlgVelgKatalog.ledetekst,
            f.klasser->memIngenKlasse->toPlainText().section(u'\n', 0, 0),
            f.klasser->memIngenKlasse->toPlainText().section(u'\n', -1),
            f.Sider->tabText(f.Sider->indexOf(f.foresatte)),
            f.klasser->elever->chkVisElevSluttet->text(),
            f.grupper->siderMedlemmer->tabText(1),
            overskrift(f.grupper->DBG_ForesattGruppeView, "Fodt"),
            overskrift(f.sok->DBG_SokElevView, "LInit")};
}

// The entry NavnBM isn't a caption: it is the field that CB_Skoletype takes its list texts from,
// and it has to change with the written form just as the captions do.
const QStringList kBokmal{"Elever",
                          " Elever",
                          "Kontaktlærer:",
                          "Etternavn",
                          "Markere flere samtidig",
                          "Faglærere",
                          "Faglærere",
                          "Bildenavn:",
                          "Velg ..",
                          "Initialer",
                          " Elever i valgt gruppe",
                          "Navn",
                          "Sluttet",
                          "Initialer:",
                          "(Uten bilde)",
                          "Vis foresatte uten elever",
                          "Foresatte",
                          "Ikke i bruk",
                          "Rektor/leder:",
                          "Type enhet:",
                          "NavnBM",
                          " Søk etter elever",
                          "<Alle skoler/enheter>",
                          "Foresatt 1",
                          "Bla deg fram til mappen hvor bildefilene ligger",
                          "Det er ikke registrert noen klasser i",
                          "velge <Kopiere elever>.",
                          "Foresatte",
                          "Vis de som har sluttet",
                          "Foresatte",
                          "Født",
                          "Kontaktlærer"};

// Each entry differs from the one at the same place in kBokmal, so a single caption left
// unswitched makes the comparison fail in either direction.
const QStringList kNynorsk{"Elevar",
                           " Elevar",
                           "Kontaktlærar:",
                           "Etternamn",
                           "Markere fleire samtidig",
                           "Faglærarar",
                           "Faglærarar",
                           "Biletenamn:",
                           "Vel ..",
                           "Initialar",
                           " Elevar i vald gruppe",
                           "Namn",
                           "Slutta",
                           "Initialar:",
                           "(Utan bilete)",
                           "Vis føresette uten elevar",
                           "Føresette",
                           "Ikkje i bruk",
                           "Rektor/leiar:",
                           "Type eining:",
                           "NavnNN",
                           " Søk etter elevar",
                           "<Alle skolar/einingar>",
                           "Føresett 1",
                           "Bla deg fram til mappa der biletefilene ligg",
                           "Det er ikkje registrert klasser i",
                           "velje <Kopiere elevar>.",
                           "Føresette",
                           "Vis dei som har slutta",
                           "Føresette",
                           "Fødd",
                           "Kontaktlærar"};

// The contrast ratio of two colours as the accessibility guidelines define it.
double kontrast(const QColor& a, const QColor& b) {
    // Relative luminance: each channel is made linear before the weighting, as colour values
    // aren't proportional to light. The result runs from 0 for black to 1 for white.
    const auto lys = [](const QColor& c) {
        const auto kanal = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        // The three weights add up to 1, which keeps the sum within 0 to 1.
        return 0.2126 * kanal(c.redF()) + 0.7152 * kanal(c.greenF()) + 0.0722 * kanal(c.blueF());
    };
    const double la = lys(a);
    const double lb = lys(b);
    // With the lighter colour on top the order of the arguments doesn't matter and the ratio is
    // never below 1. White on black gives 1.05 / 0.05 = 21, two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool knappPaa(const TFRM_Grunnlagsdata& f, const char* navn) {
    // isEnabledTo counts a disabled parent between the button and the form, but not the state of
    // the form itself or the window around it. The name must be that of a QPushButton under the
    // form, since the pointer is used at once.
    return f.findChild<QPushButton*>(QString::fromUtf8(navn))->isEnabledTo(&f);
}

} // namespace

// Qt Test calls this once before the other slots, so the registration is in place when the tests
// create the form.
void TestFRMGrunnlagsdata::initTestCase() {
    RegistrerAdministrasjon();
}

// ---- The frame ----------------------------------------------------------------------------------

void TestFRMGrunnlagsdata::ramme() {
    Dokket d(ServerKind::Local);
    TFRM_Grunnlagsdata& f = *d.skjema;
    // The form is reached in two ways, as the main window's active form and by its registered
    // name; both must give the one instance that Dokket holds.
    QCOMPARE(d.hoved->AktivtSkjema(), &f);
    QCOMPARE(Skjema(QStringLiteral("FRM_Grunnlagsdata")), &f);
    QVERIFY(!f.Oppretter()); // cleared by the first show
    // lukking passes the same number to VisSkjemaTag to bring the form back.
    QCOMPARE(f.property("Tag").toInt(), 5);
    // F1 opens the page's topic, the form's on a page without one of its own.
    QCOMPARE(Hjelp::HjelpEmneFor(f.klasser->DBG_KlasselisteView), 7);
    QCOMPARE(Hjelp::HjelpEmneFor(f.klasser->F_KlasseNavn), 55);
    QCOMPARE(Hjelp::HjelpEmneFor(f.personale->DBG_PersonaleView), 13);
    QCOMPARE(Hjelp::HjelpEmneFor(f.rom->DBG_RomView), 24);
    QCOMPARE(Hjelp::HjelpEmneFor(f.skole->CB_Skoletype), 17);
    QCOMPARE(f.B_popSkoleSkjema->text(), QStringLiteral("Skolen"));
    QVERIFY(!f.B_popSkoleSkjema->icon().isNull());
    // Later tests count on this order when they use bare page numbers: 3 is the staff page, 4 the
    // rooms and 6 the search.
    QCOMPARE(fanetekster(f.Sider), QStringList({"Klasser", "Grupper", "Foresatte", "Personale",
                                                "Rom", "Generelt", "Søk"}));
    QCOMPARE(fanetekster(f.klasser->SiderKlasser),
             QStringList({"Elever", "Faglærere", "Generelt"}));
    QCOMPARE(f.Sider->currentIndex(), 0);
    QCOMPARE(f.klasser->SiderKlasser->currentIndex(), 0);
    // Column layouts aside, the three member grids of the group page share one tag, while the
    // other grids here each have their own.
    const QList<std::pair<GridView*, int>> tips{{f.klasser->DBG_KlasselisteView, 1},
                                                {f.klasser->elever->DBG_ElevArView, 2},
                                                {f.klasser->DBG_FaglisteView, 3},
                                                {f.klasser->DBG_KontaktLererView, 1001},
                                                {f.grupper->DBG_GruppeListeView, 65},
                                                {f.grupper->DBG_ElevGruppeView, 66},
                                                {f.grupper->DBG_ForesattGruppeView, 66},
                                                {f.grupper->DBG_LererGruppeView, 66},
                                                {f.foresatte->DBG_ForesatteView, 1052},
                                                {f.personale->DBG_PersonaleView, 8},
                                                {f.rom->DBG_RomView, 104},
                                                {f.sok->DBG_SokElevView, 115}};
    for (const auto& [tabell, tag] : tips)
        QCOMPARE(tabell->tag(), tag);
    // A user of one school gets no school chooser on the search page.
    QVERIFY(f.sok->CB_SokSkole->isHidden());
    // Though hidden, the chooser stands on entry 0. Entry 1 is the one for all schools that
    // malformTekster reads.
    QCOMPARE(f.sok->CB_SokSkole->currentIndex(), 0);

    // The header button opens the main window's form menu at its lower left corner.
    auto* meny = d.hoved->findChild<QMenu*>(QStringLiteral("popSkjema"));
    f.B_popSkoleSkjema->click();
    // Polling keeps the event loop running, so the check also holds if the menu comes up a little
    // after the click.
    QTRY_VERIFY(meny->isVisible());
    // The point (0, height) in the button's own coordinates is its lower left corner; mapToGlobal
    // makes it comparable with the menu's position, which is in screen coordinates.
    QCOMPARE(meny->pos(), f.B_popSkoleSkjema->mapToGlobal(QPoint(0, f.B_popSkoleSkjema->height())));
    // An open popup grabs mouse and keyboard, so it is closed before the test goes on.
    meny->close();

    // The room count is shown as soon as the page opens, also for a school without rooms.
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::Rom);
    QCOMPARE(f.rom->lblAntallRom->text(), QStringLiteral("Ant: 0"));
}

// ---- Classes or the no-class memo ---------------------------------------------------------------

void TestFRMGrunnlagsdata::ingenKlasse_data() {
    TestDb::addEngineRows();
}

// Starts with classes that mustn't count, then adds three that do, then moves to a year without
// any. The memo and the class pages must change places each time.
void TestFRMGrunnlagsdata::ingenKlasse() {
    QFETCH_ENGINE(engine);
    Dokket d(engine, [](Database& db) {
        // School 2 is created before the class that is put into it below.
        db.exec(QStringLiteral("INSERT INTO Skole (Id, SkoleNavn) VALUES (2, 'Annen')"));
        // Neither another year's class nor another school's counts.
        leggInnKlasse(db, "2009-2010", "9A", 9);
        // The last argument is the school; the calls without it put the class in the school of the
        // logged-in user.
        leggInnKlasse(db, "2010-2011", "X", 1, 2);
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    QVERIFY(f.klasser->memIngenKlasse->isVisible());
    // isHidden is true only when the widget itself has been hidden, so unlike a failed isVisible
    // it can't come from a parent that isn't shown.
    QVERIFY(f.klasser->SiderKlasser->isHidden());
    QVERIFY(f.klasser->memIngenKlasse->isReadOnly());
    QVERIFY(!f.klasser->memIngenKlasse->isEnabled());
    // The disabled guide text is still readable (contrast at least 4.5:1).
    const QPalette farger = f.klasser->memIngenKlasse->palette();
    // The memo is disabled, so Qt paints it from the Disabled colour group, and that is the group
    // to measure.
    QVERIFY(kontrast(farger.color(QPalette::Disabled, QPalette::Text),
                     farger.color(QPalette::Disabled, QPalette::Base)) >= 4.5);
    const QStringList memo = f.klasser->memIngenKlasse->toPlainText().split(u'\n');
    // split keeps empty parts, so blank lines count among the 15. Index 13 is the last line but
    // one, and its trailing blank is part of the expected text.
    QCOMPARE(memo.size(), 15);
    QCOMPARE(memo[13], QStringLiteral("<Program> på menylinjen i toppen, og "));

    // The classes go in as 2B, 1B, 1A, so the expected 1A, 1B, 2B can't come from the order of
    // insertion.
    leggInnKlasse(d.inn.db(), "2010-2011", "2B", 2);
    leggInnKlasse(d.inn.db(), "2010-2011", "1B", 1);
    leggInnKlasse(d.inn.db(), "2010-2011", "1A", 1);
    // The rows were inserted past the form; running its show handler directly makes it look at the
    // classes again without hiding and showing the window.
    f.FormShow();
    QVERIFY(f.klasser->SiderKlasser->isVisible());
    QVERIFY(f.klasser->memIngenKlasse->isHidden());
    QCOMPARE(kolonne(f.klasser->sqlKlasse, QStringLiteral("KlasseNavn")),
             QStringList({"1A", "1B", "2B"}));

    // A school-year change to a year without classes shows the memo again.
    AktivtSkoleAr = QStringLiteral("2011-2012");
    f.FormShow();
    QVERIFY(f.klasser->memIngenKlasse->isVisible());
    QVERIFY(f.klasser->SiderKlasser->isHidden());
}

// ---- Written form -------------------------------------------------------------------------------

void TestFRMGrunnlagsdata::malform() {
    // Every caption row of every page names a control that exists.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^Tekst uten kontroll")));
    // Created after failOnWarning, so a caption row without a control also fails the test when the
    // form is built and first shown.
    Dokket d(ServerKind::Local,
             [](Database& db) { db.exec(QStringLiteral("UPDATE Skole SET Malform = 'NN'")); });
    TFRM_Grunnlagsdata& f = *d.skjema;
    // The value set in the school's row has reached the global at login, before the captions are
    // compared.
    QCOMPARE(AktivMalform, QStringLiteral("NN"));
    QCOMPARE(malformTekster(f), kNynorsk);

    // The school page switches back to Bokmål at once.
    AktivMalform = QStringLiteral("BM");
    // The global is set beside the call because FormShow later compares the captions with it.
    // SettSprak alone would leave the two disagreeing.
    f.SettSprak(Malform::Bokmal);
    QCOMPARE(malformTekster(f), kBokmal);
    QCOMPARE(f.skole->CB_Skoletype->currentText(), QStringLiteral("Ordinær grunnskole"));

    // The show handler re-applies the written form only when the captions disagree with it.
    f.SettSprak(Malform::Bokmal);
    // The marker is a text that neither written form uses. Had FormShow applied the captions
    // again, it would have been replaced by \"Rektor/leder:\".
    f.skole->lblRektor->setText(QStringLiteral("merke"));
    f.FormShow();
    QCOMPARE(f.skole->lblRektor->text(), QStringLiteral("merke"));
    AktivMalform = QStringLiteral("NN");
    // Now the global says NN while the captions are Bokmål, so the handler must rewrite them. The
    // full comparison also covers the label that held the marker.
    f.FormShow();
    QCOMPARE(malformTekster(f), kNynorsk);
}

// ---- School type --------------------------------------------------------------------------------

void TestFRMGrunnlagsdata::skoletype_data() {
    // The first column is the code stored in the school's row, the second the text the header
    // button must show for it. The remaining expectations in skoletype are the same for both rows.
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("knapp");
    QTest::newRow("kindergarten") << "BA"
                                  << "Barnehage";
    QTest::newRow("after-school care") << "SF"
                                       << "SFO";
}

// Checks the department wording and the columns for a type that isn't a school, then switches the
// open form to a compulsory school and checks that each change is undone.
void TestFRMGrunnlagsdata::skoletype() {
    QFETCH(QString, type);
    QFETCH(QString, knapp);
    Dokket d(ServerKind::Local, [&](Database& db) {
        db.exec(QStringLiteral("UPDATE Skole SET SkoleType = ?"), {type});
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    GridView* elever = f.klasser->elever->DBG_ElevArView;
    const auto vises = [&](const char* kol) {
        // The name is decoded as UTF-8 because SFOPlasstørrelse has an ø, which Latin-1 decoding
        // would turn into two characters, and the column wouldn't be found.
        return elever->isColumnShown(elever->columnIndex(QString::fromUtf8(kol)));
    };
    QCOMPARE(f.B_popSkoleSkjema->text(), knapp);
    QCOMPARE(f.Sider->tabText(0), QStringLiteral("Avdelinger"));
    QCOMPARE(f.klasser->pnlSideKlasser->text(), QStringLiteral(" Avdelinger"));
    QCOMPARE(f.klasser->SiderKlasser->tabText(0), QStringLiteral("Barn"));
    QCOMPARE(f.klasser->elever->pnlSideElever->text(), QStringLiteral(" Barn"));
    // Hiding the tab doesn't renumber the others: the subject teachers keep index 1 and the
    // general page index 2.
    QVERIFY(!f.klasser->SiderKlasser->isTabVisible(1));
    QVERIFY(vises("SFOPlasstørrelse"));
    QVERIFY(!vises("KontaktLerer"));
    QVERIFY(f.klasser->elever->CB_EleverKontaktLerer->isHidden());
    QVERIFY(!f.klasser->elever->mnuKnyttTilKontaktLerer->isVisible());
    QCOMPARE(f.klasser->elever->mnuFlyttTilKlasse->text(), QStringLiteral("Flytt til avdeling .."));
    QCOMPARE(overskrift(f.klasser->DBG_KlasselisteView, "KlasseNavn"), QStringLiteral("Avdeling"));
    QCOMPARE(overskrift(f.klasser->DBG_KontaktLererView, "Lerer"), QStringLiteral("Personale"));
    QCOMPARE(f.sok->pnlSideSok->text(), QStringLiteral(" Søk etter barn"));
    QCOMPARE(f.klasser->memIngenKlasse->toPlainText().section(u'\n', 0, 0),
             QStringLiteral("Det er ikke registrert noen avdelinger i"));
    // Page Down skips the hidden subject-teacher page.
    f.klasser->ByttFlippKlasser(34);
    // A plain step from page 0 would have ended on the hidden page 1.
    QCOMPARE(f.klasser->SiderKlasser->currentIndex(), 2);

    // Back to a compulsory school.
    AktivSkoleType = QStringLiteral("GR");
    f.FormShow();
    QCOMPARE(f.B_popSkoleSkjema->text(), QStringLiteral("Skolen"));
    QCOMPARE(f.Sider->tabText(0), QStringLiteral("Klasser"));
    QCOMPARE(f.klasser->SiderKlasser->tabText(0), QStringLiteral("Elever"));
    QVERIFY(f.klasser->SiderKlasser->isTabVisible(1));
    QVERIFY(!vises("SFOPlasstørrelse"));
    QVERIFY(vises("KontaktLerer"));
    QVERIFY(f.klasser->elever->mnuKnyttTilKontaktLerer->isVisible());
    QCOMPARE(f.klasser->lblKlassenavn->text(), QStringLiteral("Klassenavn"));
    QCOMPARE(f.klasser->pnlKontaktLerer->text(), QStringLiteral(" Kontaktlærere"));
    const QStringList memo = f.klasser->memIngenKlasse->toPlainText().split(u'\n');
    // The memo for this case is shorter than the 15 lines checked in ingenKlasse and ends at the
    // <Fil> line, so both the length and the last line are checked.
    QCOMPARE(memo.size(), 14);
    QCOMPARE(memo.first(), QStringLiteral("Det er ikke registrert noen klasser i"));
    QCOMPARE(memo.last(), QStringLiteral("<Fil> på menylinjen i toppen."));
}

// ---- Approved term and read-only ----------------------------------------------------------------

void TestFRMGrunnlagsdata::godkjentTermin_data() {
    // The engine column comes before the test's own columns because rad starts each row with the
    // engine, and values are matched to columns in order.
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("termin");
    QTest::addColumn<QString>("annenTermin");
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        // The first value is the stored code of the approved term, the second the text of the
        // other term in the main window's combo box, used to switch to it.
        rad("autumn approved") << "H"
                               << "Vår";
        rad("spring approved") << "V"
                               << "Høst";
    });
}

void TestFRMGrunnlagsdata::godkjentTermin() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, termin);
    QFETCH(QString, annenTermin);
    Dokket d(engine, [&](Database& db) {
        db.exec(QStringLiteral("UPDATE Skole SET Termin = ?"), {termin});
        // The flags follow the active term: H gives GodkjentTerm1 true and GodkjentTerm2 false, V
        // the reverse. The form thus starts in the approved term, with the other one open.
        db.exec(QStringLiteral("UPDATE SkoleAr SET GodkjentTerm1 = ?, GodkjentTerm2 = ? "
                               "WHERE SkoleAr = '2010-2011' AND SkoleId = 1"),
                {termin == u"H", termin == u"V"});
        leggInnKlasse(db, "2010-2011", "1A", 1);
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    // The order matters, since the enabled buttons are collected in this order and compared with
    // the whole list.
    const QStringList knapper{"K_Ny_Klasse", "K_Slett_Klasse", "K_Ny_Elev",   "K_Slett_Elev",
                              "K_NyGruppe",  "K_Ny_Lerer",     "K_Slett_Rom", "K_Ny_KontaktLerer"};
    // Returns names instead of one yes or no, so a failure tells which buttons are in the wrong
    // state.
    const auto paa = [&] {
        QStringList ut;
        for (const QString& k : knapper)
            if (knappPaa(f, k.toLatin1().constData()))
                ut << k;
        return ut;
    };
    QVERIFY(TerminGodkjent);
    QCOMPARE(paa(), QStringList());
    QVERIFY(f.klasser->sqlKlasse.isReadOnly());
    // Read-only mustn't mean closed: the classes of an approved term can still be looked at.
    QVERIFY(f.klasser->sqlKlasse.isOpen());
    QVERIFY(f.klasser->elever->memElever.isReadOnly());
    QVERIFY(f.klasser->F_KlasseNavn->isReadOnly());

    // A term that is not approved opens the form again.
    d.hoved->findChild<QComboBox*>(QStringLiteral("CB_Termin"))->setCurrentText(annenTermin);
    QVERIFY(!TerminGodkjent);
    QCOMPARE(paa(), knapper);
    QVERIFY(!f.klasser->sqlKlasse.isReadOnly());
    // The class is still there after the change from read-only to writable.
    QCOMPARE(f.klasser->sqlKlasse.rowCount(), 1);
    QVERIFY(!f.klasser->F_KlasseNavn->isReadOnly());
}

// ---- The staff page and Page Up / Page Down -----------------------------------------------------

void TestFRMGrunnlagsdata::personaleSide_data() {
    // Besides the right itself, a row holds the page index expected after each key press, first
    // going down and then going up.
    QTest::addColumn<bool>("personale");
    QTest::addColumn<QList<int>>("nedover");
    QTest::addColumn<QList<int>>("oppover");
    // Both trips start on page 0. Going down ends with the wrap from 6 to 0, going up begins with
    // the wrap from 0 to 6. Without the right, page 3 is left out both ways, so those trips are
    // one step shorter.
    QTest::newRow("with the staff right")
        << true << QList<int>{1, 2, 3, 4, 5, 6, 0} << QList<int>{6, 5, 4, 3, 2, 1, 0};
    QTest::newRow("without it") << false << QList<int>{1, 2, 4, 5, 6, 0}
                                << QList<int>{6, 5, 4, 2, 1, 0};
}

void TestFRMGrunnlagsdata::personaleSide() {
    QFETCH(bool, personale);
    QFETCH(QList<int>, nedover);
    QFETCH(QList<int>, oppover);
    Dokket d(ServerKind::Local, [&](Database& db) {
        // The staff right is a flag on the teacher's row, and it decides whether tab 3 is shown.
        db.exec(QStringLiteral("UPDATE Lerer SET Personale = ? WHERE Id = 1"), {personale});
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    QCOMPARE(f.Sider->isTabVisible(3), personale);
    // Presses the key the given number of times and notes the page after each press, so a wrong
    // step is seen where it happens and not just in the final page.
    const auto bla = [&](int tast, int ganger) {
        QList<int> sider;
        for (int i = 0; i < ganger; ++i) {
            f.ByttFlipp(tast);
            sider << f.Sider->currentIndex();
        }
        return sider;
    };
    // 34 is Page Down and 33 Page Up. The trip down ends on page 0, which is where the trip up has
    // to start.
    QCOMPARE(bla(34, int(nedover.size())), nedover);
    QCOMPARE(bla(33, int(oppover.size())), oppover);

    // The keys come from the grids and the edits of the pages too.
    QTest::keyClick(f.klasser->DBG_KlasselisteView->table(), Qt::Key_PageUp);
    QCOMPARE(f.Sider->currentIndex(), 6);
    QTest::keyClick(f.sok->txtFinnElev, Qt::Key_PageUp);
    QCOMPARE(f.Sider->currentIndex(), 5);
    // A new show mustn't bring back a staff page that the user has no right to.
    f.FormShow();
    QCOMPARE(f.Sider->isTabVisible(3), personale);
}

// ---- Enter and the arrows in the fields ---------------------------------------------------------

void TestFRMGrunnlagsdata::feltTaster_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("felt");
    QTest::addColumn<int>("tast");
    QTest::addColumn<QString>("mal");
    QTest::addColumn<bool>("naarFeltet"); // the edit got the key itself
    const int personale = TFRM_Grunnlagsdata::Personale;
    const int klasse = TFRM_Grunnlagsdata::Klasser;
    QTest::newRow("Enter to the next")
        << personale << "dtxtFornavn" << int(Qt::Key_Return) << "dtxtEtternavn" << false;
    QTest::newRow("Down to the next")
        << personale << "dtxtEtternavn" << int(Qt::Key_Down) << "dtxtAdresse" << false;
    QTest::newRow("Up to the previous")
        << personale << "dtxtEtternavn" << int(Qt::Key_Up) << "dtxtFornavn" << false;
    QTest::newRow("Up in the first stays")
        << personale << "dtxtFornavn" << int(Qt::Key_Up) << "dtxtFornavn" << false;
    // The two pages differ in their last field. On the staff page Enter is taken before the edit
    // sees it; on the class page, in the last row below, it goes through and the edit emits
    // returnPressed.
    QTest::newRow("Enter in the last stays, swallowed")
        << personale << "dtxtFriTekst3" << int(Qt::Key_Return) << "dtxtFriTekst3" << false;
    QTest::newRow("class field: Enter to the next")
        << klasse << "F_KlasseNavn" << int(Qt::Key_Return) << "DBCB_Klassetrinn" << false;
    QTest::newRow("class field: Enter in the last goes on to the edit")
        << klasse << "dtxtKlasseFriTekst2" << int(Qt::Key_Return) << "dtxtKlasseFriTekst2" << true;
}

void TestFRMGrunnlagsdata::feltTaster() {
    QFETCH(int, side);
    QFETCH(QString, felt);
    QFETCH(int, tast);
    QFETCH(QString, mal);
    QFETCH(bool, naarFeltet);
    // Without a class the memo stands in place of the class pages, and their fields couldn't take
    // the focus.
    Dokket d(ServerKind::Local, [](Database& db) { leggInnKlasse(db, "2010-2011", "1A", 1); });
    TFRM_Grunnlagsdata& f = *d.skjema;
    d.hoved->activateWindow();
    // Keyboard focus is given only within an active window, so the test waits for that before it
    // sets any.
    QVERIFY(QTest::qWaitForWindowActive(d.hoved));
    f.Sider->setCurrentIndex(side);
    // Set for the staff rows too, where it has no bearing; the class rows need it because their
    // fields are on this inner page.
    f.klasser->SiderKlasser->setCurrentIndex(TSideKlasser::KlasseGenerelt);
    auto* start = f.findChild<QLineEdit*>(felt);
    QVERIFY(start);
    start->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), start);
    // The spy is connected before the key is sent, or the signal would be missed.
    QSignalSpy enter(start, &QLineEdit::returnPressed);
    QTest::keyClick(start, Qt::Key(tast));
    // The target is compared by object name because it needn't be a line edit: from F_KlasseNavn
    // the focus goes to DBCB_Klassetrinn.
    QCOMPARE(QApplication::focusWidget()->objectName(), mal);
    if (tast == Qt::Key_Return)
        QCOMPARE(enter.count() == 1, naarFeltet);
}

// ---- Free-field titles --------------------------------------------------------------------------

void TestFRMGrunnlagsdata::frifelt_data() {
    TestDb::addEngineRows();
}

void TestFRMGrunnlagsdata::frifelt() {
    QFETCH_ENGINE(engine);
    Dokket d(engine, [](Database& db) {
        // Covers a title that is set, one that is empty and several that are left alone. An empty
        // title falls back to the default just as a missing one does.
        db.exec(QStringLiteral("UPDATE Skole SET LererFriTekst1Tittel = 'Allergi', "
                               "LererFriTekst2Tittel = '', LererFriJaNei2Tittel = 'Buss', "
                               "KlasseFriTekst2Tittel = 'Trinnleder' WHERE Id = 1"));
        // School 2 has a title for the third text, which school 1 lacks. If the titles were read
        // without regard to school, \"Feil skole\" could turn up in place of \"FriTekst3\".
        db.exec(QStringLiteral("INSERT INTO Skole (Id, SkoleNavn, LererFriTekst3Tittel) "
                               "VALUES (2, 'Annen', 'Feil skole')"));
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    const auto titler = [&] {
        return QStringList{
            f.personale->lblFriTekst1->text(),     f.personale->lblFriTekst2->text(),
            f.personale->lblFriTekst3->text(),     f.personale->dchkFriJaNei1->text(),
            f.personale->dchkFriJaNei2->text(),    f.personale->dchkFriJaNei3->text(),
            f.klasser->lblKlasseFriTekst1->text(), f.klasser->lblKlasseFriTekst2->text()};
    };
    QCOMPARE(titler(), QStringList({"Allergi", "FriTekst2", "FriTekst3", "FriJaNei1", "Buss",
                                    "FriJaNei3", "FriTekst1", "Trinnleder"}));
    // The query belongs to the global DM_Skjema, so it must be closed again once the titles are
    // read.
    QVERIFY(!DM_Skjema->sqlRun.isOpen());

    // The staff page reads them again.
    d.inn.db().exec(QStringLiteral("UPDATE Skole SET LererFriTekst1Tittel = NULL, "
                                   "LererFriJaNei3Tittel = 'Nøkkel' WHERE Id = 1"));
    // Opening the page is enough to read the titles; FormShow isn't called. The title now NULL
    // must go back to its default, not keep the old \"Allergi\".
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::Personale);
    QCOMPARE(f.personale->lblFriTekst1->text(), QStringLiteral("FriTekst1"));
    QCOMPARE(f.personale->dchkFriJaNei3->text(), QStringLiteral("Nøkkel"));
}

// ---- Close query --------------------------------------------------------------------------------

void TestFRMGrunnlagsdata::lukking() {
    Dokket d(ServerKind::Local, [](Database& db) {
        db.exec(QStringLiteral("INSERT INTO Foresatt (Etternavn, SkoleId) VALUES ('Olsen', 1)"));
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::Foresatte);
    f.foresatte->CB_ForesattSkolear->setCurrentIndex(0); // every guardian
    f.foresatte->RefreshForesatte();
    Dataset& foresatte = f.foresatte->sqlVelgForesatte;
    QCOMPARE(foresatte.rowCount(), 1);
    QStringList meldinger;
    // Answers each question with 1 and keeps its text, so the test isn't held up by a box and can
    // count what was said.
    Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
        meldinger << q.text;
        return 1;
    });
    // The guardian page's check of the address refuses it; the edit keeps it and holds the row.
    DbEdit* epost = f.foresatte->dtxtForesatteEpost;
    epost->setText(QStringLiteral("ikke en adresse"));
    // False means the value wasn't taken and the row wasn't posted, which leaves the dataset
    // editing.
    QVERIFY(!epost->link().commitAndPost());
    d.hoved->close();
    QVERIFY(d.hoved->isVisible());
    QCOMPARE(d.inn.avsluttet(), 0);
    // One message is from commitAndPost and one from the attempt to close, so index 1 is the one
    // given on closing.
    QCOMPARE(meldinger.size(), 2);
    QVERIFY(meldinger[1].startsWith(QStringLiteral("ikke en adresse: Ugyldig epostadresse!")));
    QVERIFY(foresatte.isEditing());

    // Asked while another form is docked, the form doesn't hold the program.
    d.hoved->VisSkjema(d.hoved);
    QVERIFY(f.FormCloseQuery());
    // Being asked neither posts nor cancels the pending edit.
    QVERIFY(foresatte.isEditing());

    // The form has to be docked again for the next close to concern it.
    d.hoved->VisSkjemaTag(5);
    // The value goes straight into the dataset, past the edit and its check on typing. There is no
    // post here, so the address read back below shows that closing posted the row.
    foresatte.setValue(QStringLiteral("Epost"), QStringLiteral("ola@eksempel.no"));
    d.hoved->close();
    QCOMPARE(d.inn.avsluttet(), 1);
    QCOMPARE(d.inn.db().scalar(QStringLiteral("SELECT Epost FROM Foresatt")).toString(),
             QStringLiteral("ola@eksempel.no"));
}

// A text a field of the form refuses keeps the user in that form and field when he goes to
// another form or closes the program: told once each time, kept typed, nothing stored.
void TestFRMGrunnlagsdata::avvistFeltHolderSkjemaet() {
    Dokket d(ServerKind::Local);
    TFRM_Grunnlagsdata& f = *d.skjema;
    d.hoved->show();
    QVERIFY(QTest::qWaitForWindowActive(d.hoved));
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::Personale);
    Dataset& personale = DM_Skjema->TLerer;
    // Kept from the start so that lagret reads the same row throughout, whatever the dataset does
    // later.
    const QVariant id = personale.value(QStringLiteral("Id"));
    // Reads the database and not the dataset, so a value that is typed but not posted isn't seen.
    const auto lagret = [&] {
        return d.inn.db().scalar(QStringLiteral("SELECT Født FROM Lerer WHERE Id = ?"), {id});
    };
    QLineEdit* fodt = f.personale->dtxtFodt;
    const Meldingssvar svar;
    // Ctrl+A selects the old text so that the typing replaces it. The check for focus returns from
    // the lambda on failure, which is why the lambda returns nothing.
    const auto skriv = [&](const char* tekst) {
        fodt->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(fodt->hasFocus());
        QTest::keyClick(fodt, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(fodt, QString::fromUtf8(tekst));
    };

    // The day doesn't exist, though the text has the form of a date.
    skriv("31.02.1980");
    d.hoved->VisSkjema(d.hoved);
    // Exactly one message for the attempt to leave; checking the field twice on the way out would
    // give two.
    QCOMPARE(svar.meldinger(), QStringList{"Ugyldig dato!"});
    QCOMPARE(d.hoved->AktivtSkjema(), &f);
    QCOMPARE(fodt->text(), QStringLiteral("31.02.1980"));
    QTRY_VERIFY(fodt->hasFocus());
    d.hoved->close();
    // The same refused date holds the program as well as the form.
    QCOMPARE(d.inn.avsluttet(), 0);
    QVERIFY(lagret().isNull());

    // Mended, the form is left and the date stored.
    skriv("28.02.1980");
    // Nothing posts the date explicitly: leaving the form does it, as the stored value below
    // shows.
    d.hoved->VisSkjema(d.hoved);
    QCOMPARE(d.hoved->AktivtSkjema(), d.hoved);
    QCOMPARE(lagret().toDate(), QDate(1980, 2, 28));
}

// ---- E-mail fields ------------------------------------------------------------------------------

void TestFRMGrunnlagsdata::epostfelt_data() {
    TestDb::addEngineRows();
}

// Every e-mail field of every page, typed into as a person does: an address its check refuses
// holds the row until it is mended, and the stored address typed back mends it (the row moves
// on, nothing stored, nothing more said); an address it only warns of is told once and stored
// once, though the box takes the focus from the page while the row is posted.
void TestFRMGrunnlagsdata::epostfelt() {
    QFETCH_ENGINE(engine);
    Dokket d(engine, [](Database& db) {
        // Two guardians, so that the check on moving to another row has a row to move to.
        for (const char* navn : {"Olsen", "Dahl"})
            db.exec(QStringLiteral("INSERT INTO Foresatt (Etternavn, Epost, SkoleId) VALUES (?, "
                                   "'gammel@skole.no', 1)"),
                    {QString::fromUtf8(navn)});
        db.exec(QStringLiteral("INSERT INTO Lerer (Fornavn, Etternavn, Sluttet, SkoleId) VALUES "
                               "('Kari', 'Berg', FALSE, 1)"));
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    d.hoved->show();
    QVERIFY(QTest::qWaitForWindowActive(d.hoved));
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::Foresatte);
    f.foresatte->CB_ForesattSkolear->setCurrentIndex(0); // every guardian
    f.foresatte->RefreshForesatte();
    // A real box takes the focus from the field the user went on to.
    Meldingssvar svar([](const Dialogs::Question&) {
        if (QWidget* w = QApplication::focusWidget())
            w->clearFocus();
        return 1;
    });
    // One address serves both kinds of field: which of them refuses it and which only warns is
    // told by what is stored afterwards.
    const QString avvist = QStringLiteral("oy@");
    // Delete clears the field even when the new text is empty and nothing is typed after it. Tab
    // leaves the field, which sets off the check, and processEvents lets queued work finish before
    // the caller looks at the result.
    const auto skriv = [&](DbEdit* e, const QString& tekst) {
        e->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(e->hasFocus());
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, tekst);
        QTest::keyClick(e, Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    int avviste = 0, advarte = 0;
    for (int side = 0; side < f.Sider->count(); ++side) {
        f.Sider->setCurrentIndex(side);
        for (DbEdit* e : f.Sider->widget(side)->findChildren<DbEdit*>()) {
            Dataset* ds = e->link().dataset();
            // The order of the tests matters: the dataset must be known to exist before it is
            // asked if it is open. Fields on inner pages that aren't in front are left out, since
            // they can't be typed into.
            if (e->link().fieldName().compare(u"Epost", Qt::CaseInsensitive) != 0 || !ds ||
                !ds->isOpen() || ds->isEmpty() || !e->isVisible() || e->isReadOnly())
                continue;
            const QString navn = e->objectName();
            // Read before any typing, so that the query below stays on this row even if the
            // dataset moves.
            const QVariant id = ds->value(QStringLiteral("Id"));
            const auto lagret = [&] {
                return d.inn.db()
                    .scalar(
                        QStringLiteral("SELECT Epost FROM %1 WHERE Id = ?").arg(ds->baseTable()),
                        {id})
                    .toString();
            };
            const QString for_ = lagret();
            const int rad = ds->currentRow();
            // Messages gather over the whole loop. The count before typing marks where this
            // field's own begin, and mid(spurt) picks them out.
            const qsizetype spurt = svar.meldinger().size();
            skriv(e, avvist);
            const QStringList nye = svar.meldinger().mid(spurt);
            QVERIFY2(nye.size() <= 1,
                     qPrintable(navn + QStringLiteral(": ") + nye.join(QStringLiteral(" / "))));
            if (nye.isEmpty()) { // no check: stored as typed
                QCOMPARE(lagret(), avvist);
                continue;
            }
            QVERIFY2(nye[0].startsWith(avvist + QStringLiteral(": Ugyldig epostadresse!")),
                     qPrintable(navn));
            // The message begins the same way in both cases, so the stored value tells them apart:
            // a warned address is stored, a refused one isn't.
            if (lagret() == avvist) { // warned, and stored once
                ++advarte;
                QVERIFY2(!ds->isEditing(), qPrintable(navn));
                continue;
            }
            // Refused: held while the text stands, free once the stored address is back.
            ++avviste;
            QCOMPARE(lagret(), for_);
            // The refused text must still stand in the field, so the user can mend it instead of
            // typing it all again.
            QTRY_COMPARE(e->text(), avvist);
            QVERIFY(ds->isRefused(QStringLiteral("Epost")));
            skriv(e, for_);
            // Taken after the stored address is typed back; from here on no further message may
            // come.
            const qsizetype etter = svar.meldinger().size();
            if (ds->rowCount() > 1) {
                // Row 0 moves to row 1 and any other row to row 0, so the target always exists and
                // differs from the present row.
                QVERIFY2(ds->setCurrentRow(rad == 0 ? 1 : 0), qPrintable(navn));
                QVERIFY(ds->currentRow() != rad);
            }
            QVERIFY(!ds->isEditing());
            QCOMPARE(svar.meldinger().mid(etter), QStringList());
            QCOMPARE(lagret(), for_);
            // A page change and back leaves nothing held.
            f.Sider->setCurrentIndex(side == 0 ? 1 : 0);
            // Besides the check, the return is needed by the loop: the remaining fields of this
            // page are skipped unless they are visible.
            f.Sider->setCurrentIndex(side);
            QCOMPARE(svar.meldinger().mid(etter), QStringList());
        }
    }
    // Without these counts the test would pass even if the filter above had skipped every field.
    QVERIFY(avviste >= 1); // the guardians' address
    QVERIFY(advarte >= 1); // the staff's address
    // That text tells of a record changed or deleted, which must not be said when one user's row
    // is posted once.
    QVERIFY(!svar.meldinger().join(u' ').contains(QStringLiteral("endret eller slettet")));
    // Hidden while svar can still answer a message. Locals are destroyed in reverse order, so svar
    // goes before d.
    d.hoved->hide();
}

// ---- The pupil card
// ------------------------------------------------------------------------------

namespace {

// The fields a user types into; the edits inside combo and spin boxes are their boxes' own.
bool erFelt(const QWidget* w) {
    const QWidget* eier = w->parentWidget();
    // The inner edit of a combo or spin box gets its height from the box, so measuring it by
    // itself would report false squeezes.
    if (qobject_cast<const QComboBox*>(eier) || qobject_cast<const QAbstractSpinBox*>(eier))
        return false;
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w);
}

// The height a layout owes the field: its own minimum, else its minimum size hint (no more
// than its maximum).
int minsteHoyde(const QWidget* w) {
    if (w->minimumHeight() > 0)
        return w->minimumHeight();
    // A size hint above the maximum can't be met by any layout: with a hint of 24 and a maximum of
    // 20 the field is owed 20.
    return std::min(w->minimumSizeHint().height(), w->maximumHeight());
}

} // namespace

// In a main window of 1366 x 700 no page squeezes a field below its least height: the rows of
// fields scroll instead.
void TestFRMGrunnlagsdata::litenHoyde() {
    // With a class present the three inner class pages are shown and can be measured, not the
    // memo.
    Dokket d(ServerKind::Local, [](Database& db) { leggInnKlasse(db, "2010-2011", "1A", 1); });
    d.hoved->resize(1366, 700);
    d.hoved->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.hoved));
    TFRM_Grunnlagsdata& f = *d.skjema;
    using R = TFRM_Grunnlagsdata;
    // The second number is the inner page of the class page, or -1 where there is none to choose.
    const QList<std::pair<int, int>> sider{
        {R::Klasser, 0},  {R::Klasser, 1},         {R::Klasser, 2},
        {R::Grupper, -1}, {R::Foresatte, -1},      {R::Personale, -1},
        {R::Rom, -1},     {R::SkolenGenerelt, -1}, {R::Sok, -1}};
    for (const auto& [side, klasseside] : sider) {
        f.Sider->setCurrentIndex(side);
        if (klasseside >= 0)
            f.klasser->SiderKlasser->setCurrentIndex(klasseside);
        // Lets the layout for the new page take effect before heights are read.
        QCoreApplication::processEvents();
        for (QWidget* w : f.Sider->currentWidget()->findChildren<QWidget*>()) {
            // The search goes through all levels, so it also finds fields on inner pages that
            // aren't in front; their heights say nothing yet.
            if (!w->isVisible() || !erFelt(w))
                continue;
            QVERIFY2(w->height() >= minsteHoyde(w),
                     qPrintable(QStringLiteral("side %1/%2 %3: %4 < %5")
                                    .arg(side)
                                    .arg(klasseside)
                                    .arg(w->objectName())
                                    .arg(w->height())
                                    .arg(minsteHoyde(w))));
        }
    }
    d.hoved->hide();
}

void TestFRMGrunnlagsdata::elevkort() {
    const QString navn = QStringLiteral("FRM_ElevKartotek");
    struct Tilbake {
        QString navn;
        ~Tilbake() {
            // The registered function outlives this object, so it captures a local copy of the
            // name and not the object itself.
            const QString n = navn;
            RegistrerSkjema(n, [n] { return new TStandinSkjema(n); });
        }
    } tilbake{navn};
    // Shown before the card exists, the form runs without it.
    Dokket d(ServerKind::Local);
    TFRM_Grunnlagsdata& f = *d.skjema;
    RegistrerSkjema(navn, [] { return new TestElevkort; });
    // Created by name through the registry, so the form can find the card the same way; the cast
    // shows that the new registration is the one in use.
    auto* kort = qobject_cast<TestElevkort*>(OpprettSkjema(navn));
    QVERIFY(kort);

    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::Sok);
    QCOMPARE(kort->kilde, &f.sok->sqlFinnElev);
    QCOMPARE(f.sok->CB_SokType->currentText(), QStringLiteral("Navn"));
    QCOMPARE(f.sok->CB_SokStatus->currentText(), QStringLiteral("<Aktive>"));
    // A page change closes the open card and binds it to the class's pupils.
    kort->show();
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::Klasser);
    QVERIFY(!kort->isVisible());
    QCOMPARE(kort->kilde, &f.klasser->elever->memElever);
    // One binding for each of the two page changes, none in between.
    QCOMPARE(kort->bytter, 2);
}

// ---- Lookup lists -------------------------------------------------------------------------------

void TestFRMGrunnlagsdata::oppslagslister_data() {
    TestDb::addEngineRows();
}

void TestFRMGrunnlagsdata::oppslagslister() {
    QFETCH_ENGINE(engine);
    // Logs in without docking the form, so the lists can be checked as they are when the form is
    // created and before it has been shown.
    Innlogget inn(engine);
    // The rows are chosen for their edge cases: trailing blanks in 'Berg  ' and 'B2  ', two people
    // named Berg put in with Per first, a room without a code and with IkkeBruk left unset, a room
    // out of use, and a teacher and a room at school 2.
    inn.db().runScript(QStringLiteral(
        "INSERT INTO Skole (Id, SkoleNavn) VALUES (2, 'Annen');"
        "INSERT INTO Lerer (Etternavn, Fornavn, Initialer, SkoleId) VALUES ('Berg  ', 'Per', "
        "'PB', 1);"
        "INSERT INTO Lerer (Etternavn, Fornavn, Initialer, SkoleId) VALUES ('Ødegård', 'Åse', "
        "'ÅØ', 1);"
        "INSERT INTO Lerer (Etternavn, Fornavn, Initialer, SkoleId) VALUES ('Aas', 'Arne', "
        "'AA', 1);"
        "INSERT INTO Lerer (Etternavn, Fornavn, Initialer, SkoleId) VALUES ('Berg', 'Anne', "
        "'AB', 1);"
        "INSERT INTO Lerer (Etternavn, Fornavn, Initialer, SkoleId) VALUES ('Andersen', 'Ola', "
        "'OA', 2);"
        "INSERT INTO Rom (Kode, Navn, IkkeBruk, SkoleId) VALUES ('B2  ', 'Bibliotek', FALSE, 1);"
        "INSERT INTO Rom (Navn, SkoleId) VALUES ('Gymsal', 1);"
        "INSERT INTO Rom (Kode, Navn, IkkeBruk, SkoleId) VALUES ('A1', 'Aula', FALSE, 1);"
        "INSERT INTO Rom (Kode, Navn, IkkeBruk, SkoleId) VALUES ('C3', 'Kjeller', TRUE, 1);"
        "INSERT INTO Rom (Kode, Navn, IkkeBruk, SkoleId) VALUES ('A0', 'Annen skole', FALSE, 2)"));
    inn.loggPaa();
    auto* f = qobject_cast<TFRM_Grunnlagsdata*>(OpprettSkjema(QStringLiteral("FRM_Grunnlagsdata")));
    QVERIFY(f);
    QVERIFY(f->Oppretter());
    // 'Berg  ' and 'Per' become \"Berg, Per\", with the blanks trimmed before the comma. A person
    // without a first name gets no comma. Equal surnames are sorted by first name, and Andersen
    // from school 2 is left out.
    QCOMPARE(
        kolonne(f->sqlVelgLerer, QStringLiteral("Navn")),
        QStringList({"Aas, Arne", "Administrator", "Berg, Anne", "Berg, Per", "Ødegård, Åse"}));
    // Same order as the names above; the second entry is empty because that person has no
    // initials.
    QCOMPARE(kolonne(f->sqlVelgLerer, QStringLiteral("Initialer")),
             QStringList({"AA", "", "AB", "PB", "ÅØ"}));
    QCOMPARE(f->sqlVelgLerer.currentRow(), 0);
    // The code is trimmed and put before the name, as in \"B2 - Bibliotek\". A room without a code
    // shows its name alone and comes first. Kjeller is out of use and A0 belongs to school 2, so
    // neither is listed.
    QCOMPARE(kolonne(f->sqlVelgRom, QStringLiteral("KodeNavn")),
             QStringList({"Gymsal", "A1 - Aula", "B2 - Bibliotek"}));

    // Every show reads them again.
    inn.db().exec(QStringLiteral("UPDATE Rom SET IkkeBruk = FALSE WHERE Kode = 'C3'"));
    f->FormShow();
    // The three rooms from before and Kjeller, now back in use.
    QCOMPARE(f->sqlVelgRom.rowCount(), 4);
}
