/*
 * Declares the photo report tests, with setup for the whole run and cleanup after each test.
 */
#pragma once
#include <QObject>

class TestBildeliste : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void onlyPupilsWithAPhotoInNameOrder();
    void ownFileBeatsTheNamingScheme();
};
