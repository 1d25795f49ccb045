#pragma once

// The work folders a restore unpacks into: "Temp_Backup_" and six letters or digits, directly
// in the data folder (so that the checked database is put in place by one rename). A restore
// that was killed leaves a whole copy of the pupil data there; the next backup, restore or
// program start removes it. Only folders of that name directly in the data folder are
// touched, never a link, and never one that a running restore still holds (its lock file).
// A lock file names its process and workstation: a process on this workstation lives while it
// runs; one on another workstation (the data folder may be shared) while that process's
// heartbeat in the data folder's "Klienter" is fresh.

#include <QDateTime>
#include <QString>

#include <memory>

class QLockFile;
class QTemporaryDir;

class Arbeidsmappe {
public:
    // Creates and holds a new work folder in `dataMappe`; isValid() tells whether it could.
    explicit Arbeidsmappe(const QString& dataMappe);
    ~Arbeidsmappe(); // removes the folder
    Arbeidsmappe(const Arbeidsmappe&) = delete;
    Arbeidsmappe& operator=(const Arbeidsmappe&) = delete;

    bool isValid() const;
    QString path() const;
    // Why the folder could not be made (the system's text), for the file-failure message.
    QString errorString() const;

private:
    std::unique_ptr<QTemporaryDir> m_mappe;
    std::unique_ptr<QLockFile> m_las;
};

// Removes the work folders in `dataMappe` that no running restore holds; the number removed.
int RyddArbeidsmapper(const QString& dataMappe);

// A lock folder that another workstation may hold (the school merge's "Temp_OrvSkole_Import"):
// its owner keeps the lock file "<folder>.las" beside it, with the liveness rule of the work
// folders above.
struct Lasmappeeier {
    // The folder is there and its owner lives, or it was made a moment ago and its lock file
    // is not written yet. A folder whose owner is gone is not held.
    bool holdes = false;
    QString maskin;  // the workstation the lock file names; empty without one
    QDateTime siden; // when the lock was taken: its lock file's time, else the folder's
};
Lasmappeeier LasmappeEier(const QString& mappe);
// Takes the lock file of `mappe` for this process; null when another process holds it. A lock
// file left by a process found gone (above) is taken over.
std::unique_ptr<QLockFile> TaLasmappe(const QString& mappe);
