#pragma once
#include <QObject>

class TestTabeller : public QObject {
    Q_OBJECT
private slots:
    void rowHeight_data();
    void rowHeight();
    void titles_data();
    void titles();
};
