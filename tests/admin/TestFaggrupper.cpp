/*
 * Tests how a subject group is made from a class, how member lists are numbered and how note
 * columns get titles, by driving the form's pages over a scratch database. The Skole fixture fills
 * the database while its Dokket is built; a test then brings up the right page with visFag or
 * visGruppe, since the page actions work on the current row. A Meldingssvar has to be in place
 * before an action that asks something, and it also records what was asked. Results are mostly
 * read back with SQL through rader. The fagkode test skips the form and calls the lookup directly.
 */
#include "TestFaggrupper.h"

#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/Registrering.h"
#include "admin/grunnlagsdata/Faggrupper.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/grid/GridView.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>

SKOLE_TEST(TestFaggrupper);

using namespace Grunnlagsdata;

namespace {

// The year of the fixture's rows and of the code lookup. The row "grade field ended" in
// fagkode_data stops at 2009-2010, the year before, so the two have to be moved together.
const QString kAar = QStringLiteral("2010-2011");

// Appends RETURNING Id, so `sql` must be an INSERT without a RETURNING clause of its own, into a
// table that has an Id column.
int ny(Database& db, const QString& sql, const QVariantList& verdier = {}) {
    return int(db.insertReturningId(sql + QStringLiteral(" RETURNING Id"), verdier));
}

// A standpoint (or other) grade field of subject `fagId` with its codes as "code:level".
void karakterfelt(Database& db, int fagId, const QStringList& koder, const char* type = "st",
                  const char* til = "-", const QVariant& pedagogikk = {}) {
    // Both tables are open from the start ('-'); `til` ends the grade field but not its codes, so
    // a test can let the field expire while the codes stay valid.
    const int felt = ny(db,
                        QStringLiteral("INSERT INTO FagKarakter (FagId, KarType, Skoleår, "
                                       "TilSkoleår) VALUES (?, ?, '-', ?)"),
                        {fagId, QString::fromUtf8(type), QString::fromUtf8(til)});
    // "NOR10:10" is split at the colon into the code NOR10 and the level 10. An entry without a
    // colon would be stored with level 0.
    for (const QString& k : koder)
        db.exec(QStringLiteral("INSERT INTO FagKoder (Fagkode, Årstrinn, KarakterId, Skoleår, "
                               "TilSkoleår, Pedagogikk) VALUES (?, ?, ?, '-', '-', ?)"),
                {k.section(u':', 0, 0), k.section(u':', 1).toInt(), felt, pedagogikk});
}

// Gives one string per row with the columns joined by a space, so a whole result can be compared
// in one QCOMPARE. The order is that of the query, so a query that can return several rows needs
// an ORDER BY.
QStringList rader(Database& db, const QString& sql, const QVariantList& verdier = {}) {
    QSqlQuery q = db.exec(sql, verdier);
    QStringList ut;
    while (q.next()) {
        QStringList felt;
        // NULL becomes "-" to keep it apart from an empty text. A bool becomes 1 or 0 rather than
        // "true" or "false", so the expected text is the same whether a column comes back as a
        // bool or as a number.
        for (int i = 0; i < q.record().count(); ++i)
            felt << (q.value(i).isNull()                      ? QStringLiteral("-")
                     : q.value(i).typeId() == QMetaType::Bool ? QString::number(q.value(i).toInt())
                                                              : q.value(i).toString().trimmed());
        ut << felt.join(u' ');
    }
    return ut;
}

// Says yes without looking at the question, so a test that cares which question came must check it
// afterwards, as nummerering does with the caption.
int jaTilAlt(const Dialogs::Question&) {
    return mrYes;
}

// Class 8A of the year with three pupils (one who has left), subject Norsk with a standpoint
// code of level 8 and two teachers (one listed twice), and group "Gruppe" with the pupils, a
// guardian and the staff as members.
struct Skole {
    explicit Skole(ServerKind kind, const std::function<void(Database&, Skole&)>& mer = {})
        : d(kind, [this, &mer](Database& db) {
              // Empties the subject tables first, which leaves Norsk as the one subject and its
              // codes as the ones a lookup can find.
              for (const char* t : {"LererAr", "FagVis", "FagKarakter", "FagKoder", "Fag"})
                  db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
              klasse = ny(db,
                          QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseNavn, "
                                         "KlasseTrinn, SkoleId) VALUES (?, '8A', 8, 1)"),
                          {kAar});
              const auto elev = [&](const char* etternavn, int nr, bool sluttet) {
                  const int e = ny(db,
                                   QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, SkoleId) "
                                                  "VALUES (?, 'F', 1)"),
                                   {QString::fromUtf8(etternavn)});
                  // Returns the id of the pupil's row for the year (ElevAr), not of the pupil
                  // (Elev). ElevGruppe refers to ElevArId, so nordmann and berg can be used there
                  // directly.
                  return ny(db,
                            QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, "
                                           "Sluttet, SkoleId) VALUES (?, ?, ?, ?, ?, 1)"),
                            {e, kAar, klasse, nr, sluttet});
              };
              nordmann = elev("Nordmann", 1, false);
              berg = elev("Berg", 2, false);
              // The id is not kept: this pupil is there to be left out, both of the new subject
              // group and of the numbering of the class.
              elev("Sluttet", 3, true);
              norsk = ny(db, QStringLiteral("INSERT INTO Fag (SkoleAr, TilSkoleAr, SkoleType, "
                                            "KlasseTrinn, SkjermBM, SkjermNN, Sortering, "
                                            "Læreplan) VALUES ('-', '-', 'GR', 0, 'Norsk', "
                                            "'Norsk', 1, '-')"));
              db.exec(QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) VALUES (?, TRUE, "
                                     "1)"),
                      {norsk});
              // The class is at level 8, so NOR8 is the code expected on the group; NOR10 is there
              // to show that the level decides.
              karakterfelt(db, norsk, {QStringLiteral("NOR8:8"), QStringLiteral("NOR10:10")});
              const auto lerer = [&](const char* navn) {
                  return ny(db,
                            QStringLiteral("INSERT INTO Lerer (Etternavn, Fornavn, SkoleId) "
                                           "VALUES (?, 'L', 1)"),
                            {QString::fromUtf8(navn)});
              };
              dahl = lerer("Dahl");
              aas = lerer("Aas");
              // Dahl is entered twice for the same class and subject, so copying the rows straight
              // over would make Dahl a member twice; lagFaggruppe expects one row for each
              // teacher.
              for (int l : {dahl, aas, dahl})
                  db.exec(QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, FagId, "
                                         "SkoleId) VALUES (?, ?, ?, ?, 1)"),
                          {kAar, klasse, l, norsk});
              gruppe = ny(db,
                          QStringLiteral("INSERT INTO Gruppe (SkoleAr, Navn, SkoleId) VALUES "
                                         "(?, 'Gruppe', 1)"),
                          {kAar});
              const QString medlem = QStringLiteral("INSERT INTO %1 (GruppeId, %2, SkoleId) "
                                                    "VALUES (?, ?, 1)");
              // Numbered out of name order.
              for (int e : {nordmann, berg})
                  db.exec(QStringLiteral("INSERT INTO ElevGruppe (GruppeId, ElevArId, Nr, "
                                         "SkoleId) VALUES (?, ?, ?, 1)"),
                          {gruppe, e, e == nordmann ? 1 : 2});
              const int foresatt =
                  ny(db, QStringLiteral("INSERT INTO Foresatt (Etternavn, Fornavn, SkoleId) "
                                        "VALUES ('Foresatt', 'F', 1)"));
              db.exec(medlem.arg(QStringLiteral("ForesattGruppe"), QStringLiteral("ForesattId")),
                      {gruppe, foresatt});
              // The staff get no Nr here, so the numbers nummerering finds on them afterwards come
              // from the numbering itself.
              for (int l : {dahl, aas})
                  db.exec(medlem.arg(QStringLiteral("LererGruppe"), QStringLiteral("LererId")),
                          {gruppe, l});
              // Called last, when the ids are filled in and the rows exist, so a test can alter
              // the finished data through it.
              if (mer)
                  mer(db, *this);
          }) {
        // A global, with the same value as Norsk's SkoleType above. It outlives the fixture, which
        // is why cleanup has to run between tests.
        AktivSkoleType = QStringLiteral("GR");
    }

    Database& db() { return d.inn.db(); }
    TSideKlasser& k() { return *d.skjema->klasser; }
    TSideGrupper& g() { return *d.skjema->grupper; }
    // The order matters: the page is shown, the group made current, and then the member lists are
    // loaded for that group.
    void visGruppe() {
        d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Grupper);
        QVERIFY(g().sqlGruppe.locate(QStringLiteral("Id"), gruppe));
        g().LastMedlemmer();
    }
    // mnuLagFaggruppeClick takes no arguments, so the page, the tab and the current subject have
    // to be set before it is called.
    void visFag() {
        d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Klasser);
        k().SiderKlasser->setCurrentIndex(TSideKlasser::Faglerer);
        QVERIFY(k().sqlFag.locate(QStringLiteral("Id"), norsk));
    }

    // These must stay above `d`. Members are initialised in declaration order, and the function
    // given to d's constructor writes the ids; declared after `d`, the fields would be set back to
    // 0 once the database had been filled.
    int klasse = 0, nordmann = 0, berg = 0, norsk = 0, dahl = 0, aas = 0, gruppe = 0;
    Dokket d;
};

