/*
 * Declares the Qt Test class for the reports' shared code: Qt runs the private slots as tests,
 * with cleanup after each and the _data slots supplying rows to their namesakes.
 */
#pragma once
#include <QObject>

class TestRappSkjema : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void pupilFilter_data();
    void pupilFilter();
    void nameKey_data();
    void nameKey();
    void nameOrderAgreesEverywhere_data();
    void nameOrderAgreesEverywhere();
    void classHeadCountAndWrittenForm_data();
    void classHeadCountAndWrittenForm();
    void contactTeacherLine_data();
    void contactTeacherLine();
    void titleBlockAndWording_data();
    void titleBlockAndWording();
    void perPupilWrittenFormSwitchesBack();
    void selectionSnapshot();
    void reportFormsNeverSeeTheDialog();
};
