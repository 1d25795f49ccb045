#include "TestMaldatabase.h"

#include "installer/Nyttelast.h"
#include "schema/Maldatabase.h"

#include "TestDb.h"
#include "TestMain.h"
#include "platform/db/ColumnTools.h"
#include "schema/Catalogue.h"
#include <QTest>

SKOLE_TEST(TestMaldatabase);

namespace {

void bruk(TestDb::Scratch& s, const std::function<void(Maldatabase&)>& steg, bool fullfor = true) {
    s.db().close();
    {
        Maldatabase mal(s.folder(), TestDb::templateFile());
        steg(mal);
        if (fullfor)
            mal.Fullfor();
    }
    s.db().reconnect();
}

int antall(Database& db, const QString& sql, const QVariantList& p = {}) {
    return db.scalar(sql, p).toInt();
}

} // namespace

void TestMaldatabase::userTablesKeptReferenceReplaced() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    const int fag = antall(db, "SELECT COUNT(*) FROM Fag");
    QVERIFY(fag > 0);
    db.exec("INSERT INTO Elev (Fornavn, Etternavn) VALUES (?, ?)", {"Ola", "Nordmann"});
    db.exec("UPDATE Lerer SET Etternavn = ?", {"Rektor"});
    db.exec("DELETE FROM Fag WHERE Id IN (SELECT Id FROM Fag LIMIT 5)");
    db.exec("UPDATE Fag SET TekstBM = ?", {"Endret"});
    db.exec("INSERT INTO Poststed (PostNr, Poststed) VALUES (?, ?)", {"0000", "Eget sted"});
    bruk(s, [](Maldatabase& mal) {
        for (const auto& t : Nyttelast::Brukertabeller())
            QVERIFY2(mal.Brukertabell(t.navn), qPrintable(mal.feil()));
        for (const auto& t : Nyttelast::Systemtabeller())
            QVERIFY2(mal.Systemtabell(t.navn), qPrintable(mal.feil()));
    });
    QCOMPARE(antall(db, "SELECT COUNT(*) FROM Elev WHERE Fornavn = ?", {"Ola"}), 1);
    QCOMPARE(db.scalar("SELECT Etternavn FROM Lerer").toString(), QString("Rektor"));
    QCOMPARE(antall(db, "SELECT COUNT(*) FROM Fag"), fag);
    QCOMPARE(antall(db, "SELECT COUNT(*) FROM Fag WHERE TekstBM = ?", {"Endret"}), 0);
    QCOMPARE(antall(db, "SELECT COUNT(*) FROM Poststed WHERE PostNr = ?", {"0000"}), 0);
}

void TestMaldatabase::missingTablesAndIndexesComeFromTemplate() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    const int skoleAr = antall(db, "SELECT COUNT(*) FROM SkoleAr");
    db.exec("DROP TABLE SkoleAr");
    db.exec("DROP TABLE Tips");
    db.exec("DROP INDEX Rom_KODE");
    bruk(s, [](Maldatabase& mal) {
        QVERIFY(mal.Brukertabell("SkoleAr"));
        QVERIFY(mal.Brukertabell("Rom"));
        QVERIFY(mal.Systemtabell("Tips"));
    });
    QCOMPARE(antall(db, "SELECT COUNT(*) FROM SkoleAr"), skoleAr);
    QVERIFY(antall(db, "SELECT COUNT(*) FROM Tips") > 0);
    QCOMPARE(antall(db, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name = ?",
                    {"Rom_KODE"}),
             1);
    // The table's layout is the template's, collation and width checks included.
    QVERIFY(db.scalar("SELECT sql FROM sqlite_master WHERE name = 'SkoleAr'")
                .toString()
                .contains("NORSK"));
}

// A field that a later schema version added to a reference table keeps its place.
void TestMaldatabase::laterFieldsSurvive() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    db.exec("ALTER TABLE Fag ADD COLUMN NyttFelt INTEGER DEFAULT 7");
    db.exec("UPDATE Fag SET NyttFelt = 1");
    bruk(s, [](Maldatabase& mal) { QVERIFY2(mal.Systemtabell("Fag"), qPrintable(mal.feil())); });
    QVERIFY(db.hasColumn("Fag", "NyttFelt"));
    QCOMPARE(antall(db, "SELECT COUNT(*) FROM Fag WHERE NyttFelt = 7"),
             antall(db, "SELECT COUNT(*) FROM Fag"));
}

