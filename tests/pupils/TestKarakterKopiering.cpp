#include "TestKarakterKopiering.h"

#include "TestDb.h"
#include "TestKarakterOppsett.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "core/shared/Datoer.h"
#include "core/shared/FRMMelding.h"
#include "pupils/Karakterkopiering.h"

#include <QSqlQuery>
#include <QTest>

SKOLE_TEST(TestKarakterKopiering);

using namespace KarakterTest;

namespace {

const QString kIAr = QStringLiteral("2024-2025");

// Another school year of the pupil of pupil year `elevArId`, in class `klasseId`.
int sammeElev(Database& db, int elevArId, int klasseId, const QString& ar) {
    const QVariant elevId =
        db.scalar(QStringLiteral("SELECT ElevId FROM ElevAr WHERE Id = ?"), {elevArId});
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, Sluttet, SkoleId) "
                       "VALUES (?, ?, ?, 1, FALSE, 1) RETURNING Id"),
        {elevId, ar, klasseId}));
}

// A grade with a standpunkt term and a diploma remark.
void karakterMedMerknad(Database& db, int elevArId, int feltId, const char* verdi,
                        const char* termin, const char* stpTermin, const char* merknad) {
    sql(db,
        QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, Karakter, "
                       "StpTermin, Merknad, SkoleId) VALUES (?, ?, ?, ?, ?, ?, 1)"),
        {elevArId, QString::fromUtf8(termin), feltId, QString::fromUtf8(verdi),
         QString::fromUtf8(stpTermin), QString::fromUtf8(merknad)});
}

// "Karakter|StpTermin|Merknad" of a pupil year's grade, or "-" when there is no row.
QString lagret(Database& db, int elevArId, int feltId, const char* termin) {
    QSqlQuery q = db.exec(QStringLiteral("SELECT Karakter, StpTermin, Merknad FROM ElevKarakter "
                                         "WHERE ElevArId = ? AND KarakterId = ? AND Termin = ?"),
                          {elevArId, feltId, QString::fromUtf8(termin)});
    if (!q.next())
        return QStringLiteral("-");
    QStringList ut;
    for (int i = 0; i < 3; ++i)
        ut << q.value(i).toString().trimmed();
    return ut.join(u'|');
}

KopiKlasse iKlasse(int klasseId, const char* termin) {
    return {1, klasseId, kIAr, QString::fromUtf8(termin)};
}

} // namespace

// ---- School years -------------------------------------------------------------------------------

void TestKarakterKopiering::skoleArTekst_data() {
    QTest::addColumn<QString>("ar");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("ventet");
    QTest::newRow("year before") << "2024-2025" << -1 << "2023-2024";
    QTest::newRow("two back") << "2024-2025" << -2 << "2022-2023";
    QTest::newRow("empty gives the current year") << "" << 0 << "2010-2011";
    QTest::newRow("no number") << "abcd-efgh" << 1 << "2011-2012";
    QTest::newRow("zero") << "0000-0001" << -1 << "2009-2010";
}

void TestKarakterKopiering::skoleArTekst() {
    QFETCH(QString, ar);
    QFETCH(int, n);
    QFETCH(QString, ventet);
    AktivtSkoleAr = kAar;
    QCOMPARE(SkoleArTekst(ar, n), ventet);
}

// ---- Copying between terms ----------------------------------------------------------------------

void TestKarakterKopiering::mellomTerminer_data() {
    TestDb::addEngineRows();
}

