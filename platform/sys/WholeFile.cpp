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

DbError::Kind failureKind(const QString& path, const QString& systemText) {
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

} // namespace

bool mayWrite(const QString& path) {
#ifdef Q_OS_UNIX
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
#else
    return QFileInfo(path).isWritable();
#endif
}

QString fileWriteFailure(const QString& path, const QString& systemText) {
    return fileFailureText(path, failureKind(path, systemText), systemText);
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = fileWriteFailure(path, file.errorString());
    return false;
}
