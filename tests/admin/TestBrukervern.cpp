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
#include "core/shared/FRMMelding.h"
#include "core/startup/Logon.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/sys/PasswordHash.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

SKOLE_TEST(TestBrukervern);

namespace {

using Oppsett = DokketSkjema<TFRM_Oppsett, 6, &FRM_Oppsett>;
using Grunnlagsdata = DokketSkjema<TFRM_Grunnlagsdata, 5, &FRM_Grunnlagsdata>;

const QString kNyttPassord = QStringLiteral("Ny-passord-7");
const QString kNyttBrukernavn = QStringLiteral("overtatt");
const char* const kAvvistPalogging = "Bare brukere med System-tilgang kan endre brukernavn og "
                                     "passord for brukere med System-tilgang.";
const char* const kAvvistBegrensning = "Bare brukere med System-tilgang kan begrense, sperre "
                                       "eller flytte en bruker med System-tilgang.";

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
                  TestDb::passwordHash(QStringLiteral("Berg-123")), false, false});
    db.exec(sql, {QStringLiteral("Sys"), QStringLiteral("Ola"), 1, QStringLiteral("sys"),
                  TestDb::passwordHash(QStringLiteral("Sys-1234")), true, true});
    if (utenPassord)
        db.exec(QStringLiteral("UPDATE Lerer SET PassordHash = NULL, Passord = NULL WHERE "
                               "Etternavn = ?"),
                {QString::fromUtf8(utenPassord)});
}

