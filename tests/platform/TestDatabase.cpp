#include "TestDatabase.h"
#include "Motorfeil.h"

#include "TestDb.h"
#include "TestMain.h"
#include "Ventetak.h"
#include "platform/db/BulkInsert.h"
#include "platform/db/BulkUpdate.h"
#include "platform/db/ColumnTools.h"
#include "platform/db/DescribeTables.h"
#include "platform/db/Dialect.h"
#include "platform/db/WrittenRows.h"

#include <QSqlQuery>
#include <QTest>

SKOLE_TEST(TestDatabase);

namespace {

TableDef personTable() {
    return TableDef{QStringLiteral("Person"),
                    TableKind::User,
                    {{QStringLiteral("Id"), FieldType::AutoInc, 0, {}},
                     {QStringLiteral("Navn"), FieldType::Character, 10, {}},
                     {QStringLiteral("Merknad"), FieldType::Memo, 0, {}},
                     {QStringLiteral("KlasseId"), FieldType::Double, 0, {}}},
                    {{QStringLiteral("ID"), {QStringLiteral("Id")}, true, {}},
                     {QStringLiteral("NAVN"), {QStringLiteral("Navn")}, false, {}}}};
}

void insertNames(Database& db, const QStringList& names) {
    QVector<QVariantList> rows;
    for (const QString& n : names)
        rows << QVariantList{n};
    db.execMany(QStringLiteral("INSERT INTO Person (Navn) VALUES (?)"), rows);
}

QStringList column(QSqlQuery q) {
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    return out;
}

int count(Database& db, const QString& table) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

} // namespace

void TestDatabase::norwegianOrderAndSearch_data() {
    TestDb::addEngineRows();
}

void TestDatabase::norwegianOrderAndSearch() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(personTable());
    insertNames(db, {"Zahl", "Ærø", "Øvre", "Åse", "Aase", "anne", "Anne", "System"});

    QStringList order = column(db.exec(QStringLiteral("SELECT Navn FROM Person ORDER BY Navn")));
    // "anne" and "Anne" are equal: either order is right.
    QCOMPARE(order.mid(1, 2).join(u',').toLower(), QStringLiteral("anne,anne"));
    order.removeAt(2);
    order.removeAt(1);
    QCOMPARE(order, (QStringList{"Aase", "System", "Zahl", "Ærø", "Øvre", "Åse"}));

    QCOMPARE(column(db.exec(QStringLiteral("SELECT Navn FROM Person WHERE Navn = 'system'"))),
             QStringList{"System"});
    QCOMPARE(column(db.exec(QStringLiteral("SELECT Navn FROM Person WHERE Navn = ?"),
                            {QStringLiteral("SYSTEM")})),
             QStringList{"System"});
    QCOMPARE(column(db.exec(QStringLiteral("SELECT Navn FROM Person WHERE Navn = ?"),
                            {QStringLiteral("åse")})),
             QStringList{"Åse"});
    QCOMPARE(column(db.exec(QStringLiteral("SELECT Navn FROM Person WHERE Navn LIKE ? "
                                           "ORDER BY Navn"),
                            {QStringLiteral("%ø%")})),
             (QStringList{"Ærø", "Øvre"}));
    QCOMPARE(column(db.exec(QStringLiteral("SELECT Navn FROM Person WHERE Navn LIKE 'sys%'"))),
             QStringList{"System"});
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT upper(Navn) FROM Person WHERE Navn = 'ærø'")).toString(),
        QStringLiteral("ÆRØ"));
    QCOMPARE(
        db.scalar(QStringLiteral("SELECT lower(Navn) FROM Person WHERE Navn = 'ØVRE'")).toString(),
        QStringLiteral("øvre"));
    // An expression keeps the order when it names the collation.
    QCOMPARE(column(db.exec(QStringLiteral(
                 "SELECT Navn FROM Person WHERE Navn IN ('Åse', 'Zahl', 'Ærø') ORDER BY "
                 "lower(Navn) COLLATE norsk"))),
             (QStringList{"Zahl", "Ærø", "Åse"}));
}

void TestDatabase::namesFoundHoweverWritten_data() {
    TestDb::addEngineRows();
}

