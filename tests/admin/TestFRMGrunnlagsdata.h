#pragma once
#include "platform/data/Dataset.h"

#include <QObject>
#include <QWidget>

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
    void elevkort();
    void oppslagslister_data();
    void oppslagslister();
};

// Stands in for the pupil card: records the list the base data binds it to.
class TestElevkort : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void ByttDataSource(Dataset* kilde) {
        this->kilde = kilde;
        ++bytter;
    }
    Dataset* kilde = nullptr;
    int bytter = 0;
};
