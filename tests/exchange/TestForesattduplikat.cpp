#include "TestForesattduplikat.h"

#include "TestDb.h"
#include "TestMain.h"
#include "exchange/Foresattduplikat.h"
#include "platform/db/DbError.h"

#include <QSqlQuery>
#include <QTest>

SKOLE_TEST(TestForesattduplikat);

using namespace Foresattduplikat;

namespace {

struct Person {
    const char* fornavn;
    const char* etternavn;
    const char* mobil;
    QDate fodt;
    const char* kundeNr = "";
    const char* notat = "";
};

int leggInn(Database& db, const Person& p, int skole = 1) {
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO Foresatt (SkoleId, Fornavn, Etternavn, Mobil, Født, KundeNr, "
                       "Notat, Type) VALUES (?, ?, ?, ?, ?, ?, ?, 1) RETURNING Id"),
        {skole, QString::fromUtf8(p.fornavn), QString::fromUtf8(p.etternavn),
         QString::fromUtf8(p.mobil),
         p.fodt.isValid() ? QVariant(p.fodt) : QVariant(QMetaType::fromType<QDate>()),
         QString::fromUtf8(p.kundeNr), QString::fromUtf8(p.notat)}));
}

int elev(Database& db, const char* fornavn, QVariant f1, QVariant f2) {
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO Elev (SkoleId, Etternavn, Fornavn, Foresatt1Id, Foresatt2Id) "
                       "VALUES (1, 'Elev', ?, ?, ?) RETURNING Id"),
        {QString::fromUtf8(fornavn), f1, f2}));
}

// "first last ×count" per group.
QStringList beskriv(const QVector<Gruppe>& grupper) {
    QStringList ut;
    for (const Gruppe& g : grupper)
        ut << QStringLiteral("%1 %2 x%3").arg(g.Fornavn, g.Etternavn).arg(g.antall);
    return ut;
}

} // namespace

void TestForesattduplikat::grupper_data() {
    TestDb::addEngineRows();
}

// The default criteria group by last and first name; a row missing a chosen field is in no
// group; another school's namesake is not counted.
void TestForesattduplikat::grupper() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    const QDate dato(1970, 5, 17);
    leggInn(db, {"Ola", "Hansen", "111", dato});
    leggInn(db, {"Ola", "Hansen", "222", {}});
    leggInn(db, {"", "Hansen", "111", dato});
    leggInn(db, {"", "Hansen", "111", dato});
    leggInn(db, {"Åse", "Ødegård", "333", dato});
    leggInn(db, {"Åse", "Ødegård", "333", dato});
    leggInn(db, {"Ola", "Hansen", "111", dato}, 2);

    Kriterier k = StandardKriterier();
    QCOMPARE(beskriv(FinnGrupper(db, 1, k)), QStringList({"Ola Hansen x2", "Åse Ødegård x2"}));
    // The birth date leaves out every row without one.
    k[Fodt] = true;
    QCOMPARE(beskriv(FinnGrupper(db, 1, k)), QStringList({"Åse Ødegård x2"}));
    // Last name alone: the first name may be empty; the last name can't be switched off.
    k = StandardKriterier();
    k[Etternavn] = false;
    k[Fornavn] = false;
    k[Mobil] = true;
    QCOMPARE(beskriv(FinnGrupper(db, 1, k)), QStringList({" Hansen x3", " Ødegård x2"}));
}

void TestForesattduplikat::verdier_data() {
    TestDb::addEngineRows();
}

// Each field's value comes from the newest member that has one; a click moves it.
void TestForesattduplikat::verdier() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    const int eldst = leggInn(db, {"Ola", "Hansen", "111", QDate(1970, 5, 17)});
    const int midt = leggInn(db, {"Ola", "Hansen", "222", {}});
    const int nyest = leggInn(db, {"Ola", "Hansen", "", {}});
    const QVector<Gruppe> g = FinnGrupper(db, 1, StandardKriterier());
    QCOMPARE(g.size(), 1);
    QCOMPARE(g[0].Fid, eldst);
    QVector<Medlem> m = FinnMedlemmer(db, 1, StandardKriterier(), g[0]);
    QCOMPARE(m.size(), 3);
    QCOMPARE(m[0].Id, nyest);
    QCOMPARE(m[1].Id, midt);
    QVERIFY(m[0].std[vFornavn]);
    QVERIFY(m[1].std[vMobil]);
    QVERIFY(m[2].std[vFodt]);
    QVERIFY(m[0].std[vEpost]); // nobody has one: the newest
    QCOMPARE(Tekst(m[2], vFodt), QStringLiteral("17.05.1970"));

    VelgVerdi(m, 2, vMobil);
    for (int f = 0; f < AntallVerdifelt; ++f) {
        int satt = 0;
        for (const Medlem& r : m)
            satt += r.std[f];
        QCOMPARE(satt, 1);
    }
    QCOMPARE(Samle(m).verdi[vMobil].toString(), QStringLiteral("111"));
}

