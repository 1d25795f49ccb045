/*
 * Tests how free-text remarks become coded rows, from the parts to the whole. First come the two
 * text functions: one finds the code of a remark, the other splits a remark into lines. Then the
 * moves that build on such codes run on a template database: pupil-year remarks into ElevMerknad,
 * and codes filled in on the grades. The creation of the ImportFreg table is checked against the
 * catalogue, and last the standard remarks are held against the template's own pick list, so that
 * the two can't drift apart unnoticed.
 */
#include "TestOppgraderMerknad.h"

#include "OldDatabase.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestOppgraderHjelp.h"
#include "core/upgrade/Merknadskode.h"
#include "core/upgrade/OppgraderTabeller.h"
#include "schema/Catalogue.h"

#include <QTest>

SKOLE_TEST(TestOppgraderMerknad);

using OldDatabase::insert;
using TestDb::Scratch;

// Both written forms of Norwegian lead to the same code. Remarks that begin alike must still be
// told apart within 20 characters: "Eksamen annullert" alone is FAM04, while "Eksamen annullert,
// j" begins VMM13.
void TestOppgraderMerknad::finnMerknadKode_data() {
    QTest::addColumn<QString>("merknad");
    QTest::addColumn<QString>("kode");
    // Each standard remark as it is written, with more text after the first 20 characters.
    const char* const standard[][2] = {{"Fulgt opplæring fra 8. trinn", "VMM01"},
                                       {"Fritak fra opplæring i faget", "VMM02"},
                                       {"Eleven er fritatt fra vurdering", "VMM03"},
                                       {"Eksamen avlyst, jf. forskriften", "VMM04"},
                                       {"Eksamen annullert, jf. forskriften", "VMM13"},
                                       {"[PTV0008]", "PTV0008"},
                                       {"[PTV0010]", "PTV0010"},
                                       {"Fritatt fra opplæring i faget", "FAM01"},
                                       {"Fritatt for vurdering med karakter", "FAM02"},
                                       {"Jf. vedlegg", "FAM03"},
                                       {"Eksamen annullert", "FAM04"},
                                       {"Individuell opplæringsplan", "FAM05"},
                                       {"1. termin - 8. årstrinn", "FAM06"},
                                       {"1. termin - 9. årstrinn", "FAM07"},
                                       {"1. termin - 10. årstrinn", "FAM08"},
                                       {"2. termin - 8. årstrinn", "FAM09"},
                                       {"2. termin - 9. årstrinn", "FAM10"},
                                       {"Ikke karaktergrunnlag", "FAM21"},
                                       {"Eksamen ikke avlagt", "FAM29"},
                                       {"Følgt opplæring frå 8. steg", "VMM01"},
                                       {"Fritak frå opplæring i faget", "VMM02"},
                                       {"Eleven er friteken frå vurdering", "VMM03"},
                                       {"Friteken frå opplæring i faget", "FAM01"},
                                       {"Friteken for vurdering", "FAM02"},
                                       {"1. termin - 8. årssteg", "FAM06"},
                                       {"1. termin - 9. årssteg", "FAM07"},
                                       {"1. termin - 10. årssteg", "FAM08"},
                                       {"2. termin - 8. årssteg", "FAM09"},
                                       {"2. termin - 9. årssteg", "FAM10"},
                                       {"Ikkje karaktergrunnlag", "FAM21"},
                                       {"Eksamen ikkje avlagt no", "FAM29"}};
    for (const auto& [merknad, kode] : standard)
        QTest::newRow(merknad) << QString::fromUtf8(merknad) << QString::fromUtf8(kode);
    // A shorter entry matches only the whole text.
    QTest::newRow("vedlegg og mer") << "Jf. vedlegg 2" << QString();
    // "Eksamen ikke avlagt" has 19 characters, so it must match as a whole, and the full stop
    // spoils it. The form "Eksamen ikkje avlagt" has 20 and may be followed by more text, as in
    // the table above.
    QTest::newRow("ikke avlagt, mer") << "Eksamen ikke avlagt." << QString();
    // The comparison is case-sensitive.
    QTest::newRow("små bokstaver") << "eksamen ikke avlagt" << QString();
    QTest::newRow("ukjent") << "Flink jente" << QString();
    QTest::newRow("tom") << QString() << QString();
}

void TestOppgraderMerknad::finnMerknadKode() {
    QFETCH(QString, merknad);
    QFETCH(QString, kode);
    // QString treats null and empty as equal, so either will do as the answer for an unknown
    // remark.
    QCOMPARE(FinnMerknadKode(merknad), kode);
}

