/*
 * Declares the slots that Qt Test calls by name: one ending in _data fills the rows for its
 * namesake, and cleanup follows each test.
 */
#pragma once
#include <QObject>

class TestEksamenslister : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void numberList_data();
    void numberList();
    void classAndGroupRows_data();
    void classAndGroupRows();
    void entriesThatAreNoNumbersAreNamedInAWarning();
    void proposalSheetsFillTheirSlotsPageByPage_data();
    void proposalSheetsFillTheirSlotsPageByPage();
    void nynorskCaptionsAndHeading();
    void passwordListNeedsTheExamRight();
};
