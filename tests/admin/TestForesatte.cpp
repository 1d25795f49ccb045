/*
 * Drives the guardians page through its own widgets and compares what it shows with what the
 * database holds. Most tests open a Side, which seeds a database with fyll, opens the form and
 * turns to the page; its sok then sets the filters, clicks search and returns the family names
 * listed. Rows are changed with plain SQL first and searched for afterwards, so that the list is
 * read anew. Tests with engine rows run once per engine; the tab, read-only and group tests stay
 * on the local one. A Meldingssvar collects messages and answers questions for as long as its
 * block lasts.
 */
#include "TestForesatte.h"

#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "TestTaster.h"
#include "admin/Registrering.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Oppslag.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

SKOLE_TEST(TestForesatte);

namespace {

// The answers a question callback gives: with kJa the action is carried out, with kNei it is
// dropped, as the delete test checks with both.
constexpr int kJa = 6;
constexpr int kNei = 7;

// The SQL must end in RETURNING Id, since the new row's id is the result and the seeding links
// rows by it.
qint64 ny(Database& db, const QString& sql, const QVariantList& verdier) {
    return db.insertReturningId(sql, verdier);
}

// Only the names and the school go in. Mobile, birth date, e-mail and internal id are left out of
// the insert, and each test fills in what it needs.
qint64 foresatt(Database& db, const char* etternavn, const char* fornavn, int skole = 1) {
    return ny(db,
              QStringLiteral("INSERT INTO Foresatt (Etternavn, Fornavn, SkoleId) VALUES (?, ?, ?) "
                             "RETURNING Id"),
              {QString::fromUtf8(etternavn), QString::fromUtf8(fornavn), skole});
}

// The level given here ends up in the page's level list when the class's year is chosen, which
// filtre counts on.
qint64 klasse(Database& db, const char* ar, const char* navn, int trinn) {
    return ny(db,
              QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId) "
                             "VALUES (?, ?, ?, 1) RETURNING Id"),
              {QString::fromUtf8(ar), QString::fromUtf8(navn), trinn});
}

// The guardians are QVariant so that either can be null: QVariant() stores NULL, and the pupil
// then has no such guardian. The family name is always Elev, so Per is read back as "Per Elev".
qint64 elev(Database& db, const char* fornavn, QVariant f1, QVariant f2) {
    return ny(db,
              QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, Foresatt1Id, Foresatt2Id, "
                             "SkoleId) VALUES ('Elev', ?, ?, ?, 1) RETURNING Id"),
              {QString::fromUtf8(fornavn), f1, f2});
}

// One enrolment for one year, so a pupil in two years needs two calls. With sluttet the row is
// still there but marked as left, which hides the guardian until chkVisSluttede is ticked.
void innskriv(Database& db, qint64 elevId, qint64 klasseId, const char* ar, bool sluttet = false) {
    db.exec(QStringLiteral("INSERT INTO ElevAr (ElevId, KlasseId, SkoleAr, SkoleId, Sluttet) "
                           "VALUES (?, ?, ?, 1, ?)"),
            {elevId, klasseId, QString::fromUtf8(ar), sluttet});
}

// Guardians of school 1: Olsen (guardian 1 of Per, enrolled 2009-2010 in 1A and 2010-2011 in
// 2A), Øyen (guardian 2 of Per), Berg (guardian 1 of Lise, who left in 2010-2011), Dahl, "Olsen
// Berg" and "%Prosent" without pupils; Cox is of school 2.
void fyll(Database& db) {
    // Only the ids a pupil will point at are kept; the guardians added without one are there to be
    // listed with no pupils.
    const qint64 olsen = foresatt(db, "Olsen", "Kari");
    const qint64 oyen = foresatt(db, "Øyen", "Åse");
    const qint64 berg = foresatt(db, "Berg", "Ola");
    foresatt(db, "Dahl", "Anne");
    foresatt(db, "Olsen Berg", "Per");
    foresatt(db, "%Prosent", "Pia");
    foresatt(db, "Cox", "Eva", 2);
    // One class in each year, at different levels: 2010-2011 offers level 2 alone, while "<Alle>"
    // offers both 1 and 2.
    const qint64 k1a = klasse(db, "2009-2010", "1A", 1);
    const qint64 k2a = klasse(db, "2010-2011", "2A", 2);
    const qint64 per = elev(db, "Per", olsen, oyen);
    innskriv(db, per, k1a, "2009-2010");
    innskriv(db, per, k2a, "2010-2011");
    // Lise's single enrolment is marked as left, so Berg is missing from the ordinary lists even
    // when every year is searched.
    const qint64 lise = elev(db, "Lise", berg, QVariant());
    innskriv(db, lise, k2a, "2010-2011", true);
}

