/*
 * Checks the text builders for guardian and address blocks directly, and the pupil data sheet and
 * the subject grade list as whole reports. elevdata and karakterliste build the selection a report
 * receives without opening the dialog. The report tests set up a school on the current engine,
 * hand the selection to lag, and read named fields out of the dumped report with tekster. The
 * selections read the global school year and term when they are built, so the tests create the
 * school first. cleanup resets the global data afterwards.
 */
#include "TestElevdatablad.h"

#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestProtokollhjelp.h"
#include "core/shared/UDataDef.h"
#include "reports/Elevdatablad.h"
#include "reports/Karakteriettfag.h"
#include "reports/Registrering.h"

#include <QTest>

SKOLE_TEST(TestElevdatablad);

using namespace Protokolltest;

namespace {

// Selects class 9001 and, with a key in enElev, one pupil of it. A null key leaves the
// single-pupil box unticked, so the same helper gives the list of the whole class.
Utvalg elevdata(const QVariant& enElev) {
    return Utvalg::Bygger(QStringLiteral("ElevData"), AktivtSkoleAr, AktivTermin, Malform::Bokmal)
        .oppslag(QStringLiteral("VelgKlasse5"), 9001, QStringLiteral("10A"))
        .avkrysning(QStringLiteral("chkEnkeltElev2"), !enElev.isNull())
        .oppslag(QStringLiteral("VelgElev2"), enElev, QString())
        .valg(QStringLiteral("cbVelgSortering3"), 0, QStringLiteral("Navn"), {})
        .avkrysning(QStringLiteral("chkEnSidePerElev"), false)
        .avkrysning(QStringLiteral("chkPersonNr2"), true)
        .avkrysning(QStringLiteral("chkElevMobil"), true)
        .avkrysning(QStringLiteral("chkElevMerknad"), true)
        .avkrysning(QStringLiteral("chkForesatte"), true)
        .avkrysning(QStringLiteral("chkForesattMerknad"), true)
        .avkrysning(QStringLiteral("chkElevDataEkstraInfo"), false)
        .bygg();
}

// The defaults select all levels, all classes and field 3 with no value, so a test sets just what
// it narrows by.
struct Fagvalg {
    int trinn = 0; // 0: every level
    int klasseId = 0;
    QString klasse;
    int fagId = 3;
    QString fag = QStringLiteral("Norsk hovedmål, st.p.");
    QString verdi; // empty: the value box's first item
};

// Index 0 goes with "<Alle>" and index 1 with a made choice: trinn 9 gives index 1 and text "9".
// The index tells chosen from not chosen; it is not the item's real place in a box.
Utvalg karakterliste(const Fagvalg& v) {
    return Utvalg::Bygger(QStringLiteral("VelgKlasseFag"), AktivtSkoleAr, AktivTermin,
                          Malform::Bokmal)
        .valg(QStringLiteral("cbVelgKlassetrinn14"), v.trinn > 0 ? 1 : 0,
              v.trinn > 0 ? QString::number(v.trinn) : QStringLiteral("<Alle>"), {})
        .valg(QStringLiteral("cbVelgKlasse17"), v.klasseId > 0 ? 1 : 0,
              v.klasseId > 0 ? v.klasse : QStringLiteral("<Alle>"), v.klasseId)
        .valg(QStringLiteral("cbVelgFag"), 0, v.fag, v.fagId)
        .valg(QStringLiteral("cbValgfag"), v.verdi.isEmpty() ? 0 : 1,
              v.verdi.isEmpty() ? QStringLiteral("<Alle>") : v.verdi, {})
        .valg(QStringLiteral("cbVelgSortering4"), 0, QStringLiteral("Navn"), {})
        .bygg();
}

const QStringList kValgfag = {
    // Kari chose German, Ola French; Dag in 9B has German too. Field 101 holds the language.
    QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, Karakter, SkoleId) "
                   "VALUES (9201, 'H', 101, 'Tysk', 1)"),
    QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, Karakter, SkoleId) "
                   "VALUES (9202, 'H', 101, 'Fransk', 1)"),
    QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, Karakter, SkoleId) "
                   "VALUES (9203, 'H', 101, 'Tysk', 1)"),
    QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, Karakter, SkoleId) "
                   "VALUES (9201, 'H', 103, '4', 1)")};

} // namespace

