/*
 * Declares the label tests as Qt Test slots, where one ending in _data supplies the rows and its
 * namesake runs once for each of them.
 */
#pragma once
#include <QObject>

class TestEtiketter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void startLabelLeavesEarlierLabelsBlank_data();
    void startLabelLeavesEarlierLabelsBlank();
    void guardianLabelChoices_data();
    void guardianLabelChoices();
    void guardianLabelsInNorwegianOrder();
    void sheetComesFromTheSchoolOrTheShippedValues();
    void postLine_data();
    void postLine();
};
