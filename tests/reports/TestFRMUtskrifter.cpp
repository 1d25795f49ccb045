/*
 * Drives the report dialog as a user does: log in, dock it, choose a row, then print, save, make a
 * PDF or open the preview. The tests compare the page, title, buttons, hints and messages that
 * follow. Which report forms exist is steered through RegistrerRapportskjema, whose entries
 * outlast a test, so a test that registers a class also clears it. Questions are caught by an
 * answerer object, so no message box has to be closed by hand. The diploma check is tested on its
 * own against the engines and then through the dialog.
 */
#include "TestFRMUtskrifter.h"

#include "TestDb.h"
#include "TestMain.h"
#include "TestRapportregister.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include "reports/FRMUtskrifter.h"
#include "reports/Oppslagsboks.h"
#include "reports/Rapportskjema.h"
#include "reports/Varkarakterer.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <QToolButton>
#include <tuple>

SKOLE_TEST(TestFRMUtskrifter);

using Rapportregister::Rad;
using TestInnlogging::Innlogget;

namespace {

// The dialog docked in the main window, as the navigation item docks it.
TFRM_Utskrifter& dokket(Innlogget& inn) {
    // The form must be registered before tag 0 is shown, and the docked dialog is fetched after
    // that. Callers log in first, and must keep inn for as long as they use the reference.
    RegistrerUtskrifter();
    TFRM_Hoved& hoved = inn.hovedvindu();
    hoved.VisSkjemaTag(0);
    TFRM_Utskrifter* dialog = FRM_Utskrifter();
    Q_ASSERT(dialog);
    return *dialog;
}

// Moving the dataset's row does not change the page by itself, so VisUtvalg is called as a click
// would. A failed QVERIFY here leaves only this helper; the test is marked failed but runs on.
void velg(TFRM_Utskrifter& dialog, int id) {
    QVERIFY(DM_Skjema->sqlRapporter.locateId(id));
    dialog.VisUtvalg();
}

// Questions asked through the dialog layer while the object lives.
struct Sporsmal {
    // The texts in the order asked, so a test can check wording and number, or that nothing was
    // asked.
    QStringList tekster;
    // The function keeps a pointer to this object, so the object must not be copied or moved. Each
    // question is answered with 1 at once.
    Dialogs::ScopedAnswerer svar{[this](const Dialogs::Question& q) {
        tekster << q.text;
        return 1;
    }};
};

// Report forms made while the object lives (plain objects: they hold no report to run).
struct Skjemaer {
    // Class names in the order their forms were made, one entry per run.
    QStringList laget;
    // A QPointer turns null when its object is deleted; that is how the tests see which forms the
    // dialog has freed.
    QList<QPointer<QObject>> skjemaer;
    QStringList klasser;
    explicit Skjemaer(const QStringList& k) : klasser(k) {
        // klasse is copied into the function because the loop's reference is gone when the dialog
        // calls it later.
        for (const QString& klasse : klasser)
            RegistrerRapportskjema(klasse, [this, klasse](QWidget* eier, const Utvalg&) {
                laget << klasse;
                // Owned by the widget the dialog passes in, so nothing here deletes it.
                auto* o = new QObject(eier);
                skjemaer << o;
                return o;
            });
    }
    // Replaces the functions by empty ones. They hold a pointer to this object, and a later run of
    // the same class would otherwise call into an object that no longer exists.
    ~Skjemaer() {
        for (const QString& klasse : klasser)
            RegistrerRapportskjema(klasse, {});
    }
};

} // namespace

// Runs after each test, failed ones included. The tests change the school year and the language
// form, which would otherwise carry over.
void TestFRMUtskrifter::cleanup() {
    NullstillGlobaleData();
}

void TestFRMUtskrifter::registeredAndDocked() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Utskrifter& dialog = dokket(inn);
    QCOMPARE(dialog.objectName(), QStringLiteral("FRM_Utskrifter"));
    QCOMPARE(FRM_Hoved()->AktivtSkjema(), &dialog);
    QVERIFY(!HovedKlar); // the tips panel keeps the report's hint
    // The dialog opens on the selection tab, not on the preview.
    QCOMPARE(dialog.PCUtvalg->currentWidget(), dialog.pgUtvalg);
    QCOMPARE(dialog.DBG_RapportlisteView->toolTip(),
             QStringLiteral("Tilgjengelige rapporter 2010-2011"));
    // The menu must open without blocking, since the next lines look it up as the active popup and
    // close it.
    dialog.B_popUtskrifterSkjema->click();
    auto* meny = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(meny);
    meny->close();
    // Docking another form closes the dialog; the main window's hints follow the focus again.
    FRM_Hoved()->VisSkjema(FRM_Hoved());
    QVERIFY(HovedKlar);
}

