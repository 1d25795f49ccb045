/*
 * Prints two report forms, TRapp_042 and TRapp_017, over one stored class and compares the printed
 * texts item by item. Each test sets up a Skole on the chosen engine, hands a selection from
 * utvalg to lag, turns the form into text with dump and picks out items by name with tekster. An
 * expected list holds one entry per item of that name, so the comparison covers number and order
 * as well as text. The reports are registered once before the first test, and every test repeats
 * for each engine row.
 */
#include "TestVitnemalsprotokollGammel.h"

#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestProtokollhjelp.h"
#include "core/shared/UDataDef.h"
#include "reports/RappSkjema.h"
#include "reports/Registrering.h"
#include "reports/VitnemalsprotokollGammel.h"

#include <QTest>

SKOLE_TEST(TestVitnemalsprotokollGammel);

using namespace Protokolltest;

namespace {

// Names the data that Skole loads. The TRapp_017 test uses it too, so both forms are checked
// against the same pupils and remarks.
const QString kMappe = QStringLiteral("TRapp_042");

// Fixes the whole selection except the school year: class 9001, shown as 10A, with Bokmål. A test
// that varies the year therefore changes nothing else in what the form is asked for.
Utvalg utvalg(const QString& ar) {
    return Utvalg::Bygger(QStringLiteral("Protokoll"), ar, QStringLiteral("V"), Malform::Bokmal)
        .oppslag(QStringLiteral("VelgKlasse3"), 9001, QStringLiteral("10A"))
        .tekst(QStringLiteral("txtDatert"), QStringLiteral("Bygda"))
        .bygg();
}

} // namespace

// Rows added here are global to the class: each test runs once per engine, and
// byYearAndCurriculum, with four rows of its own, runs four times per engine.
void TestVitnemalsprotokollGammel::initTestCase_data() {
    TestDb::addEngineRows();
}

void TestVitnemalsprotokollGammel::initTestCase() {
    RegistrerRapporter();
}

// Qt calls this after every test function and again after every data row, also when a comparison
// has failed and returned early.
void TestVitnemalsprotokollGammel::cleanup() {
    NullstillGlobaleData();
}

// Spring grades as stored; the asterisk follows a deviation remark of any term; the marks of
// exemption and remark; a pupil without a project still has a line.
void TestVitnemalsprotokollGammel::gradesAsterisksAndProjects() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole skole(engine, kMappe);
    // Declared after skole, so the form is destroyed first and the school's data outlives it. The
    // other tests keep the same order.
    auto skjema = lag(QStringLiteral("TRapp_042"), utvalg(QStringLiteral("2005-2006")));
    const QString d = dump(skjema.get());
    QCOMPARE(feilSidenumre(d), QStringList());
    // Two entries stand for two printed lines. The second line prints its columns empty instead of
    // dropping them, so the empty string belongs in the expectation.
    QCOMPARE(tekster(d, QStringLiteral("dtxtMatematikk1")), QStringList({"5", ""}));
    QCOMPARE(tekster(d, QStringLiteral("astMatematikk1")), QStringList({"*", ""}));
    QCOMPARE(tekster(d, QStringLiteral("dtxtEngSkr1")), QStringList({"4", ""}));
    QCOMPARE(tekster(d, QStringLiteral("astEngSkr1")), QStringList({"*", ""}));
    // The counter-case to the two asterisks above: the item is still printed, but without a mark
    // where the subject has no deviation remark.
    QCOMPARE(tekster(d, QStringLiteral("astSamfunnsfag1")), QStringList({"", ""}));
    QCOMPARE(tekster(d, QStringLiteral("dtxtOrden")), QStringList({"G", ""}));
    QCOMPARE(tekster(d, QStringLiteral("ElevFritatt")), QStringList({"X", ""}));
    QCOMPARE(tekster(d, QStringLiteral("ElevMerknad")), QStringList({"X", ""}));
    QCOMPARE(tekster(d, QStringLiteral("OverordnetTema")), QStringList({"Vulkaner", ""}));
    QCOMPARE(tekster(d, QStringLiteral("DelTema")), QStringList({"Island", ""}));
    // Both remarks of the pupil, in subject order; the leaver's is not listed.
    QCOMPARE(tekster(d, QStringLiteral("Spesifisering")),
             QStringList({"Avvik fra standpunkt", "Syk i høst"}));
    QCOMPARE(tekster(d, QStringLiteral("Merknad")),
             QStringList({"Fritatt etter sakkyndig vurdering.", ""}));
    // The title takes the closing year of the school year, so 2005-2006 gives 2006. Only the first
    // title is compared.
    QCOMPARE(tekster(d, QStringLiteral("lblTittel")).value(0),
             QStringLiteral("Avgangskarakterer 2006"));
    QCOMPARE(tekster(d, QStringLiteral("lblAr")), QStringList{QStringLiteral("År 2006")});
    QVERIFY(d.contains(QStringLiteral("Forklaring til vitnemålsprotokollen")));
    // Subject titles and teacher names are read as parallel lists: the position of a title in the
    // first is the position of its teacher in the second.
    const QStringList fag = tekster(d, QStringLiteral("FagTittel"));
    const QStringList lerere = tekster(d, QStringLiteral("Lerernavn"));
    QCOMPARE(lerere.at(fag.indexOf(QStringLiteral("Tilvalgsfag for 10. Klasse"))),
             QStringLiteral("Ole Li"));
}

