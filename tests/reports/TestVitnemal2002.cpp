/*
 * Prints the diplomas TRapp_038 and TRapp_050 and the explanation sheet TRapp_051 from a test
 * school and compares the texts with the expected ones. A test makes the Skole object first, then
 * sets AktivtSkoleAr where the year matters, builds the selection, makes the form by class name
 * and reads the controls from a text dump. The order matters, because the selection keeps the year
 * it was built with. Texts come in print order: for a control printed once per pupil, index 0 is
 * Berg and index 1 is Vik. Only samiGrades works without a school, calling the text function
 * directly.
 */
#include "TestVitnemal2002.h"

#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestProtokollhjelp.h"
#include "core/shared/UDataDef.h"
#include "platform/report/ReportEngine.h"
#include "reports/RappSkjema.h"
#include "reports/Registrering.h"
#include "reports/Vitnemal2002.h"
#include "reports/Vitnemal2002Samisk.h"

#include <QTest>

SKOLE_TEST(TestVitnemal2002);

namespace {

// The Sami forms TRapp_050 and TRapp_051 are tested on this fixture too, so a change to its data
// for one form can alter the expected texts of the others.
const QString kMappe = QStringLiteral("TRapp_038");

// The default elevAr of 0 means that no pupil is chosen. Together with enkeltElev it gives the
// case where one pupil is ticked but none picked, which onePupilTickedWithoutPupilPrintsTheClass
// relies on.
Utvalg vitnemalsvalg(bool enkeltElev, int elevAr = 0, bool midtstill = false) {
    return Protokolltest::vitnemalsvalg(enkeltElev, elevAr, midtstill,
                                        QStringLiteral("  Bygda, 20. juni 2007 "));
}

// The form that lag returns is a temporary owned by its smart pointer. It lives until the end of
// the full expression, so the raw pointer is valid while dump runs, and only the finished text
// leaves the function.
QString diplom(const Utvalg& u) {
    return Protokolltest::dump(Protokolltest::lag(QStringLiteral("TRapp_038"), u).get());
}

// Gives the text of the i-th control with this name, counted through the whole dump. value()
// returns an empty string past the end, so a missing control and an empty one look alike here;
// tests that must tell them apart compare the whole list from tekster instead.
QString en(const QString& dump, const QString& navn, int i = 0) {
    return Protokolltest::tekster(dump, navn).value(i);
}

// Small bilingual stand-ins for the Sami templates.
const QStringList kSamiskeMaler{
    QStringLiteral("DELETE FROM Tekst WHERE Id IN (30, 31, 32, 33, 34)"),
    QStringLiteral("INSERT INTO Tekst (Id, TekstBM, TekstNN) VALUES (30, '<p>[Elevnavn], [Ar], "
                   "[Skolenavn], [Kommune]</p><p>[Kar1]</p><p>[Kar35]</p><p>[Kar51]</p><p>"
                   "[Kar3]</p>', '<p>NN</p>')"),
    QStringLiteral("INSERT INTO Tekst (Id, TekstBM, TekstNN) VALUES (31, '<p>[Elevnavn] "
                   "[Ar]</p><p>[Fag1] | [Form1] | [Prove1]</p><p>[Fag2] | [Form2] | "
                   "[Prove2]</p><p>[Fag3] | [Form3] | [Prove3]</p><p>[Kar47]</p><p>"
                   "[ProsjektTema]</p>', '<p>NN</p>')"),
    QStringLiteral("INSERT INTO Tekst (Id, TekstBM, TekstNN) VALUES (34, '<p>Čilgehus [Ar]</p>', "
                   "'<p>NN</p>')")};

// Gives one string per page with the texts of the named control joined by line breaks. A page
// without the control still adds an empty string, which keeps the index equal to the page's place
// in the dump. The split is on the bare text "page ", so fixture texts must not contain it.
QStringList rikeSider(const QString& dump, const QString& navn) {
    QStringList ut;
    for (const QString& side : dump.split(QStringLiteral("page "), Qt::SkipEmptyParts))
        ut << Protokolltest::tekster(side, navn).join(u'\n');
    return ut;
}

} // namespace

