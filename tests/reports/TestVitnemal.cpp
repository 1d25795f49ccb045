/*
 * Checks the printed diploma, from single grade texts up to the whole report. Most tests build a
 * Skole, which logs on to a test database filled from one fixture plus extra SQL. They then either
 * run the report TRapp_074 through dump() and pick out items by name, or fill a Karaktertabell
 * directly and compare its rows. The school year and school type are globals that both paths read,
 * so a test sets them after the Skole is built and before the report or table is made. Apart from
 * the pure text checks, the tests run against the database engine of the current global row.
 */
#include "TestVitnemal.h"

#include "ReferenceFile.h"
#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestPaalogget.h"
#include "TestUtvalgskontroll.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/report/ReportEngine.h"
#include "reports/FRMUtskrifter.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"
#include "reports/Registrering.h"
#include "reports/Vitnemal.h"
#include "reports/Vitnemalsgrunnlag.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>

#include <memory>

SKOLE_TEST(TestVitnemal);

using TestInnlogging::Paalogget;
using TestInnlogging::SetningerFra;

namespace {

// This and kVik are ids of pupil years (ElevAr), which the page's pupil choice takes. The diploma
// number is stored on the pupil (Elev), whose ids here are 9101 and up, so the two kinds of id
// must not be mixed.
constexpr int kBerg = 9201; // no written form of her own: the school's Bokmål
constexpr int kVik = 9202;  // Nynorsk

// The diploma page's choices as the report reads them.
struct Valg {
    int klasse = 9001;
    int elevAr = 0; // one pupil when above 0
    // Empty leaves the filter box unticked. "BM" picks entry 1 in the list and anything else entry
    // 2, so a misspelt form would filter on Nynorsk without an error.
    QString malform{};
    bool kompetanse = false;
    bool skjulNummer = false;
    bool fravar = true;
    bool fravar0809 = false;
    bool kontaktlerer = true;
};

// The reference school of the diploma, logged on, with more rows when a test needs them.
struct Skole {
    Paalogget inn;

    // The extra statements go in after the fixture file's name, in the order given, so a row must
    // come after the rows it refers to.
    Skole(ServerKind engine, const QStringList& flere = {})
        : inn(engine,
              SetningerFra(QStringLiteral("tests/reports/data/TRapp_074/fixture.sql"), flere)) {
        // This sets the globals, so a test that wants another school year or school type must
        // assign it after the constructor has run; set earlier, it would be overwritten.
        inn.hovedvindu(); // the school's year, written form and pedagogy
    }

    // The page dump, and the report object of the last run in `rapport` when asked.
    QString dump(const Valg& v, std::unique_ptr<QObject>* skjema = nullptr) {
        // The selection takes AktivtSkoleAr as it stands at this moment. Changing the year after
        // dump() has been called has no effect on that dump.
        const Utvalg u =
            Utvalg::Bygger(QStringLiteral("Vitnemal_LK06"), AktivtSkoleAr, QStringLiteral("V"),
                           Malform::Bokmal)
                .oppslag(QStringLiteral("VelgKlasse9"), v.klasse, QStringLiteral("10A"))
                .avkrysning(QStringLiteral("chkEnkeltElev4"), v.elevAr > 0)
                .oppslag(QStringLiteral("VelgElev4"), v.elevAr, QString())
                .tekst(QStringLiteral("Dato3"), QStringLiteral("Bygda"))
                .avkrysning(QStringLiteral("chkMalform3"), !v.malform.isEmpty())
                .valg(QStringLiteral("cbMalform"),
                      v.malform.isEmpty()                 ? 0
                      : v.malform == QStringLiteral("BM") ? 1
                                                          : 2,
                      v.malform.isEmpty() ? QStringLiteral("<Ikke valgt>") : v.malform, {})
                .avkrysning(QStringLiteral("chkFraverVitnemal"), v.fravar)
                .avkrysning(QStringLiteral("chkFraverVitnemal0809"), v.fravar0809)
                .avkrysning(QStringLiteral("chkVisKontaktlerer"), v.kontaktlerer)
                .avkrysning(QStringLiteral("chkKompetansebevis"), v.kompetanse)
                .avkrysning(QStringLiteral("chkSkjulVitnemalnummer"), v.skjulNummer)
                .bygg();
        // The form owns the report, so it has to outlive both the generation and the reading of
        // the dump.
        std::unique_ptr<QObject> eget(
            OpprettRapportskjema(QStringLiteral("TRapp_074"), nullptr, u));
        // Without a report the text below is returned instead of a crash, and `skjema` keeps what
        // it held before the call.
        Report* rapport = RapportAv(eget.get());
        if (!rapport)
            return QStringLiteral("ingen rapport");
        const QString ut = ReportEngine::generate(*rapport).dump();
        // Handing the form over lets the caller read the layout as the run left it. The form
        // already held there is destroyed, and report pointers taken from it become invalid.
        if (skjema)
            *skjema = std::move(eget);
        return ut;
    }

