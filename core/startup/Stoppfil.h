#pragma once

// The stop file Stoppfil.txt in the data folder takes the database out of use.

#include <QString>
#include <QStringList>

inline constexpr const char* kStoppfil = "Stoppfil.txt";

// True when the stop file exists in the data folder.
bool StoppfilFinnes();

// Starts the stop program "Stopp" from the program folder when it is there; not awaited.
void StartStoppProgram();

class QDateTime;

// The lines of a stop file written from this program at `naa`: the [Info] section with date,
// time, `varighet` and the ordering user `bruker`, an empty line, then the [Melding] section
// with each line of `melding` (an empty message gives one empty line) and "[EOF]".
QStringList StoppfilLinjer(const QDateTime& naa, const QString& varighet, const QString& bruker,
                           const QString& melding);

// Writes `linjer` over the stop file in `dataMappe`, each ended by CR LF, in UTF-8. The file is
// replaced in one step, so a client that polls never reads half of it. Empty on success, else
// why it could not be written, in Norwegian (fileWriteFailure: full disk, read-only or missing
// folder).
QString LagreStoppfil(const QString& dataMappe, const QStringList& linjer);