void TestFRMUtskrifter::choosingShowsPageTitleButtonsAndHint_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("tittel");
    QTest::addColumn<bool>("skrivUt");
    // Id of the expected hint, 0 for none.
    QTest::addColumn<int>("tips");
    QTest::newRow("1 printed") << 1 << "Klasseliste"
                               << "Klasseliste" << true << 48;
    // A report written to file has print off and save on, the reverse of the row above.
    QTest::newRow("13 file") << 13 << "TilFil"
                             << "Inntakskontor, karakter fil" << false << 55;
    // The list's spelling of the page name differs in case from the page's own; the page must be
    // found and its own name returned. This report has no hint either.
    QTest::newRow("78 page name in other case") << 78 << "VelgKlasseTrinnKlasse"
                                                << "Elevliste med bilde" << true << 0;
    QTest::newRow("73 page name in other case") << 73 << "KarakterProtokoll"
                                                << "Karakterprotokoll" << true << 53;
}

void TestFRMUtskrifter::choosingShowsPageTitleButtonsAndHint() {
    QFETCH(int, id);
    QFETCH(QString, side);
    QFETCH(QString, tittel);
    QFETCH(bool, skrivUt);
    QFETCH(int, tips);
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Utskrifter& dialog = dokket(inn);
    velg(dialog, id);
    QCOMPARE(dialog.AktivSide(), side);
    QCOMPARE(dialog.lblRapport->text(), tittel);
    QCOMPARE(dialog.mbtnSkrivut->isEnabled(), skrivUt);
    // Just one of the two buttons is on, while PDF is open to both kinds of report.
    QCOMPARE(dialog.mbtnLagre->isEnabled(), !skrivUt);
    QVERIFY(dialog.sbtnPDF->isEnabled());
    // A disabled button shows no hint.
    QCOMPARE(dialog.mbtnSkrivut->toolTip(), skrivUt ? QStringLiteral("Skriv ut ..") : QString());
    QCOMPARE(dialog.mbtnLagre->toolTip(), skrivUt ? QString() : QStringLiteral("Lagre til fil"));
    const Dataset& hint = DM_Skjema->sqlTips;
    // Without a hint the dataset must be empty, so a hint from the row chosen before may not
    // linger.
    QCOMPARE(hint.rowCount(), tips ? 1 : 0);
    if (tips)
        QCOMPARE(hint.asInt(QStringLiteral("Id")), tips);
}

void TestFRMUtskrifter::clickAndArrowKeysChoose() {
    Innlogget inn(ServerKind::Local);
    Rad a, b, c;
    a.id = 1, a.sortering = 1, a.utvalg = QStringLiteral("Klasseliste");
    b.id = 2, b.sortering = 2, b.utvalg = QStringLiteral("Personalliste");
    c.id = 3, c.sortering = 3, c.utvalg = QStringLiteral("TilFilNPR"); // names no page
    // The rows are written before the login, so the dialog has them at its first show.
    Rapportregister::skriv(inn.db(), {a, b, c});
    inn.loggPaa();
    TFRM_Utskrifter& dialog = dokket(inn);
    QCOMPARE(dialog.AktivSide(), QStringLiteral("Klasseliste"));
    GridTable* tabell = dialog.DBG_RapportlisteView->table();
    // Model rows count from 0, so row 1 is report 2. The click goes to the middle of the cell in
    // the viewport, where a table receives its mouse events.
    const QRect celle = tabell->visualRect(tabell->model()->index(1, 0));
    QTest::mouseClick(tabell->viewport(), Qt::LeftButton, {}, celle.center());
    QCOMPARE(dialog.lblRapport->text(), QStringLiteral("R2"));
    QCOMPARE(dialog.AktivSide(), QStringLiteral("Personalliste"));

    // Sends only the release of the key straight to the table. The row is moved by setCurrentRow
    // beforehand, which keeps moving the row apart from reacting to the key.
    auto slipp = [&](int tast) {
        QKeyEvent e(QEvent::KeyRelease, tast, Qt::NoModifier);
        QCoreApplication::sendEvent(tabell, &e);
    };
    DM_Skjema->sqlRapporter.setCurrentRow(2);
    // The cursor is now on report 3, but Right is not a key that changes the row, so the title
    // stays at R2 until Down is released.
    slipp(Qt::Key_Right);
    QCOMPARE(dialog.lblRapport->text(), QStringLiteral("R2"));
    slipp(Qt::Key_Down);
    QCOMPARE(dialog.lblRapport->text(), QStringLiteral("R3"));
    // A name without a page leaves the page shown.
    QCOMPARE(dialog.AktivSide(), QStringLiteral("Personalliste"));
    DM_Skjema->sqlRapporter.setCurrentRow(0);
    slipp(Qt::Key_Up);
    QCOMPARE(dialog.lblRapport->text(), QStringLiteral("R1"));
    // The keys that jump move the row too: the page must follow, or a print would run the
    // report under the cursor with another report's page and title.
    for (const auto& [tast, rad, tittel] :
         {std::tuple{Qt::Key_PageDown, 1, "R2"}, std::tuple{Qt::Key_Home, 0, "R1"},
          std::tuple{Qt::Key_End, 1, "R2"}, std::tuple{Qt::Key_PageUp, 0, "R1"}}) {
        // The rows alternate between 1 and 0, so the right title differs from the one before at
        // each step and an ignored key shows up at once.
        DM_Skjema->sqlRapporter.setCurrentRow(rad);
        slipp(tast);
        QCOMPARE(dialog.lblRapport->text(), QString::fromUtf8(tittel));
    }
}

