/*
 * Tests two pages of the settings dialog: one merges guardians registered twice, the other
 * corrects pupils against an imported register. Each test inserts its rows before it selects the
 * page, because the lists are filled when the page is entered. It then clicks the buttons while a
 * Svar answers the questions and records their texts, and the result is read both from the tables
 * on the page and from the database. The answerer must be installed before a button that asks is
 * clicked.
 */
#include "TestOppsettForesatte.h"

#include "TestDb.h"
#include "TestDokket.h"
#include "TestMain.h"
#include "admin/FRMOppsett.h"
#include "admin/Registrering.h"
#include "admin/oppsett/SideFolkereg.h"
#include "admin/oppsett/SideForesattduplikat.h"
#include "core/help/FRMPassord.h"
#include "core/shared/FRMMelding.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

SKOLE_TEST(TestOppsettForesatte);

namespace {

using Dokket = DokketSkjema<TFRM_Oppsett, 6, &FRM_Oppsett>;

// Answers every question with `ja` and records the texts shown.
struct Svar {
    // Read anew for each question, so a test can go from No to Yes without installing another
    // answerer.
    bool ja = true;
    QStringList tekster;

    Dialogs::Answerer svarer() {
        // The function keeps a pointer to this Svar, which must therefore outlive the
        // ScopedAnswerer using it and stay in place. The tests declare the Svar first, so it is
        // destroyed last.
        return [this](const Dialogs::Question& q) {
            tekster << q.text;
            return int(ja ? mrYes : mrNo);
        };
    }
};

// Selects the page at row nr and returns it as its own type. The cast also checks that nr and Side
// belong together, but Q_ASSERT does nothing in a release build, where a mismatch would return
// null.
template <typename Side> Side* side(TFRM_Oppsett& f, int nr) {
    f.lbSystem->setCurrentRow(nr);
    auto* s = qobject_cast<Side*>(f.Sider->currentWidget());
    Q_ASSERT(s);
    return s;
}

// School and surname are fixed, so two calls with the same first name make one group of duplicates
// in which only the mobile number differs.
int foresatt(Database& db, const char* fornavn, const char* mobil) {
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO Foresatt (SkoleId, Fornavn, Etternavn, Mobil) VALUES (1, ?, "
                       "'Hansen', ?) RETURNING Id"),
        {QString::fromUtf8(fornavn), QString::fromUtf8(mobil)}));
}

// Birth date, person number and surname are the same for each pupil made here, and folkeregister()
// repeats them in its register row. The guardian id is stored as given; 0 refers to none of the
// guardians inserted by the tests.
int elev(Database& db, const char* fornavn, int foresatt) {
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO Elev (SkoleId, Fornavn, Etternavn, Foresatt1Id, Født, "
                       "PersonNr) VALUES (1, ?, 'Hansen', ?, ?, '12345') RETURNING Id"),
        {QString::fromUtf8(fornavn), foresatt, QDate(2000, 1, 2)}));
}

QString tekst(QTableWidget* t, int rad, int kolonne) {
    // item() is null for a cell that was never filled, which is read as an empty text.
    return t->item(rad, kolonne) ? t->item(rad, kolonne)->text() : QString();
}

} // namespace

void TestOppsettForesatte::initTestCase() {
    RegistrerAdministrasjon();
    RegistrerPassordSkjema();
}

void TestOppsettForesatte::duplikater_data() {
    TestDb::addEngineRows();
}