// A name is stored composed however it came ("A" and a ring above from a file or a paste is
// "Å"), and = and LIKE find it by the name as typed, in any case, an apostrophe after a K too.
void TestDatabase::namesFoundHoweverWritten() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(personTable());
    insertNames(db, {"A\u030Asen", "K'Naan", "Quist", "Kaur"});
    const QStringList utf8{QStringLiteral("Åsen"), QStringLiteral("K'Naan"),
                           QStringLiteral("Quist"), QStringLiteral("Kaur")};
    QCOMPARE(column(db.exec(QStringLiteral("SELECT Navn FROM Person ORDER BY Id"))), utf8);
    QCOMPARE(column(db.exec(QStringLiteral("SELECT Navn FROM Person ORDER BY Navn"))),
             (QStringList{"K'Naan", "Kaur", "Quist", "Åsen"}));
    const std::pair<const char*, const char*> searches[] = {
        {"Navn = ?", "åsen"},   {"Navn = ?", "A\u030ASEN"}, {"Navn LIKE ?", "å%"},
        {"Navn = ?", "k'naan"}, {"Navn LIKE ?", "K'N%"},    {"Navn LIKE ?", "k'%"}};
    for (const auto& [condition, typed] : searches)
        QVERIFY2(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Person WHERE %1")
                               .arg(QString::fromUtf8(condition)),
                           {QString::fromUtf8(typed)})
                         .toInt() == 1,
                 typed);
    // Stored earlier by a program that kept the decomposed form: composed by the dialect's
    // expression, only where it is not composed already.
    db.exec(QStringLiteral("UPDATE Person SET Navn = 'Bra\u030Aten' WHERE Navn = 'Quist'"));
    const QString stale = QStringLiteral("SELECT COUNT(*) FROM Person WHERE %1")
                              .arg(db.dialect().notNfcCondition(QStringLiteral("Navn")));
    QCOMPARE(db.scalar(stale).toInt(), 1);
    // The question a whole table is asked finds it in any of its text columns, the last too.
    const QString staleInAny = QStringLiteral("SELECT COUNT(*) FROM Person WHERE %1")
                                   .arg(db.dialect().anyNotNfcCondition(
                                       {QStringLiteral("Merknad"), QStringLiteral("Navn")}));
    QCOMPARE(db.scalar(staleInAny).toInt(), 1);
    db.exec(QStringLiteral("UPDATE Person SET Navn = %1 WHERE %2")
                .arg(db.dialect().nfcExpression(QStringLiteral("Navn")),
                     db.dialect().notNfcCondition(QStringLiteral("Navn"))));
    QCOMPARE(db.scalar(stale).toInt(), 0);
    QCOMPARE(db.scalar(staleInAny).toInt(), 0);
    QCOMPARE(db.scalar(QStringLiteral("SELECT Id FROM Person WHERE Navn = ?"),
                       {QStringLiteral("bråten")})
                 .toInt(),
             3);
}

void TestDatabase::overWidthIsRefused_data() {
    TestDb::addEngineRows();
}

// The message names the field as the catalogue spells it, on both engines (PostgreSQL's own
// message names only the width), whether the value was inserted or updated.
void TestDatabase::overWidthIsRefused() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    const TableDef person = personTable();
    s.db().createTable(person);
    Database::setCatalogue([&](const QString& t) {
        return t.compare(person.name, Qt::CaseInsensitive) == 0 ? &person : nullptr;
    });
    insertNames(s.db(), {"ØØØØØØØØØØ"}); // ten letters fit, whatever their bytes
    const std::pair<const char*, QVariantList> writes[] = {
        {"INSERT INTO Person (Merknad, Navn) VALUES (?, ?)", {"ellevetegn!", "Elleve tegn"}},
        {"UPDATE Person SET Merknad = ?, Navn = ? WHERE Id = ?", {"kort", "Elleve tegn", 1}},
        {"INSERT INTO PERSON (MERKNAD, NAVN) VALUES (?, ?)", {"x", "Elleve tegn"}},
    };
    for (const auto& [sql, values] : writes) {
        try {
            s.db().exec(QString::fromUtf8(sql), values);
            QFAIL("an over-long value was stored");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::TooLong);
            QCOMPARE(e.message(), QStringLiteral("Teksten er for lang for feltet Navn."));
        }
    }
    Database::setCatalogue({});
    QCOMPARE(count(s.db(), QStringLiteral("Person")), 1);
    QCOMPARE(s.db().scalar(QStringLiteral("SELECT Navn FROM Person")).toString(),
             QStringLiteral("ØØØØØØØØØØ"));
}

void TestDatabase::transactionRollsBackUnlessCommitted_data() {
    TestDb::addEngineRows();
}

void TestDatabase::transactionRollsBackUnlessCommitted() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(personTable());
    {
        Transaction outer(db);
        insertNames(db, {"Per"});
        {
            Transaction inner(db);
            insertNames(db, {"Pål"});
        } // not committed: only the inner insert goes
        outer.commit();
    }
    QCOMPARE(column(db.exec(QStringLiteral("SELECT Navn FROM Person"))), QStringList{"Per"});
    {
        Transaction t(db);
        insertNames(db, {"Espen"});
    }
    QCOMPARE(count(db, QStringLiteral("Person")), 1);
    QCOMPARE(db.transactionDepth(), 0);
}

void TestDatabase::commitAfterFailedStatement_data() {
    TestDb::addEngineRows();
}

// A failure caught inside a transaction: where it spoils the transaction (PostgreSQL) the commit
// says nothing was stored instead of seeming to succeed; a failure undone with its savepoint
// spoils nothing.
void TestDatabase::commitAfterFailedStatement() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(personTable());
    const auto feil = [&db] {
        try {
            db.exec(QStringLiteral("INSERT INTO Mangler (X) VALUES (1)"));
        } catch (const DbError&) {
        }
    };
    {
        Transaction t(db);
        insertNames(db, {"Per"});
        feil();
        if (db.dialect().failureAbortsTransaction()) {
            QVERIFY_THROWS_EXCEPTION(DbError, t.commit());
            QCOMPARE(count(db, QStringLiteral("Person")), 0);
        } else {
            t.commit();
            QCOMPARE(count(db, QStringLiteral("Person")), 1);
        }
    }
    QCOMPARE(db.transactionDepth(), 0);
    db.exec(QStringLiteral("DELETE FROM Person"));
    {
        Transaction t(db);
        insertNames(db, {"Pål"});
        {
            Transaction forsok(db);
            feil();
        }
        t.commit();
    }
    QCOMPARE(column(db.exec(QStringLiteral("SELECT Navn FROM Person"))), QStringList{"Pål"});
}

