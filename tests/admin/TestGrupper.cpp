/*
 * Drives the groups page of the base data form and checks both what its widgets and lists show and
 * what the tables then hold. Each test builds a Grupper, which seeds the database through
 * Skole::lag and opens the page on it. Rows a test writes straight to the tables reach the page
 * only when it reads again, so such writes are followed by SettFilterGruppe for the group list or
 * velgGruppe for the member lists. Questions and dialogs are answered by Meldingssvar or
 * Fagkodesvar objects, made before the click that leads to the question. Tests with a _data slot
 * take their engine from its rows; the others use ServerKind::Local.
 */
#include "TestGrupper.h"

#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/Registrering.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridView.h"
#include "pupils/FRMOppslagFagkode.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

SKOLE_TEST(TestGrupper);

namespace {

// The answers the tests return to yes/no questions. Dialogs are answered with QDialog results
// instead, 1 for accepted and 0 for rejected.
constexpr int kJa = 6;
constexpr int kNei = 7;
const QString kAar = QStringLiteral("2010-2011");

// Appends the RETURNING clause itself, so the SQL passed in must be an INSERT without one and
// without a closing semicolon.
qint64 ny(Database& db, const char* sql, const QVariantList& verdier) {
    return db.insertReturningId(QString::fromUtf8(sql) + QStringLiteral(" RETURNING Id"), verdier);
}

// The school's registers the tests share: two classes of the year and one of the year before,
// pupils (one whose pupil year has ended), groups of every kind, a guardian and staff.
struct Skole {
    // Every id is 0 until lag has run, so the struct is of no use to a test before the database is
    // seeded.
    qint64 k8 = 0, k9 = 0, kGammel = 0;
    qint64 ola = 0, kari = 0, per = 0, siv = 0, gammel = 0; // pupil years
    qint64 alfa = 0, bravo = 0, charlie = 0, delta = 0, echo = 0, fjorar = 0;
    qint64 foresatt = 0, lerer = 0, sluttetLerer = 0;

    // The order of the inserts matters: classes come before the pupil years that refer to them,
    // and groups and pupil years before the membership rows that join them.
    void lag(Database& db) {
        const auto klasse = [&](const char* aar, const char* navn, int trinn) {
            return ny(db,
                      "INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId) "
                      "VALUES (?, ?, ?, 1)",
                      {QString::fromUtf8(aar), QString::fromUtf8(navn), trinn});
        };
        k8 = klasse("2010-2011", "8A", 8);
        k9 = klasse("2010-2011", "9A", 9);
        kGammel = klasse("2009-2010", "8A", 8);
        // Makes two rows, the person in Elev and the year in ElevAr, and returns the id of the
        // second. Membership rows and the pupil lists use that pupil year id, never the id of the
        // person.
        const auto elev = [&](const char* etternavn, const char* fornavn, qint64 k, const char* aar,
                              bool sluttet) {
            const qint64 e = ny(db,
                                "INSERT INTO Elev (Etternavn, Fornavn, Født, SkoleId) "
                                "VALUES (?, ?, '2000-05-17', 1)",
                                {QString::fromUtf8(etternavn), QString::fromUtf8(fornavn)});
            return ny(db,
                      "INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Sluttet, SkoleId) "
                      "VALUES (?, ?, ?, ?, 1)",
                      {e, QString::fromUtf8(aar), k, sluttet});
        };
        ola = elev("Nordmann", "Ola", k9, "2010-2011", false);
        kari = elev("Hansen", "Kari", k9, "2010-2011", false);
        per = elev("Berg", "Per", k9, "2010-2011", false);
        // Siv is in the same class and year as the others and differs only in Sluttet, so a list
        // that leaves her out must do so because of that flag.
        siv = elev("Sluttet", "Siv", k9, "2010-2011", true);
        gammel = elev("Gammel", "Gro", kGammel, "2009-2010", false);
        // An empty QVariant stores NULL as the subject code, which is what makes a group something
        // other than a subject group. The last two arguments are given only for the groups that
        // should stay out of the list.
        const auto gruppe = [&](const char* navn, const QVariant& fagkode, bool lms,
                                const char* aar = "2010-2011", int skole = 1) {
            return ny(db,
                      "INSERT INTO Gruppe (SkoleAr, Navn, SkoleId, Fagkode, TilLMS) "
                      "VALUES (?, ?, ?, ?, ?)",
                      {QString::fromUtf8(aar), QString::fromUtf8(navn), skole, fagkode, lms});
        };
        // The combinations are chosen to tell the views apart. Bravo and Delta share a code, but
        // only Bravo is exported; Echo is exported like Bravo and Charlie, but under a third code;
        // Alfa and Fjorår have no code.
        alfa = gruppe("Alfa", QVariant(), false);
        bravo = gruppe("Bravo", QStringLiteral("VAL1"), true);
        charlie = gruppe("Charlie", QStringLiteral("TIL1"), true);
        delta = gruppe("Delta", QStringLiteral("VAL1"), false);
        echo = gruppe("Echo", QStringLiteral("NOR1"), true);
        fjorar = gruppe("Fjorår", QVariant(), false);
        // This group and the one of school 2 below are decoys. Their ids are not kept, since the
        // tests only check whether their names turn up.
        gruppe("Forrige år", QVariant(), false, "2009-2010");
        db.exec(QStringLiteral("INSERT INTO Skole (Id, SkoleNavn) VALUES (2, 'Annen')"));
        gruppe("Annen skole", QVariant(), false, "2010-2011", 2);
        // The three rows differ only in the code and KarakterId, so nothing else in them can make
        // one code an elective and another a language.
        for (const auto& [kode, karakter] :
             {std::pair{"VAL1", 156}, std::pair{"TIL1", 107}, std::pair{"NOR1", 900}})
            db.exec(
                QStringLiteral("INSERT INTO FagKoder (Fagkode, Årstrinn, KortformBM, "
                               "KarakterId, Skoleår, TilSkoleår) VALUES (?, 8, ?, ?, '-', '-')"),
                {QString::fromUtf8(kode), QString::fromUtf8(kode), karakter});
        // Ola makes Alfa the one group with a pupil from this year's classes. Gro, put in Fjorår,
        // belongs to a level 8 class of the year before, so a level filter that forgot the year
        // would list Fjorår under level 8.
        medlem(db, "ElevGruppe", "ElevArId", alfa, ola);
        medlem(db, "ElevGruppe", "ElevArId", fjorar, gammel);
        foresatt = ny(db,
                      "INSERT INTO Foresatt (Etternavn, Fornavn, SkoleId) VALUES "
                      "('Foresatt', 'Frida', 1)",
                      {});
        // The two staff rows differ in name and in Sluttet; medlemslister uses both in one group
        // to show how a member who has left is listed.
        lerer = ny(db,
                   "INSERT INTO Lerer (Etternavn, Fornavn, SkoleId, Sluttet) VALUES "
                   "('Lærer', 'Lars', 1, FALSE)",
                   {});
        sluttetLerer = ny(db,
                          "INSERT INTO Lerer (Etternavn, Fornavn, SkoleId, Sluttet) VALUES "
                          "('Borte', 'Bo', 1, TRUE)",
                          {});
    }

