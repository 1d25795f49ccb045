#pragma once
#include <QObject>

// Rules over the project's own source files that the compiler can't enforce.
class TestKildeRegler : public QObject {
    Q_OBJECT
private slots:
    void formsRegisteredInTheirFolderList();
    void noLatin1OutsideCodePageConverter();
    void userRowsChangedOnlyThroughTheCheck();
    void handlersReachTheWorkInsideTheGuard();
    void systemTextGoesOnlyToTheLog();
    void writtenFormDecidedOnItsType();
    void captionsStandInTheFormsTable();
    void includesOnlyOfTheLibrarysDeps();
    void numberedNamesFound_data();
    void numberedNamesFound();
    void numberedNamesOnlyWhereKept();
};
