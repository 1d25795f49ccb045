/*
 * Drives the setup dialog TFRM_Oppsett through its real widgets and compares three things: what
 * the widgets show, what the dataset behind the access grids holds, and what is stored in the
 * tables. The test bodies build their own Dokket, which supplies the database, the main window and
 * the docked form; a callback given to it puts rows in place that the form must already see when
 * it is shown. Settings are edited section by section with a button that reads "Endre" while
 * locked and "Lagre" while open, whereas access rights are edited through the dataset sqlTilgang.
 * Questions are answered by a ScopedAnswerer, which has to be alive before the click that raises
 * them. Language, school year and user rights are globals, so a test that changes one must call
 * FormShow before the form follows.
 */
#include "TestFRMOppsett.h"

#include "TestDb.h"
#include "TestDokket.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "TestTaster.h"
#include "admin/FRMOppsett.h"
#include "admin/Registrering.h"
#include "admin/oppsett/EndreSeksjon.h"
#include "admin/oppsett/SideOppsett.h"
#include "admin/oppsett/SideTilgang.h"
#include "core/help/FRMLagPassord.h"
#include "core/help/FRMPassord.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>

SKOLE_TEST(TestFRMOppsett);

using TestInnlogging::Innlogget;

namespace {

using Dokket = DokketSkjema<TFRM_Oppsett, 6, &FRM_Oppsett>;

// A column that does not exist gives a readable marker instead of an index of -1 into columns(),
// so a misspelt or removed field name shows up as a failed comparison with both texts printed.
QString kolonnetekst(const GridView* v, const char* kolonne) {
    const int k = v->columnIndex(QString::fromUtf8(kolonne));
    return k < 0 ? QStringLiteral("<ingen kolonne>") : v->columns()[k].caption;
}

// The column name is put into the SQL text because a bound parameter can stand for a value but not
// for an identifier; pass only literal column names. Reading the row with a query of its own, and
// not from the widgets, is what lets the tests tell "shown" from "stored".
QVariant skolefelt(Database& db, const char* felt) {
    return db.scalar(
        QStringLiteral("SELECT %1 FROM Skole WHERE Id = 1").arg(QString::fromUtf8(felt)));
}

// The names of the rows the access grid holds now, in order.
QStringList viste(const Dataset& ds) {
    QStringList ut;
    for (int i = 0; i < ds.rowCount(); ++i)
        ut << ds.valueAt(i, QStringLiteral("Etternavn")).toString();
    return ut;
}

// Everyone added here gets the first name 'A', which is why the tests expect names such as "Aasen,
// A". A gruppe of 0 means no group of one's own and is displayed as "<Standard>".
void leggInnLerer(Database& db, const char* etternavn, int skole, bool sluttet, int gruppe) {
    db.exec(QStringLiteral("INSERT INTO Lerer (Etternavn, Fornavn, SkoleId, Sluttet, "
                           "RapportGruppeId) VALUES (?, 'A', ?, ?, ?)"),
            {QString::fromUtf8(etternavn), skole, sluttet, gruppe});
}

} // namespace

// Qt Test runs this once before the first test function, so the forms are registered by the time a
// Dokket or a password prompt needs them.
void TestFRMOppsett::initTestCase() {
    RegistrerAdministrasjon();
    RegistrerPassordSkjema();
}

// ---- The frame ----------------------------------------------------------------------------------

void TestFRMOppsett::ramme() {
    Dokket d(ServerKind::Local);
    TFRM_Oppsett& f = *d.skjema;
    QCOMPARE(d.hoved->AktivtSkjema(), &f);
    QCOMPARE(f.B_popOppsettSkjema->text(), QStringLiteral("Oppsett"));
    QVERIFY(!f.B_popOppsettSkjema->icon().isNull());
    QStringList liste;
    for (int i = 0; i < f.lbSystem->count(); ++i)
        liste << f.lbSystem->item(i)->text();
    QCOMPARE(liste,
             QStringList({"Tilgang", "Oppsett", "Fag", "Postnr", "Etikett", "Flyttemelding", "Lumo",
                          "Skoleår", "Frifelt", "Foresatte", "Folkeregister", "Rapportgrupper"}));
    // The row number in the list is used directly as the page number, so the two must have the
    // same length and the same order.
    QCOMPARE(f.Sider->count(), liste.size());
    QCOMPARE(f.Sider->currentIndex(), int(TFRM_Oppsett::Tilgang));
    QVERIFY(f.tilgang->sqlTilgang.isOpen()); // entering page 0 loaded the staff

    // The list chooses the page by index; every page is built.
    const QStringList sidenavn{"SideTilgang",   "SideOppsett",      "SideFag",
                               "SidePostnr",    "SideEtikett",      "SideFlyttemelding",
                               "SideLumo",      "SideSkoleAr",      "SideFrifelt",
                               "SideForesatte", "SideFolkeregVask", "sideRapportgruppe"};
    // The loop ends on row 11, the last of the twelve pages, and the check after the docking round
    // trip below relies on that page being the one left open.
    for (int i = 0; i < sidenavn.size(); ++i) {
        f.lbSystem->setCurrentRow(i);
        QCOMPARE(f.Sider->currentWidget()->objectName(), sidenavn[i]);
    }
    // The chosen page stays between dockings.
    d.hoved->VisSkjemaTag(5);
    // 6 is the number the Dokket alias gives for this form, so showing 5 and then 6 puts another
    // form in its place and brings this one back.
    d.hoved->VisSkjemaTag(6);
    QCOMPARE(f.Sider->currentIndex(), int(TFRM_Oppsett::Rapportgrupper));
}

