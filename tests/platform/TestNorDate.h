/*
 * Declares Qt Test slots in pairs, a _data slot filling each test's rows.
 */
#pragma once
#include <QObject>

class TestNorDate : public QObject {
    Q_OBJECT
private slots:
    void twoDigitYearWindow_data();
    void twoDigitYearWindow();
    void parse_data();
    void parse();
    void parseIso_data();
    void parseIso();
};