    // The table and key column names are pasted into the SQL text, so they must be literals from
    // the tests; the values are bound. The second and third notes are fixed to 'to' and 'tre',
    // which lets a test see whether they followed a row that was moved or copied. Returns the id
    // of the membership row.
    static qint64 medlem(Database& db, const char* tabell, const char* nokkel, qint64 gruppe,
                         qint64 id, int nr = 0, const QVariant& merknad = {}) {
        return db.insertReturningId(
            QStringLiteral("INSERT INTO %1 (GruppeId, %2, SkoleId, Nr, Merknad, Merknad2, "
                           "Merknad3) VALUES (?, ?, 1, ?, ?, 'to', 'tre') RETURNING Id")
                .arg(QString::fromUtf8(tabell), QString::fromUtf8(nokkel)),
            {gruppe, id, nr, merknad});
    }
};

// Made before the logon fills it.
struct MedSkole {
    // Kept in a base class instead of in Grupper because C++ constructs bases in the order listed
    // and members after them. As a member of Grupper, it would be constructed after the Dokket
    // base, and its zero initialisers would wipe ids already filled in.
    Skole s;
};

// The base data docked, showing the groups page.
struct Grupper : MedSkole, Dokket {
    // The lambda captures this while Grupper is still under construction, which works because it
    // touches only s, and the MedSkole base is complete by then.
    explicit Grupper(ServerKind kind) : Dokket(kind, [this](Database& db) { s.lag(db); }) {
        skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Grupper);
    }
    TSideGrupper& g() { return *skjema->grupper; }
    Database& db() { return inn.db(); }
    // Asks the database itself, not the form's datasets, so a count proves what was stored and not
    // just what is shown.
    int antall(const char* sql, const QVariantList& verdier = {}) {
        return db().scalar(QString::fromUtf8(sql), verdier).toInt();
    }
};

// Keeps the order of the rows, so comparisons made with it check sorting as well as content. A
// null value comes out as an empty string.
QStringList kolonne(const Dataset& ds, const char* felt) {
    QStringList ut;
    for (int rad = 0; rad < ds.rowCount(); ++rad)
        ut << ds.valueAt(rad, QString::fromUtf8(felt)).toString();
    return ut;
}

// Stands in for a user's choice. In Qt, setCurrentIndex does not emit activated, which is reserved
// for user interaction, so the signal is sent by hand; without it, code connected to activated
// would not run. The text must match an entry exactly.
void velg(QComboBox* kombo, const QString& tekst) {
    const int i = kombo->findText(tekst);
    QVERIFY2(i >= 0, qPrintable(tekst));
    kombo->setCurrentIndex(i);
    emit kombo->activated(i);
}

// Loads the members explicitly after moving to the group, so that rows the test has just written
// straight to the tables are in the lists too.
void velgGruppe(TSideGrupper& g, qint64 id) {
    QVERIFY(g.sqlGruppe.locate(QStringLiteral("Id"), int(id)));
    g.LastMedlemmer();
}

// Answers the subject-code list with `kode` (nothing when empty) and records how it was opened.
struct Fagkodesvar {
    // The handler captures this, so the object must stay where it was made and outlive the clicks
    // it answers. A code makes it accept the list; without one it cancels.
    explicit Fagkodesvar(const QString& kode = {}, int trinn = 8)
        : svar([this, kode, trinn](const Dialogs::Question& q) {
              // Ordinary messages pass through the same handler and are not recorded in the lists.
              // They get Ja when a code was given and 1 otherwise.
              if (q.kind != u"dialog")
                  return kode.isEmpty() ? 1 : kJa;
              // The state of the list is read here, while it is open and before the answer is
              // given, so it shows what the page set up.
              valgfag << FRM_OppslagFagkode->chkFilterValgfag->isChecked();
              tilvalg << FRM_OppslagFagkode->chkFilterTilvalg->isChecked();
              nivaa << FRM_OppslagFagkode->cbKlassetrinn->currentData().toInt();
              if (kode.isEmpty())
                  return 0;
              // The choice travels back through the global FagkodeInfo, which must be filled
              // before the dialog is reported as accepted. With TIL1 and level 9, it holds the
              // code TIL1, the short form "TIL1 kort" and 9. A cancelled list leaves it untouched.
              FagkodeInfo = {kode, kode + QStringLiteral(" kort"), trinn, true};
              return 1;
          }) {}
    // One entry is added for each time the list opens, so an empty list proves it was never shown.
    QList<bool> valgfag, tilvalg;
    QList<int> nivaa;
    // Declared last, so the lists its handler appends to are constructed before it and destroyed
    // after it.
    Meldingssvar svar;
};

} // namespace

void TestGrupper::initTestCase() {
    // Runs once before the first test, so the registration is in place before any form is built.
    RegistrerAdministrasjon();
}

void TestGrupper::cleanup() {
    // Runs after every test and every data row, also a failed one. The tests change globals such
    // as AktivMalform, AktivKlasseId and FagkodeInfo and do not set them back themselves.
    NullstillGlobaleData();
}

// ---- The group list -----------------------------------------------------------------------------

void TestGrupper::filtre_data() {
    TestDb::addEngineRows();
}

