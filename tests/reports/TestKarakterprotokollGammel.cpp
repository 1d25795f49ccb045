/*
 * Checks the older protocols TRapp_041b, TRapp_041 and TRapp_007 on one shared fixture, so that
 * differences in the expected texts come from the form and not from the data. A test sets up a
 * Skole, with SQL changes where needed, makes a form by name with lag, and reads its printed
 * fields from a dump or asks for a page by name. Several checks pair lists by position, pupil by
 * pupil or subject line by teacher line, so the order of printing matters.
 */
#include "TestKarakterprotokollGammel.h"

#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestProtokollhjelp.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "reports/KarakterprotokollGammel.h"
#include "reports/Protokollgrunnlag.h"
#include "reports/Registrering.h"

#include <QTest>

SKOLE_TEST(TestKarakterprotokollGammel);

using namespace Protokolltest;

namespace {

// Shared by the three forms, though it bears the name of one of them.
const QString kMappe = QStringLiteral("TRapp_041b");

// The year stays 2004-2005 also for TRapp_007, whose row is labelled as ending in 2001-2002: the
// tests pick the form by name, not by year.
Utvalg utvalg(bool karakterMerknad = true) {
    return Utvalg::Bygger(QStringLiteral("Karakterprotokoll"), QStringLiteral("2004-2005"),
                          QStringLiteral("V"), Malform::Bokmal)
        .oppslag(QStringLiteral("VelgKlasse6"), 9001, QStringLiteral("7A"))
        .tekst(QStringLiteral("txtDatert2"), QStringLiteral("Bygda"))
        .avkrysning(QStringLiteral("chkIkkeFraver"), false)
        .avkrysning(QStringLiteral("chkKarakterMerknad"), karakterMerknad)
        .bygg();
}

} // namespace

void TestKarakterprotokollGammel::initTestCase_data() {
    TestDb::addEngineRows();
}

void TestKarakterprotokollGammel::initTestCase() {
    RegistrerRapporter();
}

// Called after each row, so global values from one engine or form are not carried into the next.
void TestKarakterprotokollGammel::cleanup() {
    NullstillGlobaleData();
}

// The three protocols on one class: who is listed, how a missing absence value prints, which
// science and home-economics fields print, and who signs for the class.
void TestKarakterprotokollGammel::membersDiffer_data() {
    QTest::addColumn<QString>("form");
    QTest::addColumn<QStringList>("navn");
    // Berg has days but no hours in term 2; Vik and the leaver have no absence recorded.
    QTest::addColumn<QStringList>("term2Frav");
    QTest::addColumn<QStringList>("sumFrav");
    QTest::addColumn<QStringList>("naturfag");
    QTest::addColumn<QString>("naturfagTittel");
    QTest::addColumn<QStringList>("heim");
    QTest::addColumn<QString>("signatur");
    QTest::addColumn<QString>("signerer");
    const QStringList toElever{"Berg, Kari", "Vik, Nils"};
    QTest::newRow("2002-2007, other curriculum")
        << "TRapp_041b" << toElever << QStringList{"2/0", "0/0"} << QStringList{"5/0", "0/0"}
        << QStringList{"4", ""} << "Naturfag" << QStringList{"5", ""} << "Kontaktlærer"
        << "Lars Lærersen";
    // Same pupils and absence as the row above, but science and home economics print other grades,
    // 3 and 2 instead of 4 and 5, under another science title.
    QTest::newRow("2002-2007, L97")
        << "TRapp_041" << toElever << QStringList{"2/0", "0/0"} << QStringList{"5/0", "0/0"}
        << QStringList{"3", ""} << "Natur- og" << QStringList{"2", ""} << "Kontaktlærer"
        << "Lars Lærersen";
    // The leaver is listed here, so each list has a third entry. Absence that was not recorded
    // prints as an empty text, where the two later protocols print 0/0; Berg's missing hours still
    // print as 0, giving 3/0 + 2/0 = 5/0.
    QTest::newRow("to 2001-2002") << "TRapp_007"
                                  << QStringList{"Berg, Kari", "Vik, Nils", "Sluttet, Siri"}
                                  << QStringList{"2/0", "", ""} << QStringList{"5/0", "", ""}
                                  << QStringList{"3", "", ""} << "Natur- og"
                                  << QStringList{"2", "", ""} << "Klassestyrer"
                                  << "Ole Li, Ole Lien";
}

