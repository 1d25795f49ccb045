#pragma once
#include <QObject>

// The template's rows of the report registry, report groups, choice lists, list set-ups,
// label and transfer-notice settings, hints and help, read back from the built template.
class TestReportRows : public QObject {
    Q_OBJECT
private slots:
    void rowCounts_data();
    void rowCounts();
    void reportGroupOffersRegisteredReports();
    void validitySpansAndSchoolTypes();
    void choiceListValuesUniqueWithinSpan();
    void hintsAndHelpExist();
    void classListColumnsRunOnEngine_data();
    void classListColumnsRunOnEngine();
    void sampleSetupsUseCatalogueFields();
    void schoolOneCopiesTheSamples();
};
