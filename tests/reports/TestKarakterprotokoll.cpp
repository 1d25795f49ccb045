/*
 * Builds the protocol TRapp_073 on a test database and compares what it prints with expected
 * texts. Apart from gradeMarks, which calls MerketKarakter directly, a test sets up a Skole for
 * one engine, with SQL changes where a case needs them, then sets any globals, and then makes the
 * form with lag from a Utvalg. Fields are read from a text dump or from the report's items; the
 * layout test generates the placed document instead. Globals outlive a row, so cleanup runs
 * between rows.
 */
#include "TestKarakterprotokoll.h"

#include "Papirkontroll.h"
#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestProtokollhjelp.h"
#include "core/shared/UDataDef.h"
#include "platform/report/ReportEngine.h"
#include "reports/Karakterprotokollrapport.h"
#include "reports/Protokollgrunnlag.h"
#include "reports/Registrering.h"

#include <QTest>

SKOLE_TEST(TestKarakterprotokoll);

using namespace Protokolltest;

namespace {

// Fixture name given to each Skole. It equals the form name here, but lag is passed its own
// literal, so changing one does not change the other.
const QString kMappe = QStringLiteral("TRapp_073");

// Builds the choices for class 9001, by default with absence printed and the grade-remark page
// asked for. Term and written form stay at V and Bokmal even in tests that set AktivTermin to H or
// AktivMalform to NN, so the Nynorsk and autumn texts those tests expect can come only from the
// globals.
Utvalg utvalg(const QString& ar, bool tomtFravar = false, bool karakterMerknad = true) {
    return Utvalg::Bygger(QStringLiteral("Karakterprotokoll"), ar, QStringLiteral("V"),
                          Malform::Bokmal)
        .oppslag(QStringLiteral("VelgKlasse6"), 9001, QStringLiteral("10A"))
        .tekst(QStringLiteral("txtDatert2"), QStringLiteral("Bygda"))
        .avkrysning(QStringLiteral("chkIkkeFraver"), tomtFravar)
        .avkrysning(QStringLiteral("chkKarakterMerknad"), karakterMerknad)
        .bygg();
}

} // namespace

// These global rows repeat the whole set of tests once per engine, and QFETCH_GLOBAL_ENGINE picks
// up the current one.
void TestKarakterprotokoll::initTestCase_data() {
    TestDb::addEngineRows();
}

// Runs once before the tests, since lag asks for the form by its name.
void TestKarakterprotokoll::initTestCase() {
    RegistrerRapporter();
}

// Runs after each data row, also when the row failed, so AktivPedagogikk, AktivMalform or
// AktivTermin set by one row is not left for the next.
void TestKarakterprotokoll::cleanup() {
    NullstillGlobaleData();
}

// A remark that starts with + or - passes that sign on to the grade, other remark text gives an
// asterisk, and no remark leaves the grade bare.
void TestKarakterprotokoll::gradeMarks_data() {
    QTest::addColumn<QString>("karakter");
    QTest::addColumn<QString>("merknad");
    QTest::addColumn<QString>("trykt");
    QTest::newRow("minus") << "4"
                           << "-svak"
                           << "4 -";
    QTest::newRow("letter") << "4"
                            << "Bra"
                            << "4 *";
    // The comparison is exact: without trimming, the padded grade would come out with four spaces
    // before the plus instead of one.
    QTest::newRow("plus, padded grade") << "4   "
                                        << "+ god"
                                        << "4 +";
    QTest::newRow("no remark") << "4"
                               << ""
                               << "4";
    // Spaces alone count as no remark; a test for an empty string only would print "4 *" here.
    QTest::newRow("blank remark") << "4"
                                  << "  "
                                  << "4";
}

// Needs no Skole, as the mark is worked out from the two strings alone.
void TestKarakterprotokoll::gradeMarks() {
    QFETCH(QString, karakter);
    QFETCH(QString, merknad);
    QFETCH(QString, trykt);
    QCOMPARE(MerketKarakter(karakter, merknad), trykt);
}

