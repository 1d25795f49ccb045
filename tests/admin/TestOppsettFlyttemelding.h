/*
 * Declares the tests of the transfer-notice settings page; _data slots supply their rows.
 */
#pragma once
#include <QObject>

class TestOppsettFlyttemelding : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void slettSide_data();
    void slettSide();
    void flyttSide_data();
    void flyttSide();
    void nySide();
    void fodselsnummer_data();
    void fodselsnummer();
};
