/*
 * Checks how groups are copied from one school year to a later one, at three levels: the choice of
 * the next subject code, the copying itself and the page that starts it. Grupper seeds groups,
 * pupils and staff, and the tests compare text snapshots made by grupper and medlemmer before and
 * after a run. The copying takes a list of source and target ids, where target 0 asks for a new
 * group, and returns the target ids in the order given. The page tests work the combo boxes and
 * have a yes ready for every question.
 */
#include "TestGruppeoverforing.h"

#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/Registrering.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "pupils/FRMOverforElever.h"
#include "pupils/Gruppeoverforing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

SKOLE_TEST(TestGruppeoverforing);

namespace {

// The dialog's year lists hold the years of the test logon.
const QString kFra = QStringLiteral("2009-2010");
// The target year, and also the year the page starts on in its source list.
const QString kTil = QStringLiteral("2010-2011");

// The RETURNING clause is added here, so sql must be an INSERT without one of its own.
int ny(Database& db, const QString& sql, const QVariantList& verdier) {
    return int(db.insertReturningId(sql + QStringLiteral(" RETURNING Id"), verdier));
}

int gruppe(Database& db, const char* navn, const QVariant& trinn, const QVariant& fagkode = {},
           const QString& aar = kFra, int skole = 1) {
    // The fields with fixed values are the same for every group; alleGrupper reads them back from
    // the copy to see that they came along.
    return ny(db,
              QStringLiteral("INSERT INTO Gruppe (SkoleAr, Navn, SkoleId, Klassetrinn, Fagkode, "
                             "Fagnavn, Merknad, TittelMerknad, TilLMS) VALUES (?, ?, ?, ?, ?, "
                             "'Fag', 'merk', 'Tittel', TRUE)"),
              {aar, QString::fromUtf8(navn), skole, trinn, fagkode});
}

// A pupil with a pupil year in each year given (true: marked as left there).
int elevAr(Database& db, int elevId, const QString& aar, bool sluttet = false) {
    // Returns the id of the pupil year, not of the pupil. ElevGruppe points at the pupil year, so
    // a membership belongs to one school year, and copying it means finding the same pupil's row
    // in the target year.
    return ny(db,
              QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, Sluttet, SkoleId) VALUES "
                             "(?, ?, ?, 1)"),
              {elevId, aar, sluttet});
}

void medlem(Database& db, const char* tabell, const char* nokkel, int gruppeId, int id,
            const char* merknad = "m1") {
    // Table and column names cannot be bound as values, so they are put into the text, while the
    // rest is bound. Nr is always 4, which tells a membership that was there from the start from a
    // copied one, whose number reads as 0.
    db.exec(QStringLiteral("INSERT INTO %1 (GruppeId, %2, Nr, Merknad, Merknad2, Merknad3, "
                           "SkoleId) VALUES (?, ?, 4, ?, 'm2', 'm3', 1)")
                .arg(QString::fromUtf8(tabell), QString::fromUtf8(nokkel)),
            {gruppeId, id, QString::fromUtf8(merknad)});
}

void fagkode(Database& db, const char* kode, int trinn, int karakterId, const char* fra = "-",
             const char* til = "-", const QVariant& vilkar = {}, const QVariant& pedagogikk = {}) {
    // A dash sets no limit on the years. ENG7 has two dashes and is valid in 2024-2025, while
    // GML7, with 2020-2021 as its last year, is not.
    db.exec(QStringLiteral("INSERT INTO FagKoder (Fagkode, Årstrinn, KarakterId, Skoleår, "
                           "TilSkoleår, VilkårType, Pedagogikk) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {QString::fromUtf8(kode), trinn, karakterId, QString::fromUtf8(fra),
             QString::fromUtf8(til), vilkar, pedagogikk});
}

