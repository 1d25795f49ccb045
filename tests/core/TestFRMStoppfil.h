#pragma once
#include <QObject>

class TestFRMStoppfil : public QObject {
    Q_OBJECT
private slots:
    void visning_data();
    void visning();
    void nedtelling();
    void egenStoppfil();
    void inaktivitet_data();
    void inaktivitet();
};
