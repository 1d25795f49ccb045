/*
 * Declares a Qt Test class whose private slots the test runner calls in the order they stand here.
 * A slot ending in _data fills the rows for its namesake, which then runs once per row.
 */
#pragma once
#include <QObject>

class TestElever : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void liste_data();
    void liste();
    void tilbakeskriving_data();
    void tilbakeskriving();
    void toBrukere_data();
    void toBrukere();
    void ugyldigDato();
    void personnrSporsmal_data();
    void personnrSporsmal();
    void fodtSporsmal();
    void fargeFeil();
    void nyElev_data();
    void nyElev();
    void lagringsfeil_data();
    void lagringsfeil();
    void lesemodus();
    void forlatSide();
    void taster();
    void slett_data();
    void slett();
    void flytt_data();
    void flytt();
    void knytt();
    void nokkelinfo_data();
    void nokkelinfo();
    void epost();
    void kopier();
};
