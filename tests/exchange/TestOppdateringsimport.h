/*
 * Declares a Qt test class whose four tests each take their rows from a _data slot.
 */
#pragma once
#include <QObject>

class TestOppdateringsimport : public QObject {
    Q_OBJECT
private slots:
    void oppdatering_data();
    void oppdatering();
    void utenPersonnummer_data();
    void utenPersonnummer();
    void opprettTabell_data();
    void opprettTabell();
    void veiviser_data();
    void veiviser();
};