void TestDatabase::engineFailureInsideTransaction_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("dropConnection");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) { row("full disk") << false; });
    QTest::newRow("postgresql: connection ended") << ServerKind::Remote << true;
}

// A full disk (SQLite rolls the whole transaction back by itself) or a connection the server
// ends: the failure is told in Norwegian with its own kind, nothing later of the same unit of
// work is stored (not on its own, not in a savepoint, not by the commit), and once the fault is
// gone the next transaction works on the same Database.
void TestDatabase::engineFailureInsideTransaction() {
    QFETCH_ENGINE(engine);
    QFETCH(bool, dropConnection);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(personTable());
    insertNames(db, {"Før"});
    const DbError::Kind expected =
        dropConnection ? DbError::Kind::ConnectionLost : DbError::Kind::DiskFull;
    {
        Transaction t(db);
        insertNames(db, {"Per"});
        if (dropConnection)
            Motorfeil::kuttForbindelsen(db);
        else
            Motorfeil::fyllDisken(db, {QStringLiteral("Person")});
        try {
            // Large enough to need new pages.
            db.exec(QStringLiteral("INSERT INTO Person (Navn, Merknad) VALUES ('Stor', ?)"),
                    {QString(200000, u'x')});
            QFAIL("the write went through");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), expected);
            QVERIFY2(e.message().startsWith(dropConnection ? QStringLiteral("Forbindelsen")
                                                           : QStringLiteral("Det er ikke mer")),
                     qPrintable(e.message()));
        }
        QVERIFY_THROWS_EXCEPTION(DbError, insertNames(db, {"Pål"}));
        QVERIFY_THROWS_EXCEPTION(DbError, Transaction{db});
        QVERIFY_THROWS_EXCEPTION(DbError, t.commit());
    }
    QCOMPARE(db.transactionDepth(), 0);
    if (!dropConnection)
        Motorfeil::frigjorDisken(db, {QStringLiteral("Person")});
    QCOMPARE(column(db.exec(QStringLiteral("SELECT Navn FROM Person"))), QStringList{"Før"});
    {
        Transaction t(db);
        insertNames(db, {"Etter"});
        t.commit();
    }
    QCOMPARE(count(db, QStringLiteral("Person")), 2);
}

void TestDatabase::readOnlyDatabaseIsTold_data() {
    TestDb::addEngineRows();
}

void TestDatabase::readOnlyDatabaseIsTold() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(personTable());
    db.exec(engine == ServerKind::Local ? QStringLiteral("PRAGMA query_only = 1")
                                        : QStringLiteral("SET default_transaction_read_only = on"));
    try {
        insertNames(db, {"Per"});
        QFAIL("the write went through");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::ReadOnly);
        QVERIFY2(e.message().startsWith(QStringLiteral("Databasen kan ikke skrives til")),
                 qPrintable(e.message()));
        QVERIFY(!e.detail().isEmpty()); // the engine's words, for the log
    }
}

void TestDatabase::scriptRunsEveryStatement_data() {
    TestDb::addEngineRows();
}

void TestDatabase::scriptRunsEveryStatement() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(personTable());
    db.runScript(QStringLiteral("INSERT INTO Person (Navn) VALUES ('a;b');\n"
                                "-- a comment; with a semicolon\n"
                                "INSERT INTO Person (Navn) VALUES ('it''s');\n"
                                "UPDATE Person SET KlasseId = 1;"));
    QCOMPARE(column(db.exec(QStringLiteral("SELECT Navn FROM Person ORDER BY Id"))),
             (QStringList{"a;b", "it's"}));
    QCOMPARE(db.scalar(QStringLiteral("SELECT SUM(KlasseId) FROM Person")).toInt(), 2);
    // A failing statement stops the script; those before it stay.
    QVERIFY(!ColumnTools::runSql(db, QStringLiteral("DELETE FROM Person WHERE Id = 1; "
                                                    "INSERT INTO Ukjent VALUES (1)")));
    QCOMPARE(count(db, QStringLiteral("Person")), 1);
    QVERIFY(ColumnTools::runSql(db, QStringLiteral("DELETE FROM Person")));
    QVERIFY(db.isOpen());
    QCOMPARE(count(db, QStringLiteral("Person")), 0);
}

void TestDatabase::newRowIdAndNumericJoin_data() {
    TestDb::addEngineRows();
}

void TestDatabase::newRowIdAndNumericJoin() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(personTable());
    db.createTable(TableDef{QStringLiteral("Klasse"),
                            TableKind::User,
                            {{QStringLiteral("Id"), FieldType::AutoInc, 0, {}},
                             {QStringLiteral("KlasseNavn"), FieldType::Character, 25, {}}},
                            {}});
    const qint64 k1 = db.insertReturningId(
        QStringLiteral("INSERT INTO Klasse (KlasseNavn) VALUES (?) RETURNING Id"), {"1A"});
    const qint64 k2 = db.insertReturningId(
        QStringLiteral("INSERT INTO Klasse (KlasseNavn) VALUES (?) RETURNING Id"), {"1B"});
    QVERIFY(k1 > 0);
    QCOMPARE(k2, k1 + 1);
    // A double reference holding a whole number joins an integer id.
    db.exec(QStringLiteral("INSERT INTO Person (Navn, KlasseId) VALUES (?, ?)"),
            {"Kari", double(k2)});
    db.exec(QStringLiteral("INSERT INTO Person (Navn, KlasseId) VALUES (?, ?)"), {"Ola", 0.0});
    QCOMPARE(column(db.exec(QStringLiteral("SELECT k.KlasseNavn FROM Person p JOIN Klasse k ON "
                                           "k.Id = p.KlasseId"))),
             QStringList{"1B"});
    // Explicit ids are kept and the next engine-assigned id follows them.
    db.exec(QStringLiteral("INSERT INTO Klasse (Id, KlasseNavn) VALUES (40, '9C')"));
    db.dialect().resetIdentity(db, db.describeTable(QStringLiteral("Klasse")));
    QCOMPARE(db.insertReturningId(
                 QStringLiteral("INSERT INTO Klasse (KlasseNavn) VALUES ('10A') RETURNING Id")),
             qint64(41));
}

