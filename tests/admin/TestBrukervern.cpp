#include "TestBrukervern.h"

#include "SystemFixtur.h"
#include "TestDb.h"
#include "TestDokket.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/FRMGrunnlagsdata.h"
#include "admin/FRMOppsett.h"
#include "admin/Registrering.h"
#include "admin/grunnlagsdata/SidePersonale.h"
#include "admin/oppsett/SideTilgang.h"
#include "core/help/FRMPassord.h"
#include "core/shared/DMSkjema.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/sys/PasswordHash.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

SKOLE_TEST(TestBrukervern);

namespace {

using Oppsett = DokketSkjema<TFRM_Oppsett, 6, &FRM_Oppsett>;
using Grunnlagsdata = DokketSkjema<TFRM_Grunnlagsdata, 5, &FRM_Grunnlagsdata>;

const QString kNyttPassord = QStringLiteral("Ny-passord-7");
const QString kNyttBrukernavn = QStringLiteral("overtatt");
const char* const kAvvistPalogging = "Bare brukere med System-tilgang kan endre brukernavn og "
                                     "passord for brukere med System-tilgang.";

// The logged-on user (staff row 1, the template's administrator) with the rights of `rett`,
// another teacher and another administrator of the school; `utenPassord` loses his password.
void forbered(Database& db, const QString& rett, const char* utenPassord) {
    db.exec(QStringLiteral("UPDATE Lerer SET System = ?, Oppsett = ?, Grunnlagsdata = TRUE, "
                           "Personale = TRUE WHERE Id = 1"),
            {rett == u"System", rett != u"Skolen"});
    const QString sql = QStringLiteral(
        "INSERT INTO Lerer (Etternavn, Fornavn, SkoleId, Brukernavn, PassordHash, System, "
        "Oppsett, Sluttet) VALUES (?, ?, ?, ?, ?, ?, ?, FALSE)");
    db.exec(sql, {QStringLiteral("Berg"), QStringLiteral("Kari"), 1, QStringLiteral("berg"),
                  PasswordHash::hash(QStringLiteral("Berg-123")), false, false});
    db.exec(sql, {QStringLiteral("Sys"), QStringLiteral("Ola"), 1, QStringLiteral("sys"),
                  PasswordHash::hash(QStringLiteral("Sys-1234")), true, true});
    if (utenPassord)
        db.exec(QStringLiteral("UPDATE Lerer SET PassordHash = NULL, Passord = NULL WHERE "
                               "Etternavn = ?"),
                {QString::fromUtf8(utenPassord)});
}

// What a refusal must leave as it was: every account's log-on and state.
QStringList kontoer(Database& db) {
    return TestDb::rowTexts(db, QStringLiteral("SELECT Id, Brukernavn, Passord, PassordHash, "
                                               "Sluttet, System FROM Lerer ORDER BY Id"));
}

QString felt(Database& db, const char* navn, const QString& etternavn) {
    return db
        .scalar(
            QStringLiteral("SELECT %1 FROM Lerer WHERE Etternavn = ?").arg(QString::fromUtf8(navn)),
            {etternavn})
        .toString();
}

// Moves from the current row of `v` to a neighbour by the keyboard, which posts the row left.
void tilAnnenRad(GridView* v) {
    const Dataset& ds = *v->dataset();
    const int vist = int(v->rowsInViewOrder().indexOf(ds.currentRow()));
    QWidget* her = QApplication::focusWidget();
    if (!her || !v->isAncestorOf(her))
        her = v->table();
    QTest::keyClick(her, vist + 1 < ds.rowCount() ? Qt::Key_Down : Qt::Key_Up);
}

// Types `tekst` over the cell `felt` of the current row (nothing: empties it), as a user does.
void skrivCelle(GridView* v, const char* felt, const QString& tekst) {
    v->editCell(v->dataset()->currentRow(), QString::fromUtf8(felt));
    auto* editor = v->findChild<QLineEdit*>(QStringLiteral("gridEditor"));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    if (tekst.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, tekst);
    QTest::keyClick(editor, Qt::Key_Return);
    tilAnnenRad(v);
}

// "Lag passord .." from the grid's menu, with the generator's first choices and OK.
void lagPassord(TSideTilgang& t) {
    auto* lag = t.findChild<QAction*>(QStringLiteral("popTilgangSkjemaPassord"));
    QVERIFY(lag);
    lag->trigger();
}

int svarDialog(const Dialogs::Question& q) {
    if (q.kind == u"dialog" && q.text == u"FRM_LagPassord") {
        q.dialog->show();
        q.dialog->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    }
    return 1;
}

} // namespace

