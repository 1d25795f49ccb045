#pragma once
#include <QObject>

class TestOppdater : public QObject {
    Q_OBJECT
private slots:
    void allowedAddress_data();
    void allowedAddress();
    void versionOrder_data();
    void versionOrder();
    void description_data();
    void description();
    void update_data();
    void update();
};
