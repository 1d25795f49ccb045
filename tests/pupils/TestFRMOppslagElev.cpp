/*
 * Opens the pupil lookup dialog on a small seeded school and checks which pupils it lists, which
 * ticks it keeps and what it hands back. Elevskole fills the database and logs on, a callback
 * given to Velger plays the user, and VisDialog opens the form by its class name. Input and answer
 * share the global ElevValg: Trinn names the levels to list, and arId holds the ids ticked at the
 * start and, after OK, those ticked at the end. The class must be registered before VisDialog is
 * called, which init() sees to.
 */
#include "TestFRMOppslagElev.h"

#include "TestDb.h"
#include "TestInnlogging.h"
#include "TestKolonne.h"
#include "TestMain.h"
#include "TestOppslagsliste.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "pupils/FRMOppslagElev.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

SKOLE_TEST(TestFRMOppslagElev);

using TestInnlogging::Innlogget;

namespace {

const QString kKlasse = QStringLiteral("TFRM_OppslagElev");

// The RETURNING clause is added at the end, so the statement passed in must be an insert that can
// take it there. This also holds for the INSERT ... SELECT in elev().
qint64 ny(Database& db, const char* sql, const QVariantList& verdier) {
    return db.insertReturningId(QString::fromUtf8(sql) + QStringLiteral(" RETURNING Id"), verdier);
}

// This year's classes of the school at levels 0, 8, 9 and 10, with a class of last year and
// one of another school at level 8. Within 8A the numbers go against the name order; one
// pupil of 8A has left, and one pupil has no first name.
struct Elevskole {
    explicit Elevskole(ServerKind kind) : inn(kind) {
        Database& db = inn.db();
        // Tables that refer to others are emptied first: ElevAr holds ids from both Elev and
        // Klasse, so it goes before them.
        for (const char* t : {"ElevGruppe", "ElevAr", "Elev", "Klasse"})
            db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
        db.exec(QStringLiteral("INSERT INTO Skole (Id, SkoleNavn) VALUES (2, 'Annen')"));
        // 8B is made before 8A so that id order and name order differ. A list sorted by class id
        // would put Berg first and fail.
        const qint64 k8b = klasse("2010-2011", "8B", 8);
        const qint64 k8a = klasse("2010-2011", "8A", 8);
        ola = elev("Nordmann", "Ola", k8a, 1);
        kari = elev("Aasen", "Kari", k8a, 2);
        sluttet = elev("Borte", "Bo", k8a, 3, true);
        per = elev("Berg", QVariant(), k8b, 1);
        siv = elev("Dahl", "Siv", klasse("2010-2011", "9A", 9), 1);
        tor = elev("Eng", "Tor", klasse("2010-2011", "10A", 10), 1);
        nils = elev("Null", "Nils", klasse("2010-2011", "Venteliste", 0), 1);
        elev("Fjor", "Finn", klasse("2009-2010", "8A", 8), 1);
        // The Elev record still gets school 1; only the class, and the ElevAr record copied from
        // it, belong to school 2.
        elev("Annen", "Anne", klasse("2010-2011", "8A", 8, 2), 1);
        inn.loggPaa();
        AktivtSkoleAr = QStringLiteral("2010-2011");
    }
    qint64 klasse(const char* aar, const char* navn, int trinn, int skole = 1) {
        return ny(inn.db(),
                  "INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId) "
                  "VALUES (?, ?, ?, ?)",
                  {QString::fromUtf8(aar), QString::fromUtf8(navn), trinn, skole});
    }
    // Returns the id of the ElevAr record, not of Elev, since that is what ElevValg.arId holds.
    // Year and school are copied from the class, so the two can't disagree. fornavn is a QVariant
    // so that an empty one can store NULL.
    int elev(const char* etternavn, const QVariant& fornavn, qint64 klasse, int nr,
             bool harSluttet = false) {
        const qint64 e =
            ny(inn.db(), "INSERT INTO Elev (Etternavn, Fornavn, SkoleId) VALUES (?, ?, 1)",
               {QString::fromUtf8(etternavn), fornavn});
        return int(ny(inn.db(),
                      "INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, Sluttet, SkoleId) "
                      "SELECT ?, SkoleAr, Id, ?, ?, SkoleId FROM Klasse WHERE Id = ?",
                      {e, nr, harSluttet, klasse}));
    }
    Innlogget inn;
    int ola = 0, kari = 0, sluttet = 0, per = 0, siv = 0, tor = 0, nils = 0;
};

// Boxes are counted from 1, like the levels. Level 0 has no box, so a list of level 0 gives an
// empty result here.
QVector<int> hakeBokser(const TFRM_OppslagElev& f) {
    QVector<int> ut;
    for (int n = 1; n <= TFRM_OppslagElev::kAntallTrinn; ++n)
        if (f.chkTrinn(n)->isChecked())
            ut << n;
    return ut;
}

QStringList avkrysset(const Dataset& ds) {
    QStringList ut;
    for (int rad = 0; rad < ds.rowCount(); ++rad)
        if (ds.valueAt(rad, QStringLiteral("TaMed")).toBool())
            ut << ds.valueAt(rad, QStringLiteral("Navn")).toString();
    return ut;
}

// locate() makes the pupil's row current, and setValue() and post() then work on that row. If the
// name isn't listed, QVERIFY2 leaves the function before another pupil's tick is changed.
void kryss(TFRM_OppslagElev& f, const char* navn, bool paa) {
    QVERIFY2(f.memElev.locate(QStringLiteral("Navn"), QString::fromUtf8(navn)), navn);
    f.memElev.setValue(QStringLiteral("TaMed"), paa);
    f.memElev.post();
}

} // namespace