// What a refusal must leave as it was: every account's log-on, state, school and main rights.
QStringList kontoer(Database& db) {
    return TestDb::rowTexts(
        db, QStringLiteral("SELECT Id, SkoleId, Brukernavn, Passord, PassordHash, Sluttet, "
                           "Skrivebeskytt, System, Oppsett, Personale, Grunnlagsdata FROM Lerer "
                           "ORDER BY Id"));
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

// Ticks or unticks the check cell `felt` of the current row with the space bar and leaves the
// row.
void kryss(GridView* v, const char* felt) {
    v->setCurrentColumn(v->columnIndex(QString::fromUtf8(felt)));
    QTest::keyClick(v->table(), Qt::Key_Space);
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
    QFETCH_ENGINE(engine);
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
                                     : QString::fromUtf8(kAvvistBegrensning)});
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
    QFETCH_ENGINE(engine);
    QFETCH(bool, system);
    QFETCH(QString, etternavn);
    QFETCH(bool, godtatt);
    Systemdialog s(engine, [&](Database& db) {
        db.exec(QStringLiteral("UPDATE Lerer SET System = ? WHERE Id = 1"), {system});
        const QString sql =
            QStringLiteral("INSERT INTO Lerer (Etternavn, SkoleId, Brukernavn, PassordHash, "
                           "System) VALUES (?, 0, ?, ?, ?)");
        db.exec(sql, {QStringLiteral("Sentral"), QStringLiteral("sentral"),
                      TestDb::passwordHash(QStringLiteral("Sentral-1")), true});
        db.exec(sql, {QStringLiteral("Felles"), QStringLiteral("felles"),
                      TestDb::passwordHash(QStringLiteral("Felles-1")), false});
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

namespace {

// The accounts of the table below. School 1: the logged-on administrator (staff row 1) with the
// rights of `rett`, the teacher Berg and the administrator Sys; users of all schools: Sentral,
// who holds System, and Felles. School 2 has no staff of its own: Sentral is its only System
// user.
void forbered(Database& db, const QString& rett) {
    const bool system = rett == u"System";
    const bool skolen = rett != u"Oppsett";
    db.exec(QStringLiteral("UPDATE Lerer SET System = ?, Oppsett = TRUE, Grunnlagsdata = ?, "
                           "Personale = ?, Sluttet = FALSE, Skrivebeskytt = FALSE WHERE Id = 1"),
            {system, skolen, skolen});
    const QString sql = QStringLiteral(
        "INSERT INTO Lerer (Etternavn, Fornavn, SkoleId, Brukernavn, PassordHash, System, "
        "Oppsett, Personale, Grunnlagsdata, Sluttet, Skrivebeskytt) VALUES (?, ?, ?, ?, ?, ?, ?, "
        "?, TRUE, FALSE, FALSE)");
    const auto konto = [&](const char* etternavn, int skole, bool sys, bool oppsett) {
        const QString navn = QString::fromUtf8(etternavn);
        db.exec(sql, {navn, QStringLiteral("Kari"), skole, navn.toLower(),
                      TestDb::passwordHash(navn + QStringLiteral("-123")), sys, oppsett, true});
    };
    konto("Berg", 1, false, true);
    konto("Sys", 1, true, true);
    konto("Sentral", 0, true, true);
    konto("Felles", 0, false, false);
    db.exec(QStringLiteral("INSERT INTO Skole (SkoleNavn, SkoleNavnNytt, SkoleAr, Malform) VALUES "
                           "('Nordskogen', 'Nordskogen', '2010-2011', 'BM')"));
}

int lererId(Database& db, const QString& etternavn) {
    return db.scalar(QStringLiteral("SELECT Id FROM Lerer WHERE Etternavn = ?"), {etternavn})
        .toInt();
}

// Every System user is still found by the logon under his own name at every school he logs on
// to, and nobody else is.
void logonFinnerSystembrukerne(Database& db) {
    QSqlQuery q = db.exec(QStringLiteral("SELECT l.Id, l.Brukernavn, s.Id FROM Lerer l JOIN Skole "
                                         "s ON l.SkoleId IN (s.Id, 0) WHERE l.System = TRUE AND "
                                         "COALESCE(l.Brukernavn, '') <> ''"));
    int funnet = 0;
    while (q.next()) {
        const QString navn = q.value(1).toString();
        for (const QString& skrevet : {navn, navn.toUpper()}) {
            QSqlQuery rad = LesPaaloggingsrad(db, q.value(2).toInt(), skrevet);
            QVERIFY2(rad.isValid(), qPrintable(skrevet));
            QCOMPARE(rad.value(QStringLiteral("Id")).toInt(), q.value(0).toInt());
        }
        ++funnet;
    }
    QVERIFY(funnet >= 3);
}

const char* const kSisteSlettes =
    "Brukeren er den siste med System-tilgang ved skolen og kan ikke slettes.";
const char* const kSisteNordskogen = "Brukeren er den siste med System-tilgang som kan logge på "
                                     "ved Nordskogen. Endringen er ikke lagret.";

} // namespace

// After a refusal the list shows what is stored again in every field the rules look at.
void visesSomLagret(Database& db, Dataset& ds, int id) {
    QVERIFY(ds.locate(QStringLiteral("Id"), id));
    for (const char* felt : {"Brukernavn", "PassordHash", "SkoleId", "System", "Oppsett",
                             "Personale", "Sluttet", "Skrivebeskytt"}) {
        const QString f = QString::fromUtf8(felt);
        if (!ds.hasField(f))
            continue;
        const QVariant lagret =
            db.scalar(QStringLiteral("SELECT %1 FROM Lerer WHERE Id = ?").arg(f), {id});
        if (f == u"Brukernavn" || f == u"SkoleId" || f == u"PassordHash")
            QCOMPARE(ds.text(f).trimmed(), lagret.toString().trimmed());
        else
            QCOMPARE(ds.asBool(f), lagret.toBool());
    }
}

// One of the pages that write staff rows (personale, tilgang, brukere), opened for a case
// "<page>: <action> <who>[=<text>]" as a person opens it, with the action done as he does it.
struct Personalside {
    std::unique_ptr<Grunnlagsdata> g;
    std::unique_ptr<Oppsett> o;
    std::unique_ptr<Systemdialog> s;
    Database* db = nullptr;
    GridView* v = nullptr;
    Dataset* ds = nullptr;
    QString side, handling, etternavn, tekst;

    Personalside(ServerKind engine, const QString& maate,
                 const std::function<void(Database&)>& lag) {
        side = maate.section(QStringLiteral(": "), 0, 0);
        handling = maate.section(QStringLiteral(": "), 1);
        const QString hvem =
            handling.section(u' ', -1, -1, QString::SectionSkipEmpty).section(u'=', 0, 0);
        etternavn = hvem == u"egen" ? QStringLiteral("Administrator") : hvem;
        tekst = handling.section(u'=', 1);
        if (side == u"personale") {
            g = std::make_unique<Grunnlagsdata>(engine, lag);
            db = &g->inn.db();
            g->skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Personale);
            v = g->skjema->personale->DBG_PersonaleView;
            ds = &DM_Skjema->TLerer;
        } else if (side == u"tilgang") {
            o = std::make_unique<Oppsett>(engine, lag);
            db = &o->inn.db();
            TSideTilgang& t = *o->skjema->tilgang;
            const bool data = handling.contains(QStringLiteral("skrivebeskytt"));
            t.SiderTilgang->setCurrentIndex(data ? 1 : 0);
            t.SiderTilgangChange();
            v = data ? t.DBG_TilgangDataView : t.DBG_TilgangSkjemaView;
            ds = &t.sqlTilgang;
        } else {
            s = std::make_unique<Systemdialog>(engine, lag);
            s->inn.hovedvindu(); // it tells a refused save
            db = &s->db();
            v = s->finn<GridView>("DBG_Brukere");
            ds = &s->skjema->sqlBrukere;
        }
    }

    bool er(const char* handlingen) const {
        return handling.startsWith(QString::fromUtf8(handlingen));
    }

    // Does the action on the current row; "flytt" moves the row to school `skole`, "sett <field>"
    // empties a field no control shows, as program code would.
    void gjor(int skole) {
        const QString felt = handling.section(u' ', 1, 1);
        if (er("slett")) {
            if (side == u"personale")
                g->skjema->personale->K_Slett_Lerer->click();
            else
                s->finn<QToolButton>("K_Slett_Bruker")->click();
        } else if (er("sluttet")) {
            kryss(v, "Sluttet");
        } else if (er("skrivebeskytt")) {
            kryss(v, "Skrivebeskytt");
        } else if (er("uten")) {
            kryss(v, qPrintable(felt));
        } else if (er("flytt") || er("sett")) {
            // No field shows it: the row is changed as any program code would change it.
            QVERIFY(ds->hasField(er("flytt") ? QStringLiteral("SkoleId") : felt));
            ds->edit();
            if (er("flytt"))
                ds->setValue(QStringLiteral("SkoleId"), skole);
            else
                ds->setValue(felt, QString());
            tilAnnenRad(v);
        } else {
            skrivCelle(v, er("passord") ? "Passord" : "Brukernavn", tekst);
        }
    }
};

void TestBrukervern::systemkonto_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("rett");
    QTest::addColumn<QString>("maate");
    QTest::addColumn<QString>("avvist"); // the refusal; empty: written
    // Ways a System account was shut out, each through the page a person uses, and the same
    // ways on an ordinary account, which stay open.
    struct Tilfelle {
        const char* maate;
        const char* medSystem;  // refusal for a System user
        const char* utenSystem; // refusal for a user without System
    };
    const char* const brukt = "Brukernavnet \"%1\" er allerede i bruk. Velg et annet brukernavn.";
    const Tilfelle tilfeller[] = {
        {"personale: slett Sys", "",
         "Bare brukere med System-tilgang kan slette en bruker med "
         "System-tilgang."},
        {"brukere: slett Sentral", kSisteSlettes,
         "Bare brukere med System-tilgang kan slette en bruker med System-tilgang."},
        {"personale: sluttet Sys", "", kAvvistBegrensning},
        {"personale: flytt Sys", "", kAvvistBegrensning},
        {"tilgang: skrivebeskytt Sys", "", kAvvistBegrensning},
        {"tilgang: uten Oppsett Sys", "", kAvvistBegrensning},
        {"tilgang: uten Personale Sys", "", kAvvistBegrensning},
        {"tilgang: uten System egen", "Du kan ikke ta fra deg selv System-tilgangen!", nullptr},
        {"brukere: uten System Sentral", kSisteNordskogen,
         "Bare brukere med System-tilgang kan endre System-tilgangen."},
        {"tilgang: brukernavn Berg=SYS ", brukt, brukt},
        {"tilgang: brukernavn egen=Sentral", brukt, brukt},
        {"brukere: brukernavn Felles=sys", brukt, brukt},
        {"personale: slett Berg", "", ""},
        {"tilgang: uten Oppsett Berg", "", ""},
        {"tilgang: brukernavn Berg=kari", "", ""},
        {"brukere: brukernavn Felles=ny", "", ""},
    };
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        for (const char* rett : {"System", "Oppsett", "Personale"})
            for (const Tilfelle& t : tilfeller) {
                const bool system = QString::fromUtf8(rett) == u"System";
                const char* avvist = system ? t.medSystem : t.utenSystem;
                if (!avvist) // the column is neither shown nor editable without the right
                    continue;
                rad(qPrintable(QStringLiteral("%1 / %2").arg(QString::fromUtf8(rett),
                                                             QString::fromUtf8(t.maate))))
                    << QString::fromUtf8(rett) << QString::fromUtf8(t.maate)
                    << QString::fromUtf8(avvist);
            }
    });
}

