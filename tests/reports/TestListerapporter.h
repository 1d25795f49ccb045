/*
 * Declares a Qt Test class: the framework runs its test slots in the order declared, calls cleanup
 * after each one, and runs staffListClosesGapsOfUnchosenColumns once for every row that its
 * partner slot ending in _data adds.
 */
#pragma once
#include <QObject>

class TestListerapporter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void classListPagesCountsAndOrder();
    void classListKindergartenNynorsk();
    void guardianLinesAndNextOfKin();
    void landscapeAndGuardianTelephone();
    void memberOptionsMoveAndSwapColumns();
    void emptySelectionGivesHeadingsOnly();
    void guardianListSlotsYearsClassAndGroup();
    void guardianListInNorwegianOrder();
    void subjectChoiceListsByClassAndByValue();
    void staffListClosesGapsOfUnchosenColumns_data();
    void staffListClosesGapsOfUnchosenColumns();
    void afterSchoolPlaceEndingTodayIsStillInvoiced();
    void everyListPrintsFromTheDialog();
};
