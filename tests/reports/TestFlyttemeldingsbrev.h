/*
 * Qt Test runs these private slots as tests, taking its global data rows from initTestCase_data
 * and the rows of placeholders from placeholders_data, and calls cleanup after each test row.
 */
#pragma once
#include <QObject>

class TestFlyttemeldingsbrev : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void placeholders_data();
    void placeholders();
    void onePagePerCopyWithTheSamePupilBlock();
    void signingPlacesStandApartOnPaper();
    void nynorskTitlesAndSwitches();
    void unknownNoticeStillPrintsTheCopies();
    void printEntryShowsThePreview();
    void documentationTitlesFollowTheOutline();
    void documentationOfTheShippedHelpTexts();
    void documentationAsksForThePrinter();
};