// Autumn: last spring's grade of the pupil's earlier year; spring: this autumn's grade of the
// same pupil year. A grade that is there stays, remarks stay behind, other classes are untouched.
void TestKarakterKopiering::mellomTerminer() {
    QFETCH_ENGINE(engine);
    TestInnlogging::Innlogget inn(engine);
    Database& db = inn.db();
    const int k = klasse(db, "9A", 9, kIAr);
    const int k8 = klasse(db, "8A", 8, QStringLiteral("2023-2024"));
    const int kB = klasse(db, "9B", 9, kIAr);
    const int aas = elev(db, k, 1, "Aas", false, kIAr);
    const int berg = elev(db, k, 2, "Berg", false, kIAr);
    const int dahl = elev(db, k, 3, "Dahl", false, kIAr);
    const int eide = elev(db, kB, 1, "Eide", false, kIAr); // moved to 9B
    const int aasFor = sammeElev(db, aas, k8, QStringLiteral("2023-2024"));
    const int bergFor = sammeElev(db, berg, k8, QStringLiteral("2023-2024"));
    const int eideFor = sammeElev(db, eide, k8, QStringLiteral("2023-2024"));
    karakterMedMerknad(db, aasFor, 21, "5", "V", "V24", "Fritak");
    karakter(db, aasFor, 21, "2", "H"); // the autumn before is not the source
    karakter(db, bergFor, 21, "6", "V");
    karakter(db, berg, 21, "3", "H");
    karakter(db, eideFor, 21, "4", "V");
    karakter(db, dahl, 22, "4", "V"); // another field of another term

    QCOMPARE(KopierFag(db, iKlasse(k, "H"), 21, 0, false), 1);
    QCOMPARE(lagret(db, aas, 21, "H"), QStringLiteral("5|V24|"));
    QCOMPARE(lagret(db, berg, 21, "H"), QStringLiteral("3||"));
    QCOMPARE(lagret(db, dahl, 21, "H"), QStringLiteral("-"));
    QCOMPARE(lagret(db, eide, 21, "H"), QStringLiteral("-"));
    QCOMPARE(KopierFag(db, iKlasse(k, "H"), 21, 0, false), 0); // nothing twice

    karakter(db, dahl, 21, "", "H", "bare merknad"); // a row without grade or term
    karakter(db, eide, 21, "2", "H");
    QCOMPARE(KopierFag(db, iKlasse(k, "V"), 21, 0, false), 2);
    QCOMPARE(lagret(db, aas, 21, "V"), QStringLiteral("5|V24|"));
    QCOMPARE(lagret(db, berg, 21, "V"), QStringLiteral("3||"));
    QCOMPARE(lagret(db, dahl, 21, "V"), QStringLiteral("-"));
    QCOMPARE(lagret(db, eide, 21, "V"), QStringLiteral("-"));
}

void TestKarakterKopiering::valgfagFraTidligereAr_data() {
    TestDb::addEngineRows();
}

// In grade 10 of 2024-2025: the electives of the spring of 2022-2023 become the grade-8 fields,
// those of 2023-2024 the grade-9 fields, in the current term; a field already there stays.
void TestKarakterKopiering::valgfagFraTidligereAr() {
    QFETCH_ENGINE(engine);
    TestInnlogging::Innlogget inn(engine);
    Database& db = inn.db();
    const int k = klasse(db, "10A", 10, kIAr);
    const int k8 = klasse(db, "8A", 8, QStringLiteral("2022-2023"));
    const int k9 = klasse(db, "9A", 9, QStringLiteral("2023-2024"));
    const int aas = elev(db, k, 1, "Aas", false, kIAr);
    const int berg = elev(db, k, 2, "Berg", false, kIAr);
    const int aas8 = sammeElev(db, aas, k8, QStringLiteral("2022-2023"));
    const int aas9 = sammeElev(db, aas, k9, QStringLiteral("2023-2024"));
    const int berg9 = sammeElev(db, berg, k9, QStringLiteral("2023-2024"));
    karakter(db, aas8, 155, "Sal og scene", "V");
    karakter(db, aas8, 156, "4", "V");
    karakter(db, aas8, 155, "Innsats for andre", "H");
    karakter(db, aas9, 155, "Friluftsliv", "V");
    karakter(db, aas9, 156, "5", "V");
    karakter(db, berg9, 155, "Teknologi i praksis", "V");
    karakter(db, berg, 159, "Forskning i praksis", "V");

    QCOMPARE(KopierValgfagTidligereAr(db, iKlasse(k, "V")), 4);
    const auto felt = [&](int elevAr) {
        QStringList ut;
        for (int f : {157, 158, 159, 160})
            ut << lagret(db, elevAr, f, "V").section(u'|', 0, 0);
        return ut.join(u',');
    };
    QCOMPARE(felt(aas), QStringLiteral("Sal og scene,4,Friluftsliv,5"));
    QCOMPARE(felt(berg), QStringLiteral("-,-,Forskning i praksis,-"));
    QCOMPARE(KopierFag(db, iKlasse(k, "V"), 155, 156, true), 0); // no elective target
}

void TestKarakterKopiering::naturOgValgfag_data() {
    TestDb::addEngineRows();
}

