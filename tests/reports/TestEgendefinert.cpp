/*
 * Tests list set-ups the user can edit, from their stored text to the printed page. The first
 * tests turn set-up text into an Egenoppsett and back, or check its width, without opening a
 * database. Most of the others build a Skole, which fills a database, logs on and opens the print
 * dialog at the page with the editor. They then change the set-up in that editor, print it with
 * lag() and pick out single columns of the result with kolonne(). Global data is reset after each
 * test, so every test builds its own Skole.
 */
#include "TestEgendefinert.h"

#include "ReferenceFile.h"
#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestUtvalgskontroll.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/report/ReportEngine.h"
#include "platform/ui/Dialogs.h"
#include "reports/Egendefinert.h"
#include "reports/EgendefinertKlasseliste.h"
#include "reports/EgendefinertRedigering.h"
#include "reports/FRMUtskrifter.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"
#include "reports/Registrering.h"

#include <QComboBox>
#include <QListWidget>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTest>

#include <memory>

SKOLE_TEST(TestEgendefinert);

using TestInnlogging::Innlogget;

namespace {

// A set-up whose sections list their fields in another order than the program writes them.
const char* kOmbyttet = "[Generelt]\r\nUnderstrekGenerelt\r\nskrifttype=Arial\r\nSkriftStr=9\r\n"
                        "Høyde=6,5\r\nPapirretning=Liggende\r\n\r\n[Oppsett]\r\n"
                        "Felt;Id;Bredde;EgenTittel;Ramme\r\nElevNavn;1;40;Navn;True\r\n"
                        "<Rute>;2;10;1;False\r\n\r\n[Sortering]\r\nRetning;Felt;Sorter\r\n"
                        "Ned;ElevNr;2\r\nOpp;ElevNavn;1\r\n\r\n";

// Ten columns of 20 add up to 200, which is over the 170 allowed in portrait but gives no warning
// in landscape.
Egenoppsett tiKolonner(bool liggende) {
    Egenoppsett o;
    o.liggende = liggende;
    for (int i = 1; i <= 10; ++i) {
        Egenkolonne k;
        k.id = i;
        k.felt = QStringLiteral("ElevNavn");
        k.bredde = 20;
        o.kolonner << k;
    }
    return o;
}

// Class 10A: Kari Ås in the groups Kor and Band, Ola Berg in Band, Per Aamot and Tor Zahl in
// none; Eva Dahl has left.
struct Skole {
    Innlogget inn;

    // The order matters: the rows go in before the log-on, and the reports are registered before
    // the dialog is shown. VisSide comes last, as the tests fetch the editor from the page it
    // opens.
    explicit Skole(ServerKind engine) : inn(engine) {
        Database& db = inn.db();
        db.exec(QStringLiteral("INSERT INTO Klasse (Id, SkoleId, SkoleAr, KlasseTrinn, "
                               "KlasseNavn) VALUES (9001, 1, '2010-2011', 10, '10A')"));
        db.exec(QStringLiteral("INSERT INTO Gruppe (Id, SkoleAr, Navn, Merknad, SkoleId) VALUES "
                               "(9601, '2010-2011', 'Kor', 'Tirsdag', 1), "
                               "(9602, '2010-2011', 'Band', NULL, 1)"));
        const char* elever[][5] = {{"9101", "Ås", "Kari", "1", "FALSE"},
                                   {"9102", "Berg", "Ola", "2", "FALSE"},
                                   {"9103", "Aamot", "Per", "3", "FALSE"},
                                   {"9104", "Zahl", "Tor", "4", "FALSE"},
                                   {"9105", "Dahl", "Eva", "5", "TRUE"}};
        for (const auto& e : elever) {
            // The pupil-year id is the pupil id plus 100, so Kari is 9101 in Elev and 9201 in
            // ElevAr. The group memberships below refer to the pupil-year id.
            const int id = QString::fromUtf8(e[0]).toInt();
            db.exec(QStringLiteral("INSERT INTO Elev (Id, Etternavn, Fornavn, SkoleId) "
                                   "VALUES (?, ?, ?, 1)"),
                    {id, QString::fromUtf8(e[1]), QString::fromUtf8(e[2])});
            // Sluttet is put into the SQL as the bare word TRUE or FALSE, while the other values
            // are bound.
            db.exec(QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, "
                                   "SkoleId, Sluttet) VALUES (?, ?, '2010-2011', 9001, ?, 1, %1)")
                        .arg(QString::fromUtf8(e[4])),
                    {id + 100, id, QString::fromUtf8(e[3]).toInt()});
        }
        db.exec(QStringLiteral("INSERT INTO ElevGruppe (GruppeId, ElevArId, Merknad, SkoleId) "
                               "VALUES (9601, 9201, 'sopran', 1), (9602, 9201, 'gitar', 1), "
                               "(9602, 9202, 'bass', 1)"));
        inn.loggPaa();
        RegistrerRapporter();
        inn.hovedvindu().VisSkjemaTag(0);
        dialog()->FormShow();
        QVERIFY(dialog()->VisSide(QStringLiteral("KlasseEgendef")));
    }

