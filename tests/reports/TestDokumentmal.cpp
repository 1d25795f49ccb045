#include "TestDokumentmal.h"

#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestProtokollhjelp.h"
#include "core/shared/UDataDef.h"
#include "reports/Dokumentmal.h"
#include "reports/Registrering.h"
#include "reports/VitnemalGammel.h"

#include <QTest>

SKOLE_TEST(TestDokumentmal);

namespace {

// Handed to each Protokolltest::Skole below, also by the tests that make TRapp_005 and TRapp_006.
const QString kMappe = QStringLiteral("TRapp_003");

// The merge rules are shown on small stand-in templates, in the school year 2010-2011.
const QStringList kStandin{
    QStringLiteral("DELETE FROM Tekst WHERE Id IN (3, 4, 5, 6, 7, 13, 14, 27)"),
    QStringLiteral(
        "INSERT INTO Tekst (Id, Kommentar, TekstBM, TekstNN) VALUES (3, 'Vitnemål Gr, 1', "
        "'<p>[Elevnavn], [Ar], [Skolenavn], [Kommune], [Lov]</p><p>Norsk: [Kar1]</p><p>Engelsk: "
        "[Kar3]</p><p>Matematikk: [Kar20]</p><p>Orden: [Kar51]</p>', '<p>NN [Elevnavn], [Ar], "
        "[Lov]</p><p>Norsk: [Kar1]</p><p>Engelsk: [Kar3]</p><p>Matematikk: [Kar20]</p>')"),
    QStringLiteral("INSERT INTO Tekst (Id, Kommentar, TekstBM, TekstNN) VALUES (4, 'Vitnemål Gr, "
                   "2', '<p>[Elevnavn] [Ar]</p><p>[Fag1] / [Form1] / [Prove1]</p><p>[Fag2] / "
                   "[Form2] / [Prove2]</p><p>[Fag3] / [Form3] / [Prove3]</p><p>Valgfag: "
                   "[Kar47]</p><p>Prosjekt: [ProsjektTema] - [ProsjektDeltema]</p>', '<p>NN "
                   "[Elevnavn] [Ar]</p><p>[Fag1] / [Form1] / [Prove1]</p><p>[Fag2] / [Form2] / "
                   "[Prove2]</p><p>Valfag: [Kar47]</p><p>Prosjekt: [ProsjektTema]</p>')"),
    QStringLiteral("INSERT INTO Tekst (Id, Kommentar, TekstBM, TekstNN) VALUES (6, 'Vitnemål "
                   "Gr-Fri, 1', '<p>[Elevnavn] [Ar] [Skolenavn] [Kommune] etter [Lov]</p>', '<p>NN "
                   "[Elevnavn] [Ar] etter [Lov]</p>')"),
    QStringLiteral("INSERT INTO Tekst (Id, Kommentar, TekstBM, TekstNN) VALUES (7, 'Vitnemål "
                   "Gr-Fri, 2', '<p>Side to [Ar]</p>', '<p>Side to NN [Ar]</p>')"),
    QStringLiteral("INSERT INTO Tekst (Id, Kommentar, TekstBM, TekstNN) VALUES (5, 'Forkl. "
                   "vitnemål Gr', '<p>Forklaring før [Ar]</p>', '<p>Forklaring NN før [Ar]</p>')"),
    QStringLiteral("INSERT INTO Tekst (Id, Kommentar, TekstBM, TekstNN) VALUES (27, 'Vitnemål Gr "
                   "Forkl 03', '<p>Forklaring [Ar]</p>', '<p>Forklaring NN [Ar]</p>')"),
    QStringLiteral("UPDATE Skole SET SkoleAr = '2010-2011' WHERE Id = 1"),
    QStringLiteral("UPDATE Klasse SET SkoleAr = '2010-2011' WHERE Id = 9001"),
    QStringLiteral("UPDATE ElevAr SET SkoleAr = '2010-2011' WHERE KlasseId = 9001"),
};

// The place and date have spaces at both ends on purpose; the diploma test expects them printed as
// "Bygda, 20. juni 2002". An elevAr of 0 means that no pupil is chosen, otherwise it is the Id of
// a row in ElevAr, such as 9202.
Utvalg vitnemalsvalg(bool enkeltElev, int elevAr = 0, bool midtstill = false) {
    return Protokolltest::vitnemalsvalg(enkeltElev, elevAr, midtstill,
                                        QStringLiteral("  Bygda, 20. juni 2002 "));
}

// The lines of rich-text item `navn` on each page of a dump, a page's lines joined by "\n".
QStringList sider(const QString& dump, const QString& navn = QStringLiteral("rtMal")) {
    QStringList ut;
    const QStringList deler = dump.split(QStringLiteral("page "), Qt::SkipEmptyParts);
    for (const QString& side : deler)
        ut << Protokolltest::tekster(side, navn).join(u'\n');
    return ut;
}

// The merged templates of a made diploma, page by page.
QStringList maler(const QString& klasse, const Utvalg& u) {
    const auto skjema = Protokolltest::lag(klasse, u);
    return sider(Protokolltest::dump(skjema.get()));
}

} // namespace

