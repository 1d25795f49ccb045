/*
 * Declares the Qt Test slots for the grade statistics; the class has no setup slots, since its
 * tests keep no shared state.
 */
#pragma once
#include <QObject>

class TestKarakterstatistikk : public QObject {
    Q_OBJECT
private slots:
    void countsOnlyKnownValues_data();
    void countsOnlyKnownValues();
    void averagesRoundHalfAwayFromZero_data();
    void averagesRoundHalfAwayFromZero();
    void rowsWithoutGradesHaveNoAverage();
    void oldStatisticsSetsAndSlots_data();
    void oldStatisticsSetsAndSlots();
};
