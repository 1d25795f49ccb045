#pragma once
#include <QObject>

// The page templates that ship with the database, merged by their reports for a class with
// grades, exams, an optional subject and a project: nothing in brackets reaches the paper.
class TestTekstmaler : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void everyPlaceholderIsFilled_data();
    void everyPlaceholderIsFilled();
    void everyShippedTemplateIsTried();
};