// BM -> NN changes the captions at the next show; a show in the same form does not rewrite them.
void TestFRMOppsett::malform() {
    Dokket d(ServerKind::Local);
    TFRM_Oppsett& f = *d.skjema;
    auto* tittel = f.findChild<QLabel*>(QStringLiteral("pnlTittelTilgang"));
    GridView* skjema = f.tilgang->DBG_TilgangSkjemaView;
    GridView* data = f.tilgang->DBG_TilgangDataView;
    QCOMPARE(kolonnetekst(skjema, "Navn"), QStringLiteral("Navn"));

    AktivMalform = QStringLiteral("NN");
    f.FormShow();
    QCOMPARE(tittel->text(),
             QStringLiteral(" Administrere brukarar, gje tilgang til skjema og data"));
    QCOMPARE(kolonnetekst(skjema, "Navn"), QStringLiteral("Namn"));
    QCOMPARE(kolonnetekst(data, "Initialer"), QStringLiteral("Initialar"));
    QCOMPARE(kolonnetekst(skjema, "Brukernavn"), QStringLiteral("Brukarnamn"));
    // Bands are addressed by position, so inserting or moving a band in either grid shifts the
    // indexes used here and below.
    QCOMPARE(skjema->bands()[0].caption, QStringLiteral("Tilgjengeleg personale"));
    QCOMPARE(data->bands()[2].caption, QStringLiteral("Eigne fag"));
    QCOMPARE(data->bands()[4].caption, QStringLiteral("Eiga klasse"));
    QCOMPARE(f.findChild<QLabel*>(QStringLiteral("pnlTittelFag"))->text(),
             QStringLiteral(" Vis fag - set kva fag som skal visast i programmet"));
    QVERIFY(f.oppsett->lblSorteringInfo->text().contains(QStringLiteral("dersom du ønskjer")));
    QCOMPARE(f.oppsett->pnlLasEnkeltkarakter->tittel()->text(),
             QStringLiteral(" Låse enkeltkarakterar:"));
    // The post-number and transfer-notice pages.
    const auto etikett = [&](const char* navn) {
        return f.findChild<QLabel*>(QString::fromUtf8(navn))->text();
    };
    QCOMPARE(etikett("lblFraPostnr"), QStringLiteral("Frå:"));
    QCOMPARE(etikett("lblNyttPoststed"), QStringLiteral("Poststad:"));
    QCOMPARE(f.findChild<QGroupBox*>(QStringLiteral("gbNyttPostnr"))->title(),
             QStringLiteral(" Registrere nytt postnr og poststad"));
    const GridView* feil = f.findChild<GridView*>(QStringLiteral("DBG_FeilPostNrView"));
    QCOMPARE(kolonnetekst(feil, "Navn"), QStringLiteral("Namn"));
    QCOMPARE(feil->columns()[feil->columnIndex(QStringLiteral("Navn"))].footer,
             QStringLiteral("I lista: #"));
    QCOMPARE(etikett("lblFlyttemeldingInnledning"), QStringLiteral("Innleiing:"));
    QCOMPARE(etikett("lblFlyttemeldingBunn"), QStringLiteral("Botn:"));

    // The marker text reveals whether FormShow writes the caption: if it is still there after a
    // show in the same language, the translation was skipped.
    tittel->setText(QStringLiteral("urørt"));
    f.FormShow();
    QCOMPARE(tittel->text(), QStringLiteral("urørt"));

    // Changing back must replace the marker, which proves that the skip depends on the language
    // being unchanged and not on the form having been shown before.
    AktivMalform = QStringLiteral("BM");
    f.FormShow();
    QCOMPARE(tittel->text(),
             QStringLiteral(" Administrere brukere, gi tilgang til skjema og data"));
    QCOMPARE(data->bands()[4].caption, QStringLiteral("Egen klasse"));
    QCOMPARE(etikett("lblFraPostnr"), QStringLiteral("Fra:"));
    QCOMPARE(etikett("lblFlyttemeldingBunn"), QStringLiteral("Bunn:"));
}

// ---- The edit pattern ---------------------------------------------------------------------------

// "Endre" unlocks and focuses, "Lagre" locks and writes the school's setting.
void TestFRMOppsett::endreLagre() {
    Dokket d(ServerKind::Local);
    TSideOppsett& s = *d.skjema->oppsett;
    d.skjema->lbSystem->setCurrentRow(TFRM_Oppsett::Oppsett);
    QPushButton* knapp = s.pnlSortering->knapp();
    QCOMPARE(knapp->text(), QStringLiteral("Endre"));
    QVERIFY(!s.chkNorskSortering->isEnabled());
    // The old value is read from the box and the new one is its opposite, so the test does not
    // depend on which setting the database starts with. The trailing underscore is there because
    // "for" is a keyword.
    const bool for_ = s.chkNorskSortering->isChecked();

    knapp->click();
    QCOMPARE(knapp->text(), QStringLiteral("Lagre"));
    QVERIFY(s.chkNorskSortering->isEnabled());
    s.chkNorskSortering->setChecked(!for_);
    QCOMPARE(skolefelt(d.inn.db(), "NorskSortering").toBool(), for_); // nothing written yet

    knapp->click();
    QCOMPARE(knapp->text(), QStringLiteral("Endre"));
    QVERIFY(!s.chkNorskSortering->isEnabled());
    QCOMPARE(skolefelt(d.inn.db(), "NorskSortering").toBool(), !for_);
    // Saving has to update the global as well as the row, since code that sorts by it would
    // otherwise keep the old order until the setting was loaded again.
    QCOMPARE(SorterNorsk, !for_);

    // The minutes field is painted as editable only while its section is edited.
    s.pnlAvslutting->knapp()->click();
    // The minutes field is locked by being read-only, not by being disabled, so the colour and the
    // read-only flag are checked as a pair: they have to change together.
    QCOMPARE(s.edInaktivMinutt->palette().color(QPalette::Base), FargeNormal);
    QVERIFY(!s.edInaktivMinutt->isReadOnly());
    s.edInaktivMinutt->setText(QStringLiteral("45"));
    s.chkAktiver->setChecked(true);
    // One click on the section's button stores both of its fields, the number and the tick.
    s.pnlAvslutting->knapp()->click();
    QCOMPARE(s.edInaktivMinutt->palette().color(QPalette::Base), FargeSkrivebeskyttet);
    QVERIFY(s.edInaktivMinutt->isReadOnly());
    QCOMPARE(skolefelt(d.inn.db(), "InaktivMinutt").toInt(), 45);
    QVERIFY(skolefelt(d.inn.db(), "Inaktiv").toBool());
}

