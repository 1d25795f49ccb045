#pragma once
#include <QObject>

class TestOppgraderDb : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void settServerType_data();
    void settServerType();
    void leggTilKolonne_data();
    void leggTilKolonne();
    void endreKolonne_data();
    void endreKolonne();
    void kjorSql_data();
    void kjorSql();
};
