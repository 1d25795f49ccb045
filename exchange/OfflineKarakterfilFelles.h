#pragma once

// What the writer and the reader of the offline grade-entry file share inside the exchange
// folder: the rows read back and the reading helpers (OfflineKarakterfilLesing.cpp).

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Lumofil {

struct Karakterrad {
    int karakterId, elevArId;
    QString karakter, merknad, kode, lererMerknad;
};

struct ElevArRad {
    int id;
    QString merknad, termMerknad;
    double timer, dager, permisjon;
    QString overordnet, deltema;
    QString raMerknad; // as in the file, with its "|"
};

// What a file read back holds, checked row by row before anything is written.
struct Innhold {
    QString termin, versjon;
    QList<Karakterrad> karakterer;
    QList<ElevArRad> elevAr;
    std::optional<QStringList> elevArRader, merknader;
};

// A remark as the file holds it ("|" for each line break) back to its text.
QString fraFil(const QString& merknad);
// Field `nr` (1-based) of a ";"-row, trimmed; empty beyond the last.
QString felt(const QString& linje, int nr);
// Refuses the file with the message in the written form in use (FilFeil).
[[noreturn]] void avvis(const QString& bokmal, const QString& nynorsk);
// Every row of the lines read, or FilFeil for a file that can't be stored.
Innhold tolk(const QStringList& liste);

} // namespace Lumofil
