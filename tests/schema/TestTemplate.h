#pragma once
#include <QObject>

// The template database, read back through the engine, against the catalogue.
class TestTemplate : public QObject {
    Q_OBJECT
private slots:
    void structureMatchesCatalogue_data();
    void structureMatchesCatalogue();
    void startingRows_data();
    void startingRows();
};
