/*
 * Declares Qt Test cases as private slots; each _data slot supplies its namesake's rows.
 */
#pragma once
#include <QObject>

class TestEksportprogram : public QObject {
    Q_OBJECT
private slots:
    void tidspunkt();
    void iniSkriver();
    void lagre_data();
    void lagre();
    void lesFil_data();
    void lesFil();
    void ugyldigBruker();
    void planDialog();
};