void TestBrukervern::initTestCase() {
    RegistrerAdministrasjon();
    RegistrerPassordSkjema();
}

void TestBrukervern::skriving_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("rett");
    QTest::addColumn<QString>("rad");
    QTest::addColumn<QString>("skriving");
    QTest::addColumn<bool>("godtatt");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        for (const char* rett : {"System", "Oppsett", "Skolen"})
            for (const char* hvem : {"egen", "annen", "system"})
                for (const char* skriving :
                     {"passord", "tomt", "lagPassord", "brukernavn", "sluttet"}) {
                    const QString r = QString::fromUtf8(rett);
                    const QString h = QString::fromUtf8(hvem);
                    // Only a System user touches how a System account logs on; nobody marks
                    // himself, or the school's last active System user, as left.
                    const bool godtatt = QString::fromUtf8(skriving) == u"sluttet"
                                             ? h == u"annen" || (h == u"system" && r == u"System")
                                             : h != u"system" || r == u"System";
                    rad(qPrintable(QStringLiteral("%1 / %2 / %3").arg(r, h, skriving)))
                        << r << h << QString::fromUtf8(skriving) << godtatt;
                }
    });
}

// The rights (System; Oppsett without System; Skolen only) against the rows (the user's own,
// another teacher's, another administrator's) and the writes a person makes on the access page
// and the staff page. A refused write says why and leaves every account as it was.
void TestBrukervern::skriving() {
    QFETCH(ServerKind, engine);
    QFETCH(QString, rett);
    QFETCH(QString, rad);
    QFETCH(QString, skriving);
    QFETCH(bool, godtatt);
    const QString etternavn = rad == u"egen"    ? QStringLiteral("Administrator")
                              : rad == u"annen" ? QStringLiteral("Berg")
                                                : QStringLiteral("Sys");
    const QByteArray utenPassord = etternavn.toUtf8();
    const auto lag = [&](Database& db) {
        forbered(db, rett, skriving == u"lagPassord" ? utenPassord.constData() : nullptr);
    };
    Meldingssvar svar(svarDialog);

    if (skriving == u"sluttet") {
        Grunnlagsdata d(engine, lag);
        Database& db = d.inn.db();
        const QStringList for_ = kontoer(db);
        d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Personale);
        TSidePersonale& side = *d.skjema->personale;
        Dataset& ds = DM_Skjema->TLerer;
        GridView* v = side.DBG_PersonaleView;
        const int antall = ds.rowCount();
        QVERIFY(ds.locate(QStringLiteral("Etternavn"), etternavn));
        v->setCurrentColumn(v->columnIndex(QStringLiteral("Sluttet")));
        QTest::keyClick(v->table(), Qt::Key_Space);
        QVERIFY(ds.asBool(QStringLiteral("Sluttet")));
        tilAnnenRad(v);
        if (godtatt) {
            QCOMPARE(svar.meldinger(), QStringList());
            QVERIFY(db.scalar(QStringLiteral("SELECT Sluttet FROM Lerer WHERE Etternavn = ?"),
                              {etternavn})
                        .toBool());
            // Gone from the list and the count at once, the leavers box unticked.
            QVERIFY(!ds.locate(QStringLiteral("Etternavn"), etternavn));
            QCOMPARE(ds.rowCount(), antall - 1);
            QCOMPARE(side.lblAntallPersonale->text(), QStringLiteral("Ant: %1").arg(antall - 1));
        } else {
            QCOMPARE(svar.meldinger(),
                     QStringList{rad == u"egen"
                                     ? QStringLiteral("Du kan ikke markere deg selv som sluttet!")
                                     : QStringLiteral("Brukeren er den siste med System-tilgang "
                                                      "ved skolen og kan ikke markeres som "
                                                      "sluttet.")});
            QCOMPARE(kontoer(db), for_);
            QVERIFY(ds.locate(QStringLiteral("Etternavn"), etternavn));
            QVERIFY(!ds.asBool(QStringLiteral("Sluttet")));
            QCOMPARE(ds.rowCount(), antall);
        }
        return;
    }

    Oppsett d(engine, lag);
    Database& db = d.inn.db();
    const QStringList for_ = kontoer(db);
    TSideTilgang& t = *d.skjema->tilgang;
    t.SiderTilgangChange();
    GridView* v = t.DBG_TilgangSkjemaView;
    QVERIFY(t.sqlTilgang.locate(QStringLiteral("Etternavn"), etternavn));
    if (skriving == u"passord")
        skrivCelle(v, "Passord", kNyttPassord);
    else if (skriving == u"tomt")
        skrivCelle(v, "Passord", QString());
    else if (skriving == u"brukernavn")
        skrivCelle(v, "Brukernavn", kNyttBrukernavn);
    else
        lagPassord(t);
    const QString hash = felt(db, "PassordHash", etternavn);
    if (!godtatt) {
        QCOMPARE(svar.meldinger(),
                 QStringList{skriving == u"lagPassord"
                                 ? QStringLiteral("Brukere med System-tilgang som ikke fikk nytt "
                                                  "passord: 1. Bare brukere med System-tilgang "
                                                  "kan gi dem passord.")
                                 : QString::fromUtf8(kAvvistPalogging)});
        QCOMPARE(kontoer(db), for_);
        // The cell shows what is stored again.
        QVERIFY(t.sqlTilgang.locate(QStringLiteral("Etternavn"), etternavn));
        QCOMPARE(t.sqlTilgang.text(QStringLiteral("Brukernavn")).trimmed(),
                 felt(db, "Brukernavn", etternavn).trimmed());
        QCOMPARE(t.sqlTilgang.text(QStringLiteral("PassordHash")), hash);
        return;
    }
    QCOMPARE(svar.meldinger(), QStringList());
    if (skriving == u"passord")
        QVERIFY(PasswordHash::verify(kNyttPassord, hash));
    else if (skriving == u"tomt")
        QCOMPARE(hash, QString());
    else if (skriving == u"brukernavn")
        QCOMPARE(felt(db, "Brukernavn", etternavn).trimmed(), kNyttBrukernavn);
    else
        QVERIFY(hash.startsWith(QStringLiteral("pbkdf2")));
    QCOMPARE(svar.dialoger(), skriving == u"lagPassord"
                                  ? QStringList({"FRM_LagPassord", "FRM_VisPassord"})
                                  : QStringList());
}

