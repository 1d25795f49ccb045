#pragma once
#include <QObject>

// The database server restarts under the program's writes (a grade, an import, a rollover,
// "Resett DB"): a write while it is away fails once, in Norwegian, and leaves nothing half
// written; the first write after it is back goes through, also on a connection that sat idle
// through the restart.
class TestTjenerOmstart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void skrivingOverOmstart_data();
    void skrivingOverOmstart();
    void brukerskrivingEtterOmstart_data();
    void brukerskrivingEtterOmstart();
    void resettDb();
    void pauseOnlyWithinHandler();
};