// The start year offers the main window's school years; "Haust" is stored as "H".
void TestFRMOppsett::oppstart() {
    Dokket d(ServerKind::Local, [](Database& db) {
        db.exec(
            QStringLiteral("UPDATE Skole SET SkoleAr = '2011-2012', Termin = 'V' WHERE Id = 1"));
    });
    TSideOppsett& s = *d.skjema->oppsett;
    // More than one entry shows that the list holds the available years and not just the one
    // stored for the school.
    QVERIFY(s.cboSkolear->count() > 1);
    QCOMPARE(s.cboSkolear->currentText(), QStringLiteral("2011-2012"));
    QCOMPARE(s.cboTermin->currentText(), QStringLiteral("Vår"));
    QVERIFY(!s.cboTermin->isEnabled());

    AktivMalform = QStringLiteral("NN");
    d.skjema->FormShow();
    // Translating the items must not lose the choice: entry 0 now reads "Haust" while index 1, the
    // stored 'V', is still selected.
    QCOMPARE(s.cboTermin->itemText(0), QStringLiteral("Haust"));
    QCOMPARE(s.cboTermin->currentIndex(), 1); // the selection stays
    s.pnlOppstart->knapp()->click();
    s.cboTermin->setCurrentIndex(0);
    s.pnlOppstart->knapp()->click();
    // The language is set back before the comparisons, because a failing QCOMPARE returns from the
    // function at once and would leave NN behind for the tests that follow.
    AktivMalform = QStringLiteral("BM");
    QCOMPARE(skolefelt(d.inn.db(), "Termin").toString(), QStringLiteral("H"));
    QCOMPARE(skolefelt(d.inn.db(), "SkoleAr").toString(), QStringLiteral("2011-2012"));
}

// A guarded section unlocks only when the user re-entered the own password.
void TestFRMOppsett::passordvakt_data() {
    QTest::addColumn<int>("svar");
    QTest::addColumn<QString>("knapp");
    // The answer is the dialog's result code. QDialog::Accepted is 1, which is why other tests
    // here answer the same prompt with a plain 1. The expected button text doubles as the flag for
    // whether the section was unlocked.
    QTest::newRow("riktig passord") << int(QDialog::Accepted) << QStringLiteral("Lagre");
    QTest::newRow("avbrutt") << int(QDialog::Rejected) << QStringLiteral("Endre");
}

void TestFRMOppsett::passordvakt() {
    QFETCH(int, svar);
    QFETCH(QString, knapp);
    Dokket d(ServerKind::Local);
    TSideOppsett& s = *d.skjema->oppsett;
    Database& db = d.inn.db();
    QString spurt;
    QString melding;
    // The callback takes the user's place, so no password is typed; its return value becomes the
    // result of the prompt. For a form shown as a dialog the question text is the form's name. The
    // prompt's label is read inside the callback, while the prompt exists, and the lookup is
    // tested for null because a question need not come from that form.
    Dialogs::ScopedAnswerer svarer([&](const Dialogs::Question& q) {
        spurt = q.text;
        if (QWidget* prompt = Skjema(QStringLiteral("FRM_Passord")))
            melding = prompt->findChild<QLabel*>(QStringLiteral("lblTekst"))->text();
        return svar;
    });
    QCOMPARE(s.txtGodkjennSkolear->text(), AktivtSkoleAr);
    s.pnlGodkjent->knapp()->click();
    QCOMPARE(spurt, QStringLiteral("FRM_Passord"));
    QVERIFY(melding.startsWith(QStringLiteral("For å endre låsing av protokollen")));
    QCOMPARE(s.pnlGodkjent->knapp()->text(), knapp);
    QCOMPARE(s.chkGodkjennTerm1->isEnabled(), knapp == QStringLiteral("Lagre"));
    // After a cancelled prompt the section is still locked, so there is nothing to save and the
    // rest applies to the accepted case only.
    if (knapp != QStringLiteral("Lagre"))
        return;

    // Saving changes only the current school year's row.
    s.chkGodkjennTerm2->setChecked(true);
    s.pnlGodkjent->knapp()->click();
    // The count covers the whole table and must be 1; the next query then names the year of that
    // single row. Together they show that no other school year was changed.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SkoleAr WHERE GodkjentTerm2 = TRUE"))
                 .toInt(),
             1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT SkoleAr FROM SkoleAr WHERE GodkjentTerm2 = TRUE"))
                 .toString(),
             AktivtSkoleAr);
}

// Two workstations on the locks of one school year: the other one stores its locks while this
// one has the section open. Only the box the user changed is written, and only while it still
// holds what was shown; otherwise the user is told, the stored locks are shown and nothing of
// the change is written.
void TestFRMOppsett::godkjenningToBrukere_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("annen");     // the other workstation's change of the row
    QTest::addColumn<QStringList>("klikk"); // the boxes this user ticks
    QTest::addColumn<bool>("avvist");
    QTest::addColumn<bool>("term1");
    QTest::addColumn<bool>("term2");
    // The values after each case name follow the order of the columns added above: annen, klikk,
    // avvist, term1, term2.
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("other term 2, this term 1")
            << "GodkjentTerm2 = TRUE" << QStringList{"term1"} << false << true << true;
        row("other term 1, this term 2")
            << "GodkjentTerm1 = TRUE" << QStringList{"term2"} << false << true << true;
        // Both users want TRUE, yet this save is refused: the box was shown as FALSE and the row
        // now holds TRUE, so it no longer holds what the user saw. The result is the other
        // workstation's TRUE for term 1.
        row("both term 1") << "GodkjentTerm1 = TRUE" << QStringList{"term1"} << true << true
                           << false;
        // Term 1 still matches what was shown and could have been written alone, but term 2 does
        // not, so the save is dropped as a whole and term 1 stays FALSE.
        row("other term 2, this both")
            << "GodkjentTerm2 = TRUE" << QStringList{"term1", "term2"} << true << false << true;
        row("nobody else") << QString() << QStringList{"term2"} << false << false << true;
    });
}

