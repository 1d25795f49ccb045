#pragma once
#include <QObject>

class TestOppgraderMerknad : public QObject {
    Q_OBJECT
private slots:
    void finnMerknadKode_data();
    void finnMerknadKode();
    void delMerknad_data();
    void delMerknad();
    void flyttElevArMerknader_data();
    void flyttElevArMerknader();
    void fyllMerknadKode_data();
    void fyllMerknadKode();
    void lagImportFregTabell_data();
    void lagImportFregTabell();
    void pickListTextsAreRecognised();
};
