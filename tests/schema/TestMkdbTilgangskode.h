#pragma once
#include <QObject>

// The build tool's option that makes the access-code line of OrvSkole.ini.
class TestMkdbTilgangskode : public QObject {
    Q_OBJECT
private slots:
    void tilgangskode_data();
    void tilgangskode();
};
