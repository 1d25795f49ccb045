/*
 * Tests the school-year rollover; Qt Test calls the _data slot first for the engine rows.
 */
#pragma once
#include <QObject>

class TestArskifte : public QObject {
    Q_OBJECT
private slots:
    void radeneSomLagres_data();
    void radeneSomLagres();
};