void TestGrupper::filtre() {
    QFETCH_ENGINE(engine);
    Grupper d(engine);
    TSideGrupper& g = d.g();
    // Eight groups are seeded and six listed, sorted by name: the one from the year before and the
    // one of the other school are left out.
    QCOMPARE(kolonne(g.sqlGruppe, "Navn"),
             QStringList({"Alfa", "Bravo", "Charlie", "Delta", "Echo", "Fjorår"}));
    QCOMPARE(g.DBG_GruppeListeView->toolTip(), QStringLiteral("SkoleAr: 2010-2011"));
    QCOMPARE(g.cbGruppeKlasse->count(), 3); // "<alle>", 8A, 9A

    struct Tilfelle {
        const char* hva;
        const char* trinn;
        const char* klasse;
        // An index into the view combo box, not its text. An empty fag leaves the subject filter
        // as the view set it, and hva is printed when the case fails.
        int visning;
        const char* fag;
        QStringList grupper;
    };
    // In the electives view, Delta is missing because it is not exported although its code is
    // VAL1, and Echo because its code is not an elective although it is exported. Once NOR1 is
    // chosen, the code replaces the elective test while the export test stays, which leaves Echo.
    const Tilfelle tilfeller[] = {
        {"not subject groups", "<alle>", "<alle>", 1, "", {"Alfa", "Fjorår"}},
        {"subject groups", "<alle>", "<alle>", 2, "", {"Bravo", "Charlie", "Delta", "Echo"}},
        {"subject groups of one code", "<alle>", "<alle>", 2, "VAL1", {"Bravo", "Delta"}},
        {"electives: exported, elective codes", "<alle>", "<alle>", 3, "", {"Bravo"}},
        {"electives of a chosen code: exported with it", "<alle>", "<alle>", 3, "NOR1", {"Echo"}},
        {"languages and optional", "<alle>", "<alle>", 4, "", {"Charlie"}},
        {"level 9 by a pupil member", "9", "<alle>", 0, "", {"Alfa"}},
        {"level 8: a member of last year's class does not count", "8", "<alle>", 0, "", {}},
        {"class 9A", "<alle>", "9A", 0, "", {"Alfa"}},
        {"class and view", "<alle>", "9A", 1, "", {"Alfa"}},
    };
    for (const Tilfelle& t : tilfeller) {
        // The level must be set before the class, since it decides which classes can be chosen.
        // After the level 8 case the class list lacks 9A, and the next case finds 9A only because
        // the level goes back to "<alle>" first.
        velg(g.cbGruppeTrinn, QString::fromUtf8(t.trinn));
        velg(g.cbGruppeKlasse, QString::fromUtf8(t.klasse));
        // The view comes last because changing it resets the subject filter, which is checked
        // right below. A code set earlier would be lost.
        velg(g.cbFilterGruppe, g.cbFilterGruppe->itemText(t.visning));
        QCOMPARE(g.txtGruppeFag->text(), QStringLiteral("<alle>"));
        QCOMPARE(g.pFilterFaggrupper->isEnabled(), t.visning >= 2);
        // Setting the text from code does not read the list again, so the filter is applied by
        // hand, as the page does after a code is chosen.
        if (*t.fag) {
            g.txtGruppeFag->setText(QString::fromUtf8(t.fag));
            g.SettFilterGruppe();
        }
        // Compares the order too; QVERIFY2 is used so that a failure names the case.
        QVERIFY2(kolonne(g.sqlGruppe, "Navn") == t.grupper, t.hva);
    }
    // A level narrows the class list; the empty list says so.
    velg(g.cbGruppeTrinn, QStringLiteral("8"));
    // The two entries are "<alle>" and 8A.
    QCOMPARE(g.cbGruppeKlasse->count(), 2);
    QCOMPARE(g.cbGruppeKlasse->itemText(1), QStringLiteral("8A"));
    QCOMPARE(g.DBG_GruppeListeView->emptyText(), QStringLiteral("ingen grupper funnet"));
    // With no group in the list there is no row for the name field to write to.
    QVERIFY(!g.dtxtGruppeNavn->isEnabled());

    // "Finn" takes the chosen code (the electives box ticked for the electives view) or, when
    // cancelled, "<alle>"; the current group stays current.
    velg(g.cbGruppeTrinn, QStringLiteral("<alle>"));
    velg(g.cbFilterGruppe, QStringLiteral("Vis alle faggrupper"));
    // Delta is chosen because it is the second of the two groups left after filtering. Had the
    // page fallen back to the first row, Bravo would be current instead.
    g.sqlGruppe.locate(QStringLiteral("Navn"), QStringLiteral("Delta"));
    {
        Fagkodesvar svar(QStringLiteral("VAL1"));
        g.btnFinnFagFilter->click();
        QCOMPARE(svar.valgfag, QList<bool>{false});
    }
    QCOMPARE(g.txtGruppeFag->text(), QStringLiteral("VAL1"));
    QCOMPARE(kolonne(g.sqlGruppe, "Navn"), QStringList({"Bravo", "Delta"}));
    QCOMPARE(g.sqlGruppe.text(QStringLiteral("Navn")), QStringLiteral("Delta"));
    velg(g.cbFilterGruppe, QStringLiteral("Vis kun valgfag"));
    {
        // Without a code the list is cancelled. VAL1 is still in the filter from the step before,
        // so the return to "<alle>" shows that cancelling clears the filter instead of keeping it.
        Fagkodesvar svar;
        g.btnFinnFagFilter->click();
        QCOMPARE(svar.valgfag, QList<bool>{true});
        QCOMPARE(svar.tilvalg, QList<bool>{false});
    }
    QCOMPARE(g.txtGruppeFag->text(), QStringLiteral("<alle>"));
    QCOMPARE(kolonne(g.sqlGruppe, "Navn"), QStringList({"Bravo"}));
}

// ---- New group ----------------------------------------------------------------------------------

void TestGrupper::nyGruppe_data() {
    TestDb::addEngineRows();
}

