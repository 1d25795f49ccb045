#pragma once

// Data access and single values on the data module's connection.

#include <QHash>
#include <QString>
#include <QVariantList>

class Database;
class Dataset;
class DbError;

// These run on the data module's connection; those that read use its scratch query sqlRun
// (closed, given their statement, opened) and close it again.

// Runs a statement with `verdier` bound to its parameters, in order, and returns the number of
// rows it changed. Never throws: a failure shows the statement (never the values) and gives 0.
int UtforSql(const QString& sql, const QVariantList& verdier = {});
// What UtforSql does with a failure of `sql`: the log line and the message showing the
// statement. For callers that run the statement inside their own transaction and show the
// message once it has been rolled back.
void VisSqlFeil(const QString& sql, const DbError& feil);
// The name of a room; "" when there is no such room.
QString RomNavn(int romId);
// The curriculum of a class; "" when there is no such class.
QString KlasseLereplan(int klasseId);
// True when the table has a row with this birth date and personal number. Only tables of the
// schema catalogue are read; one without the two fields is told to the user. The birth date
// may be written m/d/yyyy (as FormaterDato format 1 with "/"), d.m.yyyy or yyyy-mm-dd. Every
// failure gives false.
bool PersonFinnes(const QString& tabell, const QString& personNr, const QString& fodt);
// The contact teachers of a pupil year (when `elevArId` > 0) or else of a class, ordered by
// last and first name, as "Fornavn Etternavn" or their initials, joined by ", ". Staff who
// have left only when `medSluttet`.
QString HentKontaktlerere(int elevArId, int klasseId, bool initialer, bool medSluttet);
// The e-mail addresses (those with an at sign, each followed by ";") of guardian 1 (`hvilke`
// 1), guardian 2 (2) or both (3, guardian 1 first) of the pupils whose ids are listed,
// comma-separated, in `elevIder`; put on the clipboard when `tilUtklippstavle`. A list that is
// not all integers, or a failing read, gives "".
QString ForesattEposter(const QString& elevIder, int hvilke, bool tilUtklippstavle);
// The diploma remarks of a pupil year, read through `sporring`, one "Kode: Merknad." per line.
QString HentElevMerknader(Dataset& sporring, int elevArId);
// The same for every pupil year of a class in a school year, by pupil year, in one read (a
// pupil year without remarks is left out).
QHash<int, QString> HentKlassensElevMerknader(Database& db, int klasseId, const QString& skoleAr);