// Sorted here, so the expected lists do not depend on the order of the page's own list. QString
// sorts by character code, which puts "%" before the letters and "Ø" after them: %Prosent, Dahl,
// Olsen, Olsen Berg, Øyen.
QStringList navn(const Dataset& ds) {
    QStringList ut;
    for (int rad = 0; rad < ds.rowCount(); ++rad)
        ut << ds.valueAt(rad, QStringLiteral("Etternavn")).toString().trimmed();
    ut.sort();
    return ut;
}

// The open page of one test. d is built first, with its database seeded by fyll, because the
// constructor takes f from d's form; f is then the short way to the page's widgets and datasets.
struct Side {
    explicit Side(ServerKind engine) : d(engine, fyll) {
        f = d.skjema->foresatte;
        d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Foresatte);
    }
    // Sets the filters as a user would and searches.
    QStringList sok(const QString& tekst, const QString& ar = QStringLiteral("<Alle>")) {
        // The year is set before the click, so the search runs with both filters in place. Without
        // a second argument the year becomes "<Alle>", also when the test had chosen another one
        // before.
        f->txtSokForesatt->setText(tekst);
        f->CB_ForesattSkolear->setCurrentText(ar);
        f->btnSokForesatte->click();
        return navn(f->sqlVelgForesatte);
    }
    // Makes the guardian the current row, which the pupil list and the grid tests then read. It is
    // false when the filter has left the name out, so search widely enough first.
    bool finn(const char* etternavn) {
        return f->sqlVelgForesatte.locate(QStringLiteral("Etternavn"),
                                          QString::fromUtf8(etternavn));
    }
    Dokket d;
    TSideForesatte* f = nullptr;
};

} // namespace

void TestForesatte::initTestCase() {
    // Qt Test calls this once, before the first test opens a form.
    RegistrerAdministrasjon();
}

// ---- Filters ------------------------------------------------------------------------------------

void TestForesatte::filtre_data() {
    // Each row names a database engine, which QFETCH_ENGINE reads back, so the test runs once for
    // each.
    TestDb::addEngineRows();
}

