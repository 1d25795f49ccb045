#pragma once
#include <QObject>

class TestFRMOppslagForesatt : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void search_data();
    void search();
    void newGuardian_data();
    void newGuardian();
    void closingWithoutChoiceAnswersMinusOne();
    void tooLongNameKeepsListOpen();
    void sameSearchKeepsCurrentRow();
};
