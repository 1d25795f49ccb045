/*
 * Checks that a save or delete through a Dataset is refused when another client has changed the
 * row since it was read, and that edits not in conflict still go through. Most tests build a
 * scratch database with two connected clients, let one write first, then let the other post or
 * remove and compare the outcome with what a plain query finds stored. The helpers turn a refusal
 * into its message, so one comparison covers success, refusal and other database errors. Further
 * tests apply the rule to a memory table, to a save that meets a held lock, and to four processes
 * counting at once. The tests run once for each engine row their data function adds.
 */
#include "TestLostUpdate.h"

#include "TestDb.h"
#include "TestMain.h"
#include "platform/data/Dataset.h"
#include "platform/db/CheckedUpdate.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSemaphore>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

SKOLE_TEST(TestLostUpdate);

namespace {

// Compared word for word with DbError::message(), so a change of the user-visible text must be
// made here too.
const QString kRefused =
    QStringLiteral("Raden er endret eller slettet av en annen bruker. Data leses inn på nytt.");

// The tests count on these two rows: Kari gets Id 1 with every column set, Ola gets Id 2 with NULL
// in all but the name. KlasseId is a Double so that a fraction such as 1.5 takes part in the
// comparison with the stored row.
void makeTable(Database& db) {
    db.createTable(TableDef{QStringLiteral("Elev"),
                            TableKind::User,
                            {{QStringLiteral("Id"), FieldType::AutoInc, 0, {}},
                             {QStringLiteral("Fornavn"), FieldType::Character, 20, {}},
                             {QStringLiteral("Født"), FieldType::Date, 0, {}},
                             {QStringLiteral("Sluttet"), FieldType::Logical, 0, {}},
                             {QStringLiteral("KlasseId"), FieldType::Double, 0, {}}},
                            {}});
    db.runScript(QStringLiteral(
        "INSERT INTO Elev (Fornavn, Født, Sluttet, KlasseId) VALUES ('Kari', '2015-03-01', "
        "FALSE, 1.5); INSERT INTO Elev (Fornavn) VALUES ('Ola')"));
}

// The order by Id puts Kari at row 0 and Ola at row 1. Tests edit right after this call without
// moving, and so work on Kari.
void openPupils(Dataset& ds, Database& db) {
    ds.setDatabase(&db);
    ds.setSql(QStringLiteral("SELECT * FROM Elev ORDER BY Id"));
    ds.setBaseTable(QStringLiteral("Elev"));
    ds.open();
}

// Reads past the datasets with a query of its own, so a test sees the stored value and not what a
// set holds in memory. The column name is put into the SQL text because a placeholder can only
// stand for a value; it is decoded as UTF-8 for names such as Født. Where no row has the id, the
// result is null.
QVariant stored(Database& db, const char* column, int id) {
    return db.scalar(
        QStringLiteral("SELECT %1 FROM Elev WHERE Id = ?").arg(QString::fromUtf8(column)), {id});
}

// Two clients: the scratch database and a second connection to the same database.
struct TwoClients {
    // The table must exist before either set opens. Both sets have read the rows before a test
    // changes anything, so each starts with the same picture and the first save makes the other's
    // outdated.
    explicit TwoClients(ServerKind engine) : s(engine) {
        makeTable(s.db());
        other.open(s.params());
        openPupils(mine, s.db());
        openPupils(theirs, other);
    }
    // Members are destroyed in reverse order, so both sets go before the connections they point
    // to, and the scratch database goes last. Keep it declared first.
    TestDb::Scratch s;
    Database other;
    Dataset mine{QStringLiteral("mine")};
    Dataset theirs{QStringLiteral("theirs")};
};

// Runs `write` and expects the refusal: its message, or `done` when nothing was refused.
QString refused(const std::function<void()>& write, const QString& done) {
    try {
        write();
    } catch (const DbError& e) {
        // Only RowChanged counts as a refusal. Any other database error comes back with a prefix
        // and its detail, so it matches neither kRefused nor `done`, and the failed comparison
        // prints the cause.
        if (e.kind() == DbError::Kind::RowChanged)
            return e.message();
        return QStringLiteral("other failure: ") + e.detail();
    }
    return done;
}

QString refusedPost(Dataset& ds) {
    return refused([&] { ds.post(); }, QStringLiteral("saved"));
}

// The rows as "Id:KlasseId:Sluttet", as a set shows them and as stored.
QString rowText(const QVariant& id, const QVariant& klasse, const QVariant& sluttet) {
    // Kari as first stored gives "1:1.5:0". NULL converts to 0 and false, so Ola gives "2:0:0".
    // Both sides of a comparison must be built here to get the same number format.
    return QStringLiteral("%1:%2:%3")
        .arg(id.toInt())
        .arg(klasse.toDouble())
        .arg(int(sluttet.toBool()));
}

QString shownRows(const Dataset& ds) {
    QStringList rows;
    for (int r = 0; r < ds.rowCount(); ++r)
        rows << rowText(ds.valueAt(r, QStringLiteral("Id")),
                        ds.valueAt(r, QStringLiteral("KlasseId")),
                        ds.valueAt(r, QStringLiteral("Sluttet")));
    return rows.join(u'/');
}

// Sorted by Id like the query in openPupils, so the text can be compared directly with shownRows.
QString storedRows(Database& db) {
    QSqlQuery q = db.exec(QStringLiteral("SELECT Id, KlasseId, Sluttet FROM Elev ORDER BY Id"));
    QStringList rows;
    while (q.next())
        rows << rowText(q.value(0), q.value(1), q.value(2));
    return rows.join(u'/');
}

QString refusedRemove(Dataset& ds) {
    return refused([&] { ds.remove(); }, QStringLiteral("deleted"));
}

} // namespace