// "name:level:code" of the school's groups of a year, by name.
QStringList grupper(Database& db, const QString& aar) {
    // Sorted by name and then by id, so groups with the same name keep a fixed order. A null level
    // is written as "-" and a missing code as nothing, as in "Uten trinn:-:".
    QSqlQuery q = db.exec(QStringLiteral("SELECT Navn, Klassetrinn, Fagkode FROM Gruppe WHERE "
                                         "SkoleId = 1 AND SkoleAr = ? ORDER BY Navn, Id"),
                          {aar});
    QStringList ut;
    while (q.next())
        ut << q.value(0).toString().trimmed() + u':' +
                  (q.value(1).isNull() ? QStringLiteral("-") : q.value(1).toString()) + u':' +
                  q.value(2).toString().trimmed();
    return ut;
}

// "first name notes" of a group's pupils, and the staff ids with notes, by name and id.
QStringList medlemmer(Database& db, int gruppeId) {
    // The last word of a pupil's line is the year of the pupil year behind the membership. It
    // shows whether a copied pupil was tied to the target year or still to the source year.
    QStringList ut;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT e.Fornavn, COALESCE(eg.Nr, 0), eg.Merknad, eg.Merknad2, "
                               "eg.Merknad3, ea.SkoleAr FROM ElevGruppe eg JOIN ElevAr "
                               "ea ON ea.Id = eg.ElevArId JOIN Elev e ON e.Id = "
                               "ea.ElevId WHERE eg.GruppeId = ? ORDER BY e.Fornavn"),
                {gruppeId});
    while (q.next())
        ut << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                          q.value(3).toString(), q.value(4).toString(), q.value(5).toString()}
                  .join(u' ');
    // Staff are linked by their own id and not by a row per year, so the same LererId appears in
    // the source group and in the copy.
    q = db.exec(QStringLiteral("SELECT LererId, Merknad, Merknad2, Merknad3 FROM LererGruppe "
                               "WHERE GruppeId = ? ORDER BY LererId"),
                {gruppeId});
    while (q.next())
        ut << QStringLiteral("lærer ") + q.value(0).toString() + u' ' + q.value(1).toString() +
                  u' ' + q.value(2).toString() + u' ' + q.value(3).toString();
    return ut;
}

int gruppeId(Database& db, const char* navn, const QString& aar) {
    // A name may occur more than once in a year, and MAX then takes the newest group. With no
    // match the result is null, which becomes 0.
    return db
        .scalar(QStringLiteral("SELECT MAX(Id) FROM Gruppe WHERE Navn = ? AND SkoleAr = ?"),
                {QString::fromUtf8(navn), aar})
        .toInt();
}

// Groups of levels 5, 7 and 10 and one without a level, with pupils who are, are not, or have
// left in the target year, and staff.
struct Grupper {
    // These are 0 until lag has run, and Overfor reads 0 as a target as a request for a new group.
    int femte = 0, sjuende = 0, tiende = 0, utenTrinn = 0;
    int lerer2 = 0;