// Two guardians of one name, each linked to a pupil: the page finds the group, the user picks
// the older one's mobile and merges; both pupils then point at the kept row and the group list
// is empty. No keeps everything.
void TestOppsettForesatte::duplikater() {
    QFETCH_ENGINE(engine);
    Dokket d(engine);
    Database& db = d.inn.db();
    const int eldre = foresatt(db, "Ola", "111");
    const int nyere = foresatt(db, "Ola", "222");
    elev(db, "En", eldre);
    elev(db, "To", nyere);
    TFRM_Oppsett& f = *d.skjema;
    auto* s = side<TSideForesattduplikat>(f, TFRM_Oppsett::Foresatte);
    QCOMPARE(s->DBG_Foresatte->rowCount(), 1);
    // Column 2 of the group list holds the number of guardians in the group, here 2, while
    // lblAntall counts the groups, here 1.
    QCOMPARE(tekst(s->DBG_Foresatte, 0, 2), QStringLiteral("2"));
    QCOMPARE(s->lblAntall->text(), QStringLiteral("Ant: 1"));
    QCOMPARE(s->DBG_ForesattVerdi->rowCount(), 2);
    // The mobile number is in the last column, so its index is taken from the column count.
    const int mobil = s->DBG_ForesattVerdi->columnCount() - 1;
    QCOMPARE(tekst(s->DBG_ForesattVerdi, 0, mobil), QStringLiteral("222"));
    // Cyan marks the value chosen to be kept. The newer guardian is in row 0 and its value is
    // chosen from the start, so the test must pick row 1 to show that a click matters.
    QCOMPARE(s->DBG_ForesattVerdi->item(0, mobil)->background().color(), QColor(0, 255, 255));
    // A table receives its mouse events in the viewport, and visualItemRect() uses the viewport's
    // coordinates, so the click is sent there and not to the table itself.
    QTest::mouseClick(
        s->DBG_ForesattVerdi->viewport(), Qt::LeftButton, {},
        s->DBG_ForesattVerdi->visualItemRect(s->DBG_ForesattVerdi->item(1, mobil)).center());
    QCOMPARE(s->DBG_ForesattVerdi->item(1, mobil)->background().color(), QColor(0, 255, 255));
    // There is one choice per column: marking 111 must remove the mark from 222.
    QCOMPARE(s->DBG_ForesattVerdi->item(0, mobil)->background().color(), QColor(Qt::white));

    Svar svar{false, {}};
    Dialogs::ScopedAnswerer svarer(svar.svarer());
    s->btnFjernDup->click();
    QCOMPARE(svar.tekster, QStringList{"Vil du slå sammen aktuelle foresatte?"});
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Foresatt")).toInt(), 2);

    svar.ja = true;
    s->btnFjernDup->click();
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Foresatt")).toInt(), 1);
    // With one guardian left, the queries need no condition. The test does not say which of the
    // two ids survives, only that the kept row has the chosen mobile and that both pupils point at
    // it.
    const QVariant kept = db.scalar(QStringLiteral("SELECT Id FROM Foresatt"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT Mobil FROM Foresatt")).toString(),
             QStringLiteral("111"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Elev WHERE Foresatt1Id = ?"), {kept})
                 .toInt(),
             2);
    QCOMPARE(s->DBG_Foresatte->rowCount(), 0);
    QCOMPARE(s->DBG_ForesattVerdi->rowCount(), 0);

    // The captions follow the written form.
    f.SettSprak(Malform::Nynorsk);
    QCOMPARE(s->btnFjernDup->text(), QStringLiteral("Fjern Duplikatar (4)"));
    QCOMPARE(s->kriterier[0]->text(), QStringLiteral("Etternamn:"));
    f.SettSprak(Malform::Bokmal);
}

void TestOppsettForesatte::folkeregister_data() {
    TestDb::addEngineRows();
}

// The register page loads a sub-page when it is entered; a click marks the register's value,
// "Kjør vask!" asks and writes it, and the list is rebuilt without the corrected pupil.
void TestOppsettForesatte::folkeregister() {
    QFETCH_ENGINE(engine);
    Dokket d(engine);
    Database& db = d.inn.db();
    const int klasse = int(db.insertReturningId(
        QStringLiteral("INSERT INTO Klasse (SkoleId, SkoleAr, KlasseTrinn, KlasseNavn) VALUES "
                       "(1, '2010-2011', 8, '8A') RETURNING Id")));
    const int id = elev(db, "Per", 0);
    db.exec(QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleId, SkoleAr, KlasseId) VALUES (?, 1, "
                           "'2010-2011', ?)"),
            {id, klasse});
    // Birth date, person number and surname equal the pupil's, so the first name, "Pål" against
    // "Per", is the only difference to correct.
    db.exec(QStringLiteral("INSERT INTO ImportFreg (Fødselsdato, Personnummer, Etternavn, Fornavn) "
                           "VALUES (?, '12345', 'Hansen', 'Pål')"),
            {QDate(2000, 1, 2)});
    TFRM_Oppsett& f = *d.skjema;
    auto* s = side<TSideFolkereg>(f, TFRM_Oppsett::Folkeregister);
    // The sub-page shown first is not one of those tested below, so each setCurrentIndex() is a
    // real change. Setting the index already shown emits no signal and would load nothing.
    QCOMPARE(s->siderFolkeregistervask->currentIndex(), int(TSideFolkereg::Generelt));

    s->siderFolkeregistervask->setCurrentIndex(TSideFolkereg::EleverFeil);
    QCOMPARE(s->lblAntallEleverFeil->text(), QStringLiteral("Ingen elever med feil i fødselsnr"));
    QVERIFY(!s->btnVisEleverFeilPersonnr->isEnabled());

    s->siderFolkeregistervask->setCurrentIndex(TSideFolkereg::Elever);
    QTableWidget* grid = s->dbgFregElever;
    QCOMPARE(grid->rowCount(), 1);
    Svar svar;
    Dialogs::ScopedAnswerer svarer(svar.svarer());
    // Nothing is marked yet, so this click must give the notice alone, without asking whether to
    // continue.
    s->btnVaskElever->click();
    QCOMPARE(svar.tekster, QStringList{"Ingen endringer er registrert."});
    // Called directly in place of a mouse click, with row 0 and column 6. It only marks the
    // correction in the grid; btnVaskElever does the writing.
    s->vaskKlikk(true, 0, 6); // the register's first name
    QCOMPARE(tekst(grid, 0, 0), QStringLiteral("endret"));
    QCOMPARE(grid->item(0, 6)->background().color(), QColor(192, 220, 192));
    // Emptied so that the next comparison holds only the texts of the second click: the question
    // and the receipt.
    svar.tekster.clear();
    s->btnVaskElever->click();
    QCOMPARE(svar.tekster,
             QStringList({"1 elever blir korrigert. Vil du fortsette?", "Elever oppdatert"}));
    QCOMPARE(db.scalar(QStringLiteral("SELECT Fornavn FROM Elev WHERE Id = ?"), {id}).toString(),
             QStringLiteral("Pål"));
    // The stored name now equals the register's, so the pupil no longer differs and the rebuilt
    // list is empty.
    QCOMPARE(grid->rowCount(), 0);

    // The guardian steps with nothing to do: counts of 0, and nothing marked.
    s->siderFolkeregistervask->setCurrentIndex(TSideFolkereg::FnrSteg1);
    // The test inserts no guardians, so both steps have 0 to count.
    QCOMPARE(s->lblForesattKoblePersonnrStatus->text(),
             QStringLiteral("0 foresatte kan oppdateres med fødselsnr."));
    s->siderFolkeregistervask->setCurrentIndex(TSideFolkereg::FnrSteg2);
    QCOMPARE(s->lblAntForesatte->text(), QStringLiteral("Antall totalt: 0"));
    svar.tekster.clear();
    s->btnOppdaterFnr->click();
    QCOMPARE(svar.tekster, QStringList{"Ingen foresatte er markert for oppdatering"});
}
