/*
 * Declares a Qt Test class: the private slots are run as test functions, and a slot ending in
 * _data supplies the rows for its namesake.
 */
#pragma once
#include <QObject>

class TestElevkortForesatte : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void beskyttelse_data();
    void beskyttelse();
    void velg_data();
    void velg();
    void fjern_data();
    void fjern();
    void bytt();
    void frigiNavnTekster_data();
    void frigiNavnTekster();
    void soskenSerEndring_data();
    void soskenSerEndring();
    void kopierAdresse_data();
    void kopierAdresse();
    void landskoder();
    void ugyldigInndata();
    void sprak();
};
