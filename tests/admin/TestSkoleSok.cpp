/*
 * Drives the school page and the pupil search of the base data form through their widgets, and
 * checks the database, the captions and the rows listed. Each test builds its own Dokket with form
 * and database, directly or through Sok, which also fills in pupils with fyllElever and opens the
 * search page. Sok::finn sets the filters, clicks search and lets treff turn the rows into text to
 * compare. FalskKort puts a recording pupil card in the form register, so it must be alive before
 * a test makes the program show the card.
 */
#include "TestSkoleSok.h"

#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/Registrering.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Oppslag.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "pupils/OverforVerdier.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

SKOLE_TEST(TestSkoleSok);

namespace {

// A pupil card that records the captions it is told to use.
class SprakKort : public QWidget, public TSkjema, public TElevkortKobling {
public:
    void FormShow() override {}
    void SettLesemodus(bool) override {}
    void SettSprak(Malform m) override { malform = m; }
    void ByttDataSource(Dataset*) override {}
    void SiderChange() override {}
    // The call carries no value, so the card reads the global as it stands at that moment. A test
    // that finds "BA" here has therefore also shown that the global was set before the card was
    // told.
    void SettSkoletype() override { skoletype = AktivSkoleType; }
    Malform malform = Malform::Bokmal;
    QString skoletype;
};

// The card of the register while the object lives.
struct FalskKort {
    // The factory must be registered before OpprettSkjema asks for the form by name. The cast
    // gives null if another kind of form comes back, which is why malformOgSkoletype checks kort
    // first.
    FalskKort() {
        RegistrerSkjema(navn, [] { return new SprakKort; });
        kort = dynamic_cast<SprakKort*>(OpprettSkjema(navn));
    }
    ~FalskKort() {
        // The factory registered here stays behind after this object is gone, so it captures a
        // copy of the name and not the member.
        const QString n = navn;
        RegistrerSkjema(n, [n] { return new TStandinSkjema(n); });
    }
    QString navn = QStringLiteral("FRM_ElevKartotek");
    SprakKort* kort = nullptr;
};

// Chooses as a user does. The entry is found by its stored code, such as "NN", and not by its
// caption. setCurrentIndex does not emit activated(), which Qt keeps for choices made by the user,
// so the signal is sent by hand. A failed check leaves this helper only; the calling test goes on.
void velg(QComboBox* c, const QString& data) {
    const int i = c->findData(data);
    QVERIFY2(i >= 0, qPrintable(data));
    c->setCurrentIndex(i);
    emit c->activated(i);
}

// A column name can't be bound as a parameter, so it is put into the SQL text itself; pass
// literals only.
QVariant skolefelt(Database& db, const char* felt) {
    return db.scalar(
        QStringLiteral("SELECT %1 FROM Skole WHERE Id = 1").arg(QString::fromUtf8(felt)));
}

} // namespace

void TestSkoleSok::initTestCase() {
    RegistrerAdministrasjon();
}

// ---- School page --------------------------------------------------------------------------------

