#include "TestTemplate.h"

#include "TestDb.h"
#include "TestMain.h"
#include "schema/Catalogue.h"

#include <QSqlQuery>
#include <QTest>

SKOLE_TEST(TestTemplate);

namespace {

// cistring is stored like character: every text compares without regard to case here.
FieldType stored(FieldType t) {
    return t == FieldType::CiString ? FieldType::Character : t;
}

QString describe(const FieldDef& f) {
    return QStringLiteral("%1 %2(%3)").arg(f.name.toLower(), fieldTypeWord(stored(f.type))).arg(f.width);
}

QStringList describe(const QVector<IndexDef>& indexes) {
    QStringList out;
    for (const IndexDef& i : indexes)
        out << QStringLiteral("%1 on %2%3")
                   .arg(i.tag.toLower(), i.keys.join(u'+').toLower(),
                        i.unique ? QStringLiteral(" unique") : QString());
    out.sort();
    return out;
}

void compareTable(Database& db, const TableDef& expected) {
    const TableDef actual = db.describeTable(expected.name);
    QVERIFY2(!actual.fields.isEmpty(), qPrintable(expected.name + " mangler"));
    QStringList want, got;
    for (const FieldDef& f : expected.fields)
        want << describe(f);
    for (const FieldDef& f : actual.fields)
        got << describe(f);
    QCOMPARE(got, want);
    QCOMPARE(describe(actual.indexes), describe(expected.indexes));
}

} // namespace

void TestTemplate::structureMatchesCatalogue_data() {
    TestDb::addEngineRows();
}

void TestTemplate::structureMatchesCatalogue() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    const auto& catalogue = Schema::Catalogue::instance();
    QCOMPARE(db.tables().size(), catalogue.tables().size());
    for (const TableDef& t : catalogue.tables()) {
        compareTable(db, t.atVersion(QString::fromUtf8(Schema::kTemplateVersion)));
        if (QTest::currentTestFailed())
            return;
    }
    // The newest column comes with the upgrade, not with the template.
    QVERIFY(!db.hasColumn(QStringLiteral("Klasse"), QStringLiteral("fvo")));
    QVERIFY(db.hasColumn(QStringLiteral("Elev"), QStringLiteral("fvo")));
}

void TestTemplate::startingRows_data() {
    TestDb::addEngineRows();
}

void TestTemplate::startingRows() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    QCOMPARE(db.scalar(QStringLiteral("SELECT ProgramVersjon FROM System")).toString(),
             QStringLiteral("2022.4"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM System")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT Kode FROM Verifiser")).toString(),
             QStringLiteral("System"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SkoleType")).toInt(), 4);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SkoleAr WHERE SkoleId = 1")).toInt(),
             17);
    QCOMPARE(db.scalar(QStringLiteral("SELECT MIN(SkoleAr) || '/' || MAX(SkoleAr) FROM SkoleAr"))
                 .toString(),
             QStringLiteral("2006-2007/2022-2023"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT Etternavn FROM Lerer WHERE Brukernavn = 'admin' "
                                      "AND SkoleId = 1"))
                 .toString(),
             QStringLiteral("Administrator"));
    QVERIFY(db.scalar(QStringLiteral("SELECT Passord FROM Lerer")).isNull());
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Skole WHERE Id = 1")).toInt(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT Poststed FROM Poststed WHERE Postnr = '0001'"))
                 .toString(),
             QStringLiteral("OSLO"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT Kode FROM Retningsnummer WHERE Land = 'norge'"))
                 .toString(),
             QStringLiteral("+47"));
    QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Kommune")).toInt() > 350);
    // A new school would get the next id, not one the template already gave.
    QCOMPARE(db.insertReturningId(QStringLiteral(
                 "INSERT INTO SkoleAr (SkoleAr, SkoleId) VALUES ('2023-2024', 1) RETURNING Id")),
             qint64(18));
}