    // Takes the pupil's id (Elev), not the pupil year's. A number not yet given comes out as 0
    // through toInt().
    QVariant nummer(int elevId) {
        return inn.db().scalar(QStringLiteral("SELECT VitnemalNr FROM Elev WHERE Id = ?"),
                               {elevId});
    }
};

// The texts of the items named `navn` in a dump.
QStringList tekster(const QString& dump, const QString& navn) {
    // A dump line is split at " | ". The third field is the item's name, and everything from the
    // sixth field on is its text, so a text that itself holds " | " stays whole. An item printed
    // several times gives one entry for each print, in dump order; one that was not printed gives
    // an empty list.
    QStringList ut;
    for (const QString& l : dump.split(u'\n'))
        if (l.section(QStringLiteral(" | "), 2, 2) == navn)
            ut << l.section(QStringLiteral(" | "), 5);
    return ut;
}

// The grade-table rows of one pupil year: "code stp eks form year".
QStringList rader(const ReportTable& t, int elevArId) {
    // For "MAT0015 ------ 5 fem MP V22" the subject is MAT0015, there is no overall grade, the
    // exam grade is 5, the exam form is MP and the year is spring 2022. Rows keep the table's
    // order, so comparing whole lists also checks the sorting.
    QStringList ut;
    for (int r = 0; r < t.rowCount(); ++r)
        if (t.value(r, QStringLiteral("ElevArId")).toInt() == elevArId) {
            QStringList felt;
            for (const char* f : {"FagKode", "stpkarakter", "ekskarakter", "eksform", "Aar"})
                felt << t.value(r, QString::fromUtf8(f)).toString();
            ut << felt.join(u' ');
        }
    return ut;
}

// A pupil year 9301 in class 9003 of school year `ar`, with these spring grades.
QStringList elevMedKarakterer(const QString& ar, const QList<QPair<int, QString>>& karakterer) {
    // Gives the statements back without running them, so that a test can add its own before
    // passing them to Skole. The class comes before the pupil year and the pupil year before its
    // grades. The year belongs to the fixture's pupil 9101.
    QStringList sql{
        QStringLiteral("INSERT INTO Klasse (Id, SkoleId, SkoleAr, KlasseTrinn, KlasseNavn) VALUES "
                       "(9003, 1, '%1', 10, '10C')")
            .arg(ar),
        QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, SkoleId) VALUES "
                       "(9301, 9101, '%1', 9003, 1, 1)")
            .arg(ar)};
    // The pairs are field id and value. A value may be a grade or the name of a chosen subject,
    // such as "Fransk" in field 101, since both are stored in the same column.
    for (const auto& [felt, karakter] : karakterer)
        sql << QStringLiteral("INSERT INTO ElevKarakter (ElevArId, SkoleId, Termin, KarakterId, "
                              "Karakter) VALUES (9301, 1, 'V', %1, '%2')")
                   .arg(felt)
                   .arg(karakter);
    return sql;
}

// Needs a living Skole, because the database, the school id and the pedagogy are read from the
// globals of the logged-on session. It also leaves AktivtSkoleAr changed. The pupil's form is
// passed in as Bokmål here, whatever the row in ElevAr says.
Karaktertabell fyllFor(const QString& ar) {
    AktivtSkoleAr = ar;
    Karaktertabell t;
    t.fyll(DM_Skjema->dbData, 9003, {{9301, QStringLiteral("BM")}},
           {ar, BrukerTilgang.SkoleId, AktivPedagogikk, QStringLiteral("BM")});
    return t;
}

} // namespace

// Global rows make Qt Test repeat every test function for each engine, multiplied by the
// function's own rows. QFETCH_GLOBAL_ENGINE reads the engine of the current round.
void TestVitnemal::initTestCase_data() {
    TestDb::addEngineRows();
}

void TestVitnemal::initTestCase() {
    RegistrerRapporter();
}

// Runs after each data row. Tests change AktivtSkoleAr and AktivSkoleType without putting them
// back, so without the reset one row's year could reach the next.
void TestVitnemal::cleanup() {
    NullstillGlobaleData();
}

