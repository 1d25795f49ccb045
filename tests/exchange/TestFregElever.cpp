/*
 * Tests the page that turns staged register rows into pupils: which rows it offers, what an import
 * writes, and what happens when a row or the staged table is unusable. `Skole` seeds the database,
 * stages `kFil`, logs in and opens the page; the tests then set its combo boxes and call its click
 * handlers directly. `Meldingssvar` collects the messages shown, so it must exist before the click
 * or setup call that raises them. Database results are compared as row texts or as counts taken
 * before and after.
 */
#include "TestFregElever.h"

#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/SideImportFreg.h"
#include "core/shared/UDataDef.h"
#include "exchange/FregImport.h"
#include "platform/grid/GridView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

SKOLE_TEST(TestFregElever);

namespace {

// School 1 in 2024-2025 with classes 1A and 1B (and 2A of the year before), guardian 9401
// already registered (born 3.4.1982, number 22222, another name), and a staged register file:
//   Nord  Bråten, Kåre (2018) and Bråten, Siri (2019): guardians Ola (new) and 9401
//         Yngre, Yngve (2020): too young this year
//         Elev, Allerede (2018): already a pupil of school 1 (from an earlier year)
//         Uten, Foresatte (2018): no guardian numbers
//   Sør   Sør, Søren (2018): a pupil of school 2 only, so offered
const QStringList kFil{
    QStringLiteral("Etternavn;Fornavn;Fødselsdato;Personnummer;Krets;Foresatt1Født;"
                   "Foresatt1Personnr;Foresatt1Navn;Foresatt2Født;Foresatt2Personnr;"
                   "Foresatt2Navn;Adresse;Postnummer;Foresatt1Postnr"),
    QStringLiteral("Bråten;Kåre;01.02.2018;12345;Nord;01.02.1980;11111;Bråten, Ola;03.04.1982;"
                   "22222;Ærlig, Åse;Skogveien 1;1234;4321"),
    QStringLiteral("Bråten;Siri;15.06.2019;23456;Nord;01.02.1980;11111;Bråten, Ola;03.04.1982;"
                   "22222;Ærlig, Åse;Skogveien 1;1234;4321"),
    QStringLiteral("Yngre;Yngve;01.01.2020;34567;Nord"),
    QStringLiteral("Elev;Allerede;05.05.2018;45678;Nord"),
    QStringLiteral("Uten;Foresatte;06.06.2018;56789;Nord"),
    QStringLiteral("Sør;Søren;07.07.2018;67890;Sør"),
};

// `inn` is declared before `side` because members are built in that order and destroyed in
// reverse, so the page never outlives the login and its database. The page is built before the
// constructor body inserts anything; it gets its contents from `InitFregImport`, which therefore
// comes last.
struct Skole {
    explicit Skole(ServerKind kind, const QStringList& ekstra = {}) : inn(kind) {
        Database& db = inn.db();
        // 1B has the lower id, so a class list in id order would differ from the expected 1A, 1B.
        // 2A belongs to another year and must not be listed.
        db.exec(QStringLiteral("INSERT INTO Klasse (Id, SkoleAr, KlasseTrinn, KlasseNavn, SkoleId) "
                               "VALUES (9301, '2024-2025', 1, '1B', 1), (9302, '2024-2025', 1, "
                               "'1A', 1), (9303, '2023-2024', 2, '2A', 1)"));
        // Birth date and number match the second guardian in the Bråten lines while the name
        // differs, so matching by name would add a duplicate.
        db.exec(QStringLiteral("INSERT INTO Foresatt (Id, Etternavn, Fornavn, Født, PersonNr, "
                               "SkoleId) VALUES (9401, 'Gammel', 'Navn', ?, '22222', 1)"),
                {QDate(1982, 4, 3)});
        db.exec(QStringLiteral("INSERT INTO Elev (Id, Etternavn, Fornavn, Født, PersonNr, SkoleId) "
                               "VALUES (9501, 'Elev', 'Allerede', ?, '45678', 1), (9502, 'Sør', "
                               "'Søren', ?, '67890', 2)"),
                {QDate(2018, 5, 5), QDate(2018, 7, 7)});
        // Extra lines land after the six in `kFil`, so a faulty one follows pupils that can be
        // imported.
        ImporterFregLinjer(db, kFil + ekstra);
        inn.loggPaa();
        AktivtSkoleAr = QStringLiteral("2024-2025");
        side.InitFregImport();
    }
    Database& db() { return inn.db(); }
    TestInnlogging::Innlogget inn;
    TSideImportFreg side;
};

// Reads the page's query rather than the grid, keeping the row order, so the tests check sorting
// as well as filtering.
QStringList elevnavn(TSideImportFreg& side) {
    QStringList ut;
    for (int rad = 0; rad < side.sqlFreg.rowCount(); ++rad)
        ut << side.sqlFreg.valueAt(rad, QStringLiteral("ElevNavn")).toString();
    return ut;
}

QStringList valg(QComboBox* boks) {
    QStringList ut;
    for (int i = 0; i < boks->count(); ++i)
        ut << boks->itemText(i);
    return ut;
}

// The table name is spliced into the SQL because a name can't be bound as a parameter; pass
// literals only.
int antall(Database& db, const char* tabell) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromUtf8(tabell)))
        .toInt();
}