// A System account is guarded as a whole, whatever rights the user holds and whichever page he
// uses: a refusal is told before anything is written or asked, leaves every account as it was,
// and the logon still finds every System user by his name.
void TestBrukervern::systemkonto() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, rett);
    QFETCH(QString, maate);
    QFETCH(QString, avvist);
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrYes); });
    Personalside p(engine, maate, [&](Database& db) { forbered(db, rett); });
    Database* db = p.db;
    Dataset* ds = p.ds;
    const QString& handling = p.handling;
    const QString& nyttNavn = p.tekst;
    const QStringList for_ = kontoer(*db);
    const int id = lererId(*db, p.etternavn);
    const int skole2 = db->scalar(QStringLiteral("SELECT MAX(Id) FROM Skole")).toInt();
    QVERIFY(ds->locate(QStringLiteral("Id"), id));
    p.gjor(skole2);

    const QStringList etter = kontoer(*db);
    if (!avvist.isEmpty()) {
        QCOMPARE(svar.meldinger(),
                 QStringList{avvist.contains(QStringLiteral("%1")) ? avvist.arg(nyttNavn.trimmed())
                                                                   : avvist});
        QCOMPARE(etter, for_);
        visesSomLagret(*db, *ds, id);
        logonFinnerSystembrukerne(*db);
        return;
    }
    // Written: the question of a delete was the only message.
    QCOMPARE(svar.meldinger().size(), handling.startsWith(QStringLiteral("slett")) ? 1 : 0);
    QVERIFY(etter != for_);
    const auto lagret = [&](const char* felt) {
        return db->scalar(
            QStringLiteral("SELECT %1 FROM Lerer WHERE Id = ?").arg(QString::fromUtf8(felt)), {id});
    };
    if (handling.startsWith(QStringLiteral("slett")))
        QCOMPARE(
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM Lerer WHERE Id = ?"), {id}).toInt(), 0);
    else if (handling.startsWith(QStringLiteral("sluttet")))
        QVERIFY(lagret("Sluttet").toBool());
    else if (handling.startsWith(QStringLiteral("skrivebeskytt")))
        QVERIFY(lagret("Skrivebeskytt").toBool());
    else if (handling.startsWith(QStringLiteral("uten")))
        QVERIFY(!lagret(qPrintable(handling.section(u' ', 1, 1))).toBool());
    else if (handling.startsWith(QStringLiteral("flytt")))
        QCOMPARE(lagret("SkoleId").toInt(), skole2);
    else
        QCOMPARE(lagret("Brukernavn").toString().trimmed(), nyttNavn);
    logonFinnerSystembrukerne(*db);
}

