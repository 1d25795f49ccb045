#include "platform/sys/WholeFile.h"

#include "platform/db/EngineFailureText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

// Less room than this where the file goes counts as a full disk: a write that failed there
// failed for want of room, whatever the system called it.
constexpr qint64 kLittleRoom = 1024 * 1024;

} // namespace

DbError::Kind fileFailureKind(const QString& path, const QString& systemText) {
    const QFileInfo file(path);
    const QString folder = file.absolutePath();
    if (!QFileInfo(folder).isDir())
        return DbError::Kind::NoSuchDatabase;
    const QStorageInfo disk(folder);
    if (!mayWrite(folder) || (file.exists() && !mayWrite(path)) ||
        (disk.isValid() && disk.isReadOnly()))
        return DbError::Kind::ReadOnly;
    if (systemText.contains(QStringLiteral("No space left"), Qt::CaseInsensitive) ||
        systemText.contains(QStringLiteral("quota"), Qt::CaseInsensitive) ||
        (disk.isValid() && disk.bytesAvailable() < kLittleRoom))
        return DbError::Kind::DiskFull;
    return DbError::Kind::General;
}

bool mayWrite(const QString& path) {
#ifdef Q_OS_UNIX
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

QString fileWriteFailure(const QString& path, const QString& systemText) {
    return fileFailureText(path, fileFailureKind(path, systemText), systemText);
}

bool commitWhole(QSaveFile& file) {
    // The flush writes what the buffer holds and tells whether it could; the error of a write
    // before it stays set.
    if (file.flush() && file.error() == QFileDevice::NoError)
        return file.commit();
    // Not committed, the temporary file goes when `file` does; cancelWriting() would put its
    // own words in place of the system's reason.
    return false;
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && commitWhole(file))
        return true;
    if (error)
        *error = fileWriteFailure(path, file.errorString());
    return false;
}
