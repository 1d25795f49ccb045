#pragma once
#include <QObject>

class TestRapportutdata : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void previewPagingAndZoom();
    void marginsChangeOnlyTheReportShown();
    void marginsKeepTheWholeValue();
    void pdfToChosenFile_data();
    void pdfToChosenFile();
    void pdfCancelledWritesNothing();
    void printingAnsweredByTheDialogGate();
    void printFromPreviewOffersPdfInDocumentsFolder();
    void failingGenerationRestoresListAndCursor();
    void previousFormFreedOnNextRun();
    void fileReportWritesItsFile();
    void pdfFileName_data();
    void pdfFileName();
    void selectionNamesThePupilClassOrGroup();
};
