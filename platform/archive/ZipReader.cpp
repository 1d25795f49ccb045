#include "platform/archive/ZipReader.h"

#include "platform/archive/ZipWriter.h"
#include "platform/sys/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <sys/statvfs.h>
#include <zip.h>

#include <algorithm>
#include <memory>

ZipReader::~ZipReader() {
    close();
}

bool ZipReader::open(const QString& archivePath, bool checkConsistency) {
    close();
    m_error.clear();
    int code = 0;
    const int flags = ZIP_RDONLY | (checkConsistency ? ZIP_CHECKCONS : 0);
    m_zip = zip_open(QFile::encodeName(archivePath).constData(), flags, &code);
    if (!m_zip) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        m_error = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
        return false;
    }
    return true;
}

void ZipReader::close() {
    if (m_zip)
        zip_discard(m_zip);
    m_zip = nullptr;
}

QStringList ZipReader::entries() const {
    QStringList names;
    for (const ZipEntryInfo& e : entryInfos())
        names << e.name;
    return names;
}

QVector<ZipEntryInfo> ZipReader::entryInfos() const {
    QVector<ZipEntryInfo> infos;
    if (!m_zip)
        return infos;
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        ZipEntryInfo info;
        info.name = QString::fromUtf8(zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        if (zip_stat_index(m_zip, zip_uint64_t(i), 0, &st) == 0) {
            info.size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
            info.compressedSize = (st.valid & ZIP_STAT_COMP_SIZE) ? qint64(st.comp_size) : 0;
        }
        infos << info;
    }
    return infos;
}

bool ZipReader::streamIndex(qint64 index, const Sink& sink) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &st) != 0) {
        m_error = QString::fromLocal8Bit(zip_strerror(m_zip));
        return false;
    }
    zip_file_t* f = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!f) {
        m_error = QString::fromLocal8Bit(zip_strerror(m_zip));
        return false;
    }
    const std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> lukk(f, zip_fclose);
    QByteArray chunk(qsizetype(kChunk), Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        // libzip compares the checksum when a read reaches the end of the entry.
        const zip_int64_t n = zip_fread(f, chunk.data(), zip_uint64_t(chunk.size()));
        if (n < 0) {
            m_error = QString::fromLocal8Bit(zip_file_strerror(f));
            return false;
        }
        if (n == 0)
            break;
        total += n;
        if (total > qint64(st.size)) {
            m_error =
                QStringLiteral("%1: mer data enn arkivet oppgir").arg(QString::fromUtf8(st.name));
            return false;
        }
        if (!sink(chunk.constData(), n))
            return false;
    }
    if (total != qint64(st.size)) {
        m_error =
            QStringLiteral("%1: mindre data enn arkivet oppgir").arg(QString::fromUtf8(st.name));
        return false;
    }
    return true;
}

QByteArray ZipReader::read(const QString& entryName) {
    if (!m_zip)
        return {};
    const zip_int64_t index = zip_name_locate(m_zip, entryName.toUtf8().constData(), 0);
    if (index < 0) {
        m_error = entryName + QStringLiteral(": finnes ikke i arkivet");
        return {};
    }
    QByteArray out;
    if (!streamIndex(index, [&out](const char* data, qint64 size) {
            out.append(data, qsizetype(size));
            return true;
        }))
        return {};
    return out;
}

bool ZipReader::verify() {
    if (!m_zip)
        return false;
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (!streamIndex(i, [](const char*, qint64) { return true; }))
            return false;
    return true;
}

bool ZipReader::writeIndex(qint64 index, const QString& path,
                           const std::function<bool(qint64)>& progress) {
    m_writeFailed = false;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        m_error = path + QStringLiteral(": ") + out.errorString();
        m_writeFailed = true;
        return false;
    }
    qint64 written = 0;
    const bool ok = streamIndex(index, [&](const char* data, qint64 size) {
        if (out.write(data, size) != size) {
            m_error = path + QStringLiteral(": ") + out.errorString();
            m_writeFailed = true;
            return false;
        }
        written += size;
        if (progress && !progress(written)) {
            m_error = QStringLiteral("Avbrutt");
            return false;
        }
        return true;
    });
    if (!ok) {
        out.cancelWriting();
        return false;
    }
    if (!commitWhole(out)) {
        m_error = path + QStringLiteral(": ") + out.errorString();
        m_writeFailed = true;
        return false;
    }
    return true;
}

bool ZipReader::extractEntry(const QString& entryName, const QString& targetPath,
                             const std::function<bool(qint64)>& progress) {
    if (!m_zip)
        return false;
    const zip_int64_t index = zip_name_locate(m_zip, entryName.toUtf8().constData(), 0);
    if (index < 0) {
        m_error = entryName + QStringLiteral(": finnes ikke i arkivet");
        return false;
    }
    return writeIndex(index, targetPath, progress);
}

bool ZipReader::extractAll(const QString& targetFolder) {
    if (!m_zip)
        return false;
    const QStringList names = entries();
    for (const QString& name : names) {
        if (!isSafeZipEntryName(name)) {
            m_error = name + QStringLiteral(": ugyldig sti i arkivet");
            return false;
        }
    }
    const QDir target(targetFolder);
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString name = names[i];
        name.replace(u'\\', u'/');
        const QString path = target.filePath(name);
        if (name.endsWith(u'/')) {
            if (!QDir().mkpath(path)) {
                m_error = path + QStringLiteral(": kan ikke opprette mappen");
                return false;
            }
            continue;
        }
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !writeIndex(i, path, {}))
            return false;
    }
    return true;
}

ZipRefusal checkZipEntries(const QVector<ZipEntryInfo>& entries, qint64 freeBytes) {
    qint64 total = 0;
    for (const ZipEntryInfo& e : entries) {
        if (!isSafeZipEntryName(e.name))
            return ZipRefusal::UnsafeName;
        if (e.size < 0 || e.compressedSize < 0)
            return ZipRefusal::Ratio;
        if (e.size > kZipRatioFloor &&
            e.size / std::max<qint64>(e.compressedSize, 1) > kZipMaxRatio)
            return ZipRefusal::Ratio;
        total += e.size;
        if (freeBytes >= 0 && zipSpaceNeeded(total) > freeBytes)
            return ZipRefusal::NoSpace;
    }
    return ZipRefusal::Ok;
}

ZipRefusal checkZipEntries(const QVector<ZipEntryInfo>& entries, const QString& targetFolder) {
    return checkZipEntries(entries, freeBytesAt(targetFolder));
}

namespace {

std::function<qint64(const QString&)>& freeBytesProbe() {
    static std::function<qint64(const QString&)> probe;
    return probe;
}

QString nearestExistingFolder(const QString& folder) {
    QFileInfo info(QFileInfo(folder).absoluteFilePath());
    while (!info.exists() && !info.isRoot())
        info = QFileInfo(info.absolutePath());
    return info.absoluteFilePath();
}

} // namespace

qint64 freeBytesAt(const QString& folder) {
    if (const auto& probe = freeBytesProbe())
        return probe(folder);
    const QString existing = nearestExistingFolder(folder);
    // QStorageInfo needs a mount covering the folder in the mount table, which a chroot or a
    // confined sandbox may not have; statvfs asks the file system itself.
    const QStorageInfo disk(existing);
    if (disk.isValid() && disk.isReady())
        return disk.bytesAvailable();
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(existing).constData(), &fs) == 0)
        return qint64(fs.f_bavail) * qint64(fs.f_frsize);
    return -1;
}

void setFreeBytesProbe(std::function<qint64(const QString&)> probe) {
    freeBytesProbe() = std::move(probe);
}
