#include "TestGrupperElevvalg.h"

#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "TestKolonne.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "TestTaster.h"
#include "admin/Registrering.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/UDataDef.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "pupils/FRMOppslagElev.h"

#include <QApplication>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

SKOLE_TEST(TestGrupperElevvalg);

namespace {

qint64 ny(Database& db, const char* sql, const QVariantList& verdier) {
    return db.insertReturningId(QString::fromUtf8(sql) + QStringLiteral(" RETURNING Id"), verdier);
}

// Class 9A of the year with Ola (already in the group), Kari and Per; the group is for level 9.
struct Gruppeskole {
    void lag(Database& db) {
        const qint64 k9 = ny(db,
                             "INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId) "
                             "VALUES ('2010-2011', '9A', 9, 1)",
                             {});
        const auto elev = [&](const char* etternavn, const char* fornavn, int nr) {
            const qint64 e =
                ny(db, "INSERT INTO Elev (Etternavn, Fornavn, SkoleId) VALUES (?, ?, 1)",
                   {QString::fromUtf8(etternavn), QString::fromUtf8(fornavn)});
            return ny(db,
                      "INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, Sluttet, SkoleId) "
                      "VALUES (?, '2010-2011', ?, ?, FALSE, 1)",
                      {e, k9, nr});
        };
        ola = elev("Nordmann", "Ola", 1);
        kari = elev("Hansen", "Kari", 2);
        per = elev("Berg", "Per", 3);
        gruppe = ny(db,
                    "INSERT INTO Gruppe (SkoleAr, Navn, SkoleId, Klassetrinn) "
                    "VALUES ('2010-2011', 'Kor', 1, 9)",
                    {});
        db.exec(QStringLiteral("INSERT INTO ElevGruppe (GruppeId, ElevArId, SkoleId) VALUES (?, ?, "
                               "1)"),
                {gruppe, ola});
    }
    qint64 ola = 0, kari = 0, per = 0, gruppe = 0;
};

struct MedSkole {
    Gruppeskole s;
};

struct Grupper : MedSkole, Dokket {
    explicit Grupper(ServerKind kind) : Dokket(kind, [this](Database& db) { s.lag(db); }) {
        skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Grupper);
    }
    TSideGrupper& g() { return *skjema->grupper; }
};

} // namespace

void TestGrupperElevvalg::initTestCase() {
    RegistrerAdministrasjon();
}

void TestGrupperElevvalg::cleanup() {
    RegistrerDialog(QStringLiteral("TFRM_OppslagElev"), {});
    NullstillGlobaleData();
}

void TestGrupperElevvalg::nyLeggerTilAvkryssede_data() {
    TestDb::addEngineRows();
}

// "Ny" opens the real list on the group's level with its members ticked; what the user ticks
// there becomes the group's pupils.
void TestGrupperElevvalg::nyLeggerTilAvkryssede() {
    QFETCH_ENGINE(engine);
    Grupper d(engine);
    TSideGrupper& g = d.g();
    RegistrerOppslagElev();
    QVERIFY(g.sqlGruppe.locate(QStringLiteral("Id"), int(d.s.gruppe)));
    g.LastMedlemmer();
    QStringList forst;
    QVector<int> trinn;
    Meldingssvar svar([&](const Dialogs::Question& q) {
        if (q.kind != u"dialog" || !FRM_OppslagElev)
            return 0;
        TFRM_OppslagElev& f = *FRM_OppslagElev;
        forst = kolonne(f.memElev, QStringLiteral("Navn"));
        trinn = f.ValgteTrinn();
        for (int rad = 0; rad < f.memElev.rowCount(); ++rad) {
            f.memElev.setCurrentRow(rad);
            // Kari and Per in, Ola out.
            f.memElev.setValue(QStringLiteral("TaMed"), rad > 0);
        }
        f.btnOK->click();
        return f.result();
    });
    g.K_NyElevGruppe->click();
    QCOMPARE(svar.dialoger(), QStringList{"FRM_OppslagElev"});
    QCOMPARE(svar.meldinger(), QStringList());
    QCOMPARE(trinn, QVector<int>{9});
    QCOMPARE(forst, QStringList({"Nordmann, Ola", "Hansen, Kari", "Berg, Per"}));
    QCOMPARE(kolonne(g.memElevGruppe, QStringLiteral("Navn")),
             QStringList({"Berg, Per", "Hansen, Kari"}));
    QCOMPARE(d.inn.db()
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM ElevGruppe WHERE GruppeId = ?"),
                         {d.s.gruppe})
                 .toInt(),
             2);
}

