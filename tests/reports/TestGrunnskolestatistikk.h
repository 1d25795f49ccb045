/*
 * Qt Test runs these private slots in declared order and calls cleanup after each.
 */
#pragma once
#include <QObject>

class TestGrunnskolestatistikk : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void everySchoolCountedOnItsOwn();
    void fileReportWritesTheChosenSchoolOnly();
    void unwritableFolderReportsNoSuccess();
};
