/*
 * Declares a Qt Test class whose private slots are run by Qt Test in the order they stand here. A
 * slot ending in _data fills the table of rows for the slot of the same name without that ending,
 * which then runs once per row; a slot without such a partner runs once.
 */
#pragma once
#include <QObject>

class TestFRMKarakter : public QObject {
    Q_OBJECT
private slots:
    void visningOgTermin_data();
    void visningOgTermin();
    void bandOgSprak_data();
    void bandOgSprak();
    void langeFagnavn();
    void elever_data();
    void elever();
    void trinn10_data();
    void trinn10();
    void rettigheter_data();
    void rettigheter();
    void lasOgGodkjent_data();
    void lasOgGodkjent();
    void terminGodkjent_data();
    void terminGodkjent();
    void skriverIkke_data();
    void skriverIkke();
    void inntasting_data();
    void inntasting();
    void tasterPaCelle_data();
    void tasterPaCelle();
    void karakterOgEnter_data();
    void karakterOgEnter();
    void eksaktKode_data();
    void eksaktKode();
    void konflikt_data();
    void konflikt();
    void annenArbeidsstasjon_data();
    void annenArbeidsstasjon();
    void taster();
    void valgFraAndreKlasser();
    void laser_data();
    void laser();
    void sider();
    void kontekstmeny();
};