void TestFRMUtskrifter::emptyListAtFirstShow() {
    Innlogget inn(ServerKind::Local);
    Rad a;
    // Group 2 keeps the only report out of the list, which gives an empty list although the
    // register has a row.
    a.id = 1, a.gruppe = 2;
    Rapportregister::skriv(inn.db(), {a});
    inn.loggPaa();
    TFRM_Utskrifter& dialog = dokket(inn);
    QCOMPARE(DM_Skjema->sqlRapporter.rowCount(), 0);
    QCOMPARE(dialog.DBG_RapportlisteView->emptyText(), QStringLiteral("<ingen rapporter funnet>"));
    QCOMPARE(dialog.AktivSide(), QStringLiteral("IkkeValgt"));
    QCOMPARE(dialog.lblRapport->text(), QString());
    QVERIFY(!dialog.mbtnSkrivut->isEnabled());
    QVERIFY(!dialog.mbtnLagre->isEnabled());
    // Collects questions from here on: neither PDF nor preview may ask or say anything when no
    // report is chosen.
    Sporsmal sporsmal;
    dialog.sbtnPDF->click();
    dialog.PCUtvalg->setCurrentWidget(dialog.pgPreview);
    QCOMPARE(sporsmal.tekster, QStringList());
    QCOMPARE(dialog.lblPreview->text(), QString());
}

void TestFRMUtskrifter::refreshKeepsChoiceWhileItQualifies() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Utskrifter& dialog = dokket(inn);
    // The main window's school-year choice refreshes the docked dialog.
    auto* skolear = FRM_Hoved()->findChild<QComboBox*>(QStringLiteral("CB_Skolear"));
    // Report 30 is offered in both school years, so it must still be chosen after the change.
    velg(dialog, 30);
    skolear->setCurrentText(QStringLiteral("2011-2012"));
    QCOMPARE(AktivtSkoleAr, QStringLiteral("2011-2012"));
    QCOMPARE(dialog.ValgtRapport(), 30);
    QCOMPARE(dialog.DBG_RapportlisteView->toolTip(),
             QStringLiteral("Tilgjengelige rapporter 2011-2012"));
    // Report 24 is offered up to 2010-2011: after the change the first row is chosen.
    skolear->setCurrentText(QStringLiteral("2010-2011"));
    velg(dialog, 24);
    // Report 24 falls out of the list, and title and page must follow to report 1 rather than keep
    // showing the old choice.
    skolear->setCurrentText(QStringLiteral("2011-2012"));
    QCOMPARE(dialog.ValgtRapport(), 1);
    QCOMPARE(dialog.lblRapport->text(), QStringLiteral("Klasseliste"));
    QCOMPARE(dialog.AktivSide(), QStringLiteral("Klasseliste"));
    // In Nynorsk the list shows the Nynorsk titles.
    AktivMalform = QStringLiteral("NN");
    // The language form was set directly in the global, so the dialog is shown again to pick it
    // up.
    dialog.FormShow();
    velg(dialog, 22);
    QCOMPARE(dialog.lblRapport->text(), QStringLiteral("Inntakskontor, elevar fil"));
    // Each language has its own title column, and only the one in use may be visible.
    QVERIFY(dialog.DBG_RapportlisteView->isColumnShown(
        dialog.DBG_RapportlisteView->columnIndex(QStringLiteral("DBG_RapportlisteBeskrivelseNN"))));
    QVERIFY(!dialog.DBG_RapportlisteView->isColumnShown(
        dialog.DBG_RapportlisteView->columnIndex(QStringLiteral("DBG_RapportlisteBeskrivelseBM"))));
    QCOMPARE(dialog.DBG_RapportlisteView->toolTip(),
             QStringLiteral("Tilgjengelege rapportar 2011-2012"));
}

