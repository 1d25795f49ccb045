#pragma once
#include <QObject>

class TestFRMMelding : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void buttonSets_data();
    void buttonSets();
    void countdown_data();
    void countdown();
    void countdownAnswersModalCall();
    void withoutCountdown_data();
    void withoutCountdown();
    void answererRecordsQuestion();
    void messageBox_data();
    void messageBox();
    void messageBoxButtonsInNorwegian();
    void messageBoxKeepsTitleWhole();
};