void TestLostUpdate::sameFieldSecondSaveRefused_data() {
    TestDb::addEngineRows();
}

void TestLostUpdate::sameFieldSecondSaveRefused() {
    QFETCH_ENGINE(engine);
    TwoClients c(engine);
    // Both sets hold "Kari" at this point. The other client saves "Karianne", so the name that
    // `mine` read no longer matches the stored one when it posts "Kaja".
    c.theirs.setValue(QStringLiteral("Fornavn"), QStringLiteral("Karianne"));
    c.theirs.post();
    c.mine.setValue(QStringLiteral("Fornavn"), QStringLiteral("Kaja"));
    c.mine.setValue(QStringLiteral("KlasseId"), 7);
    QCOMPARE(refusedPost(c.mine), kRefused);
    // Nothing of the refused edit was written, and the row shows what is stored now.
    QCOMPARE(stored(c.s.db(), "Fornavn", 1).toString(), QStringLiteral("Karianne"));
    // KlasseId was not in conflict, yet 7 must not be stored: a refused post writes none of its
    // fields.
    QCOMPARE(stored(c.s.db(), "KlasseId", 1).toDouble(), 1.5);
    // The refusal ends the edit and reloads the set, so the user's own "Kaja" is gone and has to
    // be entered again.
    QVERIFY(!c.mine.isEditing());
    QCOMPARE(c.mine.text(QStringLiteral("Fornavn")), QStringLiteral("Karianne"));
    // Once reloaded, the same edit saves.
    c.mine.setValue(QStringLiteral("Fornavn"), QStringLiteral("Kaja"));
    c.mine.post();
    QCOMPARE(stored(c.s.db(), "Fornavn", 1).toString(), QStringLiteral("Kaja"));
    // The written form follows the program's.
    setDbMessagesNynorsk([] { return true; });
    // This set still holds its own "Karianne" while "Kaja" is now stored, so the save is refused,
    // this time with the Nynorsk text.
    c.theirs.setValue(QStringLiteral("Fornavn"), QStringLiteral("Kari"));
    QCOMPARE(refusedPost(c.theirs),
             QStringLiteral(
                 "Rada er endra eller sletta av ein annan brukar. Data blir lesne inn på nytt."));
    // Clears the choice of written form again, since the comparison further down expects the
    // Bokmål text in kRefused.
    setDbMessagesNynorsk({});
    // A change of case only is a change too, though the column compares without case.
    c.theirs.setValue(QStringLiteral("Fornavn"), QStringLiteral("KAJA"));
    c.theirs.post();
    // `mine` last saved "Kaja" and the stored name is now "KAJA". A check that ignored case would
    // find them equal and overwrite the other client's change.
    c.mine.setValue(QStringLiteral("Fornavn"), QStringLiteral("kaja-marie"));
    QCOMPARE(refusedPost(c.mine), kRefused);
    QCOMPARE(stored(c.s.db(), "Fornavn", 1).toString(), QStringLiteral("KAJA"));
}