void TestFRMUtskrifter::runWithoutFormSaysNotFinished() {
    // The row's report without a form, whatever classes before this one registered.
    RegistrerRapportskjema(QStringLiteral("TRapp_001"), {});
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    Sporsmal sporsmal;
    {
        // Before the first show a run does nothing.
        TFRM_Utskrifter ny;
        // This dialog is made directly and never shown. The run must return quietly, without even
        // the message about an unfinished report.
        ny.VisRapport(true, false);
        QCOMPARE(sporsmal.tekster, QStringList());
    }
    TFRM_Utskrifter& dialog = dokket(inn);
    velg(dialog, 1);
    dialog.mbtnSkrivut->click();
    dialog.sbtnPDF->click();
    // One message from print and one from PDF, with the same text.
    QCOMPARE(sporsmal.tekster, QStringList(2, IkkeFerdigTekst()));
    // The list and the cursor must be back to normal when no form could be made, or the user would
    // be stuck with a locked list.
    QVERIFY(dialog.DBG_RapportlisteView->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    // The preview says it in its own panel.
    dialog.PCUtvalg->setCurrentWidget(dialog.pgPreview);
    QCOMPARE(dialog.lblPreview->text(), IkkeFerdigTekst());
    // Still the two from before: the preview opened no message of its own.
    QCOMPARE(sporsmal.tekster.size(), 2);
}

void TestFRMUtskrifter::runCreatesFormOfChosenRow() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Utskrifter& dialog = dokket(inn);
    // Registered after docking, since the dialog looks up the class when it runs a report. The
    // object also ends before dialog and login.
    Skjemaer skjemaer({QStringLiteral("TRapp_001"), QStringLiteral("TRapp_002")});
    Sporsmal sporsmal;
    velg(dialog, 1);
    dialog.mbtnSkrivut->click();
    velg(dialog, 2);
    dialog.sbtnPDF->click();
    dialog.PCUtvalg->setCurrentWidget(dialog.pgPreview);
    // One form for print, one for PDF and one for the preview; the preview makes its own and does
    // not reuse the PDF's.
    QCOMPARE(skjemaer.laget, (QStringList{"TRapp_001", "TRapp_002", "TRapp_002"}));
    // Only the last form is kept.
    QCOMPARE(skjemaer.skjemaer.size(), 3);
    // Making a form frees the one before it, so the first two pointers are null and the dialog
    // holds the third.
    QVERIFY(!skjemaer.skjemaer[0] && !skjemaer.skjemaer[1]);
    QCOMPARE(dialog.Rapportskjema(), skjemaer.skjemaer[2].data());
    // With the preview showing, choosing another report runs it there.
    velg(dialog, 1);
    QCOMPARE(skjemaer.laget.last(), QStringLiteral("TRapp_001"));
    // Choosing the row was enough to make the fourth form; no button was pressed.
    QCOMPARE(skjemaer.laget.size(), 4);
    QCOMPARE(sporsmal.tekster, QStringList());
}

void TestFRMUtskrifter::fileReportFormIsFreedAtOnce() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Utskrifter& dialog = dokket(inn);
    Skjemaer skjemaer({QStringLiteral("TRapp_013")});
    Sporsmal sporsmal;
    velg(dialog, 13);
    // A file report is run through the save button, as print is off.
    QVERIFY(!dialog.mbtnSkrivut->isEnabled());
    dialog.mbtnLagre->click();
    QCOMPARE(skjemaer.laget, QStringList{"TRapp_013"});
    // Null as soon as the click returns, unlike a printed report, whose form is kept until the
    // next run.
    QVERIFY(!skjemaer.skjemaer[0]);
    QVERIFY(!dialog.Rapportskjema());
    QCOMPARE(sporsmal.tekster, QStringList());
}