void TestGrupper::nyGruppe() {
    QFETCH_ENGINE(engine);
    Grupper d(engine);
    TSideGrupper& g = d.g();
    // Counted before anything is made, so the later checks are on the change and do not depend on
    // how many groups the seed holds.
    const int for_ = d.antall("SELECT COUNT(*) FROM Gruppe");

    // A subject group needs a code: cancelling the list makes nothing.
    velg(g.cbFilterGruppe, QStringLiteral("Vis kun språk/tilvalg"));
    {
        Fagkodesvar svar;
        // The list opens with the language and optional box ticked because of the view. The
        // refusal afterwards is an ordinary message caught by the same answer object, so the empty
        // code covers both.
        g.K_NyGruppe->click();
        QCOMPARE(svar.tilvalg, QList<bool>{true});
        QCOMPARE(svar.svar.meldinger(), QStringList{"Faggrupper må knyttes til fagkode."});
    }
    QCOMPARE(d.antall("SELECT COUNT(*) FROM Gruppe"), for_);

    // With a code: exported, with the code, its name and level, stored at once and current.
    {
        Fagkodesvar svar(QStringLiteral("TIL1"), 9);
        g.K_NyGruppe->click();
        QCOMPARE(svar.svar.meldinger(), QStringList());
    }
    // The id is taken from the current row, so finding the expected values under it also proves
    // that the new group became current.
    const QVariant id = g.sqlGruppe.value(QStringLiteral("Id"));
    // The level 9 comes from the chosen code, and the year and school from the form, as the test
    // enters neither.
    QSqlQuery q = d.db().exec(QStringLiteral("SELECT SkoleAr, Navn, SkoleId, TilLMS, Fagkode, "
                                             "Fagnavn, Klassetrinn FROM Gruppe WHERE Id = ?"),
                              {id});
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), kAar);
    QCOMPARE(q.value(1).toString(), QStringLiteral("<Ny>"));
    QCOMPARE(q.value(2).toInt(), 1);
    QVERIFY(q.value(3).toBool());
    QCOMPARE(q.value(4).toString(), QStringLiteral("TIL1"));
    QCOMPARE(q.value(5).toString(), QStringLiteral("TIL1 kort"));
    QCOMPARE(q.value(6).toInt(), 9);
    QVERIFY(g.dtxtGruppeNavn->isEnabled());
    // The whole name is selected so that the first key typed replaces the placeholder.
    QCOMPARE(g.dtxtGruppeNavn->selectedText(), QStringLiteral("<Ny>"));
    q.finish(); // its read would hide what the form stores next

    // Any other group: no code and not exported, no list asked.
    velg(g.cbFilterGruppe, QStringLiteral("Vis ALLE grupper"));
    {
        Fagkodesvar svar(QStringLiteral("TIL1"));
        g.K_NyGruppe->click();
        // An answer was ready, so the empty list means the question was never put, not that it
        // went unanswered.
        QCOMPARE(svar.valgfag, QList<bool>());
    }
    q = d.db().exec(QStringLiteral("SELECT TilLMS, Fagkode FROM Gruppe WHERE Id = ?"),
                    {g.sqlGruppe.value(QStringLiteral("Id"))});
    QVERIFY(q.next());
    QVERIFY(!q.value(0).toBool());
    QCOMPARE(q.value(1).toString(), QString());
    // Two groups were made in all; the cancelled attempt left none behind.
    QCOMPARE(d.antall("SELECT COUNT(*) FROM Gruppe"), for_ + 2);
}

// ---- Delete group -------------------------------------------------------------------------------

void TestGrupper::slettGruppe_data() {
    TestDb::addEngineRows();
}

void TestGrupper::slettGruppe() {
    QFETCH_ENGINE(engine);
    Grupper d(engine);
    TSideGrupper& g = d.g();
    Skole& s = d.s;
    // Each of the three groups is blocked by one kind of member alone: Alfa by a pupil from the
    // seed, Bravo by a guardian and Charlie by a staff member. A check that missed one of the
    // tables would let its group be deleted.
    Skole::medlem(d.db(), "ForesattGruppe", "ForesattId", s.bravo, s.foresatt);
    Skole::medlem(d.db(), "LererGruppe", "LererId", s.charlie, s.lerer);
    // Delta's only pupil has left: it counts as empty, and the row goes with the group.
    Skole::medlem(d.db(), "ElevGruppe", "ElevArId", s.delta, s.siv);

    const QString melding = QStringLiteral("Du kan ikke slette gruppen så lenge\n"
                                           "det er registrert personer på den.");
    for (const qint64 id : {s.alfa, s.bravo, s.charlie}) {
        velgGruppe(g, id);
        Meldingssvar svar;
        g.K_SlettGruppe->click();
        QCOMPARE(svar.meldinger(), QStringList{melding});
        QCOMPARE(d.antall("SELECT COUNT(*) FROM Gruppe WHERE Id = ?", {id}), 1);
    }

    // Delta must be read before the rename below, because the conflict only arises when the list
    // holds an older version than the table.
    velgGruppe(g, s.delta);
    // Renamed by another workstation after the list was read: kept, told, shown as stored.
    TestDb::execElsewhere(d.db(), QStringLiteral("UPDATE Gruppe SET Navn = 'Deres' WHERE Id = ?"),
                          {s.delta});
    {
        Meldingssvar svar;
        g.K_SlettGruppe->click();
        QCOMPARE(svar.meldinger(), QStringList{"Raden er endret eller slettet av en annen bruker. "
                                               "Data leses inn på nytt."});
    }
    // The membership row is still there, so a refused delete leaves the members alone as well as
    // the group.
    QCOMPARE(d.antall("SELECT COUNT(*) FROM ElevGruppe WHERE GruppeId = ?", {s.delta}), 1);
    QVERIFY(kolonne(g.sqlGruppe, "Navn").contains(QStringLiteral("Deres")));
    // The list now holds the new name, so the same click goes through.
    velgGruppe(g, s.delta);
    {
        Meldingssvar svar;
        g.K_SlettGruppe->click();
        QCOMPARE(svar.tekster(), QStringList()); // no question
    }
    QCOMPARE(d.antall("SELECT COUNT(*) FROM Gruppe WHERE Id = ?", {s.delta}), 0);
    // Siv's row did not block the delete, so it has to be removed with the group; otherwise it
    // would point at a group that no longer exists.
    QCOMPARE(d.antall("SELECT COUNT(*) FROM ElevGruppe WHERE GruppeId = ?", {s.delta}), 0);
    QVERIFY(!kolonne(g.sqlGruppe, "Navn").contains(QStringLiteral("Delta")));

    // Nynorsk.
    AktivMalform = QStringLiteral("NN");
    // Alfa still has Ola as a member, so the same refusal comes, now in the other language and
    // without building the form again.
    velgGruppe(g, s.alfa);
    Meldingssvar svar;
    g.K_SlettGruppe->click();
    QCOMPARE(svar.meldinger(), QStringList{"Du kan ikkje slette gruppa så lenge\n"
                                           "det er registrert personar på ho."});
}

// ---- The group's fields -------------------------------------------------------------------------

