#include "LitenDisk.h"

#include "Ventetak.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

constexpr auto kFyll = "fyll";

bool kjor(const QString& program, const QStringList& argumenter) {
    QProcess p;
    p.start(program, argumenter);
    return p.waitForFinished(Ventetak::kMs) && p.exitStatus() == QProcess::NormalExit &&
           p.exitCode() == 0;
}

} // namespace

LitenDisk::LitenDisk(Slag slag) {
    if (!m_mappe.isValid())
        return;
    const QString valg =
        slag == Slag::Full ? QStringLiteral("size=64k") : QStringLiteral("size=64k,ro");
    m_montert = kjor(QStringLiteral("mount"),
                     {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), valg,
                      QStringLiteral("tmpfs"), m_mappe.path()});
    if (!m_montert || slag != Slag::Full)
        return;
    // Filled to the last block: any write fails for want of room.
    QFile fyll(QDir(m_mappe.path()).filePath(QString::fromUtf8(kFyll)));
    if (fyll.open(QIODevice::WriteOnly)) {
        const QByteArray blokk(4096, 'x');
        while (fyll.write(blokk) == blokk.size() && fyll.flush()) {
        }
    }
}

LitenDisk::~LitenDisk() {
    if (m_montert)
        kjor(QStringLiteral("umount"), {QStringLiteral("-l"), m_mappe.path()});
}

QStringList LitenDisk::filer() const {
    QStringList navn =
        QDir(m_mappe.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    navn.removeAll(QString::fromUtf8(kFyll));
    return navn;
}
