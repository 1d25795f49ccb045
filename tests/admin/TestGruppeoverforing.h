/*
 * Qt Test runs these private slots in declared order, each _data slot feeding rows to the test it
 * is named after.
 */
#pragma once
#include <QObject>

class TestGruppeoverforing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void nyFagkode_data();
    void nyFagkode();
    void alleGrupper_data();
    void alleGrupper();
    void tilEksisterendeGruppe_data();
    void tilEksisterendeGruppe();
    void avbruttLagrerIngenting();
    void side();
    void sjekker_data();
    void sjekker();
};