// These rows form Qt Test's global data: a test that fetches the engine runs once for each of
// them, and for each of its own rows if it has a data function.
void TestDokumentmal::initTestCase_data() {
    TestDb::addEngineRows();
}

void TestDokumentmal::initTestCase() {
    RegistrerRapporter();
}

// Runs after every test and data row. The tests rely on it for global state, since the one that
// changes AktivtSkoleAr does not set it back itself.
void TestDokumentmal::cleanup() {
    NullstillGlobaleData();
}

// Each row gives its values in the order of the columns. The field number is the one in the
// placeholder, so field 1 is what [Kar1] prints, and the same grade can read differently from
// field to field.
void TestDokumentmal::printedGrades_data() {
    QTest::addColumn<int>("felt");
    QTest::addColumn<QString>("karakter");
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("merknad");
    QTest::addColumn<QString>("trykt");
    QTest::newRow("number with remark") << 1 << "4"
                                        << "BM"
                                        << "god innsats"
                                        << "4 - fire, god innsats";
    QTest::newRow("one in Nynorsk") << 1 << "1"
                                    << "NN"
                                    << ""
                                    << "1 - ein";
    QTest::newRow("one in Bokmål") << 1 << "1"
                                   << "BM"
                                   << ""
                                   << "1 - en";
    // A number with no word keeps the separator and its trailing space, while the zero in the next
    // row gets no separator at all.
    QTest::newRow("number without word") << 1 << "7"
                                         << "BM"
                                         << ""
                                         << "7 - ";
    QTest::newRow("zero as stored") << 1 << "0"
                                    << "BM"
                                    << ""
                                    << "0";
    // For FD the remark is the date and becomes part of the sentence, instead of following a comma
    // as "god innsats" does after a number.
    QTest::newRow("FD with date") << 3 << "FD"
                                  << "BM"
                                  << "01.03.2002"
                                  << "Fulgt undervisningen fra 01.03.2002";
    QTest::newRow("FD Nynorsk") << 3 << "FD"
                                << "NN"
                                << "01.03.2002"
                                << "Følgt undervisninga frå 01.03.2002";
    QTest::newRow("exempt Nynorsk") << 3 << "F"
                                    << "NN"
                                    << ""
                                    << "Friteken";
    QTest::newRow("absence") << 3 << "GF"
                             << "BM"
                             << ""
                             << "Stort gyldig fravær";
    QTest::newRow("not met Nynorsk") << 3 << "IM"
                                     << "NN"
                                     << ""
                                     << "Ikkje møtt";
    // A code with no wording is printed unchanged, so an odd value in the register stays visible.
    QTest::newRow("unknown code") << 3 << "X"
                                  << "BM"
                                  << ""
                                  << "X";
    // In field 35 the number is a code with a wording of its own, not a grade: "2" gives
    // "Andrespråk" and not a numeral with its word. The next row shows that "F" has no special
    // meaning here, though field 3 turns it into "Friteken".
    QTest::newRow("mother tongue") << 35 << "2"
                                   << "NN"
                                   << ""
                                   << "Andrespråk";
    QTest::newRow("mother tongue other") << 35 << "F"
                                         << "BM"
                                         << ""
                                         << "F";
    QTest::newRow("order") << 51 << "Ng"
                           << "NN"
                           << ""
                           << "Nokså god";
    // Field 52 leaves a number bare, where field 1 would turn the same "4" into "4 - fire".
    QTest::newRow("conduct number stays") << 52 << "4"
                                          << "BM"
                                          << ""
                                          << "4";
}

