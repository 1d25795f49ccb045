// Backup and restore of a sizeable database through the functions the system dialog runs
// (LagBackup off the window's thread, then Innhenting: check, reference tables, exclusive
// lock, rename), with the time and the peak memory of each. Prints the figures; run:
//   QT_QPA_PLATFORM=offscreen build/bench/backup_bench [--quick]
//
// The database is the municipal one of tools/gendb (its small preset with --quick).

#include "admin/Sikkerhetskopi.h"
#include "platform/db/Database.h"
#include "platform/db/Snapshot.h"
#include "tools/gendb/MunicipalDb.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Peak resident memory since the last reset, in MiB (Linux: VmHWM; reset through clear_refs).
double toppMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linje : status.readAll().split('\n'))
        if (linje.startsWith("VmHWM:"))
            return linje.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}

void nullstillTopp() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The floor the same work has with the engine's and zip's own tools, where they are installed.
bool kjor(const QString& program, const QStringList& argumenter, const QString& mappe) {
    if (QStandardPaths::findExecutable(program).isEmpty())
        return false;
    QProcess p;
    p.setWorkingDirectory(mappe);
    p.start(program, argumenter);
    return p.waitForFinished(-1) && p.exitCode() == 0;
}

void maal(const char* hva, const std::function<bool()>& arbeid) {
    nullstillTopp();
    QElapsedTimer t;
    t.start();
    const bool ok = arbeid();
    std::printf("%-40s %8.2f s   peak %7.1f MiB   %s\n", hva, double(t.nsecsElapsed()) / 1e9,
                toppMiB(), ok ? "ok" : "FEILET");
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const bool liten = app.arguments().contains(QStringLiteral("--quick"));
    QTemporaryDir dir;
    // SKOLE_BENCH_KEEP=1 leaves the files for a closer look (the folder is printed).
    dir.setAutoRemove(qEnvironmentVariableIsEmpty("SKOLE_BENCH_KEEP"));
    std::printf("folder: %s\n", qPrintable(dir.path()));
    const QString data = dir.filePath(QStringLiteral("Data"));
    QDir().mkpath(data);
    QFile::copy(QStringLiteral(SKOLE_TEMPLATE_DIR) + QStringLiteral("/Skole.db"),
                data + QStringLiteral("/Skole.db"));
    QFile::setPermissions(data + QStringLiteral("/Skole.db"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        ConnectionParams p;
        p.dataFolder = data;
        Database db;
        db.open(p);
        const Gendb::Counts n =
            Gendb::generate(db, liten ? Gendb::Options::small() : Gendb::Options());
        std::printf("generated: %s, %.0f MiB\n", qPrintable(n.summary()),
                    double(QFileInfo(p.sqliteFile()).size()) / (1 << 20));
    }
    const QString golv = dir.filePath(QStringLiteral("golv"));
    QDir().mkpath(golv);
    maal("floor: sqlite3 .backup + zip -9 (tools)", [&] {
        return kjor(QStringLiteral("sqlite3"),
                    {data + QStringLiteral("/Skole.db"), QStringLiteral(".backup kopi.db")},
                    golv) &&
               kjor(QStringLiteral("zip"),
                    {QStringLiteral("-9q"), QStringLiteral("kopi.zip"), QStringLiteral("kopi.db")},
                    golv);
    });
    maal("floor: unzip (tools)", [&] {
        return kjor(QStringLiteral("unzip"),
                    {QStringLiteral("-oq"), QStringLiteral("kopi.zip"), QStringLiteral("-d"),
                     QStringLiteral("ut")},
                    golv);
    });
    const QString arkiv = dir.filePath(QStringLiteral("backup.zip"));
    QString feil;
    maal("of which: the snapshot alone", [&] {
        try {
            writeSnapshot(data, dir.filePath(QStringLiteral("snapshot.db")));
            return true;
        } catch (const DbError&) {
            return false;
        }
    });
    maal("backup (snapshot + zip level 9 + test)", [&] { return LagBackup(data, arkiv, &feil); });
    std::printf("archive: %.0f MiB %s\n", double(QFileInfo(arkiv).size()) / (1 << 20),
                qPrintable(feil));
    Innhenting innhenting;
    maal("restore: unpack + checks + reference tables", [&] {
        return innhenting.Forbered(
            arkiv, data, QStringLiteral(SKOLE_TEMPLATE_DIR) + QStringLiteral("/Skole.db"));
    });
    maal("restore: exclusive lock + rename",
         [&] { return innhenting.LasEksklusivt() && innhenting.Erstatt(&feil); });
    maal("floor: the engine's integrity check alone", [&] {
        ConnectionParams p;
        p.dataFolder = data;
        Database db;
        db.open(p);
        return db.dialect().integrityProblem(db).isEmpty();
    });
    return 0;
}
