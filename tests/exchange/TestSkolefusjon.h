/*
 * Declares a Qt Test class whose private slots run as tests in declaration order, where a slot
 * ending in _data supplies the rows for its namesake.
 */
#pragma once
#include <QObject>

class TestSkolefusjon : public QObject {
    Q_OBJECT
private slots:
    void fusjon_data();
    void fusjon();
    void feilRullerTilbake_data();
    void feilRullerTilbake();
    void verdierSomOmregnes_data();
    void verdierSomOmregnes();
    void somEnRadOmGangen_data();
    void somEnRadOmGangen();
    void ugyldigeBytes_data();
    void ugyldigeBytes();
    void veiviser_data();
    void veiviser();
    void skadetArkiv();
    void fiendtligeArkiv_data();
    void fiendtligeArkiv();
};
