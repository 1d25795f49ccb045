#pragma once
#include <QObject>

class TestRapportreferanse : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void pagesMatchReference_data();
    void pagesMatchReference();
    void mediumValuesFitThePaper_data();
    void mediumValuesFitThePaper();
    void longValuesFitThePaper_data();
    void longValuesFitThePaper();
};
