// Backup and restore of a sizeable database through the functions the system dialog runs
// (LagBackup off the window's thread, then Innhenting: check, reference tables, exclusive
// lock, rename), with the time and the peak memory of each. Prints the figures; run:
//   QT_QPA_PLATFORM=offscreen build/bench/backup_bench [megabytes, default 300]
//
// Until the municipal generator exists, the database is filled here from the template with a
// simple seeded filler: pupils with Norwegian names and remarks, their school years and grade
// rows, until the file reaches the size asked for. Same size, same rows.

#include "admin/Sikkerhetskopi.h"
#include "platform/db/Database.h"
#include "platform/db/Snapshot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

const QStringList kEtternavn{"Aasen", "Berg",  "Dahl",        "Ødegård", "Ås",     "Haaland",
                             "Lie",   "Ærøy",  "Strøm",       "Olsen",   "Bråten", "Nilsen",
                             "Moe",   "Kvalø", "Zakariassen", "Sæther"};
const QStringList kFornavn{"Kari",   "Ola",   "Åse",   "Aase", "Per",   "Ingrid",
                           "Øyvind", "Sofie", "Jonas", "Emma", "Håkon", "Maja"};
const QStringList kOrd{"elev",    "framgang", "lesing",     "skriving", "regning", "samarbeid",
                       "innsats", "fravær",   "møtte",      "godt",     "arbeid",  "prøve",
                       "økt",     "læring",   "oppfølging", "heim",     "skole",   "tilpasset"};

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

QString setning(QRandomGenerator& r, int ord) {
    QStringList ut;
    for (int i = 0; i < ord; ++i)
        ut << kOrd.at(r.bounded(kOrd.size()));
    return ut.join(u' ');
}

void fyll(Database& db, qint64 bytes, const QString& fil) {
    QRandomGenerator r(20261214);
    int elev = 0;
    while (QFileInfo(fil).size() < bytes) {
        Transaction tx(db);
        QVector<QVariantList> elever, ar, karakterer;
        for (int i = 0; i < 2000; ++i, ++elev) {
            const QString merknad = setning(r, 40 + r.bounded(80));
            elever.append({elev + 1, kFornavn.at(r.bounded(kFornavn.size())),
                           kEtternavn.at(r.bounded(kEtternavn.size())), merknad});
            ar.append({elev + 1, elev + 1, QStringLiteral("2024-2025"), 1 + r.bounded(40)});
            for (int k = 0; k < 10; ++k)
                karakterer.append({elev * 10 + k + 1, elev + 1, QStringLiteral("V"),
                                   1 + r.bounded(150), QString::number(1 + r.bounded(6))});
        }
        db.execMany(QStringLiteral("INSERT INTO Elev (Id, Fornavn, Etternavn, Merknad) VALUES "
                                   "(?, ?, ?, ?)"),
                    elever);
        db.execMany(QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId) VALUES "
                                   "(?, ?, ?, ?)"),
                    ar);
        db.execMany(QStringLiteral("INSERT INTO ElevKarakter (Id, ElevArId, Termin, KarakterId, "
                                   "Karakter) VALUES (?, ?, ?, ?, ?)"),
                    karakterer);
        tx.commit();
    }
    std::printf("generated: %d pupils, %.0f MiB\n", elev,
                double(QFileInfo(fil).size()) / (1 << 20));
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
    const qint64 mb = argc > 1 ? QByteArray(argv[1]).toLongLong() : 300;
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
        fyll(db, mb << 20, p.sqliteFile());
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
