#pragma once
#include <QObject>

class TestRapportliste : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void listFollowsContext_data();
    void listFollowsContext();
    void groupBelowOneIsSchoolStandard_data();
    void groupBelowOneIsSchoolStandard();
    void kindergartenTitles_data();
    void kindergartenTitles();
    void formOfRegistryId_data();
    void formOfRegistryId();
};
