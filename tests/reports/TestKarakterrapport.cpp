/*
 * Tests the printed grade report TRapp_016 and the small rules behind its wording. The plain rules
 * (term key, standpunkt or term text, words for letter grades) are called directly with fixed
 * values. The print tests build a school from the fixture folder plus extra SQL, make a snapshot
 * of choices with utvalg, let lag create the form, and read the texts of named items out of the
 * page dump. Tests that fetch the global engine are repeated for the engines listed by TestDb.
 * Global state changed by a test is reset in cleanup, so no test may rely on what an earlier one
 * set.
 */
#include "TestKarakterrapport.h"

#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestProtokollhjelp.h"
#include "core/shared/UDataDef.h"
#include "reports/Karakterrapport.h"
#include "reports/Registrering.h"

#include <QTest>

SKOLE_TEST(TestKarakterrapport);

using namespace Protokolltest;

namespace {

const QString kMappe = QStringLiteral("TRapp_016");

// Builds the choices in code instead of through the dialog. With enkeltElev 0 the single-pupil box
// stays unticked and class 10A (9001) is printed; a positive id ticks the box and names that
// pupil. AktivTermin is read when this is called, not when the report prints.
Utvalg utvalg(const QString& ar, int enkeltElev = 0) {
    Utvalg::Bygger b(QStringLiteral("Karakterutskrift"), ar, AktivTermin, Malform::Bokmal);
    b.oppslag(QStringLiteral("VelgKlasse7"), 9001, QStringLiteral("10A"))
        .avkrysning(QStringLiteral("chkEnkeltElev3"), enkeltElev > 0)
        .oppslag(QStringLiteral("VelgElev3"), enkeltElev, QString())
        .liste(QStringLiteral("lbFag"), {3, 6, 90, 91, 92}, {})
        .avkrysning(QStringLiteral("chkVisKarakter"), true)
        .avkrysning(QStringLiteral("chkMerknad3"), true)
        .avkrysning(QStringLiteral("chkTilvalgsfag"), true)
        .avkrysning(QStringLiteral("chkOrdenAtferd"), true)
        .valg(QStringLiteral("cbVisFodselsnr"), 0, QStringLiteral("<Ikke vis>"), {})
        .tekst(QStringLiteral("txtEgenTittel"), {});
    // These boxes get an explicit false, so the snapshot holds a value for them and the expected
    // texts do not depend on a default.
    for (const char* av :
         {"chkVisEksamen", "chkProsjekt", "chkFraverH", "chkFraverV", "chkPermisjon", "chkMerknad2",
          "chkBunntekst", "chkKontaktSluttet", "chkUnderskriftForesatt"})
        b.avkrysning(QString::fromUtf8(av), false);
    return b.bygg();
}

} // namespace

// Rows added here are global data: Qt Test repeats the test functions for them, on top of their
// own rows.
void TestKarakterrapport::initTestCase_data() {
    TestDb::addEngineRows();
}

// lag is given the form by its class name, so the report classes are registered before the first
// test runs.
void TestKarakterrapport::initTestCase() {
    RegistrerRapporter();
}

// Runs after each data row, also after a failed one. orderHeadingFollowsTheYear changes
// AktivtSkoleAr, which would otherwise leak into the next row.
void TestKarakterrapport::cleanup() {
    NullstillGlobaleData();
}

// The school year is 2024-2025 in each row. Term text is expected when the standpunkt term lies
// after the current one: V25 seen from autumn 2024 is later, H24 is the same term and V24 is past.
// Level 10 in spring is the exception: V26 is later there too, yet the grade stays a standpunkt.
// An empty term gives false.
void TestKarakterrapport::standpunktOrTerm_data() {
    QTest::addColumn<QString>("stp");
    QTest::addColumn<QString>("termin");
    QTest::addColumn<int>("trinn");
    QTest::addColumn<bool>("termintekst");
    QTest::newRow("autumn, standpunkt in spring") << "V25"
                                                  << "H" << 10 << true;
    QTest::newRow("autumn, standpunkt reached") << "H24"
                                                << "H" << 10 << false;
    QTest::newRow("autumn, standpunkt earlier") << "V24"
                                                << "H" << 9 << false;
    QTest::newRow("spring at level 10 keeps st.punkt") << "V26"
                                                       << "V" << 10 << false;
    QTest::newRow("spring at level 9, later standpunkt") << "V26"
                                                         << "V" << 9 << true;
    QTest::newRow("spring, standpunkt this term") << "V25"
                                                  << "V" << 9 << false;
    QTest::newRow("no standpunkt term") << ""
                                        << "H" << 9 << false;
}

void TestKarakterrapport::standpunktOrTerm() {
    QFETCH_GLOBAL_ENGINE(engine);
    Q_UNUSED(engine);
    QFETCH(QString, stp);
    QFETCH(QString, termin);
    QFETCH(int, trinn);
    QFETCH(bool, termintekst);
    // The key takes the calendar year the term falls in, then A for spring or B for autumn. So
    // autumn 24B sorts before spring 25A as plain text, although H comes before V in the alphabet.
    QCOMPARE(Terminnokkel(QStringLiteral("2024-2025"), QStringLiteral("V")), QStringLiteral("25A"));
    QCOMPARE(Terminnokkel(QStringLiteral("2024-2025"), QStringLiteral("H")), QStringLiteral("24B"));
    QCOMPARE(StandpunktSomTermin(stp, QStringLiteral("2024-2025"), termin, trinn), termintekst);
}

