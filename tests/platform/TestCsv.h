#pragma once
#include <QObject>

class TestCsv : public QObject {
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
    void rejects_data();
    void rejects();
    void writesAndReadsBack_data();
    void writesAndReadsBack();
};