void TestDokumentmal::printedGrades() {
    QFETCH(int, felt);
    QFETCH(QString, karakter);
    QFETCH(QString, malform);
    QFETCH(QString, merknad);
    QFETCH(QString, trykt);
    QCOMPARE(KarakterTekst(felt, karakter, malform, merknad), trykt);
}

// The new text contains the placeholder itself, so a loop that searched from the start again would
// never finish. "[a]" stays because case counts. The tags go in as they are, which leaves it to
// the caller to escape plain text first.
void TestDokumentmal::replacementIsOnePassAndUnescaped() {
    QString t = QStringLiteral("[A] og [A], [a]");
    ErstattRtf(t, QStringLiteral("[A]"), QStringLiteral("<b>[A]</b>"));
    QCOMPARE(t, QStringLiteral("<b>[A]</b> og <b>[A]</b>, [a]"));
}

void TestDokumentmal::leftoverGradePlaceholdersBecomeDashes_data() {
    QTest::addColumn<QString>("mal");
    QTest::addColumn<QString>("trykt");
    QTest::newRow("every copy") << "[Kar20] [Kar5] [Kar20]"
                                << "----- ----- -----";
    // Without a closing bracket just the four characters "[Kar" are replaced, so the "20" and the
    // text after it survive.
    QTest::newRow("no closing bracket") << "[Kar20 og mer tekst her"
                                        << "-----20 og mer tekst her";
    // The first "[Kar" must not reach for the bracket that closes the second: that would swallow
    // both and leave one set of dashes instead of two.
    QTest::newRow("unclosed before closed") << "[Kar [Kar5]"
                                            << "----- -----";
    // [Kar] counts even without a number, but the exam placeholders are left for FyllTommeProver
    // to fill.
    QTest::newRow("other brackets stay") << "[Fag1] [Kar]"
                                         << "[Fag1] -----";
}

void TestDokumentmal::leftoverGradePlaceholdersBecomeDashes() {
    QFETCH(QString, mal);
    QFETCH(QString, trykt);
    FyllTommeKarakterer(mal);
    QCOMPARE(mal, trykt);
}

// The exam name is split at the comma: "Norsk hovedmål, skriftlig" fills [Fag1] with "Norsk
// hovedmål" and [Form1] with "Skriftlig", now with a capital.
void TestDokumentmal::examPlaceholders() {
    QString t = QStringLiteral("[Fag1]/[Form1]/[Prove1] [Fag2]/[Form2]/[Prove2] [Fag3]");
    SettProve(t, 4, 1, QStringLiteral("BM"), QStringLiteral("Norsk hovedmål, skriftlig"),
              QStringLiteral("5 - fem"));
    // An exam graded "?" still prints its subject and form but has an empty grade, which is why
    // the expected text has nothing between the last slash and the space.
    SettProve(t, 8, 2, QStringLiteral("NN"), QStringLiteral("Engelsk, munnleg"),
              QStringLiteral("?"));
    // Has to come after the SettProve calls, since it turns the exam placeholders that remain into
    // dashes. Here [Fag3] is the one left.
    FyllTommeProver(t);
    QCOMPARE(t, QStringLiteral("Norsk hovedmål/Skriftlig/5 - fem Engelsk/Munnleg/ -----"));
    // A comma alone does not split a name: with "praktisk" after it the whole text remains the
    // subject.
    QCOMPARE(Eksamensfag(QStringLiteral("Mat og helse, praktisk")),
             QStringLiteral("Mat og helse, praktisk"));
}