void TestForesatte::filtre() {
    QFETCH_ENGINE(engine);
    Side s(engine);
    TSideForesatte& f = *s.f;
    // The main window's school year is chosen; Berg's only pupil has left.
    QCOMPARE(f.CB_ForesattSkolear->currentText(), QStringLiteral("2010-2011"));
    // Later steps go back to "<Alle>" by index 0, so its place in the list matters.
    QCOMPARE(f.CB_ForesattSkolear->itemText(0), QStringLiteral("<Alle>"));
    // No search has been made yet: turning to the page has already filled the list.
    QCOMPARE(navn(f.sqlVelgForesatte), QStringList({"Olsen", "Øyen"}));
    QCOMPARE(s.sok(QStringLiteral("*"), QStringLiteral("2010-2011")),
             QStringList({"Olsen", "Øyen"}));
    // The click alone fetches the list again, without the search button. It is undone after the
    // check, because the lists further down expect Berg to stay hidden.
    f.chkVisSluttede->click();
    QCOMPARE(navn(f.sqlVelgForesatte), QStringList({"Berg", "Olsen", "Øyen"}));
    f.chkVisSluttede->click();

    // Year levels: those of the chosen year's classes; a level alone filters too.
    QCOMPARE(f.CB_ForesattArstrinn->count(), 2);
    s.sok(QString());
    QCOMPARE(f.CB_ForesattArstrinn->count(), 3);
    // Per was in level 1 in 2009-2010 only, but with every year searched that is enough to list
    // both his guardians.
    f.CB_ForesattArstrinn->setCurrentText(QStringLiteral("1"));
    QCOMPARE(s.sok(QString()), QStringList({"Olsen", "Øyen"}));
    // A level the chosen year has no class of falls back to "<Alle>".
    QCOMPARE(s.sok(QString(), QStringLiteral("2010-2011")), QStringList({"Olsen", "Øyen"}));
    QCOMPARE(f.CB_ForesattArstrinn->currentText(), QStringLiteral("<Alle>"));
    // Level 2 does exist in 2010-2011, so this choice must survive the change of year that dropped
    // level 1.
    f.CB_ForesattArstrinn->setCurrentText(QStringLiteral("2"));
    QCOMPARE(s.sok(QString(), QStringLiteral("2010-2011")), QStringList({"Olsen", "Øyen"}));
    QCOMPARE(f.CB_ForesattArstrinn->currentText(), QStringLiteral("2"));
    f.CB_ForesattArstrinn->setCurrentIndex(0);

    // Words: each must begin the first or the last name, in any case; "%" is only itself.
    QCOMPARE(s.sok(QStringLiteral("ol ka")), QStringList({"Olsen"}));
    QCOMPARE(s.sok(QStringLiteral("  DAH  ")), QStringList({"Dahl"}));
    // Matches the guardian whose own first name is Per. Olsen, whose pupil is called Per, stays
    // out, so pupils' names are not searched.
    QCOMPARE(s.sok(QStringLiteral("per")), QStringList({"Olsen Berg"}));
    // The typed letter is small and the stored one is capital, so ignoring case must work beyond
    // ASCII on every engine.
    QCOMPARE(s.sok(QStringLiteral("øy")), QStringList({"Øyen"}));
    // Read as an SQL wildcard, this would list everyone.
    QCOMPARE(s.sok(QStringLiteral("%")), QStringList({"%Prosent"}));
    // With the year "<Alle>" the star also lists guardians without pupils; with 2010-2011 chosen
    // it gave only the two who have a pupil there.
    QCOMPARE(s.sok(QStringLiteral("*")),
             QStringList({"%Prosent", "Dahl", "Olsen", "Olsen Berg", "Øyen"}));

    // Without pupils: year, level and words are ignored.
    f.chkUtenElever->click();
    // Berg is not here, since a pupil who has left still counts as his. Olsen fits both words and
    // the year but is out too, which shows that those filters are not read.
    QCOMPARE(s.sok(QStringLiteral("ol ka"), QStringLiteral("2010-2011")),
             QStringList({"%Prosent", "Dahl", "Olsen Berg"}));
    f.chkUtenElever->click();

    // Enter in the search box searches.
    f.CB_ForesattSkolear->setCurrentIndex(0);
    // The text is set without a search, and Return goes to the box itself, so the list that
    // follows can only come from the key.
    f.txtSokForesatt->setText(QStringLiteral("dahl"));
    f.txtSokForesatt->setFocus();
    QTest::keyClick(f.txtSokForesatt, Qt::Key_Return);
    QCOMPARE(navn(f.sqlVelgForesatte), QStringList({"Dahl"}));
}

void TestForesatte::foresattesElever_data() {
    TestDb::addEngineRows();
}

// A pupil enrolled in several years shows once, with the class of the latest year.
void TestForesatte::foresattesElever() {
    QFETCH_ENGINE(engine);
    Side s(engine);
    // Wide enough to hold both Olsen, who has a pupil, and Dahl, who has none.
    s.sok(QStringLiteral("*"));
    QVERIFY(s.finn("Olsen"));
    // A reference to the live dataset: it is read again after the next finn and must by then have
    // followed the current guardian.
    const Dataset& elever = s.f->sqlForesattElev;
    // Per has one enrolment in 1A and one in 2A, so a plain join would give two rows.
    QCOMPARE(elever.rowCount(), 1);
    QCOMPARE(elever.text(QStringLiteral("ElevensNavn")), QStringLiteral("Per Elev"));
    QCOMPARE(elever.text(QStringLiteral("KlasseNavn")).trimmed(), QStringLiteral("2A"));
    QCOMPARE(elever.text(QStringLiteral("Skolear")).trimmed(), QStringLiteral("2010-2011"));
    QVERIFY(s.finn("Dahl"));
    QCOMPARE(elever.rowCount(), 0);
}

