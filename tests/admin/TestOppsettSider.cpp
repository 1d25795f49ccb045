#include "TestOppsettSider.h"

#include "TestDb.h"
#include "TestDokket.h"
#include "TestMain.h"
#include "admin/FRMOppsett.h"
#include "admin/Registrering.h"
#include "admin/oppsett/SideFag.h"
#include "admin/oppsett/SideSkoleAr.h"
#include "core/help/FRMPassord.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"
#include "pupils/Karakterkobling.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

SKOLE_TEST(TestOppsettSider);

namespace {

using Dokket = DokketSkjema<TFRM_Oppsett, 6, &FRM_Oppsett>;

// Answers the new-year question with each of `svar` in turn (a null entry cancels), and records
// the proposals and the messages shown.
struct Arsvar {
    QStringList svar;
    QStringList forslag;
    QStringList meldinger;

    Dialogs::Answerer svarer(QWidget* side) {
        return [this, side](const Dialogs::Question& q) {
            if (q.kind != u"dialog") {
                meldinger << q.text;
                return int(mrOk);
            }
            auto* dialog = side->findChild<QDialog*>(q.text);
            auto* felt = dialog->findChild<QLineEdit*>(QStringLiteral("txtSvar"));
            forslag << felt->text();
            const QString neste = svar.isEmpty() ? QString() : svar.takeFirst();
            if (neste.isNull() || dialog->windowTitle() != u"Angi nytt skoleår")
                return int(QDialog::Rejected);
            felt->setText(neste);
            return int(QDialog::Accepted);
        };
    }
};

const QString kUgyldig =
    QStringLiteral("Ugyldig format. Skoleåret skal være på 9 tegn (eksempel: 2004-2005)..");
const QString kFinnes =
    QStringLiteral("Skoleåret du prøver å registrere finnes fra før. Operasjonen avbrytes.");

int antallAr(Database& db, const QString& ar) {
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM SkoleAr WHERE SkoleId = 1 AND SkoleAr = ?"),
                {ar})
        .toInt();
}

QStringList valgtekster(const QComboBox* valg) {
    QStringList ut;
    for (int i = 0; i < valg->count(); ++i)
        ut << valg->itemText(i);
    return ut;
}

// Test subjects "T-…" with their visibility rows, final-assessment fields and level-10 codes:
//   Annen   another school type, always valid; its field has two codes (a shared field)
//   Gammel  the school's type, 2003-2004 to 2005-2006; one code
//   Egen    the school's type, always valid; one code
//   Ped     the school's type, always valid; an ordinary code and a Montessori one
// "Egen" has a row for school 2 as well, which school 1 never lists twice.
void leggInnFag(Database& db) {
    const auto fag = [&](const char* navn, const QString& type, const char* fra, const char* til) {
        const qint64 id = db.insertReturningId(
            QStringLiteral("INSERT INTO Fag (TekstBM, TekstNN, SkoleType, SkoleAr, TilSkoleAr, "
                           "Læreplan) VALUES (?, ?, ?, ?, ?, 'LK') RETURNING Id"),
            {QString::fromUtf8(navn), QString::fromUtf8(navn) + QStringLiteral(" nn"), type,
             QString::fromUtf8(fra), QString::fromUtf8(til)});
        // The reference data holds rows for subjects still to come; this one is new.
        db.exec(QStringLiteral("DELETE FROM FagVis WHERE FagId = ?"), {id});
        db.exec(QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) VALUES (?, TRUE, 1)"),
                {id});
        return db.insertReturningId(
            QStringLiteral("INSERT INTO FagKarakter (FagId, KarType, Skoleår, TilSkoleår) "
                           "VALUES (?, 'st', '-', '-') RETURNING Id"),
            {id});
    };
    const auto kode = [&](qint64 felt, const char* kode, const char* pedagogikk) {
        db.exec(QStringLiteral("INSERT INTO FagKoder (Fagkode, Årstrinn, Skoleår, TilSkoleår, "
                               "KarakterId, Pedagogikk) VALUES (?, 10, '-', '-', ?, ?)"),
                {QString::fromUtf8(kode), felt, QString::fromUtf8(pedagogikk)});
    };
    const qint64 annen = fag("T-Annen", QStringLiteral("XX"), "-", "-");
    kode(annen, "DEL1", "");
    kode(annen, "DEL2", "");
    kode(fag("T-Gammel", AktivSkoleType, "2003-2004", "2005-2006"), "GML1", "");
    const qint64 egen = fag("T-Egen", AktivSkoleType, "-", "-");
    kode(egen, "EGN1", "");
    const qint64 ped = fag("T-Ped", AktivSkoleType, "-", "-");
    kode(ped, "ORD1", "");
    kode(ped, "MON1", "m");
    db.exec(QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) SELECT FagId, TRUE, 2 FROM "
                           "FagKarakter WHERE Id = ?"),
            {egen});
}