void TestOppgraderMerknad::delMerknad_data() {
    QTest::addColumn<QString>("merknad");
    QTest::addColumn<QStringList>("deler");
    QTest::newRow("én linje") << "A" << QStringList{"A"};
    QTest::newRow("to linjer") << "A\r\nB" << QStringList{"A", "B"};
    QTest::newRow("tom linje imellom") << "A\r\n\r\nB" << QStringList{"A", "", "B"};
    // A line break ends a line and doesn't open a new one: one break at the end adds no part,
    // while two leave one empty part. Empty lines in the middle are kept, so the rows follow the
    // layout of the remark.
    QTest::newRow("linjeskift til slutt") << "A\r\n" << QStringList{"A"};
    QTest::newRow("to linjeskift til slutt") << "A\r\n\r\n" << QStringList{"A", ""};
    QTest::newRow("bare LF") << "A\nB" << QStringList{"A", "B"};
}

void TestOppgraderMerknad::delMerknad() {
    QFETCH(QString, merknad);
    QFETCH(QStringList, deler);
    QCOMPARE(DelMerknad(merknad), deler);
}

void TestOppgraderMerknad::flyttElevArMerknader_data() {
    TestDb::addEngineRows();
}

void TestOppgraderMerknad::flyttElevArMerknader() {
    QFETCH_ENGINE(engine);
    Scratch s(engine, Scratch::Content::Template);
    Database& db = s.db();
    const QVariant ingen;
    // MerknadOverfort is left null here and is false in the last row; both must count as not moved
    // yet. The two rows between them must give nothing, one because it is marked as moved and the
    // other because it has no remark.
    const qint64 toLinjer =
        insert(db, "ElevAr", {{"Merknad", "Jf. vedlegg\r\n\r\nFlink"}, {"SkoleId", 1}});
    const qint64 flyttet =
        insert(db, "ElevAr", {{"Merknad", "Gammel"}, {"MerknadOverfort", true}, {"SkoleId", 1}});
    const qint64 utenMerknad = insert(db, "ElevAr", {{"Merknad", ingen}, {"SkoleId", 1}});
    const qint64 ikkeFlyttet =
        insert(db, "ElevAr",
               {{"Merknad", "Eksamen annullert"}, {"MerknadOverfort", false}, {"SkoleId", 2}});
    QVERIFY(FlyttElevArMerknader(db));

    const QString merknader = "SELECT Merknad, Kode, SkoleId FROM ElevMerknad WHERE ElevArId = ? "
                              "ORDER BY Id";
    // The blank line becomes a row without text or code, and "Flink" keeps its text without a
    // code. The rows take the school of their pupil year.
    QCOMPARE(OppgraderTest::linjer(db, merknader, {toLinjer}),
             (QStringList{"Jf. vedlegg|FAM03|1", "||1", "Flink||1"}));
    QCOMPARE(OppgraderTest::linjer(db, merknader, {ikkeFlyttet}),
             QStringList{"Eksamen annullert|FAM04|2"});
    QCOMPARE(OppgraderTest::tell(db, "SELECT COUNT(*) FROM ElevMerknad WHERE ElevArId IN (?, ?)",
                                 {flyttet, utenMerknad}),
             0);
    // The three are the row marked beforehand and the two moved now; the row without a remark is
    // not marked.
    QCOMPARE(OppgraderTest::tell(db, "SELECT COUNT(*) FROM ElevAr WHERE MerknadOverfort = TRUE"),
             3);

    // A second move finds every remark moved.
    QVERIFY(FlyttElevArMerknader(db));
    // Three rows from the first remark and one from the last make 4. A move that ignored the mark
    // would have doubled them.
    QCOMPARE(OppgraderTest::tell(db, "SELECT COUNT(*) FROM ElevMerknad"), 4);

    // Without the remark table nothing is moved, and the pupil year is not marked.
    Meldingssvar meldinger;
    db.exec("DROP TABLE ElevMerknad");
    const qint64 ny = insert(db, "ElevAr", {{"Merknad", "Ny"}, {"SkoleId", 1}});
    QVERIFY(!FlyttElevArMerknader(db));
    QCOMPARE(meldinger.tekster(), QStringList{"Får ikke overført elevmerknader (sql2)..."});
    // The mark must stay unset when the move fails; otherwise a later run would pass over this
    // remark and it would never reach ElevMerknad.
    QVERIFY(db.scalar("SELECT MerknadOverfort FROM ElevAr WHERE Id = ?", {ny}).isNull());
}

