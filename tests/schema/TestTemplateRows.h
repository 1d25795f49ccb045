#pragma once
#include <QObject>

class TestTemplateRows : public QObject {
    Q_OBJECT
private slots:
    void fitTheirTable_data();
    void fitTheirTable();
};