// Answers the name question with `navn` (the offered name when null, Cancel when "avbryt").
Dialogs::Answerer navnesvar(QString* tilbudt, const QString& navn) {
    // Keeps the pointer `tilbudt`, so the string must live as long as the answerer is in use. It
    // is written to each time the name dialog is answered.
    return [tilbudt, navn](const Dialogs::Question& q) {
        // Plain messages, such as the one telling that the group was made, come through the same
        // answerer and just get OK.
        if (q.kind != u"dialog")
            return int(mrOk);
        QDialog* d = nullptr;
        // The question carries the object name of its dialog as text, so the dialog is looked up
        // among the application's widgets by that name.
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == q.text && qobject_cast<QDialog*>(w))
                d = qobject_cast<QDialog*>(w);
        auto* svar = d ? d->findChild<QLineEdit*>(QStringLiteral("txtSvar")) : nullptr;
        // Without the dialog or its answer field the result is 0, the same value as
        // QDialog::Rejected, and `tilbudt` is left alone.
        if (!svar)
            return 0;
        *tilbudt = svar->text();
        if (navn == u"avbryt")
            return int(QDialog::Rejected);
        // Null and empty differ here: QString() keeps the name the dialog offers, while an empty
        // string that is not null would clear the field.
        if (!navn.isNull())
            svar->setText(navn);
        return int(QDialog::Accepted);
    };
}

} // namespace

