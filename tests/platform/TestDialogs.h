#pragma once
#include <QObject>

class TestDialogs : public QObject {
    Q_OBJECT
private slots:
    void scopedAnswererRestoresPrevious();
    void execModal_data();
    void execModal();
    void questionBelongsToTheWindowThatIsUp();
    void boxInFrontOfWindowOnTop_data();
    void boxInFrontOfWindowOnTop();
    void theEndStopsTheStepThatWaits_data();
    void theEndStopsTheStepThatWaits();
    void shortWorkShowsItsProgress();
};
