#pragma once
#include <QObject>

class TestFRMOppslagPostNr : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void listsMatches_data();
    void listsMatches();
    void negativeNumberIsAPlace();
    void cancelEmptiesChoice();
    void captionFollowsWrittenForm();
};
