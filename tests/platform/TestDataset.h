#pragma once
#include <QObject>

class TestDataset : public QObject {
    Q_OBJECT
private slots:
    void editPostWritesRow_data();
    void editPostWritesRow();
    void refusedValidationKeepsEdit_data();
    void refusedValidationKeepsEdit();
    void lostConnectionKeepsEdit();
    void insertRemoveAndWidth_data();
    void insertRemoveAndWidth();
    void filterLocateAndRefresh_data();
    void filterLocateAndRefresh();
    void memoryTableBeforePostFailure();
    void memoryTableAppendRead();
    void calculatedLookupAndMaster_data();
    void calculatedLookupAndMaster();
    void boundControls();
    void refusalEndsWhenMended_data();
    void refusalEndsWhenMended();
    void postNotStartedInsideAPost_data();
    void postNotStartedInsideAPost();
    void wholeNumberTyped_data();
    void wholeNumberTyped();
};
