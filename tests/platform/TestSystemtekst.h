#pragma once
#include <QObject>

class TestSystemtekst : public QObject {
    Q_OBJECT
private slots:
    void filgrunn_data();
    void filgrunn();
    void nettgrunn_data();
    void nettgrunn();
    void systemOrd_data();
    void systemOrd();
};