void TestDatabase::addColumnIsIdempotent_data() {
    TestDb::addEngineRows();
}

void TestDatabase::addColumnIsIdempotent() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(personTable());
    insertNames(db, {"Kari"});
    const FieldDef epost{QStringLiteral("Epost"), FieldType::Character, 100, {}};
    QVERIFY(ColumnTools::addColumn(db, QStringLiteral("Person"), epost, true));
    const TableDef after = db.describeTable(QStringLiteral("Person"));
    QCOMPARE(after.fields.size(), 5);
    QVERIFY(after.field(QStringLiteral("EPOST")));
    QCOMPARE(after.field(QStringLiteral("Epost"))->width, 100);
    QVERIFY(after.index(QStringLiteral("EPOST")));

    // Again, in another letter case and with other settings: nothing changes.
    const FieldDef again{QStringLiteral("EPOST"), FieldType::Memo, 0, {}};
    QVERIFY(!ColumnTools::addColumn(db, QStringLiteral("person"), again, true, true));
    const TableDef second = db.describeTable(QStringLiteral("Person"));
    QCOMPARE(second.fields.size(), after.fields.size());
    QCOMPARE(second.indexes.size(), after.indexes.size());
    QCOMPARE(second.field(QStringLiteral("Epost"))->type, FieldType::Character);
    QCOMPARE(count(db, QStringLiteral("Person")), 1);
}

void TestDatabase::widenKeepsRowsAndIndexes_data() {
    TestDb::addEngineRows();
}

void TestDatabase::widenKeepsRowsAndIndexes() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(personTable());
    insertNames(db, {"Kari", "Åse", "Ola"});
    db.exec(QStringLiteral("DELETE FROM Person WHERE Navn = 'Ola'"));
    const TableDef before = db.describeTable(QStringLiteral("Person"));

    ColumnTools::changeColumn(db, QStringLiteral("Person"),
                              {QStringLiteral("Navn"), FieldType::Character, 45, {}});
    const TableDef after = db.describeTable(QStringLiteral("Person"));
    QCOMPARE(after.field(QStringLiteral("Navn"))->width, 45);
    QCOMPARE(after.fields.size(), before.fields.size());
    QCOMPARE(after.indexes.size(), before.indexes.size());
    QVERIFY(after.index(QStringLiteral("NAVN")));
    QCOMPARE(column(db.exec(QStringLiteral("SELECT Navn FROM Person ORDER BY Navn"))),
             (QStringList{"Kari", "Åse"}));
    insertNames(db, {QString(45, u'x')});
    QVERIFY_THROWS_EXCEPTION(DbError, insertNames(db, {QString(46, u'x')}));
    // Ids go on after the highest ever given, also the deleted one.
    QCOMPARE(db.insertReturningId(
                 QStringLiteral("INSERT INTO Person (Navn) VALUES ('Ny') RETURNING Id")),
             qint64(5));

    // Narrowing below a stored value fails as a whole and keeps the table as it was.
    QVERIFY_THROWS_EXCEPTION(
        DbError, ColumnTools::changeColumn(db, QStringLiteral("Person"),
                                           {QStringLiteral("Navn"), FieldType::Character, 3, {}}));
    QCOMPARE(db.describeTable(QStringLiteral("Person")).field(QStringLiteral("Navn"))->width, 45);
    QCOMPARE(count(db, QStringLiteral("Person")), 4);
}

void TestDatabase::dropColumn_data() {
    TestDb::addEngineRows();
}

void TestDatabase::dropColumn() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(personTable());
    insertNames(db, {"Kari"});
    ColumnTools::dropColumn(db, QStringLiteral("Person"), QStringLiteral("navn"));
    const TableDef after = db.describeTable(QStringLiteral("Person"));
    QVERIFY(!after.field(QStringLiteral("Navn")));
    QVERIFY(!after.index(QStringLiteral("NAVN")));
    QVERIFY(after.index(QStringLiteral("ID")));
    QCOMPARE(count(db, QStringLiteral("Person")), 1);
}

void TestDatabase::statisticsOfOwnTablesOnly_data() {
    TestDb::addEngineRows();
}

