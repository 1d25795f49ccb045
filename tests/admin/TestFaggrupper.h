/*
 * Declares the Qt Test slots; a test with a _data slot runs once per row, the others just once.
 */
#pragma once
#include <QObject>

class TestFaggrupper : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void fagkode_data();
    void fagkode();
    void lagFaggruppe_data();
    void lagFaggruppe();
    void lagFaggruppeUtenElever();
    void nummerering_data();
    void nummerering();
    void tittel_data();
    void tittel();
    void lesemodus();
};