// The reference class: marked grades, absence texts, the mother-tongue level, and the pupil who
// left adds neither a line nor a grade field.
void TestKarakterprotokoll::cellsAbsenceAndLeavers() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole skole(engine, kMappe);
    auto skjema = lag(QStringLiteral("TRapp_073"), utvalg(AktivtSkoleAr));
    const QString d = dump(skjema.get());
    // Every page is numbered by its place in the protocol, the cover counted.
    QCOMPARE(feilSidenumre(d), QStringList());
    // These lists hold one entry per pupil line. Comparing the whole list therefore also checks
    // the number of lines: a third entry would mean that the leaver was printed. The second pupil
    // has no grades and gives empty strings.
    QCOMPARE(tekster(d, QStringLiteral("dtxtNorskHoved_H")), QStringList({"4 -", ""}));
    QCOMPARE(tekster(d, QStringLiteral("dtxtNorskHoved_V")), QStringList({"4 *", ""}));
    QCOMPARE(tekster(d, QStringLiteral("dtxtMatematikk_V")), QStringList({"5 +", ""}));
    // 3 days and 0 hours, 2 and 5, the sum of each; nothing for a pupil without absence.
    QCOMPARE(tekster(d, QStringLiteral("Term1Frav")), QStringList({"3/0", ""}));
    QCOMPARE(tekster(d, QStringLiteral("SumFrav")), QStringList({"5/5", ""}));
    QCOMPARE(tekster(d, QStringLiteral("Perm")), QStringList({"1", ""}));
    QCOMPARE(tekster(d, QStringLiteral("MorsmalNiva")), QStringList({"2", ""}));
    QCOMPARE(tekster(d, QStringLiteral("MorsmalKarHost")), QStringList({"4", ""}));
    QCOMPARE(tekster(d, QStringLiteral("dtxtSprak")), QStringList({"Tysk/Fransk", ""}));
    // Sought in the whole dump, so the leaver may not turn up on a remark or attachment page
    // either.
    QVERIFY(!d.contains(QStringLiteral("Sluttet")));
    QVERIFY(!d.contains(QStringLiteral(" | X\n")));
    // Subject 83 comes before 86: its field 140.
    QCOMPARE(tekster(d, QStringLiteral("dtxtKRL_V")), QStringList({"5", ""}));
    // Lars teaches subjects 3 and 5: named once; Ole Li is named next to Ole Lien.
    const QStringList lerere = tekster(d, QStringLiteral("Lerernavn"));
    // The list is searched for a whole entry, so a line with the same name twice would not match.
    // The joined list is shown on failure.
    QVERIFY2(lerere.contains(QStringLiteral("Lars Lærersen")), qPrintable(lerere.join(u'|')));
    // "Ole Li" is the beginning of "Ole Lien", so dropping repeated names by a substring search
    // would lose him.
    QVERIFY(lerere.contains(QStringLiteral("Ole Lien, Ole Li")));
    // One printed line each: the autumn remark, then the spring remark; a spring remark alone.
    QCOMPARE(tekster(d, QStringLiteral("Merknad")),
             QStringList({"1. term.: Flink i timene.", "2. term.: Arbeider godt.",
                          "2. term.: Mye borte."}));
}