// The test subjects listed, each as "name=code".
QStringList testfag(const Dataset& ds, const char* felt = "TekstBM") {
    QStringList ut;
    for (int i = 0; i < ds.rowCount(); ++i) {
        const QString navn = ds.valueAt(i, QString::fromUtf8(felt)).toString().trimmed();
        if (navn.startsWith(QStringLiteral("T-")))
            ut << navn + u'=' + ds.valueAt(i, QStringLiteral("LkFagKode")).toString().trimmed();
    }
    ut.sort();
    return ut;
}

} // namespace

void TestOppsettSider::initTestCase() {
    RegistrerAdministrasjon();
    RegistrerPassordSkjema();
}

// ---- School years -------------------------------------------------------------------------------

// Only the first and the last four characters are read; the text must fit the column.
void TestOppsettSider::skoleArFormat_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("gyldig");
    QTest::newRow("år etter år") << "2025-2026" << true;
    QTest::newRow("blank i midten") << "2025 2026" << true;
    QTest::newRow("samme år") << "2025-2025" << false;
    QTest::newRow("to år mellom") << "2025/2027" << false;
    QTest::newRow("bokstaver") << "abcd-efgh" << false;
    QTest::newRow("baklengs") << "2026-2025" << false;
    QTest::newRow("tom") << "" << false;
    QTest::newRow("for lang for kolonnen") << "2025--2026" << false;
}

void TestOppsettSider::skoleArFormat() {
    QFETCH(QString, tekst);
    QFETCH(bool, gyldig);
    QCOMPARE(GyldigSkoleAr(tekst), gyldig);
}

// A wrong format is refused and asked again; the new year is stored unlocked for the school,
// the main window's choice gets it and the current year stays.
void TestOppsettSider::nyttSkoleAr_data() {
    TestDb::addEngineRows();
}

void TestOppsettSider::nyttSkoleAr() {
    QFETCH_ENGINE(engine);
    Dokket d(engine);
    TFRM_Oppsett& f = *d.skjema;
    Database& db = d.inn.db();
    f.lbSystem->setCurrentRow(TFRM_Oppsett::SkoleAr);
    QCOMPARE(f.Sider->currentWidget(), f.skoleAr);
    const QString aktivt = AktivtSkoleAr;
    QVERIFY(!aktivt.isEmpty());
    QVERIFY(f.skoleAr->dtxtSkoleAr->link().isReadOnly());
    auto* hovedvalg = d.hoved->findChild<QComboBox*>(QStringLiteral("CB_Skolear"));
    const int for_ = hovedvalg->count();

    Arsvar a{{"2025-2025", "2098-2099"}, {}, {}};
    Dialogs::ScopedAnswerer svar(a.svarer(f.skoleAr));
    f.skoleAr->btnNyttSkolear->click();
    QCOMPARE(a.forslag, QStringList({aktivt, aktivt}));
    QCOMPARE(a.meldinger, QStringList{kUgyldig});
    QCOMPARE(antallAr(db, QStringLiteral("2098-2099")), 1);
    QVERIFY(!db.scalar(QStringLiteral("SELECT GodkjentTerm1 OR GodkjentTerm2 FROM SkoleAr "
                                      "WHERE SkoleAr = '2098-2099'"))
                 .toBool());
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SkoleAr WHERE SkoleAr = '2098-2099' "
                                      "AND SkoleId <> 1"))
                 .toInt(),
             0);
    QCOMPARE(hovedvalg->count(), for_ + 1);
    QCOMPARE(valgtekster(hovedvalg).last(), QStringLiteral("2098-2099"));
    QCOMPARE(hovedvalg->currentText(), aktivt);
    QCOMPARE(AktivtSkoleAr, aktivt);
    QCOMPARE(f.skoleAr->dtxtSkoleAr->text(), aktivt);
}

// An existing year, typed or proposed by cancelling, is refused and nothing is added; a
// cancelled question on a school without years adds nothing and asks no more.
void TestOppsettSider::skoleArFinnes_data() {
    QTest::addColumn<QStringList>("svar");
    QTest::addColumn<bool>("utenAr");
    QTest::addColumn<QStringList>("meldinger");
    QTest::newRow("skrevet inn") << QStringList{"AKTIVT"} << false << QStringList{kFinnes};
    QTest::newRow("avbrutt") << QStringList{} << false << QStringList{kFinnes};
    QTest::newRow("avbrutt uten år") << QStringList{} << true << QStringList{};
}

