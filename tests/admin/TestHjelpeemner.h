#pragma once
#include <QObject>

class TestHjelpeemner : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void hjelpeemnerFinnes();
};