// The planner's statistics are gathered for the database's own tables; on PostgreSQL never for
// the server's catalogues, which only a superuser may analyse (everyone else got one warning
// per catalogue at every start).
void TestDatabase::statisticsOfOwnTablesOnly() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(personTable());
    insertNames(db, {"Kari", "Ola", "Per"});
    if (engine == ServerKind::Local) {
        QVERIFY(db.updateStatistics());
        QVERIFY(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'Person'"))
                    .toInt() > 0);
        return;
    }
    const auto analysert = [&](const char* visning, const char* tabell) {
        db.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
        return db
            .scalar(QStringLiteral("SELECT last_analyze FROM %1 WHERE relname = ?")
                        .arg(QString::fromUtf8(visning)),
                    {QString::fromUtf8(tabell)})
            .toDateTime();
    };
    const QDateTime katalogFor = analysert("pg_stat_sys_tables", "pg_class");
    QStringList kjort;
    Database::setTraceHook([&](const QString& sql, qint64) { kjort << sql; });
    const bool ok = db.updateStatistics();
    Database::setTraceHook({});
    QVERIFY(ok);
    QCOMPARE(kjort.filter(QStringLiteral("ANALYZE"), Qt::CaseInsensitive),
             QStringList{"ANALYZE person"});
    QTRY_VERIFY_WITH_TIMEOUT(analysert("pg_stat_user_tables", "person").isValid(), Ventetak::kMs);
    QCOMPARE(analysert("pg_stat_sys_tables", "pg_class"), katalogFor);
}

void TestDatabase::statisticsOfWrittenTables_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("tabell");
    QTest::addColumn<QString>("skriving");
    QTest::addColumn<int>("rader");
    QTest::addColumn<bool>("analyseres");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("få nye rader i en kjent tabell") << "Person"
                                              << "INSERT" << 20 << false;
        rad("mange nye rader") << "Person"
                               << "INSERT" << 200 << true;
        rad("mange endrede rader") << "Person"
                                   << "UPDATE" << 200 << true;
        rad("mange slettede rader") << "Person"
                                    << "DELETE" << 200 << true;
        rad("tabell uten statistikk") << "Gruppe"
                                      << "INSERT" << 60 << true;
        rad("ingenting skrevet") << "Person"
                                 << "INSERT" << 0 << false;
    });
}

// After a long write the planner's statistics are refreshed on PostgreSQL only for the tables
// the write changed by enough rows to alter a plan (a few rows more in a table of millions do
// not pay for sampling it again); SQLite's bounded analysis of the whole file runs as before.
void TestDatabase::statisticsOfWrittenTables() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, tabell);
    QFETCH(QString, skriving);
    QFETCH(int, rader);
    QFETCH(bool, analyseres);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    const auto fyll = [&](const QString& navn, int antall) {
        QVector<QVariantList> nye;
        for (int i = 0; i < antall; ++i)
            nye << QVariantList{QStringLiteral("N%1").arg(i)};
        db.execMany(QStringLiteral("INSERT INTO %1 (Navn) VALUES (?)").arg(navn), nye);
    };
    TableDef gruppe = personTable();
    gruppe.name = QStringLiteral("Gruppe");
    db.createTable(personTable());
    db.createTable(gruppe);
    fyll(QStringLiteral("Person"), 1000);
    db.exec(engine == ServerKind::Remote ? QStringLiteral("ANALYZE Person")
                                         : QStringLiteral("ANALYZE"));

    Transaction t(db);
    const WrittenRows vedStart = rowsWritten(db);
    if (skriving == u"INSERT")
        fyll(tabell, rader);
    else if (skriving == u"UPDATE")
        db.exec(QStringLiteral("UPDATE %1 SET Merknad = 'x' WHERE Id <= ?").arg(tabell), {rader});
    else
        db.exec(QStringLiteral("DELETE FROM %1 WHERE Id <= ?").arg(tabell), {rader});
    const WrittenRows skrevet = rowsWritten(db, vedStart);
    t.commit();

    QStringList kjort;
    Database::setTraceHook([&](const QString& sql, qint64) { kjort << sql; });
    const bool ok = updateStatistics(db, skrevet);
    Database::setTraceHook({});
    QVERIFY(ok);
    const QStringList analyse = kjort.filter(QStringLiteral("ANALYZE"), Qt::CaseInsensitive);
    if (engine == ServerKind::Local) {
        QVERIFY(kjort.contains(QStringLiteral("PRAGMA analysis_limit = 1000")));
        QCOMPARE(analyse, QStringList{"ANALYZE"});
        // A writer that names the tables it wrote has only those analysed.
        kjort.clear();
        Database::setTraceHook([&](const QString& sql, qint64) { kjort << sql; });
        QVERIFY(updateStatistics(db, {{tabell, rader}, {QStringLiteral("Ingen"), 0}}));
        Database::setTraceHook({});
        QCOMPARE(kjort.filter(QStringLiteral("ANALYZE"), Qt::CaseInsensitive),
                 rader > 0 ? QStringList{QStringLiteral("ANALYZE ") + tabell} : QStringList{});
        return;
    }
    QCOMPARE(skrevet.value(tabell.toLower()), qint64(rader));
    QCOMPARE(analyse, analyseres ? QStringList{QStringLiteral("ANALYZE ") + tabell.toLower()}
                                 : QStringList{});
    // A bounded sample, and only for that analysis: the session's later ones take the default.
    QCOMPARE(kjort.contains(QStringLiteral("SET LOCAL default_statistics_target = 10")),
             analyseres);
    QCOMPARE(db.scalar(QStringLiteral("SHOW default_statistics_target")).toString(),
             QStringLiteral("100"));
    if (analyseres) {
        const int grenser =
            db.scalar(QStringLiteral("SELECT array_length(histogram_bounds::text::text[], 1) "
                                     "FROM pg_stats WHERE tablename = ? AND attname = 'navn'"),
                      {tabell.toLower()})
                .toInt();
        QVERIFY2(grenser > 1 && grenser <= 11, qPrintable(QString::number(grenser)));
    }
}

