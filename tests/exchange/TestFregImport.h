/*
 * Declares a Qt Test class with six data-driven slots, each fed by its _data twin, and one slot
 * without rows, veiviser.
 */
#pragma once
#include <QObject>

class TestFregImport : public QObject {
    Q_OBJECT
private slots:
    void kolonner_data();
    void kolonner();
    void datoerOgNavn_data();
    void datoerOgNavn();
    void familie_data();
    void familie();
    void somLinjeForLinje_data();
    void somLinjeForLinje();
    void nyFilErstatter_data();
    void nyFilErstatter();
    void feilRorIngenting_data();
    void feilRorIngenting();
    void veiviser();
};
