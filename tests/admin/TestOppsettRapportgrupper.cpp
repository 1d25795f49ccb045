/*
 * Tests the report group page: which reports the member table lists, how groups are made, copied
 * and deleted, and how ticks reach the database. side() inserts the test reports and groups, sets
 * the global school type, year and written form, and only then opens the page, since its contents
 * depend on all of these. A test moves the focus with gaTil(), after which the member table shows
 * the focused group. testrader() reads what the page shows and medlemmer() what is stored, so the
 * two can be compared.
 */
#include "TestOppsettRapportgrupper.h"

#include "TestDb.h"
#include "TestDokket.h"
#include "TestMain.h"
#include "admin/FRMOppsett.h"
#include "admin/Registrering.h"
#include "admin/oppsett/SideRapportgruppe.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/Dialogs.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

SKOLE_TEST(TestOppsettRapportgrupper);

namespace {

using Dokket = DokketSkjema<TFRM_Oppsett, 6, &FRM_Oppsett>;

// Test reports "T-…" (report 74 becomes one valid everywhere) and the group "T-Gruppe" of
// school 1 with the member T-Alfa, plus a group of school 2:
//   T-Alfa    school types "GSVO"
//   t-beta    everywhere (lower case: the list sorts without regard to case)
//   T-Gammel  2003-2004 to 2005-2006, kindergarten title "T-Barnehage gammel"
//   T-Ny      from 2020-2021
//   T-Av      switched off;  T-NN  Nynorsk only
void leggInnRapporter(Database& db) {
    // Inserts one report and returns its Id. The name is used for both written forms, and "-" in
    // type, written form or year means no limit. A null kindergarten title is stored as NULL.
    const auto rapport = [&](const char* navn, const char* type, const char* malform,
                             const char* fra, const char* til, bool taMed, const char* bh) {
        return db.insertReturningId(
            QStringLiteral("INSERT INTO Rapporter (BeskrivelseBM, BeskrivelseNN, BhBeskrivelseBM, "
                           "SkoleType, Malform, SkoleAr, TilSkoleAr, TaMed, Sortering) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?, 9999) RETURNING Id"),
            {QString::fromUtf8(navn), QString::fromUtf8(navn),
             bh ? QString::fromUtf8(bh) : QVariant(), QString::fromUtf8(type),
             QString::fromUtf8(malform), QString::fromUtf8(fra), QString::fromUtf8(til), taMed});
    };
    // The type text covers both GS and VO but not BA, so this report is missing from the
    // kindergarten row of medlemstabell.
    const qint64 alfa = rapport("T-Alfa", "GSVO", "-", "-", "-", true, "");
    rapport("t-beta", "-", "-", "-", "-", true, nullptr);
    rapport("T-Gammel", "-", "-", "2003-2004", "2005-2006", true, "T-Barnehage gammel");
    rapport("T-Ny", "-", "-", "2020-2021", "-", true, nullptr);
    rapport("T-Av", "-", "-", "-", "-", false, nullptr);
    rapport("T-NN", "-", "NN", "-", "-", true, nullptr);
    // Report 74 must already exist, since an UPDATE that matches no row would leave T-74 out of
    // the lists. The other limits are removed so that only the rule for this Id can hide it.
    db.exec(QStringLiteral("UPDATE Rapporter SET BeskrivelseBM = 'T-74', BhBeskrivelseBM = NULL, "
                           "SkoleType = '-', Malform = '-', SkoleAr = '-', TilSkoleAr = '-', "
                           "TaMed = TRUE WHERE Id = 74"));
    const qint64 gruppe = db.insertReturningId(
        QStringLiteral("INSERT INTO RapportGruppe (Navn, SkoleId, TillatEksport) VALUES "
                       "('T-Gruppe', 1, TRUE) RETURNING Id"));
    // T-Alfa is the only member, so it is the only ticked row until a test changes the group.
    db.exec(QStringLiteral("INSERT INTO RapportGruppeRad (RapportGruppeId, RapportId, SkoleId) "
                           "VALUES (?, ?, 1)"),
            {gruppe, alfa});
    db.exec(QStringLiteral("INSERT INTO RapportGruppe (Navn, SkoleId, TillatEksport) VALUES "
                           "('T-Annen skole', 2, TRUE)"));
}

// The page, entered with the test data for a school of type `type` in the year `ar`.
TSideRapportgruppe& side(Dokket& d, const QString& type = QStringLiteral("GS"),
                         const QString& ar = QStringLiteral("2010-2011")) {
    // The data and the globals must be ready before the row is selected, because selecting it
    // opens the page.
    leggInnRapporter(d.inn.db());
    AktivSkoleType = type;
    AktivtSkoleAr = ar;
    AktivMalform = QStringLiteral("BM");
    d.skjema->lbSystem->setCurrentRow(TFRM_Oppsett::Rapportgrupper);
    auto* s = qobject_cast<TSideRapportgruppe*>(d.skjema->Sider->currentWidget());
    Q_ASSERT(s);
    return *s;
}

// Focuses the first group with this name and returns false, with the focus unmoved, if there is
// none. Names are trimmed, so padding in the stored value does not matter.
bool gaTil(TSideRapportgruppe& s, const QString& navn) {
    Dataset& g = s.sqlRapportGruppe;
    for (int i = 0; i < g.rowCount(); ++i)
        if (g.valueAt(i, QStringLiteral("Navn")).toString().trimmed() == navn)
            return g.setCurrentRow(i);
    return false;
}

// Lists the groups the page offers, in its own order, with names trimmed as in gaTil().
QStringList gruppenavn(const TSideRapportgruppe& s) {
    QStringList ut;
    for (int i = 0; i < s.sqlRapportGruppe.rowCount(); ++i)
        ut << s.sqlRapportGruppe.valueAt(i, QStringLiteral("Navn")).toString().trimmed();
    return ut;
}

// The focused group's test rows in order: title, "/description" where it differs, "*" ticked.
QStringList testrader(const TSideRapportgruppe& s) {
    const Dataset& m = s.memRapportGruppeRad;
    QStringList ut;
    for (int i = 0; i < m.rowCount(); ++i) {
        const QString rapport = m.valueAt(i, QStringLiteral("Rapport")).toString();
        const QString beskrivelse = m.valueAt(i, QStringLiteral("Beskrivelse")).toString();
        // Skips the reports that are not test data; ignoring case lets t-beta through.
        if (!rapport.startsWith(u"T-", Qt::CaseInsensitive))
            continue;
        // With a kindergarten title the two texts differ, as in "T-Barnehage gammel/T-Gammel";
        // otherwise the title stands alone, with "*" added if ticked.
        ut << rapport + (beskrivelse != rapport ? u'/' + beskrivelse : QString()) +
                  (m.valueAt(i, QStringLiteral("TaMed")).toBool() ? QStringLiteral("*")
                                                                  : QString());
    }
    return ut;
}

// Reads the stored members, including reports the page does not list. A doubled member appears
// twice, and the order by RapportId allows direct comparison with a list sorted by report Id.
QList<int> medlemmer(Database& db, const QVariant& gruppe) {
    QList<int> ut;
    QSqlQuery q = db.exec(QStringLiteral("SELECT RapportId FROM RapportGruppeRad WHERE "
                                         "RapportGruppeId = ? ORDER BY RapportId"),
                          {gruppe});
    while (q.next())
        ut << q.value(0).toInt();
    return ut;
}

int antall(Database& db, const QString& sql, const QVariantList& p = {}) {
    return db.scalar(sql, p).toInt();
}

} // namespace