// Who signs, the authority, the warning and the fields of the later curriculum by school year.
void TestVitnemalsprotokollGammel::byYearAndCurriculum_data() {
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QString>("laereplan");
    QTest::addColumn<QString>("signatur");
    QTest::addColumn<QString>("signerer");
    QTest::addColumn<QString>("myndighet");
    QTest::addColumn<bool>("advarsel");
    QTest::addColumn<QStringList>("naturfag"); // printed under "Natur- og miljøfag"
    QTest::addColumn<QStringList>("heim");
    const QString dep = QStringLiteral("Det kongelige utdannings- og forskningsdepartement");
    // This row and the next differ in year only. Between them the signatory goes from the two
    // managers to one contact teacher, while authority and grades stay the same.
    QTest::newRow("2002-2003") << "2002-2003"
                               << "L97"
                               << "Klassestyrer"
                               << "Ole Li, Ole Lien" << dep << false << QStringList{"3", ""}
                               << QStringList{"2", ""};
    QTest::newRow("2003-2004") << "2003-2004"
                               << "L97"
                               << "Kontaktlærer"
                               << "Lars Lærersen" << dep << false << QStringList{"3", ""}
                               << QStringList{"2", ""};
    // The one row with LK06. Its grades 6 and 5 differ from the 3 and 2 of the L97 rows, so
    // reading the wrong curriculum's fields shows up at once.
    QTest::newRow("2006-2007 LK06")
        << "2006-2007"
        << "LK06"
        << "Kontaktlærer"
        << "Lars Lærersen"
        << "Utdanningsdirektoratet" << false << QStringList{"6", ""} << QStringList{"5", ""};
    // A later year with L97 still on the class: the grades come from the L97 fields again, and
    // this is the one combination here that prints the warning.
    QTest::newRow("2007-2008") << "2007-2008"
                               << "L97"
                               << "Kontaktlærer"
                               << "Lars Lærersen"
                               << "Utdanningsdirektoratet" << true << QStringList{"3", ""}
                               << QStringList{"2", ""};
}

void TestVitnemalsprotokollGammel::byYearAndCurriculum() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, ar);
    QFETCH(QString, laereplan);
    QFETCH(QString, signatur);
    QFETCH(QString, signerer);
    QFETCH(QString, myndighet);
    QFETCH(bool, advarsel);
    QFETCH(QStringList, naturfag);
    QFETCH(QStringList, heim);
    // The extra statement sets the curriculum on class 9001, the class that utvalg selects. The
    // year reaches the report through the selection alone.
    Skole skole(
        engine, kMappe,
        {QStringLiteral("UPDATE Klasse SET Læreplan = '%1' WHERE Id = 9001").arg(laereplan)});
    auto skjema = lag(QStringLiteral("TRapp_042"), utvalg(ar));
    const QString d = dump(skjema.get());
    QCOMPARE(tekster(d, QStringLiteral("lblKontaktlerer")), QStringList{signatur});
    QCOMPARE(tekster(d, QStringLiteral("KontaktlererNavn")), QStringList{signerer});
    // The list of subjects and teachers opens with the signatory's title, so its first entry
    // follows the year just as the signature label does.
    QCOMPARE(tekster(d, QStringLiteral("FagTittel")).value(0), signatur);
    QCOMPARE(tekster(d, QStringLiteral("lblDepartement1")), QStringList{myndighet});
    // The warning is checked by the number of items, not by wording: a hidden warning must be
    // missing from the dump altogether.
    QCOMPARE(tekster(d, QStringLiteral("lblIkkeGyldig")).size(), advarsel ? 1 : 0);
    QCOMPARE(tekster(d, QStringLiteral("dtxtNaturfag1")), naturfag);
    // The heading stays the same for all four rows, LK06 included; only the grade printed under it
    // changes source.
    QCOMPARE(tekster(d, QStringLiteral("lblNaturfag2")), QStringList{QStringLiteral("miljøfag")});
    QCOMPARE(tekster(d, QStringLiteral("dtxtHeimkunnskap1")), heim);
}

// The oldest protocol: managers sign, the leaver's deviation remark is listed (not her line),
// mother tongue has its columns and the authority takes two lines.
void TestVitnemalsprotokollGammel::oldestListsLeaversRemarks() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole skole(engine, kMappe);
    // Another form over the same stored class. The leaver's remark becomes a third entry under
    // Spesifisering, while ElevFritatt below still has two, so she gets no line.
    auto skjema = lag(QStringLiteral("TRapp_017"), utvalg(QStringLiteral("2000-2001")));
    const QString d = dump(skjema.get());
    QCOMPARE(tekster(d, QStringLiteral("Spesifisering")),
             QStringList({"Avvik fra standpunkt", "Syk i høst", "Sluttet før prøven"}));
    QCOMPARE(tekster(d, QStringLiteral("ElevFritatt")), QStringList({"X", ""}));
    QCOMPARE(tekster(d, QStringLiteral("lblKontaktlerer")), QStringList{"Klassestyrer"});
    QCOMPARE(tekster(d, QStringLiteral("KontaktlererNavn")), QStringList{"Ole Li, Ole Lien"});
    QCOMPARE(tekster(d, QStringLiteral("lblDepartement2")),
             QStringList{QStringLiteral("og forskningsdepartement")});
    QCOMPARE(tekster(d, QStringLiteral("lblMorsmal1")),
             QStringList{QStringLiteral("Annet morsmål")});
    QCOMPARE(tekster(d, QStringLiteral("lblIkkeGyldig")).size(), 0);
}