void TestDokumentmal::diplomaMergesEachPupilFromAFreshTemplate() {
    QFETCH_GLOBAL_ENGINE(engine);
    Protokolltest::Skole skole(engine, kMappe, kStandin);
    const auto skjema = Protokolltest::lag(QStringLiteral("TRapp_003"), vitnemalsvalg(false));
    // Dumped once, because the tests of the other items further down read the same pages.
    const QString dump = Protokolltest::dump(skjema.get());
    const QStringList mal = sider(dump);
    // Berg and Vik, two pages each; the exempt pupils and the leaver get none.
    QCOMPARE(mal.size(), 4);
    // The page count is checked first, as indexing past the end of a list is not allowed. Each
    // line covers one rule: a grade with a remark, FD with its date, a missing grade as dashes,
    // and an order grade in words.
    QCOMPARE(mal[0], QStringLiteral("Kari Berg, 2011, %1, Bygdekommune, Opplæringslova av 17. "
                                    "juli 1998\nNorsk: 4 - fire, god innsats\nEngelsk: "
                                    "Fulgt undervisningen fra 01.03.2002\nMatematikk: "
                                    "-----\nOrden: God")
                         .arg(AktivtSkolenavn));
    // Kari has two exams, so the third line is all dashes.
    QCOMPARE(mal[1], QStringLiteral("Kari Berg 2011\nNorsk hovedmål / Skriftlig / 5 - "
                                    "fem\nEngelsk / Muntlig / 3 - tre\n----- / ----- / "
                                    "-----\nValgfag: 6 - seks\nProsjekt: Vann - Elva vår"));
    // The Nynorsk template has no line for order, so none is expected here.
    QCOMPARE(mal[2], QStringLiteral("NN Nils Vik, 2011, Opplæringslova av 17. juli "
                                    "1998\nNorsk: 1 - ein\nEngelsk: Friteken\nMatematikk: -----"));
    // An exam graded "?" prints empty; nothing of Berg's page reaches Vik's.
    QCOMPARE(mal[3], QStringLiteral("NN Nils Vik 2011\nNorsk hovudmål / Skriftleg /\n----- / "
                                    "----- / -----\nValfag: -----\nProsjekt:"));
    // One entry for each pupil, not for each page: the item stands on just one of the two pages of
    // a diploma.
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("Lerer")),
             QStringList({QStringLiteral("Lars Lærersen og Siv Styrer"),
                          QStringLiteral("Lars Lærersen og Siv Styrer")}));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("LererTekst")),
             QStringList({QStringLiteral("Klassestyrer"), QStringLiteral("Klassestyrar")}));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("Rektor")).value(0),
             QStringLiteral("Randi Rektorsen"));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("StedDato")).value(0),
             QStringLiteral("Bygda, 20. juni 2002"));
    // Expects a space after the sixth digit. value(0) gives an empty string if the item is
    // missing, so the comparison fails without a crash.
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("Fodselsnr")).value(0),
             QStringLiteral("040385 12345"));
    // "Kyrkje-" is Nynorsk, so the third of these texts has to come from Nils's diploma, Kari's
    // being in Bokmål.
    QVERIFY(Protokolltest::tekster(dump, QStringLiteral("Godkjent"))
                .value(2)
                .contains(QStringLiteral("Kyrkje-")));
}

