#pragma once
#include <QObject>

class TestTegnsett : public QObject {
    Q_OBJECT
private slots:
    void naermesteBokstav_data();
    void naermesteBokstav();
    void tekstfiler_data();
    void tekstfiler();
    void blandetKoding_data();
    void blandetKoding();
    void fremmedeTegn();
    void xmlUtenForbudteTegn();
};
