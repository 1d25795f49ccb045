// start_bench: start → painted main window through a scripted logon, phase by phase. Each
// start runs the program's own start before the logon (every form registered, Qt's texts in
// Norwegian, the program's font), then logs on as a person does and waits for the main window's
// first paint.
//
//   start_bench [--quick] [--runs N] [--data <folder>] [--server "host=… port=… user=…"]
//               [--display :N]
//
// The driver prepares the databases (the built template, and a municipality made by gendb:
// the large default, or the small preset with --quick) on SQLite and, when a server is named
// (or SKOLE_TEST_PG is set), on PostgreSQL (made only when missing, never dropped), copies each
// for the run (the starts write the check stamp and the upgrade's work; the copies are removed
// at the end), then starts itself once per measurement, so each
// start has a fresh process and its own peak memory. Every case runs twice: "kontroll" clears
// the check stamp first, so the schema check and the data upgrade run as they did at every
// logon before the stamp; "stempel" is an ordinary later start. The floor is an empty Qt
// window shown the same way. Medians of alternating runs are printed, then one row a case: the
// start beside the floor, its goal (1 s), and a municipality's start against the template's.
// The starts run offscreen, or with --display on that X server (scripts/bench starts Xvfb with
// a window manager when both are installed), where the main window is mapped and painted on
// the screen as a user sees it. With SKOLE_BENCH_SQL set, each measured start lists its phases
// and every statement with its time on stderr (lines "start_bench: fase …" / "start_bench: sql …").

#include "Benchtall.h"
#include "app/Oppstart.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "core/startup/Logon.h"
#include "core/startup/Program.h"
#include "platform/sys/PasswordHash.h"
#include "platform/ui/Dialogs.h"
#include "tools/gendb/MunicipalDb.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <ctime>

namespace {

const char* const kBruker = "Admin";
// The bench's administrator has a password of their own, as an office has after the first day.
const char* const kPassord = "Benk-2026!";

QTextStream& ut() {
    static QTextStream s(stdout);
    return s;
}

// The machine's monotonic clock in ms, the same in every process: the driver reads it before it
// starts a child, the child when its window is painted, so the start of the process counts too.
double monotonMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// ---- One measured start (child process) -----------------------------------------------------

class Faser {
public:
    Faser() { m_tid.start(); }
    void merk(const QString& navn) {
        const qint64 naa = m_tid.nsecsElapsed();
        if (qEnvironmentVariableIsSet("SKOLE_BENCH_SQL"))
            QTextStream(stderr) << "start_bench: fase " << navn << "\n";
        m_linjer << QStringLiteral("fase %1 %2 %3 %4")
                        .arg(navn)
                        .arg((naa - m_forrige) / 1e6, 0, 'f', 2)
                        .arg(m_setninger)
                        .arg(m_sqlNs / 1e6, 0, 'f', 2);
        m_forrige = naa;
        m_setninger = 0;
        m_sqlNs = 0;
    }
    void setning(qint64 ns) {
        ++m_setninger;
        m_sqlNs += ns;
    }
    void skriv(double minne) {
        for (const QString& l : m_linjer)
            ut() << l << "\n";
        ut() << "total " << QString::number(m_tid.nsecsElapsed() / 1e6, 'f', 2) << "\n"
             << "klokke " << QString::number(monotonMs(), 'f', 3) << "\n"
             << "minne " << QString::number(minne, 'f', 1) << "\n";
    }

private:
    QElapsedTimer m_tid;
    qint64 m_forrige = 0;
    int m_setninger = 0;
    qint64 m_sqlNs = 0;
    QStringList m_linjer;
};

// Waits for the first paint of `w` on the screen: on an X server that is the paint of the
// window exposed once it is mapped, after the window manager has framed it.
class Malt : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            const QWindow* vindu = static_cast<QWidget*>(o)->window()->windowHandle();
            if (vindu && vindu->isExposed())
                malt = true;
        }
        return false;
    }
    bool malt = false;
};

