#pragma once

// One client upgrades at a time. Every unit of upgrade work (a step of the version chain, a
// section of the data upgrade) runs in a transaction that holds the database's upgrade lock
// (the dialect's lockForUpgrade). A second client waits for the lock and then re-reads what is
// left to do.

#include "platform/db/WrittenRows.h"

class Database;

class OppgraderingsTransaksjon {
public:
    // Begins the transaction and takes the lock, waiting while another client holds it (for at
    // most a few minutes; then the engine's "busy" error is raised). Inside a transaction that
    // already holds the lock it only sets a savepoint. With `skrevet`, the commit adds the
    // rows the transaction wrote to it, per table (where the engine counts them), so that the
    // statistics after the upgrade are refreshed where it wrote.
    explicit OppgraderingsTransaksjon(Database& db, WrittenRows* skrevet = nullptr);
    // Rolls back unless committed.
    ~OppgraderingsTransaksjon();
    OppgraderingsTransaksjon(const OppgraderingsTransaksjon&) = delete;
    OppgraderingsTransaksjon& operator=(const OppgraderingsTransaksjon&) = delete;

    void commit();

private:
    void begynnMedLas();

    Database& m_db;
    WrittenRows* m_skrevet;
    WrittenRows m_vedStart;
    bool m_ferdig = false;
};
