/*
 * Declares four Qt Test cases, each fed rows by the `_data` slot before it.
 */
#pragma once
#include <QObject>

class TestForesattduplikat : public QObject {
    Q_OBJECT
private slots:
    void grupper_data();
    void grupper();
    void verdier_data();
    void verdier();
    void slaSammen_data();
    void slaSammen();
    void feilRullerTilbake_data();
    void feilRullerTilbake();
};
