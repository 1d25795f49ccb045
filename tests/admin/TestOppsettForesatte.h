/*
 * Declares the tests for merging guardians and correcting pupils against the register.
 */
#pragma once
#include <QObject>

class TestOppsettForesatte : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void duplikater_data();
    void duplikater();
    void folkeregister_data();
    void folkeregister();
};
