#include "TestGendb.h"

#include "TestDb.h"
#include "TestMain.h"
#include "tools/gendb/MunicipalDb.h"

#include <QTest>

SKOLE_TEST(TestGendb);

namespace {

int tell(Database& db, const char* sql) {
    return db.scalar(QString::fromUtf8(sql)).toInt();
}

} // namespace

void TestGendb::sammeFroSammeRader_data() {
    TestDb::addEngineRows();
}

// The small municipality: the same seed gives the same rows, another seed others, and every
// row hangs together with the rows it names.
void TestGendb::sammeFroSammeRader() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch a(engine, TestDb::Scratch::Content::Template);
    TestDb::Scratch b(engine, TestDb::Scratch::Content::Template);
    const Gendb::Options o = Gendb::Options::small();
    const Gendb::Counts ca = Gendb::generate(a.db(), o);
    const Gendb::Counts cb = Gendb::generate(b.db(), o);
    QCOMPARE(ca.digest, cb.digest);
    QCOMPARE(ca.summary(), cb.summary());
    const char* const kSammendrag =
        "SELECT COUNT(*) || '/' || MIN(Etternavn) || '/' || MAX(Fornavn) FROM Elev";
    QCOMPARE(a.db().scalar(kSammendrag), b.db().scalar(kSammendrag));
    Gendb::Options annen = o;
    annen.seed = 20;
    TestDb::Scratch c(engine, TestDb::Scratch::Content::Template);
    QVERIFY(Gendb::generate(c.db(), annen).digest != ca.digest);

    Database& db = a.db();
    QCOMPARE(ca.schools, 2);
    QCOMPARE(ca.enrolments, o.enrolments);
    QCOMPARE(tell(db, "SELECT COUNT(*) FROM ElevAr"), o.enrolments);
    QCOMPARE(tell(db, "SELECT COUNT(*) FROM ElevKarakter"), int(ca.grades));
    QVERIFY(ca.grades > 0 && ca.grades <= o.grades);
    // Names with æ, ø and å, as a Norwegian school has them.
    QVERIFY(tell(db, "SELECT COUNT(*) FROM Elev WHERE Etternavn LIKE '%ø%' OR Fornavn LIKE '%å%' "
                     "OR Etternavn LIKE '%æ%'") > 0);
    // Every link names an existing row of the same school and year.
    QCOMPARE(tell(db, "SELECT COUNT(*) FROM ElevAr a LEFT JOIN Klasse k ON k.Id = a.KlasseId AND "
                      "k.SkoleAr = a.SkoleAr AND k.SkoleId = a.SkoleId WHERE k.Id IS NULL"),
             0);
    QCOMPARE(tell(db, "SELECT COUNT(*) FROM ElevAr a LEFT JOIN Elev e ON e.Id = a.ElevId WHERE "
                      "e.Id IS NULL"),
             0);
    QCOMPARE(tell(db, "SELECT COUNT(*) FROM ElevKarakter k LEFT JOIN FagKarakter f ON f.Id = "
                      "k.KarakterId LEFT JOIN ElevAr a ON a.Id = k.ElevArId WHERE f.Id IS NULL "
                      "OR a.Id IS NULL"),
             0);
    QCOMPARE(tell(db, "SELECT COUNT(*) FROM Elev e LEFT JOIN Foresatt f ON f.Id = e.Foresatt1Id "
                      "AND f.ElevId = e.Id WHERE f.Id IS NULL"),
             0);
    QCOMPARE(tell(db, "SELECT COUNT(*) FROM LererAr l LEFT JOIN Lerer t ON t.Id = l.LererId AND "
                      "t.SkoleId = l.SkoleId WHERE t.Id IS NULL"),
             0);
    QCOMPARE(tell(db, "SELECT COUNT(*) FROM ElevGruppe eg LEFT JOIN Gruppe g ON g.Id = "
                      "eg.GruppeId WHERE g.Id IS NULL"),
             0);
    QCOMPARE(tell(db, "SELECT COUNT(*) FROM Klasse k LEFT JOIN SkoleAr s ON s.SkoleAr = k.SkoleAr "
                      "AND s.SkoleId = k.SkoleId WHERE s.Id IS NULL"),
             0);
    // New rows after the generated ones get fresh ids from the engine.
    const qint64 ny = db.insertReturningId(
        "INSERT INTO Elev (Etternavn, Fornavn, SkoleId) VALUES ('Ny', 'Elev', 1) RETURNING Id");
    QCOMPARE(ny, db.scalar("SELECT MAX(Id) FROM Elev").toLongLong());
}
