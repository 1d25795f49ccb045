/*
 * Declares the slots that Qt Test runs in this order; one ending in _data fills the table for the
 * slot it is named after.
 */
#pragma once
#include <QObject>

class TestEksport : public QObject {
    Q_OBJECT
private slots:
    void verdier_data();
    void verdier();
    void bildenavn_data();
    void bildenavn();
    void utvekslingsfil_data();
    void utvekslingsfil();
    void tilbakeLest_data();
    void tilbakeLest();
    void utvalg_data();
    void utvalg();
    void personalOgFoto_data();
    void personalOgFoto();
    void korreksjon_data();
    void korreksjon();
    void nynorsk();
    void meny();
};