    // Called while Dokket prepares its database, and leaves the ids in the fields for the test to
    // use afterwards.
    void lag(Database& db) {
        // MAT7 and MAT8 share 500, which ties them together as one subject: a step from level 7 to
        // 8 turns MAT7 into MAT8.
        fagkode(db, "MAT7", 7, 500);
        fagkode(db, "MAT8", 8, 500);
        fagkode(db, "NOR5", 5, 600, "-", "2009-2010"); // successor not valid any longer
        // Has the right level for Femte's next year but ends with 2009-2010, so the copy in
        // 2010-2011 is left without a code.
        fagkode(db, "NOR6", 6, 600, "-", "2009-2010");
        femte = gruppe(db, "Femte", 5, QStringLiteral("NOR5"));
        sjuende = gruppe(db, "Sjuende", 7, QStringLiteral("MAT7"));
        // The page offers this one only when the box for level 10 is ticked.
        tiende = gruppe(db, "Tiende", 10);
        utenTrinn = gruppe(db, "Uten trinn", QVariant());
        // Same year and level as Femte but of school 2, so it would show up if the page's list
        // were not limited to the school.
        gruppe(db, "Annen skole", 5, {}, kFra, 2);
        gruppe(db, "I år", 5, {}, kTil);
        const auto elev = [&](const char* fornavn) {
            return ny(db,
                      QStringLiteral("INSERT INTO Elev (Fornavn, Etternavn, SkoleId) VALUES "
                                     "(?, 'Test', 1)"),
                      {QString::fromUtf8(fornavn)});
        };
        const int anne = elev("Anne"), bent = elev("Bent"), cato = elev("Cato");
        // All three are members in the source year, and the target-year rows that follow decide
        // who comes along. Anne has one, Bent's is marked as left and Cato has none, so only Anne
        // is copied.
        for (int e : {anne, bent, cato})
            medlem(db, "ElevGruppe", "ElevArId", sjuende, elevAr(db, e, kFra));
        elevAr(db, anne, kTil);
        elevAr(db, bent, kTil, true); // left in the target year
        // The id is kept because the expected texts are built from it. Staff member 1 is used
        // below without being added here.
        lerer2 =
            ny(db, QStringLiteral("INSERT INTO Lerer (Etternavn, SkoleId) VALUES ('To', 1)"), {});
        medlem(db, "LererGruppe", "LererId", sjuende, 1, "l1");
        medlem(db, "LererGruppe", "LererId", sjuende, lerer2, "l2");
    }
};

// For tests where nothing but the page's own checks may stop the run.
int jaTilAlt(const Dialogs::Question&) {
    return mrYes;
}

void velg(QComboBox* kombo, const QString& tekst) {
    // QVERIFY2 in a helper returns from the helper only. With a missing text the failure is
    // recorded, but the test goes on with the old choice.
    const int i = kombo->findText(tekst);
    QVERIFY2(i >= 0, qPrintable(tekst));
    kombo->setCurrentIndex(i);
    // Qt sends activated only when the user makes the choice, not on setCurrentIndex, so it is
    // sent by hand to reach the handlers that listen to it.
    emit kombo->activated(i);
}

QStringList tekster(const QComboBox* kombo) {
    QStringList ut;
    for (int i = 0; i < kombo->count(); ++i)
        ut << kombo->itemText(i);
    return ut;
}

} // namespace

void TestGruppeoverforing::initTestCase() {
    RegistrerAdministrasjon();
}

void TestGruppeoverforing::cleanup() {
    // Qt Test runs this after each data row as well. sjekker changes the global AktivMalform,
    // which must not carry over into the next row.
    NullstillGlobaleData();
}

// ---- The next subject code ----------------------------------------------------------------------

void TestGruppeoverforing::nyFagkode_data() {
    QTest::addColumn<QString>("gammel");
    QTest::addColumn<QString>("fra");
    QTest::addColumn<QString>("til");
    QTest::addColumn<QString>("pedagogikk");
    QTest::addColumn<QString>("ny");
    // One year on takes level 7 to 8, where ENG8 has the same KarakterId, 300.
    QTest::newRow("next level") << "ENG7"
                                << "2024-2025"
                                << "2025-2026"
                                << ""
                                << "ENG8";
    // The levels follow the number of years: 7 + 2 = 9, so ENG8 is passed over.
    QTest::newRow("two years") << "ENG7"
                               << "2024-2025"
                               << "2026-2027"
                               << ""
                               << "ENG9";
    // NAT10 has the right level and KarakterId, but its last year is 2024-2025. The code is then
    // dropped and NAT9 is not kept, unlike in the rows where the old code stays.
    QTest::newRow("no successor in the target year") << "NAT9"
                                                     << "2024-2025"
                                                     << "2025-2026"
                                                     << ""
                                                     << "";
    // VAL9 shares 156 with VAL8 just as ENG8 shares 300 with ENG7, and still the code must not
    // move.
    QTest::newRow("elective keeps its code") << "VAL8"
                                             << "2024-2025"
                                             << "2025-2026"
                                             << ""
                                             << "VAL8";
    // The table has no level 11 to move to; the code is kept and not dropped.
    QTest::newRow("level 10 keeps its code") << "ENG10"
                                             << "2024-2025"
                                             << "2025-2026"
                                             << ""
                                             << "ENG10";
    QTest::newRow("unknown code stays") << "XYZ"
                                        << "2024-2025"
                                        << "2025-2026"
                                        << ""
                                        << "XYZ";
    // GML8 would fit, but GML7 itself ended in 2020-2021. A code that is not valid in the source
    // year is treated like an unknown one and left as it is.
    QTest::newRow("not valid in the source year stays") << "GML7"
                                                        << "2024-2025"
                                                        << "2025-2026"
                                                        << ""
                                                        << "GML7";
    // SPA8A and SPA8B have the same level and KarakterId. SPA7 has VilkårType B, and that decides
    // for SPA8B.
    QTest::newRow("same grade condition") << "SPA7"
                                          << "2024-2025"
                                          << "2025-2026"
                                          << ""
                                          << "SPA8B";
    // STE8A and STE8S differ only in Pedagogikk. Steiner stands both on STE7 and in the argument,
    // and picks STE8S.
    QTest::newRow("same pedagogy") << "STE7"
                                   << "2024-2025"
                                   << "2025-2026"
                                   << "Steiner"
                                   << "STE8S";
}