// Natur og miljø becomes Naturfag in place unless Naturfag is there; electives get their new
// names in the written form they were written in, and other names stay.
void TestKarakterKopiering::naturOgValgfag() {
    QFETCH_ENGINE(engine);
    TestInnlogging::Innlogget inn(engine);
    Database& db = inn.db();
    const int k = klasse(db, "10A", 10, kIAr);
    const int aas = elev(db, k, 1, "Aas", false, kIAr);
    const int berg = elev(db, k, 2, "Berg", false, kIAr);
    const int dahl = elev(db, klasse(db, "10B", 10, kIAr), 1, "Dahl", false, kIAr);
    karakterMedMerknad(db, aas, 18, "4", "H", "H24", "Muntlig");
    karakter(db, berg, 18, "3", "H");
    karakter(db, berg, 105, "5", "H");
    karakter(db, aas, 18, "2", "V");
    karakter(db, dahl, 18, "6", "H");
    QCOMPARE(OverforNaturTilNaturfag(db, iKlasse(k, "H")), 1);
    QCOMPARE(lagret(db, aas, 105, "H"), QStringLiteral("4|H24|Muntlig"));
    QCOMPARE(lagret(db, aas, 18, "H"), QStringLiteral("-"));
    QCOMPARE(lagret(db, berg, 18, "H"), QStringLiteral("3||"));
    QCOMPARE(lagret(db, berg, 105, "H"), QStringLiteral("5||"));
    QCOMPARE(lagret(db, aas, 18, "V"), QStringLiteral("2||"));
    QCOMPARE(lagret(db, dahl, 18, "H"), QStringLiteral("6||"));

    sql(db, QStringLiteral("DELETE FROM NyeValgfag"));
    sql(db, QStringLiteral("INSERT INTO NyeValgfag (NyKode, NyttNavnBM, NyttNavnNN, GammelKode, "
                           "GammeltNavnBM, GammeltNavnNN) VALUES ('N1', 'Medier og "
                           "kommunikasjon', 'Medium og kommunikasjon', 'G1', 'Medier og "
                           "informasjon', 'Medium og informasjon')"));
    const int dahl2 = elev(db, k, 3, "Dahl", false, kIAr);
    const int eide = elev(db, k, 4, "Eide", false, kIAr);
    karakter(db, aas, 155, "Medium og informasjon", "H");
    karakter(db, berg, 155, "Medier og informasjon", "H");
    karakter(db, dahl2, 155, "medier og informasjon", "H"); // not exactly the name
    karakter(db, eide, 155, "Medium og kommunikasjon", "H");
    karakter(db, aas, 155, "Medier og informasjon", "V");
    QCOMPARE(KonverterValgfag(db, iKlasse(k, "H")), 2);
    QCOMPARE(lagret(db, aas, 155, "H"), QStringLiteral("Medium og kommunikasjon||"));
    QCOMPARE(lagret(db, berg, 155, "H"), QStringLiteral("Medier og kommunikasjon||"));
    QCOMPARE(lagret(db, dahl2, 155, "H"), QStringLiteral("medier og informasjon||"));
    QCOMPARE(lagret(db, eide, 155, "H"), QStringLiteral("Medium og kommunikasjon||"));
    QCOMPARE(lagret(db, aas, 155, "V"), QStringLiteral("Medier og informasjon||"));
}

void TestKarakterKopiering::feilSkriverIngenting_data() {
    TestDb::addEngineRows();
}

// A statement that fails halfway (a new name wider than the grade) leaves every grade as it was
// and tells which statement failed.
void TestKarakterKopiering::feilSkriverIngenting() {
    QFETCH_ENGINE(engine);
    TestInnlogging::Innlogget inn(engine);
    Database& db = inn.db();
    const int k = klasse(db, "10A", 10, kIAr);
    const int aas = elev(db, k, 1, "Aas", false, kIAr);
    const int berg = elev(db, k, 2, "Berg", false, kIAr);
    sql(db, QStringLiteral("DELETE FROM NyeValgfag"));
    const QString langt(45, u'x');
    sql(db,
        QStringLiteral("INSERT INTO NyeValgfag (NyKode, NyttNavnBM, NyttNavnNN, GammelKode, "
                       "GammeltNavnBM, GammeltNavnNN) VALUES ('N1', 'Ny', 'Ny', 'G1', 'Gammel', "
                       "'Gamal'), ('N2', ?, ?, 'G2', 'Lang', 'Lang')"),
        {langt, langt});
    karakter(db, aas, 155, "Gammel", "H");
    karakter(db, berg, 155, "Lang", "H");
    try {
        KonverterValgfag(db, iKlasse(k, "H"));
        QFAIL("no failure");
    } catch (const KopiFeil& f) {
        QVERIFY(f.sql.startsWith(QStringLiteral("UPDATE ElevKarakter")));
    }
    QCOMPARE(lagret(db, aas, 155, "H"), QStringLiteral("Gammel||"));
    QCOMPARE(lagret(db, berg, 155, "H"), QStringLiteral("Lang||"));
    QCOMPARE(db.transactionDepth(), 0);
}

