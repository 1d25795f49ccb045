/*
 * Declares the Qt Test slots for the postal code page; each _data slot supplies rows for its
 * namesake.
 */
#pragma once
#include <QObject>

class TestOppsettPostnr : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void gyldigPostNr_data();
    void gyldigPostNr();
    void endreAlle_data();
    void endreAlle();
    void endreAlleEllerIngen();
    void feilPostNrListe_data();
    void feilPostNrListe();
    void nyttPoststed_data();
    void nyttPoststed();
};