// These rows are global data: Qt Test repeats each test for every engine row, and a test with its
// own rows runs for each combination. samiGrades is repeated as well, although it never fetches
// the engine.
void TestVitnemal2002::initTestCase_data() {
    TestDb::addEngineRows();
}

// The tests ask for forms by class names such as "TRapp_038", so the reports are registered once,
// before the first form is made.
void TestVitnemal2002::initTestCase() {
    RegistrerRapporter();
}

// Qt Test calls this after each data row, also when a failed QCOMPARE has left the test early.
// Resetting here rather than at the end of a test keeps an assigned school year from reaching the
// next one.
void TestVitnemal2002::cleanup() {
    NullstillGlobaleData();
}

void TestVitnemal2002::firstPageCaptionsAndGrades() {
    QFETCH_GLOBAL_ENGINE(engine);
    Protokolltest::Skole skole(engine, kMappe);
    AktivtSkoleAr = QStringLiteral("2006-2007");
    const QString dump = diplom(vitnemalsvalg(false));
    // Berg and Vik, two pages each.
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("Navn1")),
             QStringList({QStringLiteral("Kari Berg"), QStringLiteral("Nils Vik")}));
    QCOMPARE(en(dump, QStringLiteral("Fodselsnr1")), QStringLiteral("040391 12345"));
    // The introduction wraps onto two lines, the note mark last.
    const QStringList innledning = Protokolltest::tekster(dump, QStringLiteral("rtInnledning"));
    // The first two entries are Berg's two lines. Joining them with a blank makes the comparison
    // independent of where the line breaks, as long as there are exactly two lines.
    QCOMPARE(innledning.mid(0, 2).join(u' '),
             QStringLiteral("har i 2007 som elev ved %1, Bygdekommune kommune, gjennomgått "
                            "grunnskolen etter Friskolelova av 4. juli 2003. 1)")
                 .arg(AktivtSkolenavn));
    // The Nynorsk pupil's column title and conduct caption follow his form; the introduction
    // stays the same.
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("lblAtferd")),
             QStringList({QStringLiteral("Atferd"), QStringLiteral("Åtferd")}));
    QVERIFY(en(dump, QStringLiteral("rtKaraktertittel"), 1)
                .startsWith(QStringLiteral("Standpunktkarakterar")));
    // With two lines per pupil, index 2 is where Vik's introduction begins. Only the first line of
    // each pupil is compared here.
    QCOMPARE(innledning.value(2), innledning.value(0));
    // Captions of the subjects valid this year, in each pupil's form, with note marks; a
    // subject no longer valid leaves its row empty; names are printed as stored.
    QCOMPARE(en(dump, QStringLiteral("rtfLedetekstNorskHSkr"), 1),
             QStringLiteral("Norsk hovudmål, skriftleg"));
    QCOMPARE(en(dump, QStringLiteral("rtfLedetekst_EngelskMuntl")),
             QStringLiteral("Engelsk & muntlig"));
    QVERIFY(en(dump, QStringLiteral("rtfLedetekst_SamiskSkr"))
                .startsWith(QStringLiteral("Samisk, skriftlig 5)")));
    QCOMPARE(en(dump, QStringLiteral("rtfLedetekst_KRL")), QString());
    // A subject valid from the register's start ("-") up to this year.
    QCOMPARE(en(dump, QStringLiteral("rtfLedetekst_Natur")), QStringLiteral("Natur- og miljøfag"));
    // Naturfag's field of 2006-2007 fills the Natur- og miljøfag row; missing grades print
    // dashes, not another pupil's.
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("lblKar18")),
             QStringList({QStringLiteral("5 - fem"), QStringLiteral("-----")}));
    // The word after the number follows the pupil's form, "fire" for Berg and the Nynorsk "ein"
    // for Vik, and a remark is added after a comma.
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("lblKar1")),
             QStringList({QStringLiteral("4 - fire, god innsats"), QStringLiteral("1 - ein")}));
    QCOMPARE(en(dump, QStringLiteral("lblKar3")), QStringLiteral("-----"));
    // The two controls must show the same text. Equality alone would also hold if both were empty,
    // so the next check pins the text itself.
    QCOMPARE(en(dump, QStringLiteral("lblKar35_1")), en(dump, QStringLiteral("lblKar35_2")));
    QCOMPARE(en(dump, QStringLiteral("lblKar35_1")), QStringLiteral("Andrespråk"));
    // Each pupil has just one of the two conduct grades, Berg in field 51 and Vik in field 52. The
    // opposite dashes show that neither the fields nor the pupils are mixed up.
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("lblKar51")),
             QStringList({QStringLiteral("God"), QStringLiteral("-----")}));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("lblKar52")),
             QStringList({QStringLiteral("-----"), QStringLiteral("Nokså god")}));
    QCOMPARE(en(dump, QStringLiteral("Godkjent1")),
             QStringLiteral("Formularet er godkjent av Utdanningsdirektoratet"));
    // The list itself must be empty, meaning that no such control is printed. Reading it through
    // en would accept a control with an empty text as well.
    QVERIFY(Protokolltest::tekster(dump, QStringLiteral("lblIkkeGyldig1")).isEmpty());
}

