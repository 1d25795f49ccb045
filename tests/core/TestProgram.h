#pragma once
#include <QObject>

// Starts the real program in a folder of its own.
class TestProgram : public QObject {
    Q_OBJECT
private slots:
    void endsAtOnceOnStopFile();
    void logonStandInReportsMissingDatabase();
};