void TestBrukervern::brukereAvAlleSkoler_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("system");
    QTest::addColumn<QString>("etternavn");
    QTest::addColumn<bool>("godtatt");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("System-bruker / System-rad") << true << "Sentral" << true;
        rad("System-bruker / annen rad") << true << "Felles" << true;
        rad("uten System / System-rad") << false << "Sentral" << false;
        rad("uten System / annen rad") << false << "Felles" << true;
    });
}

// The users of all schools in the system dialog follow the same rule as the access page.
void TestBrukervern::brukereAvAlleSkoler() {
    QFETCH(ServerKind, engine);
    QFETCH(bool, system);
    QFETCH(QString, etternavn);
    QFETCH(bool, godtatt);
    Systemdialog s(engine, [&](Database& db) {
        db.exec(QStringLiteral("UPDATE Lerer SET System = ? WHERE Id = 1"), {system});
        const QString sql =
            QStringLiteral("INSERT INTO Lerer (Etternavn, SkoleId, Brukernavn, PassordHash, "
                           "System) VALUES (?, 0, ?, ?, ?)");
        db.exec(sql, {QStringLiteral("Sentral"), QStringLiteral("sentral"),
                      PasswordHash::hash(QStringLiteral("Sentral-1")), true});
        db.exec(sql, {QStringLiteral("Felles"), QStringLiteral("felles"),
                      PasswordHash::hash(QStringLiteral("Felles-1")), false});
    });
    s.inn.hovedvindu(); // it tells a refused save
    Meldingssvar svar;
    const QStringList for_ = kontoer(s.db());
    auto* grid = s.finn<GridView>("DBG_Brukere");
    QVERIFY(s.skjema->sqlBrukere.locate(QStringLiteral("Etternavn"), etternavn));
    skrivCelle(grid, "Passord", kNyttPassord);
    const QString hash = felt(s.db(), "PassordHash", etternavn);
    if (godtatt) {
        QCOMPARE(svar.meldinger(), QStringList());
        QVERIFY(PasswordHash::verify(kNyttPassord, hash));
    } else {
        QCOMPARE(svar.meldinger(), QStringList{QString::fromUtf8(kAvvistPalogging)});
        QCOMPARE(kontoer(s.db()), for_);
    }
}
