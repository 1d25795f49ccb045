/*
 * Declares the Qt Test slots for a diploma report, from grades and diploma numbers to exams,
 * remark lines, page breaks and absence. Qt Test calls initTestCase before the tests and cleanup
 * after each run of one. A slot ending in _data only fills the rows for the slot of the same name,
 * so the two must be renamed together.
 */
#pragma once
#include <QObject>

class TestVitnemal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void printedGrades_data();
    void printedGrades();
    void diplomaNumbersAreAssignedOnceInSchoolOrder();
    void diplomaNumbersOfARunAsPupilByPupil_data();
    void diplomaNumbersOfARunAsPupilByPupil();
    void writtenFormFilterCountsEmptyAsSchools_data();
    void writtenFormFilterCountsEmptyAsSchools();
    void remarkLinesMoveFooterAndAttachment();
    void exemptPupilHasNoSubjectTable();
    void oralExamForms_data();
    void oralExamForms();
    void sameElectiveUnderOldAndNewNamePrintsOnce();
    void onlyGradesOfTheSpringTermAsStoredArePrinted_data();
    void onlyGradesOfTheSpringTermAsStoredArePrinted();
    void programmeSubjectsOncePerCodeWithAttachmentNote();
    void completionLineByYearLawAndForm_data();
    void completionLineByYearLawAndForm();
    void longDiplomaContinuesOnNumberedPages();
    void absenceByYearAndChoice_data();
    void absenceByYearAndChoice();
    void adultEducationAndHiddenContactTeacher();
    void hiddenNumberIsReadFromTheOlderDiplomaPage();
};