void TestGruppeoverforing::nyFagkode() {
    QFETCH(QString, gammel);
    QFETCH(QString, fra);
    QFETCH(QString, til);
    QFETCH(QString, pedagogikk);
    QFETCH(QString, ny);
    // A database of its own for each row, with the whole set of codes put in every time, so the
    // wrong candidates are always there beside the right one.
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    fagkode(db, "ENG7", 7, 300);
    fagkode(db, "ENG8", 8, 300);
    fagkode(db, "ENG9", 9, 300);
    fagkode(db, "ENG10", 10, 301);
    fagkode(db, "NAT9", 9, 310);
    fagkode(db, "NAT10", 10, 310, "-", "2024-2025");
    fagkode(db, "VAL8", 8, 156);
    fagkode(db, "VAL9", 9, 156);
    fagkode(db, "GML7", 7, 320, "-", "2020-2021");
    fagkode(db, "GML8", 8, 320);
    fagkode(db, "SPA7", 7, 330, "-", "-", QStringLiteral("B"));
    fagkode(db, "SPA8A", 8, 330, "-", "-", QStringLiteral("A"));
    fagkode(db, "SPA8B", 8, 330, "-", "-", QStringLiteral("B"));
    fagkode(db, "STE7", 7, 340, "-", "-", {}, QStringLiteral("Steiner"));
    fagkode(db, "STE8A", 8, 340, "-", "-", {}, QStringLiteral("Montessori"));
    fagkode(db, "STE8S", 8, 340, "-", "-", {}, QStringLiteral("Steiner"));
    QCOMPARE(FinnNyFagkode(db, gammel, fra, til, pedagogikk), ny);
    // The distance between the years, 2026 - 2024 = 2, is also the number of levels ENG7 moves in
    // the "two years" row.
    QCOMPARE(FinnAntallAr(QStringLiteral("2024-2025"), QStringLiteral("2026-2027")), 2);
}

// ---- Copying ------------------------------------------------------------------------------------

void TestGruppeoverforing::alleGrupper_data() {
    TestDb::addEngineRows();
}