void TestFRMOppsett::godkjenningToBrukere() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, annen);
    QFETCH(QStringList, klikk);
    QFETCH(bool, avvist);
    QFETCH(bool, term1);
    QFETCH(bool, term2);
    Dokket d(engine);
    TSideOppsett& s = *d.skjema->oppsett;
    Database& db = d.inn.db();
    // The condition starts with a space so that it can be appended to an UPDATE or a SELECT, and
    // it limits all of them to the one row that both workstations work on.
    const QString rad = QStringLiteral(" WHERE SkoleId = 1 AND SkoleAr = '%1'").arg(AktivtSkoleAr);
    db.exec(QStringLiteral("UPDATE SkoleAr SET GodkjentTerm1 = FALSE, GodkjentTerm2 = FALSE") +
            rad);
    // The form was built before the row was reset, so the page has to read the stored values
    // again. Without this the clicks below could toggle from an outdated state.
    s.Last();
    QStringList meldinger;
    // The password prompt comes with kind "dialog" and is accepted without being recorded, so the
    // list holds just the messages shown to the user and can be compared with an empty list when
    // the save succeeds.
    Dialogs::ScopedAnswerer svarer([&](const Dialogs::Question& q) {
        if (q.kind != u"dialog")
            meldinger << q.text;
        return 1;
    });
    s.pnlGodkjent->knapp()->click();
    QCOMPARE(s.pnlGodkjent->knapp()->text(), QStringLiteral("Lagre"));
    // The other workstation is a second connection with the same parameters. Its write has to fall
    // between opening the section and saving it: earlier, and the section would have shown the new
    // value; later, and there would be no conflict. An empty text means nobody else writes.
    if (!annen.isEmpty()) {
        Database andre;
        andre.open(db.params());
        andre.exec(QStringLiteral("UPDATE SkoleAr SET ") + annen + rad);
    }
    // A click toggles the box, and both start as FALSE, so a box named in the list ends up as TRUE
    // and the others count as unchanged.
    for (const QString& boks : klikk)
        (boks == u"term1" ? s.chkGodkjennTerm1 : s.chkGodkjennTerm2)->click();
    s.pnlGodkjent->knapp()->click();

    QCOMPARE(meldinger, avvist ? QStringList{"Raden er endret eller slettet av en annen bruker. "
                                             "Data leses inn på nytt."}
                               : QStringList());
    const auto lagret = [&](const char* kolonne) {
        return db
            .scalar(QStringLiteral("SELECT %1 FROM SkoleAr").arg(QString::fromUtf8(kolonne)) + rad)
            .toBool();
    };
    QCOMPARE(lagret("GodkjentTerm1"), term1);
    QCOMPARE(lagret("GodkjentTerm2"), term2);
    // The section shows what is stored and is locked again either way.
    QCOMPARE(s.chkGodkjennTerm1->isChecked(), term1);
    QCOMPARE(s.chkGodkjennTerm2->isChecked(), term2);
    QCOMPARE(s.pnlGodkjent->knapp()->text(), QStringLiteral("Endre"));
}

// Showing (or closing) the dialog saves the sections left in edit that are saved on leave;
// the inactivity section is not.
void TestFRMOppsett::lagringVedVisning_data() {
    QTest::addColumn<bool>("lukk");
    QTest::newRow("vist igjen") << false;
    QTest::newRow("lukket") << true;
}

void TestFRMOppsett::lagringVedVisning() {
    QFETCH(bool, lukk);
    Dokket d(ServerKind::Local);
    TSideOppsett& s = *d.skjema->oppsett;
    Database& db = d.inn.db();
    // Current values are read first and the boxes are set to their opposites, so for every tick
    // "saved" and "not saved" give different results.
    const bool sortering = skolefelt(db, "NorskSortering").toBool();
    const bool inaktiv = skolefelt(db, "Inaktiv").toBool();
    s.pnlOppstart->knapp()->click();
    s.cboSkolear->setCurrentText(QStringLiteral("2012-2013"));
    s.cboTermin->setCurrentIndex(1);
    {
        // The answerer lives just for this block, as this section and the grade lock below are the
        // ones that ask for the password; the other three open without a question.
        Dialogs::ScopedAnswerer riktig([](const Dialogs::Question&) { return 1; });
        s.pnlGodkjent->knapp()->click();
    }
    s.chkGodkjennTerm1->setChecked(true);
    const bool lasKarakter = skolefelt(db, "SystemLasKarakter").toBool();
    {
        Dialogs::ScopedAnswerer riktig([](const Dialogs::Question&) { return 1; });
        s.pnlLasEnkeltkarakter->knapp()->click();
    }
    s.chkSystemLasKarakter->setChecked(!lasKarakter);
    s.pnlSortering->knapp()->click();
    s.chkNorskSortering->setChecked(!sortering);
    s.pnlAvslutting->knapp()->click();
    s.chkAktiver->setChecked(!inaktiv);

    // Both ways out must leave the same state behind. FormCloseQuery has to return true even
    // though two sections remain in edit.
    if (lukk)
        QVERIFY(d.skjema->FormCloseQuery());
    else
        d.skjema->FormShow();
    QCOMPARE(skolefelt(db, "SkoleAr").toString(), QStringLiteral("2012-2013"));
    QCOMPARE(skolefelt(db, "Termin").toString(), QStringLiteral("V"));
    QCOMPARE(s.pnlOppstart->knapp()->text(), QStringLiteral("Endre"));
    QVERIFY(db.scalar(QStringLiteral("SELECT GodkjentTerm1 FROM SkoleAr WHERE SkoleAr = ?"),
                      {AktivtSkoleAr})
                .toBool());
    QCOMPARE(skolefelt(db, "NorskSortering").toBool(), !sortering);
    QCOMPARE(s.pnlSortering->knapp()->text(), QStringLiteral("Endre"));
    // The row keeps its old value and the button still reads "Lagre", so the section is neither
    // saved nor closed and the user can go on editing it.
    QCOMPARE(skolefelt(db, "Inaktiv").toBool(), inaktiv);
    QCOMPARE(s.pnlAvslutting->knapp()->text(), QStringLiteral("Lagre"));
    // The grade lock is left in edit in the same way. Being guarded by the password does not
    // decide this, since the guarded term locks above were saved.
    QCOMPARE(skolefelt(db, "SystemLasKarakter").toBool(), lasKarakter);
    QCOMPARE(s.pnlLasEnkeltkarakter->knapp()->text(), QStringLiteral("Lagre"));
}

