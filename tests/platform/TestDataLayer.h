#pragma once

#include <QObject>

// The password hash, the Norwegian collation, rounding in SQL and new-row ids of the data layer.
class TestDataLayer : public QObject {
    Q_OBJECT
private slots:
    void pbkdf2SameAsBefore_data();
    void pbkdf2SameAsBefore();
    void storedHashes();
    void collationOrder_data();
    void collationOrder();
    void collationIsBokmalWithoutAa();
    void asciiOrderIsTheCollators();
    void indexesOfAnOlderOrderRebuiltAtOpen();
    void roundHalfEvenInSql_data();
    void roundHalfEvenInSql();
    void newRowWithoutIdRefused_data();
    void newRowWithoutIdRefused();
};
