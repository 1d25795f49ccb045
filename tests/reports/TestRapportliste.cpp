/*
 * Checks which reports the print dialog offers, in what order and under which titles, and which
 * form a registry id leads to. The list tests start from registry rows, written by the test or
 * already in the template, then log in, set the context with settKontekst and call InitSql, which
 * fills DM_Skjema->sqlRapporter. InitSql goes by the context at the time of the call, so a changed
 * context needs a new call. The form test at the end uses neither database nor dialog.
 */
#include "TestRapportliste.h"

#include "TestMain.h"
#include "TestRapportregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "reports/FRMUtskrifter.h"
#include "reports/Rapportskjema.h"

#include <QTest>

SKOLE_TEST(TestRapportliste);

using Rapportregister::Rad;
using TestInnlogging::Innlogget;

namespace {

// Sortering decides the order, not the id.
QVector<Rad> register1() {
    // Fields not set here keep Rad's defaults, so each change further down adds one condition to
    // one report.
    auto rad = [](int id, double sortering) {
        Rad r;
        r.id = id;
        r.sortering = sortering;
        return r;
    };
    // Ordered by sortering, the ids are 4, 9, 3, 2, 1, 5, 6, 7, 59, 74. The expected lists are
    // this sequence with the hidden rows taken out.
    QVector<Rad> r{rad(1, 50), rad(2, 40), rad(3, 30), rad(4, 5),   rad(5, 60),
                   rad(6, 70), rad(7, 80), rad(9, 10), rad(59, 90), rad(74, 95)};
    // The index is the position in the list, not the report id: r[1] is report 2, r[7] is report 9
    // and r[9] is report 74.
    r[1].skoleType = QStringLiteral("GR,VO");
    r[2].skoleType = QStringLiteral("GR");
    // Report 4 would come first by sortering, but with taMed false it is in none of the expected
    // lists.
    r[3].taMed = false;
    r[4].malform = QStringLiteral("NN");
    // Both year limits are inclusive: report 6 is still listed in 2006-2007, and report 7 is
    // listed from 2007-2008.
    r[5].til = QStringLiteral("2006-2007");
    r[6].fra = QStringLiteral("2007-2008");
    r[7].gruppe = 2;
    r[9].skoleType = QStringLiteral("GR,VO");
    return r;
}

} // namespace

void TestRapportliste::cleanup() {
    NullstillGlobaleData();
}

void TestRapportliste::listFollowsContext_data() {
    QTest::addColumn<ServerKind>("engine");
    QTest::addColumn<QString>("skoleType");
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("skoleAr");
    QTest::addColumn<bool>("eksamen");
    QTest::addColumn<int>("gruppe");
    QTest::addColumn<QVector<int>>("ider");
    // One context and the ids expected from it, in list order. The cases stand apart from the rows
    // so that each can be repeated per engine.
    struct Tilfelle {
        const char* navn;
        const char* type;
        const char* malform;
        const char* ar;
        bool eksamen;
        int gruppe;
        QVector<int> ider;
    };
    // In the kindergarten case 2, 3 and 74 name other school types, 4 is switched off, 5 is for
    // Nynorsk, 6 ended in 2006-2007, 9 is in group 2 and 59 needs the exam right, which leaves 1
    // and 7. Two rules are not in the rows of register1: 59 depends on the exam right, and 74 is
    // hidden at a VO school in 2007-2008 but shown in 2008-2009.
    const Tilfelle tilfeller[] = {
        {"GR school", "GR", "BM", "2010-2011", false, 1, {3, 2, 1, 7, 74}},
        {"VO school: GR only is left out", "VO", "BM", "2010-2011", false, 1, {2, 1, 7, 74}},
        {"kindergarten: only every-type rows", "BA", "BM", "2010-2011", false, 1, {1, 7}},
        {"Nynorsk rows in Nynorsk", "GR", "NN", "2010-2011", false, 1, {3, 2, 1, 5, 7, 74}},
        {"exam right shows 59", "GR", "BM", "2010-2011", true, 1, {3, 2, 1, 7, 59, 74}},
        {"last year of a closed row", "GR", "BM", "2006-2007", false, 1, {3, 2, 1, 6, 74}},
        {"first year of a new row", "GR", "BM", "2007-2008", false, 1, {3, 2, 1, 7, 74}},
        {"VO 2007-2008 hides 74", "VO", "BM", "2007-2008", false, 1, {2, 1, 7}},
        {"VO 2008-2009 shows 74", "VO", "BM", "2008-2009", false, 1, {2, 1, 7, 74}},
        {"GR 2007-2008 shows 74", "GR", "BM", "2007-2008", true, 1, {3, 2, 1, 7, 59, 74}},
        {"another group", "GR", "BM", "2010-2011", false, 2, {9}},
        {"group without rows", "GR", "BM", "2010-2011", false, 3, {}},
    };
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        for (const Tilfelle& t : tilfeller)
            rad(t.navn) << t.type << t.malform << t.ar << t.eksamen << t.gruppe << t.ider;
    });
}

void TestRapportliste::listFollowsContext() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, skoleType);
    QFETCH(QString, malform);
    QFETCH(QString, skoleAr);
    QFETCH(bool, eksamen);
    QFETCH(int, gruppe);
    QFETCH(QVector<int>, ider);
    Innlogget inn(engine);
    Rapportregister::skriv(inn.db(), register1());
    inn.loggPaa();
    Rapportregister::settKontekst(skoleType, malform, skoleAr, eksamen, gruppe);
    TFRM_Utskrifter dialog;
    dialog.InitSql();
    QCOMPARE(Rapportregister::ider(), ider);
}

