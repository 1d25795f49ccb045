/*
 * Tests bound date fields row by row, resetting shared lookups after each.
 */
#pragma once
#include <QObject>

class TestDatofelt : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void ugyldigDatoBeholdesIkke_data();
    void ugyldigDatoBeholdesIkke();
};