void TestLostUpdate::differentFieldsBothSurvive_data() {
    TestDb::addEngineRows();
}

void TestLostUpdate::differentFieldsBothSurvive() {
    QFETCH_ENGINE(engine);
    TwoClients c(engine);
    c.theirs.setValue(QStringLiteral("Fornavn"), QStringLiteral("Karianne"));
    // Set before the other client posts, so this edit starts from the old row. It goes through
    // because a save checks and writes the fields it changed: writing the whole row would put
    // "Kari" back.
    c.mine.setValue(QStringLiteral("Sluttet"), true);
    c.theirs.post();
    c.mine.post();
    QCOMPARE(stored(c.s.db(), "Fornavn", 1).toString(), QStringLiteral("Karianne"));
    QCOMPARE(stored(c.s.db(), "Sluttet", 1).toBool(), true);
}

void TestLostUpdate::editOfDeletedRowRefused_data() {
    TestDb::addEngineRows();
}

void TestLostUpdate::editOfDeletedRowRefused() {
    QFETCH_ENGINE(engine);
    TwoClients c(engine);
    c.theirs.remove(); // Kari
    c.mine.setValue(QStringLiteral("Fornavn"), QStringLiteral("Kaja"));
    QCOMPARE(refusedPost(c.mine), kRefused);
    // One row left shows that the refused save did not insert Kari anew. The reloaded set then
    // holds Ola alone, who becomes the current row.
    QCOMPARE(c.s.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Elev")).toInt(), 1);
    QCOMPARE(c.mine.rowCount(), 1);
    QCOMPARE(c.mine.text(QStringLiteral("Fornavn")), QStringLiteral("Ola"));
}

void TestLostUpdate::deleteChecksRowAsRead_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<int>("row");        // 0 Kari (every column set), 1 Ola (NULLs), -1 a new row
    QTest::addColumn<bool>("ownSave");   // the user saved a change of the row before deleting it
    QTest::addColumn<QString>("theirs"); // what the other client did first
    QTest::addColumn<bool>("refused");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("as read: date, truth value, fraction") << 0 << false << QString() << false;
        row("as read: NULLs") << 1 << false << QString() << false;
        row("own save first") << 0 << true << QString() << false;
        row("own new row") << -1 << false << QString() << false;
        row("other column changed")
            << 0 << false << QStringLiteral("UPDATE Elev SET KlasseId = 2.75 WHERE Id = 1") << true;
        row("NULL filled in") << 1 << false
                              << QStringLiteral("UPDATE Elev SET Sluttet = TRUE WHERE Id = 2")
                              << true;
        // Has no WHERE, so it changes both rows. The user's own save of the name must not hide the
        // later change of Født: a delete compares columns the user never touched as well.
        row("changed after own save")
            << 0 << true << QStringLiteral("UPDATE Elev SET Født = '2015-03-02'") << true;
        row("already deleted") << 0 << false << QStringLiteral("DELETE FROM Elev WHERE Id = 1")
                               << true;
    });
}

// A row another client changed after it was read is not deleted: the user is told and sees the
// row as stored now.
void TestLostUpdate::deleteChecksRowAsRead() {
    QFETCH_ENGINE(engine);
    QFETCH(int, row);
    QFETCH(bool, ownSave);
    QFETCH(QString, theirs);
    QFETCH(bool, refused);
    TwoClients c(engine);
    if (row < 0) {
        c.mine.insert();
        c.mine.setValue(QStringLiteral("Fornavn"), QStringLiteral("Per"));
        c.mine.post();
    } else {
        c.mine.setCurrentRow(row);
    }
    // Taken before the delete, since afterwards another row is current. For a new row it is the
    // number the engine gave on post.
    const int id = c.mine.asInt(QStringLiteral("Id"));
    if (ownSave) {
        c.mine.setValue(QStringLiteral("Fornavn"), QStringLiteral("Kaja"));
        c.mine.post();
    }
    if (!theirs.isEmpty())
        c.other.exec(theirs);
    // Taken after the other client's change, so a difference found later can only come from the
    // delete. In the "already deleted" case it is "2:0:0" both before and after, which fits a
    // refusal.
    const QString before = storedRows(c.s.db());
    QCOMPARE(refusedRemove(c.mine), refused ? kRefused : QStringLiteral("deleted"));
    // Refused: nothing deleted, and the set shows what is stored now.
    QCOMPARE(storedRows(c.s.db()) == before, refused);
    if (!refused)
        QVERIFY(stored(c.s.db(), "Id", id).isNull());
    QCOMPARE(shownRows(c.mine), storedRows(c.s.db()));
}

