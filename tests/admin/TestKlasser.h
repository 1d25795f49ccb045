/*
 * Qt Test runs the private slots as tests in the order declared, with initTestCase first, and
 * calls a slot once for each row that its _data partner adds.
 */
#pragma once
#include <QObject>

class TestKlasser : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void klasseliste_data();
    void klasseliste();
    void velgKlasse();
    void nyKlasse_data();
    void nyKlasse();
    void slettNektes_data();
    void slettNektes();
    void slett_data();
    void slett();
    void lereplan_data();
    void lereplan();
    void bildemappe_data();
    void bildemappe();
    void velgBildemappe();
    void romOppslag_data();
    void romOppslag();
    void sletteTast_data();
    void sletteTast();
    void lesemodus();
};
