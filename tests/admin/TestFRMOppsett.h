/*
 * Declares the test cases for one form as QtTest slots: initTestCase runs once before the others,
 * and each slot ending in _data supplies rows to the slot it is named after.
 */
#pragma once
#include <QObject>

class TestFRMOppsett : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void ramme();
    void malform();
    void endreLagre();
    void oppstart();
    void passordvakt_data();
    void passordvakt();
    void godkjenningToBrukere_data();
    void godkjenningToBrukere();
    void lagringVedVisning_data();
    void lagringVedVisning();
    void minutter_data();
    void minutter();
    void standardgruppe();
    void tilgang_data();
    void tilgang();
    void tabIGitrene();
    void passord_data();
    void passord();
    void systemkolonne_data();
    void systemkolonne();
};