// Every offered group becomes a new group of its name one level up with its subject code moved
// on; only the pupils with a target-year row that is not marked as left come along, without
// their number; the source year is untouched; a second run makes new groups again but never
// doubles a membership of the same target group.
void TestGruppeoverforing::alleGrupper() {
    QFETCH_ENGINE(engine);
    // Declared before d, because the seeding fills it while d is being built and the test reads
    // the ids afterwards.
    Grupper g;
    Dokket d(engine, [&](Database& db) { g.lag(db); });
    Database& db = d.inn.db();
    // Snapshots of the source year from before the run, to be compared with the same queries after
    // it.
    const QStringList fraFor = grupper(db, kFra);
    const QStringList sjuendeFor = medlemmer(db, g.sjuende);
    // Each entry is a source id, a target id and a name. Target 0 makes a new group, and with no
    // name given it takes the source's. Tiende is not in the list, so it must not turn up in the
    // target year.
    const QVector<int> mal =
        TGruppeoverforing(db, {kFra, kTil, 1, QString()})
            .Overfor({{g.femte, 0, {}}, {g.sjuende, 0, {}}, {g.utenTrinn, 0, {}}});
    QCOMPARE(mal.size(), 3);
    // Femte goes from 5 to 6 and loses its code, Sjuende goes from 7 to 8 with MAT8, and a group
    // without a level stays without one. "I år" was there beforehand.
    QCOMPARE(grupper(db, kTil),
             QStringList({"Femte:6:", "I år:5:", "Sjuende:8:MAT8", "Uten trinn:-:"}));
    QCOMPARE(grupper(db, kFra), fraFor);
    QCOMPARE(medlemmer(db, g.sjuende), sjuendeFor);
    const QStringList forventet{QStringLiteral("Anne 0 m1 m2 m3 ") + kTil,
                                QStringLiteral("lærer 1 l1 m2 m3"),
                                QStringLiteral("lærer %1 l2 m2 m3").arg(g.lerer2)};
    // The result follows the order of the input, so index 1 is the copy of Sjuende.
    QCOMPARE(medlemmer(db, mal.at(1)), forventet);
    // The copied fields that the text from grupper does not show.
    QSqlQuery f = db.exec(QStringLiteral("SELECT Merknad, TittelMerknad, TilLMS, Fagnavn FROM "
                                         "Gruppe WHERE Id = ?"),
                          {mal.at(1)});
    QVERIFY(f.next());
    QCOMPARE(QStringList({f.value(0).toString(), f.value(1).toString().trimmed(),
                          QString::number(f.value(2).toBool()), f.value(3).toString().trimmed()}),
             QStringList({"merk", "Tittel", "1", "Fag"}));

    // Again into the group just made: nothing is doubled.
    TGruppeoverforing(db, {kFra, kTil, 1, QString()}).Overfor({{g.sjuende, mal.at(1), {}}});
    // The whole text is compared, so a changed note or number would show as well as a doubled
    // member.
    QCOMPARE(medlemmer(db, mal.at(1)), forventet);
}

void TestGruppeoverforing::tilEksisterendeGruppe_data() {
    TestDb::addEngineRows();
}

// Into an existing group only the missing pupils and staff are added; the group itself, its
// members' notes and its name stay as they were.
void TestGruppeoverforing::tilEksisterendeGruppe() {
    QFETCH_ENGINE(engine);
    Grupper g;
    // Filled in by the seeding below while d is being built.
    int mal = 0, anneNy = 0;
    Dokket d(engine, [&](Database& db) {
        g.lag(db);
        // Level 3 and KODE are unlike the 8 and MAT8 that a new copy of Sjuende would get, so any
        // change to the group itself would show.
        mal = gruppe(db, "Mål", 3, QStringLiteral("KODE"), kTil);
        // The membership has to point at Anne's pupil year of 2010-2011, the row the copying would
        // also find for her.
        anneNy = db.scalar(QStringLiteral("SELECT ea.Id FROM ElevAr ea JOIN Elev e ON e.Id = "
                                          "ea.ElevId WHERE e.Fornavn = 'Anne' AND ea.SkoleAr = ?"),
                           {kTil})
                     .toInt();
        // Both are members already, with a note of their own, so overwriting or doubling them
        // would show.
        medlem(db, "ElevGruppe", "ElevArId", mal, anneNy, "egen");
        medlem(db, "LererGruppe", "LererId", mal, 1, "egen");
    });
    Database& db = d.inn.db();
    const QStringList forGruppe = grupper(db, kTil);
    TGruppeoverforing(db, {kFra, kTil, 1, QString()}).Overfor({{g.sjuende, mal, {}}});
    QCOMPARE(grupper(db, kTil), forGruppe);
    // Anne keeps her number 4 and the note "egen". The one newcomer is the second staff member,
    // with l2 from Sjuende; Bent and Cato stay out here too.
    QCOMPARE(medlemmer(db, mal), QStringList({QStringLiteral("Anne 4 egen m2 m3 ") + kTil,
                                              QStringLiteral("lærer 1 egen m2 m3"),
                                              QStringLiteral("lærer %1 l2 m2 m3").arg(g.lerer2)}));
}

