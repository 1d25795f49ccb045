#pragma once
#include <QObject>

class TestKlasseLerere : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fag_data();
    void fag();
    void voSkole_data();
    void voSkole();
    void endreFaglerere();
    void kontaktLerere_data();
    void kontaktLerere();
    void slettKontaktLerer_data();
    void slettKontaktLerer();
    void slettFeiler_data();
    void slettFeiler();
    void lesemodus();
};
