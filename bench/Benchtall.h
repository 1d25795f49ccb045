#pragma once

// How every bench prints a figure: what was done, on which engine and database, the time of the
// program's own path beside the time of the same row work in plain SQL, and their ratio; each
// time the median of alternating runs.

#include "platform/db/Database.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace Benchtall {

// Milliseconds of one run of `arbeid`.
inline double maal(const std::function<void()>& arbeid) {
    QElapsedTimer t;
    t.start();
    arbeid();
    return double(t.nsecsElapsed()) / 1e6;
}

inline double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

struct Par {
    double program = 0;    // ms, median
    double grunnlinje = 0; // ms, median
};

// Runs the program's path and the plain-SQL baseline `ganger` times each, alternating, and
// gives the medians. `forberedelse` runs untimed before every single run (to reset the data),
// `etterpaa` untimed after it (to count what the run wrote).
inline Par alternerende(int ganger, const std::function<void()>& program,
                        const std::function<void()>& grunnlinje,
                        const std::function<void()>& forberedelse = {},
                        const std::function<void()>& etterpaa = {}) {
    std::vector<double> a, b;
    for (int i = 0; i < ganger; ++i) {
        for (const auto* arbeid : {&program, &grunnlinje}) {
            if (forberedelse)
                forberedelse();
            (arbeid == &program ? a : b).push_back(maal(*arbeid));
            if (etterpaa)
                etterpaa();
        }
    }
    return {median(a), median(b)};
}

// The arguments the database benches share: --stor <Skole.db> (the generated municipality) and
// --quick (smaller data, fewer runs).
struct Valg {
    QString stor;
    bool rask = false;
};

inline Valg lesValg(int argc, char** argv) {
    Valg v;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--stor" && i + 1 < argc)
            v.stor = QString::fromLocal8Bit(argv[++i]);
        else if (QByteArray(argv[i]) == "--quick")
            v.rask = true;
    }
    return v;
}

// A figure of /proc/self/status in MiB (Linux; 0 elsewhere).
inline double statusMiB(const QByteArray& navn) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(navn))
            return line.mid(navn.size()).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The process's peak resident memory in MiB since it started or since toppFraNa().
inline double toppMiB() {
    return statusMiB("VmHWM:");
}

// The process's resident memory in MiB now.
inline double iBrukMiB() {
    return statusMiB("VmRSS:");
}

// Starts the peak of toppMiB() again from the memory in use now (Linux).
inline void toppFraNa() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// Leaves the planner of a SQLite database without statistics, as a database is until its
// first ANALYZE (the statistics are removed and the planner told so).
inline void utenStatistikk(Database& db) {
    if (db.kind() != ServerKind::Local ||
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_stat1'"))
                .toInt() == 0)
        return;
    db.exec(QStringLiteral("DELETE FROM sqlite_stat1"));
    db.exec(QStringLiteral("ANALYZE sqlite_master"));
}

// A made-up pupil "Elev<nr>" of school 1 with a pupil year numbered `nr` in class `klasse` of
// year `ar` (and the constant `verdier` in the pupil-year columns `felt`, each list led by a
// comma); the pupil year's id.
inline qint64 nyElev(Database& db, qint64 klasse, const QString& ar, int nr,
                     const QString& felt = {}, const QString& verdier = {}) {
    const qint64 elev = db.insertReturningId(
        QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, SkoleId) VALUES (?, 'Kari', 1) "
                       "RETURNING Id"),
        {QStringLiteral("Elev%1").arg(nr)});
    return db.insertReturningId(QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, "
                                               "SkoleId%1) VALUES (?, ?, ?, ?, 1%2) RETURNING Id")
                                    .arg(felt, verdier),
                                {elev, ar, klasse, nr});
}

// With BENCH_TRACE=<ms> in the environment, every statement slower than that is printed to
// stderr with its time: where a figure's time goes.
inline void sporSakte() {
    if (!qEnvironmentVariableIsSet("BENCH_TRACE"))
        return;
    const qint64 grense = qint64(qEnvironmentVariable("BENCH_TRACE").toDouble() * 1e6);
    Database::setTraceHook([grense](const QString& sql, qint64 ns) {
        if (ns >= grense)
            std::fprintf(stderr, "TRACE %8.2f ms %s\n", double(ns) / 1e6,
                         qPrintable(sql.simplified().left(160)));
    });
}

// The machine's load average over the last minute (Linux; -1 elsewhere): how busy the machine
// was while a figure was taken, printed beside it.
inline double last() {
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    const double l = f.readAll().split(' ').value(0).toDouble(&ok);
    return ok ? l : -1;
}

// The goal column: the goal as printed, and a flag after it when the figure missed it, so that
// a run's output says which rows are over without anyone doing the sums.
inline QString maalTekst(const QString& maal, bool naadd) {
    return naadd ? maal : maal + QStringLiteral("   ** OVER GOAL **");
}

// Every path's goal: at most this many times its floor.
inline constexpr double kFaktor = 1.5;
// The memory a path may add, in KiB a row it handles.
inline constexpr double kKiBEnRad = 2;

// A goal of at most `faktor` times the floor named `gulv`.
inline QString faktorMaal(const Par& p, double faktor = kFaktor,
                          const QString& gulv = QStringLiteral("plain SQL")) {
    return maalTekst(QStringLiteral("goal <= %1x %2").arg(faktor).arg(gulv),
                     p.grunnlinje <= 0 || p.program <= faktor * p.grunnlinje);
}

// A goal of at most `grense` of a unit ("ms", "MB"): the figure against it.
inline QString grenseMaal(double tall, double grense, const QString& enhet) {
    return maalTekst(QStringLiteral("goal <= %1 %2").arg(grense).arg(enhet), tall <= grense);
}

// The memory row of a path that added `toppMiB` at its peak while handling `rader` rows: the
// KiB a row against kKiBEnRad, printed under the path's own row.
inline void skrivMinne(const QString& hva, const QString& motor, const QString& database,
                       double toppMiB, qint64 rader) {
    const double radKiB = rader > 0 ? toppMiB * 1024 / double(rader) : 0;
    std::printf("%-44s %-10s %-9s %10.0f MiB peak, %.1f KiB a row %22s %s\n", qPrintable(hva),
                qPrintable(motor), qPrintable(database), toppMiB, radKiB, "",
                qPrintable(grenseMaal(radKiB, kKiBEnRad, QStringLiteral("KiB a row"))));
    std::fflush(stdout);
}

// One line: "what  engine  db  program ms  floor ms  ratio  load  goal"; the floor is named by
// `gulv` (the same rows in plain SQL unless told otherwise), the load is the machine's.
inline void skriv(const QString& hva, const QString& motor, const QString& database, Par p,
                  const QString& maal = QString(),
                  const QString& gulv = QStringLiteral("plain SQL")) {
    std::printf("%-44s %-10s %-9s %10.1f ms   %9s %9.1f ms   x%5.1f   load %5.2f   %s\n",
                qPrintable(hva), qPrintable(motor), qPrintable(database), p.program,
                qPrintable(gulv), p.grunnlinje, p.grunnlinje > 0 ? p.program / p.grunnlinje : 0.0,
                last(), qPrintable(maal));
    std::fflush(stdout);
}

} // namespace Benchtall
