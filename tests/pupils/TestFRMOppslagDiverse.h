/*
 * Declares the lookup-list tests; Qt Test calls cleanup() after each row and pairs every _data
 * slot with its test.
 */
#pragma once
#include <QObject>

class TestFRMOppslagDiverse : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void merknad_data();
    void merknad();
    void merknadForanMerknaddialogen_data();
    void merknadForanMerknaddialogen();
    void retningsnummer_data();
    void retningsnummer();
    void fregForesatte_data();
    void fregForesatte();
};
