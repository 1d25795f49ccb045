#include "TestUProgKode1Data.h"

#include "TestDb.h"
#include "TestFiles.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Kommaliste.h"
#include "core/shared/Oppslag.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/data/Dataset.h"
#include "platform/ui/Dialogs.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestUProgKode1Data);

using TestInnlogging::Innlogget;

namespace {

// A class with a room and three contact teachers (one has left), pupil years with a contact
// teacher each, pupils with guardians, and diploma remarks. Fixed ids, so the cases can name
// the rows.
void leggInnSkole(Database& db) {
    db.runScript(QStringLiteral(
        "INSERT INTO Rom (Id, Kode, Navn, SkoleId) VALUES (301, 'R1', 'Rom 101', 1);"
        "INSERT INTO Klasse (Id, SkoleAr, KlasseNavn, Læreplan, RomId, SkoleId) "
        "VALUES (201, '2024-2025', '7A', 'LK20', 301, 1);"
        "INSERT INTO Lerer (Id, Etternavn, Fornavn, Initialer, Sluttet, SkoleId) "
        "VALUES (101, 'Berg', 'Anne', 'AB', FALSE, 1);"
        "INSERT INTO Lerer (Id, Etternavn, Fornavn, Initialer, Sluttet, SkoleId) "
        "VALUES (102, 'Aas', 'Per', 'PA', TRUE, 1);"
        "INSERT INTO Lerer (Id, Etternavn, Fornavn, Initialer, SkoleId) "
        "VALUES (103, 'Dahl', 'Eva', 'ED', 1);"
        "INSERT INTO KontaktLerer (Id, KlasseId, LererId, SkoleId) VALUES (401, 201, 103, 1);"
        "INSERT INTO KontaktLerer (Id, KlasseId, LererId, SkoleId) VALUES (402, 201, 101, 1);"
        "INSERT INTO KontaktLerer (Id, KlasseId, LererId, SkoleId) VALUES (403, 201, 102, 1);"
        "INSERT INTO ElevAr (Id, ElevId, KlasseId, KontaktLererId, SkoleId) "
        "VALUES (501, 601, 201, 102, 1);"
        "INSERT INTO ElevAr (Id, ElevId, KlasseId, KontaktLererId, SkoleId) "
        "VALUES (502, 602, 201, 101, 1);"
        "INSERT INTO Foresatt (Id, Etternavn, Fornavn, Epost, SkoleId) "
        "VALUES (701, 'Olsen', 'Mor', 'mor@x.no', 1);"
        "INSERT INTO Foresatt (Id, Etternavn, Fornavn, Epost, SkoleId) "
        "VALUES (702, 'Olsen', 'Far', 'far@x.no', 1);"
        "INSERT INTO Foresatt (Id, Etternavn, Fornavn, Epost, SkoleId) "
        "VALUES (703, 'Lie', 'Mor', 'lie@x.no', 1);"
        "INSERT INTO Foresatt (Id, Etternavn, Fornavn, Epost, SkoleId) "
        "VALUES (704, 'Ås', 'A', '', 1);"
        "INSERT INTO Foresatt (Id, Etternavn, Fornavn, Epost, SkoleId) "
        "VALUES (705, 'Ås', 'B', 'ikke-adresse', 1);"
        "INSERT INTO Elev (Id, Etternavn, Fornavn, Født, PersonNr, Foresatt1Id, Foresatt2Id, "
        "SkoleId) VALUES (601, 'Olsen', 'Kari', '2012-03-15', '12345', 701, 702, 1);"
        "INSERT INTO Elev (Id, Etternavn, Fornavn, Foresatt1Id, SkoleId) "
        "VALUES (602, 'Lie', 'Ola', 703, 1);"
        "INSERT INTO Elev (Id, Etternavn, Fornavn, Foresatt1Id, Foresatt2Id, SkoleId) "
        "VALUES (603, 'Ås', 'Siri', 704, 705, 1);"
        "INSERT INTO ElevMerknad (Id, ElevArId, SkoleId, Kode, Merknad) "
        "VALUES (801, 501, 1, 'VMM01', 'Fulgt opplæring');"
        "INSERT INTO ElevMerknad (Id, ElevArId, SkoleId, Kode, Merknad) "
        "VALUES (802, 501, 1, 'VMM02', 'Fritak');"
        "INSERT INTO ElevMerknad (Id, ElevArId, SkoleId, Kode, Merknad) "
        "VALUES (803, 502, 1, 'VMM03', 'Annen elev')"));
}

// An in-memory table with the given fields, filled with rows of values in field order.
void lagTabell(Dataset& tabell, const QVector<FieldDef>& felt,
               const QVector<QVariantList>& rader = {}) {
    tabell.defineFields(felt);
    tabell.setLoading(true);
    tabell.open();
    for (const QVariantList& rad : rader) {
        tabell.insert();
        for (int i = 0; i < rad.size(); ++i)
            tabell.setValue(felt[i].name, rad[i]);
        tabell.post();
    }
    tabell.setLoading(false);
}

QStringList raderSomTekst(const Dataset& tabell) {
    QStringList ut;
    for (int rad = 0; rad < tabell.rowCount(); ++rad) {
        QStringList verdier;
        for (const Dataset::Field& f : tabell.fields())
            verdier << tabell.valueAt(rad, f.name).toString();
        ut << verdier.join(u'|');
    }
    return ut;
}

} // namespace