void TestOppsettRapportgrupper::initTestCase() {
    // Done once, before a test builds the settings form.
    RegistrerAdministrasjon();
}

// The member table lists the switched-on reports of the school type, written form and year by
// title without regard to case, kindergartens by their own titles, ticked where the group has
// them; report 74 is left out for upper-secondary schools in 2007-2008 only.
void TestOppsettRapportgrupper::medlemstabell_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QStringList>("rader");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        // T-Ny starts in this very year, so the first year is included. T-Gammel ended in
        // 2005-2006, T-Av is switched off and T-NN needs Nynorsk.
        rad("GS 2020-2021") << "GS"
                            << "2020-2021" << QStringList{"T-74", "T-Alfa*", "t-beta", "T-Ny"};
        // The pair of VO rows isolates the rule for report 74: it is gone in 2007-2008 and back a
        // year later, with the rest unchanged.
        rad("VO 2007-2008") << "VO"
                            << "2007-2008" << QStringList{"T-Alfa*", "t-beta"};
        rad("VO 2008-2009") << "VO"
                            << "2008-2009" << QStringList{"T-74", "T-Alfa*", "t-beta"};
        // The kindergarten title decides the order: "T-Barnehage" comes before "t-beta", where
        // "T-Gammel" would come after. Nothing is ticked, since the only member, T-Alfa, is not
        // for BA.
        rad("BA 2004-2005") << "BA"
                            << "2004-2005"
                            << QStringList{"T-74", "T-Barnehage gammel/T-Gammel", "t-beta"};
    });
}

