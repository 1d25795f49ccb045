/*
 * Qt Test runs initTestCase once first, then each test once per row its _data slot supplies.
 */
#pragma once
#include <QObject>

class TestBrukervern : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void skriving_data();
    void skriving();
    void brukereAvAlleSkoler_data();
    void brukereAvAlleSkoler();
    void systemkonto_data();
    void systemkonto();
    void sisteSystembruker_data();
    void sisteSystembruker();
};
