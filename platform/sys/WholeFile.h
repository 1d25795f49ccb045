#pragma once

#include "platform/db/DbError.h"

#include <QByteArray>
#include <QString>

class QSaveFile;

// Writes `bytes` as the whole new content of `path`, or nothing: the bytes go to a temporary
// file that replaces the old one only when everything is written, so a failure part-way never
// leaves a cut-off file that another program could take for a whole one. On failure `error`
// (when given) gets fileWriteFailure's text.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Puts what was written to `file` in place, or nothing: false when any byte failed to reach the
// disk, and the temporary file goes when `file` is destroyed. QSaveFile::commit() alone misses a
// failure of the last buffered write (where a full disk shows for a small file) and puts an
// empty or cut-off file in place. On failure `file`'s errorString() tells the system's reason.
bool commitWhole(QSaveFile& file);

// Why `path` could not be written, for the user: "Filen … kunne ikke lagres." and the reason
// (no room left on the disk, a read-only file or folder, a missing folder), in the written form
// of the database layer's messages, with the same words as a failed database write. The
// system's own text (often "Unknown error" when a full disk shows only at the end) is told
// only when none of these is the cause.
QString fileWriteFailure(const QString& path, const QString& systemText);
// The cause fileWriteFailure names: DbError::Kind::DiskFull, ReadOnly, NoSuchDatabase (a missing
// folder), or General when none of these is it.
DbError::Kind fileFailureKind(const QString& path, const QString& systemText);

// Whether this process may write `path`, asked of the system (the mode bits, a read-only mount,
// an immutable file) without opening it.
bool mayWrite(const QString& path);
