#include "platform/archive/ZipWriter.h"

#include <QFile>

#include <zip.h>

namespace {

QString libzipError(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromLocal8Bit(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

void reportProgress(zip_t*, double done, void* state) {
    (*static_cast<const std::function<void(double)>*>(state))(done);
}

int askCancel(zip_t*, void* state) {
    return (*static_cast<const std::function<bool()>*>(state))() ? 1 : 0;
}

} // namespace

bool isSafeZipEntryName(const QString& entryName) {
    QString name = entryName;
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/') || (name.size() > 1 && name[1] == u':'))
        return false;
    const QStringList parts = name.split(u'/');
    return !parts.contains(QStringLiteral(".."));
}

ZipWriter::ZipWriter(const QString& archivePath) : m_path(archivePath) {}

bool ZipWriter::addFile(const QString& entryName, const QString& sourcePath) {
    if (!isSafeZipEntryName(entryName))
        return false;
    m_entries.append({entryName, sourcePath, {}});
    return true;
}

bool ZipWriter::addData(const QString& entryName, const QByteArray& data) {
    if (!isSafeZipEntryName(entryName))
        return false;
    m_entries.append({entryName, {}, data});
    return true;
}

bool ZipWriter::close(const std::function<void(double)>& progress,
                      const std::function<bool()>& cancelled) {
    m_error.clear();
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(m_path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        m_error = libzipError(code);
        return false;
    }
    for (const Entry& e : m_entries) {
        zip_source_t* source =
            e.sourcePath.isEmpty()
                ? zip_source_buffer(za, e.data.constData(), zip_uint64_t(e.data.size()), 0)
                : zip_source_file(za, QFile::encodeName(e.sourcePath).constData(), 0, -1);
        const zip_int64_t index = source ? zip_file_add(za, e.name.toUtf8().constData(), source,
                                                        ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                                         : -1;
        if (index < 0) {
            m_error = e.name + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(za));
            if (source)
                zip_source_free(source);
            zip_discard(za);
            return false;
        }
        if (m_level >= 0)
            zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE,
                                     zip_uint32_t(m_level));
    }
    if (progress)
        zip_register_progress_callback_with_state(
            za, 0.01, reportProgress, nullptr, const_cast<std::function<void(double)>*>(&progress));
    if (cancelled)
        zip_register_cancel_callback_with_state(za, askCancel, nullptr,
                                                const_cast<std::function<bool()>*>(&cancelled));
    if (zip_close(za) != 0) {
        m_error = QString::fromLocal8Bit(zip_strerror(za));
        zip_discard(za);
        return false;
    }
    return true;
}