// Expected columns by school year and AktivPedagogikk. An empty samisk means that the column has
// no field, "-" in samiskMerknad means that the remark item is not in the report at all, and an
// empty trosLerere means that neither religion title may stand among the teacher lines.
void TestKarakterprotokoll::columnsFollowTheSchoolYear_data() {
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QString>("pedagogikk");
    QTest::addColumn<QString>("religion");
    QTest::addColumn<QString>("samisk");
    QTest::addColumn<QString>("samiskMerknad");
    QTest::addColumn<QString>("karriere");
    QTest::addColumn<QString>("engelsk");
    QTest::addColumn<QString>("trosLerere"); // the religion line of the teacher attachment
    QTest::newRow("2007-2008") << "2007-2008"
                               << "g"
                               << "1-H"
                               << "149-H"
                               << "(ikke aktuelt for 2008-09)"
                               << "121-H"
                               << "12-H"
                               << "";
    // The one row where the Sami column has no field. The remark item is there in this year and
    // the year before, but gone in the 2010-2011 row.
    QTest::newRow("2008-2009") << "2008-2009"
                               << "g"
                               << "135-H"
                               << ""
                               << "(ikke aktuelt for 2008-09)"
                               << "137-H"
                               << "12-H"
                               << "";
    QTest::newRow("2010-2011") << "2010-2011"
                               << "g"
                               << "135-H"
                               << "149-H"
                               << "-"
                               << "137-H"
                               << "12-H"
                               << "";
    // Here the religion column already differs from 2010-2011, 164-H against 135-H, while English
    // is still 12-H.
    QTest::newRow("2016-2017 Montessori") << "2016-2017"
                                          << "m"
                                          << "164-H"
                                          << "166-H"
                                          << "-"
                                          << "137-H"
                                          << "12-H"
                                          << "Religion, livssyn og etikk";
    // This row and the next share the year and differ only in pedagogy: religion is 162-H against
    // 164-H, English 237-H against 245-H, and the teacher line has another title.
    QTest::newRow("2022-2023") << "2022-2023"
                               << "g"
                               << "162-H"
                               << "166-H"
                               << "-"
                               << "137-H"
                               << "237-H"
                               << "Kristendom, religion, livssyn og etikk";
    QTest::newRow("2022-2023 Montessori") << "2022-2023"
                                          << "m"
                                          << "164-H"
                                          << "166-H"
                                          << "-"
                                          << "137-H"
                                          << "245-H"
                                          << "Religion, livssyn og etikk";
}

void TestKarakterprotokoll::columnsFollowTheSchoolYear() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, ar);
    QFETCH(QString, pedagogikk);
    QFETCH(QString, religion);
    QFETCH(QString, samisk);
    QFETCH(QString, samiskMerknad);
    QFETCH(QString, karriere);
    QFETCH(QString, engelsk);
    QFETCH(QString, trosLerere);
    // Gives teacher 9303 subjects 94 and 95 in the class on top of the fixture, for the check of
    // the religion line in the teacher attachment. The rows up to 2010-2011 expect no such line
    // even with these records present.
    Skole skole(engine, kMappe,
                {QStringLiteral("INSERT INTO LererAr (KlasseId, LererId, FagId, SkoleId) VALUES "
                                "(9001, 9303, 94, 1)"),
                 QStringLiteral("INSERT INTO LererAr (KlasseId, LererId, FagId, SkoleId) VALUES "
                                "(9001, 9303, 95, 1)")});
    // Must be set before lag: the Utvalg carries no pedagogy, so this global is all that separates
    // the two 2022-2023 rows.
    AktivPedagogikk = pedagogikk;
    auto skjema = lag(QStringLiteral("TRapp_073"), utvalg(ar));
    QCOMPARE(felt(skjema.get(), QStringLiteral("dtxtRLE_H")), religion);
    QCOMPARE(felt(skjema.get(), QStringLiteral("dtxtRLE_Samisk_H")), samisk);
    // findItem gives null when the item is absent. Mapping that to "-" keeps a removed item apart
    // from one with empty text.
    ReportItem* merknad = RapportAv(skjema.get())->findItem(QStringLiteral("lblRLE_Samisk3"));
    QCOMPARE(merknad ? merknad->text() : QStringLiteral("-"), samiskMerknad);
    QCOMPARE(felt(skjema.get(), QStringLiteral("dtxtUtdanningsvalg_H")), karriere);
    QCOMPARE(felt(skjema.get(), QStringLiteral("dtxtEngSkr_H")), engelsk);
    // The optional-subject page belongs to 2007-2008 only.
    QCOMPARE(side(skjema.get(), QStringLiteral("Side12")) != nullptr, ar == "2007-2008");
    const QStringList fag = tekster(dump(skjema.get()), QStringLiteral("FagTittel"));
    const QStringList tros{QStringLiteral("Religion, livssyn og etikk"),
                           QStringLiteral("Kristendom, religion, livssyn og etikk")};
    // Checks both titles in each row: the expected one must be there and the other must not. With
    // an empty trosLerere the right side is false for both, so neither may appear.
    for (const QString& t : tros)
        QCOMPARE(fag.contains(t), t == trosLerere);
}

