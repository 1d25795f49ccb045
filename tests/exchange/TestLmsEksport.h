/*
 * Declares Qt Test slots in which each _data slot supplies rows for the test it names.
 */
#pragma once
#include <QObject>

class TestLmsEksport : public QObject {
    Q_OBJECT
private slots:
    void helFil_data();
    void helFil();
    void utvalg_data();
    void utvalg();
    void brukereLagres_data();
    void brukereLagres();
    void brukernavn_data();
    void brukernavn();
    void passord();
    void filSomIkkeKanLagres();
};
