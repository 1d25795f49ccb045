/*
 * Prints the diploma protocol TRapp_075, and TRapp_088 for adult education, for one class and
 * compares cells, pages and field numbers with the expected ones. A test makes the Skole object
 * with its fixture and extra SQL, then the form from a selection, and reads either the dump
 * (printed texts) or the form itself (which page exists, which field a column uses). Lines follow
 * the class list, so on the grade pages index 0 is Berg and index 1 is Vik. Tests repeat for each
 * database engine, and cleanup resets the global data after each run.
 */
#include "TestVitnemalsprotokoll.h"

#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestProtokollhjelp.h"
#include "core/shared/UDataDef.h"
#include "reports/Registrering.h"
#include "reports/Vitnemalsprotokoll.h"

#include <QTest>

SKOLE_TEST(TestVitnemalsprotokoll);

using namespace Protokolltest;

namespace {

const QString kMappe = QStringLiteral("TRapp_075");

// The year is a parameter, so a test can print another school year than the active one without
// touching the global.
Utvalg utvalg(const QString& ar) {
    return Utvalg::Bygger(QStringLiteral("Protokoll"), ar, QStringLiteral("V"), Malform::Bokmal)
        .oppslag(QStringLiteral("VelgKlasse3"), 9001, QStringLiteral("10A"))
        .tekst(QStringLiteral("txtDatert"), QStringLiteral("Bygda"))
        .bygg();
}

// Builds the SQL for one stored grade, to be run when the Skole object is made. Grade and remark
// are filled in by a single arg call, so a percent sign in the grade is not taken as the place for
// the remark. Without a remark the statement gets an empty text, not NULL.
QString karakter(int elevAr, const QString& termin, int felt, const QString& verdi,
                 const QString& merknad = QString()) {
    return QStringLiteral("INSERT INTO ElevKarakter (ElevArId, SkoleId, Termin, KarakterId, "
                          "Karakter, Merknad) VALUES (%1, 1, '%2', %3, '%4', '%5')")
        .arg(elevAr)
        .arg(termin)
        .arg(felt)
        .arg(verdi, merknad);
}

} // namespace

void TestVitnemalsprotokoll::initTestCase_data() {
    TestDb::addEngineRows();
}

void TestVitnemalsprotokoll::initTestCase() {
    RegistrerRapporter();
}

void TestVitnemalsprotokoll::cleanup() {
    NullstillGlobaleData();
}

// A remark leaves only a mark beside the grade. If it begins with "+", that sign is used, so "5"
// with "+flink" prints "5 +"; one that begins with a letter gives a star, so "IM" with "Fritak"
// prints "IM *". A missing grade "-" prints "--", while "4?" and a grade from the autumn term "H"
// leave the cell empty.
void TestVitnemalsprotokoll::printedGrades_data() {
    QTest::addColumn<QString>("verdi");
    QTest::addColumn<QString>("merknad");
    QTest::addColumn<QString>("termin");
    QTest::addColumn<QString>("trykt");
    QTest::newRow("no grade") << "-"
                              << ""
                              << "V"
                              << "--";
    QTest::newRow("question mark") << "4?"
                                   << ""
                                   << "V"
                                   << "";
    QTest::newRow("short remark +") << "5"
                                    << "+flink"
                                    << "V"
                                    << "5 +";
    QTest::newRow("short remark, letter") << "IM"
                                          << "Fritak"
                                          << "V"
                                          << "IM *";
    QTest::newRow("autumn only") << "3"
                                 << ""
                                 << "H"
                                 << "";
}

// Vik (the second line) has one mathematics grade; only spring grades count.
void TestVitnemalsprotokoll::printedGrades() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, verdi);
    QFETCH(QString, merknad);
    QFETCH(QString, termin);
    QFETCH(QString, trykt);
    Skole skole(engine, kMappe, {karakter(9202, termin, 9, verdi, merknad)});
    auto skjema = lag(QStringLiteral("TRapp_075"), utvalg(AktivtSkoleAr));
    const QStringList celler = tekster(dump(skjema.get()), QStringLiteral("dtxtMatematikk_St"));
    // A failed QCOMPARE leaves the test, so celler[1] is only read when both lines are there.
    QCOMPARE(celler.size(), 2);
    QCOMPARE(celler[1], trykt);
}

