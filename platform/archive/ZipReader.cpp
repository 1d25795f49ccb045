#include "platform/archive/ZipReader.h"

#include "platform/archive/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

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
    if (!m_zip)
        return names;
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        names << QString::fromUtf8(zip_get_name(m_zip, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
    return names;
}

bool ZipReader::readIndex(qint64 index, QByteArray& out) {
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
    out.resize(qsizetype(st.size));
    const zip_int64_t n = zip_fread(f, out.data(), st.size);
    // libzip compares the checksum only when a read reaches the end of the entry.
    char rest = 0;
    const bool ok = n == zip_int64_t(st.size) && zip_fread(f, &rest, 1) == 0;
    if (!ok)
        m_error = QString::fromLocal8Bit(zip_file_strerror(f));
    zip_fclose(f);
    return ok;
}

QByteArray ZipReader::read(const QString& entryName) {
    QByteArray out;
    if (!m_zip)
        return out;
    const zip_int64_t index = zip_name_locate(m_zip, entryName.toUtf8().constData(), 0);
    if (index < 0) {
        m_error = entryName + QStringLiteral(": finnes ikke i arkivet");
        return {};
    }
    if (!readIndex(index, out))
        return {};
    return out;
}

bool ZipReader::verify() {
    if (!m_zip)
        return false;
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    QByteArray data;
    for (zip_int64_t i = 0; i < count; ++i)
        if (!readIndex(i, data))
            return false;
    return true;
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
        QByteArray data;
        if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !readIndex(i, data))
            return false;
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit()) {
            m_error = path + QStringLiteral(": ") + out.errorString();
            return false;
        }
    }
    return true;
}