void TestFaggrupper::initTestCase() {
    RegistrerAdministrasjon();
}

// Qt Test calls this after each data row, not just after each test function, so it also runs
// between two engines of the same test.
void TestFaggrupper::cleanup() {
    NullstillGlobaleData();
}

// ---- The subject code ---------------------------------------------------------------------------

void TestFaggrupper::fagkode_data() {
    QTest::addColumn<QStringList>("koder");
    QTest::addColumn<QString>("type");
    // The last school year of the grade field; "-" means it has no end.
    QTest::addColumn<QString>("til");
    QTest::addColumn<QString>("kodePedagogikk");
    QTest::addColumn<QString>("skolePedagogikk");
    QTest::addColumn<QString>("kode");
    QTest::newRow("the class's level") << QStringList{"NOR8:8", "NOR9:9"} << "st"
                                       << "-"
                                       << ""
                                       << ""
                                       << "NOR8";
    QTest::newRow("no code of the level") << QStringList{"NOR9:9"} << "st"
                                          << "-"
                                          << ""
                                          << ""
                                          << "";
    // SPR8 is the single code of the class's level 8, yet the answer is empty, because the subject
    // has two codes of level 10. One code of level 10 does no harm: the fixture has NOR8 and
    // NOR10, and lagFaggruppe gets NOR8.
    QTest::newRow("two codes of level 10") << QStringList{"SPR8:8", "SPRA:10", "SPRB:10"} << "st"
                                           << "-"
                                           << ""
                                           << ""
                                           << "";
    QTest::newRow("not a standpoint grade") << QStringList{"NOR8:8"} << "hm"
                                            << "-"
                                            << ""
                                            << ""
                                            << "";
    QTest::newRow("grade field ended") << QStringList{"NOR8:8"} << "st"
                                       << "2009-2010"
                                       << ""
                                       << ""
                                       << "";
    // The same code is tried against a school without a pedagogy and, in the next row, one with
    // the same pedagogy. Only the match gives NOR8; a code with no pedagogy is covered by the
    // first row.
    QTest::newRow("code of another pedagogy") << QStringList{"NOR8:8"} << "st"
                                              << "-"
                                              << "Steiner"
                                              << ""
                                              << "";
    QTest::newRow("code of the school's pedagogy") << QStringList{"NOR8:8"} << "st"
                                                   << "-"
                                                   << "Steiner"
                                                   << "Steiner"
                                                   << "NOR8";
}