// Rows print in the order year 10, 8, 9, and a name shared by several years prints once. A, B, C
// gives A/10, C/8, B/9. With A, B, B the shared B keeps the grade of year 9, giving A/10, B/9. No
// elective behaves like a shared empty name: A alone gives A/10 and one empty row, and three empty
// ones give a single "/".
void TestVitnemalsprotokoll::electiveRows_data() {
    QTest::addColumn<QString>("ar10");
    QTest::addColumn<QString>("ar9");
    QTest::addColumn<QString>("ar8");
    QTest::addColumn<QStringList>("rader"); // Vik's rows: name and grade
    QTest::newRow("none") << ""
                          << ""
                          << "" << QStringList{"/"};
    QTest::newRow("all three the same") << "A"
                                        << "A"
                                        << "A" << QStringList{"A/10"};
    QTest::newRow("year 10 only") << "A"
                                  << ""
                                  << "" << QStringList{"A/10", "/"};
    QTest::newRow("all different") << "A"
                                   << "B"
                                   << "C" << QStringList{"A/10", "C/8", "B/9"};
    QTest::newRow("8 as 9, not 10") << "A"
                                    << "B"
                                    << "B" << QStringList{"A/10", "B/9"};
}

void TestVitnemalsprotokoll::electiveRows() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, ar10);
    QFETCH(QString, ar9);
    QFETCH(QString, ar8);
    QFETCH(QStringList, rader);
    // Removes the fixture's electives for the whole class, so Vik's rows come only from the table
    // and the other pupils have one empty row each.
    QStringList sql{QStringLiteral("DELETE FROM ElevKarakter WHERE KarakterId >= 155 AND "
                                   "KarakterId <= 160")};
    // Each elective takes two fields, the name in felt and the grade in felt + 1: 155 and 156 for
    // year 10, 157 and 158 for year 8, 159 and 160 for year 9. The names are references to the
    // fetched strings, which outlive the array.
    const struct {
        const QString& navn;
        int felt;
        const char* karakter;
    } valg[] = {{ar10, 155, "10"}, {ar8, 157, "8"}, {ar9, 159, "9"}};
    for (const auto& v : valg)
        if (!v.navn.isEmpty())
            sql << karakter(9202, QStringLiteral("V"), v.felt, v.navn)
                << karakter(9202, QStringLiteral("V"), v.felt + 1, QString::fromUtf8(v.karakter));
    Skole skole(engine, kMappe, sql);
    auto skjema = lag(QStringLiteral("TRapp_075"), utvalg(AktivtSkoleAr));
    Report* side11 = side(skjema.get(), QStringLiteral("Side11"));
    QVERIFY(side11);
    const QString d = dump(skjema.get());
    const QStringList navn = tekster(d, QStringLiteral("ValgfagNavn"));
    const QStringList karakterer = tekster(d, QStringLiteral("Karakter"));
    const QStringList elever = tekster(d, QStringLiteral("Navn")); // every page's lines
    // Berg and the pupil who left have no elective here: one empty row each, around Vik's.
    QCOMPARE(navn.size(), rader.size() + 2);
    QStringList vik;
    // Starts at 1 to step over Berg's empty row and stops before the row of the pupil who left.
    // Names and grades are separate lists paired by index.
    for (int i = 1; i <= rader.size(); ++i)
        vik << navn[i] + u'/' + karakterer[i];
    QCOMPARE(vik, rader);
    QVERIFY(elever.contains(QStringLiteral("Sluttet, Siri")));
}

