/*
 * Runs the chain of upgrade steps on scratch databases and checks what it leaves behind. A test
 * starts from the template or an old layout, connects a TFRM_OppgraderDb to the same database,
 * upgrades through it and then reads back the steps run, the stored version, the layout and the
 * moved rows. Several tests upgrade a second time, to show that nothing is done twice or that a
 * failed step is taken again. The helpers at the top build the old database and compare layouts,
 * subject rows and snapshots, while init and cleanup set and reset the state the tests share.
 */
#include "TestOppgraderKjede.h"

#include "OldDatabase.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestOppgraderHjelp.h"
#include "Ventetak.h"
#include "core/upgrade/FRMOppgraderDb.h"
#include "core/upgrade/OppgraderLas.h"
#include "core/upgrade/OppgraderSteg.h"
#include "platform/db/ColumnTools.h"
#include "schema/Catalogue.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QThread>

#include <atomic>

SKOLE_TEST(TestOppgraderKjede);

using OldDatabase::insert;
using OppgraderTest::linjer;
using OppgraderTest::tell;
using TestDb::Scratch;

namespace {

// The old database of these tests stands just before the remarks became coded rows.
const char* const kGammelVersjon = "28h";

// The columns that the steps after `versjon` brought.
QVector<OldDatabase::Column> kolonnerEtter(const QString& versjon) {
    // Splits the columns known to have been added by a step into those whose step is still pending
    // at `versjon` and those whose step was done by then.
    const QStringList ventende = OppgraderSteg::Ventende(versjon);
    QVector<OldDatabase::Column> senere;
    QVector<OldDatabase::Column> tidligere;
    for (const OppgraderSteg::StegKolonne& k : OppgraderSteg::KolonnerLagtTil())
        (ventende.contains(k.steg) ? senere : tidligere)
            << OldDatabase::Column{k.tabell, k.kolonne};
    // A column can be listed under more than one step. If one of those steps was already done at
    // `versjon`, the old database had the column, so it must not count as a later one.
    senere.removeIf([&](const OldDatabase::Column& c) { return tidligere.contains(c); });
    return senere;
}

// Ids of the rows that lagGammelDatabase inserts and the tests ask for afterwards. The prefix vo
// marks rows of the adult school, gr those of the primary school.
struct GammelSkole {
    qint64 voSkole = 0;
    qint64 grSkole = 0;
    qint64 lerer = 0;
    qint64 voKlasse = 0;
    qint64 elev = 0;
    qint64 voElevAr = 0;
    qint64 grElevAr = 0;
};

// Adds a grade in the spring term. MerknadKode is not given, so a code found on the row after the
// upgrade was put there by a step.
void karakter(Database& db, qint64 elevAr, qint64 skole, int felt, const char* verdi,
              const QVariant& merknad = {}) {
    insert(db, "ElevKarakter",
           {{"ElevArId", elevAr},
            {"SkoleId", skole},
            {"Termin", "V"},
            {"KarakterId", felt},
            {"Karakter", verdi},
            {"Merknad", merknad}});
}

// An adult-education school and a primary school of 2008-2009, one pupil each.
GammelSkole lagGammelDatabase(Database& db, const QStringList& utenTabeller) {
    // Leaves out both the tables the caller names and the columns of later steps, so that the
    // pending steps have something to create. The rows below may therefore use just the columns
    // that existed at this version.
    OldDatabase::write(db, kGammelVersjon, utenTabeller, kolonnerEtter(kGammelVersjon));
    GammelSkole g;
    g.voSkole = insert(db, "Skole",
                       {{"SkoleNavnNytt", "Voksenskolen"},
                        {"SkoleType", "VO"},
                        {"Malform", "BM"},
                        {"ProgramVersjon", kGammelVersjon}});
    g.grSkole = insert(db, "Skole",
                       {{"SkoleNavnNytt", "Bygdeskulen"},
                        {"SkoleType", "GR"},
                        {"Malform", "NN"},
                        {"ProgramVersjon", kGammelVersjon}});
    // The primary school gets no teacher at all: that is the case in which the upgrade has to add
    // an Admin user.
    g.lerer = insert(db, "Lerer", {{"Etternavn", "Lærer"}, {"SkoleId", g.voSkole}});
    // This class has a class leader and the primary school's class has none, so exactly one
    // KontaktLerer row is expected later.
    g.voKlasse = insert(db, "Klasse",
                        {{"SkoleAr", "2008-2009"},
                         {"KlasseTrinn", 10},
                         {"KlasseStyrerId1", g.lerer},
                         {"SkoleId", g.voSkole}});
    const qint64 grKlasse = insert(
        db, "Klasse", {{"SkoleAr", "2008-2009"}, {"KlasseTrinn", 5}, {"SkoleId", g.grSkole}});
    // The guardians' names are written in both orders, surname first with a comma and surname last
    // without one. Both must be split into first name and surname: "Hansen, Per Olav" and "Anne
    // Berit Hansen" each end with the surname Hansen.
    g.elev = insert(db, "Elev",
                    {{"Etternavn", "Nordmann"},
                     {"SkoleId", g.voSkole},
                     {"Foresatt1Navn", "Hansen, Per Olav"},
                     {"Foresatt1Epost", "per@example.no"},
                     {"Foresatt2Navn", "Anne Berit Hansen"}});
    const qint64 grElev = insert(db, "Elev", {{"Etternavn", "Berg"}, {"SkoleId", g.grSkole}});
    // The remark has a blank line inside and a line break at the end. The blank line must become a
    // row of its own and the last break must not, which makes three rows.
    g.voElevAr = insert(db, "ElevAr",
                        {{"ElevId", g.elev},
                         {"SkoleAr", "2008-2009"},
                         {"KlasseId", g.voKlasse},
                         {"SkoleId", g.voSkole},
                         {"Merknad", "Jf. vedlegg\r\n\r\nFritak fra opplæring i kroppsøving\r\n"}});
    g.grElevAr = insert(db, "ElevAr",
                        {{"ElevId", grElev},
                         {"SkoleAr", "2008-2009"},
                         {"KlasseId", grKlasse},
                         {"SkoleId", g.grSkole}});
    // Both schools get a grade in field 53, but the adult school's is the one that moves, to field
    // 9, as its 84 moves to 135. The primary school's row shows that the move looks at the school
    // and not at the field alone.
    karakter(db, g.voElevAr, g.voSkole, 53, "4", "Jf. vedlegg");
    karakter(db, g.voElevAr, g.voSkole, 84, "5");
    karakter(db, g.grElevAr, g.grSkole, 53, "3");
    // Two of the three reports have TaMed set, so a group filled with them gets two rows per
    // school.
    for (bool taMed : {true, true, false})
        insert(db, "Rapporter", {{"BeskrivelseBM", "Liste"}, {"TaMed", taMed}});
    return g;
}

// Every catalogue table has every catalogue column, of the catalogue's type and width.
void sjekkKatalogoppsett(Database& db) {
    // Goes from the catalogue to the database, so a column or table the catalogue doesn't know is
    // not reported.
    for (const TableDef& katalog : Schema::Catalogue::instance().tables()) {
        const TableDef naa = db.describeTable(katalog.name);
        for (const FieldDef& f : katalog.fields) {
            // A missing column gives null and must be caught first, as the next checks read
            // through the pointer. QVERIFY2 returns from this helper alone: the calling test goes
            // on, though it is marked as failed.
            const FieldDef* n = naa.field(f.name);
            const QByteArray navn = (katalog.name + u'.' + f.name).toUtf8();
            QVERIFY2(n, navn);
            // Text columns need only both be text, whichever text type the engine reports; other
            // columns must have the very type of the catalogue.
            QVERIFY2(n->isText() == f.isText() && (f.isText() || n->type == f.type), navn);
            QVERIFY2(n->width == f.width, navn);
        }
    }
}

// A group of new subjects, given to every school when the database had no row of the group's
// first subject.
struct FagOmrade {
    // The subject whose absence before the upgrade makes the group due. It need not lie in the
    // range: {66, 69, 70, true} gives subjects 69 to 70 when 66 was missing.
    int utloser;
    // The range fra to til is inclusive at both ends, and `vis` is the value the new rows must
    // have in FagVis.Vis.
    int fra;
    int til;
    bool vis;
};

// Groups can share a trigger and still differ: a missing 153 gives 153 itself with Vis true and
// 154 to 156 with Vis false. The ranges have gaps, such as 94 to 96, and subjects in a gap are not
// checked.
const FagOmrade kFagGrupper[] = {
    {65, 56, 65, true},     {66, 66, 67, true},     {66, 69, 70, true},     {71, 71, 71, false},
    {72, 72, 79, true},     {81, 80, 81, true},     {82, 82, 83, false},    {84, 84, 86, false},
    {87, 87, 87, false},    {88, 88, 88, false},    {89, 89, 89, false},    {90, 90, 90, true},
    {91, 91, 91, true},     {92, 92, 92, true},     {93, 93, 93, false},    {97, 97, 98, false},
    {99, 99, 132, false},   {133, 133, 152, false}, {153, 153, 153, true},  {153, 154, 156, false},
    {157, 157, 157, false}, {158, 158, 158, false}, {159, 159, 159, false}, {160, 160, 163, false},
    {164, 164, 169, false}};

// Must be called before the upgrade. Afterwards the new subjects are in FagVis too, and it can no
// longer be told which groups were due.
QSet<int> fagIFagVis(Database& db) {
    QSet<int> fag;
    for (const QString& f : linjer(db, "SELECT DISTINCT FagId FROM FagVis"))
        fag << f.toInt();
    return fag;
}

// Demands exactly one row for the subject and school, so a subject that is missing and one that
// was added twice both fail. The size check also guards rader[0].
void sjekkFagVis(Database& db, int fag, const QVariant& skole, bool vis) {
    const QStringList rader =
        linjer(db, "SELECT Vis FROM FagVis WHERE FagId = ? AND SkoleId = ?", {fag, skole});
    QVERIFY2(rader.size() == 1, qPrintable(QStringLiteral("fag %1").arg(fag)));
    // The value comes as text, which QVariant turns into false when it is empty, "0" or "false",
    // and into true otherwise.
    QVERIFY2(QVariant(rader[0]).toBool() == vis, qPrintable(QStringLiteral("fag %1").arg(fag)));
}

// Compares the table names first, so a table that was added or dropped, such as a new copy, fails
// before the contents are compared table by table.
void sjekkUendret(Database& db, const QMap<QString, QStringList>& for_) {
    const QMap<QString, QStringList> etter = OldDatabase::snapshot(db);
    QCOMPARE(etter.keys(), for_.keys());
    for (auto it = for_.cbegin(); it != for_.cend(); ++it)
        QCOMPARE(etter.value(it.key()), it.value());
}

} // namespace

