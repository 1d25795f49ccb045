#pragma once
#include <QObject>

class TestUtvalgssider : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void everyRegistryPageExists();
    void defaults_data();
    void defaults();
    void controlsReadFromOtherPages_data();
    void controlsReadFromOtherPages();
    void rightsShapeTheStaffAndExamBoxes_data();
    void rightsShapeTheStaffAndExamBoxes();
    void hiddenAndDisabledAtStart();
    void startLabelTakesAWholeNumber_data();
    void startLabelTakesAWholeNumber();
};