void TestUProgKode1Data::cleanup() {
    NullstillOppslag();
    NullstillGlobaleData();
}

void TestUProgKode1Data::hentFeltNr_data() {
    QTest::addColumn<QString>("linje");
    QTest::addColumn<int>("nr");
    QTest::addColumn<QString>("skille");
    QTest::addColumn<QString>("felt");
    QTest::newRow("first, trimmed") << " a ;b;c" << 1 << ";"
                                    << "a";
    QTest::newRow("last") << "a;b;c" << 3 << ";"
                          << "c";
    QTest::newRow("empty field") << "a;;c" << 2 << ";"
                                 << "";
    QTest::newRow("beyond the last") << "a;b" << 3 << ";"
                                     << "";
    QTest::newRow("number 0") << "a;b" << 0 << ";"
                              << "";
    QTest::newRow("longer separator") << "a, b, c" << 2 << ", "
                                      << "b";
    QTest::newRow("empty line") << "" << 1 << ";"
                                << "";
}

void TestUProgKode1Data::hentFeltNr() {
    QFETCH(QString, linje);
    QFETCH(int, nr);
    QFETCH(QString, skille);
    QFETCH(QString, felt);
    QCOMPARE(HentFeltNr(linje, nr, skille), felt);
}

void TestUProgKode1Data::utforSql_data() {
    TestDb::addEngineRows();
}

void TestUProgKode1Data::utforSql() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    leggInnSkole(inn.db());
    inn.loggPaa();
    Meldingssvar meldinger;
    QCOMPARE(UtforSql(QStringLiteral("UPDATE Lerer SET Initialer = ? WHERE Id > ?"),
                      {QStringLiteral("X"), 101}),
             2);
    QCOMPARE(inn.db().scalar(QStringLiteral("SELECT Initialer FROM Lerer WHERE Id = 103")),
             QVariant(QStringLiteral("X")));
    QCOMPARE(UtforSql(QStringLiteral("DELETE FROM Rom WHERE Id = ?"), {999}), 0);
    QVERIFY(meldinger.tekster().isEmpty());

    // The message shows the statement as written, never the values bound to it.
    const QString feil = QStringLiteral("UPDATE FinnesIkke SET Navn = ? WHERE Id = ?");
    QCOMPARE(UtforSql(feil, {QStringLiteral("hemmelig"), 1}), 0);
    QCOMPARE(meldinger.tekster(),
             QStringList{QStringLiteral("Det skjedde en feil under kjøring av spørringen: \n\n") +
                         feil});
}

