#include "TestTekstmaler.h"

#include "Papirkontroll.h"
#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestProtokollhjelp.h"
#include "core/shared/UDataDef.h"
#include "platform/report/ReportEngine.h"
#include "reports/Karakterstatistikk.h"
#include "reports/RappSkjema.h"
#include "reports/Registrering.h"
#include "reports/Vitnemal2002Samisk.h"
#include "reports/VitnemalGammel.h"
#include "reports/VitnemalsprotokollGammel.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

SKOLE_TEST(TestTekstmaler);

namespace {

// The reports and what makes each of them read which templates.
struct Tilfelle {
    const char* navn;
    const char* rapport;
    const char* skoleAr;
    const char* malform; // the school's; the diplomas take each pupil's
    bool midtstill;
    QList<int> maler;
};

const Tilfelle kTilfeller[] = {
    {"diploma", "TRapp_003", "2001-2002", "BM", false, {3, 4}},
    {"diploma, centred", "TRapp_003", "2001-2002", "BM", true, {13, 14}},
    {"exemption diploma", "TRapp_005", "2001-2002", "BM", false, {6, 7}},
    {"explanation to 2001-2002", "TRapp_006", "2001-2002", "BM", false, {5}},
    {"explanation to 2001-2002, Nynorsk", "TRapp_006", "2001-2002", "NN", false, {5}},
    {"explanation from 2002-2003", "TRapp_006", "2004-2005", "BM", false, {27}},
    {"explanation from 2002-2003, Nynorsk", "TRapp_006", "2004-2005", "NN", false, {27}},
    {"statistics", "TRapp_014", "2005-2006", "BM", false, {17, 18}},
    {"statistics, Nynorsk", "TRapp_014", "2005-2006", "NN", false, {17, 18}},
    {"statistics from 2007-2008", "TRapp_014", "2007-2008", "BM", false, {41, 42}},
    {"statistics from 2007-2008, Nynorsk", "TRapp_014", "2007-2008", "NN", false, {41, 42}},
    {"Sami diploma", "TRapp_050", "2004-2005", "BM", false, {30, 31}},
    {"Sami diploma, centred", "TRapp_050", "2004-2005", "BM", true, {32, 33}},
    {"Sami explanation", "TRapp_051", "2004-2005", "BM", false, {34}},
    {"protocol", "TRapp_042", "2004-2005", "BM", false, {11}},
    {"protocol, Nynorsk", "TRapp_042", "2004-2005", "NN", false, {11}},
};

// The diploma class of 10A in the case's year, with Sami, the optional subject's grades and
// order and conduct besides the grades, exams and project of the fixture.
QStringList klassen(const QString& ar, const QString& malform) {
    return {QStringLiteral("INSERT INTO SkoleAr (SkoleId, SkoleAr) VALUES (1, '%1')").arg(ar),
            QStringLiteral("UPDATE Skole SET SkoleAr = '%1', Malform = '%2' WHERE Id = 1")
                .arg(ar, malform),
            QStringLiteral("UPDATE Klasse SET SkoleAr = '%1' WHERE Id = 9001").arg(ar),
            QStringLiteral("UPDATE ElevAr SET SkoleAr = '%1' WHERE KlasseId = 9001").arg(ar),
            QStringLiteral("INSERT INTO ElevKarakter (ElevArId, SkoleId, Termin, KarakterId, "
                           "Karakter) VALUES (9201, 1, 'V', 35, '2'), (9201, 1, 'V', 36, '5'), "
                           "(9201, 1, 'V', 48, '4'), (9201, 1, 'V', 49, 'FU'), "
                           "(9201, 1, 'V', 50, '5'), (9201, 1, 'V', 52, 'Ng'), "
                           "(9202, 1, 'V', 51, 'Lg')")};
}

Utvalg utvalg(const Tilfelle& t) {
    const QString rapport = QString::fromUtf8(t.rapport);
    if (rapport == QStringLiteral("TRapp_014"))
        return Utvalg::Bygger(QStringLiteral("VelgKlassetrinnKlasse"), AktivtSkoleAr,
                              QStringLiteral("V"), Malform::Bokmal)
            .valg(QStringLiteral("cbVelgKlasseTrinn7"), 11, QStringLiteral("10"), 10)
            .valg(QStringLiteral("cbVelgKlasse6"), 0, QStringLiteral("<Alle>"), 0)
            .bygg();
    if (rapport == QStringLiteral("TRapp_042"))
        return Utvalg::Bygger(QStringLiteral("Protokoll"), AktivtSkoleAr, QStringLiteral("V"),
                              Malform::Bokmal)
            .oppslag(QStringLiteral("VelgKlasse3"), 9001, QStringLiteral("10A"))
            .tekst(QStringLiteral("txtDatert"), QStringLiteral("Bygda"))
            .bygg();
    return Protokolltest::vitnemalsvalg(false, 0, t.midtstill, QStringLiteral("Bygda"));
}

} // namespace

void TestTekstmaler::initTestCase_data() {
    TestDb::addEngineRows();
}

void TestTekstmaler::initTestCase() {
    RegistrerRapporter();
}

void TestTekstmaler::cleanup() {
    NullstillGlobaleData();
}

void TestTekstmaler::everyPlaceholderIsFilled_data() {
    QTest::addColumn<int>("tilfelle");
    for (int i = 0; i < int(std::size(kTilfeller)); ++i)
        QTest::newRow(kTilfeller[i].navn) << i;
}

void TestTekstmaler::everyPlaceholderIsFilled() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(int, tilfelle);
    const Tilfelle& t = kTilfeller[tilfelle];
    Protokolltest::Skole skole(engine, QStringLiteral("TRapp_003"),
                               klassen(QString::fromUtf8(t.skoleAr), QString::fromUtf8(t.malform)));
    const auto skjema = Protokolltest::lag(QString::fromUtf8(t.rapport), utvalg(t));
    QVERIFY(skjema);
    const ReportDocument dokument = ReportEngine::generate(*RapportAv(skjema.get()));
    // The real templates leave the items around them room: the paper check holds whole.
    const QStringList papir = Papirkontroll::funn(dokument);
    QVERIFY2(papir.isEmpty(), qPrintable(papir.join(u'\n')));
    const QString dump = dokument.dump();
    QVERIFY2(!dump.contains(QStringLiteral("mangler i tabellen Tekst")) &&
                 !dump.contains(QStringLiteral("manglar i tabellen Tekst")),
             "a template is missing");
    const QRegularExpressionMatch funn =
        QRegularExpression(QStringLiteral("\\[[^\\]\\s|]{1,30}\\]")).match(dump);
    QVERIFY2(!funn.hasMatch(), qPrintable(QStringLiteral("left on the page: ") + funn.captured()));
}

// A template shipped without a case above would never be tried.
void TestTekstmaler::everyShippedTemplateIsTried() {
    QFETCH_GLOBAL_ENGINE(engine);
    Protokolltest::Skole skole(engine, QStringLiteral("TRapp_003"));
    QSet<int> provd;
    for (const Tilfelle& t : kTilfeller)
        for (int id : t.maler)
            provd << id;
    QSet<int> sendt;
    QSqlQuery q = skole.inn.db().exec(QStringLiteral("SELECT Id FROM Tekst"));
    while (q.next())
        sendt << q.value(0).toInt();
    QCOMPARE(sendt, provd);
}
