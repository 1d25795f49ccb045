#pragma once
#include <QObject>

class TestStartside : public QObject {
    Q_OBJECT
private slots:
    void lenker_data();
    void lenker();
    void lasting_data();
    void lasting();
};