void TestLostUpdate::nullAndTypedColumns_data() {
    TestDb::addEngineRows();
}

void TestLostUpdate::nullAndTypedColumns() {
    QFETCH_ENGINE(engine);
    TwoClients c(engine);
    // Values read as NULL, a date, a truth value and a fraction are found unchanged ...
    c.mine.setValue(QStringLiteral("Født"), QDate(2015, 3, 2));
    c.mine.setValue(QStringLiteral("Sluttet"), true);
    c.mine.setValue(QStringLiteral("KlasseId"), 2.25);
    c.mine.post();
    // A post leaves the current row where it is, so moving on once from Kari reaches Ola.
    c.mine.next(); // Ola: every column but the name NULL
    c.mine.setValue(QStringLiteral("Født"), QDate(2016, 1, 1));
    c.mine.setValue(QStringLiteral("Sluttet"), false);
    c.mine.setValue(QStringLiteral("KlasseId"), 3);
    c.mine.post();
    QCOMPARE(stored(c.s.db(), "Født", 1).toDate(), QDate(2015, 3, 2));
    QCOMPARE(stored(c.s.db(), "KlasseId", 2).toDouble(), 3.0);
    // A NULL another client read is no longer what is stored: refused.
    c.theirs.next();
    c.theirs.setValue(QStringLiteral("Født"), QDate(2017, 5, 5));
    QCOMPARE(refusedPost(c.theirs), kRefused);
    // Shows that the reload kept the user's place: Ola's date is 2016-01-01, while Kari's, the
    // first row, is 2015-03-02.
    QCOMPARE(c.theirs.asDate(QStringLiteral("Født")), QDate(2016, 1, 1));
    // Saved again from what was written, without a read in between: back to NULL.
    c.mine.setValue(QStringLiteral("Født"), QVariant());
    // The old values checked in this post are 2016-01-01 and 3, which the set kept from its own
    // last save. An empty QVariant stands for NULL.
    c.mine.setValue(QStringLiteral("KlasseId"), 3.5);
    c.mine.post();
    QVERIFY(stored(c.s.db(), "Født", 2).isNull());
    QCOMPARE(stored(c.s.db(), "KlasseId", 2).toDouble(), 3.5);
}

void TestLostUpdate::newRowEditedAgain_data() {
    TestDb::addEngineRows();
}