void TestOppsettRapportgrupper::medlemstabell() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, type);
    QFETCH(QString, ar);
    QFETCH(QStringList, rader);
    Dokket d(engine);
    TSideRapportgruppe& s = side(d, type, ar);
    // The groups of school 2 must not be offered to school 1.
    QVERIFY(!gruppenavn(s).contains(QStringLiteral("T-Annen skole")));
    QVERIFY(gaTil(s, QStringLiteral("T-Gruppe")));
    QCOMPARE(testrader(s), rader);
}

// A new group has every switched-on report, listed or not, and may export; the copy of a group
// has its members, its export setting and its name with " - kopi" (cut to the column's width).
void TestOppsettRapportgrupper::nyOgKopi_data() {
    TestDb::addEngineRows();
}

void TestOppsettRapportgrupper::nyOgKopi() {
    QFETCH_ENGINE(engine);
    Dokket d(engine);
    Database& db = d.inn.db();
    TSideRapportgruppe& s = side(d);
    s.btnNyRapportgruppe->click();
    // A new group gets this placeholder as its name, which is how the test finds it.
    QVERIFY(gaTil(s, QStringLiteral("<Angi gruppenavn>")));
    const QVariant ny = s.sqlRapportGruppe.value(QStringLiteral("Id"));
    QVERIFY(s.sqlRapportGruppe.asBool(QStringLiteral("TillatEksport")));
    QList<int> alle;
    // Taken from the whole table, so it includes T-Gammel, T-Ny and T-NN, which the page does not
    // list for GS in 2010-2011, but not T-Av.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT Id FROM Rapporter WHERE TaMed = TRUE ORDER BY Id"));
    while (q.next())
        alle << q.value(0).toInt();
    QCOMPARE(medlemmer(db, ny), alle);
    // Only the three test reports valid for this school type, year and written form are shown, all
    // ticked.
    QCOMPARE(testrader(s), QStringList({"T-74*", "T-Alfa*", "t-beta*"}));

    // Renames the group, turns its export off and copies it. The first call finds the group under
    // the placeholder name, the second under the name the first one gave it.
    const auto kopier = [&](const QString& navn) {
        QVERIFY(gaTil(s, QStringLiteral("<Angi gruppenavn>")) ||
                gaTil(s, QStringLiteral("Lærere")));
        s.sqlRapportGruppe.setValue(QStringLiteral("Navn"), navn);
        // New groups may export, so a copy with export off proves that the setting was copied and
        // not set by default.
        s.sqlRapportGruppe.setValue(QStringLiteral("TillatEksport"), false);
        s.btnKopierRapportgruppe->click(); // posts the pending edit first
    };
    kopier(QStringLiteral("Lærere"));
    QVERIFY(gaTil(s, QStringLiteral("Lærere - kopi")));
    QVERIFY(!s.sqlRapportGruppe.asBool(QStringLiteral("TillatEksport")));
    QCOMPARE(medlemmer(db, s.sqlRapportGruppe.value(QStringLiteral("Id"))), alle);
    // The copied member rows must carry the school's own Id too, not just the right group and
    // report.
    QCOMPARE(
        antall(db,
               QStringLiteral("SELECT COUNT(*) FROM RapportGruppeRad WHERE RapportGruppeId = ? "
                              "AND SkoleId <> 1"),
               {s.sqlRapportGruppe.value(QStringLiteral("Id"))}),
        0);

    const QString lang(48, u'x');
    kopier(lang);
    // 48 characters plus " - kopi" make 55. The expected name keeps only " -" of the suffix, 48 +
    // 2 = 50, so the cut comes at 50 characters.
    QVERIFY(gaTil(s, lang + QStringLiteral(" -")));
}

// Unticking removes the pair's member rows (a doubled one too), ticking adds one row.
void TestOppsettRapportgrupper::hake_data() {
    TestDb::addEngineRows();
}