// A text not in the list gives index -1, which clears the choice instead of failing. Tests that
// change a filter call its click handler themselves afterwards.
void velg(QComboBox* boks, const QString& tekst) {
    boks->setCurrentIndex(boks->findText(tekst));
}

} // namespace

void TestFregElever::tilbud_data() {
    TestDb::addEngineRows();
}

void TestFregElever::tilbud() {
    QFETCH_ENGINE(engine);
    Skole s(engine);
    TSideImportFreg& side = s.side;
    QCOMPARE(valg(side.cbImportFregKrets), (QStringList{"Nord", "Sør"}));
    // 2020 is listed although Yngve, the only one born then, is not offered: the years cover more
    // than the offered rows.
    QCOMPARE(valg(side.cbImportFregFodtAr), (QStringList{"<Alle>", "2018", "2019", "2020"}));
    QCOMPARE(valg(side.cbTilKlasse), (QStringList{"1A", "1B"}));
    QCOMPARE(side.cbTilKlasse->currentData().toInt(), 9302);
    // The first district, Nord, is chosen from the start, so Søren is missing here until the
    // district changes.
    QCOMPARE(elevnavn(side), (QStringList{"Bråten, Kåre", "Bråten, Siri", "Uten, Foresatte"}));
    QVERIFY(side.dbgFregImportView->isColumnShown(side.dbgFregImportView->columnIndex("ElevNavn")));
    QVERIFY(!side.dbgFregImportView->isColumnShown(side.dbgFregImportView->columnIndex("Krets")));

    velg(side.cbImportFregFodtAr, QStringLiteral("2019"));
    side.cbImportFregFodtArClick();
    QCOMPARE(elevnavn(side), QStringList{"Bråten, Siri"});
    // The year is still 2019, and Søren was born in 2018, so both filters together leave nothing.
    velg(side.cbImportFregKrets, QStringLiteral("Sør"));
    side.cbImportFregFodtArClick();
    QCOMPARE(elevnavn(side), QStringList{});
    velg(side.cbImportFregFodtAr, QStringLiteral("<Alle>"));
    side.cbImportFregFodtArClick();
    QCOMPARE(elevnavn(side), QStringList{"Sør, Søren"});

    // The import button waits for a selection; the detail panel's cover shows unless exactly
    // one row is selected.
    QVERIFY(!side.btnFregImporter->isEnabled());
    side.dbgFregImportView->selectRows({0});
    QVERIFY(side.btnFregImporter->isEnabled());
    QVERIFY(side.pnlFregMelding->isHidden());
    QCOMPARE(side.findChild<QLineEdit*>(QStringLiteral("ElevNavn"))->text(), "Sør, Søren");
}

void TestFregElever::importer_data() {
    TestDb::addEngineRows();
}

