#pragma once
#include <QObject>

class TestMaldatabase : public QObject {
    Q_OBJECT
private slots:
    void userTablesKeptReferenceReplaced();
    void missingTablesAndIndexesComeFromTemplate();
    void laterFieldsSurvive();
    void missingReferenceFieldsAreAdded();
    void failedTableIsUndoneAlone();
    void uncommittedLeavesDatabaseAsItWas();
    void everyListedTableIsInTheTemplate();
};
