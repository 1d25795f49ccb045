#pragma once
#include <QObject>

class TestGrupperElevvalg : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void nyLeggerTilAvkryssede_data();
    void nyLeggerTilAvkryssede();
    void nyeRaderTastesInn_data();
    void nyeRaderTastesInn();
};
