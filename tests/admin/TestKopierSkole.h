/*
 * Declares a Qt Test class; its private slots are the tests, and each _data slot supplies rows to
 * its namesake.
 */
#pragma once
#include <QObject>

class TestKopierSkole : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void elevValg();
    void kopierElever_data();
    void kopierElever();
    void feilLagrerIngenting_data();
    void feilLagrerIngenting();
    void kopierPersonale_data();
    void kopierPersonale();
    void menyer();
};