// Runs before every data row, which is needed because cleanup() replaces the registration after
// each one.
void TestFRMOppslagElev::init() {
    RegistrerOppslagElev();
}

void TestFRMOppslagElev::cleanup() {
    RegistrerDialog(kKlasse, {});
    NullstillGlobaleData();
}

// ---- Levels -------------------------------------------------------------------------------------

void TestFRMOppslagElev::trinn_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("trinn");
    QTest::addColumn<QVector<int>>("bokser");
    QTest::addColumn<QStringList>("navn");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        // By class, then number before name; the pupil who left and other years and schools
        // never show.
        rad("level 8") << "8," << QVector<int>{8}
                       << QStringList({"Nordmann, Ola", "Aasen, Kari", "Berg"});
        // The text "10," contains a 1, so a plain text search for the level would tick box 1 as
        // well.
        rad("level 10 is not level 1") << "10," << QVector<int>{10} << QStringList({"Eng, Tor"});
        rad("two levels") << "8,9," << QVector<int>{8, 9}
                          << QStringList({"Nordmann, Ola", "Aasen, Kari", "Berg", "Dahl, Siv"});
        // Classes sort as text, so 10A comes before 8A and Tor is first. Nils at level 0 stays
        // out, because only levels 1 to 10 count as every level.
        rad("empty: every level") << "" << QVector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}
                                  << QStringList({"Eng, Tor", "Nordmann, Ola", "Aasen, Kari",
                                                  "Berg", "Dahl, Siv"});
        // A lone comma isn't empty, so it doesn't mean every level; it is a list that names none.
        rad("no level named: level 0") << "," << QVector<int>{} << QStringList({"Null, Nils"});
    });
}

void TestFRMOppslagElev::trinn() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, trinn);
    QFETCH(QVector<int>, bokser);
    QFETCH(QStringList, navn);
    Elevskole s(engine);
    ElevValg.Trinn = trinn;
    // Ola is ticked beforehand in every row, also where his level isn't listed; this must not add
    // him to the list.
    ElevValg.arId = {s.ola};
    Velger velger([&](QDialog&) {
        TFRM_OppslagElev& f = *FRM_OppslagElev;
        QCOMPARE(hakeBokser(f), bokser);
        QCOMPARE(kolonne(f.memElev, QStringLiteral("Navn")), navn);
        QCOMPARE(f.memElev.currentRow(), navn.isEmpty() ? -1 : 0);
        f.btnAvbryt->click();
    });
    QCOMPARE(VisDialog(kKlasse, nullptr), int(QDialog::Rejected));
    QCOMPARE(velger.dialoger, QStringList{"FRM_OppslagElev"});
    QCOMPARE(velger.meldinger, QStringList());
}

// ---- Ticking and the answer ---------------------------------------------------------------------

void TestFRMOppslagElev::valg_data() {
    TestDb::addEngineRows();
}