// Empty absence columns on request; no grade-remark page without remarks even when asked; no
// Christianity field when the school shows none of those subjects.
void TestKarakterprotokoll::optionsAndEmptyChoices() {
    QFETCH_GLOBAL_ENGINE(engine);
    // Clears the remarks and hides the subjects for the whole database, so whatever is left out
    // below follows from the data and the choices, not from the class picked.
    Skole skole(engine, kMappe,
                {QStringLiteral("UPDATE ElevKarakter SET LererMerknad = NULL"),
                 QStringLiteral("UPDATE FagVis SET Vis = FALSE")});
    auto skjema = lag(QStringLiteral("TRapp_073"), utvalg(AktivtSkoleAr, true, true));
    const QString d = dump(skjema.get());
    // Two empty strings, not an empty list: the pupil lines still print, only their absence is
    // blank.
    QCOMPARE(tekster(d, QStringLiteral("Term1Frav")), QStringList({"", ""}));
    QCOMPARE(tekster(d, QStringLiteral("SumFrav")), QStringList({"", ""}));
    QVERIFY(!side(skjema.get(), QStringLiteral("Side14")));
    // Leaving out the remark page must not take the teacher attachment with it.
    QVERIFY(d.contains(QStringLiteral("Vedlegg: Lærere")));
    // A null QString equals an empty one, so this accepts an empty field text of either kind. The
    // reference class prints a grade in this field.
    QCOMPARE(felt(skjema.get(), QStringLiteral("dtxtKRL_V")), QString());
}

// For adults the class line names final grades only when year 10 and term V come together. Year 10
// in term H and year 9 in term V both give term grades, and the primary school prints its year
// instead.
void TestKarakterprotokoll::coverAndCaptionsBySchoolTypeAndForm_data() {
    QTest::addColumn<QString>("skoletype");
    QTest::addColumn<QString>("malform");
    QTest::addColumn<int>("trinn");
    QTest::addColumn<QString>("termin");
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QString>("klasselinje");
    QTest::addColumn<QString>("skoletypelinje");
    QTest::addColumn<QString>("oppforsel");
    QTest::newRow("primary school") << "GR"
                                    << "BM" << 10 << "V"
                                    << "2010-2011"
                                    << "for 10. klasse"
                                    << "for elever i grunnskolen"
                                    << "Oppførsel";
    QTest::newRow("adult, final") << "VO"
                                  << "BM" << 10 << "V"
                                  << "2010-2011"
                                  << "for avgangskarakterer"
                                  << "for deltakere/privatister"
                                  << "Oppførsel";
    QTest::newRow("adult, autumn") << "VO"
                                   << "BM" << 10 << "H"
                                   << "2010-2011"
                                   << "for terminkarakterer"
                                   << "for deltakere/privatister"
                                   << "Oppførsel";
    QTest::newRow("adult, Nynorsk, year 9") << "VO"
                                            << "NN" << 9 << "V"
                                            << "2010-2011"
                                            << "for terminkarakterar"
                                            << "for deltakarar/privatistar"
                                            << "Åtferd";
    // This row and the next differ in the year alone: the Nynorsk behaviour caption is "Åtferd"
    // through 2023-2024 and "Oppførsel" from 2024-2025, the same word as in Bokmål.
    QTest::newRow("Nynorsk 2023-2024") << "GR"
                                       << "NN" << 10 << "V"
                                       << "2023-2024"
                                       << "for 10. klasse"
                                       << "for elevar i grunnskolen"
                                       << "Åtferd";
    QTest::newRow("Nynorsk 2024-2025") << "GR"
                                       << "NN" << 10 << "V"
                                       << "2024-2025"
                                       << "for 10. klasse"
                                       << "for elevar i grunnskolen"
                                       << "Oppførsel";
}