void TestKarakterprotokollGammel::membersDiffer() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, form);
    QFETCH(QStringList, navn);
    QFETCH(QStringList, term2Frav);
    QFETCH(QStringList, sumFrav);
    QFETCH(QStringList, naturfag);
    QFETCH(QString, naturfagTittel);
    QFETCH(QStringList, heim);
    QFETCH(QString, signatur);
    QFETCH(QString, signerer);
    Skole skole(engine, kMappe);
    auto skjema = lag(form, utvalg());
    const QString d = dump(skjema.get());
    QCOMPARE(feilSidenumre(d), QStringList());
    const QStringList linjer = tekster(d, QStringLiteral("Navn"));
    // The dump may hold more Navn texts than the pupil lines, so only the first ones are compared.
    // An extra pupil would still show up in the absence lists below, which are compared in full.
    QCOMPARE(linjer.mid(0, navn.size()), navn);
    // value(0) gives an empty string for an empty list, so a missing field fails the comparison
    // instead of reading out of range.
    QCOMPARE(tekster(d, QStringLiteral("Term1Frav")).value(0), QStringLiteral("3/0"));
    QCOMPARE(tekster(d, QStringLiteral("Term2Frav")), term2Frav);
    QCOMPARE(tekster(d, QStringLiteral("SumFrav")), sumFrav);
    QCOMPARE(tekster(d, QStringLiteral("dtxtNaturfag_V")), naturfag);
    QCOMPARE(tekster(d, QStringLiteral("lblNaturfag1")).value(0), naturfagTittel);
    QCOMPARE(tekster(d, QStringLiteral("dtxtMatHelse_V")), heim);
    // A list of one also checks that the caption prints exactly once.
    QCOMPARE(tekster(d, QStringLiteral("lblKontaktlerer")), QStringList{signatur});
    QCOMPARE(tekster(d, QStringLiteral("KontaktlererNavn")), QStringList{signerer});
    QCOMPARE(tekster(d, QStringLiteral("Rektor")), QStringList{QStringLiteral("Randi Rektorsen")});
    // Every grade with its remark mark; the leaver's marked grade only where she is listed.
    QCOMPARE(tekster(d, QStringLiteral("dtxtNorskHoved_H")).value(0), QStringLiteral("4 -"));
    // Three expected names stand for "the leaver is listed", so her grade must be present for
    // TRapp_007 and absent for the other two.
    QCOMPARE(tekster(d, QStringLiteral("dtxtMatematikk_V")).contains(QStringLiteral("6 *")),
             navn.size() == 3);
    QCOMPARE(tekster(d, QStringLiteral("Merknad")).contains(QStringLiteral("2. term.: Flyttet.")),
             navn.size() == 3);
}

void TestKarakterprotokollGammel::managersNeedTheFirst_data() {
    QTest::addColumn<QString>("styrere");
    QTest::addColumn<QString>("navn");
    QTest::newRow("both") << "9303, 9304"
                          << "Ole Li, Ole Lien";
    QTest::newRow("first only") << "9303, NULL"
                                << "Ole Li";
    // Teacher 9304 exists, yet no name is expected: the second manager is named only along with a
    // first one who is found.
    QTest::newRow("first unknown, second found") << "9999, 9304"
                                                 << "";
    QTest::newRow("none") << "NULL, NULL"
                          << "";
}