// The reference class: washed grades, absence less leave, the exemption and remark marks, the
// joined remarks and the short-remark attachment.
void TestVitnemalsprotokoll::absenceAndMarks() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole skole(engine, kMappe);
    auto skjema = lag(QStringLiteral("TRapp_075"), utvalg(AktivtSkoleAr));
    const QString d = dump(skjema.get());
    QCOMPARE(feilSidenumre(d), QStringList());
    // Absence prints as two figures with a slash between them, and a pupil with nothing registered
    // gets an empty cell rather than "0/0". Berg's "3/0" for year 9 shows that a zero is kept when
    // the other figure is not.
    QCOMPARE(tekster(d, QStringLiteral("Fravær10")), QStringList({"8/5", ""}));
    QCOMPARE(tekster(d, QStringLiteral("Fravær9")), QStringList({"3/0", ""}));
    QCOMPARE(tekster(d, QStringLiteral("Fravær8")), QStringList({"", ""}));
    QCOMPARE(tekster(d, QStringLiteral("ElevFritatt")), QStringList({"x", ""}));
    QCOMPARE(tekster(d, QStringLiteral("ElevMerknad")), QStringList({"x", ""}));
    QCOMPARE(tekster(d, QStringLiteral("dtxtNorskHoved_Pr")), QStringList({"--", ""}));
    QCOMPARE(tekster(d, QStringLiteral("dtxtSamfunnsfag_St")), QStringList({"", ""}));
    QCOMPARE(tekster(d, QStringLiteral("Merknad")),
             QStringList({"Fritak i kroppsøving.", "Elevrådsleder.", ""}));
    QCOMPARE(tekster(d, QStringLiteral("KarMerknad")), QStringList({"+flink"}));
    // The pupil who left has no line on the grade pages.
    QCOMPARE(tekster(d, QStringLiteral("dtxtNorskHoved_St")), QStringList({"4", ""}));
}

// The last three columns are the field numbers expected behind the form's columns, written as
// text, with "-" where a column has no field. Montessori ("m") takes 161 instead of 151 and has no
// exam field for it. English stays at 12 through 2017-2018; in 2022-2023 it is 237, or 245 for
// Montessori, so both year and pedagogy count.
void TestVitnemalsprotokoll::pagesAndColumnsByYear_data() {
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QString>("pedagogikk");
    QTest::addColumn<bool>("ar0708"); // Side3 and Side13 in place of Side3b
    QTest::addColumn<QString>("arbeid");
    QTest::addColumn<QString>("arbeidProve");
    QTest::addColumn<QString>("engelsk");
    QTest::newRow("2007-2008") << "2007-2008"
                               << "g" << true << "151"
                               << "152"
                               << "12";
    QTest::newRow("2010-2011") << "2010-2011"
                               << "g" << false << "151"
                               << "152"
                               << "12";
    QTest::newRow("2017-2018 Montessori") << "2017-2018"
                                          << "m" << false << "161"
                                          << "-"
                                          << "12";
    QTest::newRow("2022-2023 Montessori") << "2022-2023"
                                          << "m" << false << "161"
                                          << "-"
                                          << "245";
    QTest::newRow("2022-2023") << "2022-2023"
                               << "g" << false << "151"
                               << "152"
                               << "237";
}

