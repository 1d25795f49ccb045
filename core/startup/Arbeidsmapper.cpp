#include "core/startup/Arbeidsmapper.h"

#include "platform/sys/Heartbeat.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>

namespace {

const QString kLasfil = QStringLiteral(".las");

// A folder made a moment ago may not have its lock file yet.
constexpr int kNyMappeSekunder = 60;

bool erArbeidsmappenavn(const QString& navn) {
    static const QRegularExpression monster(QStringLiteral("^Temp_Backup_[A-Za-z0-9]{6}$"));
    return monster.match(navn).hasMatch();
}

// The process and workstation a lock file names.
struct Laseier {
    qint64 pid = 0;
    QString maskin;
    bool annenMaskin() const { return !maskin.isEmpty() && maskin != QSysInfo::machineHostName(); }
};

Laseier lesLaseier(const QString& lasfil) {
    Laseier eier;
    QString program;
    QLockFile las(lasfil);
    if (!las.getLockInfo(&eier.pid, &eier.maskin, &program))
        return {};
    return eier;
}

// Whether the process named by the lock file `lasfil` lives. Qt asks a process of this
// workstation itself; another workstation's process is judged by its heartbeat.
bool eierLever(const QString& lasfil, const QString& dataMappe) {
    if (const Laseier eier = lesLaseier(lasfil); eier.annenMaskin())
        return Heartbeat::liveClients(dataMappe).contains(
            Heartbeat::clientName(eier.maskin, eier.pid));
    // A lock whose process has died is stale and taken over; a live one is refused.
    QLockFile las(lasfil);
    las.setStaleLockTime(0);
    if (!las.tryLock(0))
        return true;
    las.unlock();
    return false;
}

bool holdes(const QFileInfo& mappe, const QString& lasfil, const QString& dataMappe) {
    if (!QFileInfo::exists(lasfil))
        return mappe.lastModified().secsTo(QDateTime::currentDateTime()) < kNyMappeSekunder;
    return eierLever(lasfil, dataMappe);
}

bool holdesAvEnInnhenting(const QFileInfo& mappe) {
    return holdes(mappe, QDir(mappe.absoluteFilePath()).filePath(kLasfil), mappe.absolutePath());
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

QString Arbeidsmappe::errorString() const {
    return m_mappe->errorString();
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

Lasmappeeier LasmappeEier(const QString& mappe) {
    const QFileInfo f(mappe);
    if (!f.exists())
        return {};
    const QString lasfil = mappe + kLasfil;
    const QFileInfo las(lasfil);
    return {holdes(f, lasfil, f.absolutePath()), lesLaseier(lasfil).maskin,
            las.exists() ? las.lastModified() : f.lastModified()};
}

std::unique_ptr<QLockFile> TaLasmappe(const QString& mappe) {
    const QString lasfil = mappe + kLasfil;
    // Qt cannot tell whether another workstation's process lives, so it never takes over its
    // lock; the heartbeat can.
    if (lesLaseier(lasfil).annenMaskin() && !eierLever(lasfil, QFileInfo(mappe).absolutePath()))
        QFile::remove(lasfil);
    auto las = std::make_unique<QLockFile>(lasfil);
    las->setStaleLockTime(0);
    if (!las->tryLock(0))
        return nullptr;
    return las;
}