// The rows lie on each side of the change between 2002-2003 and 2003-2004: before it two names are
// joined with "og" under "Klassestyrer", after it one name stands under "Kontaktlærer". The
// approval text is the same in both, unlike the one firstPageCaptionsAndGrades expects for
// 2006-2007.
void TestVitnemal2002::secondPageExamsAndTeacher_data() {
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QString>("lerer");
    QTest::addColumn<QString>("lererTekst");
    QTest::addColumn<QString>("godkjent");
    QTest::newRow("class teachers in 2002-2003")
        << "2002-2003"
        << "Lars Lærersen og Siv Styrer"
        << "Klassestyrer"
        << "Formularet er godkjent av Utdannings- og forskningsdepartementet";
    QTest::newRow("contact teacher from 2003-2004")
        << "2003-2004"
        << "Lars Lærersen"
        << "Kontaktlærer"
        << "Formularet er godkjent av Utdannings- og forskningsdepartementet";
}

void TestVitnemal2002::secondPageExamsAndTeacher() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, ar);
    QFETCH(QString, lerer);
    QFETCH(QString, lererTekst);
    QFETCH(QString, godkjent);
    Protokolltest::Skole skole(engine, kMappe);
    AktivtSkoleAr = ar;
    const QString dump = diplom(vitnemalsvalg(false));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("Lerer")).value(0), lerer);
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("LererTekst")).value(0), lererTekst);
    QCOMPARE(en(dump, QStringLiteral("Godkjent2")), godkjent);
    // The title carries the year in which the school year ends: mid(5) skips "2002-" in
    // "2002-2003" and leaves "2003".
    QCOMPARE(en(dump, QStringLiteral("lblTittel2")), QStringLiteral("VITNEMÅL ") + ar.mid(5));
    // Four exams: the first three in field order are printed, the fourth is left out.
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("lblEksamenFagnavn1")),
             QStringList({QStringLiteral("Gammelt fag"), QStringLiteral("Norsk hovudmål")}));
    QCOMPARE(en(dump, QStringLiteral("lblEksamenFagnavn2")), QStringLiteral("Norsk hovedmål"));
    QCOMPARE(en(dump, QStringLiteral("lblEksamenType2")), QStringLiteral("Skriftlig"));
    QCOMPARE(en(dump, QStringLiteral("lblEksamenKar2")), QStringLiteral("5 - fem"));
    QCOMPARE(en(dump, QStringLiteral("lblEksamenFagnavn3")), QStringLiteral("Engelsk & muntlig"));
    QCOMPARE(en(dump, QStringLiteral("lblEksamenType3")), QStringLiteral("Muntlig"));
    QVERIFY(!dump.contains(QStringLiteral("Natur- og miljøfag | ")));
    // Vik's "?" exam prints an empty grade; his other rows stay dashed.
    QCOMPARE(en(dump, QStringLiteral("lblEksamenKar1"), 1), QString());
    QCOMPARE(en(dump, QStringLiteral("lblEksamenFagnavn2"), 1), QStringLiteral("-----"));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("lblTilvalgsfagNavn")),
             QStringList({QStringLiteral("Tysk"), QStringLiteral("-----")}));
    QCOMPARE(en(dump, QStringLiteral("lblTilvalgsfagSkriftlig")), QStringLiteral("4 - fire"));
    // Vik's theme is an empty string in the list, so the control is printed for him without text,
    // whereas a missing elective name prints dashes.
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("Tema")),
             QStringList({QStringLiteral("Vann"), QString()}));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("lblMuntlig")),
             QStringList({QStringLiteral("Muntlig"), QStringLiteral("Munnleg")}));
    QCOMPARE(en(dump, QStringLiteral("Merknad")), QStringLiteral("Har vært elevrådsleder."));
    // vitnemalsvalg passes the place and date with blanks at both ends, so this also checks that
    // they are trimmed.
    QCOMPARE(en(dump, QStringLiteral("StedDato")), QStringLiteral("Bygda, 20. juni 2007"));
    QCOMPARE(en(dump, QStringLiteral("Rektor")), QStringLiteral("Randi Rektorsen"));
}

