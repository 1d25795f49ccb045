#pragma once
#include <QObject>

class TestDMSkjema : public QObject {
    Q_OBJECT
private slots:
    void perSchoolSets_data();
    void perSchoolSets();
    void staffFieldRules_data();
    void staffFieldRules();
};
