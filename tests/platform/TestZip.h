#pragma once
#include <QObject>

class TestZip : public QObject {
    Q_OBJECT
private slots:
    void roundTrip();
    void replacesExistingArchive();
    void refusesUnsafeNames_data();
    void refusesUnsafeNames();
    void extractRefusesEscapingArchive();
    void damagedArchiveFails();
    void unwritableTargetFails();
    void entryLimits_data();
    void entryLimits();
    void bombIsRefusedBeforeUnpacking();
    void extractEntryStreamsAndCancels();
    void cancelledWriteKeepsOldArchive();
};