// "NN" switches this form, the main window and a shown card at once; "BA" the kindergarten
// wording.
void TestSkoleSok::malformOgSkoletype() {
    Dokket d(ServerKind::Local, [](Database& db) {
        db.exec(QStringLiteral("UPDATE Skole SET Malform = 'BM', SkoleType = 'GR'"));
    });
    FalskKort falsk;
    QVERIFY(falsk.kort);
    TFRM_Grunnlagsdata& f = *d.skjema;
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::SkolenGenerelt);
    falsk.kort->show();
    velg(f.skole->CB_Malform, QStringLiteral("NN"));
    QCOMPARE(skolefelt(d.inn.db(), "Malform").toString(), QStringLiteral("NN"));
    QCOMPARE(AktivMalform, QStringLiteral("NN"));
    QCOMPARE(f.skole->lblRektor->text(), QStringLiteral("Rektor/leiar:"));
    QCOMPARE(f.foresatte->chkUtenElever->text(), QStringLiteral("Vis føresette uten elevar"));
    QCOMPARE(falsk.kort->malform, Malform::Nynorsk);

    velg(f.skole->CB_Skoletype, QStringLiteral("BA"));
    QCOMPARE(AktivSkoleType, QStringLiteral("BA"));
    QCOMPARE(f.B_popSkoleSkjema->text(), QStringLiteral("Barnehage"));
    QCOMPARE(f.Sider->tabText(TFRM_Grunnlagsdata::Klasser), QStringLiteral("Avdelinger"));
    QCOMPARE(ProgNavn, QStringLiteral("Orv Barnehage"));
    QCOMPARE(falsk.kort->skoletype, QStringLiteral("BA"));

    // The way back is checked as well: the captions must follow the choice in both directions, not
    // just be replaced once.
    velg(f.skole->CB_Malform, QStringLiteral("BM"));
    velg(f.skole->CB_Skoletype, QStringLiteral("GR"));
    QCOMPARE(f.skole->lblRektor->text(), QStringLiteral("Rektor/leder:"));
    QCOMPARE(f.B_popSkoleSkjema->text(), QStringLiteral("Skolen"));
    QCOMPARE(ProgNavn, QStringLiteral("Orv Skole"));
}

// A folder typed without a separator is stored with "/"; one that does not exist says so.
void TestSkoleSok::bildemappe() {
    Dokket d(ServerKind::Local);
    TFRM_Grunnlagsdata& f = *d.skjema;
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::SkolenGenerelt);
    QTemporaryDir mappe;
    {
        Meldingssvar svar;
        f.skole->F_BildeMappe->setText(mappe.path());
        // setText does not move the focus, so leaving the field is imitated by calling its exit
        // handler.
        f.skole->F_BildeMappeExit();
        QCOMPARE(svar.meldinger(), QStringList());
    }
    QCOMPARE(skolefelt(d.inn.db(), "BildeMappe").toString(), mappe.path() + u'/');
    QCOMPARE(f.skole->F_BildeMappe->text(), mappe.path() + u'/');
    {
        Meldingssvar svar;
        f.skole->F_BildeMappe->setText(mappe.path() + QStringLiteral("/finnes-ikke"));
        f.skole->F_BildeMappeExit();
        QCOMPARE(svar.meldinger(),
                 QStringList{QStringLiteral("Mappen som er angitt som bildemappe er ugyldig!")});
    }
    // The warning does not stop the save: the missing folder is stored too, and also gets its "/".
    QCOMPARE(skolefelt(d.inn.db(), "BildeMappe").toString(),
             mappe.path() + QStringLiteral("/finnes-ikke/"));
}

void TestSkoleSok::kortnavnOgLesemodus() {
    Dokket d(ServerKind::Local);
    TFRM_Grunnlagsdata& f = *d.skjema;
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::SkolenGenerelt);
    QVERIFY(f.skole->txtSkoleKortNavn->isReadOnly());
    {
        Meldingssvar svar;
        f.skole->K_EndreSkoleKortNavn->click();
        QCOMPARE(svar.meldinger(),
                 QStringList{QStringLiteral("Skolens kortnavn brukes i forbindelse med eksport. Så "
                                            "om det er brukt i eksport, så vil endring bryte "
                                            "eksporten")});
    }
    QVERIFY(!f.skole->txtSkoleKortNavn->isReadOnly());
    f.skole->txtSkoleKortNavn->setText(QStringLiteral("ORV"));
    f.skole->txtSkoleKortNavn->link().commitAndPost();
    QCOMPARE(skolefelt(d.inn.db(), "SkolePrefix").toString(), QStringLiteral("ORV"));

    // Read-only locks every field and both buttons; the opened short name opens again after.
    f.SettLesemodus(true);
    QVERIFY(f.skole->txtSkoleKortNavn->isReadOnly());
    QVERIFY(f.skole->F_BildeMappe->isReadOnly());
    QVERIFY(!f.skole->CB_Malform->isEnabled());
    QVERIFY(!f.skole->K_VelgPersonaleBildeMappe->isEnabled());
    f.SettLesemodus(false);
    QVERIFY(!f.skole->txtSkoleKortNavn->isReadOnly());
}

