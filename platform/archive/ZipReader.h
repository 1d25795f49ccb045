#pragma once

// Reads a ZIP archive with libzip: lists, reads and extracts entries. Entries are streamed in
// chunks, so memory stays small whatever an entry declares. Extraction refuses the whole
// archive when any entry's path would land outside the target folder.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

struct zip;

// One entry as the archive's directory declares it (nothing is read yet).
struct ZipEntryInfo {
    QString name;
    qint64 size = 0;           // declared size unpacked
    qint64 compressedSize = 0; // size in the archive
};

class ZipReader {
public:
    // What one read hands on at a time.
    static constexpr qint64 kChunk = 1 << 20;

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
    QVector<ZipEntryInfo> entryInfos() const;
    // The entry's content, for small entries; an empty array and errorString() on failure.
    QByteArray read(const QString& entryName);
    // Reads every entry through in chunks, so that a damaged entry (bad CRC) is found.
    bool verify();
    // Streams one entry into `targetPath` (written to a temporary name and renamed). An
    // entry that unpacks to more than it declared is refused. `progress` gets the bytes
    // written so far; returning false cancels. Nothing is left at `targetPath` on failure.
    bool extractEntry(const QString& entryName, const QString& targetPath,
                      const std::function<bool(qint64)>& progress = {});
    // Writes every entry under `targetFolder` (created when missing). Nothing is written when
    // an entry's path is unsafe. Each file is written to a temporary name and renamed.
    bool extractAll(const QString& targetFolder);

    QString errorString() const { return m_error; }
    // True when the last extraction failed writing the target (a full disk), not reading.
    bool writeFailed() const { return m_writeFailed; }

private:
    using Sink = std::function<bool(const char* data, qint64 size)>;
    bool streamIndex(qint64 index, const Sink& sink);
    bool writeIndex(qint64 index, const QString& path, const std::function<bool(qint64)>& progress);
    zip* m_zip = nullptr;
    QString m_error;
    bool m_writeFailed = false;
};

// Why an archive's entries may not be unpacked; Ok when they may.
enum class ZipRefusal { Ok, UnsafeName, NoSpace, Ratio };

// Rules every archive the programs read must pass before anything is unpacked: every name
// stays inside its folder; `freeBytes` holds what the entries need (zipSpaceNeeded); an entry
// above kZipRatioFloor declares no more than kZipMaxRatio times its packed size (deflate of a
// real database stays far below; a crafted "bomb" far above).
// The room asked for besides the unpacked bytes: a share of them for the work on the unpacked
// database (its journal while a restore upgrades it or a merge reads it), and a small floor.
inline constexpr qint64 kZipWorkShare = 2; // half of the unpacked size
inline constexpr qint64 kZipSpaceFloor = 4ll << 20;
// The free space an archive declaring `unpacked` bytes needs: proportional to the backup.
constexpr qint64 zipSpaceNeeded(qint64 unpacked) {
    return unpacked + unpacked / kZipWorkShare + kZipSpaceFloor;
}
inline constexpr qint64 kZipRatioFloor = 1ll << 20;
inline constexpr qint64 kZipMaxRatio = 200;
// A negative `freeBytes` means the free space is not known: then only the space rule is left
// out, and a full disk fails the write itself.
ZipRefusal checkZipEntries(const QVector<ZipEntryInfo>& entries, qint64 freeBytes);
// The same against the free space of the disk that holds `targetFolder` (freeBytesAt).
ZipRefusal checkZipEntries(const QVector<ZipEntryInfo>& entries, const QString& targetFolder);

// The bytes free for this user on the disk that holds `folder` (or its nearest existing
// parent): from the mount table, else from statvfs; -1 when neither can tell.
qint64 freeBytesAt(const QString& folder);
// Replaces freeBytesAt's answer (tests); an empty function restores the real one.
void setFreeBytesProbe(std::function<qint64(const QString&)> probe);