// Grades 1 to 6 are printed with their word, and D and F become words alone, both in the pupil's
// written form. Empty, "-" and "A" give six dashes, while "?" gives an empty text. Anything else
// passes through unchanged, also a number outside the scale such as 7.
void TestVitnemal::printedGrades_data() {
    QTest::addColumn<QString>("karakter");
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("trykt");
    QTest::newRow("1 BM") << "1"
                          << "BM"
                          << "1 en";
    QTest::newRow("1 NN") << "1"
                          << "NN"
                          << "1 ein";
    QTest::newRow("4 NN") << "4"
                          << "NN"
                          << "4 fire";
    QTest::newRow("6 BM") << "6"
                          << "BM"
                          << "6 seks";
    QTest::newRow("D NN") << "D"
                          << "NN"
                          << "Delteke";
    QTest::newRow("F BM") << "F"
                          << "BM"
                          << "Fritatt";
    QTest::newRow("F NN") << "F"
                          << "NN"
                          << "Friteken";
    QTest::newRow("no grade") << ""
                              << "BM"
                              << "------";
    QTest::newRow("dash") << "-"
                          << "NN"
                          << "------";
    QTest::newRow("cancelled") << "A"
                               << "BM"
                               << "------";
    // An unsettled grade prints as nothing at all, unlike a missing one, which prints as dashes.
    QTest::newRow("not settled") << "?"
                                 << "BM"
                                 << "";
    QTest::newRow("did not attend") << "IM"
                                    << "NN"
                                    << "IM";
    QTest::newRow("long value stays whole") << "Ikke bestått prøve"
                                            << "BM"
                                            << "Ikke bestått prøve";
    QTest::newRow("outside the scale") << "7"
                                       << "BM"
                                       << "7";
}

void TestVitnemal::printedGrades() {
    QFETCH(QString, karakter);
    QFETCH(QString, malform);
    QFETCH(QString, trykt);
    QCOMPARE(FinnBokstavkarakter(karakter, malform), trykt);
}

void TestVitnemal::diplomaNumbersAreAssignedOnceInSchoolOrder() {
    QFETCH_GLOBAL_ENGINE(engine);
    // The text is "V", the trimmed organisation number, the year the school year ends in and the
    // number padded to four digits: V + 999888777 + 2008 + 0001.
    QCOMPARE(Vitnemalnummertekst(QStringLiteral(" 999888777 "), QStringLiteral("2007-2008"), 1),
             QStringLiteral("V99988877720080001"));
    // Four digits is a least width and not a limit: 12345 is printed with all five, and the text
    // grows by one character.
    QCOMPARE(Vitnemalnummertekst(QStringLiteral("999888777"), QStringLiteral("2007-2008"), 12345),
             QStringLiteral("V999888777200812345"));
    Skole s(engine);
    // Hidden on the page, the number is still given.
    const QString skjult = s.dump({.skjulNummer = true});
    QVERIFY(tekster(skjult, QStringLiteral("lblVitnemalNr")).isEmpty());
    QCOMPARE(s.nummer(9101).toInt(), 6); // after the school's highest, 5, in print order
    QCOMPARE(s.nummer(9102).toInt(), 7);
    // Pupil 9103 had the highest number from the start and keeps it.
    QCOMPARE(s.nummer(9103).toInt(), 5);
    // A second print shows the same numbers and gives none.
    const QString igjen = s.dump({});
    const QStringList nr = tekster(igjen, QStringLiteral("lblVitnemalNr"));
    // Compared as a set, so neither the print order nor how often a number is printed matters
    // here.
    QCOMPARE(QSet<QString>(nr.begin(), nr.end()),
             (QSet<QString>{QStringLiteral("V99988877720110006"),
                            QStringLiteral("V99988877720110007")}));
    // The highest is still 7 after two prints, so the second one used up no numbers.
    QCOMPARE(s.inn.db().scalar(QStringLiteral("SELECT MAX(VitnemalNr) FROM Elev")).toInt(), 7);
    // A school without numbers starts at 1.
    s.inn.db().exec(QStringLiteral("UPDATE Elev SET VitnemalNr = NULL"));
    // With every number cleared the first call gives 1. The second call finds that number on the
    // pupil and returns it again rather than going on to 2.
    QCOMPARE(TildelVitnemalNr(s.inn.db(), 9102, 1), 1);
    QCOMPARE(TildelVitnemalNr(s.inn.db(), 9102, 1), 1);
}

// `forut` is a statement run before the numbering, and `ider` holds the pupils in the order their
// pages come, repeats included.
void TestVitnemal::diplomaNumbersOfARunAsPupilByPupil_data() {
    QTest::addColumn<QString>("forut");
    QTest::addColumn<QVector<int>>("ider");
    QTest::newRow("after the school's highest, in print order")
        << "" << QVector<int>{9102, 9104, 9101};
    // 9103 already has number 5, 9101 comes twice and must get a single number, and there is no
    // pupil 8888.
    QTest::newRow("numbered kept, twice once, unknown none")
        << "" << QVector<int>{9103, 9101, 8888, 9101, 9102};
    QTest::newRow("a school without numbers starts at 1")
        << "UPDATE Elev SET VitnemalNr = NULL" << QVector<int>{9101, 9103, 9102};
    // Gives 9102 minus the id: 9101 starts with 1, 9102 with 0, 9103 with -1 and 9104 with -2.
    // Just the first of these counts as a number already given.
    QTest::newRow("zero and below get a new one")
        << "UPDATE Elev SET VitnemalNr = 0 - Id + 9102" << QVector<int>{9104, 9101, 9102, 9103};
    QTest::newRow("all numbered") << "UPDATE Elev SET VitnemalNr = Id - 9000"
                                  << QVector<int>{9101, 9102, 9103, 9104};
}