// Qt Test calls this before each data row, so a row for one engine doesn't depend on what the row
// before it set.
void TestOppgraderKjede::init() {
    OppgraderTest::brukProgramversjon();
    OppgraderTest::brukFastDato();
}

// Runs after a failed row as well, so that the fixed date and the global data don't reach the next
// test.
void TestOppgraderKjede::cleanup() {
    OppgraderTest::brukFastDato(false);
    NullstillGlobaleData();
}

void TestOppgraderKjede::malOppgraderes_data() {
    TestDb::addEngineRows();
}

void TestOppgraderKjede::malOppgraderes() {
    QFETCH_ENGINE(engine);
    Scratch s(engine, Scratch::Content::Template);
    Database& db = s.db();
    // Taken before the upgrade adds its subjects; the loop at the end decides by this set which
    // groups to check.
    const QSet<int> fagFor = fagIFagVis(db);
    TFRM_OppgraderDb form;
    form.KobleTil(s.params());
    Meldingssvar meldinger;
    OppgraderTest::oppgraderHelt(form);

    // The template stands before 2024.2, so three steps are pending.
    QCOMPARE(form.KjorteSteg(), (QStringList{"2024.2", "2025.1", "2025.2"}));
    QVERIFY2(form.VerktoyFeil().isEmpty(), qPrintable(form.VerktoyFeil().join(u'\n')));
    QVERIFY(meldinger.tekster().isEmpty());
    const TableDef klasse = db.describeTable("Klasse");
    QCOMPARE(klasse.field("fvo")->type, FieldType::Logical);
    QVERIFY(klasse.index("FVO"));
    // Two versions are kept, and they differ here: LagretVersjon gives 2025.2, while the schools'
    // ProgramVersjon is 2025.1.
    QCOMPARE(form.LagretVersjon(), QString("2025.2"));
    QCOMPARE(linjer(db, "SELECT DISTINCT ProgramVersjon FROM Skole"), QStringList{"2025.1"});
    // From 2006-2007 to 2025-2026 there are 2025 - 2006 + 1 = 20 school years, so the count
    // together with the two ends shows a row too many or too few.
    for (const QString& skole : linjer(db, "SELECT Id FROM Skole")) {
        QCOMPARE(linjer(db,
                        "SELECT COUNT(*), MIN(SkoleAr), MAX(SkoleAr) FROM SkoleAr WHERE "
                        "SkoleId = ?",
                        {skole}),
                 QStringList{"20|2006-2007|2025-2026"});
        // The trigger test stands in the inner loop's condition, so a group whose trigger was
        // there already is passed over. If 72 was missing, the group {72, 72, 79, true} has its
        // eight subjects checked for this school.
        for (const FagOmrade& g : kFagGrupper)
            for (int fag = g.fra; !fagFor.contains(g.utloser) && fag <= g.til; ++fag)
                sjekkFagVis(db, fag, skole, g.vis);
    }

    // A second run finds nothing to do.
    const auto for_ = OldDatabase::snapshot(db);
    OppgraderTest::oppgraderHelt(form);
    // KjorteSteg tells of the latest run alone: the three steps of the first run are gone from it.
    QVERIFY(form.KjorteSteg().isEmpty());
    sjekkUendret(db, for_);
}

