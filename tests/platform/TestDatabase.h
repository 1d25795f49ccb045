/*
 * Declares a Qt Test class whose private slots the test runner finds through the meta-object and
 * calls in declaration order. A slot ending in _data is not run as a test itself: it is called
 * first to fill a table for the slot of the same name without the suffix, which then runs once per
 * row. The two names must match exactly, or the test starts without its rows.
 */
#pragma once
#include <QObject>

// The database layer on each engine: Norwegian text order and case-insensitive search, width
// enforcement, transactions, scripts, ids, the column tools and multi-row updates.
class TestDatabase : public QObject {
    Q_OBJECT
private slots:
    void norwegianOrderAndSearch_data();
    void norwegianOrderAndSearch();
    void namesFoundHoweverWritten_data();
    void namesFoundHoweverWritten();
    void overWidthIsRefused_data();
    void overWidthIsRefused();
    void transactionRollsBackUnlessCommitted_data();
    void transactionRollsBackUnlessCommitted();
    void commitAfterFailedStatement_data();
    void commitAfterFailedStatement();
    void engineFailureInsideTransaction_data();
    void engineFailureInsideTransaction();
    void readOnlyDatabaseIsTold_data();
    void readOnlyDatabaseIsTold();
    void scriptRunsEveryStatement_data();
    void scriptRunsEveryStatement();
    void newRowIdAndNumericJoin_data();
    void newRowIdAndNumericJoin();
    void addColumnIsIdempotent_data();
    void addColumnIsIdempotent();
    void widenKeepsRowsAndIndexes_data();
    void widenKeepsRowsAndIndexes();
    void dropColumn_data();
    void dropColumn();
    void statisticsOfOwnTablesOnly_data();
    void statisticsOfOwnTablesOnly();
    void statisticsOfWrittenTables_data();
    void statisticsOfWrittenTables();
    void describingManyTablesAtOnce_data();
    void describingManyTablesAtOnce();
    void missingTableAndBadNames_data();
    void missingTableAndBadNames();
    // Has no _data partner, so it runs once and has no row to fetch values such as an engine from.
    void missingDataFolder();
    void missingDatabaseIsItsOwnKind_data();
    void missingDatabaseIsItsOwnKind();
    void birthDigitsOfADate_data();
    void birthDigitsOfADate();
    void bulkUpdateKeepsEachRowsOrder_data();
    void bulkUpdateKeepsEachRowsOrder();
    void manyRowsStoredAsOne_data();
    void manyRowsStoredAsOne();
};