void TestFRMUtskrifter::failedRunRestoresList() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Utskrifter& dialog = dokket(inn);
    // The function throws in the middle of a run, at the point where the form would be made.
    RegistrerRapportskjema(QStringLiteral("TRapp_001"), [](QWidget*, const Utvalg&) -> QObject* {
        throw DbError(QStringLiteral("Tabellen finnes ikke."));
    });
    Sporsmal sporsmal;
    velg(dialog, 1);
    dialog.mbtnSkrivut->click();
    // Cleared before the checks: a failed check leaves the test at once, and the throwing function
    // would stay registered for later tests.
    RegistrerRapportskjema(QStringLiteral("TRapp_001"), {});
    // The user sees the error's own text, once.
    QCOMPARE(sporsmal.tekster, QStringList{"Tabellen finnes ikke."});
    QVERIFY(dialog.DBG_RapportlisteView->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    // No half-made form may be left in the dialog.
    QVERIFY(!dialog.Rapportskjema());
}

// The report gets the page shown as a snapshot; a name the page lacks stops the run with a
// message naming it.
void TestFRMUtskrifter::reportAsksTheSnapshot() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Utskrifter& dialog = dokket(inn);
    QStringList side;
    QList<int> sortering;
    // Captures the two lists by reference, so the entry has to be cleared before this test ends.
    RegistrerRapportskjema(QStringLiteral("TRapp_001"),
                           [&](QWidget* eier, const Utvalg& u) -> QObject* {
                               side << u.side();
                               sortering << u.sortering(QStringLiteral("cbVelgSortering"));
                               // Stops the function here, so the form on the next line is never
                               // made. Page and sorting were noted above and can still be checked.
                               u.avkrysset(QStringLiteral("chkPersonnr")); // misspelt
                               return new QObject(eier);
                           });
    Sporsmal sporsmal;
    velg(dialog, 1);
    dialog.VisSide(QStringLiteral("Klasseliste"));
    // Set explicitly, so the expected 0 is the user's choice and does not depend on what the box
    // starts with.
    dialog.findChild<QComboBox*>(QStringLiteral("cbVelgSortering"))->setCurrentIndex(0);
    dialog.mbtnSkrivut->click();
    // Cleared before the checks, which may leave the test early.
    RegistrerRapportskjema(QStringLiteral("TRapp_001"), {});
    QCOMPARE(side, QStringList{"Klasseliste"});
    QCOMPARE(sortering, QList<int>{0});
    // The message carries both the page and the missing name, enough to find the mistake in a
    // report.
    QCOMPARE(sporsmal.tekster,
             QStringList{"Rapporten kunne ikke lages: Utvalgssiden Klasseliste har ikke noe "
                         "utvalg som heter chkPersonnr."});
    QVERIFY(!dialog.Rapportskjema());
    sporsmal.tekster.clear();
}

void TestFRMUtskrifter::rowWithoutFormPrintsNothing() {
    Innlogget inn(ServerKind::Local);
    Rad a, b;
    a.id = 4, a.sortering = 1;
    // utskrift = false makes this a file report, so it is run through the save button below.
    b.id = 15, b.sortering = 2, b.utskrift = false;
    Rapportregister::skriv(inn.db(), {a, b});
    inn.loggPaa();
    TFRM_Utskrifter& dialog = dokket(inn);
    Sporsmal sporsmal;
    velg(dialog, 4);
    dialog.mbtnSkrivut->click();
    velg(dialog, 15);
    dialog.mbtnLagre->click();
    // These two rows do nothing at all, in contrast to a report such as 1, which says it is not
    // finished when it has no form.
    QCOMPARE(sporsmal.tekster, QStringList());
    QVERIFY(!dialog.Rapportskjema());
    QVERIFY(dialog.DBG_RapportlisteView->isEnabled());
}

void TestFRMUtskrifter::report41ChoosesFormByCurriculum_data() {
    QTest::addColumn<QString>("lereplan");
    QTest::addColumn<bool>("klasseValgt");
    QTest::addColumn<QString>("skjema");
    // Only a chosen class with L97 gives the first form; the other rows end in TRapp_041b.
    QTest::newRow("L97") << "L97" << true << "TRapp_041";
    QTest::newRow("LK06") << "LK06" << true << "TRapp_041b";
    QTest::newRow("empty curriculum") << "" << true << "TRapp_041b";
    // The class in the database still has L97, but the curriculum counts only once that class is
    // chosen.
    QTest::newRow("no class chosen") << "L97" << false << "TRapp_041b";
}