void TestDatabase::missingTableAndBadNames_data() {
    TestDb::addEngineRows();
}

void TestDatabase::missingTableAndBadNames() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    try {
        ColumnTools::addColumn(db, QStringLiteral("Finnesikke"),
                               {QStringLiteral("Felt"), FieldType::Integer, 0, {}});
        QFAIL("no error for a missing table");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("Har ikke tilgang til tabell: Finnesikke"));
    }
    db.createTable(personTable());
    QVERIFY_THROWS_EXCEPTION(
        DbError, ColumnTools::addColumn(
                     db, QStringLiteral("Person"),
                     {QStringLiteral("Navn; DROP TABLE Person"), FieldType::Integer, 0, {}}));
    QVERIFY_THROWS_EXCEPTION(DbError, db.describeTable(QStringLiteral("Person x")));
    QVERIFY(!ColumnTools::runUpdate(db, QStringLiteral("UPDATE Person SET Ukjent = 1")));
    QVERIFY(db.hasTable(QStringLiteral("PERSON")));
    QCOMPARE(db.describeTable(QStringLiteral("Person")).fields.size(), 4);
}

void TestDatabase::describingManyTablesAtOnce_data() {
    TestDb::addEngineRows();
}

// All at once, each table reads as it does alone: its name, fields, widths and indexes with
// their keys in order; a view as a view does, a table the database lacks as missing, and a
// name in other letters finds its table.
void TestDatabase::describingManyTablesAtOnce() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(personTable());
    TableDef gruppe{
        QStringLiteral("Gruppe"),
        TableKind::User,
        {{QStringLiteral("Id"), FieldType::AutoInc, 0, {}},
         {QStringLiteral("SkoleAr"), FieldType::Character, 9, {}},
         {QStringLiteral("Navn"), FieldType::Character, 30, {}},
         {QStringLiteral("SkoleId"), FieldType::Double, 0, {}},
         {QStringLiteral("Aktiv"), FieldType::Logical, 0, {}},
         {QStringLiteral("Fra"), FieldType::Date, 0, {}}},
        {{QStringLiteral("ARNAVN"),
          {QStringLiteral("SkoleId"), QStringLiteral("SkoleAr"), QStringLiteral("Navn")},
          true,
          {}},
         {QStringLiteral("SKOLEID"), {QStringLiteral("SkoleId")}, false, {}}}};
    db.createTable(gruppe);
    db.exec(QStringLiteral("CREATE VIEW Personvisning AS SELECT Id, Navn FROM Person"));

    const auto tekst = [](const TableDef& t) {
        QStringList ut{t.name};
        for (const FieldDef& f : t.fields)
            ut << QStringLiteral("%1 %2 %3").arg(f.name).arg(int(f.type)).arg(f.width);
        for (const IndexDef& i : t.indexes)
            ut << QStringLiteral("index %1 %2 %3")
                      .arg(i.tag, i.unique ? QStringLiteral("unik") : QString(), i.keys.join(u','));
        return ut.join(u'\n');
    };
    const QStringList navn{QStringLiteral("Gruppe"), QStringLiteral("Finnesikke"),
                           QStringLiteral("PERSON"), QStringLiteral("Personvisning"),
                           QStringLiteral("Gruppe")};
    const QVector<TableDef> alle = describeTables(db, navn);
    QCOMPARE(alle.size(), navn.size());
    for (qsizetype i = 0; i < navn.size(); ++i)
        QCOMPARE(tekst(alle[i]), tekst(db.describeTable(navn[i])));
    QVERIFY(alle[1].fields.isEmpty());
    QCOMPARE(alle[0].indexes.size(), 2);
    QCOMPARE(alle[0].index(QStringLiteral("ARNAVN"))->keys.size(), 3);
    QCOMPARE(alle[2].fields.size(), 4);
    QVERIFY_THROWS_EXCEPTION(DbError, describeTables(db, {QStringLiteral("Person x")}));
}

void TestDatabase::missingDataFolder() {
    Database db;
    ConnectionParams p;
    p.kind = ServerKind::Local;
    p.dataFolder = QStringLiteral("/nonexistent/skoledata");
    p.createIfMissing = true;
    try {
        db.open(p);
        QFAIL("opened a missing folder");
    } catch (const DbError& e) {
        QVERIFY(e.message().startsWith(QStringLiteral("Kan ikke finne datamappen")));
    }
    QVERIFY(!QFileInfo::exists(p.dataFolder));
    // An existing folder without a database is not given a new, empty one.
    QTemporaryDir dir;
    p.dataFolder = dir.path();
    p.createIfMissing = false;
    QVERIFY_THROWS_EXCEPTION(DbError, db.open(p));
    QVERIFY(!QFileInfo::exists(p.sqliteFile()));
}

void TestDatabase::missingDatabaseIsItsOwnKind_data() {
    TestDb::addEngineRows();
}

