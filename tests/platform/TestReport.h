/*
 * Declares a Qt Test class whose private slots each run as a separate test of report output, from
 * paging and text fitting to PDF, printing and preview. The class has no fields and no init or
 * cleanup slots, so no test can rely on state left in the object by an earlier one.
 */
#pragma once
#include <QObject>

class TestReport : public QObject {
    Q_OBJECT
private slots:
    void paginatesWithPageNofM();
    void emptyPipelineKeepsHeadings();
    void skipsRecordsOfADataset();
    void groupsStartNewPagesAndNumberPerGroup();
    void keepTogetherMovesGroup();
    void twoPassKnowsPageCount();
    void richTextStretchesOverPageBreak();
    void stretchingTextPushesItemsDown();
    /* Qt Test pairs a slot with its "_data" twin by name alone and runs the test once per row, so
       rename both together. */
    void shrinkFloorShrinksBeforeWrapping_data();
    void shrinkFloorShrinksBeforeWrapping();
    void dataTextWrapsBeforeShrinking_data();
    void dataTextWrapsBeforeShrinking();
    void paperCheckPlacesAlignedRichText_data();
    void paperCheckPlacesAlignedRichText();
    void labelColumns_data();
    void labelColumns();
    void subReportPerMasterRow();
    void linkedTableFollowsItsChanges();
    void subReportKeptTogether_data();
    void subReportKeptTogether();
    void sectionSubReportHasOwnPages();
    void beforePrintHidesBandAndChangesText();
    void missingFieldPrintsNothing();
    void imageKeepsAspect();
    void pdfHasPagesAndMetadata();
    void pdfFailureLeavesNoFile();
    void tabsReachTheirStopsOnPaper_data();
    void tabsReachTheirStopsOnPaper();
    void printGoesThroughDialog();
    void twoSidedPrinting();
    void previewPagingAndZoom();
    void rulesAndBoxesStretchWithBand();
    void stretchedFrameIsCutAtPageBreak();
    void pageDumpsMatchReference_data();
    void pageDumpsMatchReference();
    void dumpIsStable();
    void emptyViewerShowsWhitePaper();
};
