#pragma once

// Stored password hashes are made again, with a fresh salt and today's iteration count, the
// first time their password is known after they became due: at a successful logon.

#include <QString>

class Database;

// The administrator's hash every template database ships with: the same salt everywhere.
extern const char* const kMalensAdministratorHash;

// True when `lagret` should be made again: fewer iterations than new hashes get, or the
// template's shared hash.
bool PassordHashBorFornyes(const QString& lagret);

// After a successful logon of staff row `lererId` with `passord`: stores a fresh hash when
// `lagret` is due. Only the hash that was read is replaced (a change made meanwhile stays).
// A failure is written to the log and does not stop the logon.
void FornyPassordHash(Database& db, int lererId, const QString& passord, const QString& lagret);
