#pragma once
#include <QObject>

class TestFRMOppslagElev : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void trinn_data();
    void trinn();
    void valg_data();
    void valg();
    void lukking_data();
    void lukking();
    void feilISporring();
};
