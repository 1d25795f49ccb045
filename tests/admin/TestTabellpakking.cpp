#include "TestTabellpakking.h"

#include "TestDb.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "admin/FRMSystem.h"
#include "admin/Registrering.h"
#include "admin/Tabellpakking.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/FRMProgress.h"
#include "core/shared/UDataDef.h"
#include "platform/sys/Heartbeat.h"
#include "platform/ui/Dialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTest>

#include <sqlite3.h>

#include <cstring>

SKOLE_TEST(TestTabellpakking);

using TestInnlogging::Innlogget;

namespace {

const QString kKomplett = QStringLiteral("Re-indeksering komplett!");
const QString kAvsluttes = QStringLiteral("Programmet avsluttes...");

// Rows and index names of every table.
QMap<QString, QString> innhold(Database& db) {
    QMap<QString, QString> ut;
    db.forgetTableInfo();
    for (const QString& t : db.tables()) {
        QStringList indekser;
        for (const IndexDef& i : db.describeTable(t).indexes)
            indekser << i.tag + (i.unique ? QStringLiteral("!") : QString()) + i.keys.join(u',');
        indekser.sort();
        ut.insert(t.toLower(), db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + t).toString() +
                                   u' ' + indekser.join(u' '));
    }
    return ut;
}

void skrivHjerteslag(const QString& mappe, const QString& navn, int alderSekunder) {
    QDir(mappe).mkpath(QStringLiteral("Klienter"));
    QFile fil(mappe + QStringLiteral("/Klienter/") + navn);
    QVERIFY(fil.open(QIODevice::WriteOnly));
    fil.write("x");
    fil.flush(); // else the write at close would give the file a new time
    QVERIFY(fil.setFileTime(QDateTime::currentDateTime().addSecs(-alderSekunder),
                            QFileDevice::FileModificationTime));
}

// Runs "Utfør" on the system dialog docked in the main window; answers the question with
// `svar` and gathers the messages.
struct Kjoring {
    QStringList meldinger;
    QString sporsmal;
    QStringList logg;
};

Kjoring kjorUtfor(Innlogget& inn, int svar) {
    Kjoring k;
    TFRM_Hoved& hoved = inn.hovedvindu();
    hoved.VisSkjemaTag(7);
    auto* system = qobject_cast<TFRM_System*>(Skjema(QStringLiteral("FRM_System")));
    Q_ASSERT(system);
    system->lbSystemClick(TFRM_System::kSideRydd);
    Dialogs::ScopedAnswerer svarer([&](const Dialogs::Question& q) {
        if (q.caption == u"Starte Opprydding?") {
            k.sporsmal = q.text + u'|' + QString::number(q.buttons);
            return svar;
        }
        k.meldinger << q.text;
        return int(mrOk);
    });
    system->findChild<QPushButton*>(QStringLiteral("btnRyddeDB"))->click();
    k.logg =
        system->findChild<QPlainTextEdit*>(QStringLiteral("memRydd"))->toPlainText().split(u'\n');
    return k;
}

} // namespace

void TestTabellpakking::initTestCase() {
    RegistrerAdministrasjon();
}

void TestTabellpakking::pakkerAlleTabeller_data() {
    TestDb::addEngineRows();
}

void TestTabellpakking::pakkerAlleTabeller() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    // Deleted rows leave room that packing gives back.
    inn.db().exec(QStringLiteral("DELETE FROM Poststed WHERE Postnr LIKE '1%'"));
    inn.loggPaa();
    const QMap<QString, QString> for_ = innhold(inn.db());
    QStringList forventetLogg;
    for (const QString& t : inn.db().tables())
        forventetLogg << QStringLiteral("Pakker tabell: ") + t;

    const Kjoring k = kjorUtfor(inn, mrOk);
    QCOMPARE(k.sporsmal, QStringLiteral("Dette starter opprydding av systemdatabasen! Er du "
                                        "sikker på at alle brukere er logget av, og prosessen "
                                        "kan starte?|1"));
    QCOMPARE(k.meldinger, (QStringList{kKomplett, kAvsluttes}));
    QCOMPARE(inn.avsluttet(), 1);
    QVERIFY(!DM_Skjema->dbData.isOpen());
    QVERIFY(!DM_Skjema->dbDataRydd.isOpen());
    QCOMPARE(k.logg.size(), forventetLogg.size());
    for (int i = 0; i < k.logg.size(); ++i)
        QCOMPARE(k.logg[i].toLower(), forventetLogg[i].toLower());
    QVERIFY(k.logg.contains(QStringLiteral("Pakker tabell: Poststed")));
    QCOMPARE(innhold(inn.db()), for_);
    // The progress window followed the run to its last table and went with it.
    const auto* framdrift = Skjema(QStringLiteral("FRM_System"))->findChild<TFRM_Progress*>();
    QVERIFY(framdrift);
    QCOMPARE(framdrift->Info->text(),
             QStringLiteral("Pakker tabeller: %1 av %1").arg(forventetLogg.size()));
    QVERIFY(!framdrift->isVisible());
}

