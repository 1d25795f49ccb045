#include "admin/Sikkerhetskopi.h"

#include "admin/Tabellpakking.h"
#include "platform/archive/ZipReader.h"
#include "platform/archive/ZipWriter.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kKomprimering = 9;

QString databasefil() {
    return QString::fromUtf8(ConnectionParams::kSqliteFile);
}

// The entry keeps the data folder's path (without the root, so that it stays relative).
QString entrynavn(const QString& dataMappe) {
    QString sti = QDir::cleanPath(QFileInfo(dataMappe).absoluteFilePath());
    while (sti.startsWith(u'/'))
        sti.remove(0, 1);
    return sti.isEmpty() ? databasefil() : sti + u'/' + databasefil();
}

// The file name alone: readers of the archive ignore the stored folders.
QString filnavnAlene(QString entry) {
    entry.replace(u'\\', u'/');
    return entry.mid(entry.lastIndexOf(u'/') + 1);
}

void settFeil(QString* feil, const QString& tekst) {
    if (feil)
        *feil = tekst;
}

// Reads the whole archive through and refuses entries that would climb out of their folder.
bool testArkiv(ZipReader& leser, const QString& arkiv) {
    if (!leser.open(arkiv, true) || !leser.verify())
        return false;
    const QStringList navn = leser.entries();
    return std::all_of(navn.cbegin(), navn.cend(), isSafeZipEntryName);
}

// A database that SQLite finds whole and that has the school table.
bool gyldigDatabase(const QString& mappe) {
    if (!QFileInfo(QDir(mappe).filePath(databasefil())).isFile())
        return false;
    ConnectionParams p;
    p.kind = ServerKind::Local;
    p.dataFolder = mappe;
    Database db;
    try {
        db.open(p);
        const bool hel = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString() == u"ok" &&
                         db.hasTable(QStringLiteral("Skole"));
        db.close();
        return hel;
    } catch (const DbError&) {
        return false;
    }
}

} // namespace

QString BackupForslag(const QDate& dato) {
    return QStringLiteral("Backup Orv Skole ") + dato.toString(QStringLiteral("yyyy.MM.dd")) +
           QStringLiteral(".zip");
}

QString BackupFilnavn(const QString& valgt) {
    if (valgt.toLower().contains(QStringLiteral("zip")))
        return valgt;
    return valgt + QStringLiteral(".zip");
}

bool LagBackup(Database& db, const QString& arkiv, QString* feil) {
    if (db.kind() != ServerKind::Local) {
        settFeil(feil, QStringLiteral("Databasen ligger på en server"));
        return false;
    }
    const QTemporaryDir arbeid;
    if (!arbeid.isValid()) {
        settFeil(feil, arbeid.errorString());
        return false;
    }
    const QString kopi = arbeid.filePath(databasefil());
    try {
        // One snapshot of the database, however many clients write meanwhile.
        db.exec(QStringLiteral("VACUUM INTO ?"), {kopi});
    } catch (const DbError& e) {
        settFeil(feil, e.message() + u' ' + e.detail());
        return false;
    }
    const QString entry = entrynavn(db.params().dataFolder);
    ZipWriter skriver(arkiv);
    skriver.setCompressionLevel(kKomprimering);
    if (!skriver.addFile(entry, kopi) || !skriver.close()) {
        settFeil(feil, skriver.errorString());
        return false;
    }
    ZipReader leser;
    if (!testArkiv(leser, arkiv) || !leser.entries().contains(entry)) {
        settFeil(feil,
                 arkiv + QStringLiteral(": arkivet besto ikke testen ") + leser.errorString());
        leser.close();
        // An archive that can't be read back is no backup; it must not be taken for one.
        QFile::remove(arkiv);
        return false;
    }
    return true;
}

bool ExtractZipfile(const QString& mappe, const QString& filnavn) {
    ZipReader leser;
    if (!testArkiv(leser, filnavn) || !QDir().mkpath(mappe))
        return false;
    const QDir maal(mappe);
    for (const QString& entry : leser.entries()) {
        const QString navn = filnavnAlene(entry);
        if (navn.isEmpty() || navn == u"." || navn == u"..")
            continue; // a folder entry
        const QByteArray innhold = leser.read(entry);
        const QString fil = maal.filePath(navn);
        // A read-only file is replaced as well (QSaveFile refuses to replace it).
        const QFileInfo gammel(fil);
        if (gammel.exists() && !gammel.isWritable())
            QFile::setPermissions(fil, gammel.permissions() | QFileDevice::WriteOwner);
        QSaveFile ut(fil);
        if (!ut.open(QIODevice::WriteOnly) || ut.write(innhold) != innhold.size() || !ut.commit())
            return false;
    }
    return true;
}

// ---- Restore ------------------------------------------------------------------------------------

struct Innhenting::Data {
    std::unique_ptr<QTemporaryDir> arbeid;
    QString dataMappe;
    bool klar = false;
};

Innhenting::Innhenting() : d(new Data) {}

Innhenting::~Innhenting() {
    delete d;
}

bool Innhenting::Forbered(const QString& arkiv, const QString& dataMappe) {
    d->klar = false;
    d->dataMappe = dataMappe;
    // In the data folder, so that the checked file is put in place by a rename.
    d->arbeid = std::make_unique<QTemporaryDir>(
        QDir(dataMappe).filePath(QStringLiteral("Temp_Backup_XXXXXX")));
    if (!d->arbeid->isValid() || !ExtractZipfile(d->arbeid->path(), arkiv))
        return false;
    d->klar = gyldigDatabase(d->arbeid->path());
    return d->klar;
}

bool Innhenting::Eksklusiv(const QString& dataMappe) {
    // SQLite removes the log when the last connection closes; while it is there, a connection
    // of some other process still has the database open.
    const QString logg = QDir(dataMappe).filePath(databasefil() + QStringLiteral("-wal"));
    return AndreKlienter(dataMappe).isEmpty() && !QFileInfo::exists(logg);
}

bool Innhenting::Erstatt(QString* feil) {
    if (!d->klar) {
        settFeil(feil, QStringLiteral("Ingen kontrollert database å hente inn"));
        return false;
    }
    const QString ny = QDir(d->arbeid->path()).filePath(databasefil());
    const QString gjeldende = QDir(d->dataMappe).filePath(databasefil());
    // Unpacked files are private to their writer; the database keeps the access it had.
    if (QFileInfo::exists(gjeldende))
        QFile::setPermissions(ny, QFileInfo(gjeldende).permissions());
    // rename() replaces the current file in one step: either the old or the new one is there.
    if (std::rename(QFile::encodeName(ny).constData(), QFile::encodeName(gjeldende).constData()) !=
        0) {
        settFeil(feil, gjeldende + QStringLiteral(": ") + QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    // Shared memory of the old database must not be taken for the new one's.
    QFile::remove(gjeldende + QStringLiteral("-shm"));
    d->klar = false;
    return true;
}