// ---- Pupil search -------------------------------------------------------------------------------

namespace {

qint64 ny(Database& db, const QString& sql, const QVariantList& verdier) {
    return db.insertReturningId(sql + QStringLiteral(" RETURNING Id"), verdier);
}

// PersonNr is the same for all pupils, so the birth date alone tells their numbers apart. The row
// is put in school 1 whatever the enrolment says; a pupil belongs to another school here through
// the class and the ElevAr row. Without a guardian, Foresatt1Id is null.
qint64 elev(Database& db, const char* fornavn, const char* etternavn, const QDate& fodt,
            const QVariant& foresatt = {}) {
    return ny(db,
              QStringLiteral("INSERT INTO Elev (Fornavn, Etternavn, Født, PersonNr, Foresatt1Id, "
                             "SkoleId) VALUES (?, ?, ?, '12345', ?, 1)"),
              {QString::fromUtf8(fornavn), QString::fromUtf8(etternavn), fodt, foresatt});
}

// One row per pupil and school year, and the search lists these rows, not the pupils. Malform is
// "NN" for all, which sammeSokOgKopi expects to find again in the copy dialog.
void innskriv(Database& db, qint64 elevId, qint64 klasse, const char* ar, int nr, bool sluttet,
              int skole = 1) {
    db.exec(QStringLiteral("INSERT INTO ElevAr (ElevId, KlasseId, SkoleAr, Nr, Malform, Sluttet, "
                           "SkoleId) VALUES (?, ?, ?, ?, 'NN', ?, ?)"),
            {elevId, klasse, QString::fromUtf8(ar), nr, sluttet, skole});
}

// School 1: Per Øyen (born 17.05.2003, in 1A 2009-2010 and 2A 2010-2011, guardian Kari
// Olsen), Lise Berg (born the same day, left 2A in 2010-2011), Ola Dahl (born 17.05.2004, 2A);
// Eva Cox of school 2 has the same birth date as Per.
void fyllElever(Database& db) {
    const auto klasse = [&](const char* ar, const char* navn, int trinn, int skole) {
        return ny(db,
                  QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId) "
                                 "VALUES (?, ?, ?, ?)"),
                  {QString::fromUtf8(ar), QString::fromUtf8(navn), trinn, skole});
    };
    db.exec(
        QStringLiteral("INSERT INTO Skole (Id, SkoleNavn, SkoleNavnNytt) VALUES (2, 'B', 'B')"));
    const qint64 k1a = klasse("2009-2010", "1A", 1, 1);
    const qint64 k2a = klasse("2010-2011", "2A", 2, 1);
    const qint64 kx = klasse("2010-2011", "X", 2, 2);
    const qint64 olsen = ny(db,
                            QStringLiteral("INSERT INTO Foresatt (Fornavn, Etternavn, SkoleId) "
                                           "VALUES ('Kari', 'Olsen', 1)"),
                            {});
    const qint64 per = elev(db, "Per", "Øyen", QDate(2003, 5, 17), olsen);
    innskriv(db, per, k1a, "2009-2010", 1, false);
    // Two enrolments make Per come up twice, so a search for "*" over all years gives four rows
    // for three pupils.
    innskriv(db, per, k2a, "2010-2011", 3, false);
    innskriv(db, elev(db, "Lise", "Berg", QDate(2003, 5, 17)), k2a, "2010-2011", 1, true);
    innskriv(db, elev(db, "Ola", "Dahl", QDate(2004, 5, 17)), k2a, "2010-2011", 2, false);
    // Eva's birth date would match a search for 170503, so she shows that the search keeps to the
    // school in use.
    innskriv(db, elev(db, "Eva", "Cox", QDate(2003, 5, 17)), kx, "2010-2011", 1, false, 2);
}