namespace {

// The school's only System user who can log on is the logged-on administrator (staff row 1)
// with `sentral` false; with it true, the user of all schools Sentral is the only one of school
// 2 (Nordskogen), which has no staff of its own, and Felles, of all schools too, has no System.
// Berg is a teacher without System.
void forberedSiste(Database& db, bool sentral) {
    db.exec(
        QStringLiteral("UPDATE Lerer SET System = TRUE, Oppsett = TRUE, Grunnlagsdata = TRUE, "
                       "Personale = TRUE, Sluttet = FALSE, Skrivebeskytt = FALSE WHERE Id = 1"));
    db.exec(QStringLiteral("UPDATE Lerer SET System = FALSE WHERE Id <> 1"));
    const QString sql = QStringLiteral(
        "INSERT INTO Lerer (Etternavn, Fornavn, SkoleId, Brukernavn, PassordHash, System, "
        "Sluttet, Skrivebeskytt) VALUES (?, 'Kari', ?, ?, ?, ?, FALSE, FALSE)");
    db.exec(sql, {QStringLiteral("Berg"), 1, QStringLiteral("berg"),
                  TestDb::passwordHash(QStringLiteral("Berg-123")), false});
    if (!sentral)
        return;
    db.exec(sql, {QStringLiteral("Sentral"), 0, QStringLiteral("sentral"),
                  TestDb::passwordHash(QStringLiteral("Sentral-1")), true});
    // A second user of all schools, without System: the users list has a row to move to.
    db.exec(sql, {QStringLiteral("Felles"), 0, QStringLiteral("felles"),
                  TestDb::passwordHash(QStringLiteral("Felles-12")), false});
    db.exec(QStringLiteral("INSERT INTO Skole (SkoleNavn, SkoleNavnNytt, SkoleAr, Malform) VALUES "
                           "('Nordskogen', 'Nordskogen', '2010-2011', 'BM')"));
}

// The schools that have a System user who can log on, as the logon would find one.
QStringList skolerMedSystembruker(Database& db) {
    return TestDb::rowTexts(
        db, QStringLiteral("SELECT s.Id FROM Skole s WHERE EXISTS (SELECT 1 FROM Lerer l WHERE "
                           "l.SkoleId IN (s.Id, 0) AND l.System = TRUE AND COALESCE(l.Sluttet, "
                           "FALSE) = FALSE AND COALESCE(TRIM(l.Brukernavn), '') <> '' AND "
                           "COALESCE(TRIM(l.PassordHash), '') <> '') ORDER BY s.Id"));
}

} // namespace