bool ventPaa(const std::function<bool()>& ferdig) {
    QElapsedTimer t;
    t.start();
    while (!ferdig()) {
        if (t.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

int gulv(int argc, char** argv) {
    Faser faser;
    QApplication app(argc, argv);
    faser.merk(QStringLiteral("qt"));
    QWidget w;
    w.resize(1024, 768);
    Malt malt;
    w.installEventFilter(&malt);
    w.show();
    if (!ventPaa([&] { return malt.malt; }))
        return 1;
    faser.merk(QStringLiteral("malt"));
    faser.skriv(Benchtall::toppMiB());
    return 0;
}

int enStart(int argc, char** argv, const QString& mappe, const QString& server) {
    Faser faser;
    TSkoleProgram app(argc, argv);
    faser.merk(QStringLiteral("qt"));
    // As the program starts: every form registered, Qt's texts, the program's font.
    ForberedOrvSkole(app);
    const bool visSql = qEnvironmentVariableIsSet("SKOLE_BENCH_SQL");
    Database::setTraceHook([&](const QString& sql, qint64 ns) {
        faser.setning(ns);
        if (visSql)
            QTextStream(stderr) << "start_bench: sql " << ns / 1e6 << " " << sql.left(150) << "\n";
    });
    TskjLogon::setFaseMelder([&](const char* navn) { faser.merk(QString::fromUtf8(navn)); });
    Dialogs::ScopedAnswerer svar([](const Dialogs::Question& q) {
        QTextStream(stderr) << "start_bench: melding besvart: " << q.text << "\n";
        return 1;
    });

    QTemporaryDir prog;
    QString ini =
        QStringLiteral("[Data]\nMappe=%1\n[Startside]\nAdresse=http://127.0.0.1:1/startside\n")
            .arg(mappe);
    ini += server.isEmpty() ? QStringLiteral("[Server]\nType=LOCAL\n")
                            : QStringLiteral("[Server]\nType=REMOTE\n") + server;
    QFile f(prog.filePath(QStringLiteral("OrvSkole.ini")));
    if (!f.open(QIODevice::WriteOnly) || f.write(ini.toUtf8()) < 0)
        return 1;
    f.close();
    QSettings nokkel(prog.filePath(QStringLiteral("nokkel.ini")), QSettings::IniFormat);
    nokkel.setValue(QStringLiteral("SkoleId"), QStringLiteral("1"));
    faser.merk(QStringLiteral("oppsett"));

    int status = 1;
    {
        TskjLogon logon(prog.filePath(QStringLiteral("Skole")), &nokkel, {});
        logon.show();
        auto* tab = logon.findChild<QStackedWidget*>(QStringLiteral("tab"));
        const bool klar = ventPaa([&] {
            const QString side = tab->currentWidget()->objectName();
            return side == u"tabsBruker" || side == u"tabsDatabase";
        });
        if (!klar || tab->currentWidget()->objectName() != u"tabsBruker") {
            QTextStream(stderr) << "start_bench: databasen ble ikke godtatt\n";
        } else {
            faser.merk(QStringLiteral("paaloggingsside"));
            logon.findChild<QLineEdit*>(QStringLiteral("txtBrukernavn"))
                ->setText(QString::fromUtf8(kBruker));
            logon.findChild<QLineEdit*>(QStringLiteral("txtPassord"))
                ->setText(QString::fromUtf8(kPassord));
            logon.Logg_Inn();
            QWidget* hoved = StartOK ? Skjema(QStringLiteral("FRM_Hoved")) : nullptr;
            if (hoved) {
                Malt malt;
                hoved->installEventFilter(&malt);
                if (ventPaa([&] { return malt.malt; })) {
                    faser.merk(QStringLiteral("malt"));
                    status = 0;
                }
                hoved->removeEventFilter(&malt);
            } else {
                QTextStream(stderr) << "start_bench: påloggingen mislyktes\n";
            }
        }
    }
    const double minne = Benchtall::toppMiB();
    TskjLogon::setFaseMelder({});
    Database::setTraceHook({});
    if (status == 0)
        faser.skriv(minne);
    AvsluttProgram();
    return status;
}

// ---- The driver -------------------------------------------------------------------------------

struct Tilfelle {
    QString navn;
    QString motor, storrelse;
    ConnectionParams db;
    QString serverIni; // the [Server] keys of a REMOTE case
};

QHash<QString, QString> serverSpec(const QString& spec) {
    QHash<QString, QString> s;
    for (const QString& part : spec.split(u' ', Qt::SkipEmptyParts))
        s.insert(part.section(u'=', 0, 0), part.section(u'=', 1));
    return s;
}

ConnectionParams pgParams(const QString& spec, const QString& database) {
    const auto s = serverSpec(spec);
    ConnectionParams p;
    p.kind = ServerKind::Remote;
    p.host = s.value(QStringLiteral("host"), QStringLiteral("localhost"));
    p.port = s.value(QStringLiteral("port"), QStringLiteral("5432")).toInt();
    p.user = s.value(QStringLiteral("user"), QStringLiteral("postgres"));
    p.password = qEnvironmentVariable("SKOLE_DB_PASSWORD");
    p.database = database;
    return p;
}

// Runs `arbeid` on a connection of its own to the server's maintenance database.
template <typename Arbeid> void medAdmin(const QString& spec, Arbeid arbeid) {
    const QString forbindelse = QStringLiteral("start-bench-admin");
    {
        QSqlDatabase admin = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), forbindelse);
        const ConnectionParams p = pgParams(spec, QStringLiteral("postgres"));
        admin.setHostName(p.host);
        admin.setPort(p.port);
        admin.setUserName(p.user);
        admin.setPassword(p.password);
        admin.setDatabaseName(p.database);
        if (!admin.open())
            throw DbError(QStringLiteral("Får ikke kontakt med PostgreSQL"), DbError::Kind::NotOpen,
                          admin.lastError().text());
        QSqlQuery q(admin);
        arbeid(q);
    }
    QSqlDatabase::removeDatabase(forbindelse);
}

void adminSql(QSqlQuery& q, const QString& sql) {
    if (!q.exec(sql))
        throw DbError(sql, DbError::Kind::General, q.lastError().text());
}

// Makes the bench's own database on the server unless it is there. True when it was made.
bool lagPgDatabase(const QString& spec, const QString& navn) {
    bool laget = false;
    medAdmin(spec, [&](QSqlQuery& q) {
        q.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(navn));
        if (!q.next()) {
            adminSql(q, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' "
                                       "LOCALE 'C.UTF-8'")
                            .arg(navn));
            laget = true;
        }
    });
    return laget;
}