// Ticking one pupil without naming any has the same result as asking for the class, four pages;
// with year row 9202 it is Nils's two pages alone.
void TestDokumentmal::onePupilTickedWithoutPupilPrintsTheClass() {
    QFETCH_GLOBAL_ENGINE(engine);
    Protokolltest::Skole skole(engine, kMappe, kStandin);
    QCOMPARE(maler(QStringLiteral("TRapp_003"), vitnemalsvalg(true)).size(), 4);
    const QStringList en = maler(QStringLiteral("TRapp_003"), vitnemalsvalg(true, 9202));
    QCOMPARE(en.size(), 2);
    QVERIFY(en[0].startsWith(QStringLiteral("NN Nils Vik")));
    // Centred grades come from templates of their own.
    skole.inn.db().exec(QStringLiteral("INSERT INTO Tekst (Id, TekstBM, TekstNN) VALUES (13, "
                                       "'<p>M1 [Kar1]</p>', '<p>M1 NN [Kar1]</p>')"));
    skole.inn.db().exec(QStringLiteral("INSERT INTO Tekst (Id, TekstBM, TekstNN) VALUES (14, "
                                       "'<p>M2 [Prove1]</p>', '<p>M2 NN [Prove1]</p>')"));
    // "M1" and "M2" prove that templates 13 and 14 were used, since 3 would have begun with "NN
    // Nils Vik". The second page ends after "NN" because Nils's exam is graded "?" and prints
    // nothing.
    QCOMPARE(maler(QStringLiteral("TRapp_003"), vitnemalsvalg(true, 9202, true)),
             QStringList({QStringLiteral("M1 NN 1 - ein"), QStringLiteral("M2 NN")}));
}

void TestDokumentmal::exemptionDiplomaGivesEachPupilItsOwnConduct() {
    QFETCH_GLOBAL_ENGINE(engine);
    Protokolltest::Skole skole(engine, kMappe, kStandin);
    const auto skjema = Protokolltest::lag(QStringLiteral("TRapp_005"), vitnemalsvalg(false));
    const QString dump = Protokolltest::dump(skjema.get());
    // Only the first page is merged; [Ar] on the second is expected to stand unfilled. [Lov]
    // starts with a small letter here, where TRapp_003 prints it with a capital. Frida comes
    // before Fredrik, and the two-entry lists below follow that order.
    QCOMPARE(sider(dump),
             QStringList({QStringLiteral("Frida Fri 2011 %1 Bygdekommune etter opplæringslova "
                                         "av 17. juli 1998")
                              .arg(AktivtSkolenavn),
                          QStringLiteral("Side to [Ar]"),
                          QStringLiteral("NN Fredrik Fri 2011 etter opplæringslova av 17. "
                                         "juli 1998"),
                          QStringLiteral("Side to NN [Ar]")}));
    // Frida has no conduct grade: dashes, not Fredrik's or anyone else's.
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("Orden")),
             QStringList({QStringLiteral("God"), QStringLiteral("Nokså god")}));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("Atferd")),
             QStringList({QStringLiteral("-----"), QStringLiteral("Lite god")}));
    // The labels follow each pupil's own language, Bokmål for Frida and Nynorsk for Fredrik, even
    // though both diplomas are made in one run.
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("lblAtferd")),
             QStringList({QStringLiteral("Atferd"), QStringLiteral("Åtferd")}));
    // From 2003-2004 the contact teacher signs; Fredrik has none.
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("Lerer")),
             QStringList({QStringLiteral("Lars Lærersen"), QString()}));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("LererTekst")),
             QStringList({QStringLiteral("Kontaktlærer"), QStringLiteral("Kontaktlærar")}));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("lblIkkeGyldig")).value(0),
             QStringLiteral("Ikke gyldig som vitnemål for skoleåret 2010-2011"));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("Godkjent")).value(0),
             QStringLiteral("Formularet er godkjent av Utdanningsdirektoratet"));
}

// An empty selection is enough for this sheet, as it concerns no pupil. Each form is a temporary
// that lives to the end of the full statement, so the pointer from get() holds while it is dumped.
void TestDokumentmal::explanationSheetAndMissingTemplate() {
    QFETCH_GLOBAL_ENGINE(engine);
    Protokolltest::Skole skole(engine, kMappe, kStandin);
    const Utvalg ingen;
    QCOMPARE(Protokolltest::tekster(
                 Protokolltest::dump(Protokolltest::lag(QStringLiteral("TRapp_006"), ingen).get()),
                 QStringLiteral("rtForklaring")),
             QStringList({QStringLiteral("Forklaring 2011")}));
    // Template 5 is still in the table, so the second check also shows that it is not used as a
    // substitute: the sheet prints a message naming the missing number.
    skole.inn.db().exec(QStringLiteral("DELETE FROM Tekst WHERE Id = 27"));
    QCOMPARE(Protokolltest::tekster(
                 Protokolltest::dump(Protokolltest::lag(QStringLiteral("TRapp_006"), ingen).get()),
                 QStringLiteral("rtForklaring")),
             QStringList({QStringLiteral(
                 "Malen nr. 27 mangler i tabellen Tekst. Installer programmet på nytt.")}));
}