// ---- Export mark --------------------------------------------------------------------------------

void TestForesatte::eksportmerke_data() {
    TestDb::addEngineRows();
}

void TestForesatte::eksportmerke() {
    QFETCH_ENGINE(engine);
    Side s(engine);
    Database& db = s.d.inn.db();
    // Either ground is enough for the mark. Dahl gets an internal id and no birth date; Olsen gets
    // a birth date with a personal number that fits it, and no internal id.
    db.exec(QStringLiteral("UPDATE Foresatt SET InternId = 'X1' WHERE Etternavn = 'Dahl'"));
    db.exec(QStringLiteral("UPDATE Foresatt SET Født = ?, PersonNr = '00055' "
                           "WHERE Etternavn = 'Olsen'"),
            {QDate(1980, 1, 1)});
    // Differs from Olsen's number in the last digit alone. For 010180 followed by 000, the
    // weighted sums for the two Norwegian check digits are both 72; 72 mod 11 is 6 and 11 - 6 is
    // 5, so 55 holds and 56 does not.
    db.exec(QStringLiteral("UPDATE Foresatt SET Født = ?, PersonNr = '00056' "
                           "WHERE Etternavn = 'Olsen Berg'"),
            {QDate(1980, 1, 1)});
    s.sok(QStringLiteral("*"));
    GridView* v = s.f->DBG_ForesatteView;
    const int kol = v->columnIndex(QStringLiteral("Eksport"));
    // Gives what the grid cell shows, text and background colour, and not the stored fields behind
    // it.
    const auto merke = [&](const char* etternavn) {
        const Dataset& ds = s.f->sqlVelgForesatte;
        for (int rad = 0; rad < ds.rowCount(); ++rad)
            if (ds.valueAt(rad, QStringLiteral("Etternavn")).toString() ==
                QString::fromUtf8(etternavn)) {
                // rad counts rows in the dataset, while the model index needs the row as the view
                // orders it. Used directly, it could give another guardian's mark in a sorted
                // grid.
                const QModelIndex i = v->model()->index(v->rowsInViewOrder().indexOf(rad), kol);
                return std::make_pair(i.data().toString(),
                                      i.data(Qt::BackgroundRole).value<QBrush>().color());
            }
        // A name that is not listed gives a text no mark has, so the comparison fails and cannot
        // be taken for an empty mark.
        return std::make_pair(QStringLiteral("<ingen>"), QColor());
    };
    QCOMPARE(merke("Dahl"), std::make_pair(QStringLiteral("OK"), QColor(0, 255, 0)));
    QCOMPARE(merke("Olsen"), std::make_pair(QStringLiteral("OK"), QColor(0, 255, 0)));
    QCOMPARE(merke("Olsen Berg"), std::make_pair(QString(), FargeFeil));
}

// ---- Fields -------------------------------------------------------------------------------------

void TestForesatte::felt_data() {
    TestDb::addEngineRows();
}

