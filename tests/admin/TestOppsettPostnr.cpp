/*
 * Drives the postal code page of the settings form through its own widgets, then checks the
 * tables, the dialogs shown and the page's datasets. A test typically builds a Dokket, lets side()
 * open the page and installs a Svar as answerer before it clicks or presses Enter, because the
 * questions are asked during that event. The global AktivMalform picks the language of the
 * messages, so a test that changes it sets BM again. GyldigPostNr and ByttPostnr are also called
 * directly, without the page.
 */
#include "TestOppsettPostnr.h"

#include "TestDb.h"
#include "TestDokket.h"
#include "TestMain.h"
#include "admin/FRMOppsett.h"
#include "admin/Registrering.h"
#include "admin/oppsett/Postnrdata.h"
#include "admin/oppsett/SidePostnr.h"
#include "core/help/FRMPassord.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

SKOLE_TEST(TestOppsettPostnr);

namespace {

using Dokket = DokketSkjema<TFRM_Oppsett, 6, &FRM_Oppsett>;

// Numbers the tests own: not in the register unless a test puts them there.
const QString kFra = QStringLiteral("9971");
const QString kTil = QStringLiteral("9972");

// Answers every question with `ja` and records the texts and captions shown.
struct Svar {
    // Read anew at each question, so a test can change the answer while the answerer stays
    // installed.
    bool ja = true;
    // Kept in the order shown; titler has the caption at the same index.
    QStringList tekster;
    QStringList titler;

    // The lambda holds a pointer to this Svar, so the Svar must outlive the ScopedAnswerer and is
    // declared before it. Assigning a new value to the Svar keeps the same object, and the
    // installed answerer sees the change.
    Dialogs::Answerer svarer() {
        return [this](const Dialogs::Question& q) {
            tekster << q.text;
            titler << q.caption;
            return int(ja ? mrYes : mrNo);
        };
    }
};

// Selecting the row in the system list is what brings the page up in the stack; the cast then
// confirms that the current page has the expected type.
TSidePostnr* side(TFRM_Oppsett& f) {
    f.lbSystem->setCurrentRow(TFRM_Oppsett::Postnr);
    auto* s = qobject_cast<TSidePostnr*>(f.Sider->currentWidget());
    Q_ASSERT(s);
    return s;
}

// Gives the register tests a known start: both numbers are unregistered, and inserting one of them
// cannot meet an earlier row.
void fjernTestnumre(Database& db) {
    db.exec(QStringLiteral("DELETE FROM Poststed WHERE Postnr IN (?, ?)"), {kFra, kTil});
}

// Test pupils are all called Kari.
qint64 elev(Database& db, const char* etternavn, const QString& postnr, int skole = 1) {
    // Returns the new Id so that a test can find this pupil again. School 1, the default, is the
    // one the page works for in these tests.
    return db.insertReturningId(
        QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, SkoleId, Adresse, PostNr) VALUES "
                       "(?, 'Kari', ?, 'Veien 1', ?) RETURNING Id"),
        {QString::fromUtf8(etternavn), skole, postnr});
}

// A table name cannot be a bound parameter, so it is joined into the text; the callers pass
// literals. The number and the school are bound.
int antall(Database& db, const char* tabell, const QString& postnr, int skole) {
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(tabell) +
                    QStringLiteral(" WHERE PostNr = ? AND SkoleId = ?"),
                {postnr, skole})
        .toInt();
}

// Keeps the order of the dataset, so a comparison checks the sorting too. Rows with another first
// name are skipped, which keeps other pupils in the database out of the result.
QStringList etternavn(const Dataset& ds) {
    QStringList ut;
    for (int i = 0; i < ds.rowCount(); ++i)
        if (ds.valueAt(i, QStringLiteral("Fornavn")).toString() == u"Kari")
            ut << ds.valueAt(i, QStringLiteral("Etternavn")).toString();
    return ut;
}

} // namespace

// Qt Test runs this once before the other slots, so both registrations are done before a test
// builds the form.
void TestOppsettPostnr::initTestCase() {
    RegistrerAdministrasjon();
    RegistrerPassordSkjema();
}