    TFRM_Utskrifter* dialog() { return FRM_Utskrifter(); }
    TEgendefRedigering* editor() { return dialog()->findChild<TEgendefRedigering*>(); }
    // Reads the titles from the database and not from the list on the screen, so the tests see
    // what has really been stored for school 1.
    QStringList titler() {
        QStringList ut;
        for (const LagretOppsett& o : HentLagredeOppsett(inn.db(), 1))
            ut << o.tittel;
        return ut;
    }
    // Returns the stored text of the first set-up with this title, or an empty string when there
    // is none.
    QString tekst(const QString& tittel) {
        for (const LagretOppsett& o : HentLagredeOppsett(inn.db(), 1))
            if (o.tittel == tittel)
                return o.tekst;
        return {};
    }

    // Prints the list with the choices that stand in the dialog at the moment. The form is deleted
    // on return, and the finished document is handed back by value. A form without a report gives
    // an empty document.
    ReportDocument lag() {
        const std::unique_ptr<QObject> skjema(
            OpprettRapportskjema(QStringLiteral("TRapp_046"), dialog(), dialog()->Utvalgsbilde()));
        Report* rapport = RapportAv(skjema.get());
        if (!rapport)
            return {};
        // A fixed print time keeps the printout equal from run to run, which the comparison with
        // the reference file depends on.
        rapport->setPrintTime(QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
        return ReportEngine::generate(*rapport);
    }
};

// The printed texts of one column slot, in page order.
QStringList kolonne(const ReportDocument& dok, const QString& item) {
    QStringList ut;
    for (const ReportPage& side : dok.pages())
        for (const PlacedItem& p : side.items())
            if (p.item == item)
                ut << p.text;
    return ut;
}

} // namespace

void TestEgendefinert::setupText_data() {
    QTest::addColumn<QString>("tekst");
    QTest::newRow("fields in their own order") << QString::fromUtf8(kOmbyttet);
    // With only general values given, columns and sorting must come out empty and not be filled
    // with defaults.
    QTest::newRow("no sections") << QStringLiteral("[Generelt]\r\nSkriftStr=8\r\n\r\n");
}

