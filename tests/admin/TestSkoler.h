#pragma once
#include <QObject>

class TestSkoler : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void nySkole_data();
    void nySkole();
    void nySkoleFeilerLagrerIngenting_data();
    void nySkoleFeilerLagrerIngenting();
    void veiviser();
    void slettSkole_data();
    void slettSkole();
    void slettAktivSkoleAvvises();
    void slettFeilerSletterIngenting_data();
    void slettFeilerSletterIngenting();
    void importLas_data();
    void importLas();
};