void TestOppgraderKjede::gammelDatabaseOppgraderes_data() {
    TestDb::addEngineRows();
}

void TestOppgraderKjede::gammelDatabaseOppgraderes() {
    QFETCH_ENGINE(engine);
    Scratch s(engine);
    Database& db = s.db();
    // The tables named here don't exist in the old database, so the steps have to create them
    // before they can fill them.
    const GammelSkole g = lagGammelDatabase(
        db, {"Foresatt", "ElevMerknad", "RapportGruppe", "RapportGruppeRad", "ImportFreg"});
    TFRM_OppgraderDb form;
    form.KobleTil(s.params());
    Meldingssvar meldinger;
    OppgraderTest::oppgraderHelt(form);

    // The steps run must be the pending ones in the same order, with none skipped and none run
    // twice.
    QCOMPARE(form.KjorteSteg(), OppgraderSteg::Ventende(kGammelVersjon));
    QVERIFY2(form.VerktoyFeil().isEmpty(), qPrintable(form.VerktoyFeil().join(u'\n')));
    QVERIFY(meldinger.tekster().isEmpty());
    QCOMPARE(form.LagretVersjon(), QString("2025.2"));
    QCOMPARE(linjer(db, "SELECT DISTINCT ProgramVersjon FROM Skole"), QStringList{"2025.1"});
    sjekkKatalogoppsett(db);

    // The adult school's grades of 2008-2009 moved to the ordinary fields; the copy taken
    // before holds them as they were.
    QCOMPARE(linjer(db,
                    "SELECT KarakterId, MerknadKode FROM ElevKarakter WHERE ElevArId = ? "
                    "ORDER BY KarakterId",
                    {g.voElevAr}),
             (QStringList{"9|", "135|FAM03"}));
    QCOMPARE(linjer(db, "SELECT KarakterId FROM ElevKarakter WHERE ElevArId = ?", {g.grElevAr}),
             QStringList{"53"});
    // The copy's name ends in eight digits, an underscore and four digits. Case is ignored, as
    // engines differ in the case they give table names.
    const QStringList kopier = db.tables().filter(QRegularExpression(
        "^elevkarakter_\\d{8}_\\d{4}$", QRegularExpression::CaseInsensitiveOption));
    QCOMPARE(kopier.size(), 1);
    // Both schools had a grade in field 53. A copy taken after the move would have held just the
    // primary school's, giving 1 and not 2.
    QCOMPARE(tell(db, "SELECT COUNT(*) FROM " + kopier[0] + " WHERE KarakterId = 53"), 2);

    // The remark of the pupil year became one coded row per line.
    const QString skole = QString::number(g.voSkole);
    QCOMPARE(linjer(db,
                    "SELECT Merknad, Kode, SkoleId FROM ElevMerknad WHERE ElevArId = ? ORDER BY Id",
                    {g.voElevAr}),
             (QStringList{"Jf. vedlegg|FAM03|" + skole, "||" + skole,
                          "Fritak fra opplæring i kroppsøving|VMM02|" + skole}));
    QVERIFY(db.scalar("SELECT MerknadOverfort FROM ElevAr WHERE Id = ?", {g.voElevAr}).toBool());

    // Guardians moved from the pupil into Foresatt, which has every column.
    QCOMPARE(linjer(db,
                    "SELECT Type, Fornavn, Etternavn, Epost, SkoleId FROM Foresatt WHERE "
                    "ElevId = ? ORDER BY Type",
                    {g.elev}),
             (QStringList{"1|Per Olav|Hansen|per@example.no|" + skole,
                          "2|Anne Berit|Hansen||" + skole}));
    // The pupil must point to the second guardian's own row; a link to the first one would fail on
    // the type.
    QCOMPARE(tell(db,
                  "SELECT COUNT(*) FROM Elev e JOIN Foresatt f ON f.Id = e.Foresatt2Id WHERE "
                  "f.Type = 2 AND e.Id = ?",
                  {g.elev}),
             1);

    // Class leaders became contact teachers of the class's school; the school without staff
    // got its administrator, without a stored password.
    QCOMPARE(linjer(db, "SELECT KlasseId, LererId, SkoleId FROM KontaktLerer"),
             QStringList{QStringLiteral("%1|%2|%3").arg(g.voKlasse).arg(g.lerer).arg(g.voSkole)});
    QCOMPARE(
        linjer(db, "SELECT SkoleId, Brukernavn, Passord FROM Lerer WHERE Brukernavn = 'Admin'"),
        QStringList{QString::number(g.grSkole) + "|Admin|"});
    QCOMPARE(linjer(db, "SELECT SkoleId, Navn FROM RapportGruppe ORDER BY SkoleId"),
             (QStringList{skole + "|Alle", QString::number(g.grSkole) + "|Alle"}));
    // Two schools times the two reports with TaMed set gives 4; the third report must be in no
    // group.
    QCOMPARE(tell(db, "SELECT COUNT(*) FROM RapportGruppeRad"), 4);
    // The join asks for the group's SkoleId too, so a school whose default is another school's
    // group isn't counted.
    QCOMPARE(tell(db, "SELECT COUNT(*) FROM Skole s JOIN RapportGruppe r ON r.Id = "
                      "s.StdRapportGruppeId AND r.SkoleId = s.Id"),
             2);
    QCOMPARE(linjer(db, "SELECT DISTINCT Læreplan FROM Klasse"), QStringList{"LK06"});

    const auto for_ = OldDatabase::snapshot(db);
    OppgraderTest::oppgraderHelt(form);
    sjekkUendret(db, for_);
}

