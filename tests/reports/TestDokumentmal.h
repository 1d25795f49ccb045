/*
 * Declares test slots for Qt Test, which runs the private slots in the order declared and takes
 * the rows of a test from the slot of the same name ending in _data.
 */
#pragma once
#include <QObject>

class TestDokumentmal : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    /* Qt Test runs this after every test row, also a failed one. */
    void cleanup();
    void printedGrades_data();
    void printedGrades();
    void replacementIsOnePassAndUnescaped();
    void leftoverGradePlaceholdersBecomeDashes_data();
    void leftoverGradePlaceholdersBecomeDashes();
    void examPlaceholders();
    void diplomaMergesEachPupilFromAFreshTemplate();
    void onePupilTickedWithoutPupilPrintsTheClass();
    void exemptionDiplomaGivesEachPupilItsOwnConduct();
    void explanationSheetAndMissingTemplate();
    void selectionsSchoolYearPrints_data();
    void selectionsSchoolYearPrints();
    void registerValuesPrintAsTyped();
};
