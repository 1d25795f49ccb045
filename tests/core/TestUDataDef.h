#pragma once
#include <QObject>

class TestUDataDef : public QObject {
    Q_OBJECT
private slots:
    void colours_data();
    void colours();
};
