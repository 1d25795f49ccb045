#pragma once
#include <QObject>

class TestKarakterregler : public QObject {
    Q_OBJECT
private slots:
    void validator_data();
    void validator();
    void valgForAret();
    void koderFraMalen();
    void las_data();
    void las();
    void meny_data();
    void meny();
    void sider();
};
