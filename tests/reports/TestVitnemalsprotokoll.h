/*
 * Qt Test runs these slots in declaration order; a slot ending in _data supplies the rows for the
 * test sharing the rest of its name.
 */
#pragma once
#include <QObject>

class TestVitnemalsprotokoll : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void printedGrades_data();
    void printedGrades();
    void electiveRows_data();
    void electiveRows();
    void absenceAndMarks();
    void pagesAndColumnsByYear_data();
    void pagesAndColumnsByYear();
    void christianityColumnFromShownSubjects();
    void adultEducationTitleAndPages();
};
