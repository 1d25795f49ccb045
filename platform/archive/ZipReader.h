#pragma once

// Reads a ZIP archive with libzip: lists, reads and extracts entries. Extraction refuses the
// whole archive when any entry's path would land outside the target folder.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct zip;

class ZipReader {
public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the archive; with `checkConsistency` libzip verifies the central directory
    // against the local headers. False on any error.
    bool open(const QString& archivePath, bool checkConsistency = true);
    void close();
    bool isOpen() const { return m_zip != nullptr; }

    QStringList entries() const;
    // The entry's content; an empty array and errorString() on failure.
    QByteArray read(const QString& entryName);
    // Reads every entry through, so that a damaged entry (bad CRC) is found.
    bool verify();
    // Writes every entry under `targetFolder` (created when missing). Nothing is written when
    // an entry's path is unsafe. Each file is written to a temporary name and renamed.
    bool extractAll(const QString& targetFolder);

    QString errorString() const { return m_error; }

private:
    bool readIndex(qint64 index, QByteArray& out);
    zip* m_zip = nullptr;
    QString m_error;
};
