#include "TestDMSkjema.h"

#include "TestDb.h"
#include "TestFiles.h"
#include "TestKolonne.h"
#include "TestMain.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/db/CheckedUpdate.h"
#include "platform/db/DbError.h"
#include "platform/ui/Dialogs.h"

#include <QTest>

SKOLE_TEST(TestDMSkjema);

namespace {

// Points the user context at the scratch database, as the start-up settings would.
void pekPaa(const TestDb::Scratch& s) {
    ExeMappe = s.folder() + u'/';
    DataMappeSti = s.folder();
    ServerType = s.params().kind;
    if (ServerType == ServerKind::Remote)
        TestFiles::write(ExeMappe + QStringLiteral("OrvSkole.ini"),
                         QStringLiteral("[Server]\nHost=%1\nPort=%2\nDatabase=%3\nUser=%4\n"
                                        "Passord=%5\n")
                             .arg(s.params().host)
                             .arg(s.params().port)
                             .arg(s.params().database, s.params().user, s.params().password)
                             .toUtf8());
}

void leggTilSkole2(Database& db) {
    db.runScript(QStringLiteral(
        "INSERT INTO Skole (Id, SkoleNavn, SkoleNavnNytt, PostNr) VALUES (2, 'Nordby', "
        "'Nordby skole', '0010');"
        "INSERT INTO Lerer (Etternavn, Fornavn, SkoleId, Sluttet) VALUES ('Berg', 'Anne', 2, "
        "FALSE);"
        "INSERT INTO Lerer (Etternavn, Fornavn, SkoleId, Sluttet) VALUES ('Aas', 'Per', 2, "
        "TRUE);"
        "INSERT INTO Lerer (Etternavn, Fornavn, SkoleId) VALUES ('Dahl', 'Eva', 2);"
        "INSERT INTO SkoleAr (SkoleAr, SkoleId) VALUES ('2024-2025', 2)"));
}

} // namespace

void TestDMSkjema::perSchoolSets_data() {
    TestDb::addEngineRows();
}

void TestDMSkjema::perSchoolSets() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    leggTilSkole2(s.db());
    pekPaa(s);
    BrukerTilgang.SkoleId = 1;
    TDM_Skjema dm;
    dm.Opprett();
    QCOMPARE(dm.TSkole.asInt(QStringLiteral("Id")), 1);
    QCOMPARE(dm.sqlSkoleAr.rowCount(), 17);
    QCOMPARE(kolonne(dm.sqlMalform, QStringLiteral("Malform")), (QStringList{"Bokmål", "Nynorsk"}));
    QCOMPARE(kolonne(dm.sqlLov, QStringLiteral("Kode")), (QStringList{"O", "P", "F", "V"}));
    QCOMPARE(kolonne(dm.sqlLMS, QStringLiteral("LMS")),
             (QStringList{"<Andre>", "ClassFronter", "Its learning"}));
    QCOMPARE(kolonne(dm.sqlPedagogikk, QStringLiteral("Kode")), (QStringList{"g", "m"}));
    QCOMPARE(kolonne(dm.memBildeNavn, QStringLiteral("TekstNN")),
             (QStringList{"Fornamn Etternamn", "Etternamn Fornamn", "Id-*", "Idkortnr"}));
    QCOMPARE(dm.memBildeNavn.currentRow(), 0);
    const int referanser = dm.sqlPoststed.rowCount();
    QVERIFY(referanser > 5000);

    BrukerTilgang.SkoleId = 2;
    dm.InitGlobalSql();
    QCOMPARE(dm.TSkole.text(QStringLiteral("SkoleNavnNytt")), QStringLiteral("Nordby skole"));
    QCOMPARE(dm.TSkole.text(QStringLiteral("Poststed")), QStringLiteral("OSLO"));
    // Left staff are not in the list but stay in the table.
    QCOMPARE(kolonne(dm.TLerer, QStringLiteral("Etternavn")), (QStringList{"Berg", "Dahl"}));
    QCOMPARE(s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Lerer WHERE SkoleId = 2")).toInt(),
             3);
    QCOMPARE(kolonne(dm.sqlSkoleAr, QStringLiteral("SkoleAr")), QStringList{"2024-2025"});
    QCOMPARE(dm.sqlLov.rowCount(), 4);
    QCOMPARE(dm.sqlPoststed.rowCount(), referanser);

    // A school that doesn't exist has no constant rows either.
    BrukerTilgang.SkoleId = 99;
    dm.InitGlobalSql();
    QVERIFY(dm.TSkole.isEmpty());
    QVERIFY(dm.sqlMalform.isEmpty());
    NullstillGlobaleData();
}

void TestDMSkjema::staffFieldRules_data() {
    TestDb::addEngineRows();
}

void TestDMSkjema::staffFieldRules() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    leggTilSkole2(s.db());
    pekPaa(s);
    BrukerTilgang.SkoleId = 2;
    QStringList meldinger;
    Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
        meldinger << q.text;
        return 1;
    });
    TDM_Skjema dm;
    dm.Opprett();
    Dataset& lerer = dm.TLerer;
    lerer.first();
    lerer.setText(QStringLiteral("Født"), QStringLiteral("0101"));
    QCOMPARE(lerer.asDate(QStringLiteral("Født")), QDate(QDate::currentDate().year(), 1, 1));
    QVERIFY(meldinger.isEmpty());
    // Refused with its reason, told by whoever refused it (a control, a grid, the guard).
    try {
        lerer.setText(QStringLiteral("Født"), QStringLiteral("31.02.2020"));
        QFAIL("a date that is no date was taken");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("Ugyldig dato!"));
    }
    QVERIFY(meldinger.isEmpty());
    QCOMPARE(lerer.asDate(QStringLiteral("Født")), QDate(QDate::currentDate().year(), 1, 1));
    lerer.setText(QStringLiteral("Født"), QStringLiteral("24.02.1980"));

    lerer.setValue(QStringLiteral("Epost"), QStringLiteral("anne berg@skole.no"));
    lerer.post();
    QCOMPARE(meldinger.size(), 1);
    QVERIFY(meldinger[0].startsWith(QStringLiteral("anne berg@skole.no: Ugyldig epostadresse!\n")));
    QCOMPARE(s.db()
                 .scalar(QStringLiteral("SELECT Epost FROM Lerer WHERE Etternavn = 'Berg'"))
                 .toString(),
             QStringLiteral("anne berg@skole.no"));
    QCOMPARE(
        s.db().scalar(QStringLiteral("SELECT Født FROM Lerer WHERE Etternavn = 'Berg'")).toDate(),
        QDate(1980, 2, 24));

    // The kept address is not reported again: later saves of other fields stay quiet.
    lerer.setValue(QStringLiteral("Fornavn"), QStringLiteral("Anne"));
    lerer.post();
    lerer.setValue(QStringLiteral("Epost"), QStringLiteral("anne berg@skole.no"));
    lerer.setValue(QStringLiteral("Mobil"), QStringLiteral("99999999"));
    lerer.post();
    QCOMPARE(meldinger.size(), 1);
    // A new bad address is reported once, at its post.
    lerer.setValue(QStringLiteral("Epost"), QStringLiteral("anne.berg @skole.no"));
    lerer.post();
    QCOMPARE(meldinger.size(), 2);
    // A save refused because the row changed meanwhile speaks the school's written form.
    AktivMalform = QStringLiteral("NN");
    QVERIFY(rowChangedError().message().startsWith(QStringLiteral("Rada er endra")));
    NullstillGlobaleData();
}