void TestOppgraderKjede::heleKjeden_data() {
    TestDb::addEngineRows();
}

// A database from before the first step runs every step, old and new, without a statement
// failing, and ends at the catalogue's layout.
void TestOppgraderKjede::heleKjeden() {
    QFETCH_ENGINE(engine);
    Scratch s(engine);
    Database& db = s.db();
    OldDatabase::write(db, "13",
                       {"Foresatt", "ElevMerknad", "KontaktLerer", "OppsettRapport",
                        "RapportGruppe", "RapportGruppeRad", "ImportFreg"},
                       kolonnerEtter("13"));
    // The term letter that once marked pupils who had left.
    ColumnTools::addColumn(db, "ElevAr", {"InaktivTermin", FieldType::Character, 1, {}}, true);
    insert(db, "Skole", {{"SkoleNavnNytt", "Skolen"}, {"SkoleType", "GR"}});
    db.exec("INSERT INTO Poststed (Postnr, KommuneNr) VALUES ('0150', '0301')");
    // The pupil has no municipality, school or gender, and the steps must fill them in. Postal
    // code 0150 leads through the Poststed row above to municipality 0301, and the school is the
    // one that exists.
    const qint64 elev =
        insert(db, "Elev", {{"Etternavn", "Berg"}, {"PersonNr", "12345"}, {"PostNr", "0150"}});
    const qint64 elevAr = insert(db, "ElevAr", {{"ElevId", elev}, {"InaktivTermin", "V"}});
    TFRM_OppgraderDb form;
    form.KobleTil(s.params());
    OppgraderTest::oppgraderHelt(form);

    QCOMPARE(form.KjorteSteg(), OppgraderSteg::GamleSteg() + OppgraderSteg::NyeSteg());
    QVERIFY2(form.VerktoyFeil().isEmpty(), qPrintable(form.VerktoyFeil().join(u'\n')));
    sjekkKatalogoppsett(db);
    QVERIFY(!db.hasColumn("ElevAr", "InaktivTermin"));
    QVERIFY(db.scalar("SELECT Sluttet FROM ElevAr WHERE Id = ?", {elevAr}).toBool());
    QCOMPARE(linjer(db, "SELECT Kjonn, KommuneNr, SkoleId FROM Elev"), QStringList{"G|0301|1"});
    // Neither value was given when the school was inserted, so both are defaults set by the steps.
    QCOMPARE(linjer(db, "SELECT Pedagogikk, InaktivMinutt FROM Skole"), QStringList{"g|30"});
    QVERIFY(db.describeTable("ElevKarakter").index("UNIK")->keys.size() == 4);
}

