/*
 * Declares the slots Qt Test runs; each _data slot supplies the rows for its namesake.
 */
#pragma once
#include <QObject>

class TestSkoleSok : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void malformOgSkoletype();
    void bildemappe();
    void kortnavnOgLesemodus();
    void sok_data();
    void sok();
    void sammeSokOgKopi();
    void kortFraSok_data();
    void kortFraSok();
};
