/*
 * Qt Test runs these private slots as test cases, in the order they are declared.
 */
#pragma once
#include <QObject>

class TestKarakterMerknad : public QObject {
    Q_OBJECT
private slots:
    /* Runs before koder() to fill its data table; koder() then runs once per row. */
    void koder_data();
    void koder();
    void dialog();
    void velger_data();
    void velger();
    void sidensFelt_data();
    void sidensFelt();
    void sidenAnnenArbeidsstasjon_data();
    void sidenAnnenArbeidsstasjon();
    void kopierTilAlle();
    void dialogFraKarakterbok_data();
    void dialogFraKarakterbok();
    void dialogAnnenArbeidsstasjon_data();
    void dialogAnnenArbeidsstasjon();
};