void TestEgendefinert::setupText() {
    QFETCH(QString, tekst);
    const Egenoppsett o = LesEgenoppsett(tekst);
    // Written and read again, the set-up is the same.
    QCOMPARE(LesEgenoppsett(SkrivEgenoppsett(o)), o);
    if (QTest::currentDataTag() == QByteArray("no sections")) {
        QVERIFY(o.kolonner.isEmpty());
        QVERIFY(o.sortering.isEmpty());
        QVERIFY(!o.liggende);
        QVERIFY(!o.understrek);
        return;
    }
    QCOMPARE(o.skrift, QStringLiteral("Arial"));
    QCOMPARE(o.hoyde, QStringLiteral("6,5"));
    QVERIFY(o.liggende);
    QVERIFY(o.understrek);
    QCOMPARE(o.kolonner.size(), 2);
    QCOMPARE(o.kolonner[0].felt, QStringLiteral("ElevNavn"));
    QCOMPARE(o.kolonner[0].bredde, 40);
    QVERIFY(o.kolonner[0].ramme);
    // The title is the digit 1 from the fourth value of the <Rute> row, while its Id is 2. Reading
    // by a fixed position would mix up the two.
    QCOMPARE(o.kolonner[1].tittel, QStringLiteral("1"));
    // Sort rows keep the order of the text: ElevNr comes first here although its Sorter value is
    // 2.
    QCOMPARE(o.sortering[0], (Egensortering{QStringLiteral("ElevNr"), 2, QStringLiteral("Ned")}));

    // A title with ";" would shift every later value on reading; it is written with ",".
    Egenoppsett semikolon = o;
    semikolon.kolonner[0].tittel = QStringLiteral("Navn; fullt");
    const Egenoppsett lest = LesEgenoppsett(SkrivEgenoppsett(semikolon));
    QCOMPARE(lest.kolonner[0].tittel, QStringLiteral("Navn, fullt"));
    // The width comes after the title when the set-up is written, so an unchanged 40 shows that
    // nothing was shifted.
    QCOMPARE(lest.kolonner[0].bredde, 40);
    // Sort rows without a field are not written.
    semikolon.sortering << Egensortering{kIngenFelt, 3, QStringLiteral("Opp")};
    // The set-up now holds three sort rows, and only the two with a field come back.
    QCOMPARE(LesEgenoppsett(SkrivEgenoppsett(semikolon)).sortering.size(), 2);
}

void TestEgendefinert::widthWarning_data() {
    QTest::addColumn<bool>("liggende");
    QTest::addColumn<QString>("varsel");
    QTest::newRow("portrait")
        << false
        << QStringLiteral("Summen av Bredde og AvstandVenstre på kolonnene overstiger 170 "
                          "millimeter!\n\nDet kan føre til feil i visning av rapporten og bør "
                          "derfor rettes på.");
    QTest::newRow("landscape") << true << QString();
}

void TestEgendefinert::widthWarning() {
    QFETCH(bool, liggende);
    QFETCH(QString, varsel);
    QCOMPARE(Breddevarsel(tiKolonner(liggende)), varsel);
}

// The engine rows are global data, so Qt Test repeats every test function for each engine,
// including those that open no database.
void TestEgendefinert::initTestCase_data() {
    TestDb::addEngineRows();
}

void TestEgendefinert::initTestCase() {
    RegistrerRapporter();
}

void TestEgendefinert::cleanup() {
    NullstillGlobaleData();
}