void TestGrupper::gruppefelt() {
    Grupper d(ServerKind::Local);
    TSideGrupper& g = d.g();
    velgGruppe(g, d.s.bravo);
    // The level is written behind the form's back, after the group was read. SettFilterGruppe
    // brings it in, and Bravo stays current through the reload.
    d.db().exec(QStringLiteral("UPDATE Gruppe SET Klassetrinn = 9 WHERE Id = ?"), {d.s.bravo});
    g.SettFilterGruppe();

    // "Finn fag": the level of the group chosen in the list; code and short form, not the
    // level, are stored.
    {
        // The answer carries level 5 while the group has 9. The list must open on 9, and the
        // stored level must still be 9 afterwards, which would fail if the level of the code were
        // copied as it is for a new group.
        Fagkodesvar svar(QStringLiteral("NOR1"), 5);
        g.btnFinnFag->click();
        QCOMPARE(svar.nivaa, QList<int>{9});
    }
    // Reads the stored column each time it is called, always for Bravo, so an edit still waiting
    // in the form does not show here. NULL comes out as an empty string.
    const auto felt = [&](const char* navn) {
        return d.db()
            .scalar(
                QStringLiteral("SELECT %1 FROM Gruppe WHERE Id = ?").arg(QString::fromUtf8(navn)),
                {d.s.bravo})
            .toString();
    };
    QCOMPARE(felt("Fagkode"), QStringLiteral("NOR1"));
    QCOMPARE(felt("Fagnavn"), QStringLiteral("NOR1 kort"));
    QCOMPARE(felt("Klassetrinn"), QStringLiteral("9"));

    // The code and its short form are stored as a pair, so both must be cleared.
    g.btnFjernFag->click();
    QCOMPARE(felt("Fagkode"), QString());
    QCOMPARE(felt("Fagnavn"), QString());

    // A level chosen in the list is stored at once.
    g.dcbGruppeTrinn->setCurrentIndex(g.dcbGruppeTrinn->findText(QStringLiteral("4")));
    // Sent by hand because setCurrentIndex alone does not count as a choice by the user.
    emit g.dcbGruppeTrinn->activated(g.dcbGruppeTrinn->currentIndex());
    QCOMPARE(felt("Klassetrinn"), QStringLiteral("4"));

    // Leaving the page stores a name being edited.
    g.sqlGruppe.setValue(QStringLiteral("Navn"), QStringLiteral("Bravo 2"));
    // The edit above was not posted by the test, so the name can only have reached the table
    // through the change of page.
    d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Klasser);
    QCOMPARE(felt("Navn"), QStringLiteral("Bravo 2"));
}

void TestGrupper::lesemodus() {
    Grupper d(ServerKind::Local);
    TSideGrupper& g = d.g();
    d.skjema->SettLesemodus(true);
    for (QPushButton* b :
         {g.K_NyGruppe, g.K_SlettGruppe, g.btnFinnFag, g.btnFjernFag, g.K_NyElevGruppe,
          g.K_SlettElevGruppe, g.K_SlettForesattGruppe, g.K_NyLererGruppe, g.K_SlettLererGruppe})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    // The datasets are locked as well as the buttons, since a grid or a bound field could
    // otherwise still write through them.
    QVERIFY(g.sqlGruppe.isReadOnly());
    QVERIFY(g.memElevGruppe.isReadOnly());
    QVERIFY(g.memForesattGruppe.isReadOnly());
    QVERIFY(g.sqlLererGruppe.isReadOnly());
    QVERIFY(!g.DBG_LererGruppeView->isEditable());
    QVERIFY(g.dtxtGruppeNavn->isReadOnly());

    // Nor can other pages put anyone into a group.
    QMenu meny;
    // The menu is filled but disabled. Checking that it has entries shows that read mode, not a
    // lack of groups, is what disables it.
    g.FyllLeggIGruppe(&meny, TSideGrupper::Foresatte, d.skjema->foresatte->DBG_ForesatteView);
    QVERIFY(!meny.isEmpty());
    QVERIFY(!meny.menuAction()->isEnabled());
    // Outside read mode, an empty choice empties the group, as elevvalg shows. Here both seeded
    // memberships must survive, Ola's in Alfa and Gro's in Fjorår.
    g.LagreElevvalg({});
    QCOMPARE(d.antall("SELECT COUNT(*) FROM ElevGruppe"), 2);
}

// ---- Member lists -------------------------------------------------------------------------------

void TestGrupper::medlemslister_data() {
    TestDb::addEngineRows();
}

void TestGrupper::medlemslister() {
    QFETCH_ENGINE(engine);
    Grupper d(engine);
    TSideGrupper& g = d.g();
    Skole& s = d.s;
    Database& db = d.db();
    // Each æ takes two bytes in UTF-8, so the note is 100 characters but 200 bytes. A limit
    // counted in bytes would cut it short.
    const QString hundre = QStringLiteral("æ").repeated(100);
    // Kari is inserted first but numbered 2, and Hansen sorts before Nordmann, so neither
    // insertion order nor name order gives the expected list. Siv has number 0 and would come
    // first if she were not left out.
    Skole::medlem(db, "ElevGruppe", "ElevArId", s.bravo, s.kari, 2, hundre);
    Skole::medlem(db, "ElevGruppe", "ElevArId", s.bravo, s.ola, 1);
    Skole::medlem(db, "ElevGruppe", "ElevArId", s.bravo, s.siv, 0);
    Skole::medlem(db, "ForesattGruppe", "ForesattId", s.bravo, s.foresatt, 0, hundre);
    Skole::medlem(db, "LererGruppe", "LererId", s.bravo, s.lerer, 1, hundre);
    Skole::medlem(db, "LererGruppe", "LererId", s.bravo, s.sluttetLerer, 2);
    db.exec(QStringLiteral("UPDATE Gruppe SET TittelMerknad2 = 'Bok' WHERE Id = ?"), {s.bravo});
    // The note title belongs to the group row, so the group list has to be read again before the
    // members are loaded, or the column would keep its old caption.
    g.SettFilterGruppe();
    velgGruppe(g, s.bravo);

    // Ended pupil years are left out; by number; staff who left have no name.
    QCOMPARE(kolonne(g.memElevGruppe, "Navn"), QStringList({"Nordmann, Ola", "Hansen, Kari"}));
    QCOMPARE(kolonne(g.memElevGruppe, "KlasseNavn"), QStringList({"9A", "9A"}));
    QCOMPARE(kolonne(g.memForesattGruppe, "Navn"), QStringList({"Foresatt, Frida"}));
    QCOMPARE(kolonne(g.sqlLererGruppe, "Navn"), QStringList({"Lærer, Lars", ""}));
    // The count follows the rows shown: Siv is not counted, while the staff row without a name is.
    QCOMPARE(g.lblAntElevGruppe->text(), QStringLiteral("Ant: 2"));
    QCOMPARE(g.lblAntLererGruppe->text(), QStringLiteral("Ant: 2"));
    QCOMPARE(g.DBG_ElevGruppeView->toolTip(), QStringLiteral("Skoleår: 2010-2011, Gruppe: Bravo"));
    const GridColumn& bok =
        g.DBG_ForesattGruppeView->columns()[g.DBG_ForesattGruppeView->columnIndex("Merknad2")];
    QCOMPARE(bok.caption, QStringLiteral("Bok"));

    // A note of 100 characters shows whole in each list.
    QCOMPARE(g.memElevGruppe.valueAt(1, QStringLiteral("Merknad")).toString(), hundre);
    QCOMPARE(g.memForesattGruppe.value(QStringLiteral("Merknad")).toString(), hundre);
    QCOMPARE(g.sqlLererGruppe.value(QStringLiteral("Merknad")).toString(), hundre);

    // Numbers and notes are written back by the row's id.
    g.memElevGruppe.first();
    // The first row is Ola's, with number 1. His new number 7 is higher than Kari's 2, so the
    // check below finds him by pupil and group and not by position.
    g.memElevGruppe.setValue(QStringLiteral("Nr"), 7);
    g.memElevGruppe.setValue(QStringLiteral("Merknad3"), hundre);
    g.memElevGruppe.post();
    QCOMPARE(d.antall("SELECT COUNT(*) FROM ElevGruppe WHERE ElevArId = ? AND GruppeId = ? AND "
                      "Nr = 7 AND Merknad3 = ?",
                      {s.ola, s.bravo, hundre}),
             1);

    // A row changed meanwhile elsewhere is not overwritten: the message, and the list is read
    // again.
    db.exec(QStringLiteral("UPDATE ForesattGruppe SET Merknad = 'annen' WHERE GruppeId = ?"),
            {s.bravo});
    g.memForesattGruppe.setValue(QStringLiteral("Merknad"), QStringLiteral("min"));
    // A refused write must reach the caller as a DbError. If post returned normally, the other
    // user's note would have been overwritten unnoticed, which is why that path fails the test.
    try {
        g.memForesattGruppe.post();
        QFAIL("stored over another user's change");
    } catch (const DbError& e) {
        QCOMPARE(e.message(),
                 QStringLiteral("Feil ved lagring av merknad. Data leses inn på nytt!"));
    }
    // The other user's note is shown and the local "min" is gone, so the value must be typed again
    // on top of the fresh row.
    QCOMPARE(g.memForesattGruppe.value(QStringLiteral("Merknad")).toString(),
             QStringLiteral("annen"));
}

