/*
 * Tests printed exam lists: which pupils they include, how they fill their pages, their written
 * form and the right needed to see passwords. Each printing test builds a Protokolltest::Skole for
 * the engine, then a Utvalg with the choices a user would make, and turns the report into a text
 * dump. The expected values are read from that dump by item name. The Utvalg takes the school year
 * from global data, so it is built after the school.
 */
#include "TestEksamenslister.h"

#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestProtokollhjelp.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/Dialogs.h"
#include "reports/Eksamenslister.h"
#include "reports/Registrering.h"

#include <QTest>

SKOLE_TEST(TestEksamenslister);

namespace {

const QString kMappe = QStringLiteral("TRapp_036");

// The defaults mean the whole class, no limit on pupil numbers and an exam that is not digital.
struct Valg {
    bool gruppe = false;
    QString nummer;
    bool digital = false;
};

// Class and group are both filled in at all times, and the two radio buttons alone decide which
// one counts. A report that looked at the wrong field would thus print the wrong pupils.
Utvalg sensurvalg(const Valg& v) {
    return Utvalg::Bygger(QStringLiteral("Sensur"), AktivtSkoleAr, QStringLiteral("V"),
                          Malform::Bokmal)
        .avkrysning(QStringLiteral("rbtnVelgKlasse"), !v.gruppe)
        .oppslag(QStringLiteral("VelgKlasse11"), 9001, QStringLiteral("10A"))
        .avkrysning(QStringLiteral("rbtnVelgGruppe"), v.gruppe)
        .valg(QStringLiteral("cbVelgGruppe6"), 0, QStringLiteral("Fransk"), 9601)
        .tekst(QStringLiteral("txtSensurSkalMed"), v.nummer)
        .tekst(QStringLiteral("txtSensurFag"), QStringLiteral("NOR0214 Norsk"))
        .tekst(QStringLiteral("txtSensurSensor1"), QStringLiteral("Ola Sensor"))
        .tekst(QStringLiteral("txtSensurSensor2"), QStringLiteral("Kari Faglærer"))
        .tekst(QStringLiteral("txtDato"), QStringLiteral("01.06.2011"))
        .avkrysning(QStringLiteral("chkDigitalEksamen"), v.digital)
        .avkrysning(QStringLiteral("chkKlassebokstav"), true)
        .bygg();
}

QString lagDump(const QString& klasse, const Utvalg& u) {
    // The form is held in a variable so that it lives until the dump has been made.
    const auto skjema = Protokolltest::lag(klasse, u);
    return Protokolltest::dump(skjema.get());
}

int sider(const QString& dump) {
    // The first page has no line break before it and is counted by itself: a dump of two pages
    // gives one match plus one. Asking for the line break keeps the word page inside a line from
    // being counted.
    return int(dump.count(QStringLiteral("\npage ")) + (dump.startsWith(QStringLiteral("page "))));
}

} // namespace

void TestEksamenslister::initTestCase_data() {
    TestDb::addEngineRows();
}

void TestEksamenslister::initTestCase() {
    RegistrerRapporter();
}

void TestEksamenslister::cleanup() {
    NullstillGlobaleData();
}

void TestEksamenslister::numberList_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QVariantList>("nummer");
    QTest::addColumn<QStringList>("avvist");
    // Blank, comma, semicolon and full stop all separate numbers, and empty parts between them are
    // dropped without being reported.
    QTest::newRow("separators") << ";3 5.7;" << QVariantList{3, 5, 7} << QStringList();
    QTest::newRow("empty") << "  " << QVariantList() << QStringList();
    QTest::newRow("doubled commas") << ",,1,,,,2," << QVariantList{1, 2} << QStringList();
    // A range is not expanded: 3-4 is rejected as a whole, while the valid 2 beside it is kept.
    QTest::newRow("letters and ranges") << "a, 3-4, 2" << QVariantList{2}
                                        << QStringList{QStringLiteral("a"), QStringLiteral("3-4")};
    // The text is split at the blanks into three parts, and none of them is a whole number.
    // Nothing of it reaches the list of numbers.
    QTest::newRow("no SQL text") << "1) OR (1=1" << QVariantList()
                                 << QStringList{QStringLiteral("1)"), QStringLiteral("OR"),
                                                QStringLiteral("(1=1")};
}

void TestEksamenslister::numberList() {
    QFETCH(QString, tekst);
    QFETCH(QVariantList, nummer);
    QFETCH(QStringList, avvist);
    // Collects the rejected parts in the order they were typed.
    QStringList ut;
    QCOMPARE(LesElevnummer(tekst, &ut), nummer);
    QCOMPARE(ut, avvist);
}

