/*
 * Declares the test slots for the shared frame, with initTestCase as one-time set-up.
 */
#pragma once
#include <QObject>

class TestPasRamme : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void dokking();
    void sperrer_data();
    void sperrer();
    void sideliste_data();
    void sideliste();
    void skolebytte();
    void sider();
};
