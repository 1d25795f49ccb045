/*
 * Declares three Qt Test slots, each fed rows by its _data slot.
 */
#pragma once
#include <QObject>

class TestLmsSide : public QObject {
    Q_OBJECT
private slots:
    void utvalgslister_data();
    void utvalgslister();
    void brukernavnOgPassord_data();
    void brukernavnOgPassord();
    void lagFil_data();
    void lagFil();
};
