/*
 * Declares the Qt Test slots for the grade report; a _data slot must keep its partner's name to
 * supply its rows.
 */
#pragma once
#include <QObject>

class TestKarakterrapport : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void initTestCase();
    void cleanup();
    void standpunktOrTerm_data();
    void standpunktOrTerm();
    void exemptAndParticipatedInWords();
    void leaversAreNeverPrinted();
    void duplicateElectivesAndEmptyChoices();
    void orderHeadingFollowsTheYear_data();
    void orderHeadingFollowsTheYear();
};