void TestVitnemal2002::onePupilTickedWithoutPupilPrintsTheClass() {
    QFETCH_GLOBAL_ENGINE(engine);
    Protokolltest::Skole skole(engine, kMappe);
    AktivtSkoleAr = QStringLiteral("2007-2008");
    QCOMPARE(Protokolltest::tekster(diplom(vitnemalsvalg(true)), QStringLiteral("Navn1")).size(),
             2);
    // 9202 is Vik's pupil-year id, so now only his diploma is left. The last argument ticks
    // centred grades, which the final check on lblKar1 belongs to.
    const QString dump = diplom(vitnemalsvalg(true, 9202, true));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("Navn2")),
             QStringList({QStringLiteral("Nils Vik")}));
    // After 2006-2007 the page says it is not valid for the year.
    QCOMPARE(en(dump, QStringLiteral("lblIkkeGyldig1")),
             QStringLiteral("Ikke gyldig som vitnemål for skoleåret 2007-2008"));
    QVERIFY(dump.contains(QStringLiteral("| lblKar1 | Text |")));
}

// Columns are the field number, the stored grade, its remark and the expected text. The field
// decides how a value is read: "1" in field 35 gives the mother tongue caption, not a number. For
// "FD" the remark holds the date and is built into the sentence. The expected texts are HTML, so
// "&" and "<x>" from the data come out escaped, while the markup of the "FD" text itself stays.
void TestVitnemal2002::samiGrades_data() {
    QTest::addColumn<int>("felt");
    QTest::addColumn<QString>("karakter");
    QTest::addColumn<QString>("merknad");
    QTest::addColumn<QString>("trykt");
    QTest::newRow("number with remark") << 1 << "4"
                                        << "god & flink"
                                        << "4 - njeallje/fire, god &amp; flink";
    // 7 has no word to go with it, so the text ends after the dash and the blank; the trailing
    // blank is part of the expected value.
    QTest::newRow("number without word") << 1 << "7"
                                         << ""
                                         << "7 - ";
    QTest::newRow("mother tongue") << 35 << "1"
                                   << ""
                                   << "Vuosttašgiellan/Førstespråk";
    QTest::newRow("conduct") << 52 << "Lg"
                             << ""
                             << "Unnán buorre/Lite god";
    QTest::newRow("followed from") << 3 << "FD"
                                   << "01.03.2005"
                                   << "Čuvvon oahpahusa 01.03.2005 rájes/<br><b>Fulgt "
                                      "undervisningen fra 01.03.2005</b>";
    QTest::newRow("exempt") << 3 << "F"
                            << ""
                            << "Beassan/Fritatt";
    QTest::newRow("unknown as stored") << 3 << "<x>"
                                       << ""
                                       << "&lt;x&gt;";
}