void TestTabellpakking::avbrytEndrerIngenting() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    const Kjoring k = kjorUtfor(inn, mrCancel);
    QCOMPARE(k.meldinger, QStringList());
    QCOMPARE(inn.avsluttet(), 0);
    QVERIFY(DM_Skjema->dbData.isOpen());
    QVERIFY(!DM_Skjema->dbDataRydd.isOpen());
    QVERIFY(!k.logg.first().startsWith(QStringLiteral("Pakker tabell")));
}

void TestTabellpakking::andreKlienter_data() {
    QTest::addColumn<QString>("navn");
    QTest::addColumn<int>("alder");
    QTest::addColumn<bool>("stoppes");
    QTest::newRow("annen klient kjører") << "annen-maskin_4711" << 0 << true;
    QTest::newRow("annen klient nettopp stille") << "annen-maskin_4711" << 100 << true;
    QTest::newRow("hjerteslag fra en død klient") << "annen-maskin_4711" << 600 << false;
    QTest::newRow("egen klient") << Heartbeat::clientName() << 0 << false;
}

void TestTabellpakking::andreKlienter() {
    QFETCH(QString, navn);
    QFETCH(int, alder);
    QFETCH(bool, stoppes);
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    skrivHjerteslag(s.folder(), navn, alder);
    QStringList logg;
    QStringList meldinger;
    const Pakkeresultat r = PakkTabeller(
        s.db(), s.folder(), {QStringLiteral("skole"), QStringLiteral("SkoleAr")},
        {[&](const QString& l) { logg << l; }, [&](const QString& m) { meldinger << m; }});
    QCOMPARE(r.stoppet(), stoppes);
    if (stoppes) {
        QCOMPARE(r.stoppetPaa, QStringLiteral("Skole"));
        QCOMPARE(r.pakket, QStringList());
        QCOMPARE(logg, QStringList{"Pakker tabell: Skole"});
        QCOMPARE(meldinger,
                 QStringList{"Kan ikke reindeksere databasen. Sjekk at ingen andre er innlogget "
                             "i OrvSkole og prøv igjen!\nStoppet på tabellen Skole"});
    } else {
        QCOMPARE(r.pakket, (QStringList{"Skole", "SkoleAr"}));
        QCOMPARE(meldinger, QStringList());
    }
}

void TestTabellpakking::laastTabellStopperKjoringen_data() {
    TestDb::addEngineRows();
}

void TestTabellpakking::laastTabellStopperKjoringen() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    inn.loggPaa();
    // Another connection is in the middle of a write to Klasse.
    Database annen;
    annen.open(inn.db().params());
    annen.begin();
    annen.exec(QStringLiteral("UPDATE Klasse SET KlasseNavn = KlasseNavn"));
    annen.exec(QStringLiteral("SELECT COUNT(*) FROM Klasse"));
    // SQLite locks the whole file: the first table stops the run. PostgreSQL locks the table.
    const QStringList tabeller = inn.db().tables();
    const QString stopp =
        engine == ServerKind::Local ? tabeller.first().toLower() : QStringLiteral("klasse");

    const Kjoring k = kjorUtfor(inn, mrOk);
    annen.rollback();
    QCOMPARE(k.meldinger.size(), 2);
    QVERIFY2(k.meldinger[0].startsWith(QStringLiteral("Kan ikke reindeksere databasen.")),
             qPrintable(k.meldinger[0]));
    QCOMPARE(k.meldinger[0].section(QStringLiteral("Stoppet på tabellen "), 1).toLower(), stopp);
    QCOMPARE(k.meldinger[1], kAvsluttes);
    QCOMPARE(inn.avsluttet(), 1);
    // The run went no further than the table it stopped on.
    QCOMPARE(k.logg.last().toLower(), QStringLiteral("pakker tabell: ") + stopp);
}