// Builds the grade fields by hand and fills the lookup's input for a class at level 8 and subject
// 5, so each row varies one condition of the lookup at a time.
void TestFaggrupper::fagkode() {
    QFETCH(QStringList, koder);
    QFETCH(QString, type);
    QFETCH(QString, til);
    QFETCH(QString, kodePedagogikk);
    QFETCH(QString, skolePedagogikk);
    QFETCH(QString, kode);
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    db.exec(QStringLiteral("DELETE FROM FagKoder"));
    db.exec(QStringLiteral("DELETE FROM FagKarakter"));
    // ANN8 fits the class in level, type and years, so the subject id alone keeps it out. If the
    // lookup ignored the subject, the rows expecting an empty code would fail.
    karakterfelt(db, 7, {QStringLiteral("ANN8:8")}); // another subject's
    // An empty pedagogy is stored as NULL, not as an empty text. The pointers from qPrintable last
    // until the whole call is finished, which is as long as karakterfelt needs them.
    karakterfelt(db, 5, koder, qPrintable(type), qPrintable(til),
                 kodePedagogikk.isEmpty() ? QVariant() : QVariant(kodePedagogikk));
    TFaggruppegrunnlag g;
    g.klasseTrinn = 8;
    g.fagId = 5;
    g.skoleAr = kAar;
    g.pedagogikk = skolePedagogikk;
    QCOMPARE(FinnFagkodeForKlasse(db, g), kode);
}

// ---- "Lag faggruppe" ----------------------------------------------------------------------------

void TestFaggrupper::lagFaggruppe_data() {
    TestDb::addEngineRows();
}

// The offered name; the group with the class's current pupils, the subject's teachers once each,
// the subject's code of the level; the message.
void TestFaggrupper::lagFaggruppe() {
    QFETCH_ENGINE(engine);
    Skole s(engine);
    s.visFag();
    QString tilbudt;
    // The null name makes the answerer accept what the dialog offers, so the group ends up with
    // the suggested name.
    Meldingssvar svar(navnesvar(&tilbudt, QString()));
    s.k().mnuLagFaggruppeClick();
    // The class name 8A, an underscore and the first three letters of Norsk.
    QCOMPARE(tilbudt, QStringLiteral("8A_Nor"));
    QCOMPARE(svar.meldinger(), QStringList{"Opprettet faggruppe:8A_Nor"});
    Database& db = s.db();
    const int id = db.scalar(QStringLiteral("SELECT Id FROM Gruppe WHERE Navn = '8A_Nor'")).toInt();
    // With a subject id of 7, for example, the row would read "2010-2011 1 1 7 8 NOR8 Norsk"; the
    // second 1 is TilLMS.
    QCOMPARE(rader(db,
                   QStringLiteral("SELECT SkoleAr, SkoleId, TilLMS, FagId, Klassetrinn, Fagkode, "
                                  "Fagnavn FROM Gruppe WHERE Id = ?"),
                   {id}),
             QStringList{QStringLiteral("%1 1 1 %2 8 NOR8 Norsk").arg(kAar).arg(s.norsk)});
    // Nordmann was inserted before Berg and has the lower id, so that is the expected order. A
    // third id here would be the pupil who has left.
    QCOMPARE(rader(db,
                   QStringLiteral("SELECT ElevArId FROM ElevGruppe WHERE GruppeId = ? ORDER BY "
                                  "ElevArId"),
                   {id}),
             QStringList({QString::number(s.nordmann), QString::number(s.berg)}));
    QCOMPARE(rader(db,
                   QStringLiteral("SELECT LererId FROM LererGruppe WHERE GruppeId = ? ORDER BY "
                                  "LererId"),
                   {id}),
             QStringList({QString::number(s.dahl), QString::number(s.aas)}));

    // Cancel makes nothing.
    svar.svarMed(navnesvar(&tilbudt, QStringLiteral("avbryt")));
    s.k().mnuLagFaggruppeClick();
    // Two groups: the fixture's own and the one made above. The cancelled call adds none.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Gruppe")).toInt(), 2);
}