// A failure part-way keeps nothing of the run.
void TestGruppeoverforing::avbruttLagrerIngenting() {
    Grupper g;
    Dokket d(ServerKind::Local, [&](Database& db) { g.lag(db); });
    Database& db = d.inn.db();
    const QStringList forTil = grupper(db, kTil);
    // Sjuende brings a pupil along, so a run that was partly kept would raise this count as well
    // as change the group list.
    const int radElev = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ElevGruppe")).toInt();
    // Sjuende comes first and can be copied, so there is something to undo when Femte's new name
    // of 31 characters ends in a DbError. All entries of one call must therefore stand or fall
    // together.
    QVERIFY_THROWS_EXCEPTION(DbError,
                             TGruppeoverforing(db, {kFra, kTil, 1, QString()})
                                 .Overfor({{g.sjuende, 0, {}}, {g.femte, 0, QString(31, u'x')}}));
    QCOMPARE(grupper(db, kTil), forTil);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ElevGruppe")).toInt(), radElev);
}

// ---- The page -----------------------------------------------------------------------------------

// The lists, the name field and a whole run through the page.
void TestGruppeoverforing::side() {
    Grupper g;
    Dokket d(ServerKind::Local, [&](Database& db) { g.lag(db); });
    Database& db = d.inn.db();
    TFRM_OverforElever f(d.hoved);
    // Called by hand; the lists are read straight after it.
    f.FormShow();
    // The source year starts as 2010-2011, where "I år" is the school's only group.
    QCOMPARE(tekster(f.cboFraGruppe), QStringList({"<Alle>", "I år"}));
    velg(f.cboFraSkolearGrupper, kFra);
    // Level 10 only when asked for; a group without a level is offered.
    QCOMPARE(tekster(f.cboFraGruppe), QStringList({"<Alle>", "Femte", "Sjuende", "Uten trinn"}));
    // The click fills the list again at once, without a new choice of year.
    f.chkGruppe10trinn->click();
    QCOMPARE(tekster(f.cboFraGruppe),
             QStringList({"<Alle>", "Femte", "Sjuende", "Tiende", "Uten trinn"}));
    // Unticked again, so that the run over "<Alle>" at the end leaves Tiende out.
    f.chkGruppe10trinn->click();
    // With "<Alle>" as source there is no single target to choose, and every group keeps its name.
    QVERIFY(!f.cboTilGruppe->isEnabled());
    QCOMPARE(f.cboTilGruppe->currentText(), QStringLiteral("behold gruppenavn"));
    // isHidden looks at the field's own flag, whereas isVisible would also be false while the form
    // itself is not on the screen.
    QVERIFY(f.txtNyGruppeNavn->isHidden());

    // A real source group: the name field offers its name.
    velg(f.cboFraGruppe, QStringLiteral("Sjuende"));
    QVERIFY(f.cboTilGruppe->isEnabled());
    QCOMPARE(f.cboTilGruppe->currentText(), QStringLiteral("<Ny>"));
    QVERIFY(!f.txtNyGruppeNavn->isHidden());
    QCOMPARE(f.txtNyGruppeNavn->text(), QStringLiteral("Sjuende"));
    // An existing group keeps its own name, so the name field has no use and goes away.
    velg(f.cboTilGruppe, QStringLiteral("I år"));
    QVERIFY(f.txtNyGruppeNavn->isHidden());
    velg(f.cboTilGruppe, QStringLiteral("<Ny>"));
    f.txtNyGruppeNavn->setText(QStringLiteral("Sjuende ny"));
    // Lives through both runs, so the messages add up: the first run is checked by the whole list
    // and the second by its last message.
    Meldingssvar svar(jaTilAlt);
    f.btnKopierGrupper->click();
    QCOMPARE(svar.meldinger(),
             QStringList({"Vil du overføre elever mellom de valgte gruppene?",
                          "Overføring av elever fra gruppe Sjuende skoleår 2009-2010\ntil gruppe "
                          "Sjuende ny skoleår 2010-2011 er ferdig."}));
    // Anne and the two staff members.
    QCOMPARE(medlemmer(db, gruppeId(db, "Sjuende ny", kTil)).size(), 3);

    // "<Alle>": every offered group under its own name.
    velg(f.cboFraGruppe, QStringLiteral("<Alle>"));
    f.btnKopierGrupper->click();
    QCOMPARE(svar.meldinger().last(),
             QStringLiteral("Overføring av elever fra gruppe <Alle> skoleår 2009-2010\ntil "
                            "gruppe behold gruppenavn skoleår 2010-2011 er ferdig."));
    // The run over "<Alle>" made a new "Sjuende" under the source's name and left "Sjuende ny"
    // from the first run beside it. Tiende is missing because its box was unticked.
    QCOMPARE(grupper(db, kTil), QStringList({"Femte:6:", "I år:5:", "Sjuende:8:MAT8",
                                             "Sjuende ny:8:MAT8", "Uten trinn:-:"}));
}

