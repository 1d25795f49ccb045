/*
 * Declares two data-driven slots, each fed by its _data twin.
 */
#pragma once
#include <QObject>

class TestKommunestatistikk : public QObject {
    Q_OBJECT
private slots:
    void alder_data();
    void alder();
    void enheter_data();
    void enheter();
};