void TestOppsettSider::skoleArFinnes() {
    QFETCH(QStringList, svar);
    QFETCH(bool, utenAr);
    QFETCH(QStringList, meldinger);
    Dokket d(ServerKind::Local);
    TFRM_Oppsett& f = *d.skjema;
    Database& db = d.inn.db();
    if (utenAr)
        AktivtSkoleAr.clear();
    svar.replaceInStrings(QStringLiteral("AKTIVT"), AktivtSkoleAr);
    const int for_ = db.scalar(QStringLiteral("SELECT COUNT(*) FROM SkoleAr")).toInt();
    Arsvar a{svar, {}, {}};
    Dialogs::ScopedAnswerer svarer(a.svarer(f.skoleAr));
    f.skoleAr->btnNyttSkolearClick();
    QCOMPARE(a.meldinger, meldinger);
    QCOMPARE(a.forslag.size(), 1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM SkoleAr")).toInt(), for_);
}

// ---- Subject visibility -------------------------------------------------------------------------

// After 2007-2008 every school type's subjects valid in the year are listed, up to it only the
// school's own; a shared final-assessment field gives no code, and from 2014-2015 on a code of
// another pedagogy does not count.
void TestOppsettSider::fagliste_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QStringList>("fag");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        for (const auto& [ar, fag] :
             {std::pair{"2005-2006", QStringList{"T-Egen=EGN1", "T-Gammel=GML1", "T-Ped="}},
              std::pair{"2007-2008", QStringList{"T-Egen=EGN1", "T-Ped="}},
              std::pair{"2008-2009", QStringList{"T-Annen=", "T-Egen=EGN1", "T-Ped="}},
              std::pair{"2014-2015", QStringList{"T-Annen=", "T-Egen=EGN1", "T-Ped=ORD1"}}})
            rad(ar) << QString::fromUtf8(ar) << fag;
    });
}

void TestOppsettSider::fagliste() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, ar);
    QFETCH(QStringList, fag);
    Dokket d(engine);
    TFRM_Oppsett& f = *d.skjema;
    leggInnFag(d.inn.db());
    AktivPedagogikk = QStringLiteral("g");
    AktivtSkoleAr = ar;
    f.fag->SettFag();
    QCOMPARE(testfag(f.fag->sqlFagVis), fag);

    // In Nynorsk the Nynorsk names show.
    AktivMalform = QStringLiteral("NN");
    f.FormShow();
    AktivMalform = QStringLiteral("BM");
    GridView* v = f.fag->DBG_FaglisteView;
    QVERIFY(!v->columns()[v->columnIndex(QStringLiteral("TekstBM"))].visible);
    QVERIFY(v->columns()[v->columnIndex(QStringLiteral("TekstNN"))].visible);
}

// A tick changed and left by switching page is stored, and the dialog shows it again; so is
// one the grade book asks for.
void TestOppsettSider::fagVisLagres_data() {
    TestDb::addEngineRows();
}

void TestOppsettSider::fagVisLagres() {
    QFETCH_ENGINE(engine);
    Dokket d(engine);
    TFRM_Oppsett& f = *d.skjema;
    Database& db = d.inn.db();
    leggInnFag(db);
    AktivtSkoleAr = QStringLiteral("2020-2021");
    f.FormShow();
    f.lbSystem->setCurrentRow(TFRM_Oppsett::Fag);
    Dataset& vis = f.fag->sqlFagVis;
    QVERIFY(vis.locate(QStringLiteral("TekstBM"), QStringLiteral("T-Egen")));
    const QVariant id = vis.value(QStringLiteral("Id"));
    vis.edit();
    vis.setValue(QStringLiteral("Vis"), false);
    f.lbSystem->setCurrentRow(TFRM_Oppsett::Postnr);
    QVERIFY(!vis.isEditing());
    QVERIFY(!db.scalar(QStringLiteral("SELECT Vis FROM FagVis WHERE Id = ?"), {id}).toBool());
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM FagVis f JOIN Fag ON Fag.Id = f.FagId "
                                      "WHERE Fag.TekstBM = 'T-Egen' AND f.Vis = TRUE"))
                 .toInt(),
             1); // the other school's row is untouched
    f.FormShow();
    QVERIFY(vis.locate(QStringLiteral("Id"), id));
    QVERIFY(!vis.value(QStringLiteral("Vis")).toBool());

    // The grade book has a pending tick written before it reads.
    vis.edit();
    vis.setValue(QStringLiteral("Vis"), true);
    PostFagVisForKarakter();
    QVERIFY(db.scalar(QStringLiteral("SELECT Vis FROM FagVis WHERE Id = ?"), {id}).toBool());
}