void TestOppsettPostnr::gyldigPostNr_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("gyldig");
    // Leading zeros are allowed: 0001 passes and only the all-zero number below fails.
    QTest::newRow("0001") << "0001" << true;
    QTest::newRow("7000") << "7000" << true;
    QTest::newRow("0000") << "0000" << false;
    QTest::newRow("tre siffer") << "123" << false;
    QTest::newRow("fem siffer") << "12345" << false;
    QTest::newRow("bokstav") << "12a4" << false;
    // The signed and blank-led rows are four characters long, so a length check alone would accept
    // them; all four characters must be digits.
    QTest::newRow("fortegn") << "+123" << false;
    QTest::newRow("minus") << "-123" << false;
    QTest::newRow("blank") << " 123" << false;
    QTest::newRow("tom") << "" << false;
}

void TestOppsettPostnr::gyldigPostNr() {
    QFETCH(QString, tekst);
    QFETCH(bool, gyldig);
    QCOMPARE(GyldigPostNr(tekst), gyldig);
}

// Only the current school's pupils, guardians and staff change, all three counted; an invalid
// number or a No changes nothing.
void TestOppsettPostnr::endreAlle_data() {
    TestDb::addEngineRows();
}

void TestOppsettPostnr::endreAlle() {
    QFETCH_ENGINE(engine);
    Dokket d(engine);
    Database& db = d.inn.db();
    TSidePostnr* s = side(*d.skjema);
    // Both schools get the same names and the same number, so an update that forgot the school
    // would show up in the rows of school 2.
    for (int skole : {1, 2}) {
        elev(db, "Lie", kFra, skole);
        elev(db, "Berg", kFra, skole);
        db.exec(QStringLiteral("INSERT INTO Foresatt (Etternavn, Fornavn, SkoleId, PostNr) "
                               "VALUES ('Ås', 'Liv', ?, ?)"),
                {skole, kFra});
        db.exec(QStringLiteral("INSERT INTO Lerer (Etternavn, Fornavn, Initialer, SkoleId, "
                               "PostNr) VALUES ('Lund', 'Lise', 'LL', ?, ?)"),
                {skole, kFra});
    }
    // Already has the target number. She must not be counted in the first change, but belongs to
    // the group that is changed back later.
    elev(db, "Dahl", kTil, 1);

    Svar svar;
    Dialogs::ScopedAnswerer svarer(svar.svarer());
    s->txtFraPostnr->setText(kFra);
    // Four characters with a letter among them: the length is right and the content is not.
    s->txtTilPostnr->setText(QStringLiteral("12a4"));
    s->btnByttPostnr->click();
    // A single text means that the check stopped the change before the confirmation question.
    QCOMPARE(svar.tekster,
             QStringList{QStringLiteral("Du må gi inn 2 gyldige postnummer (4 siffer)!")});

    svar = {false, {}, {}};
    s->txtTilPostnr->setText(kTil);
    s->btnByttPostnr->click();
    QCOMPARE(svar.tekster, QStringList{QStringLiteral("Alle postnr lik 9971 blir endret til "
                                                      "9972.\nVil du fortsette?")});
    QCOMPARE(svar.titler, QStringList{QStringLiteral("Endre postnr")});
    // Lie and Berg still have the old number after the No.
    QCOMPARE(antall(db, "Elev", kFra, 1), 2);

    // Enter in "Til:" runs it.
    svar = {true, {}, {}};
    QTest::keyClick(s->txtTilPostnr, Qt::Key_Return);
    // The confirmation comes first and the report of the counts second.
    QCOMPARE(svar.tekster.size(), 2);
    QCOMPARE(svar.tekster[1], QStringLiteral("Postnummer endret på:\n- 2 elever\n- 1 foresatte\n"
                                             "- 1 personale"));
    // School 1 has no row left with the old number in any of the three tables, while school 2
    // keeps its own.
    for (const char* tabell : {"Elev", "Foresatt", "Lerer"}) {
        QCOMPARE(antall(db, tabell, kFra, 1), 0);
        QVERIFY(antall(db, tabell, kFra, 2) > 0);
    }
    // Lie and Berg were moved and Dahl was there before: 2 + 1 = 3.
    QCOMPARE(antall(db, "Elev", kTil, 1), 3);

    // Nynorsk counts.
    AktivMalform = QStringLiteral("NN");
    svar = {true, {}, {}};
    // The numbers are swapped, so the change goes back from 9972 to 9971 and now takes Dahl along,
    // which gives 3 pupils in the report.
    s->txtFraPostnr->setText(kTil);
    s->txtTilPostnr->setText(kFra);
    s->btnByttPostnr->click();
    // Set back before the comparison, because a failing QCOMPARE leaves the function at once and
    // later tests would then run in Nynorsk.
    AktivMalform = QStringLiteral("BM");
    QCOMPARE(svar.tekster,
             QStringList({QStringLiteral("Alle postnr lik 9972 blir endra til 9971.\nVil du "
                                         "fortsette?"),
                          QStringLiteral("Postnummer endra på:\n- 3 elevar\n- 1 føresette\n- 1 "
                                         "personale")}));
}

