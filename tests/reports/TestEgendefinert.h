/*
 * Declares tests of set-up text and width, which need no database, followed by tests that edit and
 * print on each engine; initTestCase_data supplies the engine rows.
 */
#pragma once
#include <QObject>

class TestEgendefinert : public QObject {
    Q_OBJECT
private slots:
    void setupText_data();
    void setupText();
    void widthWarning_data();
    void widthWarning();

    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void editorNewSaveCopyDelete();
    void gridHeadersFollowWrittenForm();
    void chosenFieldFillsFromCatalogue();
    void groupSortJoinsGroupsAndNorwegianOrder();
    void tooWideWarnsAndStillPrints();
    void shippedGroupListPrints();
};
