/*
 * Each test slot runs once per row of initTestCase_data, and byYearAndCurriculum also per own row.
 */
#pragma once
#include <QObject>

class TestVitnemalsprotokollGammel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void gradesAsterisksAndProjects();
    void byYearAndCurriculum_data();
    void byYearAndCurriculum();
    void oldestListsLeaversRemarks();
};