// A refusal in the last table leaves the first two as they were, and the statement refused is
// the one told.
void TestOppsettPostnr::endreAlleEllerIngen() {
    // The trigger below uses SQLite's RAISE, so the test runs on the local engine only.
    Dokket d(ServerKind::Local);
    Database& db = d.inn.db();
    elev(db, "Lie", kFra);
    db.exec(QStringLiteral("INSERT INTO Foresatt (Etternavn, Fornavn, SkoleId, PostNr) VALUES "
                           "('Ås', 'Liv', 1, ?)"),
            {kFra});
    // The trigger fires per updated row, so without this row the update of Lerer would match
    // nothing and no refusal would come.
    db.exec(QStringLiteral("INSERT INTO Lerer (Etternavn, Fornavn, Initialer, SkoleId, PostNr) "
                           "VALUES ('Lund', 'Lise', 'LL', 1, ?)"),
            {kFra});
    db.exec(QStringLiteral("CREATE TEMP TRIGGER nektPostnr BEFORE UPDATE OF PostNr ON Lerer "
                           "BEGIN SELECT RAISE(ABORT, 'nekta'); END"));
    QString sql;
    // sql is filled in by the call and still holds the failing statement after the exception.
    QVERIFY_THROWS_EXCEPTION(DbError, ByttPostnr(db, 1, kFra, kTil, sql));
    QVERIFY2(sql.startsWith(QStringLiteral("UPDATE Lerer ")), qPrintable(sql));
    // One row with the old number in each table shows that the updates already made to Elev and
    // Foresatt were undone.
    for (const char* tabell : {"Elev", "Foresatt", "Lerer"})
        QCOMPARE(antall(db, tabell, kFra, 1), 1);
    db.exec(QStringLiteral("DROP TRIGGER nektPostnr"));
}

// Pupils with an unregistered number are listed, others' pupils never; one corrected in place
// to a registered number leaves the list on "Oppdater", and the focus stays on its pupil.
void TestOppsettPostnr::feilPostNrListe_data() {
    TestDb::addEngineRows();
}

void TestOppsettPostnr::feilPostNrListe() {
    QFETCH_ENGINE(engine);
    Dokket d(engine);
    Database& db = d.inn.db();
    // Clearing first leaves 9971 unregistered, and lets 9972 be inserted below without a
    // duplicate.
    fjernTestnumre(db);
    db.exec(QStringLiteral("INSERT INTO Poststed (Postnr, Poststed) VALUES (?, 'Testby')"), {kTil});
    elev(db, "Lie", kFra);
    // Inserted after Lie but expected before her, so the list must be sorted by name and not by
    // Id.
    const qint64 berg = elev(db, "Berg", kFra);
    elev(db, "Dahl", kTil);
    elev(db, "Eik", kFra, 2);
    TFRM_Oppsett& f = *d.skjema;
    // Called when all test rows are in place, so the lists the page loads include them.
    f.FormShow();
    TSidePostnr* s = side(f);
    Dataset& liste = s->sqlFeilPostNr;
    QCOMPARE(etternavn(liste), QStringList({"Berg", "Lie"}));
    QVERIFY(liste.locateId(berg));
    QCOMPARE(liste.text(QStringLiteral("Navn")), QStringLiteral("Berg, Kari"));

    liste.setValue(QStringLiteral("PostNr"), kTil);
    // Berg is row 0 and Lie row 1. When Berg drops out Lie becomes row 0, so keeping the focus
    // means following the pupil, not the row number.
    QVERIFY(liste.locate(QStringLiteral("Etternavn"), QStringLiteral("Lie")));
    s->btnOppdater->click();
    QCOMPARE(etternavn(liste), QStringList{"Lie"});
    QCOMPARE(liste.text(QStringLiteral("Etternavn")), QStringLiteral("Lie"));
    // Read from the table itself, to show that the edit in the list was saved.
    QCOMPARE(db.scalar(QStringLiteral("SELECT PostNr FROM Elev WHERE Id = ?"), {berg}).toString(),
             kTil);
}