// ---- Pupils through the selection list ----------------------------------------------------------

void TestGrupper::elevvalg_data() {
    TestDb::addEngineRows();
}

void TestGrupper::elevvalg() {
    QFETCH_ENGINE(engine);
    Grupper d(engine);
    TSideGrupper& g = d.g();
    Skole& s = d.s;
    Skole::medlem(d.db(), "ElevGruppe", "ElevArId", s.bravo, s.ola);
    Skole::medlem(d.db(), "ElevGruppe", "ElevArId", s.bravo, s.kari);
    Skole::medlem(d.db(), "ElevGruppe", "ElevArId", s.bravo, s.siv);
    // Gives Bravo a level to hand on; it reaches the selection list below as "9,", with a trailing
    // comma.
    d.db().exec(QStringLiteral("UPDATE Gruppe SET Klassetrinn = 9 WHERE Id = ?"), {s.bravo});
    g.SettFilterGruppe();
    velgGruppe(g, s.bravo);

    // What the page hands to the selection list is kept in inn and trinn; valg is what the list
    // hands back. The handler below holds references to them, so setting valg before a click is
    // enough to change the answer.
    QVector<int> inn;
    QString trinn;
    QVector<int> valg;
    // Puts a bare QDialog in place of the real selection list. All data passes through the global
    // ElevValg, so no widgets are needed.
    RegistrerDialog(QStringLiteral("TFRM_OppslagElev"), [](QWidget* eier) {
        auto* dialog = new QDialog(eier);
        dialog->setObjectName(QStringLiteral("FRM_OppslagElev"));
        return dialog;
    });
    // The incoming ids are saved before they are overwritten, because the same field carries both
    // the question and the answer.
    Meldingssvar svar([&](const Dialogs::Question&) {
        inn = ElevValg.arId;
        trinn = ElevValg.Trinn;
        ElevValg.arId = valg;
        return int(QDialog::Accepted);
    });
    // Sorted by pupil year id, which follows the order the seed made them in: Ola, Kari, Per.
    const auto medlemmer = [&] {
        QVector<qint64> ut;
        QSqlQuery q = d.db().exec(QStringLiteral("SELECT ElevArId FROM ElevGruppe WHERE GruppeId "
                                                 "= ? ORDER BY ElevArId"),
                                  {s.bravo});
        while (q.next())
            ut << q.value(0).toLongLong();
        return ut;
    };

    // Kari out, Per in with his pupil year's school; Siv, who has left, was never offered.
    valg = {int(s.ola), int(s.per)};
    // The group ends up with exactly the pupils handed back. Ola, Kari and Siv were stored and Ola
    // and Per chosen, so Siv's row goes too, although she was not among those sent to the list.
    g.K_NyElevGruppe->click();
    QCOMPARE(trinn, QStringLiteral("9,"));
    // Compared as sets, since the order in which the ids are handed over does not matter.
    QCOMPARE(QSet<int>(inn.begin(), inn.end()), QSet<int>({int(s.ola), int(s.kari)}));
    QCOMPARE(medlemmer(), QVector<qint64>({s.ola, s.per}));
    QCOMPARE(
        d.antall("SELECT COUNT(*) FROM ElevGruppe WHERE ElevArId = ? AND SkoleId = 1", {s.per}), 1);
    QCOMPARE(kolonne(g.memElevGruppe, "Navn"), QStringList({"Berg, Per", "Nordmann, Ola"}));

    // Nothing ticked empties the group.
    valg.clear();
    // An empty choice that was accepted is a real answer and not the same as cancelling, so every
    // member is removed.
    g.K_NyElevGruppe->click();
    QCOMPARE(medlemmer(), QVector<qint64>());
    // The registration is not tied to this test's objects, so it is replaced by an empty one
    // before the next test runs.
    RegistrerDialog(QStringLiteral("TFRM_OppslagElev"), {});
}

// ---- Move, copy, delete -------------------------------------------------------------------------

void TestGrupper::flyttOgKopier_data() {
    TestDb::addEngineRows();
}

