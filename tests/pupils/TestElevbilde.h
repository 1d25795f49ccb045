#pragma once
#include <QObject>

class TestElevbilde : public QObject {
    Q_OBJECT
private slots:
    void ordning_data();
    void ordning();
    void idkortnummer_data();
    void idkortnummer();
    void stiIMappen_data();
    void stiIMappen();
};
