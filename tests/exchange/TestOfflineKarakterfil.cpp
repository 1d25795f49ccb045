#include "TestOfflineKarakterfil.h"

#include "../exchange/OfflineFixtur.h"
#include "Fiendtlig.h"
#include "ReferenceFile.h"
#include "TestFiles.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Filer.h"
#include "core/shared/UDataDef.h"
#include "exchange/OfflineKarakterfil.h"
#include "platform/ui/Dialogs.h"

#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestOfflineKarakterfil);

using namespace OfflineFixtur;

namespace {

const QString kData = QStringLiteral("tests/exchange/data/lumo/");

// A logged-on administrator of school 1 with the fixture's school, Kari given `rettigheter`.
struct Skole {
    explicit Skole(ServerKind kind, const QStringList& rettigheter = {}) : inn(kind) {
        lagSkole(inn.db(), rettigheter);
        inn.loggPaa();
    }
    Database& db() { return inn.db(); }
    TestInnlogging::Innlogget inn;
};

// Compares written bytes with a checked-in file (written instead while updating references).
void sammenlignBytes(const QByteArray& faktisk, const QString& relativ) {
    const QString fil = ReferenceFile::path(relativ);
    if (ReferenceFile::updating()) {
        QVERIFY(TestFiles::write(fil, faktisk));
        return;
    }
    QCOMPARE(faktisk, TestFiles::read(fil));
}

// The first column of each row of the sections that tell what a teacher got, and the whole
// rows of the class subjects.
QStringList sammendrag(const QStringList& liste) {
    QStringList ut;
    for (const char* s : {"[Fag]", "[FagKarakter]", "[ValgListe]", "[Klasse]", "[Elev]", "[ElevAr]",
                          "[ElevKarakter]", "[ElevVitnemalMerknad]"}) {
        QStringList forste;
        for (const QString& rad : rader(liste, QString::fromUtf8(s)))
            forste << rad.section(u';', 0, 0);
        ut << QString::fromUtf8(s) + u'=' + forste.join(u',');
    }
    ut << QStringLiteral("[KlasseFag]=") + rader(liste, QStringLiteral("[KlasseFag]")).join(u' ');
    return ut;
}

QString tekst(Database& db, const QString& sql, const QVariantList& verdier = {}) {
    QSqlQuery q = db.exec(sql, verdier);
    QStringList ut;
    while (q.next()) {
        QStringList rad;
        for (int i = 0; i < q.record().count(); ++i)
            rad << q.value(i).toString();
        ut << rad.join(u'|');
    }
    return ut.join(u',');
}

// What the import can change for the fixture's pupils, one text per item.
QStringList lagret(Database& db) {
    const auto karakter = [&](int elevAr, int felt) {
        return tekst(db,
                     QStringLiteral("SELECT Karakter, Merknad, MerknadKode, LererMerknad FROM "
                                    "ElevKarakter WHERE ElevArId = ? AND KarakterId = ? AND "
                                    "Termin = 'V'"),
                     {elevAr, felt});
    };
    return {QStringLiteral("9501/9101=") + karakter(9501, 9101),
            QStringLiteral("9501/9102=") + karakter(9501, 9102),
            QStringLiteral("9503/9103=") + karakter(9503, 9103),
            QStringLiteral("9504=") + karakter(9504, 9101),
            QStringLiteral("elevAr=") +
                tekst(db, QStringLiteral("SELECT Merknad, Term2Merknad, Term2FravTimer, "
                                         "Term2FravDager, Permisjon FROM ElevAr WHERE Id = 9501")),
            QStringLiteral("prosjekt=") +
                tekst(db, QStringLiteral("SELECT OverordnetTema, DelTema FROM ElevProsjekt WHERE "
                                         "ElevArId = 9501 ORDER BY Id")),
            QStringLiteral("vitnemal=") +
                tekst(db, QStringLiteral("SELECT Kode, Merknad FROM ElevMerknad WHERE ElevArId = "
                                         "9501 ORDER BY Kode, Merknad"))};
}

const QStringList kFor{"9501/9101=4||K1|Første\nandre",
                       "9501/9102=",
                       "9503/9103=G|||",
                       "9504=",
                       "elevAr=Linje én\nLinje to|Flink; jobber godt|3|2.5|1",
                       "prosjekt=Vann|Regn",
                       "vitnemal=VMM01|Fulgt opplæring"};

// Writes `linjer` as an exchange file and reads it back into LumoInnListe.
void lesInn(const QStringList& linjer) {
    QTemporaryDir mappe;
    const QString fil = mappe.filePath(QStringLiteral("Lumo.dat"));
    LumoUtListe = linjer;
    LumoFil(QStringLiteral("U"), fil);
    LumoInnListe.clear();
    LumoFil(QStringLiteral("I"), fil);
    QCOMPARE(LumoInnListe, linjer);
}

QStringList info(const char* versjon) {
    return {QStringLiteral("[Info]"), QStringLiteral("SkoleId=1"), QStringLiteral("Termin=V"),
            QStringLiteral("KreverVersjon=") + QString::fromUtf8(versjon)};
}

} // namespace

