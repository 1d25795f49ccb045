#pragma once
#include <QObject>

class TestDialektRegler : public QObject {
    Q_OBJECT
private slots:
    void engineStatementsOnlyInTheDialect();
    void triggersAndViewsAreFound_data();
    void triggersAndViewsAreFound();
    void columnTypesOfEachEngine_data();
    void columnTypesOfEachEngine();
};