void TestUProgKode1Data::singleValues_data() {
    TestDb::addEngineRows();
}

void TestUProgKode1Data::singleValues() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    leggInnSkole(inn.db());
    inn.loggPaa();
    QCOMPARE(RomNavn(301), QStringLiteral("Rom 101"));
    QCOMPARE(RomNavn(999), QString());
    QCOMPARE(KlasseLereplan(201), QStringLiteral("LK20"));
    QCOMPARE(KlasseLereplan(999), QString());
    QCOMPARE(HentElevMerknader(DM_Skjema->sqlRun2, 501),
             QStringLiteral("VMM01: Fulgt opplæring.\nVMM02: Fritak."));
    QCOMPARE(HentElevMerknader(DM_Skjema->sqlRun2, 999), QString());

    Meldingssvar meldinger;
    QVERIFY(PersonFinnes(QStringLiteral("Elev"), QStringLiteral("12345"),
                         QStringLiteral("03/15/2012")));
    QVERIFY(PersonFinnes(QStringLiteral("elev"), QStringLiteral("12345"),
                         QStringLiteral("15.03.2012")));
    QVERIFY(!PersonFinnes(QStringLiteral("Elev"), QStringLiteral("54321"),
                          QStringLiteral("03/15/2012")));
    QVERIFY(!PersonFinnes(QStringLiteral("Elev"), QStringLiteral("12345"),
                          QStringLiteral("ingen dato")));
    QVERIFY(meldinger.tekster().isEmpty());
    // Only catalogue tables are named in the statement.
    QVERIFY(!PersonFinnes(QStringLiteral("Elev WHERE 1 = 1; DELETE FROM Elev; --"),
                          QStringLiteral("12345"), QStringLiteral("03/15/2012")));
    QVERIFY(meldinger.tekster().isEmpty());
    QCOMPARE(inn.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Elev")).toInt(), 3);
    QVERIFY(!PersonFinnes(QStringLiteral("Rom"), QStringLiteral("12345"),
                          QStringLiteral("03/15/2012")));
    QCOMPARE(meldinger.tekster(),
             QStringList{QStringLiteral("Valgt tabell inneholder ikke felt for fødselsnummer!")});
}

void TestUProgKode1Data::hentKontaktlerere_data() {
    TestDb::addEngineRows();
}

void TestUProgKode1Data::hentKontaktlerere() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    leggInnSkole(inn.db());
    inn.loggPaa();
    struct Tilfelle {
        int elevAr;
        int klasse;
        bool initialer;
        bool medSluttet;
        const char* svar;
    };
    // Per Aas has left; Eva Dahl's "left" is not set at all.
    const Tilfelle tilfeller[] = {
        {0, 201, false, false, "Anne Berg, Eva Dahl"},
        {0, 201, true, false, "AB, ED"},
        {0, 201, false, true, "Per Aas, Anne Berg, Eva Dahl"},
        {501, 201, false, false, ""},
        {501, 0, true, true, "PA"},
        {502, 999, false, false, "Anne Berg"},
        {0, 999, false, true, ""},
    };
    for (const Tilfelle& t : tilfeller)
        QCOMPARE(HentKontaktlerere(t.elevAr, t.klasse, t.initialer, t.medSluttet),
                 QString::fromUtf8(t.svar));
    QVERIFY(!DM_Skjema->sqlRun.isOpen());
}

void TestUProgKode1Data::foresattEposter_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("ider");
    QTest::addColumn<int>("hvilke");
    QTest::addColumn<QString>("eposter");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("guardian 1") << "601,602,603" << 1 << "mor@x.no;lie@x.no;";
        rad("guardian 2") << "601,602,603" << 2 << "far@x.no;";
        rad("both, pupil by pupil") << "603, 602 ,601" << 3 << "mor@x.no;far@x.no;lie@x.no;";
        rad("unknown pupil") << "999" << 3 << "";
        rad("not only ids") << "601) OR (1 = 1" << 3 << "";
        rad("empty list") << "" << 3 << "";
    });
}