// With every pupil marked as having left, the class counts as empty. The single message shows that
// it stops there, and the count of 1 is the fixture's own group; "Eget navn" would have been used
// had a name been accepted.
void TestFaggrupper::lagFaggruppeUtenElever() {
    Skole s(ServerKind::Local, [](Database& db, Skole&) {
        db.exec(QStringLiteral("UPDATE ElevAr SET Sluttet = TRUE"));
    });
    s.visFag();
    QString tilbudt;
    Meldingssvar svar(navnesvar(&tilbudt, QStringLiteral("Eget navn")));
    s.k().mnuLagFaggruppeClick();
    QCOMPARE(svar.meldinger(), QStringList{"Ingen elever i klasen"});
    QCOMPARE(s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Gruppe")).toInt(), 1);
}

// ---- Numbering ----------------------------------------------------------------------------------

void TestFaggrupper::nummerering_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<int>("liste"); // a member kind of the groups page, or 3 for the class
    // The column to sort the view by before numbering; empty leaves the view in the order it was
    // loaded.
    QTest::addColumn<QString>("sorter");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("nummerert");
    // `rad` starts a row and supplies the engine, so the values streamed after it fill the four
    // columns declared above, in that order.
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("group pupils sorted by name")
            << int(TSideGrupper::Elever) << "Navn"
            << "SELECT e.Etternavn, eg.Nr FROM ElevGruppe eg JOIN ElevAr ea ON ea.Id = "
               "eg.ElevArId JOIN Elev e ON e.Id = ea.ElevId ORDER BY eg.Nr"
            << QStringList{"Berg 1", "Nordmann 2"};
        rad("group staff as shown")
            << int(TSideGrupper::Lerere) << ""
            << "SELECT l.Etternavn, lg.Nr FROM LererGruppe lg JOIN Lerer l ON l.Id = lg.LererId "
               "ORDER BY lg.Nr"
            << QStringList{"Dahl 1", "Aas 2"};
        // The query leaves out the pupil who has left, so the expected list holds two of the
        // class's three pupils.
        rad("class pupils sorted by name")
            << 3 << "Etternavn"
            << "SELECT e.Etternavn, ea.Nr FROM ElevAr ea JOIN Elev e ON e.Id = ea.ElevId WHERE "
               "COALESCE(ea.Sluttet, FALSE) = FALSE ORDER BY ea.Nr"
            << QStringList{"Berg 1", "Nordmann 2"};
    });
}

// The rows shown get 1, 2, … in the order shown; "Nei" changes nothing; the current row stays.
void TestFaggrupper::nummerering() {
    QFETCH_ENGINE(engine);
    QFETCH(int, liste);
    QFETCH(QString, sorter);
    QFETCH(QString, sql);
    QFETCH(QStringList, nummerert);
    Skole s(engine);
    Database& db = s.db();
    GridView* vis = nullptr;
    Dataset* ds = nullptr;
    // Hides the difference between the lists: the class list is numbered by triggering its menu
    // action, the group lists by calling the page's method with the member kind.
    std::function<void()> nummerer;
    if (liste == 3) {
        TSideElever& e = *s.k().elever;
        vis = e.DBG_ElevArView;
        ds = &e.memElever;
        QAction* a = e.popElever->findChild<QAction*>(QStringLiteral("mnuAutoNr"));
        nummerer = [a] { a->trigger(); };
    } else {
        s.visGruppe();
        const auto art = TSideGrupper::Medlem(liste);
        vis = liste == TSideGrupper::Elever ? s.g().DBG_ElevGruppeView : s.g().DBG_LererGruppeView;
        ds = vis->dataset();
        nummerer = [&s, art] { s.g().NummererMedlemmer(art); };
    }
    if (!sorter.isEmpty())
        vis->sortBy(sorter);
    // Starts on the last row in view order, Nordmann when sorted by name, so that a numbering
    // which walks through the rows and stays at either the first row or nowhere would be noticed.
    QVERIFY(ds->setCurrentRow(vis->rowsInViewOrder().last()));
    // The id is remembered rather than the row position, since the position may change when the
    // numbers do.
    const QVariant naa = ds->value(QStringLiteral("Id"));
    // Read from the database and not from the grid, so the comparisons below show what was
    // actually stored.
    const QStringList forNei = rader(db, sql);
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrNo); });
    nummerer();
    QCOMPARE(rader(db, sql), forNei);
    svar.svarMed(jaTilAlt);
    nummerer();
    // One question for "Nei" and one for "Ja": neither call may ask twice or add a closing
    // message.
    QCOMPARE(svar.meldinger().size(), 2);
    QCOMPARE(svar.stilt().last().caption, QStringLiteral("Automatisk nummerering"));
    QCOMPARE(rader(db, sql), nummerert);
    QCOMPARE(ds->value(QStringLiteral("Id")), naa);
}

// ---- Note-column titles -------------------------------------------------------------------------

void TestFaggrupper::tittel_data() {
    TestDb::addEngineRows();
}