void TestGrupperElevvalg::nyeRaderTastesInn_data() {
    TestDb::addEngineRows();
}

// After "Ny" and the list the keyboard is on the first new row's number; what is typed then,
// Tab between the values and Enter at the end, lands in the cells that take input, row by row:
// Tab passes over the name, birth date and class, which take none. A letter typed there is
// refused with a sign and changes nothing.
void TestGrupperElevvalg::nyeRaderTastesInn() {
    QFETCH_ENGINE(engine);
    Grupper d(engine);
    TSideGrupper& g = d.g();
    RegistrerOppslagElev();
    d.hoved->show();
    QVERIFY(QTest::qWaitForWindowActive(d.hoved));
    QVERIFY(g.sqlGruppe.locate(QStringLiteral("Id"), int(d.s.gruppe)));
    g.LastMedlemmer();
    Meldingssvar svar([&](const Dialogs::Question& q) {
        if (q.kind != u"dialog" || !FRM_OppslagElev)
            return 0;
        TFRM_OppslagElev& f = *FRM_OppslagElev;
        for (int rad = 0; rad < f.memElev.rowCount(); ++rad) {
            f.memElev.setCurrentRow(rad);
            f.memElev.setValue(QStringLiteral("TaMed"), true);
        }
        f.btnOK->click();
        return f.result();
    });
    const auto lagret = [&](qint64 elevAr) {
        return TestDb::rowTexts(d.inn.db(),
                                QStringLiteral("SELECT Nr, Merknad, Merknad2, Merknad3 FROM "
                                               "ElevGruppe WHERE GruppeId = ? AND ElevArId = ?"),
                                {d.s.gruppe, elevAr});
    };
    const QStringList ola = lagret(d.s.ola);
    g.K_NyElevGruppe->click();
    QCoreApplication::processEvents();
    GridView& grid = *g.DBG_ElevGruppeView;
    QCOMPARE(grid.currentField(), QStringLiteral("Nr"));
    TestTaster::tast(QStringLiteral("1"), Qt::Key_Tab);
    for (const char* verdi : {"Sløyd", "To", "Tre", "2"})
        TestTaster::tast(QString::fromUtf8(verdi), Qt::Key_Tab);
    TestTaster::tast(QStringLiteral("Fire"), Qt::Key_Return);
    QCOMPARE(grid.currentField(), QStringLiteral("Merknad2"));
    // A letter in the name: nothing changes, the status line says why, and a beep is heard.
    grid.setCurrentColumn(grid.columnIndex(QStringLiteral("Navn")));
    TestTaster::tast(QStringLiteral("x"));
    QVERIFY(!grid.isEditing());
    QVERIFY(!d.hoved->statusBar()->currentMessage().isEmpty());
    TestTaster::tast({}, Qt::Key_Up); // leaving the row stores it
    QCoreApplication::processEvents();
    QCOMPARE(svar.meldinger(), QStringList());
    // Per and Kari are new, Per first; Ola, in the group before, is as he was.
    QCOMPARE(lagret(d.s.per), QStringList{QStringLiteral("1|Sløyd|To|Tre")});
    QCOMPARE(lagret(d.s.kari), QStringList{QStringLiteral("2|Fire||")});
    QCOMPARE(lagret(d.s.ola), ola);
}
