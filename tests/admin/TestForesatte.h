/*
 * Declares the tests of the guardians page; Qt Test runs the private slots in declared order,
 * feeding each from its _data twin where one exists.
 */
#pragma once
#include <QObject>

class TestForesatte : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filtre_data();
    void filtre();
    void foresattesElever_data();
    void foresattesElever();
    void eksportmerke_data();
    void eksportmerke();
    void felt_data();
    void felt();
    void epost_data();
    void epost();
    void tabIListen();
    void internIdOgSletting_data();
    void internIdOgSletting();
    void lesemodus();
    void gruppe_data();
    void gruppe();
};
