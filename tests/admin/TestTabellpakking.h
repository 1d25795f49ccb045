#pragma once
#include <QObject>

class TestTabellpakking : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pakkerAlleTabeller_data();
    void pakkerAlleTabeller();
    void avbrytEndrerIngenting();
    void andreKlienter_data();
    void andreKlienter();
    void laastTabellStopperKjoringen_data();
    void laastTabellStopperKjoringen();
    void tomDatabase();
    void pakkerFilenEnGang();
    void tjenerenByggerHverTabellEnGang();
};