void TestUProgKode1Data::foresattEposter() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, ider);
    QFETCH(int, hvilke);
    QFETCH(QString, eposter);
    Innlogget inn(engine);
    leggInnSkole(inn.db());
    inn.loggPaa();
    QGuiApplication::clipboard()->setText(QStringLiteral("før"));
    QCOMPARE(ForesattEposter(ider, hvilke, false), eposter);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("før"));
    if (!eposter.isEmpty()) {
        QCOMPARE(ForesattEposter(ider, hvilke, true), eposter);
        QCOMPARE(QGuiApplication::clipboard()->text(), eposter);
    }
}

void TestUProgKode1Data::fyllKombo() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Dataset skoleAr;
    skoleAr.setDatabase(&s.db());
    skoleAr.setSql(
        QStringLiteral("SELECT Id, SkoleAr FROM SkoleAr WHERE SkoleAr <> ? ORDER BY SkoleAr"),
        {QStringLiteral("-")});
    QComboBox kombo;
    QSignalSpy endret(&kombo, &QComboBox::currentIndexChanged);
    const QString id = QStringLiteral("Id");
    const QString tekst = QStringLiteral("SkoleAr");

    FyllKombo(skoleAr, &kombo, true, id, tekst);
    QCOMPARE(kombo.count(), 18);
    QCOMPARE(kombo.itemText(0), QStringLiteral("<Alle>"));
    QCOMPARE(kombo.itemData(0), QVariant(0));
    QCOMPARE(kombo.currentIndex(), 0);
    QCOMPARE(endret.count(), 1);
    QVERIFY(!skoleAr.isOpen());

    // The chosen year stays chosen, and nobody is told of a change that isn't one.
    kombo.setCurrentIndex(kombo.findText(QStringLiteral("2010-2011")));
    const QVariant valgt = kombo.currentData();
    endret.clear();
    FyllKombo(skoleAr, &kombo, true, id, tekst);
    QCOMPARE(kombo.currentData(), valgt);
    QCOMPARE(endret.count(), 0);

    // Gone from the rows: the first item is chosen.
    skoleAr.setParams({QStringLiteral("2010-2011")});
    FyllKombo(skoleAr, &kombo, false, id, tekst);
    QCOMPARE(kombo.count(), 16);
    QCOMPARE(kombo.currentIndex(), 0);
    QCOMPARE(kombo.currentText(), QStringLiteral("2006-2007"));
    QCOMPARE(endret.count(), 1);
}

void TestUProgKode1Data::feltListe() {
    Dataset tabell;
    lagTabell(tabell, {{QStringLiteral("Id"), FieldType::Integer, 0, {}}}, {{3}, {1}, {2}});
    tabell.setCurrentRow(1);
    QCOMPARE(FeltListe(tabell, QStringLiteral("Id"), QStringLiteral(",")), QStringLiteral("3,1,2"));
    QCOMPARE(tabell.currentRow(), 1);
    Dataset tom;
    lagTabell(tom, {{QStringLiteral("Id"), FieldType::Integer, 0, {}}});
    QCOMPARE(FeltListe(tom, QStringLiteral("Id"), QStringLiteral(",")), QStringLiteral("0"));
}

