/*
 * Drives the staff and room pages of a form through their own buttons, cells and fields, and
 * checks that the lists, the labels and the database agree afterwards. Each test builds its own
 * Dokket, often with a callback that prepares rows, turns to a page with visSide, acts on it, and
 * then compares the dataset with fresh SQL reads. The staff tests share DM_Skjema->TLerer with the
 * form, so the row made current with locate decides what a button or field works on. Boxes raised
 * on the way are caught by a Sporsmal, which has to be alive before the click that raises them.
 */
#include "TestPersonaleRom.h"

#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/Registrering.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Oppslag.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include "pupils/OverforVerdier.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestPersonaleRom);

namespace {

// Answer codes handed back to the code that asks. With 7 the delete tests expect the row to stay;
// with 6 they expect it to go, unless the delete is refused.
constexpr int kJa = 6;
constexpr int kNei = 7;

// The boxes asked while the object lives, answered with `svar`.
struct Sporsmal {
    // The lambda holds this, so the object must stay where it was built. A question is noted
    // before the answer goes back, which makes stilt a record of how many boxes came and in what
    // order.
    explicit Sporsmal(int svar = kJa)
        : svarer([this, svar](const Dialogs::Question& q) {
              stilt << q;
              return svar;
          }) {}
    // Gives the texts alone, so that one comparison with a list checks wording, number and order
    // of the boxes.
    QStringList tekster() const {
        QStringList ut;
        for (const Dialogs::Question& q : stilt)
            ut << q.text;
        return ut;
    }
    // Must stand before svarer: members are built in this order and destroyed in reverse, so the
    // list exists for as long as the answerer can write to it.
    QList<Dialogs::Question> stilt;
    Dialogs::ScopedAnswerer svarer;
};

// Reads one column in the dataset's own row order, so comparing the result with a list checks
// sorting and filtering too. Values are trimmed, so padding around a text does not matter, and a
// dataset without rows gives an empty list.
QStringList kolonne(const Dataset& ds, const char* felt) {
    QStringList ut;
    for (int rad = 0; rad < ds.rowCount(); ++rad)
        ut << ds.valueAt(rad, QString::fromUtf8(felt)).toString().trimmed();
    return ut;
}

void leggInnLerer(Database& db, const char* etternavn, const char* fornavn, int skole = 1,
                  bool sluttet = false) {
    // No Id is given here; a test that needs it reads it back by name, as nyOgSlettPersonale does
    // for Berg.
    db.exec(QStringLiteral("INSERT INTO Lerer (Etternavn, Fornavn, SkoleId, Sluttet) "
                           "VALUES (?, ?, ?, ?)"),
            {QString::fromUtf8(etternavn), QString::fromUtf8(fornavn), skole, sluttet});
}

// Meant for counting queries, which give one number back. toInt turns a value it cannot convert
// into 0, so another kind of query could look like a count of none.
int antall(Database& db, const QString& sql, const QVariantList& verdier = {}) {
    return db.scalar(sql, verdier).toInt();
}

// The index signal comes only when the index changes, so a test that wants a page entered anew
// goes by way of another page first, as personaleliste does through Rom.
void visSide(TFRM_Grunnlagsdata& f, int side) {
    f.Sider->setCurrentIndex(side);
}

} // namespace

// QtTest runs this once before the first test, so the registration is done before a form is built.
void TestPersonaleRom::initTestCase() {
    RegistrerAdministrasjon();
}

// ---- Staff list ---------------------------------------------------------------------------------

void TestPersonaleRom::personaleliste_data() {
    // Adds the rows that QFETCH_ENGINE reads in the test. QtTest runs the test once for each row,
    // so each engine starts with a new Dokket.
    TestDb::addEngineRows();
}

