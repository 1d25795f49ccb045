#pragma once
#include <QObject>

class TestReferenceRegisters : public QObject {
    Q_OBJECT
private slots:
    void realRegisters_data();
    void realRegisters();
    void realRegistersFitTheSchema();
    void cleansAndKeepsWithinLimits();
    void rejects_data();
    void rejects();
};