// The numbers a print run hands out at once are those the pupils got one by one, each in its
// own transaction, in the order the pages came: the same returned and the same stored.
void TestVitnemal::diplomaNumbersOfARunAsPupilByPupil() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, forut);
    QFETCH(QVector<int>, ider);
    Skole s(engine);
    Database& db = s.inn.db();
    if (!forut.isEmpty())
        db.exec(forut);
    // Reads all pupils and not just those in the run, so a number written to the wrong pupil also
    // shows as a difference.
    const auto lagret = [&] {
        QStringList rader;
        QSqlQuery q = db.exec(QStringLiteral("SELECT Id, VitnemalNr FROM Elev ORDER BY Id"));
        while (q.next())
            rader << q.value(0).toString() + u'=' + q.value(1).toString();
        return rader;
    };
    QHash<int, qint64> enOgEn;
    QStringList enOgEnLagret;
    {
        Transaction t(db); // rolled back: the run at once starts from the same rows
        // A pupil met a second time is skipped, so the expected value is the one from the first
        // page.
        for (int id : ider)
            if (!enOgEn.contains(id))
                enOgEn.insert(id, TildelVitnemalNr(db, id, 1));
        // Has to be read inside the block: when the transaction goes out of scope the numbers are
        // rolled back and the table shows the old ones again.
        enOgEnLagret = lagret();
    }
    QStringList skrevet;
    // Collects the updates of pupils to count how many statements the numbering of a whole run
    // takes.
    Database::setTraceHook([&](const QString& sql, qint64) {
        if (sql.startsWith(QStringLiteral("UPDATE Elev"), Qt::CaseInsensitive))
            skrevet << sql;
    });
    QHash<int, qint64> samlet = TildelVitnemalNumre(db, ider, 1);
    // The hook refers to the local list `skrevet`, so it must be removed before the function ends.
    // Removing it before the checks also covers an early return from a failed QCOMPARE.
    Database::setTraceHook({});
    for (int id : ider) {
        QCOMPARE(samlet.value(id), enOgEn.value(id));
        // A pupil who does not exist is the one case allowed to come out without a number; value()
        // gives 0 for an id that is missing from the hash.
        QVERIFY(enOgEn.value(id) >= 1 || id == 8888);
    }
    QCOMPARE(lagret(), enOgEnLagret);
    // One update covers the whole run, however many pupils it numbers. When all have numbers
    // already, nothing is written.
    QCOMPARE(skrevet.size(), QTest::currentDataTag() == QByteArray("all numbered") ? 0 : 1);
}

// Kari Berg has no written form of her own and the school's is Bokmål, so filtering on BM must
// keep her and filtering on NN must leave her out.
void TestVitnemal::writtenFormFilterCountsEmptyAsSchools_data() {
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QStringList>("navn");
    QTest::newRow("no filter") << "" << QStringList{"Kari Berg", "Nils Vik"};
    QTest::newRow("the school's form takes the empty one") << "BM" << QStringList{"Kari Berg"};
    QTest::newRow("the other form does not") << "NN" << QStringList{"Nils Vik"};
}

void TestVitnemal::writtenFormFilterCountsEmptyAsSchools() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, malform);
    QFETCH(QStringList, navn);
    Skole s(engine);
    QStringList trykt = tekster(s.dump({.malform = malform}), QStringLiteral("Navn"));
    // A diploma that runs over several pages repeats the pupil's name. Dropping repeats keeps the
    // order, so the comparison still checks who is printed first.
    trykt.removeDuplicates();
    QCOMPARE(trykt, navn);
}

void TestVitnemal::remarkLinesMoveFooterAndAttachment() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    std::unique_ptr<QObject> skjema;
    QString dump = s.dump({.elevAr = kBerg}, &skjema);
    Report* rapport = RapportAv(skjema.get());
    // The footer's height and the attachment's top are both 9.526 more than for the pupil without
    // remarks below (14.817 and 21.0): the attachment moves down by as much as the footer grows.
    QCOMPARE(rapport->group(QStringLiteral("grElevAr"))->footer->height(), 24.343);
    QCOMPARE(rapport->findItem(QStringLiteral("subVedlegg"))->rect().top(), 30.526);
    QCOMPARE(tekster(dump, QStringLiteral("SideVedlegg")), QStringList{"Vedlegg nr 1 av 1"});
    QCOMPARE(tekster(dump, QStringLiteral("lblVitnemalNrVedlegg")),
             QStringList{"V99988877720110006"});
    // Without remarks the footer keeps its height and there is no attachment.
    dump = s.dump({.elevAr = kVik}, &skjema);
    // Must be fetched again, since the second dump replaced the form and the first report went
    // with it.
    rapport = RapportAv(skjema.get());
    QCOMPARE(rapport->group(QStringLiteral("grElevAr"))->footer->height(), 14.817);
    QCOMPARE(rapport->findItem(QStringLiteral("subVedlegg"))->rect().top(), 21.0);
    QVERIFY(tekster(dump, QStringLiteral("SideVedlegg")).isEmpty());
}