// The diplomas and the explanation sheet print the school year the selection was made for, not
// the one the program has moved on to since (here 2011-2012).
void TestDokumentmal::selectionsSchoolYearPrints_data() {
    QTest::addColumn<QString>("klasse");
    QTest::addColumn<QString>("navn");
    QTest::addColumn<QString>("forventet");
    QTest::newRow("3") << QStringLiteral("TRapp_003") << QStringLiteral("rtMal")
                       << QStringLiteral("Kari Berg, 2011,");
    QTest::newRow("5") << QStringLiteral("TRapp_005") << QStringLiteral("rtMal")
                       << QStringLiteral("Frida Fri 2011");
    // Covers the label that prints the whole school year, where the other rows print only its last
    // year: "2010-2011" becomes 2011.
    QTest::newRow("5 not valid") << QStringLiteral("TRapp_005") << QStringLiteral("lblIkkeGyldig")
                                 << QStringLiteral(
                                        "Ikke gyldig som vitnemål for skoleåret 2010-2011");
    QTest::newRow("6") << QStringLiteral("TRapp_006") << QStringLiteral("rtForklaring")
                       << QStringLiteral("Forklaring 2011");
}

void TestDokumentmal::selectionsSchoolYearPrints() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, klasse);
    QFETCH(QString, navn);
    QFETCH(QString, forventet);
    Protokolltest::Skole skole(engine, kMappe, kStandin);
    const Utvalg u = vitnemalsvalg(false); // made in 2010-2011
    // Must come after the selection is made and before the form is, so that the two years differ
    // when the template is merged. A form that read the active year would print 2012.
    AktivtSkoleAr = QStringLiteral("2011-2012");
    const QString tekst =
        Protokolltest::tekster(Protokolltest::dump(Protokolltest::lag(klasse, u).get()), navn)
            .value(0);
    // Both conditions are needed: the start shows the right year in its place, and the second
    // catches 2012 anywhere later in the text.
    QVERIFY2(tekst.startsWith(forventet) && !tekst.contains(QStringLiteral("2012")),
             qPrintable(tekst));
}

// The templates are rich text: a name, remark or theme with "&" or "<" prints as typed, and
// nothing in it is taken for markup.
void TestDokumentmal::registerValuesPrintAsTyped() {
    QFETCH_GLOBAL_ENGINE(engine);
    QStringList rader = kStandin;
    rader << QStringLiteral("UPDATE Elev SET Etternavn = 'Berg & <Dal>' WHERE Id = 9101")
          << QStringLiteral("UPDATE ElevKarakter SET Merknad = 'a<b>c' WHERE ElevArId = 9201 "
                            "AND KarakterId = 1")
          << QStringLiteral("UPDATE ElevProsjekt SET OverordnetTema = '<i>Vann</i>' WHERE "
                            "ElevArId = 9201");
    Protokolltest::Skole skole(engine, kMappe, rader);
    const QStringList mal = maler(QStringLiteral("TRapp_003"), vitnemalsvalg(true, 9201));
    QCOMPARE(mal.size(), 2);
    // Taken as markup, "<Dal>" would vanish as an unknown tag, "a<b>c" would print as "ac" and the
    // theme as a plain "Vann". On failure the message shows the text that was printed.
    QVERIFY2(mal[0].startsWith(QStringLiteral("Kari Berg & <Dal>, 2011")), qPrintable(mal[0]));
    QVERIFY2(mal[0].contains(QStringLiteral("Norsk: 4 - fire, a<b>c")), qPrintable(mal[0]));
    QVERIFY2(mal[1].contains(QStringLiteral("Prosjekt: <i>Vann</i> - Elva vår")),
             qPrintable(mal[1]));
}