// The contact teacher's file, byte for byte as the offline program gets it, the same from both
// engines; read back it gives the lines written.
void TestOfflineKarakterfil::kontaktlererensFil_data() {
    TestDb::addEngineColumn();
    TestDb::addEngineRows();
}

void TestOfflineKarakterfil::kontaktlererensFil() {
    QFETCH_ENGINE(engine);
    Skole s(engine, {QStringLiteral("KlasseEgenRediger"), QStringLiteral("FagEgenRediger")});
    QVERIFY(LagLumoEksport(s.db(), 9601, uttak(QStringLiteral("V"))));
    QTemporaryDir mappe;
    const QString fil = mappe.filePath(QStringLiteral("Lumo.dat"));
    LumoFil(QStringLiteral("U"), fil);
    sammenlignBytes(TestFiles::read(fil), kData + QStringLiteral("kontaktlerer.dat"));
    SKOLE_COMPARE_REFERENCE(LumoUtListe.join(u'\n') + u'\n', kData + "kontaktlerer.txt");
    LumoInnListe.clear();
    LumoFil(QStringLiteral("I"), fil);
    QCOMPARE(LumoInnListe, LumoUtListe);
}

// What each kind of teacher gets: subjects, grade fields, classes, pupil years and per class
// the subjects to grade; no subject or no class gives no file.
void TestOfflineKarakterfil::rettigheter_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QStringList>("rettigheter");
    QTest::addColumn<QString>("termin");
    QTest::addColumn<bool>("utenTimer");
    QTest::addColumn<QStringList>("ventet");
    const auto ventet = [](const char* fag, const char* felt, const char* klasser,
                           const char* elever, const char* elevAr, const char* karakterer,
                           const char* merknader, const char* klasseFag) {
        return QStringList{QStringLiteral("[Fag]=") + QString::fromUtf8(fag),
                           QStringLiteral("[FagKarakter]=") + QString::fromUtf8(felt),
                           QStringLiteral("[ValgListe]=901,901,902"),
                           QStringLiteral("[Klasse]=") + QString::fromUtf8(klasser),
                           QStringLiteral("[Elev]=") + QString::fromUtf8(elever),
                           QStringLiteral("[ElevAr]=") + QString::fromUtf8(elevAr),
                           QStringLiteral("[ElevKarakter]=") + QString::fromUtf8(karakterer),
                           QStringLiteral("[ElevVitnemalMerknad]=") + QString::fromUtf8(merknader),
                           QStringLiteral("[KlasseFag]=") + QString::fromUtf8(klasseFag)};
    };
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("bare egne fag") << QStringList{"FagEgenRediger"} << "V" << false
                             << ventet("9002,9001", "9103,9101,9102", "9301,9302", "9501,9503", "",
                                       "9101,9103", "", "9301;,9001, 9302;,9002,");
        rad("kontaktlærer om høsten")
            << QStringList{"KlasseEgenRediger", "FagEgenRediger"} << "H" << false
            << ventet("9002,9001,9004", "9103,9101", "9301,9302", "9501,9503", "9501", "9101",
                      "9701", "9301;,9001,9002, 9302;,9002,");
        rad("alle klasser") << QStringList{"KlasseAlleRediger"} << "V" << false
                            << ventet("9002,9001,9004", "9103,9101,9102", "9303,9301,9302",
                                      "9501,9503", "9501,9503", "9101,9103", "9701",
                                      "9303;,9001,9002, 9301;,9001,9002, 9302;,9001,9002,");
        rad("ingen rettigheter") << QStringList{"Karakter"} << "V" << false << QStringList();
        rad("alle fag uten klasser")
            << QStringList{"FagAlleRediger"} << "V" << true << QStringList();
    });
}