// The measured starts check and stamp their database, so they run on a copy of the bench's
// database, made for this run and dropped after it: other benches reading the original see it
// as it was made.
class PgKopi {
public:
    PgKopi(const QString& spec, const QString& kilde)
        : m_spec(spec),
          m_navn(QStringLiteral("%1_start_%2").arg(kilde).arg(QCoreApplication::applicationPid())) {
        medAdmin(m_spec, [&](QSqlQuery& q) {
            adminSql(q, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_navn, kilde));
        });
    }
    ~PgKopi() {
        try {
            medAdmin(m_spec, [&](QSqlQuery& q) {
                q.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_navn));
            });
        } catch (const DbError&) {
            // The server is gone; so is the copy's use.
        }
    }
    PgKopi(const PgKopi&) = delete;
    PgKopi& operator=(const PgKopi&) = delete;
    const QString& navn() const { return m_navn; }

private:
    QString m_spec;
    QString m_navn;
};

// The bench's administrator password and no help window at start, in every case alike.
void gjorKlar(Database& db) {
    db.exec(QStringLiteral("UPDATE Lerer SET PassordHash = ?, Passord = NULL WHERE Brukernavn = ?"),
            {PasswordHash::hash(QString::fromUtf8(kPassord)), QString::fromUtf8(kBruker)});
    db.exec(QStringLiteral("UPDATE Skole SET StartHjelp = FALSE"));
}

void fyll(Database& db, const QString& storrelse, bool quick) {
    if (storrelse == u"mal")
        return;
    QElapsedTimer t;
    t.start();
    const Gendb::Counts c = Gendb::generate(db, quick ? Gendb::Options::small() : Gendb::Options());
    ut() << "gendb: " << c.summary() << " (" << QString::number(t.elapsed() / 1000.0, 'f', 1)
         << " s)\n";
    ut().flush();
}

