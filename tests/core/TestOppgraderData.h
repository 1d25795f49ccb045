#pragma once
#include <QObject>

class TestOppgraderData : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tomSkoletabell_data();
    void tomSkoletabell();
    void toSkoler_data();
    void toSkoler();
    void dekomponertTekst_data();
    void dekomponertTekst();
    void gamleRader_data();
    void gamleRader();
    void nyereVersjonBeholdes_data();
    void nyereVersjonBeholdes();
};