void TestGrupper::flyttOgKopier() {
    QFETCH_ENGINE(engine);
    Grupper d(engine);
    TSideGrupper& g = d.g();
    Skole& s = d.s;
    Database& db = d.db();
    // Each row gets its own number and first note, so the checks can tell a moved row from a new
    // one and see which of Kari's two rows survives.
    const qint64 olaB = Skole::medlem(db, "ElevGruppe", "ElevArId", s.bravo, s.ola, 3, "en");
    Skole::medlem(db, "ElevGruppe", "ElevArId", s.bravo, s.kari, 4, "kari");
    Skole::medlem(db, "ElevGruppe", "ElevArId", s.charlie, s.kari, 5, "der");
    velgGruppe(g, s.bravo);
    Meldingssvar svar([](const Dialogs::Question&) { return kJa; });

    // Copy Ola to Charlie: the first note only; Kari, already there, changes nothing.
    g.DBG_ElevGruppeView->selectRows({0, 1});
    // With two rows selected the question speaks of the chosen pupils. Only Ola needs a new row;
    // Kari is in Charlie already and must not be entered twice.
    g.KopierMedlemmer(TSideGrupper::Elever, int(s.charlie), QStringLiteral("Charlie"));
    QCOMPARE(svar.meldinger().last(),
             QStringLiteral("Vil du kopiere de valgte elevene til gruppen \"Charlie\"?"));
    QCOMPARE(svar.stilt().last().caption, QStringLiteral("Kopier elever mellom grupper"));
    QSqlQuery q = db.exec(QStringLiteral("SELECT Nr, Merknad, Merknad2, Merknad3, SkoleId FROM "
                                         "ElevGruppe WHERE GruppeId = ? AND ElevArId = ?"),
                          {s.charlie, s.ola});
    QVERIFY(q.next());
    // A copied member starts without a place in the order: Ola's number 3 in Bravo is not carried
    // over.
    QVERIFY(q.value(0).isNull() || q.value(0).toInt() == 0);
    QCOMPARE(q.value(1).toString(), QStringLiteral("en"));
    // The source row has 'to' and 'tre' here, so empty values show that these two notes were left
    // behind on purpose.
    QVERIFY(q.value(2).isNull() && q.value(3).isNull());
    // Closes the read before the form writes again, for the same reason as in nyGruppe.
    q.finish();
    QCOMPARE(d.antall("SELECT COUNT(*) FROM ElevGruppe WHERE GruppeId = ? AND ElevArId = ?",
                      {s.charlie, s.kari}),
             1);
    // Copying leaves the source group as it was.
    QCOMPARE(d.antall("SELECT COUNT(*) FROM ElevGruppe WHERE GruppeId = ?", {s.bravo}), 2);

    // Move Kari to Charlie, which holds her: she leaves Bravo only. Ola to Delta: his row goes,
    // with its number and notes.
    g.DBG_ElevGruppeView->selectRows({});
    // The selection has just been cleared, so the move falls back to the current row, and the
    // question names the one pupil instead of speaking of several.
    QVERIFY(g.memElevGruppe.locate(QStringLiteral("ElevArId"), int(s.kari)));
    g.FlyttMedlemmer(TSideGrupper::Elever, int(s.charlie), QStringLiteral("Charlie"));
    QCOMPARE(svar.meldinger().last(),
             QStringLiteral("Vil du flytte eleven Hansen, Kari til gruppen \"Charlie\"?"));
    QCOMPARE(d.antall("SELECT COUNT(*) FROM ElevGruppe WHERE ElevArId = ?", {s.kari}), 1);
    // The row that survives is the one Charlie had, with the note 'der', and not the one from
    // Bravo with 'kari'.
    QCOMPARE(d.antall("SELECT COUNT(*) FROM ElevGruppe WHERE GruppeId = ? AND Merknad = 'der'",
                      {s.charlie}),
             1);
    // No row is picked here: Ola is the only pupil left in Bravo and so the current one.
    g.FlyttMedlemmer(TSideGrupper::Elever, int(s.delta), QStringLiteral("Delta"));
    // The membership keeps its id, which means the row itself was given a new group. Deleting and
    // inserting would have changed the id and could have lost the number and the notes.
    QCOMPARE(d.antall("SELECT COUNT(*) FROM ElevGruppe WHERE Id = ? AND GruppeId = ? AND Nr = 3 "
                      "AND Merknad2 = 'to'",
                      {olaB, s.delta}),
             1);
    QVERIFY(g.memElevGruppe.isEmpty());

    // "Nei" changes nothing; a staff row without a name is asked about without one.
    Skole::medlem(db, "LererGruppe", "LererId", s.bravo, 0);
    // Staff id 0 matches no one in Lerer, so the row loads without a name.
    velgGruppe(g, s.bravo);
    // Swaps the answer on the same object, so the messages so far are kept and last() still finds
    // the newest one.
    svar.svarMed([](const Dialogs::Question&) { return kNei; });
    g.FlyttMedlemmer(TSideGrupper::Lerere, int(s.delta), QStringLiteral("Delta"));
    QCOMPARE(svar.meldinger().last(),
             QStringLiteral("Vil du flytte den vagte læreren til gruppen \"Delta\"?"));
    QCOMPARE(d.antall("SELECT COUNT(*) FROM LererGruppe WHERE GruppeId = ?", {s.bravo}), 1);

    // The menus offer the other groups of the list.
    g.popLererGrupper->aboutToShow();
    // The submenu is filled when the popup is about to show, so that signal is sent without
    // opening a menu. Six groups are listed and Bravo, the current one, is not offered, which
    // leaves five.
    const QMenu* flytt = g.popLererGrupper->findChild<QMenu*>("mnuFlyttLererGruppe");
    QCOMPARE(flytt->actions().size(), 5);
    QVERIFY(flytt->menuAction()->isEnabled());
}

void TestGrupper::slettMedlemmer() {
    Grupper d(ServerKind::Local);
    TSideGrupper& g = d.g();
    Skole& s = d.s;
    Database& db = d.db();
    // The guardian is in two groups, so a delete that forgot to limit itself to the current group
    // would show up in the count below.
    Skole::medlem(db, "ForesattGruppe", "ForesattId", s.bravo, s.foresatt);
    Skole::medlem(db, "ForesattGruppe", "ForesattId", s.charlie, s.foresatt);
    Skole::medlem(db, "LererGruppe", "LererId", s.bravo, s.lerer);
    velgGruppe(g, s.bravo);
    Meldingssvar svar([](const Dialogs::Question&) { return kJa; });

    // Staff: one row must be selected.
    g.K_SlettLererGruppe->click();
    // A staff row is loaded, but none is selected, and the current row alone is not enough here.
    QCOMPARE(svar.meldinger(), QStringList{"Ingen lærer valgt"});
    g.DBG_LererGruppeView->selectRows({0});
    g.K_SlettLererGruppe->click();
    QCOMPARE(svar.meldinger().last(),
             QStringLiteral("Vil du slette læreren Lærer, Lars fra denne gruppen?"));
    QCOMPARE(d.antall("SELECT COUNT(*) FROM LererGruppe"), 0);

    // A guardian leaves this group only.
    g.K_SlettForesattGruppe->click();
    // Nothing was selected in the guardian list, so here the current row is used, unlike for
    // staff.
    QCOMPARE(svar.meldinger().last(),
             QStringLiteral("Vil du slette foresatt Foresatt, Frida fra denne gruppen?"));
    QCOMPARE(svar.stilt().last().caption, QStringLiteral("Slett foresatt fra gruppe"));
    QCOMPARE(d.antall("SELECT COUNT(*) FROM ForesattGruppe WHERE ForesattId = ?", {s.foresatt}), 1);
    QCOMPARE(g.lblAntForesattGruppe->text(), QStringLiteral("Ant: 0"));

    // An empty list asks nothing.
    const qsizetype spurt = svar.stilt().size();
    // The list is empty after the delete above, so the number of questions must not grow.
    g.K_SlettForesattGruppe->click();
    QCOMPARE(svar.stilt().size(), spurt);
}

