/*
 * Declares test slots for Qt Test to run; a slot ending in _data supplies rows for its namesake.
 */
#pragma once
#include <QObject>

class TestPasgrupper : public QObject {
    Q_OBJECT
private slots:
    void katalogLesing_data();
    void katalogLesing();
    void provegrupper_data();
    void provegrupper();
    void medlemmer_data();
    void medlemmer();
    void katalogdialog();
    void katalogFeiler();
    void eksamensgrupper_data();
    void eksamensgrupper();
};