void TestKarakterprotokollGammel::managersNeedTheFirst() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, styrere);
    QFETCH(QString, navn);
    // Splits "9303, NULL" into its two parts. They go into the SQL without quotes, so NULL becomes
    // a database null and not a text.
    const QString id1 = styrere.section(QStringLiteral(", "), 0, 0);
    const QString id2 = styrere.section(QStringLiteral(", "), 1, 1);
    Skole skole(engine, kMappe,
                {QStringLiteral("UPDATE Klasse SET KlasseStyrerId1 = %1, KlasseStyrerId2 = %2 "
                                "WHERE Id = 9001")
                     .arg(id1, id2)});
    // Checked both as a plain call and on the printed form. When no manager is named the field
    // still prints, as one empty text.
    QCOMPARE(Klassestyrere(DM_Skjema->dbData, 9001), navn);
    auto skjema = lag(QStringLiteral("TRapp_007"), utvalg());
    QCOMPARE(tekster(dump(skjema.get()), QStringLiteral("KontaktlererNavn")), QStringList{navn});
}

// The attachment follows the box alone: it prints without remarks when asked for, and the pages
// before it print either way.
void TestKarakterprotokollGammel::gradeRemarkPageOnRequest_data() {
    // Page names are not shared between the forms: Side11 is the remark page of TRapp_041, but in
    // TRapp_041b it is the page that must print either way.
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("vedlegg");
    QTest::addColumn<QString>("tilvalg");
    QTest::newRow("other curriculum") << "TRapp_041b"
                                      << "Side13"
                                      << "Side11";
    QTest::newRow("L97") << "TRapp_041"
                         << "Side11"
                         << "Side9";
}

void TestKarakterprotokollGammel::gradeRemarkPageOnRequest() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, form);
    QFETCH(QString, vedlegg);
    QFETCH(QString, tilvalg);
    // With the remarks cleared, the box is the one thing that differs between the two forms made
    // below.
    Skole skole(engine, kMappe, {QStringLiteral("UPDATE ElevKarakter SET LererMerknad = NULL")});
    auto uten = lag(form, utvalg(false));
    QVERIFY(!side(uten.get(), vedlegg));
    QVERIFY(side(uten.get(), tilvalg));
    auto med = lag(form, utvalg(true));
    QVERIFY(side(med.get(), vedlegg));
    QCOMPARE(tekster(dump(med.get()), QStringLiteral("lblVedleggKarakter")),
             QStringList{QStringLiteral("Vedlegg: Merknad på karakter")});
}

// A fixed page: every subject line prints, those without teachers with an empty name.
void TestKarakterprotokollGammel::teacherPageListsEveryLine() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole skole(engine, kMappe);
    auto skjema = lag(QStringLiteral("TRapp_041b"), utvalg());
    const QString d = dump(skjema.get());
    const QStringList fag = tekster(d, QStringLiteral("FagTittel"));
    const QStringList lerere = tekster(d, QStringLiteral("Lerernavn"));
    // The number of lines is fixed by the form, not by how many subjects have a teacher.
    QCOMPARE(fag.size(), 23);
    // Equal lengths let the position of a subject title serve as the index of its teacher name.
    QCOMPARE(lerere.size(), fag.size());
    QCOMPARE(fag.first(), QStringLiteral("Kontaktlærer"));
    // indexOf gives -1 for a title that is not there, which at() does not accept, so the titles
    // used here must match the printed ones exactly.
    QCOMPARE(lerere.at(fag.indexOf(QStringLiteral("Norsk"))), QStringLiteral("Lars Lærersen"));
    QCOMPARE(lerere.at(fag.indexOf(QStringLiteral("Matematikk"))), QString());
    QVERIFY(fag.contains(QStringLiteral("Fremmedspråk/språklig fordypning")));
    // Subject 10 is the science of the L97 curriculum: only its protocols name Ole Li.
    QVERIFY(!lerere.contains(QStringLiteral("Ole Li")));
    // The same data through the L97 form, where the science line has its own title and does name
    // the teacher.
    auto l97 = lag(QStringLiteral("TRapp_041"), utvalg());
    const QString d97 = dump(l97.get());
    const QStringList fag97 = tekster(d97, QStringLiteral("FagTittel"));
    QCOMPARE(tekster(d97, QStringLiteral("Lerernavn"))
                 .at(fag97.indexOf(QStringLiteral("Natur- og miljøfag"))),
             QStringLiteral("Ole Li"));
}
