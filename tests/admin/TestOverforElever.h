/*
 * Declares a QtTest case: its private slots are run in the order they are declared, initTestCase
 * once before the tests, and a slot ending in _data fills the rows that the slot of the same name
 * is then run with.
 */
#pragma once
#include <QObject>

class TestOverforElever : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void klasseNavn_data();
    void klasseNavn();
    void rundAv();
    void overforing_data();
    void overforing();
    void heimkunnskapIgjen_data();
    void heimkunnskapIgjen();
    void elevIFlereKlasser_data();
    void elevIFlereKlasser();
    void utvalg_data();
    void utvalg();
    void sjekkerOgSporsmal_data();
    void sjekkerOgSporsmal();
    void tekster_data();
    void tekster();
    void avbruttLagrerIngenting_data();
    void avbruttLagrerIngenting();
    void lererFeilStopperIkke_data();
    void lererFeilStopperIkke();
    void sammenslatteKlasser_data();
    void sammenslatteKlasser();
    void enElev_data();
    void enElev();
    void menyApnerDialogen();
};
