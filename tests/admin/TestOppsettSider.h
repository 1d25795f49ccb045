/*
 * Declares the Qt Test slots, where each data function supplies the rows for the test function
 * that shares its name.
 */
#pragma once
#include <QObject>

class TestOppsettSider : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void skoleArFormat_data();
    void skoleArFormat();
    void nyttSkoleAr_data();
    void nyttSkoleAr();
    void skoleArFinnes_data();
    void skoleArFinnes();
    void fagliste_data();
    void fagliste();
    void fagVisLagres_data();
    void fagVisLagres();
};
