#pragma once
#include <QObject>

// The writers of files the user asked for (the exchange export, a report as PDF, the backup and
// its snapshot, the stop file) and the unpackers of a backup (the restore, the school import)
// on a full disk, in a read-only folder and in a missing one: the reason in Norwegian, in the
// user's written form, and no file left behind, whole or in part.
class TestFilfeil : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void skrivefeil_data();
    void skrivefeil();
};
