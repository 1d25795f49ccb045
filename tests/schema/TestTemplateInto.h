#pragma once
#include <QObject>

// The template written into a database that exists already (a new server database): only an
// empty one is written, in one transaction; anything else is refused and left as it was.
class TestTemplateInto : public QObject {
    Q_OBJECT
private slots:
    void copyOfTemplateFileEqualsIt_data();
    void copyOfTemplateFileEqualsIt();
    void nonEmptyRefusedUnchanged_data();
    void nonEmptyRefusedUnchanged();
    void failureLeavesItEmpty_data();
    void failureLeavesItEmpty();
    void mkdbServerOption();
    void mkdbServerFailures_data();
    void mkdbServerFailures();
    void serverDatabaseThatCantFoldNorwegianRefused();
    void serverFailureTexts_data();
    void serverFailureTexts();
    void longTextsBesideTheCsv_data();
    void longTextsBesideTheCsv();
};