void TestVitnemal2002::samiGrades() {
    QFETCH(int, felt);
    QFETCH(QString, karakter);
    QFETCH(QString, merknad);
    QFETCH(QString, trykt);
    QCOMPARE(SamiskKarakterTekst(felt, karakter, merknad), trykt);
}

// The extra SQL replaces the stored templates before the form is made: text 30 gives the first
// page and text 31 the second. Their Nynorsk column holds just "NN", so a page built from it would
// show up at once in the comparison.
void TestVitnemal2002::samiDiplomaMergesBilingualTemplates() {
    QFETCH_GLOBAL_ENGINE(engine);
    Protokolltest::Skole skole(engine, kMappe, kSamiskeMaler);
    AktivtSkoleAr = QStringLiteral("2006-2007");
    const QString dump = Protokolltest::dump(
        Protokolltest::lag(QStringLiteral("TRapp_050"), vitnemalsvalg(false)).get());
    // Two pupils with two pages each give four entries: 0 and 1 are Berg's, 2 and 3 are Vik's.
    const QStringList sider = rikeSider(dump, QStringLiteral("rtMal"));
    QCOMPARE(sider.size(), 4);
    QCOMPARE(sider[0], QStringLiteral("Kari Berg, 2007, %1, Bygdekommune\n4 - njeallje/fire, god "
                                      "innsats\nNubbingielan/Andrespråk\nBuorre/God\n-----")
                           .arg(AktivtSkolenavn));
    // Exams with the Sami subject name first (subject 3 is plain "Norsk"), the stored name
    // printed as stored; the always-Bokmål template serves the Nynorsk pupil as well.
    QCOMPARE(sider[1], QStringLiteral("Kari Berg 2007\nRisttalašvuođa-, oskku- ja "
                                      "eallinoainnumáhttu/\nGammelt fag | Njálmmálaš/Muntlig | 6 - "
                                      "guhtta/seks\nDárogiella/Norsk | Čálalaš/Skriftlig | 5 - "
                                      "vihtta/fem\nEngelasgiella/Engelsk & muntlig | "
                                      "Njálmmálaš/Muntlig | 3 - golbma/tre\nTysk\nVann"));
    // Vik's exam with the "?" grade leaves nothing after the last bar, while an exam row he does
    // not use gets dashes in all three places. Only the beginning is compared, so the rest of the
    // page is left open.
    QVERIFY(sider[3].startsWith(QStringLiteral("Nils Vik 2007\nDárogiella/Norsk | "
                                               "Čálalaš/Skriftlig |\n----- | ----- | -----")));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("LererTekst")).value(0),
             QStringLiteral("Gulahallanoahpaheaddji/Kontaktlærer"));
    // Index 1 is the second page of the first pupil. The count is "2 av 2" and not "2 av 4",
    // because pages are numbered within each diploma.
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("SideAv")).value(1),
             QStringLiteral("2. siidu 2 siiddus/Side 2 av 2"));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("Godkjent")).value(0),
             QStringLiteral("Oahpahusdirektoráhtta lea dohkkehan lávadaga/Formularet er godkjent "
                            "av Utdanningsdirektoratet"));
}

// The selection is empty, so the year can only come from AktivtSkoleAr, and "2004-2005" prints as
// 2005 where template 34 has [Ar].
void TestVitnemal2002::samiExplanationSheet() {
    QFETCH_GLOBAL_ENGINE(engine);
    Protokolltest::Skole skole(engine, kMappe, kSamiskeMaler);
    AktivtSkoleAr = QStringLiteral("2004-2005");
    QCOMPARE(
        Protokolltest::tekster(
            Protokolltest::dump(Protokolltest::lag(QStringLiteral("TRapp_051"), Utvalg()).get()),
            QStringLiteral("rtForklaring")),
        QStringList({QStringLiteral("Čilgehus 2005")}));
}