// Entering the page lists the school's report groups with the standard one chosen; a standard
// group that is gone chooses none, and saving without a choice writes nothing.
void TestFRMOppsett::standardgruppe() {
    int annen = 0;
    Dokket d(ServerKind::Local, [&](Database& db) {
        db.exec(QStringLiteral("INSERT INTO RapportGruppe (Navn, SkoleId) VALUES ('Lærere', 1)"));
        // The highest Id belongs to the group inserted just before. It has to be read here,
        // because after the next insert it would be the group of school 2.
        annen = db.scalar(QStringLiteral("SELECT MAX(Id) FROM RapportGruppe")).toInt();
        db.exec(QStringLiteral("INSERT INTO RapportGruppe (Navn, SkoleId) VALUES ('Andre', 2)"));
        db.exec(QStringLiteral("UPDATE Skole SET StdRapportGruppeId = 1 WHERE Id = 1"));
    });
    TSideOppsett& s = *d.skjema->oppsett;
    Database& db = d.inn.db();
    QComboBox* valg = s.cbStandardRapportgruppe;
    d.skjema->lbSystem->setCurrentRow(TFRM_Oppsett::Oppsett);
    // The two entries are "Alle" and "Lærere"; "Andre" belongs to school 2 and must not be
    // offered.
    QCOMPARE(valg->count(), 2);
    QCOMPARE(valg->currentText(), QStringLiteral("Alle"));

    s.pnlStandardRapportgruppe->knapp()->click();
    valg->setCurrentIndex(valg->findText(QStringLiteral("Lærere")));
    s.pnlStandardRapportgruppe->knapp()->click();
    QCOMPARE(skolefelt(db, "StdRapportGruppeId").toInt(), annen);

    // The school's row still points at the deleted group, which is the state that the next show
    // has to cope with.
    db.exec(QStringLiteral("DELETE FROM RapportGruppe WHERE Id = ?"), {annen});
    d.skjema->FormShow();
    // -1 is how QComboBox reports that nothing is chosen; falling back to the first entry would
    // look like a choice the user had made.
    QCOMPARE(valg->currentIndex(), -1);
    // The first click opens the section and the second saves it with nothing chosen. The stored id
    // stays as it was and is not replaced by 0 or NULL.
    s.pnlStandardRapportgruppe->knapp()->click();
    s.pnlStandardRapportgruppe->knapp()->click();
    QCOMPARE(skolefelt(db, "StdRapportGruppeId").toInt(), annen);
}

// Minutes that are not a whole number, the empty field too, are refused and nothing of the
// section is written; 0 is a limit of its own (asked at every check), below 0 is refused.
void TestFRMOppsett::minutter_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("godtatt");
    QTest::newRow("tom") << "" << false;
    QTest::newRow("blanke") << " " << false;
    QTest::newRow("ord") << "tretti" << false;
    QTest::newRow("desimal") << "2,5" << false;
    QTest::newRow("negativ") << "-5" << false;
    QTest::newRow("null") << "0" << true;
    // Blanks around the number are tolerated: " 45 " is stored as 45, while a text of blanks alone
    // is refused.
    QTest::newRow("med blanke") << " 45 " << true;
}

void TestFRMOppsett::minutter() {
    QFETCH(QString, tekst);
    QFETCH(bool, godtatt);
    Dokket d(ServerKind::Local);
    TSideOppsett& s = *d.skjema->oppsett;
    Database& db = d.inn.db();
    // Kept as a QVariant so that an unset column can be told from a stored 0 when it is compared
    // after a refusal.
    const QVariant minutter = skolefelt(db, "InaktivMinutt");
    const bool inaktiv = skolefelt(db, "Inaktiv").toBool();
    QStringList meldinger;
    Dialogs::ScopedAnswerer svarer([&](const Dialogs::Question& q) {
        meldinger << q.text;
        return 1;
    });
    s.pnlAvslutting->knapp()->click();
    // The tick is changed along with the minutes, so that a refused number can be shown to hold
    // back the rest of the section too.
    s.chkAktiver->setChecked(!inaktiv);
    s.edInaktivMinutt->setText(tekst);
    s.pnlAvslutting->knapp()->click();
    if (godtatt) {
        QCOMPARE(meldinger, QStringList());
        QCOMPARE(skolefelt(db, "InaktivMinutt").toInt(), tekst.trimmed().toInt());
        // toInt() gives 0 for NULL as well, so in the "0" case this line is what proves that a
        // real zero was stored.
        QVERIFY(!skolefelt(db, "InaktivMinutt").isNull());
        QCOMPARE(skolefelt(db, "Inaktiv").toBool(), !inaktiv);
        return;
    }
    QCOMPARE(meldinger.size(), 1);
    // The message quotes the text exactly as typed and untrimmed, so the empty field appears as «»
    // and a single blank as « ».
    QVERIFY2(meldinger[0].contains(QStringLiteral("«%1»").arg(tekst)), qPrintable(meldinger[0]));
    // After a refusal the section stays open, which lets the user correct the number without
    // starting over.
    QCOMPARE(s.pnlAvslutting->knapp()->text(), QStringLiteral("Lagre"));
    QCOMPARE(skolefelt(db, "InaktivMinutt"), minutter);
    QCOMPARE(skolefelt(db, "Inaktiv").toBool(), inaktiv);
}