void TestUProgKode1Data::seksjonTilMemTabell_data() {
    QTest::addColumn<QStringList>("liste");
    QTest::addColumn<QString>("seksjon");
    QTest::addColumn<QStringList>("rader");
    const QStringList oppsett{"[Oppsett]", "Id;Felt;Bredde", "1; Navn ;30", "2;Født;",
                              "",          "[Sortering]",    "Felt;Id",     "Navn;9"};
    QTest::newRow("section up to an empty line")
        << oppsett << "[Oppsett]" << QStringList{"1|Navn|30", "2|Født|"};
    QTest::newRow("last section up to the end")
        << oppsett << "[Sortering]" << QStringList{"9|Navn|"};
    QTest::newRow("missing section") << oppsett << "[Finnes ikke]" << QStringList{};
    QTest::newRow("header without rows") << QStringList{"[X]", "Id"} << "[X]" << QStringList{};
    QTest::newRow("unknown names skipped")
        << QStringList{"[X]", "Id;Ukjent;Felt", "4;a;b"} << "[X]" << QStringList{"4|b|"};
    QTest::newRow("short line") << QStringList{"[X]", "Id;Felt;Bredde", "5"} << "[X]"
                                << QStringList{"5||"};
}

void TestUProgKode1Data::seksjonTilMemTabell() {
    QFETCH(QStringList, liste);
    QFETCH(QString, seksjon);
    QFETCH(QStringList, rader);
    Dataset tabell;
    lagTabell(tabell,
              {{QStringLiteral("Id"), FieldType::Integer, 0, {}},
               {QStringLiteral("Felt"), FieldType::Memo, 0, {}},
               {QStringLiteral("Bredde"), FieldType::Integer, 0, {}}},
              {{77, QStringLiteral("gammel"), 1}});
    tabell.setLoading(true);
    SeksjonTilMemTabell(liste, seksjon, tabell);
    QCOMPARE(raderSomTekst(tabell), rader);
    QVERIFY(tabell.isOpen());
    QCOMPARE(tabell.currentRow(), rader.isEmpty() ? -1 : 0);
    QVERIFY(!tabell.controlsDisabled());
}

void TestUProgKode1Data::maksVerdi_data() {
    QTest::addColumn<QVariantList>("verdier");
    QTest::addColumn<double>("maks");
    QTest::newRow("empty table") << QVariantList{} << 0.0;
    QTest::newRow("largest") << QVariantList{3, 7.5, 5} << 7.5;
    QTest::newRow("all negative") << QVariantList{-4, -2} << 0.0;
    QTest::newRow("empty values") << QVariantList{QVariant(), 2} << 2.0;
}

void TestUProgKode1Data::maksVerdi() {
    QFETCH(QVariantList, verdier);
    QFETCH(double, maks);
    QVector<QVariantList> rader;
    for (const QVariant& v : verdier)
        rader.append({v});
    Dataset tabell;
    lagTabell(tabell, {{QStringLiteral("Verdi"), FieldType::Double, 0, {}}}, rader);
    QCOMPARE(MaksVerdi(tabell, QStringLiteral("Verdi")), maks);
}

void TestUProgKode1Data::slettMappeRefuses_data() {
    QTest::addColumn<QString>("hvilken");
    QTest::newRow("empty path") << "";
    QTest::newRow("file system root") << "/";
    QTest::newRow("home folder") << "home";
    QTest::newRow("data folder") << "data";
    QTest::newRow("data folder with trailing slash") << "data/";
    QTest::newRow("folder holding the data folder") << "parent";
    QTest::newRow("missing folder") << "missing";
}