// ---- Texts of the copy entries ------------------------------------------------------------------

void TestKarakterKopiering::tekster_data() {
    QTest::addColumn<int>("valg");
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("termin");
    QTest::addColumn<QString>("tittel");
    QTest::addColumn<QString>("sporsmal");
    QTest::addColumn<QString>("ferdig");
    QTest::newRow("music, autumn")
        << int(Kopivalg::Musikk) << "BM"
        << "H"
        << "Kopiere musikkarakteren"
        << "Vil du kopiere musikkarakteren for \nalle elevene i klassen fra vår 2023-2024\ntil "
           "høst 2024-2025?"
        << "Alle musikkarakterene for klassen er\nkopiert fra vår 2023-2024\ntil høst 2024-2025!";
    QTest::newRow("option subject, autumn, Nynorsk")
        << int(Kopivalg::Tilvalgsfag) << "NN"
        << "H"
        << "Kopiere tilvalsfaget"
        << "Vil du kopiere tilvalsfag for alle\nelevane i klassen frå vår 2023-2024\n til haust "
           "2024-2025?"
        << "Alle tilvalsfaga for klassen er\nkopiert frå vår 2023-2024\n til haust 2024-2025!";
    QTest::newRow("option subject, spring")
        << int(Kopivalg::Tilvalgsfag) << "BM"
        << "V"
        << "Kopiere tilvalgsfaget"
        << "Vil du kopiere tilvalgsfagene for alle\nelevene i klassen fra høst til vår?"
        << "Alle tilvalgsfagene for klassen er\nkopiert fra høst til vår!";
    QTest::newRow("language, spring, Nynorsk")
        << int(Kopivalg::Fremmedsprak) << "NN"
        << "V"
        << "Kopiere språkvalkarakteren"
        << "Vil du kopiere språkvalkarakteren for\nalle elevane i klassen frå haust til vår?"
        << "Alle språkvalkarakterane for klassen er\nkopiert frå haust til vår!";
}

void TestKarakterKopiering::tekster() {
    QFETCH(int, valg);
    QFETCH(QString, malform);
    QFETCH(QString, termin);
    const Kopitekster t = KopiMeldinger(Kopivalg(valg), malformFraKode(malform), termin, kIAr);
    QTEST(t.tittel, "tittel");
    QTEST(t.sporsmal, "sporsmal");
    QTEST(t.avslutning, "ferdig");
}

// ---- From the grade book's menu -----------------------------------------------------------------

// The option subject from the menu: asked first, copied, shown and told; an approval set on
// another workstation meanwhile refuses and changes nothing.
void TestKarakterKopiering::fraMenyen() {
    int aas = 0;
    Protokoll p(ServerKind::Local, [&](Database& db) {
        const int k = klasse(db, "9A", 9);
        aas = elev(db, k, 1, "Aas");
        const int k8 = klasse(db, "8A", 8, QStringLiteral("2009-2010"));
        karakter(db, sammeElev(db, aas, k8, QStringLiteral("2009-2010")), 47, "Tysk", "V");
    });
    p.f().FormShow();
    p.velg("9A");
    QAction* tilvalg = p.punkt("popKarakterKopierTilvalgsfag");
    p.fokus(0, "KarakterGridF47");
    p.f().popKarakterPopup();
    QVERIFY(tilvalg->isEnabled());

    Meldingssvar svar([](const Dialogs::Question&) { return int(mrNo); });
    tilvalg->trigger();
    QCOMPARE(svar.stilt().size(), 1);
    QCOMPARE(svar.stilt()[0].caption, QStringLiteral("Kopiere tilvalsfaget"));
    QCOMPARE(lagret(p.db(), aas, 47, "H"), QStringLiteral("-"));

    svar.svarMed([](const Dialogs::Question&) { return int(mrYes); });
    tilvalg->trigger();
    QCOMPARE(lagret(p.db(), aas, 47, "H"), QStringLiteral("Tysk||"));
    QCOMPARE(p.minne(0, "F47"), QStringLiteral("Tysk"));
    QCOMPARE(
        svar.meldinger().last(),
        QStringLiteral(
            "Alle tilvalsfagene for klassen er\nkopiert fra vår 2009-2010\n til høst 2010-2011!"));

    sql(p.db(), QStringLiteral("DELETE FROM ElevKarakter WHERE ElevArId = ? AND Termin = 'H'"),
        {aas});
    sql(p.db(), QStringLiteral("UPDATE SkoleAr SET GodkjentTerm1 = TRUE WHERE SkoleAr = ?"),
        {kAar});
    const int spurt = int(svar.stilt().size());
    p.fokus(0, "KarakterGridF47");
    p.f().popKarakterPopup();
    tilvalg->trigger();
    QCOMPARE(svar.meldinger().mid(spurt),
             QStringList{"Protokollen er låst.\nTilvalgsfagene kan ikke oppdateres!"});
    QCOMPARE(lagret(p.db(), aas, 47, "H"), QStringLiteral("-"));
}

