/*
 * Declares the tests of the label and free-field settings pages; _data slots supply their rows.
 */
#pragma once
#include <QObject>

class TestOppsettEtikett : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void markorer();
    void tall_data();
    void tall();
    void heltall_data();
    void heltall();
    void utenRad();
    void frifelt_data();
    void frifelt();
    void nynorsk();
};