// A new number is added when the user says yes, an existing one asks to rename its place; the
// checks come first. The list and the search then follow the register.
void TestOppsettPostnr::nyttPoststed_data() {
    // The engine column is added first, and addEngineCases then lets each row continue with the
    // nynorsk value.
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("nynorsk");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("bokmål") << false;
        rad("nynorsk") << true;
    });
}

void TestOppsettPostnr::nyttPoststed() {
    QFETCH_ENGINE(engine);
    QFETCH(bool, nynorsk);
    Dokket d(engine);
    Database& db = d.inn.db();
    fjernTestnumre(db);
    // Her number is not registered yet, so she starts on the list of wrong numbers and should
    // leave it when 9971 is added.
    elev(db, "Lie", kFra);
    TFRM_Oppsett& f = *d.skjema;
    f.FormShow();
    TSidePostnr* s = side(f);
    QVERIFY(s->sqlFeilPostNr.locate(QStringLiteral("Etternavn"), QStringLiteral("Lie")));
    AktivMalform = nynorsk ? QStringLiteral("NN") : QStringLiteral("BM");
    // Asks the register on each call, so it shows the stored place and not what the page displays.
    const auto sted = [&] {
        return db.scalar(QStringLiteral("SELECT Poststed FROM Poststed WHERE Postnr = ?"), {kFra})
            .toString();
    };
    Svar svar;
    Dialogs::ScopedAnswerer svarer(svar.svarer());
    // Empties the record first, so each comparison sees the dialogs of one attempt only. The
    // answer in svar.ja is left as it was.
    const auto leggInn = [&](const char* nr, const char* navn) {
        svar.tekster.clear();
        svar.titler.clear();
        s->txtNyttPostnr->setText(QString::fromUtf8(nr));
        s->txtNyttPoststed->setText(QString::fromUtf8(navn));
        QTest::keyClick(s->txtNyttPoststed, Qt::Key_Return);
    };

    leggInn("0000", "Testby");
    QCOMPARE(svar.tekster, QStringList{"Du må gi inn gyldig postnummer (4 siffer)!"});
    // A place of blanks only counts as missing, although the number is valid once trimmed.
    leggInn(" 9971 ", "  ");
    QCOMPARE(svar.tekster, QStringList{nynorsk ? "Du må gi inn namn på poststad!"
                                               : "Du må gi inn navn på poststed!"});

    // The blanks around both values are trimmed: the question names 9971 and the stored place is
    // Testby.
    leggInn(" 9971 ", " Testby ");
    QCOMPARE(svar.tekster,
             QStringList{nynorsk ? "Postnr 9971 finst ikkje frå før. Vil du leggje det inn no?"
                                 : "Postnr 9971 fins ikke fra før. Vil du legge inn det nå?"});
    QCOMPARE(svar.titler, QStringList{nynorsk ? "Leggje til postnr" : "Legge til postnr"});
    QCOMPARE(sted(), QStringLiteral("Testby"));
    // The list is refreshed by the registration itself; btnOppdater is not clicked here.
    QVERIFY(s->sqlFeilPostNr.isEmpty());

    svar.ja = false;
    leggInn("9971", "Nyby");
    QCOMPARE(svar.tekster,
             QStringList{nynorsk ? "Postnr 9971 finst frå før. Vil du endre poststad på det no?"
                                 : "Postnr 9971 fins fra før. Vil du endre poststed på det nå?"});
    QCOMPARE(svar.titler, QStringList{nynorsk ? "Endre poststad" : "Endre poststed"});
    QCOMPARE(sted(), QStringLiteral("Testby"));
    svar.ja = true;
    leggInn("9971", "Nyby");
    QCOMPARE(sted(), QStringLiteral("Nyby"));
    // Still one row after the renaming, so the existing row was changed and no second one added.
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Poststed WHERE Postnr = ?"), {kFra}).toInt(),
        1);
    AktivMalform = QStringLiteral("BM");

    // The search finds it by number and shows number and place.
    s->txtPostSok->setText(QStringLiteral(" 9971 "));
    QTest::keyClick(s->txtPostSok, Qt::Key_Return);
    QCOMPARE(s->txtPostSok->text(), QStringLiteral("9971 Nyby"));
    // The search also leaves its hit in the global ValgtPostNr.
    QCOMPARE(ValgtPostNr.PostSted, QStringLiteral("Nyby"));
}
