/*
 * Declares the Qt Test slots; each _data slot supplies rows for its namesake.
 */
#pragma once
#include <QObject>

class TestOppsettOffline : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lagDatafil_data();
    void lagDatafil();
    void taMedProgram();
    void hentDatafil_data();
    void hentDatafil();
    void velgMappe();
};