void TestTabellpakking::tomDatabase() {
    TestDb::Scratch s(ServerKind::Local);
    QStringList meldinger;
    const Pakkeresultat r = PakkTabeller(s.db(), s.folder(), s.db().tables(),
                                         {{}, [&](const QString& m) { meldinger << m; }});
    QVERIFY(!r.stoppet());
    QCOMPARE(r.pakket, QStringList());
    QCOMPARE(meldinger, QStringList());
}

namespace {

struct Setninger {
    int vakuum = 0;
    int reindeks = 0;
};

int tellSetning(unsigned, void* tilstand, void*, void* tekst) {
    auto* t = static_cast<Setninger*>(tilstand);
    const char* sql = static_cast<const char*>(tekst);
    if (std::strncmp(sql, "VACUUM", 6) == 0)
        ++t->vakuum;
    else if (std::strncmp(sql, "REINDEX", 7) == 0)
        ++t->reindeks;
    return 0;
}

} // namespace

// The file engine rewrites the whole file at a VACUUM: once per run, not once per table (94 s
// in place of 2.4 s on a 100 MB database); every table's indexes are still rebuilt, and the
// run reports each table done.
void TestTabellpakking::pakkerFilenEnGang() {
    TestDb::Scratch s(ServerKind::Local, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    db.exec(QStringLiteral("DELETE FROM Poststed"));
    Setninger telt;
    sqlite3* h = *static_cast<sqlite3* const*>(db.connection().driver()->handle().data());
    sqlite3_trace_v2(h, SQLITE_TRACE_STMT, tellSetning, &telt);
    const QStringList tabeller = db.tables();
    QList<std::pair<int, int>> framdrift;
    Pakkevarsler varsler;
    varsler.framdrift = [&](int ferdig, int av) { framdrift.append({ferdig, av}); };
    const Pakkeresultat r = PakkTabeller(db, s.folder(), tabeller, varsler);
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    QVERIFY(!r.stoppet());
    QCOMPARE(r.pakket.size(), tabeller.size());
    QCOMPARE(telt.vakuum, 1);
    QCOMPARE(telt.reindeks, tabeller.size());
    QCOMPARE(framdrift.size(), tabeller.size());
    QCOMPARE(framdrift.last(), std::make_pair(int(tabeller.size()), int(tabeller.size())));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Poststed")).toInt(), 0);
}

namespace {

// The files of a table's indexes on the server: a rebuilt index gets a new one.
QStringList indeksfiler(Database& db, const QString& tabell) {
    return TestDb::rowTexts(db,
                            QStringLiteral("SELECT c.relname, c.relfilenode FROM pg_index i JOIN "
                                           "pg_class c ON c.oid = i.indexrelid WHERE i.indrelid "
                                           "= to_regclass(?) ORDER BY c.relname"),
                            {tabell});
}

} // namespace

// The server writes each table anew once, and its indexes with it: no second rebuild of them
// after (52 s on the grades of a municipality).
void TestTabellpakking::tjenerenByggerHverTabellEnGang() {
    if (!TestDb::postgresConfigured())
        QSKIP("PostgreSQL er ikke satt opp");
    TestDb::Scratch s(ServerKind::Remote, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    db.exec(QStringLiteral("DELETE FROM Poststed"));
    const QStringList for_ = indeksfiler(db, QStringLiteral("poststed"));
    QVERIFY(!for_.isEmpty());
    QStringList setninger;
    Database::setTraceHook(
        [&](const QString& sql, qint64) { setninger << sql.section(u' ', 0, 1); });
    const QStringList tabeller = db.tables();
    const Pakkeresultat r = PakkTabeller(db, s.folder(), tabeller, {});
    Database::setTraceHook({});
    QVERIFY(!r.stoppet());
    QCOMPARE(setninger.count(QStringLiteral("VACUUM FULL")), tabeller.size());
    QCOMPARE(setninger.filter(QStringLiteral("REINDEX")), QStringList());
    const QStringList etter = indeksfiler(db, QStringLiteral("poststed"));
    QCOMPARE(etter.size(), for_.size());
    for (qsizetype i = 0; i < etter.size(); ++i)
        QVERIFY2(etter[i] != for_[i], qPrintable(etter[i]));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Poststed")).toInt(), 0);
}
