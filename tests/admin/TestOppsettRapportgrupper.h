/*
 * Declares the Qt Test slots for the report group page; each _data slot feeds its namesake.
 */
#pragma once
#include <QObject>

class TestOppsettRapportgrupper : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void medlemstabell_data();
    void medlemstabell();
    void nyOgKopi_data();
    void nyOgKopi();
    void hake_data();
    void hake();
    void slett_data();
    void slett();
};
