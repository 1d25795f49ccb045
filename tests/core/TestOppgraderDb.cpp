#include "TestOppgraderDb.h"

#include "OldDatabase.h"
#include "TestDb.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "TestOppgraderHjelp.h"
#include "core/upgrade/FRMOppgraderDb.h"

#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestOppgraderDb);

using TestDb::Scratch;

void TestOppgraderDb::cleanup() {
    NullstillGlobaleData();
}

void TestOppgraderDb::settServerType_data() {
    QTest::addColumn<ServerKind>("satt");
    QTest::addColumn<QByteArray>("innstillinger");
    QTest::addColumn<ServerKind>("ventet");
    const QByteArray medServer = "[Server]\nHost=db.skole.no\n";
    QTest::newRow("uavklart, server oppgitt")
        << ServerKind::Unsettled << medServer << ServerKind::Remote;
    QTest::newRow("uavklart, uten server")
        << ServerKind::Unsettled << QByteArray("[Data]\n") << ServerKind::Local;
    QTest::newRow("lokal beholdes") << ServerKind::Local << medServer << ServerKind::Local;
    QTest::newRow("remote beholdes") << ServerKind::Remote << QByteArray() << ServerKind::Remote;
}

void TestOppgraderDb::settServerType() {
    QFETCH(ServerKind, satt);
    QFETCH(QByteArray, innstillinger);
    QFETCH(ServerKind, ventet);
    QTemporaryDir dir;
    ExeMappe = dir.path() + u'/';
    if (!innstillinger.isEmpty())
        QVERIFY(TestFiles::write(ExeMappe + "OrvSkole.ini", innstillinger));
    ServerType = satt;
    TFRM_OppgraderDb form;
    form.SettServerType();
    QCOMPARE(ServerType, ventet);
    QCOMPARE(form.dbSystemServerType(), ventet);
}

void TestOppgraderDb::leggTilKolonne_data() {
    TestDb::addEngineRows();
}

void TestOppgraderDb::leggTilKolonne() {
    QFETCH_ENGINE(engine);
    Scratch s(engine, Scratch::Content::Template);
    TFRM_OppgraderDb form;
    form.KobleTil(s.params());
    Meldingssvar meldinger;

    // A column that is there, written in another case: nothing changes, not even a tag.
    const TableDef elev = s.db().describeTable("Elev");
    form.LeggTilKolonne("Elev", "ETTERNAVN", "Char", "100", true, true);
    QCOMPARE(s.db().describeTable("Elev").field("Etternavn")->width, 30);
    QCOMPARE(s.db().describeTable("Elev").indexes.size(), elev.indexes.size());

    form.LeggTilKolonne("Elev", "Testfelt", "Char", "100", true, false);
    const TableDef etter = s.db().describeTable("Elev");
    QCOMPARE(etter.field("Testfelt")->type, FieldType::Character);
    QCOMPARE(etter.field("Testfelt")->width, 100);
    QVERIFY(etter.index("TESTFELT") && !etter.index("TESTFELT")->unique);

    form.LeggTilKolonne("Elev", "Testja", "Logical", "", false, false);
    QCOMPARE(s.db().describeTable("Elev").field("Testja")->type, FieldType::Logical);
    QVERIFY(meldinger.tekster().isEmpty());

    form.LeggTilKolonne("Finnesikke", "Felt", "Integer", "", false, false);
    QCOMPARE(meldinger.tekster(), QStringList{"Har ikke tilgang til tabell: Finnesikke"});
}

void TestOppgraderDb::endreKolonne_data() {
    TestDb::addEngineRows();
}

void TestOppgraderDb::endreKolonne() {
    QFETCH_ENGINE(engine);
    Scratch s(engine, Scratch::Content::Template);
    TFRM_OppgraderDb form;
    form.KobleTil(s.params());
    OldDatabase::insert(s.db(), "Klasse", {{"KlasseNavn", "10A"}});
    const auto bredde = [&] { return s.db().describeTable("Klasse").field("KlasseNavn")->width; };

    form.EndreKolonneStorrelse("Klasse", "KlasseNavn", "Char", "40");
    QCOMPARE(bredde(), 40);
    // A step that asks for less never cuts the column.
    form.EndreKolonneStorrelse("Klasse", "KlasseNavn", "Char", "5");
    QCOMPARE(bredde(), 40);
    QCOMPARE(s.db().scalar("SELECT KlasseNavn FROM Klasse").toString(), QString("10A"));
    QVERIFY(s.db().describeTable("Klasse").index("KLASSENAVN"));

    form.EndreKolonneDatatype("Gruppe", "Navn", "Memo");
    QCOMPARE(s.db().describeTable("Gruppe").field("Navn")->type, FieldType::Memo);
    form.SlettKolonne("Gruppe", "Navn");
    QVERIFY(!s.db().hasColumn("Gruppe", "Navn"));
    // Dropping what is not there is passed over.
    form.SlettKolonne("Gruppe", "Navn");
    QVERIFY(form.VerktoyFeil().isEmpty());
}

void TestOppgraderDb::kjorSql_data() {
    TestDb::addEngineRows();
}

// A temporary table lives as long as its connection: it shows whether KjorSQL reconnected.
void TestOppgraderDb::kjorSql() {
    QFETCH_ENGINE(engine);
    Scratch s(engine, Scratch::Content::Template);
    TFRM_OppgraderDb form;
    form.KobleTil(s.params());
    Meldingssvar meldinger;
    form.dbSystem.exec("CREATE TEMPORARY TABLE Merke (x INTEGER)");
    const auto harMerke = [&] { return form.RunUpdate("SELECT COUNT(*) FROM Merke"); };

    // Statements before the failing one keep their effect; no message, no reconnect.
    form.KjorSQL("UPDATE Skole SET Kode = 'A'; UPDATE Finnesikke SET x = 1; UPDATE Skole SET "
                 "Kode = 'B'");
    QCOMPARE(s.db().scalar("SELECT Kode FROM Skole").toString(), QString("A"));
    QVERIFY(harMerke());
    QVERIFY(meldinger.tekster().isEmpty());

    form.KjorSQL("UPDATE Skole SET Kode = 'C'");
    QCOMPARE(s.db().scalar("SELECT Kode FROM Skole").toString(), QString("C"));
    QVERIFY(!harMerke());
    QVERIFY(form.dbSystem.isOpen());
}
