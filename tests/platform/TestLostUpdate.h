/*
 * Declares a Qt Test class whose private slots come in pairs. Qt Test first runs the slot ending
 * in _data to fill a table of rows, then calls its partner once for each row.
 */
#pragma once

#include <QObject>

class TestLostUpdate : public QObject {
    Q_OBJECT
private slots:
    void sameFieldSecondSaveRefused_data();
    void sameFieldSecondSaveRefused();
    void differentFieldsBothSurvive_data();
    void differentFieldsBothSurvive();
    void editOfDeletedRowRefused_data();
    void editOfDeletedRowRefused();
    void deleteChecksRowAsRead_data();
    void deleteChecksRowAsRead();
    void nullAndTypedColumns_data();
    void nullAndTypedColumns();
    void newRowEditedAgain_data();
    void newRowEditedAgain();
    void memoryTableHookSameRule_data();
    void memoryTableHookSameRule();
    void saveWaitsForWriter_data();
    void saveWaitsForWriter();
    void fourProcessCounter_data();
    void fourProcessCounter();
};