void TestBrukervern::sisteSystembruker_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("maate");
    QTest::addColumn<QString>("avvist"); // the refusal; empty: written
    const QString siste1 = QStringLiteral(
        "Brukeren er den siste med System-tilgang som kan logge på ved %1. Endringen er ikke "
        "lagret.");
    const QString siste2 = QString::fromUtf8(kSisteNordskogen);
    // Every column of the row that decides the logon, through each page that writes it; a
    // column no control shows is set as program code would set it ("sett").
    const QList<QPair<const char*, QString>> tilfeller{
        {"tilgang: brukernavn egen=", siste1},
        {"tilgang: passord egen=", siste1},
        {"tilgang: passord egen=Ny-passord-7", QString()},
        {"tilgang: sett PassordHash egen", siste1},
        {"tilgang: uten System egen",
         QStringLiteral("Du kan ikke ta fra deg selv System-tilgangen!")},
        {"tilgang: skrivebeskytt egen", QString()},
        {"personale: sluttet egen", QStringLiteral("Du kan ikke markere deg selv som sluttet!")},
        {"personale: sett Brukernavn egen", siste1},
        {"personale: sett PassordHash egen", siste1},
        {"personale: flytt egen", siste1},
        {"personale: slett egen", QStringLiteral("Du kan ikke slette deg selv!")},
        {"brukere: brukernavn Sentral=", siste2},
        {"brukere: passord Sentral=", siste2},
        {"brukere: passord Sentral=Ny-passord-7", QString()},
        {"brukere: sett PassordHash Sentral", siste2},
        {"brukere: uten System Sentral", siste2},
        {"brukere: flytt Sentral", siste2},
        {"brukere: slett Sentral", QString::fromUtf8(kSisteSlettes)},
        {"brukere: brukernavn Sentral=sentral2", QString()},
    };
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        for (const auto& [maate, avvist] : tilfeller)
            rad(maate) << QString::fromUtf8(maate) << avvist;
    });
}

// After any save of a staff row, by any page, each school that had a System user who can log on
// still has one: the last one's user name, password, right, state, school or row is kept, with
// a reason, and nothing is written.
void TestBrukervern::sisteSystembruker() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, maate);
    QFETCH(QString, avvist);
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrYes); });
    Personalside p(engine, maate, [&](Database& db) {
        forberedSiste(db, maate.contains(QStringLiteral("Sentral")));
    });
    Database* db = p.db;
    Dataset* ds = p.ds;
    const QStringList for_ = kontoer(*db);
    const QStringList skoler = skolerMedSystembruker(*db);
    const QString skolenavn =
        db->scalar(QStringLiteral("SELECT SkoleNavn FROM Skole WHERE Id = 1")).toString().trimmed();
    const int id = lererId(*db, p.etternavn);
    QVERIFY(ds->locate(QStringLiteral("Id"), id));
    p.gjor(99); // a school that has no System user of its own

    const QStringList etter = kontoer(*db);
    if (!avvist.isEmpty()) {
        QCOMPARE(
            svar.meldinger(),
            QStringList{avvist.contains(QStringLiteral("%1")) ? avvist.arg(skolenavn) : avvist});
        QCOMPARE(etter, for_);
        QCOMPARE(skolerMedSystembruker(*db), skoler);
        visesSomLagret(*db, *ds, id);
        return;
    }
    QCOMPARE(svar.meldinger(), QStringList());
    QVERIFY(etter != for_);
    QCOMPARE(skolerMedSystembruker(*db), skoler);
}
