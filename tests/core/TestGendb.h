#pragma once
#include <QObject>

class TestGendb : public QObject {
    Q_OBJECT
private slots:
    void sammeFroSammeRader_data();
    void sammeFroSammeRader();
};
