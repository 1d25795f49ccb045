/*
 * Declares Qt Test slots; cleanupTestCase runs once, after the last test.
 */
#pragma once
#include <QObject>

class TestQtDialoger : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase();
    void textsFollowWrittenForm_data();
    void textsFollowWrittenForm();
    void fileDialogFitsItsColumns();
};