// A database that is not there is told apart from other refusals, whatever language the server
// speaks: an unknown user is refused with "does not exist" too, and is not a missing database.
void TestDatabase::missingDatabaseIsItsOwnKind() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    ConnectionParams p = s.params();
    const auto kind = [&p] {
        try {
            Database().open(p);
        } catch (const DbError& e) {
            return e.kind();
        }
        return DbError::Kind::General;
    };
    if (engine == ServerKind::Local) {
        QTemporaryDir tom;
        p.dataFolder = tom.path();
        p.createIfMissing = false;
        QCOMPARE(kind(), DbError::Kind::NoSuchDatabase);
        return;
    }
    p.database = QStringLiteral("finnes_ikke_skole");
    QCOMPARE(kind(), DbError::Kind::NoSuchDatabase);
    p = s.params();
    p.user = QStringLiteral("ingen_slik_bruker");
    QCOMPARE(kind(), DbError::Kind::NotOpen);
}

void TestDatabase::birthDigitsOfADate_data() {
    TestDb::addEngineRows();
}

// Two-digit day, month and year of a date; an empty text for none.
void TestDatabase::birthDigitsOfADate() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(TableDef{QStringLiteral("Dato"),
                            TableKind::User,
                            {{QStringLiteral("Id"), FieldType::AutoInc, 0, {}},
                             {QStringLiteral("Dag"), FieldType::Date, 0, {}}},
                            {}});
    for (const QVariant& d : {QVariant(QDate(2003, 5, 17)), QVariant(QDate(1999, 12, 1)),
                              QVariant(QMetaType(QMetaType::QDate))})
        db.exec(QStringLiteral("INSERT INTO Dato (Dag) VALUES (?)"), {d});
    const QString uttrykk = db.dialect().birthDigitsExpression(QStringLiteral("Dag"));
    QCOMPARE(column(db.exec(QStringLiteral("SELECT %1 FROM Dato ORDER BY Id").arg(uttrykk))),
             QStringList({"170503", "011299", ""}));
}

void TestDatabase::bulkUpdateKeepsEachRowsOrder_data() {
    TestDb::addEngineRows();
}

// Rows updated through multi-row statements: values of every kind reach their columns (PostgreSQL
// types none of them by itself), a row updated twice keeps the later values, also across
// statements and sets of columns, a row not named keeps its own, and an over-long text is
// refused as by a plain update.
void TestDatabase::bulkUpdateKeepsEachRowsOrder() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    db.createTable(TableDef{QStringLiteral("Avtale"),
                            TableKind::User,
                            {{QStringLiteral("Id"), FieldType::AutoInc, 0, {}},
                             {QStringLiteral("Navn"), FieldType::Character, 10, {}},
                             {QStringLiteral("Født"), FieldType::Date, 0, {}},
                             {QStringLiteral("Ferdig"), FieldType::Logical, 0, {}},
                             {QStringLiteral("Timer"), FieldType::Double, 0, {}},
                             {QStringLiteral("Merknad"), FieldType::Memo, 0, {}}},
                            {}});
    const int rader = 250; // more than two statements' worth
    QVector<QVariantList> nye;
    for (int i = 1; i <= rader; ++i)
        nye << QVariantList{QStringLiteral("Før%1").arg(i)};
    db.execMany(QStringLiteral("INSERT INTO Avtale (Navn) VALUES (?)"), nye);
    const QStringList navnOgDato{QStringLiteral("Navn"), QStringLiteral("Født")};
    const QStringList resten{QStringLiteral("Ferdig"), QStringLiteral("Timer"),
                             QStringLiteral("Merknad")};
    QStringList venter;
    {
        Transaction t(db);
        BulkUpdate oppdatering(db, QStringLiteral("Avtale"));
        for (int id = 1; id < rader; ++id) {
            oppdatering.add(id, navnOgDato, {QStringLiteral("Først%1").arg(id), QDate(2001, 2, 3)});
            if (id % 3 == 0)
                oppdatering.add(id, resten, {id % 2 == 0, id / 4.0, QStringLiteral("Å\nø")});
            if (id % 2 == 0)
                oppdatering.add(id, navnOgDato, {QStringLiteral("Ås%1").arg(id), QVariant()});
        }
        oppdatering.flush();
        t.commit();
    }
    for (int id = 1; id <= rader; ++id) {
        const QString navn = id == rader   ? QStringLiteral("Før%1").arg(id)
                             : id % 2 == 0 ? QStringLiteral("Ås%1").arg(id)
                                           : QStringLiteral("Først%1").arg(id);
        const QString dato = id == rader || id % 2 == 0 ? QString() : QStringLiteral("2001-02-03");
        const QString resten =
            id % 3 == 0 ? QStringLiteral("%1|%2|Å\nø")
                              .arg(id % 2 == 0 ? QStringLiteral("J") : QStringLiteral("N"))
                              .arg(id / 4.0)
                        : QStringLiteral("|-1|");
        venter << navn + u'|' + dato + u'|' + resten;
    }
    QCOMPARE(TestDb::rowTexts(
                 db, QStringLiteral("SELECT Navn, Født, CASE WHEN Ferdig THEN 'J' "
                                    "WHEN NOT Ferdig THEN 'N' END, COALESCE(Timer, -1), Merknad "
                                    "FROM Avtale ORDER BY Id")),
             venter);
    BulkUpdate forLang(db, QStringLiteral("Avtale"));
    forLang.add(1, {QStringLiteral("Navn")}, {QStringLiteral("Elleve tegn")});
    try {
        forLang.flush();
        QFAIL("an over-long value was stored");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::TooLong);
    }
}

void TestDatabase::manyRowsStoredAsOne_data() {
    TestDb::addEngineRows();
}

