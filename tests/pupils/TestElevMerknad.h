/*
 * Declares a Qt Test case: the private slots run in declaration order, and a test with a matching
 * _data slot runs once per row that slot adds.
 */
#pragma once
#include <QObject>

class TestElevMerknad : public QObject {
    Q_OBJECT
private slots:
    void celler_data();
    void celler();
    /* Has no _data partner, so it runs once. */
    void skrivefeil();
    void tallceller_data();
    void tallceller();
    void annenArbeidsstasjon_data();
    void annenArbeidsstasjon();
    void temaKapplop();
    void taster();
    void fravar_data();
    void fravar();
    void eksamenAvlyst_data();
    void eksamenAvlyst();
    void vitnemalForKlassen_data();
    void vitnemalForKlassen();
    void prosjekt_data();
    void prosjekt();
    void dialog_data();
    void dialog();
    /* Paired with its test by name alone, so rename both together. */
    void dialogAnnenArbeidsstasjon_data();
    void dialogAnnenArbeidsstasjon();
    void dialogLesemodus();
};
