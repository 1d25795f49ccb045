#pragma once
#include <QObject>

class TestInstaller : public QObject {
    Q_OBJECT
private slots:
    void wizardPages();
    void defaultFolder();
    void relativeFolderRefused();
    void closeAsksExceptOnFinish();
    void logToggle();
    void dataFolder_data();
    void dataFolder();
    void freshInstall();
    void finishStartsProgram_data();
    void finishStartsProgram();
    void updateBacksUpAndKeepsData();
    void backupFailureAsks_data();
    void backupFailureAsks();
    void runningClientsWaitForStopFile();
    void updateWaitsForRealClient();
    void cancelAtAccessCheckInstallsNothing();
    void closeWhileRunningStopsWorker();
    void failureKeepsPreviousInstallation();
    void shortcutFailureIsShown();
    void serverDatabaseLeftAlone();
    void backupTakesConsistentSnapshot();
    void oneLivenessRuleForClients();
};