void TestUProgKode1Data::slettMappeRefuses() {
    QFETCH(QString, hvilken);
    QTemporaryDir tmp;
    // A home of its own, so that nothing real is at stake.
    const QByteArray hjem = qgetenv("HOME");
    const QString testHjem = tmp.path() + QStringLiteral("/hjem");
    qputenv("HOME", QFile::encodeName(testHjem));
    DataMappeSti = tmp.path() + QStringLiteral("/skole/Data");
    const QString vakt = DataMappeSti + QStringLiteral("/Skole.db");
    QVERIFY(TestFiles::write(vakt, "x"));
    QVERIFY(TestFiles::write(testHjem + QStringLiteral("/fil"), "x"));
    const QHash<QString, QString> stier{{QStringLiteral("home"), testHjem},
                                        {QStringLiteral("data"), DataMappeSti},
                                        {QStringLiteral("data/"), DataMappeSti + u'/'},
                                        {QStringLiteral("parent"), tmp.path() + "/skole"},
                                        {QStringLiteral("missing"), tmp.path() + "/borte"}};
    bool nektet = false;
    try {
        SlettMappe(stier.value(hvilken, hvilken));
    } catch (const FilFeil&) {
        nektet = true;
    }
    qputenv("HOME", hjem);
    QVERIFY(nektet);
    QVERIFY(QFile::exists(vakt));
    QVERIFY(QFile::exists(testHjem + QStringLiteral("/fil")));
}

void TestUProgKode1Data::slettMappeLeavesLinkedFolders() {
    QTemporaryDir tmp;
    const QString ute = tmp.path() + QStringLiteral("/ute");
    const QString mappe = tmp.path() + QStringLiteral("/Temp_OrvSkole_Import");
    QVERIFY(TestFiles::write(ute + QStringLiteral("/behold.txt"), "x"));
    QVERIFY(TestFiles::write(mappe + QStringLiteral("/a/b/fil.txt"), "x"));
    QVERIFY(TestFiles::write(mappe + QStringLiteral("/.skjult"), "x"));
    QVERIFY(TestFiles::write(mappe + QStringLiteral("/lest/fil.txt"), "x"));
    QVERIFY(
        QFile::setPermissions(mappe + QStringLiteral("/lest"), QFile::ReadOwner | QFile::ExeOwner));
    QVERIFY(QFile::link(ute, mappe + QStringLiteral("/a/lenke")));
    QVERIFY(QFile::link(ute + QStringLiteral("/behold.txt"), mappe + QStringLiteral("/fil")));
    DataMappeSti = tmp.path();
    QVERIFY_THROWS_EXCEPTION(FilFeil, SlettMappe(tmp.path()));

    DataMappeSti.clear();
    SlettMappe(mappe);
    QVERIFY(!QFileInfo::exists(mappe));
    QVERIFY(QFile::exists(ute + QStringLiteral("/behold.txt")));

    // A link given as the folder goes itself; what it points to stays.
    const QString lenke = tmp.path() + QStringLiteral("/lenke");
    QVERIFY(QFile::link(ute, lenke));
    SlettMappe(lenke);
    QVERIFY(!QFileInfo(lenke).isSymLink());
    QVERIFY(QFile::exists(ute + QStringLiteral("/behold.txt")));
}

void TestUProgKode1Data::finnPoststed_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("postNr");
    QTest::addColumn<QString>("postSted");
    QTest::addColumn<QString>("kommuneNr");
    QTest::addColumn<bool>("liste");
    QTest::newRow("one post number") << "0001"
                                     << "0001"
                                     << "OSLO"
                                     << "0301" << false;
    QTest::newRow("one place, any case") << "råkstad"
                                         << "1408"
                                         << "KRÅKSTAD"
                                         << "3207" << false;
    QTest::newRow("unknown number") << "9999"
                                    << "9999"
                                    << "<Ukjent>"
                                    << "" << false;
    QTest::newRow("unknown place") << "xyzq"
                                   << ""
                                   << "<Ukjent>"
                                   << "" << false;
    QTest::newRow("negative number is a place") << "-15"
                                                << ""
                                                << "<Ukjent>"
                                                << "" << false;
    QTest::newRow("quote in a place") << "o'"
                                      << ""
                                      << "<Ukjent>"
                                      << "" << false;
    QTest::newRow("several numbers") << "15"
                                     << "0150"
                                     << "OSLO"
                                     << "0301" << true;
    QTest::newRow("several places") << "bærums verk"
                                    << "0150"
                                    << "OSLO"
                                    << "0301" << true;
}