// ---- Access rights ------------------------------------------------------------------------------

void TestFRMOppsett::tilgang_data() {
    TestDb::addEngineRows();
}

void TestFRMOppsett::tilgang() {
    QFETCH_ENGINE(engine);
    int gruppe = 0;
    Dokket d(engine, [&](Database& db) {
        db.exec(QStringLiteral("INSERT INTO Skole (Id, SkoleNavn) VALUES (2, 'Annen')"));
        db.exec(QStringLiteral("INSERT INTO RapportGruppe (Navn, SkoleId) VALUES ('Lærere', 1)"));
        gruppe = db.scalar(QStringLiteral("SELECT MAX(Id) FROM RapportGruppe")).toInt();
        db.exec(
            QStringLiteral("INSERT INTO RapportGruppe (Navn, SkoleId) VALUES ('bibliotek', 1)"));
        db.exec(QStringLiteral("INSERT INTO RapportGruppe (Navn, SkoleId) VALUES ('Andre', 2)"));
        // Four teachers, one for each case: Aasen is active without a group, Berg has left and has
        // a valid group, Dahl points at an id that no group has, and Eik works at school 2.
        leggInnLerer(db, "Aasen", 1, false, 0);
        leggInnLerer(db, "Berg", 1, true, gruppe);
        leggInnLerer(db, "Dahl", 1, false, gruppe + 100); // a deleted group
        leggInnLerer(db, "Eik", 2, false, 0);
    });
    TSideTilgang& t = *d.skjema->tilgang;
    Dataset& ds = t.sqlTilgang;
    QVERIFY(viste(ds).contains(QStringLiteral("Aasen")));
    QVERIFY(!viste(ds).contains(QStringLiteral("Berg")));
    QVERIFY(!viste(ds).contains(QStringLiteral("Eik")));

    // Ticking the box alone must reload the list; no new show of the form is needed for Berg to
    // appear.
    t.chkVisSluttet->setChecked(true);
    QVERIFY(viste(ds).contains(QStringLiteral("Berg")));
    // The template's group "Alle" and the school's own, by name without regard to case.
    const QStringList grupper{"<Standard>", "Alle", "bibliotek", "Lærere"};
    QStringList valg;
    for (int i = 0; i < t.memRapportGruppe.rowCount(); ++i)
        valg << t.memRapportGruppe.valueAt(i, QStringLiteral("Navn")).toString();
    // Sorted by character code, "bibliotek" would come last, since small letters follow capitals.
    // "<Standard>" is not a stored group but the entry for having none, and "Andre" is absent
    // because it belongs to school 2.
    QCOMPARE(valg, grupper);
    // Moves the dataset to the named row and reads the displayed text, not the stored id: 0 gives
    // "<Standard>", a known id gives the group's name, and an id without a group gives an empty
    // text.
    const auto gruppeFor = [&](const char* navn) {
        ds.locate(QStringLiteral("Etternavn"), QString::fromUtf8(navn));
        return ds.text(QStringLiteral("Rapportgruppe"));
    };
    QCOMPARE(gruppeFor("Aasen"), QStringLiteral("<Standard>"));
    QCOMPARE(gruppeFor("Berg"), QStringLiteral("Lærere"));
    QCOMPARE(gruppeFor("Dahl"), QString());
    // "Etternavn, Fornavn", and the template's administrator, who has no first name, without a
    // comma after the name.
    const auto navnFor = [&](const char* etternavn) {
        ds.locate(QStringLiteral("Etternavn"), QString::fromUtf8(etternavn));
        return ds.text(QStringLiteral("Navn"));
    };
    QCOMPARE(navnFor("Aasen"), QStringLiteral("Aasen, A"));
    QCOMPARE(navnFor("Administrator"), QStringLiteral("Administrator"));

    // A ticked right goes into the staff row when the dialog writes pending edits.
    ds.locate(QStringLiteral("Etternavn"), QStringLiteral("Dahl"));
    ds.edit();
    ds.setValue(QStringLiteral("KlasseAlleVis"), true);
    // There is no post() here on purpose: writing the pending edit is the job of SjekkLagring, and
    // the query below reads the table to see that it did.
    d.skjema->SjekkLagring();
    QVERIFY(d.inn.db()
                .scalar(QStringLiteral("SELECT KlasseAlleVis FROM Lerer WHERE Etternavn = 'Dahl'"))
                .toBool());
    // A user name wider than its column is refused where it is given, not cut.
    ds.edit();
    // The exception must come from setValue already and not first from post. The cancel that
    // follows drops the open edit, so that nothing of it is written by a later save.
    QVERIFY_THROWS_EXCEPTION(DbError, ds.setValue(QStringLiteral("Brukernavn"), QString(16, u'x')));
    ds.cancel();
    QVERIFY(d.inn.db()
                .scalar(QStringLiteral("SELECT Brukernavn FROM Lerer WHERE Etternavn = 'Dahl'"))
                .isNull());

    // Another school: only its staff.
    BrukerTilgang.SkoleId = 2;
    // The school is a global that the form reads when it is shown. Eik alone is left, although
    // staff who have left are still included from the tick above.
    d.skjema->FormShow();
    QCOMPARE(viste(ds), QStringList{QStringLiteral("Eik")});
}