void TestVitnemalsprotokoll::pagesAndColumnsByYear() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, ar);
    QFETCH(QString, pedagogikk);
    QFETCH(bool, ar0708);
    QFETCH(QString, arbeid);
    QFETCH(QString, arbeidProve);
    QFETCH(QString, engelsk);
    Skole skole(engine, kMappe);
    // Set before the form is made, since the fields are read from the finished form. The year goes
    // in through the selection instead.
    AktivPedagogikk = pedagogikk;
    auto skjema = lag(QStringLiteral("TRapp_075"), utvalg(ar));
    // Compared as truth values, so a page that should be gone fails just like one that is missing.
    // Side3b must be there exactly when Side3 and Side13 are not.
    QCOMPARE(side(skjema.get(), QStringLiteral("Side3")) != nullptr, ar0708);
    QCOMPARE(side(skjema.get(), QStringLiteral("Side13")) != nullptr, ar0708);
    QCOMPARE(side(skjema.get(), QStringLiteral("Side3b")) != nullptr, !ar0708);
    QCOMPARE(felt(skjema.get(), QStringLiteral("dtxtNorskEksamen")), ar0708 ? "133" : "-");
    QCOMPARE(felt(skjema.get(), QStringLiteral("dtxtArbeid_St")), arbeid);
    QCOMPARE(felt(skjema.get(), QStringLiteral("dtxtArbeid_Pr")), arbeidProve);
    QCOMPARE(felt(skjema.get(), QStringLiteral("dtxtEngSkr_St")), engelsk);
    const QString titler = dump(skjema.get());
    // The heading follows the field: 161 is titled "Arbeid" and 151 "Arbeidslivsfag".
    QCOMPARE(tekster(titler, QStringLiteral("lblArbeid1")).value(0),
             arbeid == "161" ? "Arbeid" : "Arbeidslivsfag");
    // The title uses the closing year, so "2022-2023" gives 2023.
    QCOMPARE(tekster(titler, QStringLiteral("lblTittel")).value(0),
             QStringLiteral("Avgangskarakterer ") + ar.right(4));
}

// 86 is shown in the fixture; without any shown subject the column has no title and no field;
// "Filosofi" is the last choice.
void TestVitnemalsprotokoll::christianityColumnFromShownSubjects() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole skole(engine, kMappe);
    auto skjema = lag(QStringLiteral("TRapp_075"), utvalg(AktivtSkoleAr));
    QCOMPARE(felt(skjema.get(), QStringLiteral("dtxtKRL_St")), QStringLiteral("147"));
    QCOMPARE(tekster(dump(skjema.get()), QStringLiteral("dtxtKRL_St")), QStringList({"4", ""}));
    // Hides every subject in the table. The form has to be made anew after each such change,
    // because the existing one was set up from the earlier rows.
    skole.inn.db().exec(QStringLiteral("UPDATE FagVis SET Vis = FALSE"));
    skjema = lag(QStringLiteral("TRapp_075"), utvalg(AktivtSkoleAr));
    QCOMPARE(felt(skjema.get(), QStringLiteral("dtxtKRL_St")), QString());
    QCOMPARE(felt(skjema.get(), QStringLiteral("lblKRL1")), QStringLiteral("-"));
    // Subject 97 is now the only one shown, so the column can take its field, 169, only because no
    // other subject comes before it.
    skole.inn.db().exec(
        QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) VALUES (97, TRUE, 1)"));
    skjema = lag(QStringLiteral("TRapp_075"), utvalg(AktivtSkoleAr));
    QCOMPARE(felt(skjema.get(), QStringLiteral("dtxtKRL_Pr")), QStringLiteral("169"));
}

void TestVitnemalsprotokoll::adultEducationTitleAndPages() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole skole(engine, QStringLiteral("TRapp_088"));
    // The adult form has its own fixture but takes the same selection as the ordinary protocol.
    // The title gets "FVO" before the closing year, 2020 for "2019-2020".
    auto skjema = lag(QStringLiteral("TRapp_088"), utvalg(QStringLiteral("2019-2020")));
    const QString d = dump(skjema.get());
    QCOMPARE(tekster(d, QStringLiteral("lblTittel")).value(0),
             QStringLiteral("Avgangskarakterer FVO 2020"));
    QCOMPARE(tekster(d, QStringLiteral("lblAdferd1")), QStringList({"Atferd"}));
    // Side10 must be absent from the form itself; looking for its texts in the dump would not tell
    // a missing page from an empty one.
    QVERIFY(!side(skjema.get(), QStringLiteral("Side10")));
    QCOMPARE(tekster(d, QStringLiteral("FagTittel")), QStringList({"Kontaktlærer", "Norsk"}));
}