// Gives one text per row, such as "Lise Berg 2010-2011", in the order of the dataset, so comparing
// the lists also checks the sorting. A dataset that was never opened gives the same empty list as
// a search without hits.
QStringList treff(const Dataset& ds) {
    QStringList ut;
    if (!ds.isOpen())
        return ut;
    for (int rad = 0; rad < ds.rowCount(); ++rad)
        ut << ds.valueAt(rad, QStringLiteral("Navn")).toString() + u' ' +
                  ds.valueAt(rad, QStringLiteral("SkoleAr")).toString().trimmed();
    return ut;
}

// Owns the form through d; s only points into it and is valid as long as d lives.
struct Sok {
    explicit Sok(ServerKind engine) : d(engine, fyllElever) {
        s = d.skjema->sok;
        d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Sok);
    }
    // Leaves the level filter without a parameter; a test that needs it sets the box itself. The
    // texts must be spelled as in the boxes, because setCurrentText on a box that can't be edited
    // ignores an unknown text and the old filter would stay.
    QStringList finn(const QString& type, const QString& tekst, const QString& status,
                     const QString& ar = QStringLiteral("<Alle>")) {
        s->CB_SokType->setCurrentText(type);
        s->CB_SokStatus->setCurrentText(status);
        s->CB_SokSkolear->setCurrentText(ar);
        // Setting the year from code emits no activated(), so the level list is refilled by a
        // direct call once the year is in place.
        s->FyllCB_SokKlasseTrinn();
        s->txtFinnElev->setText(tekst);
        s->btnSok->click();
        return treff(s->sqlFinnElev);
    }
    Dokket d;
    TSideSok* s = nullptr;
};

} // namespace

void TestSkoleSok::sok_data() {
    TestDb::addEngineRows();
}

