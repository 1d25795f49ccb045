#include "core/shared/Filer.h"

#include "core/shared/UDataDef.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path filsti(const QString& sti) {
    return fs::path(QFile::encodeName(sti).toStdString());
}

QString tekstAv(const fs::path& sti) {
    return QFile::decodeName(QByteArray::fromStdString(sti.string()));
}

[[noreturn]] void kanIkkeSlette(const fs::path& sti, const std::error_code& feil) {
    throw FilFeil(QStringLiteral("Kan ikke slette %1: %2")
                      .arg(tekstAv(sti), QString::fromLocal8Bit(feil.message())));
}

// True when `sti` is `mappe` or lies inside it.
bool erIMappe(const QString& sti, const QString& mappe) {
    if (sti.isEmpty() || mappe.isEmpty())
        return false;
    return sti == mappe || sti.startsWith(mappe.endsWith(u'/') ? mappe : mappe + u'/');
}

// True when the folder (a canonical path) is where a file system is mounted. The mount table
// answers where it describes the folder; where it does not (a chroot, a confined sandbox), a
// mount point is the folder whose parent lies on another device, or "/" itself.
bool erRotAvFilsystem(const QString& mappe) {
    const QStorageInfo disk(mappe);
    if (disk.isValid())
        return disk.rootPath() == mappe;
    if (mappe == u"/")
        return true;
    struct stat selv {};
    struct stat forelder {};
    const QByteArray sti = QFile::encodeName(mappe);
    if (::stat(sti.constData(), &selv) != 0 || ::stat((sti + "/..").constData(), &forelder) != 0)
        return false;
    return selv.st_dev != forelder.st_dev || selv.st_ino == forelder.st_ino;
}

// Why the folder (a canonical path) must never be deleted; "" when it may be.
QString fredetFordi(const QString& mappe) {
    if (erRotAvFilsystem(mappe))
        return QStringLiteral("den er roten av et filsystem");
    if (erIMappe(QFileInfo(QDir::homePath()).canonicalFilePath(), mappe))
        return QStringLiteral("den er eller inneholder hjemmemappen");
    if (!DataMappeSti.isEmpty() && erIMappe(QFileInfo(DataMappeSti).canonicalFilePath(), mappe))
        return QStringLiteral("den er eller inneholder datamappen");
    return {};
}

void slettOppforing(const fs::path& sti);

void slettInnhold(const fs::path& mappe) {
    std::error_code feil;
    // A folder without write permission can't lose its entries; a failure shows below.
    fs::permissions(mappe, fs::perms::owner_all, fs::perm_options::add, feil);
    std::vector<fs::path> innhold;
    for (fs::directory_iterator it(mappe, feil), slutt; !feil && it != slutt; it.increment(feil))
        innhold.push_back(it->path());
    if (feil)
        kanIkkeSlette(mappe, feil);
    for (const fs::path& sti : innhold)
        slettOppforing(sti);
}

// One entry; a link is removed itself, never followed.
void slettOppforing(const fs::path& sti) {
    std::error_code feil;
    const fs::file_status status = fs::symlink_status(sti, feil);
    if (feil)
        kanIkkeSlette(sti, feil);
    if (fs::is_directory(status))
        slettInnhold(sti);
    fs::remove(sti, feil);
    if (feil)
        kanIkkeSlette(sti, feil);
}

} // namespace

void SlettMappe(const QString& mappe) {
    if (mappe.trimmed().isEmpty())
        throw FilFeil(QStringLiteral("Ingen mappe er angitt."));
    const QFileInfo info(QDir::cleanPath(mappe));
    if (info.isSymLink()) {
        slettOppforing(filsti(info.absoluteFilePath()));
        return;
    }
    if (!info.isDir())
        throw FilFeil(QStringLiteral("Mappen %1 finnes ikke.").arg(mappe));
    const QString sti = info.canonicalFilePath();
    const QString fredet = fredetFordi(sti);
    if (!fredet.isEmpty())
        throw FilFeil(QStringLiteral("Mappen %1 kan ikke slettes: %2.").arg(mappe, fredet));
    slettOppforing(filsti(sti));
}