// The title shows on all three lists of the group at once and after a reload; an empty answer
// changes nothing.
void TestFaggrupper::tittel() {
    QFETCH_ENGINE(engine);
    Skole s(engine);
    s.visGruppe();
    TSideGrupper& g = s.g();
    GridView* elever = g.DBG_ElevGruppeView;
    // The current column decides which title is set: Merknad2 here leads to TittelMerknad2 in the
    // database.
    elever->setCurrentColumn(elever->columnIndex(QStringLiteral("Merknad2")));
    // The menu is never opened in the test, so its signal is sent by hand; the action's enabled
    // state is worked out in response to it.
    emit g.popGrupper->aboutToShow();
    QVERIFY(g.mnuAngiTittel->isEnabled());
    // Starts as "x" so that the empty string found afterwards proves that the dialog was shown and
    // that its field was empty, as the group has no title yet.
    QString tilbudt = QStringLiteral("x");
    Meldingssvar svar(navnesvar(&tilbudt, QString()));
    g.AngiTittelMerknad();
    QCOMPARE(tilbudt, QString());
    // Accepting the empty field must leave the column NULL.
    QVERIFY(s.db().scalar(QStringLiteral("SELECT TittelMerknad2 FROM Gruppe")).isNull());

    svar.svarMed(navnesvar(&tilbudt, QStringLiteral("Lekser")));
    g.AngiTittelMerknad();
    QCOMPARE(
        s.db()
            .scalar(QStringLiteral("SELECT TittelMerknad2 FROM Gruppe WHERE Id = ?"), {s.gruppe})
            .toString()
            .trimmed(),
        QStringLiteral("Lekser"));
    // Reads the captions afresh at each call, so the same comparison serves before and after the
    // reload.
    const auto titler = [&] {
        QStringList ut;
        for (GridView* v : {g.DBG_ElevGruppeView, g.DBG_ForesattGruppeView, g.DBG_LererGruppeView})
            ut << v->columns().at(v->columnIndex(QStringLiteral("Merknad2"))).caption;
        return ut;
    };
    const QStringList forventet(3, QStringLiteral("Lekser"));
    QCOMPARE(titler(), forventet);
    g.Vis();
    QCOMPARE(titler(), forventet);

    // Only a note column takes a title.
    elever->setCurrentColumn(elever->columnIndex(QStringLiteral("Navn")));
    // Sent again because the state found earlier belonged to the note column.
    emit g.popGrupper->aboutToShow();
    QVERIFY(!g.mnuAngiTittel->isEnabled());
}

// ---- Read-only ----------------------------------------------------------------------------------

void TestFaggrupper::lesemodus() {
    Skole s(ServerKind::Local);
    s.visGruppe();
    // Switched on after the group is loaded, so the lists have rows and the actions are not
    // disabled merely for want of members.
    s.d.skjema->SettLesemodus(true);
    TSideGrupper& g = s.g();
    // On a note column mnuAngiTittel would normally be enabled, as tittel shows, so finding it
    // disabled is due to read-only mode.
    g.DBG_ElevGruppeView->setCurrentColumn(
        g.DBG_ElevGruppeView->columnIndex(QStringLiteral("Merknad")));
    TSideElever& e = *s.k().elever;
    for (QMenu* meny : {g.popGrupper, g.popForesattGrupper, g.popLererGrupper, e.popElever})
        emit meny->aboutToShow();
    // popFaglerer is not among the menus opened above, so mnuLagFaggruppe has to be disabled
    // without its menu having been shown.
    for (const auto& [meny, navn] :
         {std::pair{g.popGrupper, "mnuGruppeAutoNr"}, std::pair{g.popGrupper, "mnuAngiTittel"},
          std::pair{g.popForesattGrupper, "mnuForesattGruppeAutoNr"},
          std::pair{g.popLererGrupper, "mnuLererGruppeAutoNr"}, std::pair{e.popElever, "mnuAutoNr"},
          std::pair{s.k().popFaglerer, "mnuLagFaggruppe"}})
        QVERIFY2(!meny->findChild<QAction*>(QString::fromUtf8(navn))->isEnabled(), navn);
    // Nothing is asked or made even when called.
    Meldingssvar svar(jaTilAlt);
    // Calls the methods directly, past the disabled menu actions. The answerer would say yes to a
    // question, so the empty list of texts shows that the methods stop before asking.
    g.NummererMedlemmer(TSideGrupper::Lerere);
    s.k().mnuLagFaggruppeClick();
    QCOMPARE(svar.tekster(), QStringList());
}
