/*
 * Declares a Qt Test suite in which each slot ending in _data supplies the rows for its namesake.
 */
#pragma once
#include <QObject>

class TestService : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void kjorSql_data();
    void kjorSql();
    void redigering_data();
    void redigering();
    void navigatorOgNyRad_data();
    void navigatorOgNyRad();
    void filter_data();
    void filter();
    void filterUtenResultat();
    void resettDb_data();
    void resettDb();
};