void TestForesatte::felt() {
    QFETCH_ENGINE(engine);
    Side s(engine);
    TSideForesatte& f = *s.f;
    Database& db = s.d.inn.db();
    // Leaves one row in the list, so Dahl is the guardian the fields below write to.
    s.sok(QStringLiteral("dahl"));
    Dataset& ds = f.sqlVelgForesatte;

    // A letter typed into the personal number does nothing.
    f.dtxtForesattePersnr->setFocus();
    // Typed key by key, because the filtering under test works on what the user types.
    QTest::keyClicks(f.dtxtForesattePersnr, QStringLiteral("12a3"));
    QCOMPARE(f.dtxtForesattePersnr->text(), QStringLiteral("123"));
    f.dtxtForesattePersnr->link().commitAndPost();
    // The exit handler is called by hand, since focus does not leave the field here. 123 is too
    // short for a personal number, so the field turns red.
    f.ForesatteFeltExit();
    QCOMPARE(f.dtxtForesattePersnr->palette().color(QPalette::Base), QColor(Qt::red));

    // An unreadable birth date says so; the stored one stays.
    auto* fodt = f.findChild<DbDateEdit*>(QStringLiteral("dtxtForesatteFodt"));
    // The short form 1.1.1980 is accepted; filled from the row again, as Esc does further down,
    // the field shows 01.01.1980.
    fodt->setText(QStringLiteral("1.1.1980"));
    fodt->link().commitAndPost();
    QCOMPARE(ds.asDate(QStringLiteral("Født")), QDate(1980, 1, 1));
    {
        // A collector for this block alone, so its list holds the message about the refused date
        // and nothing from before.
        Meldingssvar svar;
        fodt->setText(QStringLiteral("32.13.x"));
        fodt->link().commitAndPost();
        QCOMPARE(svar.meldinger(), QStringList{QStringLiteral("Ugyldig dato!")});
    }
    // Asks the database and not the dataset, since the rule is about what is stored.
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT Født FROM Foresatt WHERE Etternavn = 'Dahl'")).toDate(),
        QDate(1980, 1, 1));
    QCOMPARE(fodt->text(), QStringLiteral("32.13.x"));
    // The row is held while the field keeps what it refused; Esc gives the text up.
    QVERIFY(ds.isRefused(QStringLiteral("Født")));
    QTest::keyClick(fodt, Qt::Key_Escape);
    QCOMPARE(fodt->text(), QStringLiteral("01.01.1980"));
    QVERIFY(!ds.holdsRefusal());

    // The full name follows a changed first name; other edits leave it alone.
    const auto fulltNavn = [&] {
        // Read from the database at each call, because the full name must be stored and not only
        // shown.
        return db.scalar(QStringLiteral("SELECT Navn FROM Foresatt WHERE Etternavn = 'Dahl'"));
    };
    auto* fornavn = f.findChild<DbEdit*>(QStringLiteral("dtxtForesatteFornavn"));
    fornavn->setText(QStringLiteral("Kari Anne"));
    fornavn->link().commitAndPost();
    QCOMPARE(fulltNavn().toString(), QStringLiteral("Dahl, Kari Anne"));
    // A name the page would not build itself. If posting another field rebuilt the name, this
    // would turn into "Dahl, Kari Anne" again; the check after the dialling code depends on it.
    db.exec(QStringLiteral("UPDATE Foresatt SET Navn = 'urørt' WHERE Etternavn = 'Dahl'"));
    // The dataset has to take up the changed row before the next post.
    ds.refresh();

    // A chosen dialling code lands in its read-only field.
    ValgtRetningsnummer.clear();
    // Takes the place of the chooser dialog and leaves the choice in the global that the page
    // reads. The global was emptied first, so "+47" can only come from this call, and the hook is
    // removed right after the click so that it does not reach other tests.
    Oppslag().Retningsnummer = [] { ValgtRetningsnummer = QStringLiteral("+47"); };
    f.btnMobilKode->click();
    NullstillOppslag();
    QCOMPARE(db.scalar(QStringLiteral("SELECT MobilKode FROM Foresatt WHERE Etternavn = 'Dahl'"))
                 .toString(),
             QStringLiteral("+47"));
    QVERIFY(f.findChild<QLineEdit*>(QStringLiteral("dtxtMobilKode"))->isReadOnly());
    // The dialling code was posted on the same row, and the name put in by SQL is still there.
    QCOMPARE(fulltNavn().toString(), QStringLiteral("urørt"));

    // The e-mail addresses of the listed guardians.
    db.exec(QStringLiteral("UPDATE Foresatt SET Epost = 'a@b.no' WHERE Etternavn = 'Olsen'"));
    // An address without "@" is left out of the copy, as are guardians with no address. Each
    // address kept is followed by a semicolon, the last one too.
    db.exec(QStringLiteral("UPDATE Foresatt SET Epost = 'uten-krøll' WHERE Etternavn = 'Øyen'"));
    s.sok(QStringLiteral("*"));
    Meldingssvar svar;
    f.mnuKopierEpostadresser->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("a@b.no;"));
    QCOMPARE(svar.meldinger(),
             QStringList{QStringLiteral("Epostadresser kopiert til utklippstavla!")});
}

void TestForesatte::epost_data() {
    TestDb::addEngineRows();
}

