#pragma once

// Files: deleting a folder safely.

#include <QString>

#include <stdexcept>

// A file or folder that could not be removed, or a folder that must never be.
class FilFeil : public std::runtime_error {
public:
    explicit FilFeil(const QString& melding)
        : std::runtime_error(melding.toStdString()), m_melding(melding) {}
    const QString& melding() const { return m_melding; }

private:
    QString m_melding;
};

// Deletes the folder with everything in it. Links inside are removed, never followed; a link
// given as the folder is removed itself. Refuses (FilFeil, nothing deleted) an empty path, a
// file system root or mount point, the home folder and the data folder, and any folder that
// holds one of them. Throws FilFeil on the first entry it cannot remove; what went before
// stays deleted.
void SlettMappe(const QString& mappe);
