/*
 * Declares Qt Test cases, where a _data slot supplies the rows for its namesake.
 */
#pragma once
#include <QObject>

class TestElevFlyttemelding : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    /* Runs after each test row, even a failed one. */
    void cleanup();
    void nyMelding_data();
    void nyMelding();
    void avbrytOgSkrivUt_data();
    void avbrytOgSkrivUt();
    void slett();
    void nyesteForst_data();
    void nyesteForst();
    void apneViserEgenElev();
    void lesemodus();
    void ugyldigDato();
};