void TestVitnemal::exemptPupilHasNoSubjectTable() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine, {QStringLiteral("UPDATE ElevAr SET Fritatt = TRUE WHERE Id = 9202")});
    const QString vik = s.dump({.elevAr = kVik});
    const QString berg = s.dump({.elevAr = kBerg});
    // Kari Berg is the control: the same names must be found on her diploma, otherwise a renamed
    // item would make the empty lists for Nils Vik pass without testing anything.
    for (const char* navn : {"lblKode", "lblFellesfag", "FagKode", "linFot"}) {
        QVERIFY2(tekster(vik, QString::fromUtf8(navn)).isEmpty(), navn);
        QVERIFY2(!tekster(berg, QString::fromUtf8(navn)).isEmpty(), navn);
    }
    // The exemption takes away the subject table but not the diploma itself.
    QCOMPARE(tekster(vik, QStringLiteral("Navn")), QStringList{"Nils Vik"});
}

// `sprak` is the choice stored in field 101, and `eksamen` is the field that gets the exam grade
// 5. Field 107 holds grade 4 in all the rows. The first and third rows differ in year alone, which
// turns the exam form from M to MP.
void TestVitnemal::oralExamForms_data() {
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QString>("sprak");
    QTest::addColumn<int>("eksamen");
    QTest::addColumn<QString>("rad");
    QTest::newRow("in-depth maths, practical from 2021-2022")
        << "2021-2022"
        << "Fordypning matematikk" << 103 << "MAT0099 4 fire 5 fem MP V22";
    QTest::newRow("French stays oral") << "2021-2022"
                                       << "Fransk" << 103 << "FSP0042 4 fire 5 fem M V22";
    QTest::newRow("in-depth maths in 2020-2021")
        << "2020-2021"
        << "Fordypning matematikk" << 103 << "MAT0099 4 fire 5 fem M V21";
    // The exam grade lies in field 11 here, so mathematics gets a row with an exam but no overall
    // grade. French still has its 4 and gives a row of its own.
    QTest::newRow("mathematics oral, practical") << "2021-2022"
                                                 << "Fransk" << 11 << "MAT0015 ------ 5 fem MP V22";
}

void TestVitnemal::oralExamForms() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, ar);
    QFETCH(QString, sprak);
    QFETCH(int, eksamen);
    QFETCH(QString, rad);
    QStringList sql = elevMedKarakterer(
        ar, {{101, sprak}, {107, QStringLiteral("4")}, {eksamen, QStringLiteral("5")}});
    // An in-depth subject matched by the last word of the choice.
    sql << QStringLiteral("INSERT INTO FagKoder (Fagkode, Årstrinn, KortformBM, KortformNN, "
                          "Skoleår, TilSkoleår, KarakterId, KarakterVerdiVilkår, "
                          "KarakterVerdiVilkårNN, EksMuntlig) VALUES ('MAT0099', 10, "
                          "'Fordypning i matematikk', 'Fordjuping i matematikk', '2007-2008', '-', "
                          "107, 'matematikk', 'matematikk', 103)");
    Skole s(engine, sql);
    // Comes after the Skole, because the table is filled through the session's own database
    // connection.
    const Karaktertabell t = fyllFor(ar);
    // Looks for one row among several, as the pupil may have other subjects too. On failure the
    // message lists all the rows that were found.
    QVERIFY2(rader(t.fellesfag(), 9301).contains(rad),
             qPrintable(rader(t.fellesfag(), 9301).join(QStringLiteral("; "))));
}

// The term is compared as stored, on both engines: a lower-case "v" or an autumn grade is not a
// spring grade, though the server compares the column's texts without case elsewhere.
void TestVitnemal::onlyGradesOfTheSpringTermAsStoredArePrinted_data() {
    // The added grade is the only one that can give a row: the choice "Fransk" has no grade behind
    // it, so the two other terms must leave the table empty.
    QTest::addColumn<QString>("termin");
    QTest::addColumn<QStringList>("rader");
    QTest::newRow("spring") << "V" << QStringList{"MAT0015 ------ 5 fem MP V22"};
    QTest::newRow("lower case") << "v" << QStringList{};
    QTest::newRow("autumn") << "H" << QStringList{};
}

