#pragma once

// The administrator's free SQL of the system dialog's service page: the text runs as typed,
// on the given connection, in one transaction, and every run leaves a line in the log (the
// statement, who ran it and how it went; never the rows it gave or changed).

#include "platform/data/Dataset.h"

class Database;

enum class FriSqlUtfall {
    IngenTekst, // nothing to run
    Resultat,   // one statement that gave rows: `resultat` is open on them
    Utfort,     // statements that gave no rows ran and were committed
    Feil,       // nothing was stored
};

// One statement is opened in `resultat` (closed first); a statement without rows leaves it
// closed. The rows of a plain one-table SELECT with the column Id can be edited, appended and
// deleted there (each stored row logged by its Id); other results are read-only. Several statements
// (separated by ';') run in order as a script. A failure rolls the whole text back; `detalj`, when
// given, receives the engine's text of it.
FriSqlUtfall KjorFriSql(Database& db, Dataset& resultat, const QString& tekst,
                        QString* detalj = nullptr);