void TestFRMUtskrifter::report41ChoosesFormByCurriculum() {
    QFETCH(QString, lereplan);
    QFETCH(bool, klasseValgt);
    QFETCH(QString, skjema);
    Innlogget inn(ServerKind::Local);
    Rad r;
    r.id = 41, r.utvalg = QStringLiteral("KarakterProtokoll");
    Rapportregister::skriv(inn.db(), {r});
    // RETURNING gives the new class's id, needed as the key for the class box.
    const int klasse = inn.db()
                           .scalar(QStringLiteral("INSERT INTO Klasse (SkoleId, SkoleAr, "
                                                  "KlasseTrinn, KlasseNavn, Læreplan) VALUES "
                                                  "(1, '2010-2011', 10, '10A', ?) RETURNING Id"),
                                   {lereplan})
                           .toInt();
    inn.loggPaa();
    TFRM_Utskrifter& dialog = dokket(inn);
    // The test loads the class list itself, before the box is given its key.
    dialog.sqlKlasse.setSql(QStringLiteral("SELECT Id, KlasseNavn FROM Klasse"));
    dialog.sqlKlasse.open();
    if (klasseValgt)
        dialog.findChild<TOppslagsboks*>(QStringLiteral("VelgKlasse6"))->setKeyValue(klasse);
    // Both forms are registered, so laget shows which one was picked and that only one was made.
    Skjemaer skjemaer({QStringLiteral("TRapp_041"), QStringLiteral("TRapp_041b")});
    dialog.mbtnSkrivut->click();
    QCOMPARE(skjemaer.laget, QStringList{skjema});
}

namespace {

// Class 10A of 2010-2011 (id 301) with pupil years 501 and 502 and 503, who has left; class 9A
// of the year before (id 302) with pupil year 504. Grades as "pupil year|term|grade".
void leggInnVitnemalsklasse(Database& db, const QStringList& karakterer) {
    // Pupil years 501 and 504 belong to the same pupil, 601, in two school years. That lets a test
    // tell this year's spring grade from last year's. 503 is marked as having left.
    db.runScript(QStringLiteral(
        "INSERT INTO Klasse (Id, SkoleId, SkoleAr, KlasseTrinn, KlasseNavn) "
        "VALUES (301, 1, '2010-2011', 10, '10A');"
        "INSERT INTO Klasse (Id, SkoleId, SkoleAr, KlasseTrinn, KlasseNavn) "
        "VALUES (302, 1, '2009-2010', 9, '9A');"
        "INSERT INTO Elev (Id, Etternavn, Fornavn, SkoleId) VALUES (601, 'Aas', 'Ola', 1);"
        "INSERT INTO Elev (Id, Etternavn, Fornavn, SkoleId) VALUES (602, 'Berg', 'Kari', 1);"
        "INSERT INTO Elev (Id, Etternavn, Fornavn, SkoleId) VALUES (603, 'Dahl', 'Per', 1);"
        "INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, SkoleId) "
        "VALUES (501, 601, '2010-2011', 301, 1);"
        "INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, SkoleId) "
        "VALUES (502, 602, '2010-2011', 301, 1);"
        "INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, SkoleId, Sluttet) "
        "VALUES (503, 603, '2010-2011', 301, 1, TRUE);"
        "INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, SkoleId) "
        "VALUES (504, 601, '2009-2010', 302, 1);"));
    // "502|V|4" is grade 4 in the spring term for pupil year 502, always in grade field 1. split
    // keeps empty parts, so "501|V|" still has three and stores an empty grade.
    for (const QString& k : karakterer) {
        const QStringList d = k.split(u'|');
        db.exec(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, Karakter, "
                               "SkoleId) VALUES (?, ?, 1, ?, 1)"),
                {d[0].toInt(), d[1], d[2]});
    }
}

// UTF-8 bytes with Norwegian letters, so users turn it into a QString with fromUtf8. It is shared
// by the table below and the dialog test further down.
const char* const kKlasseBM = "Klassen har ingen karakterer for vårterminen i skoleåret "
                              "2010-2011, så vitnemålene får ingen fagrader.";

} // namespace