void TestVitnemal::onlyGradesOfTheSpringTermAsStoredArePrinted() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, termin);
    QFETCH(QStringList, rader);
    QStringList sql = elevMedKarakterer(QStringLiteral("2021-2022"), {{101, "Fransk"}});
    sql << QStringLiteral("INSERT INTO ElevKarakter (ElevArId, SkoleId, Termin, KarakterId, "
                          "Karakter) VALUES (9301, 1, '%1', 11, '5')")
               .arg(termin);
    Skole s(engine, sql);
    const Karaktertabell t = fyllFor(QStringLiteral("2021-2022"));
    // The local `rader` with the expected rows hides the function of the same name, hence the
    // leading colons.
    QCOMPARE(::rader(t.fellesfag(), 9301), rader);
}

void TestVitnemal::sameElectiveUnderOldAndNewNamePrintsOnce() {
    QFETCH_GLOBAL_ENGINE(engine);
    // Fields 155 and 159 hold the names of the electives, and 156 and 160 their grades. Both names
    // lead to the code VAL0049, and the row printed is that of the first, with grade 5 and not 4.
    QStringList sql = elevMedKarakterer(QStringLiteral("2020-2021"),
                                        {{155, QStringLiteral("Produksjon for scene")},
                                         {156, QStringLiteral("5")},
                                         {159, QStringLiteral("Sal og scene")},
                                         {160, QStringLiteral("4")}});
    // A classmate without electives.
    sql << QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, SkoleId) VALUES "
                          "(9302, 9102, '2020-2021', 9003, 2, 1)")
        << QStringLiteral("INSERT INTO ElevKarakter (ElevArId, SkoleId, Termin, KarakterId, "
                          "Karakter) VALUES (9302, 1, 'V', 160, '3')");
    Skole s(engine, sql);
    AktivtSkoleAr = QStringLiteral("2020-2021");
    Karaktertabell t;
    // Filled directly rather than through fyllFor, which passes one pupil. Two pupils are needed
    // here to show that one pupil's choices do not reach the other.
    t.fyll(DM_Skjema->dbData, 9003, {{9301, QStringLiteral("BM")}, {9302, QStringLiteral("NN")}},
           {AktivtSkoleAr, 1, AktivPedagogikk, QStringLiteral("BM")});
    QCOMPARE(rader(t.fellesfag(), 9301), QStringList{"VAL0049 5 fem ------ -- V21"});
    // This pupil has a 3 in field 160 but no elective named in 159. A grade without a chosen
    // subject gives no row, even though the classmate has a name in that field.
    QCOMPARE(rader(t.fellesfag(), 9302), QStringList());
}

// Up to 2010-2011 in these rows the line names the law, by the school's code O or P; from
// 2018-2019 it names none, and the pupil's form decides the ending instead. The year printed is
// the one the school year ends in, so 2010-2011 gives 2011. The competence certificate has a line
// without a year.
void TestVitnemal::completionLineByYearLawAndForm_data() {
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QString>("lov");
    QTest::addColumn<int>("elevAr");
    QTest::addColumn<bool>("kompetanse");
    QTest::addColumn<QString>("linje");
    QTest::addColumn<QString>("adferd");
    QTest::newRow("education act") << "2010-2011"
                                   << "O" << kBerg << false
                                   << "har i 2011 gjennomgått grunnskolen etter Opplæringslova av "
                                      "17. juli 1998"
                                   << "Atferd:";
    QTest::newRow("private school") << "2010-2011"
                                    << "P" << kVik << false
                                    << "har i 2011 gjennomgått grunnskolen etter Privatskolelova "
                                       "av 4. juli 2003"
                                    << "Åtferd:";
    QTest::newRow("from 2018-2019, Bokmål")
        << "2018-2019"
        << "O" << kBerg << false << "har i 2019 fullført grunnskoleopplæringen"
        << "Atferd:";
    QTest::newRow("from 2018-2019, Nynorsk")
        << "2018-2019"
        << "O" << kVik << false << "har i 2019 fullført grunnskoleopplæringa"
        << "Åtferd:";
    QTest::newRow("competence certificate")
        << "2024-2025"
        << "V" << kBerg << true << "Har gjennomført opplæring som omfatter"
        << "Oppførsel:";
}

void TestVitnemal::completionLineByYearLawAndForm() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, ar);
    QFETCH(QString, lov);
    QFETCH(int, elevAr);
    QFETCH(bool, kompetanse);
    QFETCH(QString, linje);
    QFETCH(QString, adferd);
    Skole s(engine, {QStringLiteral("UPDATE Skole SET SkoleLov = '%1' WHERE Id = 1").arg(lov)});
    // Set after the Skole, which puts in the fixture's own year, and before dump(), which reads
    // it.
    AktivtSkoleAr = ar;
    const QString dump = s.dump({.elevAr = elevAr, .kompetanse = kompetanse});
    QCOMPARE(tekster(dump, QStringLiteral("lblOverskrift")), QStringList{linje});
    QCOMPARE(tekster(dump, QStringLiteral("lblAdferd")), QStringList{adferd});
}

