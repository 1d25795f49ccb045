#pragma once

// Writes a ZIP archive with libzip. Entries are collected first and written by close(); libzip
// writes to a temporary file next to the archive and renames it into place, so a failure never
// leaves half an archive and an existing archive of that name stays until the new one is whole.
// File entries are read and deflated in chunks: memory stays small whatever their size.

#include <QString>
#include <QVector>

#include <functional>

class ZipWriter {
public:
    explicit ZipWriter(const QString& archivePath);

    // 0 (store) .. 9 (smallest); libzip's default when never set.
    void setCompressionLevel(int level) { m_level = level; }

    // Adds a file under `entryName` (a relative path with '/' separators). Returns false, and
    // adds nothing, for a name that is absolute or climbs out with "..".
    bool addFile(const QString& entryName, const QString& sourcePath);
    bool addData(const QString& entryName, const QByteArray& data);

    // Writes the archive, replacing a file of that name. `progress` gets the share done
    // (0.0 .. 1.0) while libzip writes; `cancelled` returning true stops the writing, and the
    // old file of that name stays. False on any error; errorString() tells why.
    bool close(const std::function<void(double)>& progress = {},
               const std::function<bool()>& cancelled = {});

    QString errorString() const { return m_error; }

private:
    struct Entry {
        QString name;
        QString sourcePath; // empty for data entries
        QByteArray data;
    };
    QString m_path;
    int m_level = -1;
    QVector<Entry> m_entries;
    QString m_error;
};

// True when `entryName` stays inside the folder it is extracted into: relative, no ".."
// component, no drive letter; backslashes count as separators.
bool isSafeZipEntryName(const QString& entryName);