// Checks who is in the list and in what order: the staff of school 1, by surname and then first
// name, with those who have left shown only when the box is ticked.
void TestPersonaleRom::personaleliste() {
    QFETCH_ENGINE(engine);
    Dokket d(engine, [](Database& db) {
        // The other rows go and the one with Id 1 is renamed, so the exact lists below do not
        // depend on the names the base data holds.
        db.exec(QStringLiteral("DELETE FROM Lerer WHERE Id <> 1"));
        db.exec(QStringLiteral("UPDATE Lerer SET Etternavn = 'Aas', Fornavn = 'Per' WHERE Id = 1"));
        db.exec(QStringLiteral("INSERT INTO Skole (Id, SkoleNavn) VALUES (2, 'Annen')"));
        leggInnLerer(db, "Berg", "Kari");
        // Kari is put in before Anne, yet Anne is expected first, which shows that the first name
        // settles equal surnames.
        leggInnLerer(db, "Berg", "Anne");
        leggInnLerer(db, "Dahl", "Ola", 1, true);
        // Cox would stand between Berg and Dahl. Its absence, also when the box is ticked, shows
        // that staff of school 2 are kept out.
        leggInnLerer(db, "Cox", "Eva", 2);
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    visSide(f, TFRM_Grunnlagsdata::Personale);
    const Dataset& ds = DM_Skjema->TLerer;
    QCOMPARE(kolonne(ds, "Etternavn"), QStringList({
                                           "Aas",
                                           "Berg",
                                           "Berg",
                                       }));
    QCOMPARE(kolonne(ds, "Fornavn"), QStringList({"Per", "Anne", "Kari"}));
    QCOMPARE(f.personale->lblAntallPersonale->text(), QStringLiteral("Ant: 3"));
    QVERIFY(!f.personale->chkVisSluttet->isChecked());

    // click() sends the clicked signal as a user's click does, while setChecked would send only
    // toggled.
    f.personale->chkVisSluttet->click();
    QCOMPARE(kolonne(ds, "Etternavn"), QStringList({"Aas", "Berg", "Berg", "Dahl"}));
    QCOMPARE(f.personale->lblAntallPersonale->text(), QStringLiteral("Ant: 4"));
    // Coming back to the page keeps what the box says.
    visSide(f, TFRM_Grunnlagsdata::Rom);
    visSide(f, TFRM_Grunnlagsdata::Personale);
    QCOMPARE(ds.rowCount(), 4);
    f.personale->chkVisSluttet->click();
    QCOMPARE(ds.rowCount(), 3);

    // The same menu item switches multiselect both on and off, so it is triggered twice and leaves
    // the grid as it was.
    f.personale->mnuLererMultiselect->trigger();
    QVERIFY(f.personale->DBG_PersonaleView->isMultiSelect());
    f.personale->mnuLererMultiselect->trigger();
    QVERIFY(!f.personale->DBG_PersonaleView->isMultiSelect());
}

// Ticking "Sluttet" in the list marks the staff member as left: the row is written and the
// list hides it until "Vis de som har sluttet" is ticked. The names are edited in the fields, not
// in the list.
void TestPersonaleRom::sluttet_data() {
    TestDb::addEngineRows();
}

void TestPersonaleRom::sluttet() {
    QFETCH_ENGINE(engine);
    Dokket d(engine, [](Database& db) {
        db.exec(QStringLiteral("DELETE FROM Lerer WHERE Id <> 1"));
        db.exec(QStringLiteral("UPDATE Lerer SET Etternavn = 'Aas' WHERE Id = 1"));
        leggInnLerer(db, "Berg", "Kari");
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    visSide(f, TFRM_Grunnlagsdata::Personale);
    Dataset& ds = DM_Skjema->TLerer;
    GridView* v = f.personale->DBG_PersonaleView;
    QVERIFY(ds.locate(QStringLiteral("Etternavn"), QStringLiteral("Berg")));
    // The view may show rows in another order than the dataset, and the model wants the view's
    // number. Searching for the dataset row in the view order gives its position there: in an
    // order of 0, 1 dataset row 1 gives 1, in an order of 1, 0 it gives 0. A row that is not shown
    // gives -1.
    const int rad = v->rowsInViewOrder().indexOf(ds.currentRow());
    const auto celle = [&](const char* kol) {
        return v->model()->index(rad, v->columnIndex(QString::fromUtf8(kol)));
    };
    // The names are typed in the list too (a new member's, where "Ny" leaves the keyboard).
    QVERIFY(v->model()->flags(celle("Etternavn")) & Qt::ItemIsEditable);
    QVERIFY(v->model()->flags(celle("Sluttet")) & Qt::ItemIsUserCheckable);
    // The tick is set through the model with the check state role, the way a view does it, so the
    // grid's own path to the dataset is tried.
    QVERIFY(v->model()->setData(celle("Sluttet"), Qt::Checked, Qt::CheckStateRole));

    // Two clicks leave the box unticked as before but make the list change twice. After that the
    // tick must be stored and Berg hidden.
    f.personale->chkVisSluttet->click();
    f.personale->chkVisSluttet->click();
    // Asked of the database and not of the dataset, since an edit that was not posted would show
    // in the dataset as well.
    QVERIFY(d.inn.db()
                .scalar(QStringLiteral("SELECT Sluttet FROM Lerer WHERE Etternavn = 'Berg'"))
                .toBool());
    QCOMPARE(kolonne(ds, "Etternavn"), QStringList{"Aas"});
    QCOMPARE(f.personale->lblAntallPersonale->text(), QStringLiteral("Ant: 1"));
    f.personale->chkVisSluttet->click();
    QCOMPARE(kolonne(ds, "Etternavn"), QStringList({"Aas", "Berg"}));
    // The box speaks the page's written form.
    QCOMPARE(f.personale->chkVisSluttet->text(), QStringLiteral("Vis de som har sluttet"));
    f.personale->SettSprak(Malform::Nynorsk);
    QCOMPARE(f.personale->chkVisSluttet->text(), QStringLiteral("Vis dei som har slutta"));
}

void TestPersonaleRom::nyOgSlettPersonale_data() {
    TestDb::addEngineRows();
}

// Follows a new row and a delete through every outcome tried here: answered no, refused because of
// a change made elsewhere, and carried out.
void TestPersonaleRom::nyOgSlettPersonale() {
    QFETCH_ENGINE(engine);
    Dokket d(engine, [](Database& db) {
        db.exec(QStringLiteral("INSERT INTO Skole (Id, SkoleNavn) VALUES (2, 'Annen')"));
        leggInnLerer(db, "Berg", "Kari");
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    Database& db = d.inn.db();
    visSide(f, TFRM_Grunnlagsdata::Personale);
    Dataset& ds = DM_Skjema->TLerer;
    // The row count before anything is done; the underscore is there because for is a keyword.
    const int for_ = ds.rowCount();

    f.personale->K_Ny_Lerer->click();
    QCOMPARE(ds.rowCount(), for_ + 1);
    QCOMPARE(f.personale->lblAntallPersonale->text(), QStringLiteral("Ant: %1").arg(for_ + 1));
    // The new row is expected at row 0 without a surname. Its Id is read there and used in the
    // count below, so the row must already be stored and not just open for editing.
    QCOMPARE(ds.valueAt(0, QStringLiteral("Etternavn")).toString().trimmed(), QString());
    const QVariant nyId = ds.valueAt(0, QStringLiteral("Id"));
    // Checks all the starting values of a new staff row in one query: a single column that differs
    // makes the count 0 instead of 1.
    QCOMPARE(antall(db,
                    QStringLiteral("SELECT COUNT(*) FROM Lerer WHERE Id = ? AND SkoleId = 1 AND "
                                   "Pedagogisk = TRUE AND Sluttet = FALSE AND "
                                   "RapportGruppeId = 0 AND PassordHash IS NULL"),
                    {nyId}),
             1);

    const QVariant kari =
        db.scalar(QStringLiteral("SELECT Id FROM Lerer WHERE Etternavn = 'Berg'"));
    // Kari gets one row in each table for school 1 and one for school 2, so the delete can be seen
    // to clear only school 1.
    for (int skole : {1, 2}) {
        db.exec(QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, FagId, SkoleId) "
                               "VALUES ('2010-2011', 1, ?, 1, ?)"),
                {kari, skole});
        db.exec(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) "
                               "VALUES ('2010-2011', 1, ?, ?)"),
                {kari, skole});
    }
    // The delete button works on the current row, and adding the new one has moved it, so she must
    // be found again before each round that needs her.
    QVERIFY(ds.locate(QStringLiteral("Id"), kari));
    {
        Sporsmal nei(kNei);
        f.personale->K_Slett_Lerer->click();
        QCOMPARE(nei.tekster(), QStringList{"Vil du slette Kari Berg fra personalet?"});
        QCOMPARE(nei.stilt.constFirst().caption, QStringLiteral("Slett personale"));
    }
    // Answering no must leave her row alone, and the next step depends on it still being there.
    QCOMPARE(antall(db, QStringLiteral("SELECT COUNT(*) FROM Lerer WHERE Id = ?"), {kari}), 1);
    // Another workstation changes her row after the list was read: the delete she confirmed is
    // refused, nothing of hers goes, and the list shows her row as now stored.
    TestDb::execElsewhere(db, QStringLiteral("UPDATE Lerer SET Mobil = '99999999' WHERE Id = ?"),
                          {kari});
    {
        // Both boxes get the same answer: the first asks for consent, the second is only a
        // message. The block ends this catcher before the next one is made.
        Sporsmal ja;
        f.personale->K_Slett_Lerer->click();
        QCOMPARE(ja.tekster(), QStringList({"Vil du slette Kari Berg fra personalet?",
                                            "Raden er endret eller slettet av en annen bruker. "
                                            "Data leses inn på nytt."}));
    }
    // Both rows, one for each school, must remain: a refused delete may not have removed the rows
    // that depend on her.
    QCOMPARE(antall(db, QStringLiteral("SELECT COUNT(*) FROM LererAr WHERE LererId = ?"), {kari}),
             2);
    // The list has been read anew, so the current row cannot be relied on.
    QVERIFY(ds.locate(QStringLiteral("Id"), kari));
    QCOMPARE(ds.text(QStringLiteral("Mobil")).trimmed(), QStringLiteral("99999999"));
    {
        // The same delete succeeds now because the dataset holds the row as it is stored.
        Sporsmal ja;
        f.personale->K_Slett_Lerer->click();
    }
    QCOMPARE(antall(db, QStringLiteral("SELECT COUNT(*) FROM Lerer WHERE Id = ?"), {kari}), 0);
    // A table name cannot be bound as a parameter, so it is put into the text with arg, while the
    // Id is still bound.
    for (const char* tabell : {"LererAr", "KontaktLerer"}) {
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LererId = ?")
                                .arg(QString::fromUtf8(tabell));
        QCOMPARE(antall(db, sql + QStringLiteral(" AND SkoleId = 1"), {kari}), 0);
        QCOMPARE(antall(db, sql + QStringLiteral(" AND SkoleId = 2"), {kari}), 1);
    }
    // One row was added and one deleted, so the count is back where it began: 3 would have gone to
    // 4 and then to 3.
    QCOMPARE(ds.rowCount(), for_);

    // Without a name the question names nobody.
    QVERIFY(ds.locate(QStringLiteral("Id"), nyId));
    // This catcher lives to the end of the test, and its no leaves the nameless row in place.
    Sporsmal nei(kNei);
    f.personale->K_Slett_Lerer->click();
    QCOMPARE(nei.tekster(), QStringList{"Vil du slette den valgte personen fra personalet?"});
}

// ---- Staff fields -------------------------------------------------------------------------------

void TestPersonaleRom::personnr_data() {
    QTest::addColumn<QDate>("fodt");
    QTest::addColumn<QString>("personnr");
    QTest::addColumn<bool>("gyldig");
    // The last two digits are modulus 11 checks over the date as ddmmyy and the digits before
    // them. For 010180 and 100 the first weighted sum is 76, remainder 10, and 11 - 10 gives 1;
    // the second is 69, remainder 3, and 11 - 3 gives 8.
    QTest::newRow("valid") << QDate(1980, 1, 1) << "10018" << true;
    // Only the last check digit differs, 9 where the sum asks for 8.
    QTest::newRow("one digit changed") << QDate(1980, 1, 1) << "10019" << false;
    // The same digits with another day: the first sum becomes 83, remainder 6, which asks for 5
    // and not 1.
    QTest::newRow("other birth date") << QDate(1980, 1, 2) << "10018" << false;
    // Without a date the number cannot be checked, and that is expected to show as an error and
    // not as white.
    QTest::newRow("no birth date") << QDate() << "10018" << false;
}

void TestPersonaleRom::personnr() {
    QFETCH(QDate, fodt);
    QFETCH(QString, personnr);
    QFETCH(bool, gyldig);
    Dokket d(ServerKind::Local, [&](Database& db) {
        // An invalid QDate is stored as NULL by way of an empty QVariant, which gives the row
        // without a birth date.
        db.exec(QStringLiteral("UPDATE Lerer SET Født = ? WHERE Id = 1"),
                {fodt.isValid() ? QVariant(fodt) : QVariant()});
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    visSide(f, TFRM_Grunnlagsdata::Personale);
    QVERIFY(DM_Skjema->TLerer.locate(QStringLiteral("Id"), 1));
    // setText sends textChanged but not textEdited, and the field is not left, so the colour must
    // come without typing or saving.
    f.personale->dtxtPersonnr->setText(personnr);
    QCOMPARE(f.personale->dtxtPersonnr->palette().color(QPalette::Base),
             gyldig ? QColor(Qt::white) : FargeFeil);
}

void TestPersonaleRom::epostOgDato() {
    Dokket d(ServerKind::Local);
    TFRM_Grunnlagsdata& f = *d.skjema;
    // Without an active window setFocus does not give the field the keyboard, and the checks on
    // focusWidget below would fail.
    QVERIFY(QTest::qWaitForWindowActive(d.hoved));
    visSide(f, TFRM_Grunnlagsdata::Personale);
    Dataset& ds = DM_Skjema->TLerer;
    QVERIFY(ds.locate(QStringLiteral("Id"), 1));
    // Reads the stored value past the dataset, so an edit still waiting to be posted is not taken
    // for a saved one.
    const auto lagret = [&d](const char* kolonne) {
        return d.inn.db().scalar(
            QStringLiteral("SELECT %1 FROM Lerer WHERE Id = 1").arg(QString::fromUtf8(kolonne)));
    };
    // Typed over what the field shows, then Tab, as a person does.
    const auto skriv = [](QWidget* felt, const QString& tekst) {
        felt->setFocus();
        // Selects the whole text first, so the keys that follow replace it instead of being added
        // to it.
        QTest::keyClick(felt, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(felt, tekst);
        QTest::keyClick(felt, Qt::Key_Tab);
        // Two rounds, so that work queued by handlers in the first, such as giving the keyboard
        // back to a field, also gets its turn.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    };
    QLineEdit* personnr = f.personale->dtxtPersonnr;
    const QVariant forPersonnr = lagret("PersonNr");

    // Only digits pass the personal number: told once, never stored, the keyboard back; a
    // click elsewhere keeps it so, silently. Put right, it is stored.
    for (const QString& galt : {QStringLiteral("12.45"), QStringLiteral("1,2")}) {
        // A new catcher for each text starts with an empty list, so the single expected message
        // belongs to this text.
        Sporsmal svar(1);
        skriv(personnr, galt);
        QCOMPARE(svar.tekster(), QStringList{"Personnummer kan kun inneholde nummer!"});
        QCOMPARE(QApplication::focusWidget(), personnr);
        QCOMPARE(personnr->text(), galt);
        auto* epost = f.findChild<QLineEdit*>(QStringLiteral("dtxtEpost"));
        // The click tries to move the focus a second time. The list must still hold one message
        // afterwards, and the first field must still have the keyboard.
        QTest::mouseClick(epost, Qt::LeftButton, {}, epost->rect().center());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(svar.tekster().size(), 1);
        QCOMPARE(QApplication::focusWidget(), personnr);
        QCOMPARE(lagret("PersonNr"), forPersonnr);
    }
    skriv(personnr, QStringLiteral("12345"));
    // Leaving the field with a valid number must also have posted the row, not just put the value
    // in the dataset.
    QVERIFY(!ds.isEditing());
    QCOMPARE(lagret("PersonNr").toString(), QStringLiteral("12345"));

    // A bad address is reported when the field is left, and kept.
    {
        Sporsmal svar(1);
        skriv(f.findChild<QWidget*>(QStringLiteral("dtxtEpost")),
              QStringLiteral("ikke en adresse"));
        QCOMPARE(svar.stilt.size(), 1);
        QVERIFY(svar.stilt.constFirst().text.contains(QStringLiteral("Ugyldig epostadresse!")));
    }
    // Unlike the personal number, a bad address is stored in spite of the message.
    QCOMPARE(lagret("Epost").toString(), QStringLiteral("ikke en adresse"));

    // A birth date typed in the edit is read leniently and stored; the personal number's colour
    // follows the new pair at once.
    Sporsmal svar(1);
    skriv(f.personale->dtxtFodt, QStringLiteral("01.01.1980"));
    QCOMPARE(lagret("Født").toDate(), QDate(1980, 1, 1));
    const auto farge = [personnr] { return personnr->palette().color(QPalette::Base); };
    // The number stays 10018 from here on and only the date moves: it fits 1 January 1980, not 2
    // January, and then fits again. These are the same pairs as in personnr_data.
    skriv(personnr, QStringLiteral("10018"));
    QCOMPARE(farge(), QColor(Qt::white));
    skriv(f.personale->dtxtFodt, QStringLiteral("02.01.1980"));
    QCOMPARE(farge(), FargeFeil);
    skriv(f.personale->dtxtFodt, QStringLiteral("01.01.1980"));
    QCOMPARE(farge(), QColor(Qt::white));
}

void TestPersonaleRom::bilde() {
    // Built before the Dokket and therefore removed after it, so the folder exists for as long as
    // the form may look in it.
    QTemporaryDir mappe;
    Dokket d(ServerKind::Local, [](Database& db) {
        db.exec(QStringLiteral("UPDATE Lerer SET BildeFil = 'per.png' WHERE Id = 1"));
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    Dataset& skole = DM_Skjema->TSkole;
    // Sets the folder through the dataset the form shares, so the new path is there without
    // reading the table again.
    const auto settMappe = [&](const QString& sti) {
        skole.edit();
        skole.setValue(QStringLiteral("BildeMappe"), sti);
        skole.post();
    };
    visSide(f, TFRM_Grunnlagsdata::Personale);
    QVERIFY(DM_Skjema->TLerer.locate(QStringLiteral("Id"), 1));

    settMappe(QString());
    {
        Sporsmal svar(1);
        f.personale->mnuBildeFilClick();
        QCOMPARE(svar.stilt.size(), 1);
        QVERIFY(svar.stilt.constFirst().text.startsWith(
            QStringLiteral("Du har ikke gitt inn sti til mappen")));
    }
    // A folder below the temporary one that is never created, so the path is certain not to exist
    // on the machine running the test.
    settMappe(mappe.path() + QStringLiteral("/finnes-ikke/"));
    {
        Sporsmal svar(1);
        f.personale->mnuBildeFilClick();
        QCOMPARE(svar.stilt.size(), 1);
        QVERIFY(svar.stilt.constFirst().text.startsWith(
            QStringLiteral("Mappen som er oppført som skolens bildemappe er ugyldig!!")));
    }

    // The row names per.png, but the file is not written yet. The page must show its text in place
    // of a picture and still give the file name.
    settMappe(mappe.path() + QLatin1Char('/'));
    f.personale->VisPersonaleBilde();
    // isHidden asks about the widget's own state, so the answer does not depend on whether the
    // windows around it are shown.
    QVERIFY(f.personale->imgBilde->isHidden());
    QCOMPARE(f.personale->pnlBilde->text(), QStringLiteral("(Uten bilde)"));
    QCOMPARE(f.personale->lblBildeFil->text(), QStringLiteral("per.png"));
    // A real 4 by 4 picture is written, with the format taken from the file name's ending, so it
    // has to be loaded and not merely found.
    QImage bilde(4, 4, QImage::Format_RGB32);
    bilde.fill(Qt::red);
    QVERIFY(bilde.save(QDir(mappe.path()).filePath(QStringLiteral("per.png"))));
    // Nothing in the row has changed, only the disk, so the picture has to be asked for again.
    f.personale->VisPersonaleBilde();
    QVERIFY(!f.personale->imgBilde->isHidden());
    QCOMPARE(f.personale->pnlBilde->text(), QString());
}

// ---- Rooms --------------------------------------------------------------------------------------

void TestPersonaleRom::rom_data() {
    TestDb::addEngineRows();
}

void TestPersonaleRom::rom() {
    QFETCH_ENGINE(engine);
    Dokket d(engine, [](Database& db) {
        db.exec(QStringLiteral("INSERT INTO Skole (Id, SkoleNavn) VALUES (2, 'Annen')"));
        const QString sql =
            QStringLiteral("INSERT INTO Rom (Kode, Navn, IkkeBruk, SkoleId) VALUES (?, ?, ?, ?)");
        // Put in out of order so that A1, A2, B1 shows sorting by Kode. A2 is not in use but still
        // belongs in this list, and A0 would come first if rooms of school 2 were let in.
        db.exec(sql, {QStringLiteral("B1"), QStringLiteral("Bibliotek"), false, 1});
        db.exec(sql, {QStringLiteral("A2"), QStringLiteral("Gymsal"), true, 1});
        db.exec(sql, {QStringLiteral("A1"), QStringLiteral("Aula"), false, 1});
        db.exec(sql, {QStringLiteral("A0"), QStringLiteral("Annen skole"), false, 2});
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    Database& db = d.inn.db();
    visSide(f, TFRM_Grunnlagsdata::Rom);
    QCOMPARE(kolonne(f.rom->sqlRom, "Kode"), QStringList({"A1", "A2", "B1"}));
    QCOMPARE(f.rom->lblAntallRom->text(), QStringLiteral("Ant: 3"));

    // A new room is typed in the grid: Tab and Enter go from cell to cell and never to the
    // remark box below.
    f.rom->K_Ny_Rom->click();
    QCOMPARE(f.rom->lblAntallRom->text(), QStringLiteral("Ant: 4"));
    GridView* grid = f.rom->DBG_RomView;
    // The closing key is a parameter because Tab and Enter are both tried as ways out of a cell.
    const auto skriv = [&](const char* felt, const char* tekst, Qt::Key tast) {
        grid->editCell(f.rom->sqlRom.currentRow(), QString::fromUtf8(felt));
        // The editor belongs to the grid's current cell, so it can be fetched only after editCell
        // has opened it.
        QWidget* editor = grid->table()->indexWidget(grid->table()->currentIndex());
        QVERIFY(editor);
        QTest::keyClicks(editor, QString::fromUtf8(tekst));
        QTest::keyClick(editor, tast);
    };
    skriv("Kode", "C1", Qt::Key_Tab);
    // The move to the next cell may come after the key has been handled, so the check is repeated
    // until it holds or time runs out.
    QTRY_COMPARE(grid->currentField(), QStringLiteral("Navn"));
    skriv("Navn", "Kunst", Qt::Key_Return);
    // Only that Enter leaves Navn is asked for, not which cell it goes to.
    QTRY_VERIFY(grid->currentField() != QStringLiteral("Navn"));
    QCOMPARE(f.rom->sqlRom.text(QStringLiteral("Navn")), QStringLiteral("Kunst"));
    // An empty remark shows that none of the typed characters ended up in the remark box.
    QCOMPARE(f.rom->sqlRom.text(QStringLiteral("Merknad")), QString());
    // Called directly in place of leaving the page. After it the new room must be found in the
    // table, with its school and IkkeBruk filled in.
    f.rom->SideRomExit();
    QCOMPARE(antall(db, QStringLiteral("SELECT COUNT(*) FROM Rom WHERE Kode = 'C1' AND "
                                       "SkoleId = 1 AND IkkeBruk = FALSE")),
             1);
    // The new room is offered to the classes at once; rooms not in use never are.
    QStringList tilbudt = kolonne(f.sqlVelgRom, "KodeNavn");
    QVERIFY(tilbudt.contains(QStringLiteral("C1 - Kunst")));
    QVERIFY(!tilbudt.contains(QStringLiteral("A2 - Gymsal")));

    QVERIFY(f.rom->sqlRom.locate(QStringLiteral("Kode"), QStringLiteral("A1")));
    {
        Sporsmal nei(kNei);
        f.rom->K_Slett_Rom->click();
        QCOMPARE(nei.tekster(), QStringList{"Vil du slette rommet A1 - Aula?"});
        QCOMPARE(nei.stilt.constFirst().caption, QStringLiteral("Slett Rom"));
    }
    // The three rooms from the start and C1; the room of school 2 is not counted.
    QCOMPARE(antall(db, QStringLiteral("SELECT COUNT(*) FROM Rom WHERE SkoleId = 1")), 4);
    {
        Sporsmal ja;
        f.rom->K_Slett_Rom->click();
    }
    QCOMPARE(antall(db, QStringLiteral("SELECT COUNT(*) FROM Rom WHERE Kode = 'A1'")), 0);
    // Four rooms less A1 gives 3, so the label must follow a delete as well as an addition.
    QCOMPARE(f.rom->lblAntallRom->text(), QStringLiteral("Ant: 3"));
}

// ---- Read-only ----------------------------------------------------------------------------------

void TestPersonaleRom::lesemodus() {
    Dokket d(ServerKind::Local, [](Database& db) {
        // With these settings the form opens read-only. Further down GodkjentTerm1 is cleared and
        // FormShow called again, which must open it for editing.
        db.exec(QStringLiteral("UPDATE Skole SET Termin = 'H'"));
        db.exec(QStringLiteral("UPDATE SkoleAr SET GodkjentTerm1 = TRUE "
                               "WHERE SkoleAr = '2010-2011' AND SkoleId = 1"));
        db.exec(QStringLiteral("INSERT INTO Rom (Kode, Navn, SkoleId) VALUES ('A1', 'Aula', 1)"));
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    Database& db = d.inn.db();
    const QList<QWidget*> knapper{f.personale->K_Ny_Lerer, f.personale->K_Slett_Lerer,
                                  f.rom->K_Ny_Rom, f.rom->K_Slett_Rom};
    // isEnabledTo looks no further out than the form, so the state of the windows around it does
    // not count. The object name tells which button failed.
    for (QWidget* k : knapper)
        QVERIFY2(!k->isEnabledTo(&f), qPrintable(k->objectName()));
    QVERIFY(f.personale->dtxtPersonnr->isReadOnly());
    QVERIFY(!f.personale->DBG_PersonaleView->isEditable());

    visSide(f, TFRM_Grunnlagsdata::Personale);
    const int lerere = antall(db, QStringLiteral("SELECT COUNT(*) FROM Lerer"));
    // The Insert key is another way to add a row, so it must be locked as well as the button.
    QTest::keyClick(f.personale->DBG_PersonaleView->table(), Qt::Key_Insert);
    // A disabled button ignores clicks, so the handlers are called directly: they must refuse by
    // themselves when the form is read-only.
    f.personale->K_Ny_LererClick();
    f.personale->K_Slett_LererClick();
    QCOMPARE(antall(db, QStringLiteral("SELECT COUNT(*) FROM Lerer")), lerere);
    visSide(f, TFRM_Grunnlagsdata::Rom);
    QTest::keyClick(f.rom->DBG_RomView->table(), Qt::Key_Insert);
    f.rom->K_Ny_RomClick();
    f.rom->K_Slett_RomClick();
    QCOMPARE(f.rom->sqlRom.rowCount(), 1);
    QCOMPARE(antall(db, QStringLiteral("SELECT COUNT(*) FROM Rom")), 1);

    // Has no condition, so the approval is taken away for all years and schools in the table.
    db.exec(QStringLiteral("UPDATE SkoleAr SET GodkjentTerm1 = FALSE"));
    f.FormShow();
    for (QWidget* k : knapper)
        QVERIFY2(k->isEnabledTo(&f), qPrintable(k->objectName()));
    QVERIFY(!f.personale->dtxtPersonnr->isReadOnly());
    QVERIFY(f.personale->DBG_PersonaleView->isEditable());
    visSide(f, TFRM_Grunnlagsdata::Rom);
    // The same key now adds a room, from 1 row to 2, which shows that it was the lock that stopped
    // it earlier.
    QTest::keyClick(f.rom->DBG_RomView->table(), Qt::Key_Insert);
    QCOMPARE(f.rom->sqlRom.rowCount(), 2);
}

// ---- Fields whose names hold æ, ø or å ---------------------------------------------------------

void TestPersonaleRom::norskeFeltnavn_data() {
    TestDb::addEngineRows();
}

// Every bound edit of the form whose field name holds æ, ø or å keeps what was typed through a
// save and a fresh read (a field name once read as Latin-1 threw the typed birth date away).
void TestPersonaleRom::norskeFeltnavn() {
    QFETCH_ENGINE(engine);
    // Gives the class page a row to edit, since fields of an empty dataset are skipped below.
    Dokket d(engine, [](Database& db) { leggInnKlasse(db, "2010-2011", "7A", 7); });
    TFRM_Grunnlagsdata& f = *d.skjema;
    const QRegularExpression norsk(QStringLiteral("[æøåÆØÅ]"));
    // Answers yes to boxes that saving may raise, for the whole loop; the questions themselves are
    // not checked.
    Sporsmal svar(kJa);
    QStringList provd;
    for (int side : {TFRM_Grunnlagsdata::Klasser, TFRM_Grunnlagsdata::Personale,
                     TFRM_Grunnlagsdata::Rom, TFRM_Grunnlagsdata::SkolenGenerelt}) {
        visSide(f, side);
        // Searches the whole form on every turn, not just the page shown. A field skipped because
        // its dataset was empty can therefore be taken on a later turn, and provd keeps one
        // already tried from being tried again.
        for (DataLink* lenke : f.findChildren<DataLink*>()) {
            auto* felt = qobject_cast<QLineEdit*>(lenke->parent());
            Dataset* ds = lenke->dataset();
            // The null checks come first because the later conditions use ds. Fields are
            // remembered by name alone, so one with the same name in another dataset is skipped
            // too.
            if (!felt || !ds || !norsk.match(lenke->fieldName()).hasMatch() ||
                lenke->isReadOnly() || ds->rowCount() == 0 || provd.contains(lenke->fieldName()))
                continue;
            // An empty value need not carry the date type, so a name beginning with Født also
            // counts as a date.
            const bool dato = ds->value(lenke->fieldName()).metaType().id() == QMetaType::QDate ||
                              lenke->fieldName().startsWith(QStringLiteral("Født"));
            const QString tekst = dato ? QStringLiteral("12.03.1980") : QStringLiteral("Ærø");
            // Kept because the refresh may leave another row current; the Id finds the same row
            // again.
            const QVariant id = ds->value(QStringLiteral("Id"));
            felt->setText(tekst);
            QVERIFY2(lenke->commitAndPost(), qPrintable(lenke->fieldName()));
            // Reads from the database again, so the comparison sees what was stored and not what
            // the dataset still held.
            ds->refresh();
            QVERIFY(ds->locate(QStringLiteral("Id"), id));
            const QVariant lagret = ds->value(lenke->fieldName());
            // The text 12.03.1980 must come back as 12 March, day before month. Other fields must
            // give back Ærø, so the value tries the letters as well as the field name does.
            QCOMPARE(dato ? lagret.toDate() : QVariant(lagret.toString()),
                     dato ? QVariant(QDate(1980, 3, 12)) : QVariant(tekst));
            provd << lenke->fieldName();
        }
    }
    // If no field had matched, the loop would pass without testing anything, so Født must be among
    // those tried. On failure the message lists the ones that were.
    QVERIFY2(provd.contains(QStringLiteral("Født")), qPrintable(provd.join(u',')));
}

// ---- Deleting oneself, dialling codes, copying to another school --------------------------------

void TestPersonaleRom::slettSegSelvOgLandkode_data() {
    TestDb::addEngineRows();
}

void TestPersonaleRom::slettSegSelvOgLandkode() {
    QFETCH_ENGINE(engine);
    Dokket d(engine);
    TFRM_Grunnlagsdata& f = *d.skjema;
    Database& db = d.inn.db();
    visSide(f, TFRM_Grunnlagsdata::Personale);
    Dataset& ds = DM_Skjema->TLerer;
    // Makes the row of the user who is logged in the current one, since that is the row the delete
    // must refuse.
    QVERIFY(ds.locate(QStringLiteral("Id"), BrukerTilgang.BrukerId));
    {
        Sporsmal ja;
        f.personale->K_Slett_Lerer->click();
        // The single text shows that the refusal comes instead of the usual question, not after
        // it.
        QCOMPARE(ja.tekster(), QStringList{"Du kan ikke slette deg selv!"});
    }
    QCOMPARE(antall(db, QStringLiteral("SELECT COUNT(*) FROM Lerer WHERE Id = ?"),
                    {BrukerTilgang.BrukerId}),
             1);

    auto* kode = f.personale->findChild<QLineEdit*>(QStringLiteral("dtxtTelefonKode"));
    QVERIFY(kode->isReadOnly());
    // Emptied first, so a +46 found later can only come from this lookup.
    ValgtRetningsnummer.clear();
    // The lookup is replaced by one that just sets the chosen code, so no window has to be
    // answered. NullstillOppslag follows right after the click so the replacement does not reach
    // other tests.
    Oppslag().Retningsnummer = [] { ValgtRetningsnummer = QStringLiteral("+46"); };
    f.personale->btnPersonaleTlfKode->click();
    NullstillOppslag();
    // No field is left and nothing is posted by the test, so the click itself must have stored the
    // code.
    QCOMPARE(db.scalar(QStringLiteral("SELECT TelefonKode FROM Lerer WHERE Id = ?"),
                       {BrukerTilgang.BrukerId})
                 .toString(),
             QStringLiteral("+46"));
    QCOMPARE(kode->text(), QStringLiteral("+46"));
    // Read-only locks the new fields too, and they stay locked where they always are.
    f.SettLesemodus(true);
    QVERIFY(!f.personale->btnPersonaleTlfKode->isEnabled());
    QVERIFY(!f.personale->findChild<QCheckBox*>(QStringLiteral("dchkPedagogisk"))->isEnabled());
    QVERIFY(f.personale->findChild<QPlainTextEdit*>(QStringLiteral("dmemMerknad"))->isReadOnly());
    QVERIFY(f.personale->findChild<QPlainTextEdit*>(QStringLiteral("dtxtAdresse"))->isReadOnly());
    // Unlocking must not open everything: the code field stays read-only while the address can be
    // edited again.
    f.SettLesemodus(false);
    QVERIFY(kode->isReadOnly());
    QVERIFY(!f.personale->findChild<QPlainTextEdit*>(QStringLiteral("dtxtAdresse"))->isReadOnly());
}

void TestPersonaleRom::kopierPersonale() {
    Dokket d(ServerKind::Local, [](Database& db) {
        leggInnLerer(db, "Berg", "Kari");
        leggInnLerer(db, "Dahl", "Ola");
    });
    TFRM_Grunnlagsdata& f = *d.skjema;
    visSide(f, TFRM_Grunnlagsdata::Personale);
    Dataset& ds = DM_Skjema->TLerer;
    QStringList sett;
    // The test's own dialog takes the place of the school lookup. It notes the Ids and the number
    // chosen at the moment it is built, when the page must already have set them.
    RegistrerDialog(QStringLiteral("TFRM_OppslagSkole"), [&](QWidget* eier) {
        sett << KopierLererIder + u'/' + QString::number(AntallValgte);
        auto* dlg = new QDialog(eier);
        dlg->setObjectName(QStringLiteral("FRM_OppslagSkole"));
        return dlg;
    });
    Meldingssvar svar;
    QVERIFY(ds.locate(QStringLiteral("Etternavn"), QStringLiteral("Dahl")));
    const QString dahl = ds.text(QStringLiteral("Id"));
    f.personale->mnuKopierPersonaleTilSkole->trigger();
    f.personale->DBG_PersonaleView->setMultiSelect(true);
    const QString berg = ds.valueAt(1, QStringLiteral("Id")).toString();
    // Row 2 is named before row 1, and the Ids are expected in that order. With Id 8 in row 2 and
    // 7 in row 1 the note would read 8,7/2.
    f.personale->DBG_PersonaleView->selectRows({2, 1});
    f.personale->mnuKopierPersonaleTilSkole->trigger();
    // An empty function takes the test's dialog away again; it refers to sett, which is gone when
    // the test ends.
    RegistrerDialog(QStringLiteral("TFRM_OppslagSkole"), {});
    QCOMPARE(sett.size(), 2);
    QCOMPARE(sett[0], dahl + QStringLiteral("/1"));
    QCOMPARE(sett[1],
             ds.valueAt(2, QStringLiteral("Id")).toString() + u',' + berg + QStringLiteral("/2"));
    QCOMPARE(svar.dialoger(), QStringList({"FRM_OppslagSkole", "FRM_OppslagSkole"}));
}

// In the main window's first size the staff fields keep their height (the panel scrolls
// instead) and a telephone number is shown whole beside the dialling code.
void TestPersonaleRom::litenSkjerm() {
    Dokket d(ServerKind::Local);
    d.hoved->resize(1024, 720);
    d.hoved->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.hoved));
    visSide(*d.skjema, TFRM_Grunnlagsdata::Personale);
    // Lets the waiting layout work finish, so the sizes measured below are the final ones.
    QCoreApplication::processEvents();
    auto* panel = d.skjema->findChild<QWidget*>(QStringLiteral("pnlPersonaleFelt"));
    QVERIFY(panel && panel->isVisible());
    for (QLineEdit* e : panel->findChildren<QLineEdit*>())
        QVERIFY2(e->height() >= e->minimumSizeHint().height(), qPrintable(e->objectName()));
    for (const char* navn : {"dtxtTelefon", "dtxtMobil"}) {
        auto* e = d.skjema->findChild<QLineEdit*>(QString::fromUtf8(navn));
        // The width must be greater than the text's and not just equal, since the field's frame
        // and margins take some of it.
        QVERIFY2(e->width() > e->fontMetrics().horizontalAdvance(QStringLiteral("+47 99999999")),
                 navn);
    }
    d.hoved->hide();
}
