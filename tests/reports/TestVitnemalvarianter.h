/*
 * Apart from printedValues, which tests two conversions directly, the tests work on a logged-on
 * class from a fixture.
 */
#pragma once
#include <QObject>

class TestVitnemalvarianter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void printedValues_data();
    void printedValues();
    void gradeTableInEnglish();
    void englishPagesAndCodes();
    void absencePlaceholderInEnglish();
    void samiRemarkAndAttachment();
};