void TestOppgraderKjede::feilendeStegTasIgjen_data() {
    TestDb::addEngineRows();
}

// A report group may hold only one report here, so the step that fills the groups fails.
void TestOppgraderKjede::feilendeStegTasIgjen() {
    QFETCH_ENGINE(engine);
    Scratch s(engine);
    Database& db = s.db();
    // RapportGruppe and RapportGruppeRad are not left out here, unlike in the test above, because
    // the index that makes the step fail must be created before the upgrade.
    lagGammelDatabase(db, {"Foresatt", "ElevMerknad", "ImportFreg"});
    // Two reports have TaMed set, so the second row put in the same group breaks this index.
    db.exec("CREATE UNIQUE INDEX RapportGruppeRad_FEIL ON RapportGruppeRad (RapportGruppeId)");
    TFRM_OppgraderDb form;
    form.KobleTil(s.params());
    QVERIFY_THROWS_EXCEPTION(DbError, form.Oppgrader(form.LagretVersjon()));

    // Step 40d is the one that fails. The version stays at the last completed step, and the
    // columns and groups that 40d had got in place are undone with it.
    QCOMPARE(form.LagretVersjon(), QString("40c"));
    QCOMPARE(form.KjorteSteg().last(), QString("40c"));
    QVERIFY(!db.hasColumn("Lerer", "RapportGruppeId"));
    QVERIFY(!db.hasColumn("Skole", "StdRapportGruppeId"));
    QCOMPARE(tell(db, "SELECT COUNT(*) FROM RapportGruppe"), 0);
    // The remarks were moved by a step before 40d and must outlive its failure: three rows, from
    // the three lines of the one remark.
    const int merknader = tell(db, "SELECT COUNT(*) FROM ElevMerknad");
    QCOMPARE(merknader, 3);

    db.exec("DROP INDEX RapportGruppeRad_FEIL");
    OppgraderTest::oppgraderHelt(form);
    // The new run goes on at the failed step and does not start over.
    QCOMPARE(form.KjorteSteg().first(), QString("40d"));
    QCOMPARE(form.LagretVersjon(), QString("2025.2"));
    QCOMPARE(linjer(db, "SELECT SkoleId, COUNT(*) FROM RapportGruppe WHERE Navn = 'Alle' GROUP BY "
                        "SkoleId ORDER BY SkoleId"),
             (QStringList{"1|1", "2|1"}));
    // The same count as before shows that the remark step was not repeated.
    QCOMPARE(tell(db, "SELECT COUNT(*) FROM ElevMerknad"), merknader);
}