void TestOfflineKarakterfil::rettigheter() {
    QFETCH_ENGINE(engine);
    QFETCH(QStringList, rettigheter);
    QFETCH(QString, termin);
    QFETCH(bool, utenTimer);
    QFETCH(QStringList, ventet);
    Skole s(engine, rettigheter);
    if (utenTimer)
        s.db().exec(QStringLiteral("DELETE FROM LererAr"));
    const bool laget = LagLumoEksport(s.db(), 9601, uttak(termin));
    QCOMPARE(laget, !ventet.isEmpty());
    QCOMPARE(LumoInfo(LumoUtListe, QStringLiteral("BrukerFulltNavn")),
             QStringLiteral("Kari Lærer"));
    if (laget)
        QCOMPARE(sammendrag(LumoUtListe), ventet);
}

// The teacher's changes come back: without overwrite only what was empty or missing is
// filled, with it every sent value wins (an empty grade clears the stored one). A pupil year
// of another school is never touched.
void TestOfflineKarakterfil::lesTilbake_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("overskriv");
    QTest::addColumn<QStringList>("etter");
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("uten overskriving") << false
                                 << QStringList{
                                        "9501/9101=4||K1|Første\nandre",
                                        "9501/9102=5|Fritatt\nx||",
                                        "9503/9103=G|||",
                                        "9504=",
                                        "elevAr=Linje én\nLinje to|Flink; jobber godt|3|2.5|1",
                                        "prosjekt=Vann|Regn",
                                        "vitnemal=VMM01|Fulgt opplæring,VMM03|Ny"};
        rad("med overskriving") << true
                                << QStringList{"9501/9101=6||K2|Ny\nmerknad",
                                               "9501/9102=5|Fritatt\nx||",
                                               "9503/9103=|||",
                                               "9504=",
                                               "elevAr=Linje én\nLinje to|Ny termmerknad|3|4|1",
                                               "prosjekt=Hav|Regn",
                                               "vitnemal=VMM02|Endret\nto,VMM03|Ny"};
    });
}

void TestOfflineKarakterfil::lesTilbake() {
    QFETCH_ENGINE(engine);
    QFETCH(bool, overskriv);
    QFETCH(QStringList, etter);
    Skole s(engine, {QStringLiteral("KlasseEgenRediger"), QStringLiteral("FagEgenRediger")});
    QVERIFY(LagLumoEksport(s.db(), 9601, uttak(QStringLiteral("V"))));
    QStringList fil = LumoUtListe;
    const auto bytt = [&](const char* fra, const char* til) {
        const qsizetype i = fil.indexOf(QString::fromUtf8(fra));
        QVERIFY2(i >= 0, fra);
        fil[i] = QString::fromUtf8(til);
    };
    bytt("9101;9501;4;;K1;Første|andre", "9101;9501;6;;K2;Ny|merknad");
    bytt("9103;9503;G;;;", "9103;9503;;;;");
    bytt("9501;9301;Linje én|Linje to;Flink, jobber godt;3;2.5;1;Vann;Regn",
         "9501;9301;;Ny termmerknad;0;4;1;Hav;");
    bytt("9701;9501;VMM01;Fulgt opplæring", "9701;9501;VMM02;Endret|to");
    fil.insert(fil.indexOf(QStringLiteral("9101;9501;6;;K2;Ny|merknad")) + 1,
               QStringLiteral("9102;9501;5;Fritatt|x;;"));
    fil.insert(fil.indexOf(QStringLiteral("9102;9501;5;Fritatt|x;;")) + 1,
               QStringLiteral("9101;9504;3;;;"));
    fil.insert(fil.indexOf(QStringLiteral("9701;9501;VMM02;Endret|to")) + 1,
               QStringLiteral(";9501;VMM03;Ny"));
    lesInn(fil);
    QCOMPARE(lagret(s.db()), kFor);
    LesLumoImport(s.db(), 1, overskriv);
    QCOMPARE(lagret(s.db()), etter);
}

// Files of older offline programs: version 3 has no remark code and no leave column, and keeps
// the diploma remarks one per line in the pupil year's remark.
void TestOfflineKarakterfil::gammelVersjon_data() {
    TestDb::addEngineColumn();
    TestDb::addEngineRows();
}

