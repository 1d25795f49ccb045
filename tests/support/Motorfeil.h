#pragma once

// The engine's own failures, brought about under the program's write paths: a full disk (on
// SQLite the file may not grow, and the engine rolls the transaction back by itself as on a
// real full disk; on PostgreSQL the server's "no space left on device", SQLSTATE 53100, on the
// tables named) and a connection the server ends (PostgreSQL: pg_terminate_backend from a
// second connection, as at a server restart).

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace Motorfeil {

// From now on the disk of `db` is full for writes to `tabeller` (SQLite: for every write that
// needs room). Inside a transaction on PostgreSQL the failure lasts until it ends.
void fyllDisken(Database& db, const QStringList& tabeller);
// Room again (SQLite; on PostgreSQL the transaction that filled it has been rolled back, or
// call it to take the failure away).
void frigjorDisken(Database& db, const QStringList& tabeller);

// The server ends the connection of `db` (PostgreSQL only).
void kuttForbindelsen(Database& db);

// While it lives: runs `handling` once, right after the first statement whose text begins with
// `setning` (the layer's trace hook), so a failure can be placed inside a unit of work.
class EtterSetning {
public:
    EtterSetning(QString setning, std::function<void()> handling);
    ~EtterSetning();
    EtterSetning(const EtterSetning&) = delete;
    EtterSetning& operator=(const EtterSetning&) = delete;
    bool kjort() const { return m_kjort; }

private:
    QString m_setning;
    std::function<void()> m_handling;
    bool m_kjort = false;
};

} // namespace Motorfeil
