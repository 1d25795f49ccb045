/*
 * Declares a Qt Test class. A slot with a partner ending in _data runs once per row of that table,
 * and initTestCase_data does the same for the whole class.
 */
#pragma once
#include <QObject>

class TestOpptak : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void gradeCodes_data();
    void gradeCodes();
    void fileNamesAndVigoIds();
    void attachmentAndMerging();
    void gradeFileMatchesExpected();
    void gradeRecordsBySubjectCode_data();
    void gradeRecordsBySubjectCode();
    void pupilFileMatchesExpected();
    void refusedVigoIdWritesNothing();
    void unwritableFolderLeavesNoFile();
    void longPaperGradeIsShrunkNotCut();
};
