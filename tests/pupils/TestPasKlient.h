/*
 * Declares the Qt test slots for PasKlient; two of the tests take their rows from slots with the
 * _data suffix.
 */
#pragma once
#include <QObject>

class TestPasKlient : public QObject {
    Q_OBJECT
private slots:
    void innstillinger();
    void tokenforesporsel();
    void proverGjenbrukerToken();
    void proverNyttTokenEtterPing_data();
    void proverNyttTokenEtterPing();
    void ubrukeligTokensvar_data();
    void ubrukeligTokensvar();
    void eksamenPingerAldri();
    void transportfeil();
    void tokenBareTilTjenesten();
    void statusTilLogg();
};