void TestEksamenslister::classAndGroupRows_data() {
    QTest::addColumn<QString>("klasse");
    QTest::addColumn<bool>("gruppe");
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<bool>("digital");
    QTest::addColumn<QStringList>("elevNr");
    // The expected values are the class or group name, a hyphen and the pupil's number in that
    // class or group.
    QTest::newRow("whole class") << "TRapp_036" << false << "" << false
                                 << QStringList{"10A-1", "10A-3", "10A-5", "10A-7"};
    QTest::newRow("numbers") << "TRapp_036" << false << ";3 5.7;" << false
                             << QStringList{"10A-3", "10A-5", "10A-7"};
    QTest::newRow("group by group number")
        << "TRapp_055" << true << "" << false << QStringList{"Fransk-2", "Fransk-4"};
    QTest::newRow("group numbers")
        << "TRapp_036" << true << "4" << false << QStringList{"Fransk-4"};
    QTest::newRow("digital keeps number orally")
        << "TRapp_036" << false << "3" << true << QStringList{"10A-3"};
    // This list shows the pupil-year id in place of class and number: pupil 3 has id 5 and pupil 7
    // has id 9203.
    QTest::newRow("digital written")
        << "TRapp_043" << false << "3 7" << true << QStringList{"5", "9203"};
}

void TestEksamenslister::classAndGroupRows() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, klasse);
    QFETCH(bool, gruppe);
    QFETCH(QString, nummer);
    QFETCH(bool, digital);
    QFETCH(QStringList, elevNr);
    Protokolltest::Skole skole(engine, kMappe);
    const QString dump = lagDump(klasse, sensurvalg({gruppe, nummer, digital}));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("ElevNr")), elevNr);
    // The heading must name the same class or group as the rows, so 10A-3 gives 10A. TRapp_043 is
    // left out because its plain ids have no such part.
    if (klasse != QStringLiteral("TRapp_043"))
        QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("Eksamen3")).value(0),
                 elevNr.value(0).section(u'-', 0, 0));
}

void TestEksamenslister::entriesThatAreNoNumbersAreNamedInAWarning() {
    QFETCH_GLOBAL_ENGINE(engine);
    Protokolltest::Skole skole(engine, kMappe);
    QStringList sporsmal;
    // The answerer is in force until the end of the scope, also when a check fails before that.
    Dialogs::ScopedAnswerer svar{[&sporsmal](const Dialogs::Question& q) {
        sporsmal << q.text;
        return 1;
    }};
    const QString dump = lagDump(QStringLiteral("TRapp_036"), sensurvalg({false, "3, 5-7, x"}));
    // One valid number is enough to print: pupil 3 comes out although the other two entries are
    // refused.
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("ElevNr")), QStringList{"10A-3"});
    QCOMPARE(sporsmal, QStringList{"Elevnummer må være hele tall. Dette er ikke tatt med: 5-7, x"});
}

void TestEksamenslister::proposalSheetsFillTheirSlotsPageByPage_data() {
    QTest::addColumn<QString>("klasse");
    QTest::addColumn<int>("elever");
    QTest::addColumn<QList<int>>("perSide");
    // The first page takes 74 pupils and the second the remaining 6. For the next row it is 37 and
    // 3.
    QTest::newRow("61, 80 pupils") << "TRapp_061" << 80 << QList<int>{74, 6};
    QTest::newRow("64, 40 pupils") << "TRapp_064" << 40 << QList<int>{37, 3};
    // A class without pupils still gives one page, with no slot filled.
    QTest::newRow("64, none") << "TRapp_064" << 0 << QList<int>{0};
}

void TestEksamenslister::proposalSheetsFillTheirSlotsPageByPage() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, klasse);
    QFETCH(int, elever);
    QFETCH(QList<int>, perSide);
    Protokolltest::Skole skole(engine, kMappe);
    Database& db = skole.inn.db();
    // A class of its own keeps the number of pupils exact, since 10A already has some.
    db.exec(QStringLiteral("INSERT INTO Klasse (Id, SkoleId, SkoleAr, KlasseTrinn, KlasseNavn) "
                           "VALUES (9002, 1, '2010-2011', 10, '10B')"));
    for (int i = 1; i <= elever; ++i) {
        db.exec(QStringLiteral("INSERT INTO Elev (Id, Etternavn, Fornavn, SkoleId) VALUES (?, ?, "
                               "'Elev', 1)"),
                {9700 + i, QStringLiteral("Elev%1").arg(i, 3, 10, QChar(u'0'))});
        db.exec(QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, SkoleId) "
                               "VALUES (?, ?, '2010-2011', 9002, ?, 1)"),
                {9800 + i, 9700 + i, i});
    }
    // Built here and not by sensurvalg, which is tied to class 9001. Index -1 with an empty id
    // means that no group is chosen.
    Utvalg u = Utvalg::Bygger(QStringLiteral("Sensur"), AktivtSkoleAr, QStringLiteral("V"),
                              Malform::Bokmal)
                   .avkrysning(QStringLiteral("rbtnVelgKlasse"), true)
                   .oppslag(QStringLiteral("VelgKlasse11"), 9002, QStringLiteral("10B"))
                   .avkrysning(QStringLiteral("rbtnVelgGruppe"), false)
                   .valg(QStringLiteral("cbVelgGruppe6"), -1, QString(), {})
                   .tekst(QStringLiteral("txtSensurSkalMed"), QString())
                   .tekst(QStringLiteral("txtSensurFag"), QString())
                   .tekst(QStringLiteral("txtSensurSensor1"), QString())
                   .tekst(QStringLiteral("txtSensurSensor2"), QString())
                   .tekst(QStringLiteral("txtDato"), QString())
                   .avkrysning(QStringLiteral("chkDigitalEksamen"), false)
                   .bygg();
    const QString dump = lagDump(klasse, u);
    QCOMPARE(sider(dump), perSide.size());
    int forrige = 0;
    for (int s = 0; s < perSide.size(); ++s) {
        // The dump begins with the separator, so section 0 is empty and page s is found in section
        // s + 1.
        const QString side = dump.section(QStringLiteral("page "), s + 1, s + 1);
        QStringList fylt;
        for (const char* navn : {"ElevNr1", "ElevNr2"})
            for (const QString& t : Protokolltest::tekster(side, QString::fromUtf8(navn)))
                if (!t.isEmpty())
                    fylt << t;
        QCOMPARE(fylt.size(), perSide[s]);
        // Each page starts where the last one ended, in class-number order.
        if (!fylt.isEmpty())
            QCOMPARE(fylt.first(), QStringLiteral("10B-%1").arg(forrige + 1));
        forrige += perSide[s];
    }
}

