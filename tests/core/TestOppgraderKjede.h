/*
 * Declares the Qt test class for the upgrade chain. Qt Test finds the private slots through the
 * meta-object, calls init and cleanup around each data row and feeds every test from its _data
 * slot.
 */
#pragma once
#include <QObject>

class TestOppgraderKjede : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void malOppgraderes_data();
    void malOppgraderes();
    void gammelDatabaseOppgraderes_data();
    void gammelDatabaseOppgraderes();
    void heleKjeden_data();
    void heleKjeden();
    void feilendeStegTasIgjen_data();
    void feilendeStegTasIgjen();
    void kolonneSomIkkeKanLeggesTil_data();
    void kolonneSomIkkeKanLeggesTil();
    void katalogsjekk_data();
    void katalogsjekk();
    void enKlientOmGangen_data();
    void enKlientOmGangen();
    void enProsjektradPerTermin_data();
    void enProsjektradPerTermin();
};
