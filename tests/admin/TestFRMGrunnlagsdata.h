#pragma once
#include <QObject>

class TestFRMGrunnlagsdata : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ramme();
    void ingenKlasse_data();
    void ingenKlasse();
    void malform();
    void skoletype_data();
    void skoletype();
    void godkjentTermin_data();
    void godkjentTermin();
    void personaleSide_data();
    void personaleSide();
    void feltTaster_data();
    void feltTaster();
    void frifelt_data();
    void frifelt();
    void lukking();
    void oppslagslister_data();
    void oppslagslister();
};