void TestOppgraderKjede::kolonneSomIkkeKanLeggesTil_data() {
    TestDb::addEngineRows();
}

// A view in the place of Klasse can't get a new column, as a table held by another client.
void TestOppgraderKjede::kolonneSomIkkeKanLeggesTil() {
    QFETCH_ENGINE(engine);
    Scratch s(engine, Scratch::Content::Template);
    Database& db = s.db();
    // The view lets Klasse be read as before, but ALTER TABLE can't add a column to it.
    db.exec("ALTER TABLE Klasse RENAME TO KlasseFlyttet");
    db.exec("CREATE VIEW Klasse AS SELECT * FROM KlasseFlyttet");
    TFRM_OppgraderDb form;
    form.KobleTil(s.params());
    // The message comes when the step is undone: the others may write while it is shown.
    QStringList meldinger;
    {
        // The answerer runs while the message is shown. Its update goes through the test's own
        // connection, and would be held up if the upgrade still had its transaction open.
        Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
            meldinger << q.text;
            db.exec("UPDATE Skole SET Kode = 'X'");
            return 1;
        });
        QVERIFY_THROWS_EXCEPTION(DbError, form.Oppgrader(form.LagretVersjon()));
    }
    QCOMPARE(meldinger, QStringList{"Har ikke tilgang til tabell: Klasse"});
    QCOMPARE(db.scalar("SELECT Kode FROM Skole").toString(), QString("X"));
    // Step 2024.2 was completed before the failure and stays stored, so the next run has two steps
    // left.
    QCOMPARE(form.LagretVersjon(), QString("2024.2"));

    db.exec("DROP VIEW Klasse");
    db.exec("ALTER TABLE KlasseFlyttet RENAME TO Klasse");
    OppgraderTest::oppgraderHelt(form);
    QCOMPARE(form.KjorteSteg(), (QStringList{"2025.1", "2025.2"}));
    QVERIFY(db.hasColumn("Klasse", "fvo"));
}