// Remarks that run over the page: the diploma goes on on its own numbered pages, each with the
// pupil's name and "forts. fra side", and the dashed line above the footer only on its first.
void TestVitnemal::longDiplomaContinuesOnNumberedPages() {
    QFETCH_GLOBAL_ENGINE(engine);
    QStringList sql;
    // Enough remarks to fill three pages.
    for (int i = 1; i <= 60; ++i)
        sql << QStringLiteral("INSERT INTO ElevMerknad (ElevArId, SkoleId, Merknad) VALUES (9201, "
                              "1, 'Merknad nummer %1')")
                   .arg(i);
    Skole s(engine, sql);
    const QString dump = s.dump({.elevAr = kBerg});
    QCOMPARE(tekster(dump, QStringLiteral("Side")),
             (QStringList{"Side 1 av 3", "Side 2 av 3", "Side 3 av 3"}));
    QCOMPARE(
        tekster(dump, QStringLiteral("lblOverskrift")),
        (QStringList{"har i 2011 gjennomgått grunnskolen etter Opplæringslova av 17. juli 1998",
                     "forts. fra side 1", "forts. fra side 2"}));
    QCOMPARE(tekster(dump, QStringLiteral("Navn")), QStringList(3, QStringLiteral("Kari Berg")));
    // The 60 added here come on top of two that the fixture already gives this pupil. The last one
    // is checked too, so that nothing is lost at the page breaks.
    QCOMPARE(tekster(dump, QStringLiteral("memMerknad")).size(), 62);
    QCOMPARE(tekster(dump, QStringLiteral("memMerknad")).last(),
             QStringLiteral("Merknad nummer 60"));
    QStringList strek;
    // The first word of a dump line is the page number, so `strek` becomes the list of pages that
    // have the dashed line.
    for (const QString& l : dump.split(u'\n'))
        if (l.section(QStringLiteral(" | "), 2, 2) == QStringLiteral("ppLine2"))
            strek << l.section(u' ', 0, 0);
    QCOMPARE(strek, QStringList{"1"});
    // A one-page diploma has no such line.
    QVERIFY(!s.dump({.elevAr = kVik}).contains(QStringLiteral("ppLine2")));
}

// The tenth grade's absence is printed from 2009-2010, the ninth's from 2010-2011 and the eighth's
// from 2011-2012. Ticking `tidligere` brings the ninth and the eighth forward by one year each, so
// in 2009-2010 it adds the ninth but leaves the eighth as dashes. Unticking `vis` hides the whole
// part in any year.
void TestVitnemal::absenceByYearAndChoice_data() {
    QTest::addColumn<QString>("ar");
    QTest::addColumn<bool>("vis");
    QTest::addColumn<bool>("tidligere");
    QTest::addColumn<QStringList>("fravar"); // 8th, 9th, 10th grade; none when hidden
    const QString ingen = QStringLiteral("-- dager -- timer");
    const QString ti = QStringLiteral("4 dager 5 timer");
    const QString ni = QStringLiteral("3 dager 3 timer");
    const QString atte = QStringLiteral("7 dager 9 timer");
    QTest::newRow("before 2009-2010 never") << "2008-2009" << true << true << QStringList();
    QTest::newRow("not ticked") << "2011-2012" << false << true << QStringList();
    QTest::newRow("2009-2010") << "2009-2010" << true << false << QStringList{ingen, ingen, ti};
    QTest::newRow("2009-2010 with earlier grades")
        << "2009-2010" << true << true << QStringList{ingen, ni, ti};
    QTest::newRow("2010-2011") << "2010-2011" << true << false << QStringList{ingen, ni, ti};
    QTest::newRow("2010-2011 with earlier grades")
        << "2010-2011" << true << true << QStringList{atte, ni, ti};
    QTest::newRow("from 2011-2012") << "2011-2012" << true << false << QStringList{atte, ni, ti};
}

void TestVitnemal::absenceByYearAndChoice() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, ar);
    QFETCH(bool, vis);
    QFETCH(bool, tidligere);
    QFETCH(QStringList, fravar);
    Skole s(engine);
    // The pupil and her stored absence are the same in all rows; the year set here is what changes
    // the outcome.
    AktivtSkoleAr = ar;
    const QString dump = s.dump({.elevAr = kBerg, .fravar = vis, .fravar0809 = tidligere});
    // Joined in the order 8th, 9th, 10th. A hidden item adds nothing, so a hidden part gives an
    // empty list and not three empty texts.
    QStringList trykt;
    for (const char* navn : {"Fravar8", "Fravar9", "Fravar10"})
        trykt << tekster(dump, QString::fromUtf8(navn));
    QCOMPARE(trykt, fravar);
    QCOMPARE(tekster(dump, QStringLiteral("lblFravar")).size(), fravar.isEmpty() ? 0 : 1);
}

