#pragma once

// Texts made of parts with ", " between them ("Hansen, Per"), where a missing part leaves no
// stray comma: "Administrator" for a staff row without a first name, not "Administrator, ".

#include <QString>
#include <QStringList>

// The parts, each trimmed, joined with ", " between the non-empty ones; "" when all are empty.
QString Kommaliste(const QStringList& deler);

// The same as an SQL expression (SQLite and PostgreSQL) over the text expressions `deler`
// (column names, say "e.Etternavn"); a NULL part counts as empty. Never pass user text.
QString KommalisteSql(const QStringList& deler);
// "Etternavn, Fornavn" of the row of `tabell` (a table name or alias; empty: the columns
// unqualified) as an SQL expression: KommalisteSql over its Etternavn and Fornavn.
QString EtternavnFornavnSql(const QString& tabell = QString());
