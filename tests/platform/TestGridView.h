#pragma once
#include <QObject>

class TestGridView : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void editorsWriteThroughDataset_data();
    void editorsWriteThroughDataset();
    void checkBoxTogglesAndNullIsUnticked();
    void refusedValueKeepsEditorOpen();
    void typingOnCells_data();
    void typingOnCells();
    void refusedTypedChoiceIsTold();
    void enterAndTabMoveToNextCell_data();
    void enterAndTabMoveToNextCell();
    void keyOnReadOnlyCellIsRefusedWithASign();
    void upAndDownEndALineEditAndMoveARow();
    void lookupWithoutItsRowShowsNothing_data();
    void lookupWithoutItsRowShowsNothing();
    void valueAndEnterMoveOneCell_data();
    void valueAndEnterMoveOneCell();
    void remarkEndsWithEnterAndBreaksWithShiftEnter();
    void tabLeavesOnlyAGridWithoutInput();
    void cellListAsWideAsItsWidestEntry();
    void newRowStartsAtFirstCell();
    void columnsAtRunTime();
    void bandsRebuiltAtRunTime();
    void cutValuesTakeTheRoomTheGridHas();
    void keptCaptionMeasuresFollowTheHeader();
    void wrappedHeaderCaptions();
    void multiSelectKeepsClickOrder();
    void cellsPaintedByRuleAndStyle();
    void emptyTextAndFooterCount();
    void norwegianSort_data();
    void norwegianSort();
    void groupingAndColumnFilter();
    void keyHookClicksAndCellButton();
    void copyAllText();
    void exports_data();
    void exports();
    void textsAsWritten_data();
    void textsAsWritten();
    void xlsxReadByAnotherProgram();
    void xlsxDatesOnSpreadsheetCalendar_data();
    void xlsxDatesOnSpreadsheetCalendar();
    void failedExportLeavesNoFile();
};