void TestUProgKode1Data::finnPoststed() {
    QFETCH(QString, tekst);
    QFETCH(QString, postNr);
    QFETCH(QString, postSted);
    QFETCH(QString, kommuneNr);
    QFETCH(bool, liste);
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    QStringList utvalg;
    Oppslag().PostNrSted = [&] {
        utvalg << ValgtPostNr.Utvalg;
        ValgtPostNr.PostNr = QStringLiteral("0150");
        ValgtPostNr.PostSted = QStringLiteral("OSLO");
        ValgtPostNr.KommuneNr = QStringLiteral("0301");
    };
    const int rader = DM_Skjema->sqlPoststed.rowCount();
    const TPostNr funnet = FinnPoststed(tekst);
    QCOMPARE(funnet.PostNr, postNr);
    QCOMPARE(funnet.PostSted, postSted);
    QCOMPARE(funnet.KommuneNr, kommuneNr);
    QCOMPARE(utvalg, liste ? QStringList{tekst} : QStringList{});
    QCOMPARE(DM_Skjema->sqlPoststed.rowCount(), rader);
}

void TestUProgKode1Data::finnPoststedCancelClearsEarlierLookup() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    ValgtPostNr = {QStringLiteral("0150"), QStringLiteral("OSLO"), QStringLiteral("0301"), {}};
    // Cancelling empties the post number; place and municipality must not outlive the lookup
    // they came from.
    Oppslag().PostNrSted = [] { ValgtPostNr.PostNr.clear(); };
    const TPostNr funnet = FinnPoststed(QStringLiteral("15"));
    QCOMPARE(funnet.PostNr, QString());
    QCOMPARE(funnet.PostSted, QString());
    QCOMPARE(funnet.KommuneNr, QString());
}

void TestUProgKode1Data::visOppslagRetningsnummer_data() {
    QTest::addColumn<QString>("valgt");
    QTest::addColumn<QString>("felt");
    QTest::newRow("a code is written") << "+47"
                                       << "+47";
    QTest::newRow("no code leaves the field") << ""
                                              << "+46";
}

void TestUProgKode1Data::visOppslagRetningsnummer() {
    QFETCH(QString, valgt);
    QFETCH(QString, felt);
    Dataset telefon;
    lagTabell(telefon, {{QStringLiteral("MobilKode"), FieldType::Memo, 0, {}}},
              {{QStringLiteral("+46")}});
    // A code left from an earlier use is never written.
    ValgtRetningsnummer = QStringLiteral("+99");
    Oppslag().Retningsnummer = [&] {
        if (!valgt.isEmpty())
            ValgtRetningsnummer = valgt;
    };
    VisOppslagRetningsnummer(telefon, QStringLiteral("MobilKode"));
    QCOMPARE(telefon.text(QStringLiteral("MobilKode")), felt);
    QVERIFY(!telefon.isEditing());
}

void TestUProgKode1Data::nyFlyttemelding() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    s.db().exec(QStringLiteral("INSERT INTO ElevFlyttemelding (ElevArId, NySkole, SkoleId) "
                               "VALUES (501, 'Gammel', 1), (502, 'Annen', 1)"));
    BrukerTilgang.SkoleId = 1;
    Dataset meldinger;
    meldinger.setDatabase(&s.db());
    meldinger.setSql(QStringLiteral("SELECT * FROM ElevFlyttemelding"));
    meldinger.setBaseTable(QStringLiteral("ElevFlyttemelding"));
    int elevAr = 0;
    int vist = 0;
    Oppslag().GrunnlagsdataElevAr = [&] { return elevAr; };
    Oppslag().ElevFlyttemelding = [&] {
        return TFlyttemeldingSkjema{&meldinger, [&] {
                                        ++vist;
                                        meldinger.post();
                                        return int(mrOk);
                                    }};
    };
    NyFlyttemelding();
    QCOMPARE(vist, 0);

    elevAr = 501;
    NyFlyttemelding();
    QCOMPARE(vist, 1);
    QCOMPARE(meldinger.rowCount(), 2);
    QSqlQuery q = s.db().exec(
        QStringLiteral("SELECT NySkole, NyKommune, SkoleId, FlytteDato FROM ElevFlyttemelding "
                       "WHERE ElevArId = 501 ORDER BY Id DESC"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("<Ny skole>"));
    QCOMPARE(q.value(1).toString(), QStringLiteral("<Ny kommune>"));
    QCOMPARE(q.value(2).toInt(), 1);
    QCOMPARE(q.value(3).toDate(), QDate::currentDate());
}

