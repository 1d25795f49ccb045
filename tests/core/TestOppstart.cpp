#include "TestOppstart.h"

#include "TestDb.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/mainwindow/Skolebytte.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "core/startup/Logon.h"
#include "core/upgrade/FRMOppgraderDb.h"
#include "core/upgrade/OppgraderData.h"
#include "platform/sys/Heartbeat.h"
#include "platform/ui/Dialogs.h"
#include "schema/Catalogue.h"
#include "tools/gendb/MunicipalDb.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>

SKOLE_TEST(TestOppstart);

namespace {

// A program folder whose settings point at `db`, and a per-user key of its own.
class Program {
public:
    explicit Program(const TestDb::Scratch& db)
        : m_nokkel(m_mappe.filePath(QStringLiteral("nokkel.ini")), QSettings::IniFormat) {
        const ConnectionParams& p = db.params();
        QString ini =
            QStringLiteral("[Data]\nMappe=%1\n[Startside]\nAdresse=http://127.0.0.1:1/x\n")
                .arg(db.folder());
        ini +=
            p.kind == ServerKind::Remote
                ? QStringLiteral("[Server]\nType=REMOTE\nHost=%1\nPort=%2\nDatabase=%3\nUser=%4\n")
                      .arg(p.host)
                      .arg(p.port)
                      .arg(p.database, p.user)
                : QStringLiteral("[Server]\nType=LOCAL\n");
        TestFiles::write(m_mappe.filePath(QStringLiteral("OrvSkole.ini")), ini.toUtf8());
    }
    // Runs the logon's start step (database check and upgrade) and gives the page it ends on.
    std::unique_ptr<TskjLogon> start() {
        auto l = std::make_unique<TskjLogon>(m_mappe.filePath(QStringLiteral("Skole")), &m_nokkel,
                                             QStringList());
        l->StartSteg();
        return l;
    }

private:
    QTemporaryDir m_mappe;
    QSettings m_nokkel;
};

QString side(TskjLogon& l) {
    return l.findChild<QStackedWidget*>(QStringLiteral("tab"))->currentWidget()->objectName();
}

// Statements run while `arbeid` runs, through the database layer's trace.
template <typename Arbeid> QStringList setninger(Arbeid arbeid) {
    QStringList ut;
    Database::setTraceHook([&](const QString& sql, qint64) { ut << sql; });
    arbeid();
    Database::setTraceHook({});
    return ut;
}

void idag(const QDate& dato) {
    SettOppgraderingsdato([dato] { return dato; });
}

} // namespace

void TestOppstart::cleanup() {
    Database::setTraceHook({});
    SettOppgraderingsdato({});
    FrigiSkjemaer();
    delete DM_Skjema;
    KlientHjerteslag().stop();
    NullstillGlobaleData();
}

void TestOppstart::senereInnloggingSjekkerIkke_data() {
    TestDb::addEngineRows();
}

// The schema check and the data upgrade run once; a later start on the unchanged database
// only reads the check stamp. A new school year, or another program, checks again.
void TestOppstart::senereInnloggingSjekkerIkke() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch db(engine, TestDb::Scratch::Content::Template);
    Gendb::generate(db.db(), Gendb::Options::small());
    Program program(db);
    idag(QDate(2026, 12, 14));

    const QStringList forste = setninger([&] { QCOMPARE(side(*program.start()), "tabsBruker"); });
    QVERIFY2(forste.size() > 100, qPrintable(QString::number(forste.size())));
    const QStringList andre = setninger([&] { QCOMPARE(side(*program.start()), "tabsBruker"); });
    // The connection's settings, the database check, the stamp and the school list; no
    // table description, no write.
    static const QRegularExpression kSjekk(
        QStringLiteral("^(INSERT|UPDATE|DELETE|CREATE|ALTER|BEGIN)|table_info|information_schema|"
                       "pg_catalog|sqlite_master|FagVis"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QString& sql : andre)
        QVERIFY2(!kSjekk.match(sql).hasMatch(), qPrintable(sql));
    QVERIFY2(andre.size() < 12, qPrintable(andre.join(u'\n')));

    idag(QDate(2027, 8, 1));
    const QStringList nyttAr = setninger([&] { QCOMPARE(side(*program.start()), "tabsBruker"); });
    QVERIFY(nyttAr.size() > 100);
    QCOMPARE(db.db().scalar("SELECT MAX(SkoleAr) FROM SkoleAr").toString(), "2028-2029");
    QCOMPARE(setninger([&] { program.start(); }).size(), andre.size());

    ProgVersjon = QStringLiteral("2099.1");
    QVERIFY(setninger([&] { program.start(); }).size() > 100);
}

void TestOppstart::skolearFraDato_data() {
    QTest::addColumn<ServerKind>("engine");
    QTest::addColumn<QDate>("dato");
    QTest::addColumn<QString>("apnerPaa");
    QTest::addColumn<QString>("termin");
    const struct {
        const char* navn;
        QDate dato;
        const char* ar;
        const char* termin;
    } rader[] = {{"14.12.2026", QDate(2026, 12, 14), "2026-2027", "H"},
                 {"31.07.2027", QDate(2027, 7, 31), "2026-2027", "V"},
                 {"01.08.2027", QDate(2027, 8, 1), "2027-2028", "H"}};
    TestDb::addEngineCases([&](const TestDb::EngineRow& row) {
        for (const auto& r : rader)
            row(r.navn) << r.dato << r.ar << r.termin;
    });
}