// A refused address keeps the stored one, keeps the row in edit and holds the program open
// until it is mended.
void TestForesatte::epost() {
    QFETCH_ENGINE(engine);
    Side s(engine);
    TSideForesatte& f = *s.f;
    Database& db = s.d.inn.db();
    db.exec(
        QStringLiteral("UPDATE Foresatt SET Epost = 'gammel@skole.no' WHERE Etternavn = 'Dahl'"));
    s.sok(QStringLiteral("dahl"));
    Dataset& ds = f.sqlVelgForesatte;
    Meldingssvar svar;
    // The space inside makes the address invalid. Setting the text is not what refuses it; that
    // happens when the field is committed.
    f.dtxtForesatteEpost->setText(QStringLiteral("ola nordmann@skole.no"));
    f.dtxtForesatteEpost->link().commitAndPost();
    const QString melding =
        QStringLiteral("ola nordmann@skole.no: Ugyldig epostadresse!\nDet kan være skjulte tegn i "
                       "epostadressen. Prøv å slett den og skriv den inn på nytt.");
    QCOMPARE(svar.meldinger(), QStringList{melding});
    // Field and row now differ on purpose: the row holds the old address, while the field goes on
    // showing what was typed.
    QCOMPARE(ds.text(QStringLiteral("Epost")), QStringLiteral("gammel@skole.no"));
    QVERIFY(ds.isEditing());
    // Lets queued events run first. A late refresh of the field would put the old address back
    // over the typed one, and it would not be seen without this.
    QCoreApplication::processEvents();
    QCOMPARE(f.dtxtForesatteEpost->text(), QStringLiteral("ola nordmann@skole.no"));

    // The address is still refused, so the window must turn the close down and the program must
    // not end.
    s.d.hoved->close();
    QVERIFY(s.d.hoved->isVisible());
    QCOMPARE(s.d.inn.avsluttet(), 0);
    // Refused on typing and on closing alike, with the look of every refusal.
    QVERIFY(!svar.ikoner().isEmpty());
    // The list is compared with one of its own length, so the number of messages is left open. The
    // check for an empty list must come first, since two empty lists would be equal.
    QCOMPARE(svar.ikoner(), QList<int>(svar.ikoner().size(), mbStopp));
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT Epost FROM Foresatt WHERE Etternavn = 'Dahl'")).toString(),
        QStringLiteral("gammel@skole.no"));

    f.dtxtForesatteEpost->setText(QStringLiteral("ola@skole.no"));
    // A valid address is posted, the edit ends, and the same close that was turned down before now
    // goes through.
    f.dtxtForesatteEpost->link().commitAndPost();
    QVERIFY(!ds.isEditing());
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT Epost FROM Foresatt WHERE Etternavn = 'Dahl'")).toString(),
        QStringLiteral("ola@skole.no"));
    s.d.hoved->close();
    QCOMPARE(s.d.inn.avsluttet(), 1);
}

// Tab in the list goes on to the next cell, as in the other lists one types into, also from a
// cell typed into; it does not leave the list for the fields beside it.
void TestForesatte::tabIListen() {
    Side s(ServerKind::Local);
    s.sok(QStringLiteral("*"));
    s.d.hoved->activateWindow();
    // Key presses and focus depend on the window being active, so the test waits for that before
    // the first Tab.
    QVERIFY(QTest::qWaitForWindowActive(s.d.hoved));
    QVERIFY(s.finn("Dahl"));
    const int rad = s.f->sqlVelgForesatte.currentRow();
    GridView& g = *s.f->DBG_ForesatteView;
    // Three steps from Etternavn, with the columns returned in the order they were reached.
    QCOMPARE(TestTaster::tabGjennom(g, rad, QStringLiteral("Etternavn"), 3),
             QStringList({"Fornavn", "Dag", "Kveld"}));
    // Here "1" is typed first, so an open cell editor must pass the Tab on to the next cell and
    // not keep it.
    QCOMPARE(TestTaster::tabGjennom(g, rad, QStringLiteral("Dag"), 2, QStringLiteral("1")),
             QStringList({"Kveld", "Mobil"}));
    // Dahl is still the current row, so this shows that leaving the cell by Tab kept what was
    // typed.
    QCOMPARE(s.f->sqlVelgForesatte.text(QStringLiteral("Dag")), QStringLiteral("1"));
}

// ---- Internal ids and deleting ------------------------------------------------------------------

void TestForesatte::internIdOgSletting_data() {
    TestDb::addEngineRows();
}