void TestUProgKode1Data::standins() {
    Meldingssvar meldinger;
    QCOMPARE(VisOppslagForesatt(QStringLiteral("Olsen")), -1);
    QCOMPARE(VisOppslagMerknad(), -1);
    SkrivFlyttemelding(12);
    QCOMPARE(FlyttemeldingId, 12);
    NyFlyttemelding();
    ValgtPostNr = {QStringLiteral("0150"), QStringLiteral("OSLO"), QStringLiteral("0301"), {}};
    Oppslag().PostNrSted();
    QCOMPARE(ValgtPostNr.PostSted, QString());
    QCOMPARE(meldinger.tekster(), QStringList(5, IkkeFerdigTekst()));
}

void TestUProgKode1Data::kommaliste_data() {
    TestDb::addEngineRows();
}

// Names joined with ", " only between the parts that are there, the same in C++ and in SQL on
// either engine: a staff row without a first name reads "Administrator", not "Administrator, ".
void TestUProgKode1Data::kommaliste() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    struct Tilfelle {
        QVariant etternavn, fornavn, initialer;
        QString ventet;
    };
    const QVariant null;
    const QList<Tilfelle> tilfeller{
        {QStringLiteral("Hansen"), QStringLiteral("Per"), null, QStringLiteral("Hansen, Per")},
        {QStringLiteral("Administrator"), null, null, QStringLiteral("Administrator")},
        {QStringLiteral("Administrator"), QStringLiteral(""), null,
         QStringLiteral("Administrator")},
        {QStringLiteral(" Berg "), QStringLiteral("   "), null, QStringLiteral("Berg")},
        {null, QStringLiteral("Kari"), null, QStringLiteral("Kari")},
        {QStringLiteral(""), null, null, QString()},
        {QStringLiteral("Ødegård"), QStringLiteral(" Åse Marie"), QStringLiteral("ÅMØ"),
         QStringLiteral("Ødegård, Åse Marie, ÅMØ")},
        {QStringLiteral("Ås"), null, QStringLiteral("ÅS"), QStringLiteral("Ås, ÅS")},
    };
    const QString sql =
        QStringLiteral("SELECT %1, %2 FROM Lerer WHERE Id = ?")
            .arg(EtternavnFornavnSql(QStringLiteral("Lerer")),
                 KommalisteSql({QStringLiteral("Etternavn"), QStringLiteral("Fornavn"),
                                QStringLiteral("Initialer")}));
    int id = 900;
    for (const Tilfelle& t : tilfeller) {
        s.db().exec(QStringLiteral("INSERT INTO Lerer (Id, Etternavn, Fornavn, Initialer, "
                                   "SkoleId) VALUES (?, ?, ?, ?, 1)"),
                    {++id, t.etternavn, t.fornavn, t.initialer});
        QSqlQuery q = s.db().exec(sql, {id});
        QVERIFY(q.next());
        const QString hele =
            Kommaliste({t.etternavn.toString(), t.fornavn.toString(), t.initialer.toString()});
        const QString navn = Kommaliste({t.etternavn.toString(), t.fornavn.toString()});
        QCOMPARE(q.value(1).toString(), t.ventet);
        QCOMPARE(hele, t.ventet);
        QCOMPARE(q.value(0).toString(), navn);
    }
}