void TestEgendefinert::editorNewSaveCopyDelete() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    TEgendefRedigering* e = s.editor();
    QVERIFY(e);
    // The school's first set-up by title is shown at every show.
    QCOMPARE(s.titler(),
             (QStringList{QStringLiteral("Gruppeliste"), QStringLiteral("Klasseliste")}));
    // Titles are in alphabetical order, so Gruppeliste is the one to be selected.
    QCOMPARE(e->dbgOppsett->currentItem()->text(), QStringLiteral("Gruppeliste"));
    const QString gruppeliste = s.tekst(QStringLiteral("Gruppeliste"));

    e->NyttOppsett();
    QCOMPARE(e->dbgOppsett->currentItem()->text(), QStringLiteral("<Ny klasseliste>"));
    // The text is found in the database before any save, so NyttOppsett must store the new set-up
    // at once.
    const Egenoppsett ny = LesEgenoppsett(s.tekst(QStringLiteral("<Ny klasseliste>")));
    QCOMPARE(ny.kolonner, StandardEgenoppsett().kolonner);
    QCOMPARE(ny.sortering, StandardEgenoppsett().sortering);

    // Saving after an edit changes the new set-up, even when another row is current.
    e->dbgEgenDef->item(1, 2)->setText(QStringLiteral("Elev"));
    QVERIFY(e->Endret());
    e->LagreOppsett();
    QVERIFY(!e->Endret());
    QCOMPARE(LesEgenoppsett(s.tekst(QStringLiteral("<Ny klasseliste>"))).kolonner[1].tittel,
             QStringLiteral("Elev"));
    // The set-up that was shown before must be left exactly as it was.
    QCOMPARE(s.tekst(QStringLiteral("Gruppeliste")), gruppeliste);

    // Moving to another set-up with unsaved changes asks first; Yes saves them.
    QStringList spurt;
    Dialogs::setAnswerer([&](const Dialogs::Question& q) {
        spurt << q.text;
        return int(mrYes);
    });
    e->dbgEgenDef->item(1, 2)->setText(QStringLiteral("Elevnavn"));
    // The row number comes from the stored titles, so the list on the screen must have the same
    // order as the database query.
    e->dbgOppsett->setCurrentRow(int(s.titler().indexOf(QStringLiteral("Gruppeliste"))));
    // The answerer holds a reference to the local list. It is removed before the checks, since a
    // failing QCOMPARE leaves the function at once.
    Dialogs::setAnswerer({});
    QCOMPARE(spurt, QStringList{QStringLiteral("Vil du lagre endringene?")});
    QCOMPARE(LesEgenoppsett(s.tekst(QStringLiteral("<Ny klasseliste>"))).kolonner[1].tittel,
             QStringLiteral("Elevnavn"));
    // After the save the editor must show the set-up that was moved to, not the one just saved.
    QCOMPARE(e->Oppsett().kolonner, LesEgenoppsett(gruppeliste).kolonner);

    // A copy keeps the title with "Kopi: " and is still listed at the next show.
    e->LagreSomNy();
    s.dialog()->FormShow();
    QVERIFY(s.titler().contains(QStringLiteral("Kopi: Gruppeliste")));

    // Deleting every set-up brings back the defaults.
    while (s.editor()->dbgOppsett->count() > 0)
        s.editor()->SlettOppsettet();
    QVERIFY(s.titler().isEmpty());
    QCOMPARE(s.editor()->Oppsett().kolonner, StandardEgenoppsett().kolonner);
    // The rows of another school are never touched.
    QCOMPARE(s.inn.db().scalar(QStringLiteral("SELECT COUNT(*) FROM OppsettRapport")).toInt(), 0);
}

void TestEgendefinert::chosenFieldFillsFromCatalogue() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    TEgendefRedigering* e = s.editor();
    e->VisOppsett(StandardEgenoppsett(e->Oppsett()));
    auto* felt = qobject_cast<QComboBox*>(e->dbgEgenDef->cellWidget(3, 1));
    QVERIFY(felt);
    // Setting the text from code does not make a QComboBox emit activated, which Qt keeps for
    // choices made by the user. The signal is therefore sent by hand.
    felt->setCurrentText(QStringLiteral("ElevPostNrSted"));
    emit felt->activated(felt->currentIndex());
    const Egenkolonne k = e->Oppsett().kolonner[3];
    QCOMPARE(k.tittel, QStringLiteral("Postadresse"));
    QCOMPARE(k.bredde, 30);
    QCOMPARE(k.justering, QStringLiteral("Venstre"));
    // Back to no field: title, distance, width and alignment are cleared.
    felt->setCurrentText(kIngenFelt);
    emit felt->activated(felt->currentIndex());
    QCOMPARE(e->Oppsett().kolonner[3].bredde, 0);
    QVERIFY(e->Oppsett().kolonner[3].tittel.isEmpty());
}

