#pragma once
#include <QObject>

class TestOppgraderVersjon : public QObject {
    Q_OBJECT
private slots:
    void ventendeSteg_data();
    void ventendeSteg();
    void nyereVersjon_data();
    void nyereVersjon();
};
