#pragma once
#include <QObject>

class TestTilkobling : public QObject {
    Q_OBJECT
private slots:
    void parameters();
};