void TestFRMUtskrifter::springGradesOfDiplomas_data() {
    // The engine is a column of this table, so cases and engines are combined here rather than
    // through global rows.
    TestDb::addEngineColumn();
    QTest::addColumn<QStringList>("karakterer");
    QTest::addColumn<QString>("side");
    QTest::addColumn<int>("klasse");
    QTest::addColumn<int>("enElev"); // 0: the whole class
    QTest::addColumn<bool>("nynorsk");
    QTest::addColumn<QString>("ventet");
    const QString lk06 = QStringLiteral("Vitnemal_LK06");
    const QString eldre = QStringLiteral("Vitnemal");
    const QString klasseBM = QString::fromUtf8(kKlasseBM);
    TestDb::addEngineCases([&](const TestDb::EngineRow& row) {
        // One pupil's spring grade is enough for the whole class: 501 has only an autumn grade,
        // yet nothing is reported.
        row("a spring grade") << QStringList{"501|H|3", "502|V|4"} << lk06 << 301 << 0 << false
                              << QString();
        row("autumn grades only") << QStringList{"501|H|3", "502|H|4"} << lk06 << 301 << 0 << false
                                  << klasseBM;
        row("Nynorsk") << QStringList{"501|H|3"} << lk06 << 301 << 0 << true
                       << QStringLiteral("Klassen har ingen karakterar for vårterminen i "
                                         "skuleåret 2010-2011, så vitnemåla får ingen fagrader.");
        // An empty grade and a blank one both count as no grade.
        row("an empty spring grade")
            << QStringList{"501|V|", "502|V| "} << lk06 << 301 << 0 << false << klasseBM;
        // The grade belongs to pupil 601, who is in the class this year too, but to last year's
        // pupil year 504.
        row("spring grades of the year before")
            << QStringList{"504|V|5"} << lk06 << 301 << 0 << false << klasseBM;
        // A pupil who has left does not count for the class, as the class's diplomas leave that
        // pupil out.
        row("only a pupil who left")
            << QStringList{"503|V|5"} << lk06 << 301 << 0 << false << klasseBM;
        // With one pupil picked only that pupil's grades count, and the text turns to the
        // singular.
        row("one pupil, the other has one")
            << QStringList{"501|V|5"} << lk06 << 301 << 502 << false
            << QStringLiteral("Eleven har ingen karakterer for vårterminen i skoleåret "
                              "2010-2011, så vitnemålet får ingen fagrader.");
        // Picked alone, the same pupil year 503 that was ignored for the class does count.
        row("one pupil who left, with one")
            << QStringList{"503|V|5"} << lk06 << 301 << 503 << false << QString();
        // Nothing is chosen, so there is nothing to warn about and the text is empty.
        row("no class chosen") << QStringList{} << lk06 << 0 << 0 << false << QString();
        row("older diploma page") << QStringList{"501|H|3"} << eldre << 301 << 0 << false
                                  << klasseBM;
        row("older diploma page, spring grade")
            << QStringList{"501|V|3"} << eldre << 301 << 0 << false << QString();
    });
}

// A diploma's subject rows are the spring grades of its school year: the question the dialog
// asks before a diploma is run.
void TestFRMUtskrifter::springGradesOfDiplomas() {
    QFETCH_ENGINE(engine);
    QFETCH(QStringList, karakterer);
    QFETCH(QString, side);
    QFETCH(int, klasse);
    QFETCH(int, enElev);
    QFETCH(bool, nynorsk);
    QFETCH(QString, ventet);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    leggInnVitnemalsklasse(s.db(), karakterer);
    // The two diploma pages have the same choices under different control names, so the names
    // follow the page.
    const bool lk = side == QStringLiteral("Vitnemal_LK06");
    Utvalg::Bygger b(side, QStringLiteral("2010-2011"), QStringLiteral("V"),
                     nynorsk ? Malform::Nynorsk : Malform::Bokmal);
    // A null key stands for no class, and likewise for no single pupil below.
    b.oppslag(lk ? QStringLiteral("VelgKlasse9") : QStringLiteral("VelgKlasse"),
              klasse > 0 ? QVariant(klasse) : QVariant(), QStringLiteral("10A"))
        .avkrysning(lk ? QStringLiteral("chkEnkeltElev4") : QStringLiteral("chkEnkeltElev"),
                    enElev > 0)
        .oppslag(lk ? QStringLiteral("VelgElev4") : QStringLiteral("VelgElev"),
                 enElev > 0 ? QVariant(enElev) : QVariant(), QString());
    QCOMPARE(ManglendeVarkarakterer(s.db(), 1, b.bygg()), ventet);
    // Does not depend on the row: 74 and 38 count as diplomas, 40 and 75 do not.
    QVERIFY(ErVitnemal(74) && ErVitnemal(38) && !ErVitnemal(40) && !ErVitnemal(75));
}