// Both diplomas print the school year the selection was made for, not the one the program has
// moved on to since: 2006-2007 needs no "Ikke gyldig …", 2010-2011 would.
void TestVitnemal2002::selectionsSchoolYearPrints_data() {
    // navn is the control to search, since the two reports show the year in different places:
    // TRapp_038 in the title of the second page, TRapp_050 inside the merged template text.
    QTest::addColumn<QString>("klasse");
    QTest::addColumn<QString>("navn");
    QTest::addColumn<QString>("forventet");
    QTest::newRow("38") << QStringLiteral("TRapp_038") << QStringLiteral("lblTittel2")
                        << QStringLiteral("VITNEMÅL 2007");
    QTest::newRow("50") << QStringLiteral("TRapp_050") << QStringLiteral("rtMal")
                        << QStringLiteral("Kari Berg 2007");
}

void TestVitnemal2002::selectionsSchoolYearPrints() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, klasse);
    QFETCH(QString, navn);
    QFETCH(QString, forventet);
    Protokolltest::Skole skole(engine, kMappe, kSamiskeMaler);
    AktivtSkoleAr = QStringLiteral("2006-2007");
    // The selection must be built before the global year is moved on, and the form made after it.
    // With any other order both would have the same year, and the test could not tell which one
    // the report reads.
    const Utvalg u = vitnemalsvalg(false);
    AktivtSkoleAr = QStringLiteral("2010-2011");
    const QString dump = Protokolltest::dump(Protokolltest::lag(klasse, u).get());
    QVERIFY2(!dump.contains(QStringLiteral("skoleåret 2010-2011")), qPrintable(dump));
    // The texts are joined and searched, because the expected one may stand on any page and be
    // only a part of the control's text. The dump is shown on failure.
    QVERIFY2(Protokolltest::tekster(dump, navn).join(u'\n').contains(forventet), qPrintable(dump));
}

// "Tosidig utskrift" makes both diplomas two-sided; cleared, they print one-sided.
void TestVitnemal2002::tosidig() {
    QFETCH_GLOBAL_ENGINE(engine);
    Protokolltest::Skole skole(engine, kMappe, kSamiskeMaler);
    for (const QString& klasse : {QStringLiteral("TRapp_038"), QStringLiteral("TRapp_050")})
        for (bool tosidig : {true, false}) {
            // Built by hand because the shared helper has no parameter for chkDuplex. The other
            // choices stay fixed, so a change in the result can only come from that box or the
            // report class.
            const Utvalg u = Utvalg::Bygger(QStringLiteral("Vitnemal"), AktivtSkoleAr,
                                            QStringLiteral("V"), Malform::Bokmal)
                                 .oppslag(QStringLiteral("VelgKlasse"), 9001, QStringLiteral("10A"))
                                 .avkrysning(QStringLiteral("chkEnkeltElev"), false)
                                 .oppslag(QStringLiteral("VelgElev"), QVariant(), QString())
                                 .tekst(QStringLiteral("Dato"), QStringLiteral("Bygda"))
                                 .avkrysning(QStringLiteral("chkMidtstillKarakter"), false)
                                 .avkrysning(QStringLiteral("chkDuplex"), tosidig)
                                 .bygg();
            const std::unique_ptr<QObject> skjema = Protokolltest::lag(klasse, u);
            // QVERIFY leaves the test when there is no report, so the next line does not
            // dereference a null pointer. The form is kept in a local variable because the report
            // is fetched from it twice.
            QVERIFY(RapportAv(skjema.get()));
            QCOMPARE(ReportEngine::generate(*RapportAv(skjema.get())).twoSided(), tosidig);
        }
}