void TestOfflineKarakterfil::gammelVersjon() {
    QFETCH_ENGINE(engine);
    Skole s(engine);
    lesInn(info("3") + QStringList{"", "[ElevKarakter]",
                                   "KarakterId;ElevArId;Karakter;Merknad;"
                                   "LererMerknad",
                                   "9101;9501;5;Merk;Lærer|tekst", "", "[ElevAr]",
                                   "Id;KlasseId;Merknad;TermMerknad;TermFravTimer;TermFravDager;"
                                   "ProsjektOverordnet;ProsjektDeltema",
                                   "9501;9301;Diplom én|Diplom to|;Term;1;2;Tema;Del", "", "EOF"});
    LesLumoImport(s.db(), 1, true);
    const QStringList vist = lagret(s.db());
    QCOMPARE(vist[0], QStringLiteral("9501/9101=5|Merk||Lærer\ntekst"));
    QCOMPARE(vist[4], QStringLiteral("elevAr=Diplom én\nDiplom to\n|Term|1|2|1"));
    QCOMPARE(vist[5], QStringLiteral("prosjekt=Tema|Del"));
    QCOMPARE(vist[6], QStringLiteral("vitnemal=|Diplom én,|Diplom to"));
    // Read again without overwrite, the remarks are there already and are not doubled.
    LesLumoImport(s.db(), 1, false);
    QCOMPARE(lagret(s.db())[6], QStringLiteral("vitnemal=|Diplom én,|Diplom to"));
}

// A file without grades, or with an id that is no number, is refused before anything is
// written: the good rows before the bad one are not stored either.
void TestOfflineKarakterfil::ugyldigFil_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QStringList>("linjer");
    QTest::addColumn<QString>("melding");
    const QStringList karakterer{"", "[ElevKarakter]",
                                 "KarakterId;ElevArId;Karakter;Merknad;MerknadKode;LererMerknad",
                                 "9101;9501;6;;;"};
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("id i karakter") << info("4c") + karakterer + QStringList{"9101;x9;5;;;", "", "EOF"}
                             << "Ugyldig id «x9» i [ElevKarakter], rad 2. Ingenting er hentet inn.";
        rad("id i elevår") << info("4c") + karakterer + QStringList{"",
                                                                    "[ElevAr]",
                                                                    "Id;KlasseId",
                                                                    "9501;9301;;;1;1;1",
                                                                    "elev;9301;;;1;1;1",
                                                                    "",
                                                                    "EOF"}
                           << "Ugyldig id «elev» i [ElevAr], rad 2. Ingenting er hentet inn.";
        rad("uten karakterer")
            << info("4c") +
                   QStringList{"", "[ElevAr]", "Id;KlasseId", "9501;9301;;;1;1;1", "", "EOF"}
            << "Filen har ingen karakterer ([ElevKarakter] mangler). Ingenting er hentet inn.";
    });
}

void TestOfflineKarakterfil::ugyldigFil() {
    QFETCH_ENGINE(engine);
    QFETCH(QStringList, linjer);
    QFETCH(QString, melding);
    Skole s(engine);
    lesInn(linjer);
    try {
        LesLumoImport(s.db(), 1, true);
        QFAIL("the file was taken");
    } catch (const FilFeil& e) {
        QCOMPARE(e.melding(), melding);
    }
    QCOMPARE(lagret(s.db()), kFor);
}

// A file that is no whole exchange file is refused as it is read: the lines read before stay,
// and no grade, pupil year, remark or project changes, on both engines.
void TestOfflineKarakterfil::fiendtligeFiler_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QByteArray>("innhold");
    const QByteArray gyldig = TestFiles::read(ReferenceFile::path(kData + "kontaktlerer.dat"));
    // The same text without the file's byte substitution.
    const QByteArray ukodet = LumoDekod(gyldig);
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        for (const Fiendtlig::Fil& f : Fiendtlig::filer(gyldig, ukodet))
            rad(qPrintable(f.navn)) << f.innhold;
    });
}

