#pragma once
#include <QObject>

class TestPassord : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void prompt_data();
    void prompt();
    void promptThroughRegister_data();
    void promptThroughRegister();
    void changeChecks_data();
    void changeChecks();
    void changedPasswordReplacesOld_data();
    void changedPasswordReplacesOld();
    void changeRacedByAnotherUser_data();
    void changeRacedByAnotherUser();
    void randomPassword_data();
    void randomPassword();
    void generatorStoresOnlyHashes_data();
    void generatorStoresOnlyHashes();
    void generatorAllOrNothing_data();
    void generatorAllOrNothing();
    void generatorDialog_data();
    void generatorDialog();
};
