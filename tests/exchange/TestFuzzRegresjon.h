/*
 * Declares one test slot that runs once per row from innspill_data.
 */
#pragma once
#include <QObject>

class TestFuzzRegresjon : public QObject {
    Q_OBJECT
private slots:
    void innspill_data();
    void innspill();
};