void TestOppgraderMerknad::fyllMerknadKode_data() {
    TestDb::addEngineRows();
}

void TestOppgraderMerknad::fyllMerknadKode() {
    QFETCH_ENGINE(engine);
    Scratch s(engine, Scratch::Content::Template);
    Database& db = s.db();
    const QVariant ingen;
    // Three cases: a standard remark without a code, an unknown remark with a code that doesn't
    // belong to it, and a code without any remark.
    const qint64 kjent =
        insert(db, "ElevKarakter", {{"Merknad", "Jf. vedlegg"}, {"KarakterId", 1}});
    const qint64 ukjent = insert(db, "ElevKarakter",
                                 {{"Merknad", "Syk"}, {"MerknadKode", "VMM01"}, {"KarakterId", 2}});
    const qint64 uten = insert(db, "ElevKarakter",
                               {{"Merknad", ingen}, {"MerknadKode", "FAM02"}, {"KarakterId", 3}});
    FyllMerknadKode(db);
    const QString sql = "SELECT MerknadKode FROM ElevKarakter WHERE Id = ?";
    QCOMPARE(db.scalar(sql, {kjent}).toString(), QString("FAM03"));
    // A remark that is not a standard one loses the code it had.
    QCOMPARE(db.scalar(sql, {ukjent}).toString(), QString());
    // Without a remark there is nothing to derive a code from, so the row keeps the one it had.
    QCOMPARE(db.scalar(sql, {uten}).toString(), QString("FAM02"));
}

void TestOppgraderMerknad::lagImportFregTabell_data() {
    TestDb::addEngineRows();
}

void TestOppgraderMerknad::lagImportFregTabell() {
    QFETCH_ENGINE(engine);
    Scratch s(engine, Scratch::Content::Template);
    Database& db = s.db();
    // The function refuses to work over an existing table, so one that came with the template has
    // to go first.
    if (db.hasTable("ImportFreg"))
        db.exec("DROP TABLE ImportFreg");
    LagImportFregTabell(db);

    const TableDef& katalog = *Schema::Catalogue::instance().table("ImportFreg");
    const TableDef laget = db.describeTable("ImportFreg");
    QCOMPARE(laget.fields.size(), 23);
    // Compares by position, so the order of the columns counts as well as their names. The loop
    // follows the created table: catalogue columns beyond its 23 would not be looked at. Lower
    // case evens out how engines report names.
    for (int i = 0; i < laget.fields.size(); ++i)
        QCOMPARE(laget.fields[i].name.toLower(), katalog.fields[i].name.toLower());
    // The same number of indexes, together with every catalogue tag being found, rules out an
    // extra index as well as a missing one.
    QCOMPARE(laget.indexes.size(), katalog.indexes.size());
    for (const IndexDef& i : katalog.indexes)
        QVERIFY2(laget.index(i.tag), qPrintable(i.tag));
    QVERIFY(laget.index("ID")->unique);

    // Over an existing table it refuses, and the table keeps its rows.
    insert(db, "ImportFreg", {{"Etternavn", "Hansen"}});
    QVERIFY_THROWS_EXCEPTION(DbError, LagImportFregTabell(db));
    QCOMPARE(OppgraderTest::tell(db, "SELECT COUNT(*) FROM ImportFreg"), 1);
}

// Every code the migration can give has a row in the template's remark pick list, and the pick
// list's own texts are recognised as their code in both written forms.
void TestOppgraderMerknad::pickListTextsAreRecognised() {
    // One engine is enough, as the texts are compared in memory once they are read.
    Scratch s(ServerKind::Local, Scratch::Content::Template);
    QMap<QString, QStringList> tekster;
    QSqlQuery q =
        s.db().exec(QStringLiteral("SELECT Kode, MerknadBM, MerknadNN FROM VitnemalMerknad"));
    while (q.next())
        tekster.insert(q.value(0).toString(), {q.value(1).toString(), q.value(2).toString()});
    const auto standard = StandardMerknader();
    // With an empty list the loop below would check nothing and the test would pass.
    QVERIFY(!standard.isEmpty());
    for (const auto& [prefiks, kode] : standard) {
        QVERIFY2(tekster.contains(kode), qPrintable(kode));
        // Entries in brackets hold a code and not the wording of a remark, so for these it is
        // enough that the pick list has the row.
        if (prefiks.startsWith(u'['))
            continue;
        for (const QString& tekst : tekster.value(kode))
            QCOMPARE(FinnMerknadKode(tekst), kode);
    }
}