void TestSkoleSok::sok() {
    QFETCH_ENGINE(engine);
    Sok t(engine);
    TSideSok& s = *t.s;
    QCOMPARE(s.CB_SokSkolear->currentText(), QStringLiteral("2010-2011"));
    QCOMPARE(s.CB_SokKlasseTrinn->itemText(0), QStringLiteral("<Alle>"));
    const QString aktive = QStringLiteral("<Aktive>");
    const QString alle = QStringLiteral("<Alle>");
    const QString sluttet = QStringLiteral("<Sluttet>");
    const QString navn = QStringLiteral("Navn");
    // An empty text lists nothing, except the pupils who left.
    QCOMPARE(t.finn(navn, QString(), aktive), QStringList());
    // Two spaces count as an empty text. Lise is the one pupil with Sluttet set, so she is listed
    // alone.
    QCOMPARE(t.finn(navn, QStringLiteral("  "), sluttet), QStringList{"Lise Berg 2010-2011"});
    // "*" lists every enrolment of the school.
    QCOMPARE(t.finn(navn, QStringLiteral("*"), alle),
             QStringList({"Lise Berg 2010-2011", "Ola Dahl 2010-2011", "Per Øyen 2010-2011",
                          "Per Øyen 2009-2010"}));
    // Six digits of a birth date find the pupils born that day.
    QCOMPARE(t.finn(QStringLiteral("Fødselsnummer"), QStringLiteral("170503"), alle),
             QStringList({"Lise Berg 2010-2011", "Per Øyen 2010-2011", "Per Øyen 2009-2010"}));
    // The number is 170503 for 17.05.2003 followed by PersonNr 12345. Lise has the same eleven
    // digits but has left, so "<Aktive>" drops her, and the year drops Per's row from 2009-2010.
    QCOMPARE(t.finn(QStringLiteral("Fødselsnummer"), QStringLiteral("17050312345"), aktive,
                    QStringLiteral("2010-2011")),
             QStringList{"Per Øyen 2010-2011"});
    // Names in any case, also beyond A-Z; every word must occur.
    QCOMPARE(t.finn(navn, QStringLiteral("øy"), aktive, QStringLiteral("2010-2011")),
             QStringList{"Per Øyen 2010-2011"});
    QCOMPARE(t.finn(navn, QStringLiteral("PER øyEN"), aktive, QStringLiteral("2010-2011")),
             QStringList{"Per Øyen 2010-2011"});
    // "per" fits Per Øyen and "berg" fits Lise Berg, but nobody has both words.
    QCOMPARE(t.finn(navn, QStringLiteral("per berg"), alle), QStringList());
    QCOMPARE(t.finn(QStringLiteral("Foresatte"), QStringLiteral("kari"), aktive,
                    QStringLiteral("2010-2011")),
             QStringList{"Per Øyen 2010-2011"});
    // "%" and "_" match only themselves.
    QCOMPARE(t.finn(navn, QStringLiteral("%"), alle), QStringList());
    // As an SQL wildcard "_" would stand for the "e" and find Per, so an empty list shows that it
    // is taken literally.
    QCOMPARE(t.finn(navn, QStringLiteral("P_r"), alle), QStringList());
    // A level alone.
    s.CB_SokSkolear->setCurrentIndex(0);
    // finn can't set a level, so the steps are taken one by one, with the level chosen after its
    // list is refilled. Type and status are still "Navn" and "<Alle>" from the last search. Class
    // 1A is the only one at level 1, which leaves Per's first year.
    s.FyllCB_SokKlasseTrinn();
    s.CB_SokKlasseTrinn->setCurrentText(QStringLiteral("1"));
    s.txtFinnElev->setText(QStringLiteral("*"));
    s.btnSok->click();
    QCOMPARE(treff(s.sqlFinnElev), QStringList{"Per Øyen 2009-2010"});
    // The tooltip names the filters that narrow the search; the year and status, both open, are
    // left out.
    QCOMPARE(s.DBG_SokElevView->toolTip(), QStringLiteral("Kl.trinn: 1, Navn = *"));
}

// A search repeated with the same text and filters reads nothing; the copy to another school
// year gets the row's pupil; the chosen pupil of the base data is the search row.
void TestSkoleSok::sammeSokOgKopi() {
    Sok t(ServerKind::Local);
    TSideSok& s = *t.s;
    t.finn(QStringLiteral("Navn"), QStringLiteral("*"), QStringLiteral("<Alle>"));
    // Only Per's row for 2010-2011 has Nr 3. It is not the first row, so a new read that went back
    // to the top would be noticed below.
    QVERIFY(s.sqlFinnElev.locate(QStringLiteral("Nr"), 3));
    const int elevAr = s.sqlFinnElev.asInt(QStringLiteral("Id"));
    // Counts each opening of the dataset. Both Enter in the text field and the button must leave
    // the count at 0.
    QSignalSpy apnet(&s.sqlFinnElev, &Dataset::opened);
    s.txtFinnElev->setFocus();
    QTest::keyClick(s.txtFinnElev, Qt::Key_Return);
    s.btnSok->click();
    QCOMPARE(apnet.count(), 0);
    QCOMPARE(s.sqlFinnElev.asInt(QStringLiteral("Id")), elevAr);
    QCOMPARE(Oppslag().GrunnlagsdataElevAr(), elevAr);

    QStringList sett;
    // The globals are read while the dialog is being made, since OverforModus is back at 0 once
    // the menu action has returned. The factory holds a reference to sett and must not stay
    // registered longer than this test.
    RegistrerDialog(QStringLiteral("TFRM_OverforElever"), [&](QWidget* eier) {
        sett << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(OverforModus)
                    .arg(OverforElevId)
                    .arg(OverforElevNr)
                    .arg(OverforElevMalform)
                    .arg(OverforSkoleId);
        auto* dlg = new QDialog(eier);
        dlg->setObjectName(QStringLiteral("FRM_OverforElever"));
        return dlg;
    });
    Meldingssvar svar;
    s.mnuKopierTilSkolear->trigger();
    RegistrerDialog(QStringLiteral("TFRM_OverforElever"), {});
    // Mode 1, then the pupil's own id (ElevId, not the id of the enrolment), Nr 3, "NN" and school
    // 1, as fyllElever wrote them for Per.
    QCOMPARE(sett,
             QStringList{
                 QStringLiteral("1 %1 3 NN 1").arg(s.sqlFinnElev.asInt(QStringLiteral("ElevId")))});
    QCOMPARE(svar.dialoger(), QStringList{"FRM_OverforElever"});
    QCOMPARE(OverforModus, 0);

    // Any page but the first answers with the search row; the classes page with its list.
    t.d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Rom);
    QCOMPARE(Oppslag().GrunnlagsdataElevAr(), elevAr);
    t.d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Klasser);
    QVERIFY(Oppslag().GrunnlagsdataElevAr() != elevAr);
}

