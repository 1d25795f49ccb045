/*
 * Qt Test takes the rows of a test from the slot with the same name and _data, runs initTestCase
 * once at the start, and calls cleanup after each row.
 */
#pragma once
#include <QObject>

class TestKarakterprotokoll : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void gradeMarks_data();
    void gradeMarks();
    void cellsAbsenceAndLeavers();
    void columnsFollowTheSchoolYear_data();
    void columnsFollowTheSchoolYear();
    void optionsAndEmptyChoices();
    void coverAndCaptionsBySchoolTypeAndForm_data();
    void coverAndCaptionsBySchoolTypeAndForm();
    void longTitlesTurnInTheirColumns_data();
    void longTitlesTurnInTheirColumns();
};