// The copies the measured starts run on, removed when the run is over.
struct Kopier {
    std::vector<std::unique_ptr<QTemporaryDir>> mapper;
    std::vector<std::unique_ptr<PgKopi>> pg;
};

Tilfelle sqliteTilfelle(const QString& data, const QString& storrelse, bool quick, Kopier* kopier) {
    Tilfelle t;
    t.navn = QStringLiteral("sqlite ") + storrelse;
    t.motor = QStringLiteral("sqlite");
    t.storrelse = storrelse;
    ConnectionParams kilde;
    kilde.dataFolder = QDir(data).filePath(QStringLiteral("sqlite-") + storrelse);
    if (!QFileInfo::exists(kilde.sqliteFile())) {
        const QString tmp = kilde.dataFolder + QStringLiteral(".tmp");
        QDir(tmp).removeRecursively();
        Gendb::copyTemplate(Gendb::builtTemplate(), tmp);
        {
            ConnectionParams p;
            p.dataFolder = tmp;
            Database db;
            db.open(p);
            fyll(db, storrelse, quick);
            gjorKlar(db);
        }
        QDir(kilde.dataFolder).removeRecursively();
        QDir().rename(tmp, kilde.dataFolder);
    }
    // The measured starts check and stamp their database: they run on a copy.
    kopier->mapper.push_back(std::make_unique<QTemporaryDir>());
    t.db.dataFolder = kopier->mapper.back()->path();
    if (!QFile::copy(kilde.sqliteFile(), t.db.sqliteFile()))
        throw DbError(QStringLiteral("Kan ikke kopiere %1").arg(kilde.sqliteFile()));
    return t;
}

Tilfelle pgTilfelle(const QString& spec, const QString& storrelse, bool quick, Kopier* kopier) {
    Tilfelle t;
    t.navn = QStringLiteral("postgresql ") + storrelse;
    t.motor = QStringLiteral("postgresql");
    t.storrelse = storrelse;
    const QString navn = QStringLiteral("skole_bench_") + storrelse;
    if (lagPgDatabase(spec, navn)) {
        Database db;
        db.open(pgParams(spec, navn));
        Gendb::writeTemplateIfEmpty(db, Gendb::referenceCsvFolder(), Gendb::registerFolder());
        fyll(db, storrelse, quick);
        gjorKlar(db);
    }
    kopier->pg.push_back(std::make_unique<PgKopi>(spec, navn));
    t.db = pgParams(spec, kopier->pg.back()->navn());
    t.serverIni = QStringLiteral("Host=%1\nPort=%2\nDatabase=%3\nUser=%4\n")
                      .arg(t.db.host)
                      .arg(t.db.port)
                      .arg(t.db.database, t.db.user);
    t.db.dataFolder = QDir::tempPath();
    return t;
}

void nullstillStempel(const ConnectionParams& p) {
    Database db;
    db.open(p);
    db.exec(QStringLiteral("UPDATE System SET Kontrollstempel = NULL"));
}

struct Maling {
    QMap<QString, double> fase; // ms
    QMap<QString, int> setninger;
    QMap<QString, double> sql; // ms in statements run through the database layer
    QStringList rekkefolge;
    double total = 0, minne = 0, prosess = 0;
};

// The X display the starts run on (a real X server with a window manager), or empty for
// offscreen.
QString& skjerm() {
    static QString s;
    return s;
}

bool kjorBarn(const QStringList& args, Maling* m) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (skjerm().isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), skjerm());
    }
    p.setProcessEnvironment(env);
    const double start = monotonMs();
    p.start(QCoreApplication::applicationFilePath(), args);
    const bool ok = p.waitForFinished(300000) && p.exitCode() == 0;
    // Only the bench's own complaints; Qt's notes about the offscreen platform are left out.
    for (const QString& linje : QString::fromUtf8(p.readAllStandardError()).split(u'\n'))
        if (linje.startsWith(u"start_bench:"))
            QTextStream(stderr) << linje << "\n";
    if (!ok)
        return false;
    for (const QString& linje : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        const QStringList d = linje.split(u' ');
        if (d.value(0) == u"fase" && d.size() == 5) {
            m->fase[d[1]] = d[2].toDouble();
            m->setninger[d[1]] = d[3].toInt();
            m->sql[d[1]] = d[4].toDouble();
            m->rekkefolge << d[1];
        } else if (d.value(0) == u"total") {
            m->total = d.value(1).toDouble();
        } else if (d.value(0) == u"minne") {
            m->minne = d.value(1).toDouble();
        } else if (d.value(0) == u"klokke") {
            m->prosess = d.value(1).toDouble() - start;
        }
    }
    return true;
}