void TestMaldatabase::failedTableIsUndoneAlone() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    // A required field without a default: the template's rows can't go in.
    db.exec("ALTER TABLE Hjelp ADD COLUMN Kreves INTEGER NOT NULL DEFAULT 0");
    db.exec("CREATE TRIGGER stopp BEFORE INSERT ON Hjelp BEGIN SELECT RAISE(ABORT, 'nei'); END");
    db.exec("UPDATE Tekst SET Kommentar = ?", {"Endret"});
    const int hjelp = antall(db, "SELECT COUNT(*) FROM Hjelp");
    bruk(s, [](Maldatabase& mal) {
        QVERIFY(!mal.Systemtabell("Hjelp"));
        QVERIFY(!mal.feil().isEmpty());
        QVERIFY(mal.Systemtabell("Tekst"));
    });
    QCOMPARE(antall(db, "SELECT COUNT(*) FROM Hjelp"), hjelp);
    QCOMPARE(antall(db, "SELECT COUNT(*) FROM Tekst WHERE Kommentar = ?", {"Endret"}), 0);
}

void TestMaldatabase::uncommittedLeavesDatabaseAsItWas() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    db.exec("UPDATE Fag SET TekstBM = ?", {"Endret"});
    db.exec("DROP TABLE Rom");
    bruk(
        s,
        [](Maldatabase& mal) {
            QVERIFY(mal.Systemtabell("Fag"));
            QVERIFY(mal.Brukertabell("Rom"));
        },
        false);
    QVERIFY(antall(db, "SELECT COUNT(*) FROM Fag WHERE TekstBM = ?", {"Endret"}) > 0);
    QVERIFY(!db.hasTable("Rom"));
}

// The installer's lists and the catalogue agree: every user and reference table is written,
// in its class, and the work table is not.
void TestMaldatabase::everyListedTableIsInTheTemplate() {
    QStringList bruker, system;
    for (const auto& t : Nyttelast::Brukertabeller())
        bruker << t.navn.toLower();
    for (const auto& t : Nyttelast::Systemtabeller())
        system << t.navn.toLower();
    QCOMPARE(bruker.size() + system.size(), 58);
    for (const TableDef& t : Schema::Catalogue::instance().tables()) {
        const QString navn = t.name.toLower();
        switch (t.kind) {
        case TableKind::User:
            QVERIFY2(bruker.contains(navn), qPrintable(t.name));
            break;
        case TableKind::Reference:
            QVERIFY2(system.contains(navn), qPrintable(t.name));
            break;
        case TableKind::Work:
            QVERIFY2(!bruker.contains(navn) && !system.contains(navn), qPrintable(t.name));
            break;
        }
    }
    int forrige = 0;
    for (const auto* liste : {&Nyttelast::Brukertabeller(), &Nyttelast::Systemtabeller()})
        for (const auto& t : *liste) {
            QVERIFY(t.fremdrift >= forrige && t.fremdrift > 50 && t.fremdrift < 96);
            forrige = t.fremdrift;
        }
}

// A reference field the installed database lacks is added from the catalogue before the rows
// are copied, so the template's values in it are not lost.
void TestMaldatabase::missingReferenceFieldsAreAdded() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    const int medTekst = antall(db, "SELECT COUNT(*) FROM Fag WHERE TekstNN <> ''");
    QVERIFY(medTekst > 0);
    ColumnTools::dropColumn(db, "Fag", "TekstNN");
    QVERIFY(!db.hasColumn("Fag", "TekstNN"));
    bruk(s, [](Maldatabase& mal) { QVERIFY2(mal.Systemtabell("Fag"), qPrintable(mal.feil())); });
    QVERIFY(db.hasColumn("Fag", "TekstNN"));
    QCOMPARE(antall(db, "SELECT COUNT(*) FROM Fag WHERE TekstNN <> ''"), medTekst);
    // As the catalogue defines it: the width check is there again.
    QVERIFY_THROWS_EXCEPTION(DbError, db.exec("UPDATE Fag SET TekstNN = ?", {QString(500, 'x')}));
}