void TestForesattduplikat::slaSammen_data() {
    TestDb::addEngineRows();
}

// Three rows become one new guardian; every pupil and group membership that pointed at any of
// them points at it, and nothing points at the removed rows.
void TestForesattduplikat::slaSammen() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    const int a = leggInn(db, {"Ola", "Hansen", "111", QDate(1970, 5, 17), "123", "Én"});
    const int b = leggInn(db, {"Ola", "Hansen", "", {}, "456", ""});
    const int c = leggInn(db, {"Ola", "Hansen", "", {}, "123", "To"});
    const int d = leggInn(db, {"Ola", "Hansen", "", {}, "", ""});
    const int annen = leggInn(db, {"Kari", "Hansen", "999", {}});
    db.exec(QStringLiteral("UPDATE Foresatt SET MobilKode = '+47' WHERE Id = ?"), {a});
    db.exec(QStringLiteral("UPDATE Foresatt SET MobilKode = '+46' WHERE Id = ?"), {b});
    elev(db, "En", a, annen);
    elev(db, "To", annen, b);
    elev(db, "Tre", c, d);
    db.exec(QStringLiteral("INSERT INTO ForesattGruppe (GruppeId, ForesattId, SkoleId) VALUES "
                           "(7, ?, 1), (7, ?, 1), (8, ?, 1)"),
            {a, b, c});

    const QVector<Gruppe> g = FinnGrupper(db, 1, StandardKriterier());
    const QVector<Medlem> m = FinnMedlemmer(db, 1, StandardKriterier(), g[0]);
    const int ny = SlaSammen(db, 1, m);
    QVERIFY(ny > annen);

    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT Fornavn, Etternavn, Mobil, Født, KundeNr, Notat, MobilKode FROM Foresatt WHERE "
            "Id = ?"),
        {ny});
    QVERIFY(q.next());
    QCOMPARE(q.value(2).toString(), QStringLiteral("111"));
    QCOMPARE(q.value(3).toDate(), QDate(1970, 5, 17));
    // Newest first: 123 (d is empty), 456, then 123 again is already there.
    QCOMPARE(q.value(4).toString(), QStringLiteral("123;456"));
    QCOMPARE(q.value(5).toString(), QStringLiteral("To;Én"));
    QCOMPARE(q.value(6).toString(), QStringLiteral("+47")); // the code goes with the mobile kept
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Foresatt")).toInt(), 2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Elev WHERE Foresatt1Id IN (?, ?, ?, "
                                      "?) OR Foresatt2Id IN (?, ?, ?, ?)"),
                       {a, b, c, d, a, b, c, d})
                 .toInt(),
             0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Elev WHERE Foresatt1Id = ? OR "
                                      "Foresatt2Id = ?"),
                       {ny, ny})
                 .toInt(),
             3);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Elev WHERE Foresatt1Id = ? OR "
                                      "Foresatt2Id = ?"),
                       {annen, annen})
                 .toInt(),
             2);
    // One membership per group, both on the new guardian.
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM ForesattGruppe WHERE ForesattId = ?"), {ny})
            .toInt(),
        2);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ForesattGruppe")).toInt(), 2);
    QVERIFY(FinnGrupper(db, 1, StandardKriterier()).isEmpty());
}

void TestForesattduplikat::feilRullerTilbake_data() {
    TestDb::addEngineRows();
}

// Customer numbers that together don't fit the field stop the merge: nothing is written, every
// member and every pupil's pointer stays as it was.
void TestForesattduplikat::feilRullerTilbake() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    const int a = leggInn(db, {"Ola", "Hansen", "111", {}, "1234567890"});
    const int b = leggInn(db, {"Ola", "Hansen", "", {}, "abcdefghij"});
    elev(db, "En", a, b);
    const QVector<Gruppe> g = FinnGrupper(db, 1, StandardKriterier());
    const QVector<Medlem> m = FinnMedlemmer(db, 1, StandardKriterier(), g[0]);
    QVERIFY_THROWS_EXCEPTION(DbError, SlaSammen(db, 1, m));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Foresatt")).toInt(), 2);
    QSqlQuery q = db.exec(QStringLiteral("SELECT Foresatt1Id, Foresatt2Id FROM Elev"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toInt(), a);
    QCOMPARE(q.value(1).toInt(), b);
}