void TestLostUpdate::newRowEditedAgain() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    makeTable(s.db());
    s.db().exec(QStringLiteral("ALTER TABLE Elev ADD COLUMN Merknad VARCHAR(20) DEFAULT 'ny'"));
    // The column was added with plain SQL, so table information the Database already holds would
    // lack Merknad.
    s.db().forgetTableInfo();
    Dataset ds(QStringLiteral("elev"));
    openPupils(ds, s.db());
    ds.insert();
    ds.setValue(QStringLiteral("Fornavn"), QStringLiteral("Per"));
    ds.post();
    const int id = ds.asInt(QStringLiteral("Id"));
    // The row as stored holds the column's default, not the NULL the new row showed.
    ds.setValue(QStringLiteral("Merknad"), QStringLiteral("flyttet"));
    ds.post();
    QCOMPARE(stored(s.db(), "Merknad", id).toString(), QStringLiteral("flyttet"));

    // A key the engine does not number (a post code) is written as typed and kept.
    s.db().createTable(TableDef{QStringLiteral("Sted"),
                                TableKind::Reference,
                                {{QStringLiteral("Postnr"), FieldType::Character, 4, {}},
                                 {QStringLiteral("Poststed"), FieldType::Character, 30, {}}},
                                {}});
    Dataset steder(QStringLiteral("steder"));
    steder.setDatabase(&s.db());
    steder.setSql(QStringLiteral("SELECT * FROM Sted"));
    steder.setBaseTable(QStringLiteral("Sted"));
    // The other sets in these tests use Id and name no key; here the key is a text column the user
    // fills in.
    steder.setKeyField(QStringLiteral("Postnr"));
    steder.open();
    steder.insert();
    steder.setValue(QStringLiteral("Postnr"), QStringLiteral("9990"));
    steder.setValue(QStringLiteral("Poststed"), QStringLiteral("Båtsfjord"));
    steder.post();
    QCOMPARE(steder.text(QStringLiteral("Postnr")), QStringLiteral("9990"));
    steder.setValue(QStringLiteral("Poststed"), QStringLiteral("BÅTSFJORD"));
    steder.post();
    QCOMPARE(
        s.db().scalar(QStringLiteral("SELECT Poststed FROM Sted WHERE Postnr = '9990'")).toString(),
        QStringLiteral("BÅTSFJORD"));
}

void TestLostUpdate::memoryTableHookSameRule_data() {
    TestDb::addEngineRows();
}

void TestLostUpdate::memoryTableHookSameRule() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    makeTable(s.db());
    Database& db = s.db();
    // A memory table that writes its rows to Elev itself, and reads them back on failure.
    Dataset mem(QStringLiteral("mem"));
    // The set gets its fields directly, with no SQL or base table, so a change reaches Elev only
    // through the hook set below.
    mem.defineFields({{QStringLiteral("Id"), FieldType::Integer, 0, {}},
                      {QStringLiteral("Fornavn"), FieldType::Memo, 0, {}}});
    int reloads = 0;
    auto fill = [&](Dataset& ds) {
        ++reloads;
        // Rows are filled in with the same insert and post as a user's edit. The loading flag
        // marks them as read from the database, so filling must stay between the two setLoading
        // calls.
        ds.setLoading(true);
        ds.open();
        QSqlQuery q = db.exec(QStringLiteral("SELECT Id, Fornavn FROM Elev ORDER BY Id"));
        while (q.next()) {
            ds.insert();
            ds.setValue(QStringLiteral("Id"), q.value(0));
            ds.setValue(QStringLiteral("Fornavn"), q.value(1));
            ds.post();
        }
        ds.setLoading(false);
        ds.first();
    };
    mem.setReload(fill);
    mem.setBeforePost([&](Dataset& ds) {
        // Takes the table, key column and key value, then each column with its old and new value.
        // In the second save below the old value is "Kaja" but "Karianne" is stored, so it throws,
        // and the exception leaves through post().
        updateOrRefuse(db, QStringLiteral("Elev"), QStringLiteral("Id"), ds.value("Id"),
                       {{QStringLiteral("Fornavn"), ds.oldValue("Fornavn"), ds.value("Fornavn")}});
    });
    fill(mem);
    mem.setValue(QStringLiteral("Fornavn"), QStringLiteral("Kaja"));
    mem.post();
    QCOMPARE(stored(db, "Fornavn", 1).toString(), QStringLiteral("Kaja"));
    db.exec(QStringLiteral("UPDATE Elev SET Fornavn = 'Karianne' WHERE Id = 1"));
    mem.setValue(QStringLiteral("Fornavn"), QStringLiteral("Kine"));
    QCOMPARE(refusedPost(mem), kRefused);
    QCOMPARE(stored(db, "Fornavn", 1).toString(), QStringLiteral("Karianne"));
    // One is the direct call to fill, the other follows the refused save. The save that went
    // through must not reload.
    QCOMPARE(reloads, 2);
    QCOMPARE(mem.text(QStringLiteral("Fornavn")), QStringLiteral("Karianne"));
}

void TestLostUpdate::saveWaitsForWriter_data() {
    TestDb::addEngineRows();
}

