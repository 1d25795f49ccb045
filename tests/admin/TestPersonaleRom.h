/*
 * Qt Test calls each slot ending in _data to fill a table, then runs the slot of the same name
 * once per row; initTestCase() runs once before all of these.
 */
#pragma once
#include <QObject>

class TestPersonaleRom : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void personaleliste_data();
    void personaleliste();
    void sluttet_data();
    void sluttet();
    void nyOgSlettPersonale_data();
    void nyOgSlettPersonale();
    void personnr_data();
    void personnr();
    void epostOgDato();
    void bilde();
    void rom_data();
    void rom();
    void lesemodus();
    void norskeFeltnavn_data();
    void norskeFeltnavn();
    void slettSegSelvOgLandkode_data();
    void slettSegSelvOgLandkode();
    void kopierPersonale();
    void litenSkjerm();
};