// A fresh template started on a given day offers the school year of that day and the next,
// and opens on the current one.
void TestOppstart::skolearFraDato() {
    QFETCH_ENGINE(engine);
    QFETCH(QDate, dato);
    QFETCH(QString, apnerPaa);
    QFETCH(QString, termin);
    TestDb::Scratch db(engine, TestDb::Scratch::Content::Template);
    Program program(db);
    idag(dato);
    Dialogs::ScopedAnswerer svar([](const Dialogs::Question&) { return 1; });
    auto l = program.start();
    QCOMPARE(side(*l), "tabsBruker");
    l->findChild<QLineEdit*>(QStringLiteral("txtBrukernavn"))->setText(QStringLiteral("Admin"));
    l->findChild<QLineEdit*>(QStringLiteral("txtPassord"))->setText(QStringLiteral("Qøv"));
    l->Logg_Inn();
    QVERIFY(StartOK);
    QVERIFY(Skjema(QStringLiteral("FRM_Hoved")));
    QCOMPARE(AktivtSkoleAr, apnerPaa);
    const QStringList tilbys = SkoleArListe();
    const int start = apnerPaa.left(4).toInt();
    QCOMPARE(tilbys.last(), QStringLiteral("%1-%2").arg(start + 1).arg(start + 2));
    QVERIFY(tilbys.contains(apnerPaa));
    QCOMPARE(db.db().scalar("SELECT Termin FROM Skole WHERE Id = 1").toString(), termin);
}

void TestOppstart::databaseUtenStempel_data() {
    TestDb::addEngineRows();
}

// A database from before the stamp gets its column at the first check, and the stamp after it.
void TestOppstart::databaseUtenStempel() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch db(engine, TestDb::Scratch::Content::Template);
    db.db().exec("ALTER TABLE System DROP COLUMN Kontrollstempel");
    Program program(db);
    QCOMPARE(side(*program.start()), "tabsBruker");
    QVERIFY(db.db().hasColumn("System", "Kontrollstempel"));
    QCOMPARE(db.db().scalar("SELECT Kontrollstempel FROM System").toString(),
             TFRM_OppgraderDb::Kontrollstempel(Schema::kCurrentVersion));
    QVERIFY(setninger([&] { program.start(); }).size() < 12);
}

// A school in use (it has classes) keeps the year it was left on; the list still grows.
void TestOppstart::skoleMedKlasserBeholderAret() {
    TestDb::Scratch db(ServerKind::Local, TestDb::Scratch::Content::Template);
    db.db().exec("INSERT INTO Klasse (SkoleAr, KlasseNavn, SkoleId) VALUES ('2010-2011', '1A', 1)");
    Program program(db);
    idag(QDate(2026, 12, 14));
    QCOMPARE(side(*program.start()), "tabsBruker");
    QCOMPARE(db.db().scalar("SELECT SkoleAr FROM Skole WHERE Id = 1").toString(), "2010-2011");
    QCOMPARE(db.db().scalar("SELECT MAX(SkoleAr) FROM SkoleAr").toString(), "2027-2028");
}

void TestOppstart::statistikkEtterKontroll_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("tilfelle");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        for (const char* tilfelle :
             {"ingenting skrevet", "mange elever uten skole", "kolonne mangler"})
            row(tilfelle) << QString::fromUtf8(tilfelle);
    });
}

// The planner's statistics after a check: of every table when the check changed the schema, of
// the tables it wrote enough rows to change a plan when it only completed rows, and of none
// when it found everything done (on PostgreSQL; SQLite's bounded analysis of its file runs
// after every check).
void TestOppstart::statistikkEtterKontroll() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, tilfelle);
    TestDb::Scratch db(engine, TestDb::Scratch::Content::Template);
    Program program(db);
    idag(QDate(2026, 12, 14));
    QCOMPARE(side(*program.start()), "tabsBruker");
    if (tilfelle == u"mange elever uten skole") {
        QVector<QVariantList> elever;
        for (int i = 0; i < 200; ++i)
            elever << QVariantList{QStringLiteral("Elev %1").arg(i)};
        db.db().execMany("INSERT INTO Elev (Etternavn) VALUES (?)", elever);
    } else if (tilfelle == u"kolonne mangler") {
        db.db().exec("ALTER TABLE Rom DROP COLUMN Merknad");
    }
    db.db().exec("UPDATE System SET Kontrollstempel = NULL");

    const QStringList kjort = setninger([&] { QCOMPARE(side(*program.start()), "tabsBruker"); });
    const QStringList analyse = kjort.filter(QRegularExpression(QStringLiteral("^ANALYZE")));
    QCOMPARE(db.db().scalar("SELECT COUNT(*) FROM Elev WHERE SkoleId IS NULL").toInt(), 0);
    QVERIFY(db.db().hasColumn("Rom", "Merknad"));
    if (engine == ServerKind::Local) {
        QCOMPARE(analyse, QStringList{"ANALYZE"});
        return;
    }
    const QStringList forventet =
        tilfelle == u"kolonne mangler" ? db.db().dialect().statisticsStatements(db.db().tables())
        : tilfelle == u"mange elever uten skole" ? QStringList{"ANALYZE elev"}
                                                 : QStringList{};
    QCOMPARE(analyse, forventet);
}
