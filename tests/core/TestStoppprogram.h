#pragma once
#include <QObject>

class TestStoppprogram : public QObject {
    Q_OBJECT
private slots:
    void visesSomStoppvinduet();
};