void TestOppgraderKjede::katalogsjekk_data() {
    TestDb::addEngineRows();
}

void TestOppgraderKjede::katalogsjekk() {
    QFETCH_ENGINE(engine);
    Scratch s(engine, Scratch::Content::Template);
    Database& db = s.db();
    TFRM_OppgraderDb form;
    form.KobleTil(s.params());
    OppgraderTest::oppgraderHelt(form);
    // The upgrade is complete when the column and the table are taken away. No step is pending any
    // more, so it must be the comparison with the catalogue that brings them back, and KjorteSteg
    // stays empty.
    ColumnTools::dropColumn(db, "Elev", "Dnr");
    db.exec("DROP TABLE Foresatt");

    form.Oppgrader(form.LagretVersjon());
    QVERIFY(form.KjorteSteg().isEmpty());
    const TableDef elev = db.describeTable("Elev");
    QCOMPARE(elev.field("Dnr")->width, 15);
    // The index on the column has to come back along with the column.
    QVERIFY(elev.index("DNR"));
    QCOMPARE(db.describeTable("Foresatt").fields.size(),
             Schema::Catalogue::instance().table("Foresatt")->fields.size());
}

void TestOppgraderKjede::enKlientOmGangen_data() {
    TestDb::addEngineRows();
}

// While one client upgrades, a second one waits for it and then finds nothing left to do.
void TestOppgraderKjede::enKlientOmGangen() {
    QFETCH_ENGINE(engine);
    Scratch s(engine, Scratch::Content::Template);
    Meldingssvar meldinger;
    TFRM_OppgraderDb a;
    a.KobleTil(s.params());
    QElapsedTimer klokke;
    klokke.start();
    qint64 aFerdig = 0;
    // Written by B's thread and read here while it runs, hence atomic; -1 means not reached yet.
    // bSteg and bFeil are plain, as they are read only after wait() has returned.
    std::atomic<qint64> bStartet = -1; // B has connected
    std::atomic<qint64> bFerdig = -1;
    // Starts with a text so that an empty list can only mean that B ran and found no steps, not
    // that it never got that far.
    QStringList bSteg{"ikke kjørt"};
    QString bFeil;
    const ConnectionParams parametre = s.params();
    std::unique_ptr<QThread> b(QThread::create([&] {
        try {
            // B makes its form and connection inside its own thread, since a Qt SQL connection may
            // be used only by the thread that created it.
            TFRM_OppgraderDb form;
            form.KobleTil(parametre);
            bStartet = klokke.elapsed();
            form.Oppgrader(form.LagretVersjon());
            bFeil = form.OppgraderData();
            bSteg = form.KjorteSteg();
        } catch (const DbError& e) {
            bFeil = e.message() + u' ' + e.detail();
        }
        // Set after an error too, so the wait for B to connect also ends when B failed before it
        // set bStartet.
        bFerdig = klokke.elapsed();
    }));
    {
        // A holds the lock from here until the commit, so its whole upgrade, data included, lies
        // within the time B has to wait.
        OppgraderingsTransaksjon las(a.dbSystem);
        b->start();
        // B has connected (however long its thread took to come) and asks for the lock next:
        // the half second lets it get there while A holds it.
        QTRY_VERIFY_WITH_TIMEOUT(bStartet >= 0 || bFerdig >= 0, Ventetak::kMs);
        QThread::msleep(500);
        a.Oppgrader(a.LagretVersjon());
        QCOMPARE(a.OppgraderData(), QString());
        las.commit();
        aFerdig = klokke.elapsed();
    }
    QVERIFY(b->wait(120000));
    QCOMPARE(bFeil, QString());
    // B connected before A was finished, so the two did overlap, and B ended no earlier than A.
    QVERIFY(bStartet < aFerdig && bFerdig >= aFerdig);
    QCOMPARE(a.KjorteSteg(), (QStringList{"2024.2", "2025.1", "2025.2"}));
    QVERIFY(bSteg.isEmpty());
    // Twenty school years for the template's school; had both clients added them, there would be
    // more.
    QCOMPARE(tell(s.db(), "SELECT COUNT(*) FROM SkoleAr"), 20);
    QCOMPARE(tell(s.db(), "SELECT COUNT(*) FROM (SELECT FagId FROM FagVis GROUP BY FagId, SkoleId "
                          "HAVING COUNT(*) > 1) d"),
             0);
}