void TestOppsettRapportgrupper::hake() {
    QFETCH_ENGINE(engine);
    Dokket d(engine);
    Database& db = d.inn.db();
    TSideRapportgruppe& s = side(d);
    QVERIFY(gaTil(s, QStringLiteral("T-Gruppe")));
    const QVariant gruppe = s.sqlRapportGruppe.value(QStringLiteral("Id"));
    const QVariant alfa =
        db.scalar(QStringLiteral("SELECT Id FROM Rapporter WHERE BeskrivelseBM = 'T-Alfa'"));
    // T-Alfa is already a member, so the pair now has two rows.
    db.exec(QStringLiteral("INSERT INTO RapportGruppeRad (RapportGruppeId, RapportId, SkoleId) "
                           "VALUES (?, ?, 1)"),
            {gruppe, alfa});
    const QString par =
        QStringLiteral("SELECT COUNT(*) FROM RapportGruppeRad WHERE RapportGruppeId = ? AND "
                       "RapportId = ? AND SkoleId = 1");
    Dataset& m = s.memRapportGruppeRad;
    QVERIFY(m.locate(QStringLiteral("RapportId"), alfa));
    // The count is read straight after this, without a post, so changing the tick must itself
    // write to the database.
    m.setValue(QStringLiteral("TaMed"), false);
    QCOMPARE(antall(db, par, {gruppe, alfa}), 0);
    m.setValue(QStringLiteral("TaMed"), true);
    // Ticking again gives one row, not the two that were removed.
    QCOMPARE(antall(db, par, {gruppe, alfa}), 1);
    QVERIFY(m.locate(QStringLiteral("Rapport"), QStringLiteral("t-beta")));
    m.setValue(QStringLiteral("TaMed"), true);
    m.post();
    // T-Alfa and t-beta, one row each.
    QCOMPARE(medlemmer(db, gruppe).size(), 2);
    // Reloads the page, so the ticks compared below come from the stored members and not from the
    // edits made above.
    s.InitRapportGruppeSide();
    QVERIFY(gaTil(s, QStringLiteral("T-Gruppe")));
    QCOMPARE(testrader(s), QStringList({"T-74", "T-Alfa*", "t-beta*"}));
}

// The standard group and a group staff of the school use are kept with their message; another
// school's staff do not hold a group back; "No" keeps it, "Yes" deletes it with its members.
void TestOppsettRapportgrupper::slett_data() {
    QTest::addColumn<QString>("bruk");
    // The button the answerer returns; 0 stands for a plain message, which is answered with OK.
    QTest::addColumn<int>("svar");
    QTest::addColumn<QString>("melding");
    QTest::addColumn<bool>("slettet");
    const QString sporsmal = QStringLiteral("Vil du slette rapportgruppen T-Gruppe?");
    QTest::newRow("standard") << "standard" << 0
                              << "Kan ikke slette gruppen fordi den er satt som standard "
                                 "rapportgruppe på skolen!"
                              << false;
    // The last digit of "lerer1" and "lerer2" is the school the staff member is put in, so these
    // two rows differ in whose staff uses the group.
    QTest::newRow("brukt på skolen")
        << "lerer1" << 0 << "Kan ikke slette gruppen fordi den er koblet til brukere på skolen!"
        << false;
    QTest::newRow("nei") << "lerer2" << int(mrNo) << sporsmal << false;
    // Nothing uses the group here, so the empty text matches neither branch in slett().
    QTest::newRow("ja") << "" << int(mrYes) << sporsmal << true;
}

void TestOppsettRapportgrupper::slett() {
    QFETCH(QString, bruk);
    QFETCH(int, svar);
    QFETCH(QString, melding);
    QFETCH(bool, slettet);
    Dokket d(ServerKind::Local);
    Database& db = d.inn.db();
    TSideRapportgruppe& s = side(d);
    QVERIFY(gaTil(s, QStringLiteral("T-Gruppe")));
    const QVariant gruppe = s.sqlRapportGruppe.value(QStringLiteral("Id"));
    // Sets up the use of the group directly in the database after the page is loaded, so the check
    // at deletion must look there.
    if (bruk == u"standard")
        db.exec(QStringLiteral("UPDATE Skole SET StdRapportGruppeId = ? WHERE Id = 1"), {gruppe});
    else if (bruk.startsWith(u"lerer"))
        db.exec(QStringLiteral("INSERT INTO Lerer (Etternavn, SkoleId, RapportGruppeId) VALUES "
                               "('T', ?, ?)"),
                {bruk.right(1).toInt(), gruppe});
    // Filled by reference from the answerer, so it is declared before it and outlives it.
    QStringList vist;
    Dialogs::ScopedAnswerer svarer([&](const Dialogs::Question& q) {
        vist << q.caption + u':' + q.text;
        return svar ? svar : int(mrOk);
    });
    s.btnSlettRapportgruppe->click();
    // Exactly one dialog is expected: a group in use gives its message instead of the question,
    // not in addition to it.
    QCOMPARE(vist, QStringList{QStringLiteral("Slette rapportgruppe:") + melding});
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM RapportGruppe WHERE Id = ?");
    QCOMPARE(antall(db, sql, {gruppe}), slettet ? 0 : 1);
    // A kept group still has T-Alfa, so an empty member list must coincide with a deleted group.
    QCOMPARE(medlemmer(db, gruppe).isEmpty(), slettet);
    // The page's own list must agree with the table after the click, without a reload by the test.
    QCOMPARE(gruppenavn(s).contains(QStringLiteral("T-Gruppe")), !slettet);
}