void TestFregElever::importer() {
    QFETCH_ENGINE(engine);
    Skole s(engine);
    Meldingssvar svar;
    // Nothing is selected yet, so this click gives the first expected message and imports nobody.
    s.side.btnFregImporterClick();
    s.side.btnVelgAlleClick();
    // 1B is not the default choice, so class id 9301 in the rows below shows that the chosen class
    // was used.
    velg(s.side.cbTilKlasse, QStringLiteral("1B"));
    s.side.btnFregImporterClick();
    QCOMPARE(svar.meldinger(), (QStringList{"Ingen elever valgt", "3 elever importert"}));

    // Ola is added once for both siblings; the registered guardian is reused as he is.
    QCOMPARE(
        TestDb::rowTexts(s.db(), QStringLiteral("SELECT Etternavn, Fornavn, PostNr, PersonNr FROM "
                                                "Foresatt ORDER BY PersonNr")),
        (QStringList{"Bråten|Ola|4321|11111", "Gammel|Navn||22222"}));
    // The database hands out Ola's id, so it is looked up by number and built into the expected
    // rows.
    const QString ola =
        s.db()
            .scalar(QStringLiteral("SELECT Id FROM Foresatt WHERE PersonNr = '11111'"))
            .toString();
    // The CASE expressions turn the flags into words, so the expected text doesn't depend on how
    // an engine renders a boolean. The pupil without guardians has 0 in both guardian columns.
    QCOMPARE(
        TestDb::rowTexts(
            s.db(),
            QStringLiteral("SELECT e.Etternavn, e.Fornavn, e.Født, e.PersonNr, e.Adresse, "
                           "e.Kjonn, e.Foresatt1Id, e.Foresatt2Id, CASE WHEN e.TilVIGO "
                           "THEN 'ja' END, a.SkoleAr, a.KlasseId, CASE WHEN a.Sluttet "
                           "THEN 'ja' ELSE 'nei' END FROM Elev e JOIN ElevAr a ON a.ElevId = "
                           "e.Id WHERE e.Id NOT IN (9501, 9502) ORDER BY e.Id")),
        (QStringList{
            "Bråten|Kåre|2018-02-01|12345|Skogveien 1|G|" + ola + "|9401|ja|2024-2025|9301|nei",
            "Bråten|Siri|2019-06-15|23456|Skogveien 1|J|" + ola + "|9401|ja|2024-2025|9301|nei",
            "Uten|Foresatte|2018-06-06|56789||G|0|0|ja|2024-2025|9301|nei"}));
    // Imported pupils are no longer offered, but all six staged rows remain in the table.
    QCOMPARE(elevnavn(s.side), QStringList{});
    QCOMPARE(antall(s.db(), "ImportFreg"), 6);
}

void TestFregElever::feilRorIngenting_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("linje");
    QTest::addColumn<QString>("melding");
    // Each message is only the start of the expected text. The second case ends at the colon
    // because the reason after it is not compared.
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("foresatt uten fødselsdato")
            << "Ås;Ødegård;01.01.2018;11122;Nord;;99999;Ås, Per"
            << "Foresatt 1 til Ås, Ødegård har personnummer, men ingen fødselsdato.";
        row("for langt personnummer") << "Ås;Ødegård;01.01.2018;1112233;Nord"
                                      << "Ås, Ødegård kan ikke importeres: ";
    });
}

void TestFregElever::feilRorIngenting() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, linje);
    QFETCH(QString, melding);
    Skole s(engine, {linje});
    // Counted after the seeding and before the import, so the comparison below covers only what
    // the import leaves behind.
    const int foresatte = antall(s.db(), "Foresatt");
    const int elever = antall(s.db(), "Elev");
    const int elevAr = antall(s.db(), "ElevAr");
    Meldingssvar svar;
    // The Bråten siblings are stored before the failing row and must go again with it.
    s.side.btnVelgAlleClick();
    s.side.btnFregImporterClick();
    // Exactly one message: the failure must not be followed by a report of imported pupils.
    QCOMPARE(svar.meldinger().size(), 1);
    QVERIFY2(svar.meldinger().front().startsWith(melding), qPrintable(svar.meldinger().front()));
    QCOMPARE(antall(s.db(), "Foresatt"), foresatte);
    QCOMPARE(antall(s.db(), "Elev"), elever);
    QCOMPARE(antall(s.db(), "ElevAr"), elevAr);
}

void TestFregElever::gamleData_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("sql");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        // An empty text means no CREATE statement is run, so the page meets a missing table; the
        // other case has a table without the district column.
        row("ingen tabell") << "";
        row("uten krets") << "CREATE TABLE ImportFreg (Id INTEGER, Etternavn VARCHAR(30))";
    });
}

void TestFregElever::gamleData() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, sql);
    // Logs in without `Skole`, which would stage a complete table and open the page before the
    // table could be replaced.
    TestInnlogging::Innlogget inn(engine);
    inn.loggPaa();
    inn.db().exec(QStringLiteral("DROP TABLE IF EXISTS ImportFreg"));
    if (!sql.isEmpty())
        inn.db().exec(sql);
    // The table was changed by plain SQL, so remembered table information must be dropped before
    // the page looks at its columns.
    inn.db().forgetTableInfo();
    Meldingssvar svar;
    TSideImportFreg side;
    side.InitFregImport();
    QCOMPARE(svar.meldinger(),
             QStringList{"Importerte data er for gamle. Dataene må inneholde skolekrets for at "
                         "importen skal virke."});
    QCOMPARE(side.cbImportFregKrets->count(), 0);
}