void TestRapportliste::groupBelowOneIsSchoolStandard_data() {
    TestDb::addEngineRows();
}

void TestRapportliste::groupBelowOneIsSchoolStandard() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    Rapportregister::skriv(inn.db(), register1());
    // Makes group 2 the school's standard, and report 9 is the one row in it. Groups 0 and -1 must
    // both lead there.
    inn.db().exec(QStringLiteral("UPDATE Skole SET StdRapportGruppeId = 2 WHERE Id = 1"));
    inn.loggPaa();
    TFRM_Utskrifter dialog;
    // The same dialog is used again, so InitSql must replace the earlier list and not add to it.
    for (int gruppe : {0, -1}) {
        Rapportregister::settKontekst(QStringLiteral("GR"), QStringLiteral("BM"),
                                      QStringLiteral("2010-2011"), false, gruppe);
        dialog.InitSql();
        QCOMPARE(Rapportregister::ider(), QVector<int>{9});
    }
    // A group from 1 up is used as it is, even though the school's standard is 2.
    Rapportregister::settKontekst(QStringLiteral("GR"), QStringLiteral("BM"),
                                  QStringLiteral("2010-2011"), false, 1);
    dialog.InitSql();
    QCOMPARE(Rapportregister::ider(), (QVector<int>{3, 2, 1, 7, 74}));
}

// The template's own rows: report 1 has kindergarten titles, report 2 has none.
void TestRapportliste::kindergartenTitles_data() {
    QTest::addColumn<ServerKind>("engine");
    QTest::addColumn<QString>("skoleType");
    QTest::addColumn<QString>("tittel1BM");
    QTest::addColumn<QString>("tittel2NN");
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("GR") << "GR"
                  << "Klasseliste"
                  << "Personale";
        // Report 1 changes its title for BA and SF. Report 2 has no such title, so its ordinary
        // "Personale" must come through instead of an empty text.
        rad("BA") << "BA"
                  << "Barneliste"
                  << "Personale";
        rad("SF") << "SF"
                  << "Barneliste"
                  << "Personale";
    });
}

void TestRapportliste::kindergartenTitles() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, skoleType);
    QFETCH(QString, tittel1BM);
    QFETCH(QString, tittel2NN);
    Innlogget inn(engine);
    inn.loggPaa();
    Rapportregister::settKontekst(skoleType, QStringLiteral("BM"), QStringLiteral("2010-2011"));
    TFRM_Utskrifter dialog;
    dialog.InitSql();
    Dataset& liste = DM_Skjema->sqlRapporter;
    // locateId moves the dataset to the row and text reads the current one, so each lookup must
    // come before its comparison.
    QVERIFY(liste.locateId(1));
    QCOMPARE(liste.text(QStringLiteral("TittelBM")), tittel1BM);
    QVERIFY(liste.locateId(2));
    QCOMPARE(liste.text(QStringLiteral("TittelNN")), tittel2NN);
    // Every column of the registry is there as well.
    QCOMPARE(liste.text(QStringLiteral("Utvalg")), QStringLiteral("Personalliste"));
}

// Two functions are asked about each id: one names the printed form, the other the form that
// writes a file. An empty string means there is none of that kind.
void TestRapportliste::formOfRegistryId_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("lereplan");
    QTest::addColumn<QString>("trykt");
    QTest::addColumn<QString>("fil");
    QTest::newRow("1") << 1 << ""
                       << "TRapp_001"
                       << "";
    QTest::newRow("88") << 88 << ""
                        << "TRapp_088"
                        << "";
    QTest::newRow("41, L97") << 41 << "L97"
                             << "TRapp_041"
                             << "";
    // Report 41 has two forms. L97 selects TRapp_041, while another curriculum or an empty one
    // gives TRapp_041b.
    QTest::newRow("41, other curriculum") << 41 << "LK06"
                                          << "TRapp_041b"
                                          << "";
    QTest::newRow("41, no class") << 41 << ""
                                  << "TRapp_041b"
                                  << "";
    QTest::newRow("4: only from the transfer notice") << 4 << ""
                                                      << ""
                                                      << "";
    QTest::newRow("53: only from the documentation menu") << 53 << ""
                                                          << ""
                                                          << "";
    // A report that writes a file has no printed form: no row in this table fills both columns.
    QTest::newRow("13 writes a file") << 13 << ""
                                      << ""
                                      << "TRapp_013";
    QTest::newRow("80 writes a file") << 80 << ""
                                      << ""
                                      << "TRapp_080";
    QTest::newRow("58 has a printed form only") << 58 << ""
                                                << "TRapp_058"
                                                << "";
    QTest::newRow("15 has none") << 15 << ""
                                 << ""
                                 << "";
}

void TestRapportliste::formOfRegistryId() {
    QFETCH(int, id);
    QFETCH(QString, lereplan);
    QFETCH(QString, trykt);
    QFETCH(QString, fil);
    QCOMPARE(TrykketRapportskjema(id, lereplan), trykt);
    QCOMPARE(FilRapportskjema(id), fil);
}