void TestOppgraderKjede::enProsjektradPerTermin_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QStringList>("rader"); // ElevArId|Termin|SkoleId|main|sub, in Id order
    QTest::addColumn<QStringList>("etter");
    QTest::addColumn<bool>("kopi"); // the table is kept as a copy first
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        // The first row has no main theme and takes "Tema" from the second; "Del" is the same in
        // both. No text is lost, so no copy is needed. The V row belongs to another term and is
        // left alone.
        row("the first row takes the later row's themes it lacks")
            << QStringList{"7|H|1||Del", "7|H|1|Tema|Del", "7|V|1|Vår|"}
            << QStringList{"7|H|1|Tema|Del", "7|V|1|Vår|"} << false;
        // "Tema" is already in place, so "Annet" has nowhere to go and survives only in the copy,
        // while "Del" fills the empty sub-theme.
        row("a later text the first row has no room for is kept in the copy")
            << QStringList{"7|H|1|Tema|", "7|H|1|Annet|Del", "8|H|1|Eget|"}
            << QStringList{"7|H|1|Tema|Del", "8|H|1|Eget|"} << true;
        row("another school's row of the same pupil year stays")
            << QStringList{"7|H|1|Tema|", "7|H|2|Annet|"}
            << QStringList{"7|H|1|Tema|", "7|H|2|Annet|"} << false;
    });
}

// Rows the project page could once make twice for one pupil year and term become one, without
// losing a theme; from then on the tag refuses a second row.
void TestOppgraderKjede::enProsjektradPerTermin() {
    QFETCH_ENGINE(engine);
    QFETCH(QStringList, rader);
    QFETCH(QStringList, etter);
    QFETCH(bool, kopi);
    Scratch s(engine, Scratch::Content::Template);
    Database& db = s.db();
    for (const QString& rad : rader) {
        // The split keeps empty parts, so v always has five entries here; an empty theme is stored
        // as NULL.
        const QStringList v = rad.split(u'|');
        db.exec("INSERT INTO ElevProsjekt (ElevArId, Termin, SkoleId, OverordnetTema, DelTema) "
                "VALUES (?, ?, ?, ?, ?)",
                {v[0].toInt(), v[1], v[2].toInt(), v[3].isEmpty() ? QVariant() : QVariant(v[3]),
                 v[4].isEmpty() ? QVariant() : QVariant(v[4])});
    }
    const QStringList for_ = linjer(db, "SELECT Id, OverordnetTema, DelTema FROM ElevProsjekt "
                                        "ORDER BY Id");
    TFRM_OppgraderDb form;
    form.KobleTil(s.params());
    OppgraderTest::oppgraderHelt(form);

    // Sorted by the three key columns and not by Id, so `etter` has to be listed in that order.
    QCOMPARE(linjer(db, "SELECT ElevArId, Termin, SkoleId, OverordnetTema, DelTema FROM "
                        "ElevProsjekt ORDER BY ElevArId, Termin, SkoleId"),
             etter);
    const QStringList kopier = db.tables().filter(QRegularExpression(
        "^elevprosjekt_\\d{8}_\\d{4}$", QRegularExpression::CaseInsensitiveOption));
    QCOMPARE(kopier.size(), kopi ? 1 : 0);
    // The copy must hold the rows as they were before the merge, with the same Ids and texts.
    if (kopi)
        QCOMPARE(
            linjer(db, "SELECT Id, OverordnetTema, DelTema FROM " + kopier[0] + " ORDER BY Id"),
            for_);
    const TableDef tabell = db.describeTable("ElevProsjekt");
    QVERIFY(tabell.index("UNIK") && tabell.index("UNIK")->unique);
    // In each of the cases a row for 7, H and school 1 is left, so this insert is a duplicate.
    QVERIFY_THROWS_EXCEPTION(DbError, db.exec("INSERT INTO ElevProsjekt (ElevArId, Termin, "
                                              "SkoleId) VALUES (7, 'H', 1)"));
}