void TestEksamenslister::nynorskCaptionsAndHeading() {
    QFETCH_GLOBAL_ENGINE(engine);
    Protokolltest::Skole skole(engine, kMappe);
    // The selection still says Bokmål, so the captions checked here must follow this global value.
    AktivMalform = QStringLiteral("NN");
    Valg v;
    v.digital = true;
    v.nummer = QStringLiteral("3");
    const QString dump = lagDump(QStringLiteral("TRapp_061"), sensurvalg(v));
    // The one-digit pupil-year id of a digital exam gets a leading nought.
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("ElevNr1")).value(0),
             QStringLiteral("05"));
    QVERIFY(Protokolltest::tekster(dump, QStringLiteral("rtOverskrift"))
                .value(0)
                .contains(QStringLiteral("Sensor sitt karakterforslag")));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("lblEget12")).value(0),
             QStringLiteral("Eige"));
    QVERIFY(dump.contains(QStringLiteral("| Skolens namn:")));
    QVERIFY(dump.contains(QStringLiteral("| Fylke:")));
    // The oral form has captions of its own: Skolenamn where the other has Skolens namn, and no
    // line for Fylke.
    const QString muntlig = lagDump(QStringLiteral("TRapp_036"), sensurvalg({}));
    QVERIFY(muntlig.contains(QStringLiteral("Munnleg avgangsprøve i grunnskolen (skjema B)")));
    QVERIFY(muntlig.contains(QStringLiteral("| Skolenamn:")));
    QVERIFY(muntlig.contains(QStringLiteral("| Namn")));
    QVERIFY(!muntlig.contains(QStringLiteral("| Fylke:")));
}

void TestEksamenslister::passwordListNeedsTheExamRight() {
    QFETCH_GLOBAL_ENGINE(engine);
    Protokolltest::Skole skole(engine, kMappe);
    Database& db = skole.inn.db();
    db.exec(QStringLiteral("INSERT INTO Eksamen (Id, SkoleId, SkoleAr, Navn) VALUES (9901, 1, "
                           "'2010-2011', 'Matematikk')"));
    // Only one of the two pupils gets a user name and password, and she is first in the list by
    // name. That is why the first value is checked below.
    db.exec(QStringLiteral("UPDATE Elev SET LmsBruker = 'kari.berg', LmsPassord = 'hemmelig' "
                           "WHERE Id = 9101"));
    // The exam is linked to pupil-year ids, here 5 for Kari Berg and 9202 for Nils Vik.
    for (int elevAr : {5, 9202})
        db.exec(QStringLiteral("INSERT INTO EksamenElev (EksamenId, ElevArId) VALUES (9901, ?)"),
                {elevAr});
    const Utvalg u =
        Utvalg::Bygger(QStringLiteral("Pinkodeliste"), AktivtSkoleAr, QStringLiteral("V"),
                       Malform::Bokmal)
            .valg(QStringLiteral("cbVelgEksamen"), 0, QStringLiteral("Matematikk"), 9901)
            .bygg();
    BrukerTilgang.Eksamen = true;
    QString dump = lagDump(QStringLiteral("TRapp_060"), u);
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("Navn")),
             QStringList({QStringLiteral("Berg Kari"), QStringLiteral("Vik Nils")}));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("LmsPassord")).value(0),
             QStringLiteral("hemmelig"));
    QCOMPARE(Protokolltest::tekster(dump, QStringLiteral("Eksamen")).value(0),
             QStringLiteral("Matematikk"));
    // The same selection is printed again, so the access right is the only difference. Without it,
    // no password item may be in the dump at all.
    BrukerTilgang.Eksamen = false;
    dump = lagDump(QStringLiteral("TRapp_060"), u);
    QVERIFY(Protokolltest::tekster(dump, QStringLiteral("LmsPassord")).isEmpty());
}