void TestFRMOppslagElev::valg() {
    QFETCH_ENGINE(engine);
    Elevskole s(engine);
    // The column caption follows this setting and becomes "Namn", while the window title stays the
    // same.
    AktivMalform = QStringLiteral("NN");
    ElevValg.Trinn = QStringLiteral("8,");
    // Siv's level is not ticked and Bo has left: neither is listed, so neither comes back.
    ElevValg.arId = {s.siv, s.ola, s.sluttet};
    Velger velger([&](QDialog&) {
        TFRM_OppslagElev& f = *FRM_OppslagElev;
        QCOMPARE(f.windowTitle(), QStringLiteral("Oppslag elev"));
        const int navn = f.dbgListe->columnIndex(QStringLiteral("Navn"));
        QCOMPARE(f.dbgListe->columns().at(navn).caption, QStringLiteral("Namn"));
        QVERIFY(!f.chkLagre->isChecked());
        QCOMPARE(avkrysset(f.memElev), QStringList({"Nordmann, Ola"}));
        // Space in the "Ta med" column ticks.
        QVERIFY(f.memElev.locate(QStringLiteral("Navn"), QStringLiteral("Berg")));
        // Space acts on the current cell, so the tick column must be current before the key is
        // sent.
        f.dbgListe->setCurrentColumn(f.dbgListe->columnIndex(QStringLiteral("TaMed")));
        QTest::keyClick(f.dbgListe->table(), Qt::Key_Space);
        QVERIFY(f.memElev.asBool(QStringLiteral("TaMed")));
        kryss(f, "Nordmann, Ola", false);
        // Every box click lists again; the user's ticks stay with the pupils listed again.
        f.chkTrinn(8)->click();
        // Box 8 was the only one ticked. Without it no level is named, and the list falls back to
        // level 0.
        QCOMPARE(kolonne(f.memElev, QStringLiteral("Navn")), QStringList({"Null, Nils"}));
        QVERIFY(f.chkTrinn(10)->isVisibleTo(&f));
        f.chkTrinn(8)->click();
        // Berg's tick outlives a listing he wasn't part of. Ola stays unticked although his id is
        // still in ElevValg.arId, so the user's own change wins over the starting choice.
        QCOMPARE(avkrysset(f.memElev), QStringList({"Berg"}));
        f.chkTrinn(9)->click();
        QCOMPARE(avkrysset(f.memElev), QStringList({"Berg", "Dahl, Siv"}));
        // One placeholder for each ticked level, here 8 and 9.
        QVERIFY(ElevValg.Sql.contains(QStringLiteral("IN (?, ?)")));
        kryss(f, "Aasen, Kari", true);
        f.btnOK->click();
        QVERIFY(f.chkLagre->isChecked());
    });
    QCOMPARE(VisDialog(kKlasse, nullptr), int(QDialog::Accepted));
    // Kari is in 8A, Per in 8B and Siv in 9A, whatever order they were ticked in. Siv is back
    // because box 9 was ticked, while Bo's id is dropped.
    QCOMPARE(ElevValg.arId, QVector<int>({s.kari, s.per, s.siv})); // in list order
    QCOMPARE(velger.meldinger, QStringList());
}

// hvordan picks the way out: 0 is OK, 1 is Avbryt and 2 is reject(), as when the window is closed
// from its title bar. tom tells whether the choice must end up empty.
void TestFRMOppslagElev::lukking_data() {
    QTest::addColumn<int>("hvordan");
    QTest::addColumn<int>("svar");
    QTest::addColumn<bool>("tom");
    QTest::newRow("OK, nothing ticked: an empty choice") << 0 << int(QDialog::Accepted) << true;
    QTest::newRow("Avbryt") << 1 << int(QDialog::Rejected) << false;
    QTest::newRow("title bar") << 2 << int(QDialog::Rejected) << false;
}

void TestFRMOppslagElev::lukking() {
    QFETCH(int, hvordan);
    QFETCH(int, svar);
    QFETCH(bool, tom);
    Elevskole s(ServerKind::Local);
    ElevValg.arId = {s.ola, s.kari};
    bool lagre = false;
    Velger velger([&](QDialog& d) {
        TFRM_OppslagElev& f = *FRM_OppslagElev;
        kryss(f, "Nordmann, Ola", false);
        kryss(f, "Aasen, Kari", false);
        // Tor is ticked only when the dialog is cancelled. The ticks then differ from the starting
        // choice in both directions, and arId must still hold Ola and Kari.
        kryss(f, "Eng, Tor", hvordan != 0);
        if (hvordan == 0)
            f.btnOK->click();
        else if (hvordan == 1)
            f.btnAvbryt->click();
        else
            d.reject();
        lagre = f.chkLagre->isChecked();
    });
    QCOMPARE(VisDialog(kKlasse, nullptr), svar);
    // The box is ticked by OK alone; both ways of cancelling leave it off.
    QCOMPARE(lagre, svar == QDialog::Accepted);
    QCOMPARE(ElevValg.arId, tom ? QVector<int>() : QVector<int>({s.ola, s.kari}));
}

void TestFRMOppslagElev::feilISporring() {
    Elevskole s(ServerKind::Local);
    // The table is dropped after seeding and logon, which need it or come before the listing, so
    // the listing is what fails.
    s.inn.db().exec(QStringLiteral("DROP TABLE ElevAr"));
    Velger velger([&](QDialog&) {
        QVERIFY(FRM_OppslagElev->memElev.isEmpty());
        FRM_OppslagElev->btnAvbryt->click();
    });
    VisDialog(kKlasse, nullptr);
    // The dialog still opens, with an empty list, and the user gets exactly one message.
    QCOMPARE(velger.meldinger, QStringList({"Får ikke aktivert liste!"}));
}
