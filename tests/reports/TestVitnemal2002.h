/*
 * Declares the Qt Test slots for the diplomas of 2002 and their Sami counterparts; a slot ending
 * in _data supplies the rows for the slot of the same name.
 */
#pragma once
#include <QObject>

class TestVitnemal2002 : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void firstPageCaptionsAndGrades();
    void secondPageExamsAndTeacher_data();
    void secondPageExamsAndTeacher();
    void onePupilTickedWithoutPupilPrintsTheClass();
    void samiGrades_data();
    void samiGrades();
    void samiDiplomaMergesBilingualTemplates();
    void samiExplanationSheet();
    void selectionsSchoolYearPrints_data();
    void selectionsSchoolYearPrints();
    void tosidig();
};