// ---- From the other pages -----------------------------------------------------------------------

void TestGrupper::leggIGruppe() {
    Grupper d(ServerKind::Local);
    TSideGrupper& g = d.g();
    Skole& s = d.s;
    TFRM_Grunnlagsdata& f = *d.skjema;
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::Klasser);
    // The class must be set before SettFilterElever, which fills the pupil list for the class in
    // this global.
    AktivKlasseId = int(s.k9);
    TSideElever& elever = *f.klasser->elever;
    elever.SettFilterElever();
    // Ola is in Alfa already: three chosen, two added.
    QVector<int> rader;
    // selectRows takes row positions and not ids, so each pupil is looked up and the position
    // noted.
    for (const qint64 id : {s.ola, s.kari, s.per}) {
        QVERIFY(elever.memElever.locate(QStringLiteral("Id"), int(id)));
        rader << elever.memElever.currentRow();
    }
    elever.DBG_ElevArView->selectRows(rader);
    Meldingssvar svar;
    elever.popElever->aboutToShow();
    QMenu* meny = elever.mnuLeggIGruppe;
    QVERIFY(meny->menuAction()->isEnabled());
    // All six groups of the year are offered, since the pupils page has no current group to leave
    // out.
    QCOMPARE(meny->actions().size(), 6);
    meny->actions().first()->trigger(); // Alfa
    // Alfa had one pupil and gets two more. Ola is passed over without a message and still has
    // only one row.
    QCOMPARE(d.antall("SELECT COUNT(*) FROM ElevGruppe WHERE GruppeId = ?", {s.alfa}), 3);
    QCOMPARE(d.antall("SELECT COUNT(*) FROM ElevGruppe WHERE ElevArId = ?", {s.ola}), 1);
    QCOMPARE(svar.tekster(), QStringList());

    // The staff page's entry takes its current staff member.
    g.LeggIGruppe(TSideGrupper::Lerere, int(s.echo), {s.lerer, s.lerer});
    QCOMPARE(d.antall("SELECT COUNT(*) FROM LererGruppe WHERE GruppeId = ? AND LererId = ? AND "
                      "SkoleId = 1",
                      {s.echo, s.lerer}),
             1);
}

void TestGrupper::elevkortFraGruppe() {
    // Made before the form and therefore destroyed after it, so the card stays registered for as
    // long as the form can ask for it.
    const TestElevkortRegistrert registrert;
    Grupper d(ServerKind::Local);
    TSideGrupper& g = d.g();
    Skole& s = d.s;
    TestElevkort* kort = registrert.lag();
    QVERIFY(kort);
    Skole::medlem(d.db(), "ElevGruppe", "ElevArId", s.alfa, s.kari);
    // Gro's pupil year belongs to the year before, yet she can be a member of a group of this
    // year. That is the case where the class list has no row to show.
    Skole::medlem(d.db(), "ElevGruppe", "ElevArId", s.alfa, s.gammel);
    velgGruppe(g, s.alfa);
    TSideElever& elever = *d.skjema->klasser->elever;

    // A pupil of last year's class: not in the class list, nothing opens.
    QVERIFY(g.memElevGruppe.locate(QStringLiteral("ElevArId"), int(s.gammel)));
    g.DBG_ElevGruppeDblClick();
    QVERIFY(!kort->isVisible());

    QVERIFY(g.memElevGruppe.locate(QStringLiteral("ElevArId"), int(s.kari)));
    // A double click moves the rest of the form too: the pupil's class becomes the active one, the
    // pupil list stops at her row, and the card is opened on that list.
    g.DBG_ElevGruppeDblClick();
    QCOMPARE(AktivKlasseId, int(s.k9));
    QCOMPARE(elever.memElever.value(QStringLiteral("Id")).toLongLong(), s.kari);
    // The addresses are compared, so the card works on the very list of the pupils page and not on
    // a copy of it.
    QCOMPARE(kort->kilde, &elever.memElever);
    QVERIFY(kort->isVisible());
    kort->close();
}

void TestGrupper::foresattGruppefilter() {
    Grupper d(ServerKind::Local);
    TFRM_Grunnlagsdata& f = *d.skjema;
    TSideForesatte& side = *f.foresatte;
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::Foresatte);
    // The year of the main window: its groups, by school year.
    QStringList navn;
    for (int i = 0; i < side.CB_ForesattGruppe->count(); ++i)
        navn << side.CB_ForesattGruppe->itemText(i);
    QCOMPARE(navn, QStringList({"<Alle>", "Alfa", "Bravo", "Charlie", "Delta", "Echo", "Fjorår"}));
    // Charlie is number 3 here and number 4 once "Forrige år" comes in ahead of the others.
    // Keeping the index instead of the group would leave Bravo chosen.
    velg(side.CB_ForesattGruppe, QStringLiteral("Charlie"));
    // Every year: the chosen name stays chosen.
    velg(side.CB_ForesattSkolear, QStringLiteral("<Alle>"));
    // "<Alle>" and seven groups: the one from the year before has joined the six, while the group
    // of the other school is still left out.
    QCOMPARE(side.CB_ForesattGruppe->count(), 8);
    QCOMPARE(side.CB_ForesattGruppe->itemText(1), QStringLiteral("Forrige år"));
    QCOMPARE(side.CB_ForesattGruppe->currentText(), QStringLiteral("Charlie"));
    // The entry carries the group's id, which is what identifies it when groups of several years
    // are listed together.
    QCOMPARE(side.CB_ForesattGruppe->currentData().toLongLong(), d.s.charlie);
}