void TestForesatte::internIdOgSletting() {
    QFETCH_ENGINE(engine);
    Side s(engine);
    TSideForesatte& f = *s.f;
    Database& db = s.d.inn.db();
    // Each guardian is one case: Olsen has a mobile and a null id, Berg an empty id, Dahl an id
    // already, Øyen an empty mobile and Olsen Berg a null one. Cox has a mobile too but is of
    // school 2.
    db.exec(QStringLiteral("UPDATE Foresatt SET Mobil = '900 11 222'"));
    db.exec(QStringLiteral("UPDATE Foresatt SET InternId = 'X1' WHERE Etternavn = 'Dahl'"));
    db.exec(QStringLiteral("UPDATE Foresatt SET InternId = '' WHERE Etternavn = 'Berg'"));
    db.exec(QStringLiteral("UPDATE Foresatt SET Mobil = '' WHERE Etternavn = 'Øyen'"));
    db.exec(QStringLiteral("UPDATE Foresatt SET Mobil = NULL WHERE Etternavn = 'Olsen Berg'"));
    const auto internId = [&](const char* etternavn) {
        return db.scalar(QStringLiteral("SELECT InternId FROM Foresatt WHERE Etternavn = ?"),
                         {QString::fromUtf8(etternavn)});
    };
    // Only Dahl is listed, so ids that appear on other guardians prove that the action does not go
    // by the list.
    s.sok(QStringLiteral("dahl"));
    {
        Meldingssvar svar([](const Dialogs::Question&) { return kNei; });
        f.mnuSettInternIdMobil->trigger();
        QCOMPARE(svar.stilt().size(), 1);
        QCOMPARE(svar.stilt().constFirst().caption, QStringLiteral("Sett InternId=mobilnr"));
        // After a no, even Olsen, the plainest case for getting an id, has none.
        QVERIFY(internId("Olsen").isNull());
    }
    {
        Meldingssvar svar([](const Dialogs::Question&) { return kJa; });
        f.mnuSettInternIdMobil->trigger();
    }
    // Every guardian of the school, whatever the filter, where empty and the mobile set.
    QCOMPARE(internId("Olsen").toString(), QStringLiteral("90011222"));
    QCOMPARE(internId("Berg").toString(), QStringLiteral("90011222"));
    QCOMPARE(internId("Dahl").toString(), QStringLiteral("X1"));
    QVERIFY(internId("Øyen").isNull());
    QVERIFY(internId("Olsen Berg").isNull());
    QVERIFY(internId("Cox").isNull());

    // Deleting asks; the pupils keep their link to the deleted guardian.
    s.sok(QStringLiteral("olsen kari"));
    // Read before the delete, because the row is gone afterwards and the last checks need the id.
    const QVariant id = f.sqlVelgForesatte.value(QStringLiteral("Id"));
    {
        Meldingssvar svar([](const Dialogs::Question&) { return kNei; });
        f.btnSlettForesatte->click();
        QCOMPARE(svar.stilt().constFirst().text,
                 QStringLiteral("Er du sikker på at du vil slette Kari Olsen?"));
        QCOMPARE(svar.stilt().constFirst().caption, QStringLiteral("Slette valgt foresatt"));
    }
    QCOMPARE(f.sqlVelgForesatte.rowCount(), 1);
    {
        Meldingssvar svar([](const Dialogs::Question&) { return kJa; });
        f.btnSlettForesatte->click();
    }
    QCOMPARE(f.sqlVelgForesatte.rowCount(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Foresatt WHERE Id = ?"), {id}).toInt(),
             0);
    // Per still holds the deleted id, so code that reads Elev must cope with a Foresatt1Id that
    // has no guardian behind it.
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Elev WHERE Foresatt1Id = ?"), {id}).toInt(),
        1);
}

