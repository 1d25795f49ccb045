#include "TestOppgraderData.h"

#include "OldDatabase.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestOppgraderHjelp.h"
#include "core/startup/StartOppsett.h"
#include "core/upgrade/FRMOppgraderDb.h"
#include "core/upgrade/OppgraderData.h"
#include "platform/sys/PasswordHash.h"

#include <QTest>

SKOLE_TEST(TestOppgraderData);

using OldDatabase::insert;
using OppgraderTest::linjer;
using OppgraderTest::tell;
using TestDb::Scratch;

namespace {

// A template database brought to the current schema, with the form connected to it.
struct Oppgradert {
    explicit Oppgradert(ServerKind engine) : scratch(engine, Scratch::Content::Template) {
        form.KobleTil(scratch.params());
        OppgraderTest::oppgraderHelt(form);
    }
    Database& db() { return scratch.db(); }
    Scratch scratch;
    TFRM_OppgraderDb form;
};

} // namespace

void TestOppgraderData::init() {
    OppgraderTest::brukProgramversjon();
    OppgraderTest::brukFastDato();
}

void TestOppgraderData::cleanup() {
    OppgraderTest::brukFastDato(false);
    NullstillGlobaleData();
}

void TestOppgraderData::tomSkoletabell_data() {
    TestDb::addEngineRows();
}

void TestOppgraderData::tomSkoletabell() {
    QFETCH_ENGINE(engine);
    Oppgradert o(engine);
    for (const char* tabell : {"Skole", "SkoleAr", "Lerer"})
        o.db().exec(QStringLiteral("DELETE FROM %1").arg(tabell));
    // In spring: the school year began the August before, and the list runs one year past it.
    SettOppgraderingsdato([] { return QDate(2027, 3, 1); });
    QCOMPARE(o.form.OppgraderData(), QString());

    const QString skole = o.db().scalar("SELECT Id FROM Skole").toString();
    QCOMPARE(linjer(o.db(), "SELECT SkoleNavnNytt, SkoleAr, Termin, SkoleType, Malform, "
                            "ProgramVersjon FROM Skole"),
             QStringList{"Min skole|2026-2027|V|GR|BM|2025.1"});
    QCOMPARE(linjer(o.db(),
                    "SELECT MIN(SkoleAr), MAX(SkoleAr), COUNT(*) FROM SkoleAr WHERE "
                    "SkoleId = ?",
                    {skole}),
             QStringList{"2006-2007|2027-2028|22"});
    QCOMPARE(linjer(o.db(), "SELECT Etternavn, Brukernavn, Passord, SkoleId FROM Lerer WHERE "
                            "System = TRUE AND Oppsett = TRUE AND GrunnlagsdataRediger = TRUE"),
             QStringList{"Administrator|Admin||" + skole});
    // The administrator logs on with the default staff password, kept as its hash only.
    QVERIFY(PasswordHash::verify(
        StandardPassord(),
        o.db().scalar("SELECT PassordHash FROM Lerer WHERE Brukernavn = 'Admin'").toString()));
}

void TestOppgraderData::toSkoler_data() {
    TestDb::addEngineRows();
}

