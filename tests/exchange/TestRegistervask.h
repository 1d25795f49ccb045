/*
 * Declares seven data-driven Qt tests; Qt Test pairs each slot with its _data slot by name, so the
 * two must be renamed together.
 */
#pragma once
#include <QObject>

class TestRegistervask : public QObject {
    Q_OBJECT
private slots:
    void eleverFeil_data();
    void eleverFeil();
    void elevvask_data();
    void elevvask();
    void foresattvask_data();
    void foresattvask();
    void fodselsnr1_data();
    void fodselsnr1();
    void fodselsnr2_data();
    void fodselsnr2();
    void vaskMotAndreBrukere_data();
    void vaskMotAndreBrukere();
    void fodselsnrMotAndreBrukere_data();
    void fodselsnrMotAndreBrukere();
};