// Rows added here are global data: Qt Test repeats the tests for each of them, and
// QFETCH_GLOBAL_ENGINE reads the current one.
void TestElevdatablad::initTestCase_data() {
    TestDb::addEngineRows();
}

void TestElevdatablad::initTestCase() {
    RegistrerRapporter();
}

// Runs after each test, a failed one too, so no global value reaches the next.
void TestElevdatablad::cleanup() {
    NullstillGlobaleData();
}

void TestElevdatablad::guardianAndAddressBlocks_data() {
    // Both text functions are fed from this one list. The pupil's block uses the last four values
    // and leaves the name out.
    QTest::addColumn<QVariantList>(
        "felt"); // last name, first name, address, post no, place, e-mail
    QTest::addColumn<QString>("foresatt");
    QTest::addColumn<QString>("elev"); // the pupil's address block of the same address
    const QVariant ingen;
    // Trailing blanks are cut from each part before the parts are joined. Only the pupil's block
    // puts "E-post: " before the address.
    QTest::newRow("everything") << QVariantList{"Berg  ", "Hans ", "Veien 1 ",
                                                "0150",   "OSLO ", "h@b.no"}
                                << "Berg, Hans\nVeien 1\n0150 OSLO\nh@b.no"
                                << "Veien 1\n0150 OSLO\nE-post: h@b.no";
    // A null post number drops its whole line and leaves no empty line between street and e-mail.
    QTest::newRow("no post number") << QVariantList{"Dahl", "Dag", "Gata 3", ingen, ingen, "d@d.no"}
                                    << "Dahl, Dag\nGata 3\nd@d.no"
                                    << "Gata 3\nE-post: d@d.no";
    // With a number but no place the guardian's block says <Ukjent>, while the pupil's block keeps
    // the number and the blank after it.
    QTest::newRow("post number not in Poststed")
        << QVariantList{"Moe", "Mia", ingen, "0009", ingen, ingen} << "Moe, Mia\n0009 <Ukjent>"
        << "0009 ";
    QTest::newRow("no first name, address only")
        << QVariantList{"Moe", ingen, "Bakken 5", ingen, ingen, ingen} << "Moe\nBakken 5"
        << "Bakken 5";
}

void TestElevdatablad::guardianAndAddressBlocks() {
    QFETCH(QVariantList, felt);
    QFETCH(QString, foresatt);
    QFETCH(QString, elev);
    QCOMPARE(Foresattekst(felt[0], felt[1], felt[2], felt[3], felt[4], felt[5]), foresatt);
    // Starts at index 2, past last and first name.
    QCOMPARE(Elevadressetekst(felt[2], felt[3], felt[4], felt[5]), elev);
}

// The pupil picked alone is printed even after leaving; the class list leaves the pupil out
// (in Norwegian name order: "Aamot" sorts as "Åmot").
void TestElevdatablad::onePupilWhoHasLeftIsPrinted() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole skole(engine, QStringLiteral("TRapp_018"));
    // 9204 is a pupil year who has left; picked by key, it must still give a page.
    auto alene = lag(QStringLiteral("TRapp_018"), elevdata(9204));
    QCOMPARE(tekster(dump(alene.get()), QStringLiteral("Navn")), QStringList{"Sluttet, Siv"});
    auto klassen = lag(QStringLiteral("TRapp_018"), elevdata(QVariant()));
    QCOMPARE(tekster(dump(klassen.get()), QStringLiteral("Navn")),
             QStringList({"Berg, Ola", "Aamot, Per", "Ås, Kari"}));
}

// Per's guardians are both inactive: no block; Kari's inactive second guardian is left out.
void TestElevdatablad::inactiveGuardiansPrintNoBlock() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole skole(engine, QStringLiteral("TRapp_018"));
    const QString d = dump(lag(QStringLiteral("TRapp_018"), elevdata(QVariant())).get());
    // Three pupils are printed but only two headings are expected, as Per has no active guardian.
    QCOMPARE(tekster(d, QStringLiteral("lblFForesatte")).size(), 2);
    // tekster gives one entry per printed line, so these two entries are a single block; a further
    // second guardian would add more.
    const QStringList andre = tekster(d, QStringLiteral("Foresatt2"));
    QCOMPARE(andre, QStringList({"Moe, Mia", "0009 <Ukjent>"}));
    QVERIFY(!d.contains(QStringLiteral("Ås, Liv")));
    QVERIFY(!d.contains(QStringLiteral("Borte, Bo")));
}

