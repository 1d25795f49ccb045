/*
 * Checks the frame shared by the tests form and the exams form: which pages are offered, what the
 * welcome page says and how a new show reacts to changed globals. PasSperrer turns form kind,
 * school year and term into a list of stop lines, and FormShow uses that outcome to fill lbSystem
 * and choose the page in Sider. The form tests therefore set AktivtSkoleAr and, where it matters,
 * AktivTermin after the logon and before FormShow. The gate function is tested alone first, and
 * the page test then uses it to work out the expected text.
 */
#include "TestPasRamme.h"

#include "TestDb.h"
#include "TestDokket.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "pupils/Eksamensgrupper.h"
#include "pupils/FRMPas.h"
#include "pupils/FRMPas2.h"
#include "pupils/Provegrupper.h"
#include "pupils/Registrering.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

SKOLE_TEST(TestPasRamme);

using TestInnlogging::Innlogget;

namespace {

const QString kIkkeFoer16 = QStringLiteral(">> Skal ikke brukes før skoleåret 2016-2017.");
const QString kIkkeFoer15 = QStringLiteral(">> Skal ikke brukes før skoleåret 2015-2016.");
const QString kVar = QStringLiteral(">> Du må stå i Vår-termin.");

// A test method and a local variable share this name, so the methods below must write ::sider to
// reach this function.
QStringList sider(const TPasRamme& f) {
    QStringList ut;
    for (int i = 0; i < f.lbSystem->count(); ++i)
        ut << f.lbSystem->item(i)->text();
    return ut;
}

// The caller owns the form through the common base class, which lets one test body run against
// both kinds.
std::unique_ptr<TPasRamme> lagSkjema(bool eksamen) {
    if (eksamen)
        return std::make_unique<TFRM_Pas2>();
    return std::make_unique<TFRM_Pas>();
}

} // namespace

void TestPasRamme::initTestCase() {
    // Qt runs this once before the other slots, so registration is done by the time dokking asks
    // the main window for its forms.
    RegistrerElever();
}

// The main window docks the two forms at their tags; their show runs on docking, and the
// school year of the logon (2010-2011) lets neither offer more than the welcome page.
void TestPasRamme::dokking() {
    DokketSkjema<TFRM_Pas, 2, &FRM_Pas> d(ServerKind::Local);
    QVERIFY(d.skjema);
    QCOMPARE(d.hoved->AktivtSkjema(), d.skjema);
    QCOMPARE(d.skjema->B_popEksamenSkjema->text(), QStringLiteral("PRØVER"));
    QCOMPARE(::sider(*d.skjema), QStringList{"Velkommen"});
    QCOMPARE(d.skjema->memoVelkommenMelding->toPlainText(), kIkkeFoer16);
    // Tag 2 is the tests form and tag 3 the exams form. FRM_Pas2() is read after the switch, once
    // the main window has been asked for that form.
    d.hoved->VisSkjemaTag(3);
    TFRM_Pas2* eksamen = FRM_Pas2();
    QVERIFY(eksamen);
    QCOMPARE(d.hoved->AktivtSkjema(), eksamen);
    QCOMPARE(eksamen->B_popEksamenSkjema->text(), QStringLiteral("EKSAMEN"));
    QCOMPARE(::sider(*eksamen), QStringList{"Velkommen"});
}

void TestPasRamme::sperrer_data() {
    QTest::addColumn<bool>("eksamen");
    QTest::addColumn<QString>("skoleAr");
    QTest::addColumn<QString>("termin");
    QTest::addColumn<QStringList>("linjer");
    // This row and the next sit on either side of the boundary: 2015-2016 is closed for tests and
    // 2016-2017 is open.
    QTest::newRow("tests before their first year") << false << "2015-2016"
                                                   << "V" << QStringList{kIkkeFoer16};
    // Autumn is no obstacle for tests; the term gate concerns exams alone.
    QTest::newRow("tests in their first year, autumn") << false << "2016-2017"
                                                       << "H" << QStringList{};
    QTest::newRow("exams in their first year, spring") << true << "2015-2016"
                                                       << "V" << QStringList{};
    QTest::newRow("exams in the autumn") << true << "2024-2025"
                                         << "H" << QStringList{kVar};
    // Both gates apply and both are reported, the year line first. The lists are compared in
    // order.
    QTest::newRow("exams too early and in the autumn") << true << "2014-2015"
                                                       << "H" << QStringList{kIkkeFoer15, kVar};
}

void TestPasRamme::sperrer() {
    QFETCH(bool, eksamen);
    QFETCH(QString, skoleAr);
    QFETCH(QString, termin);
    QFETCH(QStringList, linjer);
    QCOMPARE(PasSperrer(eksamen, skoleAr, termin), linjer);
}

void TestPasRamme::sideliste_data() {
    QTest::addColumn<bool>("eksamen");
    QTest::addColumn<QString>("skoleAr");
    QTest::addColumn<QString>("termin");
    QTest::addColumn<QStringList>("sider");
    const QStringList alle{"Velkommen", "Registrering", "Eksport", "Import"};
    QTest::newRow("tests, 2015-2016") << false << "2015-2016"
                                      << "V" << QStringList{"Velkommen"};
    // The first three names are expected, since the tests form has no import page.
    QTest::newRow("tests, 2024-2025") << false << "2024-2025"
                                      << "H" << alle.mid(0, 3);
    QTest::newRow("exams, 2015-2016 spring") << true << "2015-2016"
                                             << "V" << alle;
    QTest::newRow("exams, autumn") << true << "2024-2025"
                                   << "H" << QStringList{"Velkommen"};
}

