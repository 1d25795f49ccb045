/*
 * Qt Test runs each private slot below as a test in declared order, calls cleanup() after every
 * run, and takes the rows for a test from the slot of the same name ending in _data.
 */
#pragma once
#include <QObject>

class TestFRMUtskrifter : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void registeredAndDocked();
    void choosingShowsPageTitleButtonsAndHint_data();
    void choosingShowsPageTitleButtonsAndHint();
    void clickAndArrowKeysChoose();
    void emptyListAtFirstShow();
    void refreshKeepsChoiceWhileItQualifies();
    void runWithoutFormSaysNotFinished();
    void runCreatesFormOfChosenRow();
    void fileReportFormIsFreedAtOnce();
    void failedRunRestoresList();
    void reportAsksTheSnapshot();
    void rowWithoutFormPrintsNothing();
    void report41ChoosesFormByCurriculum_data();
    void report41ChoosesFormByCurriculum();
    void springGradesOfDiplomas_data();
    void springGradesOfDiplomas();
    void diplomaWithoutSpringGradesAsksFirst();
    void exemptionDiplomaPrintsWithoutAsking();
};
