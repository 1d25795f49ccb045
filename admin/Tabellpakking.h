#pragma once

// Packing the tables of the database: rows freed by deletions are given back (once, for the
// whole file, where the engine packs the file as a whole) and every table's indexes are
// rebuilt, through the data module's second connection, one table after another in the order
// the database lists them.
//
// A table is packed only while this client has the database to itself: a running client of
// another program shows itself by its heartbeat file in the data folder (platform/sys/
// Heartbeat), and the engine refuses a table that another connection holds (SQLite: busy,
// PostgreSQL: lock time-out). Either stops the run at that table; tables packed before it
// stay packed.

#include <QString>
#include <QStringList>

#include <functional>

class Database;

// The other running clients of `dataMappe` (their heartbeat names, "<host>_<pid>"): heartbeat
// files touched within Heartbeat::kLiveSeconds, except this program's own.
QStringList AndreKlienter(const QString& dataMappe);

struct Pakkeresultat {
    QStringList pakket; // tables packed, in order
    QString stoppetPaa; // the table that could not be packed; empty when none
    bool stoppet() const { return !stoppetPaa.isEmpty(); }
};

// What the run reports while it goes: a log line before each table, the number of tables done
// out of all after each, and messages for the user.
struct Pakkevarsler {
    std::function<void(const QString& linje)> logg;
    std::function<void(const QString& tekst)> melding;
    std::function<void(int ferdig, int av)> framdrift{};
};

// The message when a table can't be had exclusively or can't be packed; `grunn` is the
// database's own reason when it is not that others are logged on (a full disk, say).
QString PakkeStoppTekst(const QString& tabell, const QString& grunn = QString());

// Packs `tabeller` on `db` in order and stops at the first table that is not this client's
// alone or that the engine fails to pack (its stop message is given). Any other failure is
// shown with its own text and the run goes on with the next table.
Pakkeresultat PakkTabeller(Database& db, const QString& dataMappe, const QStringList& tabeller,
                           const Pakkevarsler& varsler);