void TestVitnemal::adultEducationAndHiddenContactTeacher() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    // The school type takes away the lines for order and conduct, while the choice in dump() takes
    // away the contact teacher. Kari Berg is used because her remarks give her an attachment,
    // which the last check needs.
    AktivSkoleType = QStringLiteral("VO");
    const QString dump = s.dump({.elevAr = kBerg, .kontaktlerer = false});
    for (const char* navn : {"lblOrden", "OrdenKorr", "lblAdferd", "AdferdKorr", "lblKontaktlerer",
                             "KontaktlererNavn"})
        QVERIFY2(tekster(dump, QString::fromUtf8(navn)).isEmpty(), navn);
    // The attachment always names the contact teacher.
    QCOMPARE(tekster(dump, QStringLiteral("KontaktlererNavnVedlegg")),
             QStringList{"Lars Lærersen"});
}

// The box that hides the number stands on the older diplomas' page; the snapshot of this
// diploma's page carries it along.
void TestVitnemal::hiddenNumberIsReadFromTheOlderDiplomaPage() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    RegistrerRapporter();
    s.inn.hovedvindu().VisSkjemaTag(0);
    TFRM_Utskrifter* dialog = FRM_Utskrifter();
    dialog->FormShow();
    // The older page must be shown first so that its box can be ticked; currentWidget() follows
    // the page on show, and the class is then chosen on the new page.
    QVERIFY(dialog->VisSide(QStringLiteral("Vitnemal")));
    QVERIFY(SettKontroll(dialog->TN_Utvalg->currentWidget(),
                         QStringLiteral("chkSkjulVitnemalnummer"), QStringLiteral("ja")));
    QVERIFY(dialog->VisSide(QStringLiteral("Vitnemal_LK06")));
    QVERIFY(SettKontroll(dialog->TN_Utvalg->currentWidget(), QStringLiteral("VelgKlasse9"),
                         QStringLiteral("10A")));
    // Taken while the newer page is on show, so the box ticked on the other page has to come along
    // into the selection.
    const Utvalg u = dialog->Utvalgsbilde();
    QVERIFY(u.avkrysset(QStringLiteral("chkSkjulVitnemalnummer")));
    const std::unique_ptr<QObject> skjema(
        OpprettRapportskjema(QStringLiteral("TRapp_074"), dialog, u));
    const QString dump = ReportEngine::generate(*RapportAv(skjema.get())).dump();
    QVERIFY(tekster(dump, QStringLiteral("lblVitnemalNr")).isEmpty());
    QCOMPARE(tekster(dump, QStringLiteral("Navn")), (QStringList{"Kari Berg", "Nils Vik"}));
    // Hiding the number does not stop it from being given: the pupil gets 6, the next after the
    // school's highest.
    QCOMPARE(s.nummer(9101).toInt(), 6);
}

// The programme subjects of the first year of the curriculum: one row per subject code (the
// first grade of the code), no exam, "Jf. vedlegg", under their own heading in the pupil's form.
void TestVitnemal::programmeSubjectsOncePerCodeWithAttachmentNote() {
    QFETCH_GLOBAL_ENGINE(engine);
    // Fields 48 and 49 are both tied to the code PRO0001 below. The row shows the 4 from field 48,
    // so it is the first grade that counts and not the best.
    QStringList sql = elevMedKarakterer(QStringLiteral("2007-2008"),
                                        {{48, QStringLiteral("4")}, {49, QStringLiteral("6")}});
    // Read by the full report, which then takes the subject's name from KortformNN and prints the
    // Nynorsk heading. The table from fyllFor is still filled as Bokmål.
    sql << QStringLiteral("UPDATE ElevAr SET Malform = 'NN' WHERE Id = 9301");
    for (const int felt : {48, 49})
        sql << QStringLiteral("INSERT INTO FagKoder (Fagkode, Årstrinn, KortformBM, KortformNN, "
                              "Skoleår, TilSkoleår, KarakterId) VALUES ('PRO0001', 10, "
                              "'Programfag språk', 'Programfag språk NN', '2007-2008', '-', %1)")
                   .arg(felt);
    Skole s(engine, sql);
    AktivtSkoleAr = QStringLiteral("2007-2008");
    const Karaktertabell t = fyllFor(AktivtSkoleAr);
    QCOMPARE(rader(t.programfag(), 9301), QStringList{"PRO0001 4 fire ------ -- V08"});
    // A programme subject must not turn up among the common subjects as well.
    QCOMPARE(rader(t.fellesfag(), 9301), QStringList());
    const QString dump = s.dump({.klasse = 9003});
    QCOMPARE(tekster(dump, QStringLiteral("lblProgramfag")), QStringList{"Programfag til val"});
    QCOMPARE(tekster(dump, QStringLiteral("FagNavn")), QStringList{"Programfag språk NN"});
    QCOMPARE(tekster(dump, QStringLiteral("lblJfVedlegg")), QStringList{"Jf. vedlegg"});
    // A pupil without programme subjects has no such heading.
    QVERIFY(tekster(s.dump({}), QStringLiteral("lblProgramfag")).isEmpty());
}
