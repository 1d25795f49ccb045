#pragma once
#include <QObject>

class TestLogon : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void databaseCheckFailures_data();
    void databaseCheckFailures();
    void schoolChoice_data();
    void schoolChoice();
    void userLookup_data();
    void userLookup();
    void refusalGoesWhenTypingAgain_data();
    void refusalGoesWhenTypingAgain();
    void clearPasswordIsHashedOnce();
    void readOnlyDatabaseRefused_data();
    void readOnlyDatabaseRefused();
    void databaseFailureIsNoWrongPassword_data();
    void databaseFailureIsNoWrongPassword();
    void nynorskTexts();
    void stopFile();
    void successCreatesForms_data();
    void successCreatesForms();
    void remoteDatabaseMissing();
    void failedWarningIsSkipped();
    void failedGlobalsStopTheLogon();
    void messagesBelongToTheLogon();
    void dueHashRenewedAtLogon();
};
