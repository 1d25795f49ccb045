/*
 * Declares the tests as private slots, which Qt Test finds and runs; each _data slot feeds its
 * namesake.
 */
#pragma once
#include <QObject>

class TestBrukere : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void bareBrukereAvAlleSkoler();
    void nyOgSlett_data();
    void nyOgSlett();
    void passordLagresSomHash_data();
    void passordLagresSomHash();
    void stoppfil_data();
    void stoppfil();
    void stoppfilSkrivesPaNytt();
    void stoppfilKanIkkeLagres();
};
