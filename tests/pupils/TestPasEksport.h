/*
 * Declares the slots of a Qt test class, where each _data slot supplies the rows for its namesake
 * without that suffix.
 */
#pragma once
#include <QObject>

class TestPasEksport : public QObject {
    Q_OBJECT
private slots:
    void sjekk_data();
    void sjekk();
    void eksport_data();
    void eksport();
    void avvistPamelding_data();
    void avvistPamelding();
    void avvistInnlogging_data();
    void avvistInnlogging();
    void status_data();
    void status();
    void statusrapport();
    void side_data();
    void side();
};