// The letters F and D become words in the chosen written form, while a number grade passes through
// unchanged.
void TestKarakterrapport::exemptAndParticipatedInWords() {
    QCOMPARE(Utskriftskarakter(QStringLiteral("F"), Malform::Nynorsk), QStringLiteral("Friteken"));
    QCOMPARE(Utskriftskarakter(QStringLiteral("F"), Malform::Bokmal), QStringLiteral("Fritatt"));
    QCOMPARE(Utskriftskarakter(QStringLiteral("D"), Malform::Nynorsk), QStringLiteral("Delteke"));
    QCOMPARE(Utskriftskarakter(QStringLiteral("D"), Malform::Bokmal), QStringLiteral("Deltatt"));
    QCOMPARE(Utskriftskarakter(QStringLiteral("4"), Malform::Nynorsk), QStringLiteral("4"));
}

// A pupil who has left is left out of the class and also when chosen as the only pupil.
void TestKarakterrapport::leaversAreNeverPrinted() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole skole(engine, kMappe);
    auto klasse = lag(QStringLiteral("TRapp_016"), utvalg(AktivtSkoleAr));
    QCOMPARE(tekster(dump(klasse.get()), QStringLiteral("txtElevnavn")),
             (QStringList{QStringLiteral("Kari Berg"), QStringLiteral("Nils Dahl")}));
    // 9204 is the pupil who has left. Choosing that id directly must give a print without a name,
    // not fall back to the whole class.
    auto alene = lag(QStringLiteral("TRapp_016"), utvalg(AktivtSkoleAr, 9204));
    QVERIFY(tekster(dump(alene.get()), QStringLiteral("txtElevnavn")).isEmpty());
    // The control case: a pupil still in the class is printed alone. Without it, the empty result
    // above could just as well come from a single-pupil choice that finds nobody.
    auto berg = lag(QStringLiteral("TRapp_016"), utvalg(AktivtSkoleAr, 9201));
    QCOMPARE(tekster(dump(berg.get()), QStringLiteral("txtElevnavn")),
             QStringList{QStringLiteral("Kari Berg")});
}

// Elective 159 equal to elective 155 prints no row for subject 92, and a choice field with
// neither grade nor remark prints no row.
void TestKarakterrapport::duplicateElectivesAndEmptyChoices() {
    QFETCH_GLOBAL_ENGINE(engine);
    // The markers are filled lowest number first: term, grade field, then the value. The rows
    // belong to pupil year 9202.
    const QString rad = QStringLiteral("INSERT INTO ElevKarakter (ElevArId, SkoleId, Termin, "
                                       "KarakterId, Karakter) VALUES (9202, 1, '%1', %2, '%3')");
    // Fields 155 and 159 get the same elective, with grades 5 in 156 and 4 in 160. The second one
    // must go although it has a grade of its own, because the elective repeats the first.
    Skole skole(engine, kMappe,
                {rad.arg(QStringLiteral("H")).arg(155).arg(QStringLiteral("Sal og scene")),
                 rad.arg(QStringLiteral("H")).arg(156).arg(QStringLiteral("5")),
                 rad.arg(QStringLiteral("H")).arg(159).arg(QStringLiteral("Sal og scene")),
                 rad.arg(QStringLiteral("H")).arg(160).arg(QStringLiteral("4"))});
    auto skjema = lag(QStringLiteral("TRapp_016"), utvalg(AktivtSkoleAr));
    const QStringList t = tekster(dump(skjema.get()), QStringLiteral("Tekst"));
    // Joining the texts lets contains find a fragment inside a longer item; on the list itself, as
    // in the next checks, it matches whole items only.
    QVERIFY2(!t.join(u'|').contains(QStringLiteral("(9. trinn)")), qPrintable(t.join(u'|')));
    QVERIFY2(t.contains(QStringLiteral("Fordypning i engelsk, skriftlig")),
             qPrintable(t.join(u'|')));
    QVERIFY2(!t.contains(QStringLiteral("Fordypning i engelsk, muntlig")),
             qPrintable(t.join(u'|')));
    // Both written forms must occur in one print although the choices say Bokmal, so that choice
    // alone does not decide the word.
    const QStringList k = tekster(dump(skjema.get()), QStringLiteral("Karakter"));
    QVERIFY2(k.contains(QStringLiteral("Friteken")) && k.contains(QStringLiteral("Fritatt")),
             qPrintable(k.join(u'|')));
}

// The two rows are neighbouring school years on either side of the change of heading, so a shift
// of the limit by one year fails one of them.
void TestKarakterrapport::orderHeadingFollowsTheYear_data() {
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QString>("overskrift");
    QTest::newRow("2023-2024") << "2023-2024"
                               << "Orden / atferd";
    QTest::newRow("2024-2025") << "2024-2025"
                               << "Orden / oppførsel";
}

void TestKarakterrapport::orderHeadingFollowsTheYear() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, ar);
    QFETCH(QString, overskrift);
    // Moves the fixture to the tested year. Pupil years, class 9001, the global year and the year
    // given to utvalg have to agree, or the report would look for pupils in a year that has none.
    Skole skole(engine, kMappe,
                {QStringLiteral("UPDATE ElevAr SET SkoleAr = '%1'").arg(ar),
                 QStringLiteral("UPDATE Klasse SET SkoleAr = '%1' WHERE Id = 9001").arg(ar)});
    AktivtSkoleAr = ar;
    auto skjema = lag(QStringLiteral("TRapp_016"), utvalg(ar, 9201));
    QVERIFY(tekster(dump(skjema.get()), QStringLiteral("Tekst")).contains(overskrift));
}