namespace {

// The dialog with diploma `id` as its one report and class 10A, which has an autumn grade and
// no spring grade, chosen in the page's class box `boks`.
TFRM_Utskrifter& utenVarkarakterer(Innlogget& inn, int id, const char* side, const char* boks) {
    Rad r;
    r.id = id, r.utvalg = QString::fromUtf8(side);
    // Register, class and the autumn grade are all written before the login, so the dialog finds
    // them at its first show.
    Rapportregister::skriv(inn.db(), {r});
    leggInnVitnemalsklasse(inn.db(), {QStringLiteral("501|H|4")});
    inn.loggPaa();
    TFRM_Utskrifter& dialog = dokket(inn);
    // The class list must be open before the box gets the key 301.
    dialog.sqlKlasse.setSql(QStringLiteral("SELECT Id, KlasseNavn FROM Klasse"));
    dialog.sqlKlasse.open();
    dialog.findChild<TOppslagsboks*>(QString::fromUtf8(boks))->setKeyValue(301);
    return dialog;
}

} // namespace

// Printing or a PDF of diplomas without spring grades asks first and stops on "Nei"; the preview
// runs and says why above the diplomas.
void TestFRMUtskrifter::diplomaWithoutSpringGradesAsksFirst() {
    Innlogget inn(ServerKind::Local);
    TFRM_Utskrifter& dialog = utenVarkarakterer(inn, 74, "Vitnemal_LK06", "VelgKlasse9");
    Skjemaer skjemaer({QStringLiteral("TRapp_074")});
    // Captured by reference below, so the test can change the answer from No to Yes between two
    // clicks.
    int svar = mrNo;
    QStringList stilt;
    const Dialogs::ScopedAnswerer svarer([&](const Dialogs::Question& q) {
        stilt << q.text;
        return svar;
    });
    // The question is the warning followed by whether to go on.
    const QString sporsmal =
        QString::fromUtf8(kKlasseBM) + QStringLiteral("\n\nVil du skrive ut likevel?");
    dialog.mbtnSkrivut->click();
    dialog.sbtnPDF->click();
    // Print and PDF each ask once, and with No neither of them may make a form.
    QCOMPARE(stilt, QStringList(2, sporsmal));
    QCOMPARE(skjemaer.laget, QStringList());
    svar = mrYes;
    dialog.mbtnSkrivut->click();
    QCOMPARE(skjemaer.laget, QStringList{"TRapp_074"});
    // Emptied so that the next check sees only what the preview asks.
    stilt.clear();
    dialog.PCUtvalg->setCurrentWidget(dialog.pgPreview);
    QCOMPARE(stilt, QStringList());
    // The preview made the second form without asking, and shows the warning in its own label
    // instead.
    QCOMPARE(skjemaer.laget.size(), 2);
    QCOMPARE(dialog.lblPreview->text(), QString::fromUtf8(kKlasseBM));
    // With a spring grade nothing is asked or said.
    inn.db().exec(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, "
                                 "Karakter, SkoleId) VALUES (502, 'V', 1, '5', 1)"));
    // Back to the selection tab, so the click below is a plain print. Pupil year 502 now has a
    // spring grade, and the class is checked anew at each run.
    dialog.PCUtvalg->setCurrentWidget(dialog.pgUtvalg);
    dialog.mbtnSkrivut->click();
    QCOMPARE(stilt, QStringList());
    // Print after Yes, preview, and this print make three.
    QCOMPARE(skjemaer.laget.size(), 3);
}

// The exemption diploma (5) never has subject grades: a class without spring grades prints it
// without a question.
void TestFRMUtskrifter::exemptionDiplomaPrintsWithoutAsking() {
    Innlogget inn(ServerKind::Local);
    // The same class without spring grades that makes report 74 ask, so the difference lies in the
    // report number alone.
    TFRM_Utskrifter& dialog = utenVarkarakterer(inn, 5, "Vitnemal", "VelgKlasse");
    Skjemaer skjemaer({QStringLiteral("TRapp_005")});
    // Records any question, so the empty list below shows that none was put.
    Sporsmal sporsmal;
    dialog.mbtnSkrivut->click();
    QCOMPARE(sporsmal.tekster, QStringList());
    QCOMPARE(skjemaer.laget, QStringList{"TRapp_005"});
}
