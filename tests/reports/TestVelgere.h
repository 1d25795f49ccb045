/*
 * Declares a Qt Test class. Qt Test runs the private slots in the order they are declared, takes
 * the rows for a test from the slot with the same name plus _data, and calls cleanup() after each
 * row.
 */
#pragma once
#include <QObject>

class TestVelgere : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void klasserAvSkoleOgAr_data();
    void klasserAvSkoleOgAr();
    void trinnFiltrererKlasseOgValg_data();
    void trinnFiltrererKlasseOgValg();
    void grupperFolgerSkolen_data();
    void grupperFolgerSkolen();
    void gsiSkoleboksNavnerSkolen_data();
    void gsiSkoleboksNavnerSkolen();
    void ansattKodeKontaktlererOgEksamen_data();
    void ansattKodeKontaktlererOgEksamen();
    void sidebytteBegrenserKlasser_data();
    void sidebytteBegrenserKlasser();
    void fravaerEtterTermin_data();
    void fravaerEtterTermin();
    void enkeltElevFolgerKlassen_data();
    void enkeltElevFolgerKlassen();
    void enkeltElevPaVitnemalLeserListenPaNytt();
    void nynorskOgTilbake();
    void smaaHandlere();
};