// Per's first guardian is inactive and his second active: the inactive one's numbers and note
// print nowhere, not even as a line without a name.
void TestElevdatablad::inactiveFirstGuardianPrintsNoNumbers() {
    QFETCH_GLOBAL_ENGINE(engine);
    // The inactive guardian 9502 gets an evening number and a note, so there is something that
    // could wrongly print. Per is pupil 9103 here, and pupil year 9203 in the selection below.
    Skole skole(engine, QStringLiteral("TRapp_018"),
                {QStringLiteral("UPDATE Foresatt SET Kveld = '555', Notat = 'Bare dagtid' "
                                "WHERE Id = 9502"),
                 QStringLiteral("UPDATE Elev SET Foresatt1Id = 9502, Foresatt2Id = 9504 "
                                "WHERE Id = 9103")});
    const QString d = dump(lag(QStringLiteral("TRapp_018"), elevdata(9203)).get());
    QCOMPARE(tekster(d, QStringLiteral("Foresatt2")), QStringList({"Moe, Mia", "0009 <Ukjent>"}));
    // Joining the texts accepts both a field that is absent and one printed empty.
    for (const char* felt : {"F1Dag", "F1Kveld", "F1Mobil", "F1Notat", "Foresatt1"})
        QVERIFY2(tekster(d, QString::fromUtf8(felt)).join(QString()).isEmpty(), felt);
    // Searches the whole dump, so a value printed under some other field name is caught as well.
    for (const char* verdi : {"333", "555", "901", "Bare dagtid"})
        QVERIFY2(!d.contains(QString::fromUtf8(verdi)), verdi);
}

// Level 9 comes before level 10.
void TestElevdatablad::electiveValueNarrowsTheGradeList() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole skole(engine, QStringLiteral("TRapp_020"), kValgfag);
    Fagvalg v;
    v.fagId = 103;
    v.fag = QStringLiteral("Språk/tilvalg, eks. m.");
    v.verdi = QStringLiteral("Tysk");
    // Ola has French in field 101 and drops out; Dag and Kari, with German, remain.
    const QString d = dump(lag(QStringLiteral("TRapp_020"), karakterliste(v)).get());
    QCOMPARE(tekster(d, QStringLiteral("Navn")), QStringList({"Dahl, Dag", "Ås, Kari"}));
    // Dag has no grade in field 103: the value lets him into the list and his grade stays blank.
    QCOMPARE(tekster(d, QStringLiteral("Karakter")), QStringList({"", "4"}));
    // The heading names the chosen value after the subject.
    QCOMPARE(tekster(d, QStringLiteral("txtFag")).first(),
             QStringLiteral("Språk/tilvalg, eks. m., Tysk"));
}

// The value box is hidden for a field without values but keeps what it last showed: that must
// not narrow the list.
void TestElevdatablad::staleValueOfAPlainFieldNarrowsNothing() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole skole(engine, QStringLiteral("TRapp_020"), kValgfag);
    Fagvalg v;
    // fagId stays at the default 3, so "Tysk" is here the leftover of an earlier choice.
    v.verdi = QStringLiteral("Tysk");
    const QString d = dump(lag(QStringLiteral("TRapp_020"), karakterliste(v)).get());
    // Ola, who has French, must be listed, and the heading below must not mention the value.
    QCOMPARE(tekster(d, QStringLiteral("Navn")),
             QStringList({"Dahl, Dag", "Berg, Ola", "Ås, Kari"}));
    QCOMPARE(tekster(d, QStringLiteral("txtFag")).first(), QStringLiteral("Norsk hovedmål, st.p."));
}

void TestElevdatablad::classOfAnotherLevelGivesAnEmptyList() {
    // Class 9001 is at level 10 while level 9 is asked for. Both conditions hold together, so no
    // pupil fits and the report still has to be laid out without failing.
    QFETCH_GLOBAL_ENGINE(engine);
    Skole skole(engine, QStringLiteral("TRapp_020"));
    Fagvalg v;
    v.trinn = 9;
    v.klasseId = 9001;
    v.klasse = QStringLiteral("10A");
    const QString d = dump(lag(QStringLiteral("TRapp_020"), karakterliste(v)).get());
    QVERIFY2(tekster(d, QStringLiteral("Navn")).isEmpty(), qPrintable(d));
}
