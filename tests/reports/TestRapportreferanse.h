#pragma once
#include <QObject>

class TestRapportreferanse : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void pagesMatchReference_data();
    void pagesMatchReference();
};