// Tab in both grids of the page goes on to the next cell, as in the other lists one types
// into (over the ticks too), and does not leave the grid for the toolbar.
void TestFRMOppsett::tabIGitrene() {
    Dokket d(ServerKind::Local, [](Database& db) { leggInnLerer(db, "Aasen", 1, false, 0); });
    TSideTilgang& t = *d.skjema->tilgang;
    d.hoved->activateWindow();
    // Key presses reach the grid's editor only when the window is active and has focus, so the
    // test waits for that before sending Tab.
    QVERIFY(QTest::qWaitForWindowActive(d.hoved));
    QVERIFY(t.sqlTilgang.locate(QStringLiteral("Etternavn"), QStringLiteral("Aasen")));
    const int rad = t.sqlTilgang.currentRow();
    t.SiderTilgang->setCurrentIndex(0);
    // Starts in the user name cell and presses Tab three times; the result names the columns
    // reached, in order, which would differ if focus went to the toolbar.
    QCOMPARE(TestTaster::tabGjennom(*t.DBG_TilgangSkjemaView, rad, QStringLiteral("Brukernavn"), 3),
             QStringList({"PassordVist", "Utskrifter", "Karakter"}));
    // With a text to type, Tab has two things to do: put the text into the row and move on. The
    // check on the dataset below covers the first.
    QCOMPARE(TestTaster::tabGjennom(*t.DBG_TilgangSkjemaView, rad, QStringLiteral("Brukernavn"), 1,
                                    QStringLiteral("aasen")),
             QStringList{"PassordVist"});
    QCOMPARE(t.sqlTilgang.text(QStringLiteral("Brukernavn")), QStringLiteral("aasen"));
    // The second grid is on the other tab page, which has to be in front before its cells can be
    // edited.
    t.SiderTilgang->setCurrentIndex(1);
    QCOMPARE(TestTaster::tabGjennom(*t.DBG_TilgangDataView, rad,
                                    QStringLiteral("GrunnlagsdataRediger"), 2),
             QStringList({"FagEgenRediger", "FagAlleVis"}));
}

// The "Passord" column is write-only: it shows whether a password is set, never what it is; a
// typed password is stored as its hash, one over 64 characters is refused with the message of
// the change-password dialog; an emptied cell removes the password (also one from before
// hashing), so that "Lag passord .." gives a new one.
void TestFRMOppsett::passord_data() {
    TestDb::addEngineRows();
}

void TestFRMOppsett::passord() {
    QFETCH_ENGINE(engine);
    // Berg has a password stored as plain text from before hashing, Dahl has none; the two cover
    // both starting points for the marker, for storing and for clearing.
    Dokket d(engine, [](Database& db) {
        leggInnLerer(db, "Berg", 1, false, 0);
        db.exec(QStringLiteral("UPDATE Lerer SET Passord = 'gammelt' WHERE Etternavn = 'Berg'"));
        leggInnLerer(db, "Dahl", 1, false, 0);
    });
    TSideTilgang& t = *d.skjema->tilgang;
    Dataset& ds = t.sqlTilgang;
    GridView* v = t.DBG_TilgangSkjemaView;
    Database& db = d.inn.db();
    const int kol = v->columnIndex(QStringLiteral("Passord"));
    // Moves the dataset to the named person and turns that dataset row into a row of the view, as
    // the two can differ when the grid orders its rows. Callers rely on the move as well as on the
    // returned index.
    const auto celle = [&](const char* navn) {
        ds.locate(QStringLiteral("Etternavn"), QString::fromUtf8(navn));
        return v->model()->index(v->rowsInViewOrder().indexOf(ds.currentRow()), kol);
    };
    const auto vist = [&](const char* navn) {
        return v->model()->data(celle(navn), Qt::DisplayRole).toString();
    };
    // Returns the two columns as a list: value(0) is the plain Passord and value(1) is
    // PassordHash. An empty column, NULL included, is compared as an empty text.
    const auto lagret = [&](const char* navn) {
        return TestDb::rowTexts(db,
                                QStringLiteral("SELECT Passord, PassordHash FROM Lerer "
                                               "WHERE Etternavn = ?"),
                                {QString::fromUtf8(navn)})
            .value(0)
            .split(u'|');
    };
    // Writes through the model as the grid's editor would and returns whether the text was
    // accepted. SjekkLagring then sends the pending row to the database, without which lagret
    // would still read the old values.
    const auto skriv = [&](const char* navn, const QString& tekst) {
        const bool godtatt = v->model()->setData(celle(navn), tekst, Qt::EditRole);
        t.SjekkLagring();
        return godtatt;
    };
    QCOMPARE(vist("Berg"), QStringLiteral("******"));
    QCOMPARE(v->model()->data(celle("Berg"), Qt::EditRole).toString(), QStringLiteral("******"));
    QCOMPARE(vist("Dahl"), QString());
    // The editor opens masked on the marker, all of it selected: typing replaces it.
    celle("Berg");
    // celle is called just before for its side effect alone: it makes Berg the current row, which
    // is then the one opened for editing.
    v->editCell(ds.currentRow(), QStringLiteral("Passord"));
    auto* editor = v->findChild<QLineEdit*>(QStringLiteral("gridEditor"));
    QVERIFY(editor);
    QCOMPARE(editor->echoMode(), QLineEdit::Password);
    QCOMPARE(editor->selectedText(), QStringLiteral("******"));
    // Escape leaves the cell without committing, so the marker itself is not taken for a new
    // password.
    QTest::keyClick(editor, Qt::Key_Escape);

    // Spaces, a dash and Norwegian letters are included, so the check fails if storing and
    // verifying do not treat text outside ASCII alike.
    const QString passord = QStringLiteral("Nytt passord – æøå");
    QVERIFY(skriv("Dahl", passord));
    QCOMPARE(lagret("Dahl").value(0), QString());
    const QString hash = lagret("Dahl").value(1);
    QVERIFY(PasswordHash::verify(passord, hash));
    QCOMPARE(vist("Dahl"), QStringLiteral("******"));
    // 64 characters is the longest password accepted; the loop below shows that 65 is refused.
    QVERIFY(skriv("Dahl", QString(64, u'x')));
    QVERIFY(PasswordHash::verify(QString(64, u'x'), lagret("Dahl").value(1)));

    // Refused with a message: longer than 64 characters, and blanks only.
    const QString dahl = lagret("Dahl").value(1);
    for (const auto& [tekst, melding] :
         {std::pair{QString(65, u'x'), "Passordet kan ha høyst 64 tegn."},
          std::pair{QStringLiteral("   "), "Det nye passordet kan ikke være blankt!"}}) {
        // Created anew in each round, so meldinger() holds only the message for this text and a
        // second or repeated message would be noticed.
        Meldingssvar svar;
        QVERIFY(!skriv("Dahl", tekst));
        QCOMPARE(static_cast<GridModel*>(v->model())->lastError(), QString::fromUtf8(melding));
        QCOMPARE(svar.meldinger(), QStringList{QString::fromUtf8(melding)});
        // The hash from the last accepted password must still be there, so a refusal does not
        // clear or replace anything.
        QCOMPARE(lagret("Dahl").value(1), dahl);
    }

    // Clearing must empty both columns. If the old plain text were left, the row would still count
    // as having a password and the generator below would pass it by.
    QVERIFY(skriv("Berg", QString()));
    QCOMPARE(lagret("Berg"), QStringList({QString(), QString()}));
    QCOMPARE(vist("Berg"), QString());
    // Only those without a password should get one. Berg was just cleared and must be among them,
    // while Dahl's hash is compared at the end to show that it was left alone.
    const QVector<GenerertPassord> nye =
        LagPassordForAlle(ds, QString::fromUtf8(TFRM_LagPassord::kVanligeTegn), 8);
    const auto berg = std::find_if(nye.cbegin(), nye.cend(), [](const GenerertPassord& p) {
        return p.navn == QStringLiteral("Berg, A");
    });
    QVERIFY(berg != nye.cend());
    // The generator returns the password in plain text while the table holds its hash, so the two
    // can be matched only through verify.
    QVERIFY(PasswordHash::verify(berg->passord, lagret("Berg").value(1)));
    ds.refresh(); // as "Lag passord .." does after the generator
    QCOMPARE(vist("Berg"), QStringLiteral("******"));
    QCOMPARE(lagret("Dahl").value(1), dahl); // had one
}

