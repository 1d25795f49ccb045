#pragma once
#include <QObject>

class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void readsLikeWindows_data();
    void readsLikeWindows();
    void missingFileIsEmpty();
    void windows1252Fallback();
};
