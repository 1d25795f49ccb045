#include "core/startup/Arbeidsmapper.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QString kLasfil = QStringLiteral(".las");

// A folder made a moment ago may not have its lock file yet.
constexpr int kNyMappeSekunder = 60;

bool erArbeidsmappenavn(const QString& navn) {
    static const QRegularExpression monster(QStringLiteral("^Temp_Backup_[A-Za-z0-9]{6}$"));
    return monster.match(navn).hasMatch();
}

bool holdes(const QFileInfo& mappe, const QString& lasfil) {
    if (!QFileInfo::exists(lasfil))
        return mappe.lastModified().secsTo(QDateTime::currentDateTime()) < kNyMappeSekunder;
    // A lock whose process has died is stale and taken over; a live one is refused.
    QLockFile las(lasfil);
    las.setStaleLockTime(0);
    if (!las.tryLock(0))
        return true;
    las.unlock();
    return false;
}

bool holdesAvEnInnhenting(const QFileInfo& mappe) {
    return holdes(mappe, QDir(mappe.absoluteFilePath()).filePath(kLasfil));
}

} // namespace

Arbeidsmappe::Arbeidsmappe(const QString& dataMappe)
    : m_mappe(std::make_unique<QTemporaryDir>(
          QDir(dataMappe).filePath(QStringLiteral("Temp_Backup_XXXXXX")))) {
    if (!m_mappe->isValid())
        return;
    m_las = std::make_unique<QLockFile>(m_mappe->filePath(kLasfil));
    m_las->setStaleLockTime(0);
    m_las->tryLock(0);
}

Arbeidsmappe::~Arbeidsmappe() {
    if (m_las)
        m_las->unlock();
    m_las.reset();
    m_mappe.reset();
}

bool Arbeidsmappe::isValid() const {
    return m_mappe->isValid() && m_las && m_las->isLocked();
}

QString Arbeidsmappe::path() const {
    return m_mappe->path();
}

int RyddArbeidsmapper(const QString& dataMappe) {
    if (dataMappe.isEmpty())
        return 0;
    int fjernet = 0;
    const QDir data(dataMappe);
    for (const QFileInfo& f :
         data.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (f.isSymLink() || !erArbeidsmappenavn(f.fileName()) || holdesAvEnInnhenting(f))
            continue;
        if (QDir(f.absoluteFilePath()).removeRecursively())
            ++fjernet;
    }
    return fjernet;
}

bool LasmappeHoldes(const QString& mappe) {
    const QFileInfo f(mappe);
    return f.exists() && holdes(f, mappe + kLasfil);
}

std::unique_ptr<QLockFile> TaLasmappe(const QString& mappe) {
    auto las = std::make_unique<QLockFile>(mappe + kLasfil);
    las->setStaleLockTime(0);
    if (!las->tryLock(0))
        return nullptr;
    return las;
}