// A statement run once a row (as imports and merges write) stores every kind of value as a
// statement run once does: nulls of every type, an empty text, text composed, dates, times,
// truth values, numbers and bytes, with the same types; new rows' ids come back in the rows'
// order over full statements and a rest; an over-long text and a taken key are refused as by a
// single statement.
void TestDatabase::manyRowsStoredAsOne() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    const auto table = [](const QString& name) {
        return TableDef{name,
                        TableKind::User,
                        {{QStringLiteral("Id"), FieldType::AutoInc, 0, {}},
                         {QStringLiteral("Navn"), FieldType::Character, 10, {}},
                         {QStringLiteral("Født"), FieldType::Date, 0, {}},
                         {QStringLiteral("Tid"), FieldType::Time, 0, {}},
                         {QStringLiteral("Ferdig"), FieldType::Logical, 0, {}},
                         {QStringLiteral("Timer"), FieldType::Double, 0, {}},
                         {QStringLiteral("Antall"), FieldType::Integer, 0, {}},
                         {QStringLiteral("Merknad"), FieldType::Memo, 0, {}},
                         {QStringLiteral("Data"), FieldType::Binary, 0, {}}},
                        {{QStringLiteral("NAVN"), {QStringLiteral("Navn")}, true, {}}}};
    };
    db.createTable(table(QStringLiteral("Enkelt")));
    db.createTable(table(QStringLiteral("Mange")));
    const QVector<QVariantList> rows{
        {QString(), QDate(), QTime(), QVariant(), QVariant(), QVariant(), QString(), QByteArray()},
        {QStringLiteral(""), QDate(2001, 2, 3), QTime(8, 30), true, 2.5, 42, QStringLiteral("Å\nø"),
         QByteArray("\0\x01\xff", 3)},
        {QStringLiteral("A\u030Ase"), QDate(1999, 12, 31), QTime(23, 59, 58, 7), false, -0.25,
         qint64(-7), QStringLiteral("O\u0308l"), QByteArray("")},
        {QStringLiteral("Ærlig"), QVariant(QDate(2020, 2, 29)), QTime(0, 0), true, 1e15, 0u,
         QStringLiteral("x").repeated(5000), QByteArray(1, 'a')},
    };
    const QString columns = QStringLiteral("Navn, Født, Tid, Ferdig, Timer, Antall, Merknad, Data");
    const QString insert = QStringLiteral("INSERT INTO %1 (") + columns +
                           QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const QVariantList& row : rows)
        db.exec(insert.arg(QStringLiteral("Enkelt")), row);
    QCOMPARE(db.execMany(insert.arg(QStringLiteral("Mange")), rows), rows.size());
    const QString read =
        engine == ServerKind::Local
            ? QStringLiteral("SELECT Navn, typeof(Navn), quote(Født), quote(Tid), "
                             "quote(Ferdig), quote(Timer), quote(Antall), "
                             "quote(Merknad), quote(Data) FROM %1 ORDER BY Id")
            : QStringLiteral("SELECT Navn, ") + columns + QStringLiteral(" FROM %1 ORDER BY Id");
    const QStringList one = TestDb::rowTexts(db, read.arg(QStringLiteral("Enkelt")));
    QCOMPARE(TestDb::rowTexts(db, read.arg(QStringLiteral("Mange"))), one);
    QCOMPARE(one.size(), rows.size());
    QCOMPARE(TestDb::rowTexts(db,
                              QStringLiteral("SELECT Id FROM Mange WHERE Navn = ? AND "
                                             "Merknad = ?"),
                              {QStringLiteral("Åse"), QStringLiteral("Öl")}),
             QStringList{"3"});

    const ReturningInsertRows threeAStatement(3);
    QStringList names;
    for (int i = 0; i < 7; ++i)
        names << QStringLiteral("Ny %1").arg(i);
    const QVector<qint64> ids =
        insertReturningIds(db, QStringLiteral("Mange"), {QStringLiteral("Navn")}, names.size(),
                           [&](qsizetype i) { return QVariantList{names[i]}; });
    QStringList named;
    for (qint64 id : ids)
        named << db.scalar(QStringLiteral("SELECT Navn FROM Mange WHERE Id = ?"), {id}).toString();
    QCOMPARE(named, names);

    const TableDef mange = table(QStringLiteral("Mange"));
    Database::setCatalogue([&](const QString& t) {
        return t.compare(mange.name, Qt::CaseInsensitive) == 0 ? &mange : nullptr;
    });
    const QString oneName = QStringLiteral("INSERT INTO Mange (Navn) VALUES (?)");
    const std::tuple<QString, DbError::Kind> refused[] = {
        {QStringLiteral("Elleve tegn"), DbError::Kind::TooLong},
        {QStringLiteral("Ærlig"), DbError::Kind::UniqueViolation},
    };
    for (const auto& [name, kind] : refused) {
        try {
            db.execMany(oneName, {{QStringLiteral("Fin")}, {name}});
            QFAIL("a refused row was stored");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), kind);
            if (kind == DbError::Kind::TooLong)
                QCOMPARE(e.message(), QStringLiteral("Teksten er for lang for feltet Navn."));
        }
        db.exec(QStringLiteral("DELETE FROM Mange WHERE Navn = 'Fin'"));
    }
    Database::setCatalogue({});
    QCOMPARE(count(db, QStringLiteral("Mange")), rows.size() + names.size());
}