// An ordinary and a Montessori school without staff, and subject visibility of which only
// subjects 65 and 87 are known (at the first school).
void TestOppgraderData::toSkoler() {
    QFETCH_ENGINE(engine);
    Oppgradert o(engine);
    Database& db = o.db();
    const QVariant ordinaer = db.scalar("SELECT Id FROM Skole");
    const qint64 montessori =
        insert(db, "Skole", {{"SkoleNavnNytt", "Montessoriskolen"}, {"Pedagogikk", "m"}});
    for (const char* tabell : {"Lerer", "FagVis", "LererAr"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(tabell));
    // A user of all schools holds "Admin": the schools' administrators get a name of their own.
    insert(db, "Lerer", {{"Etternavn", "Alle"}, {"Brukernavn", "ADMIN"}, {"SkoleId", 0}});
    insert(db, "FagVis", {{"FagId", 65}, {"Vis", true}, {"SkoleId", ordinaer}});
    insert(db, "FagVis", {{"FagId", 87}, {"Vis", true}, {"SkoleId", ordinaer}});
    for (const QVariant& skole : {ordinaer, QVariant(montessori)}) {
        insert(db, "LererAr", {{"FagId", 80}, {"SkoleAr", "2015-2016"}, {"SkoleId", skole}});
        const qint64 elevAr = insert(db, "ElevAr", {{"SkoleAr", "2015-2016"}, {"SkoleId", skole}});
        insert(db, "ElevKarakter", {{"ElevArId", elevAr}, {"KarakterId", 135}, {"SkoleId", skole}});
    }
    insert(db, "LererAr", {{"FagId", 87}, {"SkoleAr", "2015-2016"}, {"SkoleId", montessori}});
    QCOMPARE(o.form.OppgraderData(), QString());

    QCOMPARE(
        linjer(db, "SELECT SkoleId, Brukernavn FROM Lerer WHERE Etternavn = "
                   "'Administrator' ORDER BY SkoleId"),
        (QStringList{ordinaer.toString() + "|Admin2", QString::number(montessori) + "|Admin2"}));
    // The group of subject 65 is not given again, so subject 60 stays missing.
    QCOMPARE(tell(db, "SELECT COUNT(*) FROM FagVis WHERE FagId = 60"), 0);
    const QString vis = "SELECT FagId, Vis FROM FagVis WHERE FagId IN (94, 95, 96) AND SkoleId = ? "
                        "ORDER BY FagId";
    const auto synlig = [&](const QVariant& skole) {
        QStringList ut;
        for (const QString& l : linjer(db, vis, {skole}))
            ut << l.section(u'|', 0, 0) + (QVariant(l.section(u'|', 1)).toBool() ? "+" : "-");
        return ut;
    };
    // Subject 96 goes only to the school that had subject 87, with its visibility.
    QCOMPARE(synlig(ordinaer), (QStringList{"94+", "95-", "96+"}));
    QCOMPARE(synlig(montessori), (QStringList{"94-", "95+"}));
    QCOMPARE(linjer(db, "SELECT FagId FROM LererAr ORDER BY SkoleId, FagId"),
             (QStringList{"94", "95", "96"}));
    QCOMPARE(linjer(db, "SELECT KarakterId FROM ElevKarakter WHERE KarakterId > 135 ORDER BY "
                        "SkoleId"),
             (QStringList{"162", "164"}));
}

void TestOppgraderData::dekomponertTekst_data() {
    TestDb::addEngineRows();
}

// Text an earlier program stored decomposed ("A" and a ring above for "Å") is composed, so that
// the name as typed finds it; where composing would make two rows of a unique index one, the
// table is left as it was and the others are still composed.
void TestOppgraderData::dekomponertTekst() {
    QFETCH_ENGINE(engine);
    Oppgradert o(engine);
    Database& db = o.db();
    // Written as SQL text: a bound value would be composed on its way in.
    db.exec(QStringLiteral("INSERT INTO Elev (SkoleId, Etternavn, Fornavn, Merknad) VALUES (1, "
                           "'A\u030Asen', 'Kåre', 'Bor på A\u030As')"));
    db.exec(QStringLiteral("INSERT INTO Foresatt (SkoleId, Etternavn, Fornavn) VALUES (1, "
                           "'Bra\u030Aten', 'Ola')"));
    db.exec(QStringLiteral("DELETE FROM Retningsnummer"));
    db.exec(QStringLiteral("INSERT INTO Retningsnummer (Land, Kode) VALUES ('A\u030Aland', "
                           "'358'), ('Åland', '35818')"));
    QCOMPARE(o.form.OppgraderData(), QString());

    QCOMPARE(linjer(db, "SELECT Fornavn, Merknad FROM Elev WHERE Etternavn = ?", {"åsen"}),
             QStringList{"Kåre|Bor på Ås"});
    QCOMPARE(linjer(db, "SELECT Fornavn FROM Foresatt WHERE Etternavn LIKE ?", {"BRÅ%"}),
             QStringList{"Ola"});
    QCOMPARE(linjer(db, "SELECT Kode FROM Retningsnummer WHERE Land = ? ORDER BY Kode", {"Åland"}),
             QStringList{"35818"});
}

void TestOppgraderData::gamleRader_data() {
    TestDb::addEngineRows();
}

void TestOppgraderData::gamleRader() {
    QFETCH_ENGINE(engine);
    Oppgradert o(engine);
    Database& db = o.db();
    const QVariant skole1 = db.scalar("SELECT Id FROM Skole");
    const qint64 skole2 = insert(db, "Skole", {{"SkoleNavnNytt", "Skole 2"}});
    const qint64 lerer = insert(db, "Lerer", {{"Etternavn", "Lærer"}, {"SkoleId", skole2}});
    const qint64 klasse = insert(
        db, "Klasse", {{"SkoleAr", "2007-2008"}, {"SkoleId", skole2}, {"KlasseStyrerId2", lerer}});
    const qint64 elevAr =
        insert(db, "ElevAr", {{"SkoleAr", "2007-2008"}, {"KlasseId", klasse}, {"SkoleId", skole1}});
    insert(db, "ElevKarakter",
           {{"ElevArId", elevAr}, {"KarakterId", 87}, {"Karakter", "G"}, {"SkoleId", skole2}});
    insert(db, "ElevKarakter",
           {{"ElevArId", elevAr}, {"KarakterId", 121}, {"Karakter", "M"}, {"SkoleId", skole2}});
    const qint64 utenSkole = insert(db, "Rom", {{"Kode", "A1"}});
    db.exec("DELETE FROM KontaktLerer");
    QCOMPARE(o.form.OppgraderData(), QString());

    // The pupil year follows its class to school 2; the grade of field 121 is kept.
    QCOMPARE(db.scalar("SELECT SkoleId FROM ElevAr WHERE Id = ?", {elevAr}).toInt(), skole2);
    QCOMPARE(
        linjer(db, "SELECT KarakterId, Karakter FROM ElevKarakter WHERE ElevArId = ?", {elevAr}),
        QStringList{"121|M"});
    QCOMPARE(linjer(db, "SELECT KlasseId, LererId, SkoleId FROM KontaktLerer"),
             QStringList{QStringLiteral("%1|%2|%3").arg(klasse).arg(lerer).arg(skole2)});
    QCOMPARE(db.scalar("SELECT SkoleId FROM Rom WHERE Id = ?", {utenSkole}), skole1);
}

void TestOppgraderData::nyereVersjonBeholdes_data() {
    TestDb::addEngineRows();
}

// An older program that logs on to a database a newer one has upgraded leaves its versions.
void TestOppgraderData::nyereVersjonBeholdes() {
    QFETCH_ENGINE(engine);
    Oppgradert o(engine);
    o.db().exec("UPDATE System SET ProgramVersjon = '2026.1'");
    o.db().exec("UPDATE Skole SET ProgramVersjon = '2026.1'");
    QCOMPARE(o.form.OppgraderData(), QString());
    QCOMPARE(o.form.LagretVersjon(), QString("2026.1"));
    QCOMPARE(linjer(o.db(), "SELECT DISTINCT ProgramVersjon FROM Skole"), QStringList{"2026.1"});
}
