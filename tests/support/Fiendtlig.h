#pragma once

// Hostile input for the readers: what arrives instead of the file a reader expects. Every
// reader's table test runs through these and checks that the user gets a message naming the
// problem and that no row of any touched table changed.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

class Database;

namespace Fiendtlig {

struct Fil {
    QString navn;
    QByteArray innhold;
};

// The empty file, 20 KB of random bytes (the same on every run), `gyldig` cut in half,
// `annenKoding` (the valid file in an encoding the reader must not take for its own), a file
// whose second line is 5 MB long, and a file of another kind (a PNG picture).
QVector<Fil> filer(const QByteArray& gyldig, const QByteArray& annenKoding);

// The row count of each table, to compare before and after a refused read.
QMap<QString, qint64> radtall(Database& db, const QStringList& tabeller);

} // namespace Fiendtlig