void TestForesatte::lesemodus() {
    // Uses Dokket directly, since Side seeds with fyll and nothing more. The term and the approval
    // of the chosen year are in place before the form opens, and with them the page comes up
    // read-only.
    Dokket d(ServerKind::Local, [](Database& db) {
        fyll(db);
        // Gives the internal id action something to copy, so a count of 0 further down means it
        // did nothing.
        db.exec(QStringLiteral("UPDATE Foresatt SET Mobil = '1'"));
        db.exec(QStringLiteral("UPDATE Skole SET Termin = 'H'"));
        db.exec(QStringLiteral("UPDATE SkoleAr SET GodkjentTerm1 = TRUE "
                               "WHERE SkoleAr = '2010-2011' AND SkoleId = 1"));
    });
    TSideForesatte& f = *d.skjema->foresatte;
    d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Foresatte);
    Database& db = d.inn.db();
    QVERIFY(f.sqlVelgForesatte.isReadOnly());
    QVERIFY(f.dtxtForesatteEpost->isReadOnly());
    // isEnabledTo ignores the state of f and of what lies above it, so the button must be disabled
    // by itself or by something between the two.
    QVERIFY(!f.btnDagKode->isEnabledTo(&f));
    // Would answer yes, so a question that did come up would lead to a change in the database.
    Meldingssvar svar([](const Dialogs::Question&) { return kJa; });
    f.mnuSettInternIdMobil->trigger();
    // Called directly, because click() does nothing on a disabled button and would never reach the
    // handler.
    f.btnSlettForesatteClick();
    QCOMPARE(svar.stilt().size(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Foresatt WHERE InternId IS NOT NULL"))
                 .toInt(),
             0);
    // All seven from fyll, Cox of school 2 included.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Foresatt")).toInt(), 7);
}

void TestForesatte::gruppe_data() {
    // The index to choose in cb_ForesattGruppeValg. Index 0 has no row here; it is where the mode
    // returns to when no group is chosen.
    QTest::addColumn<int>("modus");
    QTest::addColumn<QStringList>("navn");
    QTest::newRow("guardian in the group") << 1 << QStringList{"Dahl"};
    QTest::newRow("pupil in the group") << 2 << QStringList({"Olsen", "Øyen"});
    QTest::newRow("either") << 3 << QStringList({"Dahl", "Olsen", "Øyen"});
}

// The group holds Dahl and Per's enrolment of 2010-2011; the group list comes from the
// school's groups.
void TestForesatte::gruppe() {
    QFETCH(int, modus);
    QFETCH(QStringList, navn);
    Side s(ServerKind::Local);
    Database& db = s.d.inn.db();
    const qint64 gruppe =
        db.insertReturningId(QStringLiteral("INSERT INTO Gruppe (SkoleAr, Navn, SkoleId) VALUES "
                                            "('2010-2011', 'Gruppe 7', 1) RETURNING Id"));
    db.exec(QStringLiteral("INSERT INTO ForesattGruppe (GruppeId, ForesattId, SkoleId) "
                           "SELECT ?, Id, 1 FROM Foresatt WHERE Etternavn = 'Dahl'"),
            {gruppe});
    // Of the two enrolments of 2010-2011 only Per's is taken, since Lise's is marked as left. That
    // is why Berg is in none of the expected lists.
    db.exec(QStringLiteral("INSERT INTO ElevGruppe (GruppeId, ElevArId, SkoleId) "
                           "SELECT ?, Id, 1 FROM ElevAr WHERE SkoleAr = '2010-2011' AND "
                           "Sluttet = FALSE"),
            {gruppe});
    TSideForesatte& f = *s.f;
    // The group was added after the form opened, so the group list has to be filled again before
    // it can be picked.
    f.RefreshForesatte();
    f.CB_ForesattGruppe->setCurrentIndex(f.CB_ForesattGruppe->findText(QStringLiteral("Gruppe 7")));
    // The entry carries the group's id as its data, not only its name.
    QCOMPARE(f.CB_ForesattGruppe->currentData().toLongLong(), gruppe);
    // Set after the group, since the mode goes back to 0 under "<Alle>", as the end of the test
    // checks.
    f.cb_ForesattGruppeValg->setCurrentIndex(modus);
    // sok also sets the year to "<Alle>", and the group must still narrow the list although it
    // belongs to 2010-2011.
    QCOMPARE(s.sok(QStringLiteral("*")), navn);
    // Back to "<Alle>" the mode goes back to 0.
    f.CB_ForesattGruppe->setCurrentIndex(0);
    f.RefreshForesatte();
    QCOMPARE(f.cb_ForesattGruppeValg->currentIndex(), 0);
}