void TestFRMOppsett::systemkolonne_data() {
    QTest::addColumn<bool>("system");
    QTest::newRow("med System") << true;
    QTest::newRow("uten System") << false;
}

// The "System" column is there only for users who have the System right themselves: for the
// others it is neither shown nor offered by the column chooser, and a write of the right is
// refused however it reached the row.
void TestFRMOppsett::systemkolonne() {
    QFETCH(bool, system);
    // User 1 is the one logged in and has the Oppsett right in both cases, so that System is the
    // only difference between them.
    Dokket d(ServerKind::Local, [&](Database& db) {
        db.exec(QStringLiteral("UPDATE Lerer SET System = ?, Oppsett = TRUE WHERE Id = 1"),
                {system});
        leggInnLerer(db, "Berg", 1, false, 0);
    });
    GridView* v = d.skjema->tilgang->DBG_TilgangSkjemaView;
    const int kol = v->columnIndex(QStringLiteral("System"));
    // Two separate properties: whether the column is shown now, and whether the chooser offers it.
    // Hiding alone would let the user bring it back from the chooser.
    QCOMPARE(v->isColumnShown(kol), system);
    QCOMPARE(v->columns()[kol].inChooser, system);
    QVERIFY(!v->isColumnShown(v->columnIndex(QStringLiteral("FronterVis"))));
    v->showColumnChooser(QPoint(0, 0), QSize(200, 300));
    auto* valg = v->findChild<QListWidget*>(QStringLiteral("lstKolonner"));
    QVERIFY(valg);
    // The chooser's own list is searched as well, for the exact caption, because the flag checked
    // above says nothing about what the list was filled with.
    QCOMPARE(!valg->findItems(QStringLiteral("System"), Qt::MatchExactly).isEmpty(), system);

    Dataset& ds = d.skjema->tilgang->sqlTilgang;
    Database& db = d.inn.db();
    // nullptr stands for the user's own row, which is found by its Id and not by a surname.
    const char* const rader[] = {"Berg", nullptr}; // another's row, then the own
    for (const char* navn : rader) {
        if (navn)
            QVERIFY(ds.locate(QStringLiteral("Etternavn"), QString::fromUtf8(navn)));
        else
            QVERIFY(ds.locate(QStringLiteral("Id"), 1));
        // The id is fixed here so that the checks after the save read the same person, whatever
        // row the dataset stands on by then.
        const QVariant id = ds.value(QStringLiteral("Id"));
        const auto lagret = [&](const char* felt) {
            return db
                .scalar(QStringLiteral("SELECT %1 FROM Lerer WHERE Id = ?")
                            .arg(QString::fromUtf8(felt)),
                        {id})
                .toBool();
        };
        const bool for_ = ds.asBool(QStringLiteral("System"));
        // The stored value is remembered because after a refusal it is the expected result,
        // whether it was set or not.
        const bool karakter = lagret("Karakter");
        // Nobody gives up his own System right.
        const bool godtatt = system && navn;
        // The write succeeds in one of the four combinations: the user has System and the row is
        // Berg's. Karakter is changed in the same edit to show that a refusal holds back the whole
        // row and not just the System column.
        ds.edit();
        ds.setValue(QStringLiteral("System"), !for_);
        ds.setValue(QStringLiteral("Karakter"), true);
        if (godtatt) {
            ds.post();
        } else {
            // Here the refusal comes from post, unlike the too wide user name, which setValue
            // rejects. The edit stays open after the exception, so cancel is needed before moving
            // to another row.
            QVERIFY_THROWS_EXCEPTION(DbError, ds.post());
            ds.cancel();
        }
        QCOMPARE(lagret("System"), godtatt ? !for_ : for_);
        // An accepted edit leaves Karakter TRUE; a refused one leaves the earlier value, which may
        // be TRUE already.
        QCOMPARE(lagret("Karakter"), godtatt || karakter);
    }
}