// The gates decide the page list at every show; a form stopped by a gate falls back to the
// welcome page with the gate's line, and a later show in an open year offers every page again.
void TestPasRamme::sideliste() {
    QFETCH(bool, eksamen);
    QFETCH(QString, skoleAr);
    QFETCH(QString, termin);
    QFETCH(QStringList, sider);
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    // The form starts in a period open to both kinds, so that the registration page can be
    // selected before the row's period is applied.
    AktivtSkoleAr = QStringLiteral("2024-2025");
    AktivTermin = QStringLiteral("V");
    std::unique_ptr<TPasRamme> f = lagSkjema(eksamen);
    f->FormShow();
    f->lbSystem->setCurrentRow(TPasRamme::Registrering);
    QCOMPARE(f->Sider->currentIndex(), int(TPasRamme::Registrering));

    AktivtSkoleAr = skoleAr;
    AktivTermin = termin;
    f->FormShow();
    QCOMPARE(::sider(*f), sider);
    const QStringList sperrer = PasSperrer(eksamen, skoleAr, termin);
    // The expected text is computed with PasSperrer, whose own results are pinned by the sperrer
    // test.
    QCOMPARE(f->memoVelkommenMelding->toPlainText(), sperrer.join(u'\n'));
    // Without a gate the chosen page survives the second show. For exams in autumn the list
    // shrinks to "Velkommen" and the stack has to move from the registration page to the welcome
    // page.
    QCOMPARE(f->Sider->currentIndex(),
             int(sperrer.isEmpty() ? TPasRamme::Registrering : TPasRamme::Velkommen));
    // List row and stack index share one numbering, so they must agree after the fallback too.
    QCOMPARE(f->lbSystem->currentRow(), f->Sider->currentIndex());
}

// The organisation number the services get follows the current school at every show, and the
// page shown is prepared again for the new school.
void TestPasRamme::skolebytte() {
    Innlogget inn(ServerKind::Local);
    Database& db = inn.db();
    db.exec(QStringLiteral("UPDATE Skole SET OrgNr = '987654321' WHERE Id = 1"));
    db.exec(QStringLiteral("INSERT INTO Skole (Id, SkoleNavn, OrgNr) VALUES (2, 'Annen', "
                           "'123456789')"));
    // The group belongs to school 2, so the page must be empty for school 1 and filled after the
    // switch.
    db.exec(QStringLiteral("INSERT INTO Prove (SkoleId, SkoleAr, Navn) VALUES (2, '2024-2025', "
                           "'Annen skoles')"));
    inn.loggPaa();
    AktivtSkoleAr = QStringLiteral("2024-2025");
    TFRM_Pas f;
    f.FormShow();
    QCOMPARE(f.OrgNr(), QStringLiteral("987654321"));
    f.lbSystem->setCurrentRow(TPasRamme::Registrering);
    // The reference is taken before the switch and used after it, so the second show must refill
    // the same page object and not build a new one.
    TSideProvegrupper& side = *f.registrering();
    QVERIFY(side.sqlGruppe.isEmpty());
    // The form is never put on screen, which would make isVisible() false for its children
    // whatever their own state; isHidden() reads the explicit flag.
    QVERIFY(!side.memIngenGruppe->isHidden());
    QVERIFY(side.pnlGruppe->isHidden());

    // The school is changed and the global SQL initialised again before the form is shown, so that
    // FormShow reads with the new school in force.
    BrukerTilgang.SkoleId = 2;
    DM_Skjema->InitGlobalSql();
    f.FormShow();
    QCOMPARE(f.OrgNr(), QStringLiteral("123456789"));
    QCOMPARE(side.sqlGruppe.text(QStringLiteral("Navn")), QStringLiteral("Annen skoles"));
    QVERIFY(side.memIngenGruppe->isHidden());
    QVERIFY(!side.pnlGruppe->isHidden());
}

// Every page of both forms holds its work, and choosing a page in the list shows it.
void TestPasRamme::sider() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    AktivtSkoleAr = QStringLiteral("2024-2025");
    AktivTermin = QStringLiteral("V");
    TFRM_Pas2 f;
    f.FormShow();
    for (int i : {int(TPasRamme::Registrering), int(TPasRamme::Eksport), int(TPasRamme::Import)}) {
        QVERIFY(f.side(i));
        f.lbSystem->setCurrentRow(i);
        QCOMPARE(f.Sider->currentIndex(), i);
    }
    QVERIFY(!f.sideEksportPAS->findChildren<QPushButton*>().isEmpty());
    QVERIFY(!f.sideImportPAS->findChildren<QPushButton*>().isEmpty());
    QVERIFY(f.memoVelkommen->toPlainText().contains(QStringLiteral("eksamensgrupper")));
    // Widgets that just one of the forms has are null members in the other: memoMerknad is absent
    // here, sideImportPAS in the tests form.
    QVERIFY(!f.memoMerknad);
    // FormShow isn't called on this form, so its note and its export page must exist from
    // construction.
    TFRM_Pas prover;
    QVERIFY(prover.memoMerknad->toPlainText().startsWith(QStringLiteral("NB! Høsten 2016")));
    QVERIFY(!prover.sideImportPAS);
    QVERIFY(prover.side(TPasRamme::Eksport));
}
