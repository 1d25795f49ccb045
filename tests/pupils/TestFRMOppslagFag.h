#pragma once
#include <QObject>

class TestFRMOppslagFag : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void fagkodeSok_data();
    void fagkodeSok();
    void fagkodeSvar();
    void faglerere_data();
    void faglerere();
    void faglererTaster();
    void fagFoerFellesAar();
};