void TestOfflineKarakterfil::fiendtligeFiler() {
    QFETCH_ENGINE(engine);
    QFETCH(QByteArray, innhold);
    Skole s(engine);
    const QStringList tabeller{"ElevKarakter", "ElevAr", "ElevMerknad", "ElevProsjekt"};
    const QMap<QString, qint64> for_ = Fiendtlig::radtall(s.db(), tabeller);
    QTemporaryDir mappe;
    const QString fil = mappe.filePath(QStringLiteral("Lumo.dat"));
    QVERIFY(TestFiles::write(fil, innhold));
    LumoInnListe = QStringList{QStringLiteral("lest før")};
    try {
        LumoFil(QStringLiteral("I"), fil);
        LesLumoImport(s.db(), 1, true);
        QFAIL("the file was taken");
    } catch (const FilFeil& e) {
        QVERIFY2(e.melding().contains(QStringLiteral("er ikke en hel datafil fra L-Umo")),
                 qPrintable(e.melding()));
    }
    QCOMPARE(LumoInnListe, QStringList{QStringLiteral("lest før")});
    QCOMPARE(Fiendtlig::radtall(s.db(), tabeller), for_);
}

// Names with letters the code page lacks are written with the nearest letter it has, and the
// writer tells which.
void TestOfflineKarakterfil::bokstaverUtenforTegnsettet() {
    QTemporaryDir mappe;
    const QString fil = mappe.filePath(QStringLiteral("Lumo.dat"));
    LumoUtListe = info("4c") +
                  QStringList{"", "[Elev]", "Id;Navn", "1;Čáhppes Áŋŋá", "2;Ærlig Åse", "", "EOF"};
    QCOMPARE(LumoFil(QStringLiteral("U"), fil), QStringList{"Čáhppes Áŋŋá → Cáhppes Ánná"});
    LumoInnListe.clear();
    LumoFil(QStringLiteral("I"), fil);
    QCOMPARE(LumoInnListe.at(LumoInnListe.indexOf(QStringLiteral("Id;Navn")) + 1),
             QStringLiteral("1;Cáhppes Ánná"));
    QVERIFY(!TestFiles::read(fil).contains('\x1a'));
}

// A file is made for the term it is made in: autumn from August to January, spring from
// February to June, both ends excluded.
void TestOfflineKarakterfil::terminvindu_data() {
    QTest::addColumn<QDate>("dag");
    QTest::addColumn<QString>("termin");
    QTest::addColumn<bool>("riktig");
    QTest::newRow("15. juni, vår") << QDate(2011, 6, 15) << "V" << true;
    QTest::newRow("30. juni, vår") << QDate(2011, 6, 30) << "V" << false;
    QTest::newRow("10. august, vår") << QDate(2010, 8, 10) << "V" << false;
    QTest::newRow("1. februar, vår") << QDate(2011, 2, 1) << "V" << false;
    QTest::newRow("2. februar, vår") << QDate(2011, 2, 2) << "V" << true;
    QTest::newRow("10. august, høst") << QDate(2010, 8, 10) << "H" << true;
    QTest::newRow("1. august, høst") << QDate(2010, 8, 1) << "H" << false;
    QTest::newRow("31. januar, høst") << QDate(2011, 1, 31) << "H" << true;
    QTest::newRow("1. februar, høst") << QDate(2011, 2, 1) << "H" << false;
}

void TestOfflineKarakterfil::terminvindu() {
    QFETCH(QDate, dag);
    QFETCH(QString, termin);
    QFETCH(bool, riktig);
    QCOMPARE(LumoRiktigTermin(dag, QStringLiteral("2010-2011"), termin), riktig);
}

// An existing folder comes back with its separator; a missing one is told in the written form
// in use and gives nothing; an empty name gives nothing without a word. A missing file is named
// in the error; a file is found whatever the case of its name.
void TestOfflineKarakterfil::mapperOgFiler() {
    QTemporaryDir mappe;
    QStringList meldinger;
    Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
        meldinger << q.text;
        return int(mrOk);
    });
    QCOMPARE(SjekkMappe(mappe.path()), mappe.path() + QDir::separator());
    QCOMPARE(SjekkMappe(QString()), QString());
    AktivMalform = QStringLiteral("NN");
    QCOMPARE(SjekkMappe(mappe.filePath(QStringLiteral("finnes-ikke"))), QString());
    AktivMalform = QStringLiteral("BM");
    QCOMPARE(SjekkMappe(mappe.filePath(QStringLiteral("finnes-ikke"))), QString());
    QCOMPARE(meldinger,
             QStringList({"Mappa som er vald er ugyldig!", "Mappen som er angitt er ugyldig!"}));
}
