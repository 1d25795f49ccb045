/*
 * Declares Qt Test slots for the offline grade file. A _data slot supplies rows for the test it
 * names; bokstaverUtenforTegnsettet and mapperOgFiler have none and run once.
 */
#pragma once
#include <QObject>

class TestOfflineKarakterfil : public QObject {
    Q_OBJECT
private slots:
    void kontaktlererensFil_data();
    void kontaktlererensFil();
    void rettigheter_data();
    void rettigheter();
    void lesTilbake_data();
    void lesTilbake();
    void gammelVersjon_data();
    void gammelVersjon();
    void ugyldigFil_data();
    void ugyldigFil();
    void fiendtligeFiler_data();
    void fiendtligeFiler();
    void bokstaverUtenforTegnsettet();
    void terminvindu_data();
    void terminvindu();
    void mapperOgFiler();
};
