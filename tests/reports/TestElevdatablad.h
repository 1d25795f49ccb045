#pragma once
#include <QObject>

// The pupil data sheet and the grade list for one subject.
class TestElevdatablad : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void guardianAndAddressBlocks_data();
    void guardianAndAddressBlocks();
    void onePupilWhoHasLeftIsPrinted();
    void inactiveGuardiansPrintNoBlock();
    void inactiveFirstGuardianPrintsNoNumbers();
    void electiveValueNarrowsTheGradeList();
    void staleValueOfAPlainFieldNarrowsNothing();
    void classOfAnotherLevelGivesAnEmptyList();
};