void TestEgendefinert::groupSortJoinsGroupsAndNorwegianOrder() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    // In Norwegian order Aa counts as Å, the last letter. Aamot therefore comes after Zahl, and
    // before Ås because m comes before s.
    SorterNorsk = true;
    TEgendefRedigering* e = s.editor();
    Egenoppsett o = StandardEgenoppsett(e->Oppsett());
    e->VisOppsett(o);
    QCOMPARE(kolonne(s.lag(), QStringLiteral("dtxt2")),
             (QStringList{QStringLiteral("Berg, Ola"), QStringLiteral("Zahl, Tor"),
                          QStringLiteral("Aamot, Per"), QStringLiteral("Ås, Kari")}));

    // Sorting by group name alone joins the groups: a pupil in two groups prints twice; no
    // group counts as the smallest name on both engines, so it comes last going down.
    o.sortering = {{QStringLiteral("GruppeNavn"), 1, QStringLiteral("Ned")},
                   {QStringLiteral("ElevNr"), 2, QStringLiteral("Opp")}};
    // The set-up is shown but not saved, so the printout has to follow the editor and not the
    // stored text.
    e->VisOppsett(o);
    const ReportDocument dok = s.lag();
    // Going down, Kor gives number 1, Band gives 1 and 2, and the pupils without a group give 3
    // and 4. Within each group the numbers go up.
    QCOMPARE(kolonne(dok, QStringLiteral("dtxt1")),
             (QStringList{QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2"),
                          QStringLiteral("3"), QStringLiteral("4")}));
    // The total counts printed lines, five, and not the four pupils.
    QCOMPARE(kolonne(dok, QStringLiteral("Antall")), QStringList{QStringLiteral("5")});

    // A chosen group limits to its members and shows its remark.
    QVERIFY(SettKontroll(s.dialog()->TN_Utvalg->currentWidget(), QStringLiteral("cbVelgGruppe5"),
                         QStringLiteral("Kor")));
    const ReportDocument kor = s.lag();
    QCOMPARE(kolonne(kor, QStringLiteral("dtxt2")), QStringList{QStringLiteral("Ås, Kari")});
    // Tirsdag is the remark on the group itself; the remark on Kari's membership is another text,
    // sopran.
    QVERIFY(kolonne(kor, QStringLiteral("Utvalg2")).contains(QStringLiteral("Tirsdag")));
}

void TestEgendefinert::tooWideWarnsAndStillPrints() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    s.editor()->VisOppsett(tiKolonner(false));
    QStringList meldinger;
    Dialogs::setAnswerer([&](const Dialogs::Question& q) {
        meldinger << q.text;
        return int(mrOk);
    });
    const ReportDocument dok = s.lag();
    Dialogs::setAnswerer({});
    // The warning must come exactly once per printout.
    QCOMPARE(meldinger, QStringList{Breddevarsel(tiKolonner(false))});
    // The tenth column is still printed for all four pupils who have not left, although the
    // columns together are too wide.
    QCOMPARE(kolonne(dok, QStringLiteral("dtxt10")).size(), 4);
}

void TestEgendefinert::shippedGroupListPrints() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    // No set-up is chosen here, so the printout uses Gruppeliste, which the editor shows from the
    // start. Both the list and the reference file are the same for every engine.
    ReportDocument dok = s.lag();
    SKOLE_COMPARE_REFERENCE(dok.dump(), QStringLiteral("tests/reports/referanse/Egendefinert.txt"));
}

// The grids' headers follow the school's written form, back and forth.
void TestEgendefinert::gridHeadersFollowWrittenForm() {
    // The editor is created alone, without a dialog, a log-on or a database, and starts with the
    // Bokmål headers.
    TEgendefRedigering e;
    const auto titler = [](const QTableWidget* t) {
        QStringList ut;
        for (int i = 0; i < t->columnCount(); ++i)
            ut << t->horizontalHeaderItem(i)->text();
        return ut;
    };
    const QStringList bokmal{"Id",  "Felt",  "Tittel",     "Avstand venstre", "Bredde", "Justering",
                             "Fet", "Uthev", "Understrek", "Skygge",          "Ramme"};
    QCOMPARE(titler(e.dbgEgenDef), bokmal);
    e.SettSprak(Malform::Nynorsk);
    // Three headers change: Bredde, Fet and Skygge. The others are spelt alike in both forms.
    QCOMPARE(titler(e.dbgEgenDef),
             QStringList({"Id", "Felt", "Tittel", "Avstand venstre", "Breidd", "Justering", "Feit",
                          "Uthev", "Understrek", "Skugge", "Ramme"}));
    QCOMPARE(titler(e.dbgVelgSortering), QStringList({"Felt", "Sorter", "Retning"}));
    // Switching back must give the first texts again, so the change may not lose the Bokmål form.
    e.SettSprak(Malform::Bokmal);
    QCOMPARE(titler(e.dbgEgenDef), bokmal);
}