// Another client holds the write lock (of the row, on PostgreSQL) longer than the normal wait:
// an interactive save waits for it instead of failing with "Databasen er opptatt".
void TestLostUpdate::saveWaitsForWriter() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    makeTable(s.db());
    Dataset ds(QStringLiteral("elev"));
    openPupils(ds, s.db());
    const ConnectionParams params = s.params();
    QSemaphore locked;
    std::unique_ptr<QThread> writer(QThread::create([&] {
        // The connection is opened inside the thread because Qt allows a database connection to be
        // used only from the thread that created it.
        Database other;
        other.open(params);
        Transaction t(other);
        other.exec(QStringLiteral("UPDATE Elev SET KlasseId = 9 WHERE Id = 1"));
        locked.release();
        QThread::msleep(Database::kNormalLockWaitMs + 1500);
        t.commit();
    }));
    writer->start();
    // Waits until the writer's UPDATE has run, so the save below is sure to meet the lock. The
    // timer starts a little after the writer's sleep does; the extra 1500 ms there makes up for
    // it.
    locked.acquire();
    QElapsedTimer waited;
    waited.start();
    ds.setValue(QStringLiteral("Fornavn"), QStringLiteral("Karianne"));
    ds.post();
    QVERIFY(waited.elapsed() > Database::kNormalLockWaitMs);
    // The thread must have ended before its QThread object is destroyed.
    writer->wait();
    QCOMPARE(stored(s.db(), "Fornavn", 1).toString(), QStringLiteral("Karianne"));
    // Both changes are kept: the save waited for the writer's commit and then wrote only the name.
    QCOMPARE(stored(s.db(), "KlasseId", 1).toDouble(), 9.0);
}

void TestLostUpdate::fourProcessCounter_data() {
    TestDb::addEngineRows();
}

// Four clients read, add one and save 200 times each. Every save either lands or is reported
// as refused: the counter ends at the number of saves that landed.
void TestLostUpdate::fourProcessCounter() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    s.db().createTable(TableDef{QStringLiteral("Teller"),
                                TableKind::User,
                                {{QStringLiteral("Id"), FieldType::AutoInc, 0, {}},
                                 {QStringLiteral("Verdi"), FieldType::Integer, 0, {}}},
                                {}});
    s.db().exec(QStringLiteral("INSERT INTO Teller (Verdi) VALUES (0)"));
    constexpr int kClients = 4;
    constexpr int kRuns = 200;
    const ConnectionParams& p = s.params();
    // The client program reads its arguments by position: the mode, then the data folder or the
    // host, port, database and user, and last the number of runs.
    QStringList args = engine == ServerKind::Local
                           ? QStringList{QStringLiteral("local"), p.dataFolder}
                           : QStringList{QStringLiteral("remote"), p.host, QString::number(p.port),
                                         p.database, p.user};
    args << QString::number(kRuns);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Passed through the environment because a process's arguments can show up in process
    // listings.
    env.insert(QStringLiteral("SKOLE_COUNTER_PASSWORD"), p.password);
    std::vector<std::unique_ptr<QProcess>> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(std::make_unique<QProcess>());
        clients.back()->setProcessEnvironment(env);
        // All are started before any is waited for, so that they compete for the same row.
        clients.back()->start(QStringLiteral(SKOLE_COUNTER_CLIENT), args);
    }
    int landed = 0, refused = 0;
    for (auto& c : clients) {
        // Allows ten minutes for each client. A non-zero exit fails the test with what the client
        // wrote to its error output.
        QVERIFY(c->waitForFinished(600000));
        QVERIFY2(c->exitCode() == 0, c->readAllStandardError().constData());
        // A client prints two numbers with one space between them: saves that landed, then saves
        // refused.
        const QStringList counts = QString::fromUtf8(c->readAllStandardOutput()).split(u' ');
        QCOMPARE(counts.size(), 2);
        landed += counts[0].toInt();
        refused += counts[1].toInt();
    }
    qInfo("saved %d, refused %d", landed, refused);
    QCOMPARE(landed + refused, kClients * kRuns);
    // The counter starts at 0 and each landed save adds one. If 650 of the 800 land and 150 are
    // refused, it must read 650; a lower value means one save overwrote another unnoticed.
    QCOMPARE(s.db().scalar(QStringLiteral("SELECT Verdi FROM Teller")).toInt(), landed);
}