void TestSkoleSok::kortFraSok_data() {
    TestDb::addEngineRows();
}

// A double-click shows the card and never closes it; F10 in the list and "Åpne elevskjema" open
// and close it, but an empty result opens no card.
void TestSkoleSok::kortFraSok() {
    QFETCH_ENGINE(engine);
    Sok t(engine);
    FalskKort falsk;
    TSideSok& s = *t.s;
    emit s.DBG_SokElevView->cellDoubleClicked(0, QStringLiteral("Navn"));
    QVERIFY(!falsk.kort->isVisible()); // nothing found yet
    t.finn(QStringLiteral("Navn"), QStringLiteral("*"), QStringLiteral("<Alle>"));
    emit s.DBG_SokElevView->cellDoubleClicked(0, QStringLiteral("Navn"));
    QVERIFY(falsk.kort->isVisible());
    emit s.DBG_SokElevView->cellDoubleClicked(0, QStringLiteral("Navn"));
    QVERIFY(falsk.kort->isVisible());
    // The key goes to the table inside the grid view. Unlike the double-click, F10 toggles: the
    // card that is open now is closed, and the next press opens it again.
    QTest::keyClick(s.DBG_SokElevView->table(), Qt::Key_F10);
    QVERIFY(!falsk.kort->isVisible());
    QTest::keyClick(s.DBG_SokElevView->table(), Qt::Key_F10);
    QVERIFY(falsk.kort->isVisible());
    // A new search closes it.
    t.finn(QStringLiteral("Navn"), QStringLiteral("per"), QStringLiteral("<Alle>"));
    QVERIFY(!falsk.kort->isVisible());
    QTest::mouseClick(s.btnApneElevskjema, Qt::LeftButton);
    QVERIFY(falsk.kort->isVisible());
    QTest::mouseClick(s.btnApneElevskjema, Qt::LeftButton);
    QVERIFY(!falsk.kort->isVisible());
    for (const QString& tekst : {QStringLiteral("finnesikke"), QString()}) {
        t.finn(QStringLiteral("Navn"), tekst, QStringLiteral("<Aktive>"));
        // The text without hits gives an opened but empty dataset or a closed one, and so may the
        // empty text; both must count as nothing to show.
        QVERIFY(!s.sqlFinnElev.isOpen() || s.sqlFinnElev.isEmpty());
        QTest::mouseClick(s.btnApneElevskjema, Qt::LeftButton);
        QTest::keyClick(s.DBG_SokElevView->table(), Qt::Key_F10);
        QVERIFY2(!falsk.kort->isVisible(), qPrintable(tekst));
    }
}
