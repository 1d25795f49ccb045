/*
 * Declares Qt Test slots that run in the order written here; a slot with a _data partner runs once
 * for each row it adds.
 */
#pragma once
#include <QObject>

class TestKarakterprotokollGammel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void membersDiffer_data();
    void membersDiffer();
    void managersNeedTheFirst_data();
    void managersNeedTheFirst();
    void gradeRemarkPageOnRequest_data();
    void gradeRemarkPageOnRequest();
    void teacherPageListsEveryLine();
};