// The electives of grades 8 and 9 from the menu of a grade-10 class, in Nynorsk.
void TestKarakterKopiering::valgfagFraMenyen() {
    int aas = 0;
    Protokoll p(ServerKind::Local, [&](Database& db) {
        aas = elev(db, klasse(db, "10A", 10), 1, "Aas");
        const int k8 = klasse(db, "8A", 8, QStringLiteral("2008-2009"));
        const int k9 = klasse(db, "9A", 9, QStringLiteral("2009-2010"));
        karakter(db, sammeElev(db, aas, k8, QStringLiteral("2008-2009")), 155, "Sal og scene", "V");
        karakter(db, sammeElev(db, aas, k9, QStringLiteral("2009-2010")), 156, "5", "V");
    });
    AktivMalform = QStringLiteral("NN");
    p.f().FormShow();
    p.velg("10A");
    p.fokus(0, "ElevNavn");
    p.f().popKarakterPopup();
    QAction* tidligere = p.punkt("popKarakterKopierValgfagTidligereAr");
    QVERIFY(tidligere->isVisible() && tidligere->isEnabled());
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrYes); });
    tidligere->trigger();
    QCOMPARE(svar.meldinger(),
             QStringList({"Vil du kopiere valfaga for\nalle elevane i klassen frå 8. og 9. trinn?",
                          "Alle valfaga for klassen er\nkopiert frå 8. og 9. trinn!"}));
    QCOMPARE(svar.stilt()[0].caption, QStringLiteral("Kopiere valfag"));
    QCOMPARE(lagret(p.db(), aas, 157, "H"), QStringLiteral("Sal og scene||"));
    QCOMPARE(lagret(p.db(), aas, 160, "H"), QStringLiteral("5||"));
    QCOMPARE(lagret(p.db(), aas, 158, "H"), QStringLiteral("-"));
}

// Exemption: asked from 2014-2015 on when it is set, never when it is taken away; written to
// the pupil year and shown at once.
void TestKarakterKopiering::fritak() {
    QVERIFY(SporOmFritak(false, QStringLiteral("2014-2015")));
    QVERIFY(!SporOmFritak(false, QStringLiteral("2013-2014")));
    QVERIFY(!SporOmFritak(true, QStringLiteral("2020-2021")));

    int aas = 0;
    Protokoll p(ServerKind::Local,
                [&](Database& db) { aas = elev(db, klasse(db, "9A", 9), 1, "Aas"); });
    p.f().FormShow();
    p.velg("9A");
    const auto lagretFritatt = [&] {
        return p.db()
            .scalar(QStringLiteral("SELECT Fritatt FROM ElevAr WHERE Id = ?"), {aas})
            .toBool();
    };
    Meldingssvar svar;
    QAction* fritatt = p.punkt("popKarakterFritatt");
    p.fokus(0, "ElevNavn");
    p.f().popKarakterPopup();
    QVERIFY(fritatt->isEnabled());
    fritatt->trigger();
    QVERIFY(svar.stilt().isEmpty()); // 2010-2011: nothing asked
    QVERIFY(lagretFritatt());
    QVERIFY(p.f().dxMemGrid.valueAt(0, QStringLiteral("ElevFritatt")).toBool());
    QVERIFY(fritatt->isChecked());
    fritatt->trigger();
    QVERIFY(!lagretFritatt());
    QVERIFY(!fritatt->isChecked());
    QVERIFY(svar.stilt().isEmpty());
}