double median(QVector<double> v) {
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Prints one case; gives its median time from process start.
double skrivResultat(const QString& navn, const QVector<Maling>& malinger, double gulv) {
    if (malinger.isEmpty()) {
        ut() << navn << ": ingen vellykket måling\n";
        return 0;
    }
    QVector<double> total, minne, prosess, sql;
    for (const Maling& m : malinger) {
        total << m.total;
        minne << m.minne;
        prosess << m.prosess;
        double sum = 0;
        for (double v : m.sql)
            sum += v;
        sql << sum;
    }
    ut() << QStringLiteral("%1: %2 ms fra main(), %3 ms fra prosessstart, topp %4 MiB (median av "
                           "%5)\n")
                .arg(navn, -28)
                .arg(median(total), 8, 'f', 1)
                .arg(median(prosess), 8, 'f', 1)
                .arg(median(minne), 6, 'f', 1)
                .arg(malinger.size());
    for (const QString& fase : malinger.first().rekkefolge) {
        QVector<double> v, s;
        for (const Maling& m : malinger) {
            v << m.fase.value(fase);
            s << m.sql.value(fase);
        }
        ut() << QStringLiteral("    %1 %2 ms  %3 SQL på %4 ms\n")
                    .arg(fase, -20)
                    .arg(median(v), 8, 'f', 2)
                    .arg(malinger.first().setninger.value(fase), 5)
                    .arg(median(s), 7, 'f', 2);
    }
    if (gulv > 0)
        ut() << QStringLiteral("    mål: gulv + 3 × SQL = %1 ms (SQL i alt %2 ms)\n")
                    .arg(gulv + 3 * median(sql), 0, 'f', 1)
                    .arg(median(sql), 0, 'f', 1);
    ut().flush();
    return median(prosess);
}

// The bench's rows: each case's start from process start to the painted main window beside
// the floor (an empty window's), the goal, and a generated municipality's start against the
// template's on the same engine.
void skrivRader(const QVector<Tilfelle>& tilfeller, const QHash<QString, double>& tider,
                double gulv) {
    for (const char* modus : {"stempel", "kontroll"}) {
        for (const Tilfelle& t : tilfeller) {
            const double ms = tider.value(t.navn + u' ' + QString::fromUtf8(modus));
            QString maal = Benchtall::grenseMaal(ms, 1000, QStringLiteral("ms"));
            const double mal =
                tider.value(t.motor + QStringLiteral(" mal ") + QString::fromUtf8(modus));
            if (t.storrelse != u"mal" && mal > 0)
                maal += Benchtall::maalTekst(
                    QStringLiteral(", x%1 the template (goal <= 1.1x)").arg(ms / mal, 0, 'f', 2),
                    ms <= 1.1 * mal);
            QString hva = QByteArray(modus) == "stempel"
                              ? QStringLiteral("start to painted main window")
                              : QStringLiteral("start, schema check and upgrade run");
            if (!skjerm().isEmpty())
                hva += QStringLiteral(", X + WM");
            Benchtall::skriv(hva, t.motor,
                             t.storrelse == u"mal" ? QStringLiteral("template") : t.storrelse,
                             {ms, gulv}, maal, QStringLiteral("empty win"));
        }
    }
}

int driver(const QCommandLineParser& a) {
    const bool quick = a.isSet(QStringLiteral("quick"));
    const int runder = a.value(QStringLiteral("runs")).toInt();
    const QString data = QDir(a.value(QStringLiteral("data"))).absolutePath();
    QString server = a.value(QStringLiteral("server"));
    if (server.isEmpty())
        server = qEnvironmentVariable("SKOLE_TEST_PG");
    QDir().mkpath(data);
    const QString stor = quick ? QStringLiteral("liten") : QStringLiteral("stor");
    skjerm() = a.value(QStringLiteral("display"));
    Kopier kopier;
    QVector<Tilfelle> tilfeller{sqliteTilfelle(data, QStringLiteral("mal"), quick, &kopier),
                                sqliteTilfelle(data, stor, quick, &kopier)};
    if (!server.isEmpty())
        tilfeller << pgTilfelle(server, QStringLiteral("mal"), quick, &kopier)
                  << pgTilfelle(server, stor, quick, &kopier);

    QMap<QString, QVector<Maling>> resultater;
    QStringList rekkefolge{QStringLiteral("gulv: tomt vindu")};
    for (const Tilfelle& t : tilfeller)
        for (const char* modus : {"kontroll", "stempel"})
            rekkefolge << t.navn + u' ' + QString::fromUtf8(modus);
    for (int runde = 0; runde < runder; ++runde) {
        Maling gulvMaling;
        if (kjorBarn({QStringLiteral("--floor")}, &gulvMaling))
            resultater[rekkefolge.first()] << gulvMaling;
        for (const Tilfelle& t : tilfeller) {
            QStringList args{QStringLiteral("--child"), t.db.dataFolder};
            if (!t.serverIni.isEmpty())
                args << QStringLiteral("--child-server") << t.serverIni;
            for (const char* modus : {"kontroll", "stempel"}) {
                if (QByteArray(modus) == "kontroll")
                    nullstillStempel(t.db);
                Maling m;
                if (kjorBarn(args, &m))
                    resultater[t.navn + u' ' + QString::fromUtf8(modus)] << m;
            }
        }
        ut() << "runde " << runde + 1 << " av " << runder << " ferdig\n";
        ut().flush();
    }
    ut() << "\nstart_bench (" << (quick ? "liten" : "stor") << " database, " << runder
         << " runder, "
         << (skjerm().isEmpty() ? QStringLiteral("offscreen")
                                : QStringLiteral("X-tjener %1 med vindusbehandler").arg(skjerm()))
         << "; kontroll = skjemasjekk og dataoppgradering kjøres, stempel = senere start)\n";
    const double gulv = skrivResultat(rekkefolge.first(), resultater.value(rekkefolge.first()), 0);
    QHash<QString, double> tider;
    for (const QString& navn : rekkefolge.mid(1))
        tider[navn] = skrivResultat(navn, resultater.value(navn), gulv);
    ut() << "(SQL: tiden i setninger gjennom databaselaget; datasettene spør utenom det og er "
            "ikke med)\n\n";
    ut().flush();
    skrivRader(tilfeller, tider, gulv);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--floor")
            return gulv(argc, argv);
        if (QByteArray(argv[i]) == "--child" && i + 1 < argc) {
            const QString mappe = QString::fromLocal8Bit(argv[i + 1]);
            QString server;
            if (i + 3 < argc && QByteArray(argv[i + 2]) == "--child-server")
                server = QString::fromLocal8Bit(argv[i + 3]);
            return enStart(argc, argv, mappe, server);
        }
    }
    QCoreApplication app(argc, argv);
    QCommandLineParser a;
    a.setApplicationDescription(QStringLiteral("Måler start til malt hovedvindu."));
    a.addHelpOption();
    a.addOptions(
        {{QStringLiteral("quick"), QStringLiteral("Den lille databasen i stedet for den store.")},
         {QStringLiteral("runs"), QStringLiteral("Runder (5)."), QStringLiteral("n"),
          QStringLiteral("5")},
         {QStringLiteral("data"), QStringLiteral("Mappe for databasene."), QStringLiteral("mappe"),
          QDir::current().filePath(QStringLiteral("bench-data"))},
         {QStringLiteral("server"), QStringLiteral("PostgreSQL: \"host=… port=… user=…\"."),
          QStringLiteral("spec")},
         {QStringLiteral("display"),
          QStringLiteral("Startene på denne X-skjermen (med vindusbehandler) i stedet for "
                         "offscreen."),
          QStringLiteral("skjerm")}});
    a.process(app);
    try {
        return driver(a);
    } catch (const DbError& e) {
        QTextStream(stderr) << "start_bench: " << e.message() << "\n" << e.detail() << "\n";
    }
    return 1;
}