void TestGruppeoverforing::sjekker_data() {
    QTest::addColumn<QString>("fraGruppe");
    QTest::addColumn<QString>("tilGruppe");
    QTest::addColumn<QString>("navn");
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("melding");
    // Possible because the page starts with 2010-2011 on both sides, so "I år" is in both lists.
    QTest::newRow("same group") << "I år"
                                << "I år"
                                << ""
                                << "BM"
                                << "Du kan ikke ha samme gruppe i \"Fra\" og \"Til\"!";
    QTest::newRow("same group, Nynorsk") << "I år"
                                         << "I år"
                                         << ""
                                         << "NN"
                                         << "Du kan ikkje ha same gruppe i \"Frå\" og \"Til\"!";
    // A name of nothing but spaces counts as empty.
    QTest::newRow("empty name") << "I år"
                                << "<Ny>"
                                << "  "
                                << "BM"
                                << "Du må gi inn navn på den nye gruppen som skal opprettes!";
    QTest::newRow("empty name, Nynorsk")
        << "I år"
        << "<Ny>"
        << ""
        << "NN"
        << "Du må gi inn namn på den nye gruppa som skal opprettast!";
}

// The checks stop the run before the question, and nothing is made.
void TestGruppeoverforing::sjekker() {
    QFETCH(QString, fraGruppe);
    QFETCH(QString, tilGruppe);
    QFETCH(QString, navn);
    QFETCH(QString, malform);
    QFETCH(QString, melding);
    // One group in the target year is enough, since it can be picked as source and as target.
    Dokket d(ServerKind::Local, [](Database& db) { gruppe(db, "I år", 5, {}, kTil); });
    // Chosen before the form is built: "BM" and "NN" decide which written form the messages come
    // in.
    AktivMalform = malform;
    TFRM_OverforElever f(d.hoved);
    f.FormShow();
    velg(f.cboFraGruppe, fraGruppe);
    velg(f.cboTilGruppe, tilGruppe);
    // Filled in for the "same group" rows too, where an existing target is chosen and the name is
    // not asked for.
    f.txtNyGruppeNavn->setText(navn);
    // A yes is ready, so only the checks can keep the run from going on.
    Meldingssvar svar(jaTilAlt);
    f.btnKopierGrupper->click();
    // Exactly one message, so the question that comes before a copy was never put.
    QCOMPARE(svar.meldinger(), QStringList{melding});
    QCOMPARE(grupper(d.inn.db(), kTil), QStringList{"I år:5:"});
}
