#pragma once
#include <QObject>

class TestCrashHandler : public QObject {
    Q_OBJECT
private slots:
    void onlyWhereAllowed();
    void reportsOnceAndHandsOn();
};