void TestKarakterprotokoll::coverAndCaptionsBySchoolTypeAndForm() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, skoletype);
    QFETCH(QString, malform);
    QFETCH(int, trinn);
    QFETCH(QString, termin);
    QFETCH(QString, ar);
    QFETCH(QString, klasselinje);
    QFETCH(QString, skoletypelinje);
    QFETCH(QString, oppforsel);
    // The inputs come by three ways: school type and year level through the database, written form
    // and term through globals, and the school year through the Utvalg. The first two must be in
    // place before lag builds the form.
    Skole skole(engine, kMappe,
                {QStringLiteral("UPDATE Skole SET SkoleType = '%1' WHERE Id = 1").arg(skoletype),
                 QStringLiteral("UPDATE Klasse SET KlasseTrinn = %1 WHERE Id = 9001").arg(trinn)});
    AktivMalform = malform;
    AktivTermin = termin;
    auto skjema = lag(QStringLiteral("TRapp_073"), utvalg(ar));
    Report* rapport = RapportAv(skjema.get());
    QCOMPARE(rapport->findItem(QStringLiteral("lblKlassetrinn"))->text(), klasselinje);
    QCOMPARE(rapport->findItem(QStringLiteral("lblSkoletype1"))->text(), skoletypelinje);
    QCOMPARE(rapport->findItem(QStringLiteral("lblOppforsel1"))->text(), oppforsel);
}

// fag is the middle part of the item names: "NorskTegn" leads to lblNorskTegn1 for the title and
// lbldtxtNorskTegn_H for the term title below it.
void TestKarakterprotokoll::longTitlesTurnInTheirColumns_data() {
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("fag");
    QTest::addColumn<QString>("tittel");
    QTest::newRow("Bokmål") << "BM"
                            << "NorskTegn"
                            << "Norsk tegnspråk";
    QTest::newRow("Nynorsk, a longer title") << "NN"
                                             << "NorskTegn"
                                             << "Norsk teiknspråk";
    // The whole title is expected in the single item lblDrama1, not shared between two lines.
    QTest::newRow("two title lines") << "BM"
                                     << "Drama"
                                     << "Drama og rytmikk";
}

// A subject title longer than its columns turns a quarter above the term titles and keeps a
// readable size; every text of the pages stays whole and apart.
void TestKarakterprotokoll::longTitlesTurnInTheirColumns() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, malform);
    QFETCH(QString, fag);
    QFETCH(QString, tittel);
    Skole skole(engine, kMappe);
    AktivMalform = malform;
    auto skjema = lag(QStringLiteral("TRapp_073"), utvalg(QStringLiteral("2010-2011")));
    // Rotation, final font size and position are read from placed items, so the document is
    // generated here instead of dumped as text.
    const ReportDocument d = ReportEngine::generate(*RapportAv(skjema.get()));
    // An empty list means that the paper check has nothing to report on any page, not just on the
    // one with the title.
    QCOMPARE(Papirkontroll::funn(d), QStringList());
    const QVector<int> sider = d.pagesWithText(tittel);
    // QCOMPARE leaves the test when it fails, so this size check must stand before sider[0]. The
    // checks on t and term guard their first elements in the same way.
    QCOMPARE(sider.size(), 1);
    const ReportPage& side = d.page(sider[0]);
    const QVector<PlacedItem> t = side.itemsNamed(QStringLiteral("lbl") + fag + u'1');
    QCOMPARE(t.size(), 1);
    QCOMPARE(t[0].text, tittel);
    QCOMPARE(t[0].rotation, 90);
    // The title may be set smaller to fit, but not below 6 points.
    QVERIFY(t[0].font.pointSizeF() >= 6);
    const QVector<PlacedItem> term = side.itemsNamed(QStringLiteral("lbldtxt") + fag + "_H");
    QCOMPARE(term.size(), 1);
    // Positions grow downwards, so the title has to end where the term title starts or higher. The
    // 0.01 absorbs rounding: with a top at 20.00, a bottom of 20.01 still passes.
    QVERIFY(t[0].rect.bottom() <= term[0].rect.top() + 0.01);
}
