// How long merging a large school from another installation takes: a school of 10,000 pupils
// (1,000 with --quick) with two guardians each, 40 classes, 50 staff and 20 grades per pupil is
// merged from an unpacked SQLite copy into a template database, beside a plain-SQL copy of the
// same rows written set-based in one transaction (SQLite: the source attached, one INSERT …
// SELECT a table; PostgreSQL: one COPY a table), the ids moved by one offset a table so that
// references turn by addition. Medians of alternating runs; the merged rows are removed
// between runs. Also into a copy of the generated municipality: the SQLite file given by
// --stor, and PostgreSQL's when start_bench has made it. Run with the template database (and
// SKOLE_TEST_PG for PostgreSQL as well):
//   SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/skolefusjon_bench [--stor <Skole.db>]
//       [--quick]

#include "Benchtall.h"
#include "Kommunedb.h"
#include "Pgkopi.h"
#include "TestDb.h"
#include "exchange/Skolefusjon.h"
#include "schema/Catalogue.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct Storrelse {
    int elever;
    int runder;
};

constexpr int kKlasser = 40;
constexpr int kLerere = 50;
constexpr int kKarakterer = 20;
const QString kAr = QStringLiteral("2024-2025");

// Fills school `s` of `db` with explicit ids from 1 (the template has none of these rows).
void fyll(Database& db, int s, int elever) {
    Transaction t(db);
    QVector<QVariantList> rader;
    for (int i = 1; i <= 2 * elever; ++i)
        rader.append({i, QStringLiteral("Ås%1").arg(i), QStringLiteral("9%1").arg(1000000 + i), s});
    db.execMany(QStringLiteral("INSERT INTO Foresatt (Id, Etternavn, Mobil, SkoleId) VALUES "
                               "(?, ?, ?, ?)"),
                rader);
    rader.clear();
    for (int i = 1; i <= kLerere; ++i)
        rader.append({i + 10, QStringLiteral("Lærer%1").arg(i), s});
    db.execMany(QStringLiteral("INSERT INTO Lerer (Id, Etternavn, SkoleId) VALUES (?, ?, ?)"),
                rader);
    rader.clear();
    for (int i = 1; i <= kKlasser; ++i)
        rader.append({i, kAr, 1 + (i - 1) / 4, QStringLiteral("K%1").arg(i), 10 + 1 + i, s});
    db.execMany(QStringLiteral("INSERT INTO Klasse (Id, SkoleAr, KlasseTrinn, KlasseNavn, "
                               "KlasseStyrerId1, SkoleId) VALUES (?, ?, ?, ?, ?, ?)"),
                rader);
    rader.clear();
    for (int i = 1; i <= elever; ++i)
        rader.append(
            {i, QStringLiteral("Øvreås%1").arg(i), QStringLiteral("Åse"), 2 * i - 1, 2 * i, s});
    db.execMany(QStringLiteral("INSERT INTO Elev (Id, Etternavn, Fornavn, Foresatt1Id, "
                               "Foresatt2Id, SkoleId) VALUES (?, ?, ?, ?, ?, ?)"),
                rader);
    rader.clear();
    for (int i = 1; i <= elever; ++i)
        rader.append({i, i, kAr, 1 + (i - 1) % kKlasser, s});
    db.execMany(QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, SkoleId) "
                               "VALUES (?, ?, ?, ?, ?)"),
                rader);
    rader.clear();
    for (int i = 1; i <= elever; ++i)
        for (int k = 1; k <= kKarakterer; ++k)
            rader.append({i, QStringLiteral("H"), k, QString::number(1 + k % 6), s});
    db.execMany(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, "
                               "Karakter, SkoleId) VALUES (?, ?, ?, ?, ?)"),
                rader);
    db.exec(QStringLiteral("UPDATE System SET ProgramVersjon = ?"),
            {QString::fromUtf8(Schema::kCurrentVersion)});
    t.commit();
}

// The tables the source school has rows in, in the order the merge copies them, with the
// references turned through the maps of tables copied before.
struct Kopi {
    const char* tabell;
    QVector<QPair<const char*, const char*>> pekere; // field → table it points into
};
const Kopi kKopier[] = {
    {"Foresatt", {}},
    {"Elev", {{"Foresatt1Id", "Foresatt"}, {"Foresatt2Id", "Foresatt"}}},
    {"Lerer", {}},
    {"Klasse", {{"KlasseStyrerId1", "Lerer"}, {"KlasseStyrerId2", "Lerer"}}},
    {"ElevAr", {{"ElevId", "Elev"}, {"KlasseId", "Klasse"}, {"KontaktLererId", "Lerer"}}},
    {"ElevKarakter", {{"ElevArId", "ElevAr"}}},
};

// The columns of `tabell` other than its id and school (both databases have the same schema).
QVector<FieldDef> kolonner(Database& kilde, const QString& tabell) {
    QVector<FieldDef> ut;
    for (const FieldDef& f : kilde.tableInfo(tabell).fields)
        if (f.name.compare(u"Id", Qt::CaseInsensitive) &&
            f.name.compare(u"SkoleId", Qt::CaseInsensitive))
            ut << f;
    return ut;
}

QStringList navn(const QVector<FieldDef>& felter) {
    QStringList ut;
    for (const FieldDef& f : felter)
        ut << f.name;
    return ut;
}

// SQLite keeps yes/no as 0/1 and dates as text; a server column takes them as their types.
QVariant somType(const FieldDef& f, const QVariant& v) {
    if (v.isNull())
        return v;
    if (f.type == FieldType::Logical)
        return v.toBool();
    if (f.type == FieldType::Date)
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
    return v;
}

// How far each table's ids move: the source school's rows get ids after the target's last.
using Forskyvning = QHash<QString, qint64>;

qint64 forskyvning(Database& maal, Database& kilde, const QString& tabell, int skole) {
    const qint64 fra =
        kilde
            .scalar(QStringLiteral("SELECT MIN(Id) FROM %1 WHERE SkoleId = ?").arg(tabell), {skole})
            .toLongLong();
    return maal.scalar(QStringLiteral("SELECT COALESCE(MAX(Id), 0) FROM %1").arg(tabell))
               .toLongLong() +
           1 - fra;
}

// How much the field moves: the offset of the table it points into, or (not a reference) 0.
qint64 flyttAv(const QString& felt, const Kopi& kopi, const Forskyvning& flytt) {
    for (const auto& [peker, via] : kopi.pekere)
        if (felt == QString::fromUtf8(peker))
            return flytt.value(QString::fromUtf8(via));
    return 0;
}

// The SELECT list that copies one table's rows: ids moved, references turned through the
// tables copied before, the new school.
QString utvalg(const QStringList& k, const Kopi& kopi, const Forskyvning& flytt, qint64 nySkole) {
    QStringList ut{QStringLiteral("Id + %1").arg(flytt.value(QString::fromUtf8(kopi.tabell)))};
    for (const QString& felt : k) {
        const qint64 d = flyttAv(felt, kopi, flytt);
        ut << (d ? QStringLiteral("%1 + %2").arg(felt).arg(d) : felt);
    }
    return (ut << QString::number(nySkole)).join(u',');
}

// The same rows read from the file and copied in by one COPY a table, the ids moved in memory.
qint64 kopierRader(Database& kilde, Database& maal, const Kopi& kopi, const Forskyvning& flytt,
                   qint64 nySkole, int skole) {
    const QString tabell = QString::fromUtf8(kopi.tabell);
    const QVector<FieldDef> felter = kolonner(kilde, tabell);
    const QStringList k = navn(felter);
    QVector<qint64> flyttes;
    for (const QString& felt : k)
        flyttes << flyttAv(felt, kopi, flytt);
    QSqlQuery les = kilde.exec(
        QStringLiteral("SELECT Id,%1 FROM %2 WHERE SkoleId = ?").arg(k.join(u','), tabell),
        {skole});
    QVector<QVariantList> rader;
    while (les.next()) {
        QVariantList rad{les.value(0).toLongLong() + flytt.value(tabell)};
        for (int i = 0; i < k.size(); ++i) {
            const QVariant v = les.value(i + 1);
            rad << (flyttes[i] && !v.isNull() ? QVariant(v.toLongLong() + flyttes[i])
                                              : somType(felter[i], v));
        }
        rad << nySkole;
        rader << rad;
    }
    if (!rader.isEmpty())
        Benchtall::kopierInn(maal, tabell, QStringLiteral("Id,%1,SkoleId").arg(k.join(u',')),
                             rader);
    return rader.size();
}

// The school's own row; its new id.
qint64 skoleRad(Database& kilde, Database& maal, int skole, bool lokal) {
    const QVector<FieldDef> felter = kolonner(kilde, QStringLiteral("Skole"));
    const QString k = navn(felter).join(u',');
    if (lokal)
        return maal.insertReturningId(
            QStringLiteral("INSERT INTO Skole (%1) SELECT %1 FROM kilde.Skole WHERE Id = ? "
                           "RETURNING Id")
                .arg(k),
            {skole});
    QSqlQuery q = kilde.exec(QStringLiteral("SELECT %1 FROM Skole WHERE Id = ?").arg(k), {skole});
    q.next();
    QVariantList verdier;
    for (int i = 0; i < felter.size(); ++i)
        verdier << somType(felter[i], q.value(i));
    return maal.insertReturningId(
        QStringLiteral("INSERT INTO Skole (%1) VALUES (%2) RETURNING Id")
            .arg(k, QStringList(felter.size(), QStringLiteral("?")).join(u',')),
        verdier);
}

// The plain-SQL copy, set-based: on SQLite the source attached and each table one INSERT …
// SELECT; on PostgreSQL (which can't read the file) each table's rows copied in by one COPY. The
// ids of a table move by one offset, so a reference turns by adding the offset of the table it
// points into. All in one transaction; returns the rows written.
qint64 grunnlinje(const QString& arbeid, int skole, Database& maal) {
    Database kilde;
    ConnectionParams p;
    p.dataFolder = arbeid;
    kilde.open(p);
    const bool lokal = maal.kind() == ServerKind::Local;
    if (lokal) // SQLite attaches outside a transaction only
        maal.exec(QStringLiteral("ATTACH DATABASE ? AS kilde"), {p.sqliteFile()});
    qint64 rader = 1;
    {
        Transaction t(maal);
        const qint64 nySkole = skoleRad(kilde, maal, skole, lokal);
        Forskyvning flytt;
        for (const Kopi& kopi : kKopier) {
            const QString tabell = QString::fromUtf8(kopi.tabell);
            flytt.insert(tabell, forskyvning(maal, kilde, tabell, skole));
            const QStringList k = navn(kolonner(kilde, tabell));
            const QString inn =
                QStringLiteral("INSERT INTO %1 (Id,%2,SkoleId) ").arg(tabell, k.join(u','));
            if (lokal)
                rader += maal.exec(inn + QStringLiteral("SELECT %1 FROM kilde.%2 WHERE SkoleId = ?")
                                             .arg(utvalg(k, kopi, flytt, nySkole), tabell),
                                   {skole})
                             .numRowsAffected();
            else
                rader += kopierRader(kilde, maal, kopi, flytt, nySkole, skole);
        }
        t.commit();
    }
    if (lokal)
        maal.exec(QStringLiteral("DETACH DATABASE kilde"));
    return rader;
}

// The tables that hold rows of a school.
QStringList skoletabeller(Database& db) {
    QStringList ut;
    for (const QString& t : db.tables())
        if (db.hasColumn(t, QStringLiteral("SkoleId")))
            ut << t;
    return ut;
}

// The rows of the schools after `forste` (the merged ones), and those schools.
qint64 rader(Database& db, const QStringList& tabeller, qint64 forste) {
    qint64 n =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Skole WHERE Id > ?"), {forste}).toLongLong();
    for (const QString& t : tabeller)
        n += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SkoleId > ?").arg(t), {forste})
                 .toLongLong();
    return n;
}

void rydd(Database& db, const QStringList& tabeller, qint64 forste) {
    Transaction t(db);
    for (const QString& tabell : tabeller)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE SkoleId > ?").arg(tabell), {forste});
    db.exec(QStringLiteral("DELETE FROM Skole WHERE Id > ?"), {forste});
    t.commit();
}

// Into the template, or (`kommune` named) into a copy of the generated municipality: the
// server's database of that name, or on SQLite that file.
void mal(const char* motor, ServerKind kind, const QString& kildefil, int skole, const Storrelse& s,
         const QString& kommune = QString()) {
    const auto scratch =
        kommune.isEmpty()
            ? std::make_unique<TestDb::Scratch>(kind, TestDb::Scratch::Content::Template)
        : kind == ServerKind::Local
            ? std::make_unique<TestDb::Scratch>(kommune)
            : std::make_unique<TestDb::Scratch>(TestDb::Scratch::ServerCopy{kommune});
    TestDb::Scratch& maal = *scratch;
    Database& db = maal.db();
    const QString arbeid = Skolefusjon::Arbeidsmappe(maal.folder());
    QDir().mkpath(arbeid);
    QFile::copy(kildefil, QDir(arbeid).filePath(QStringLiteral("Skole.db")));
    const qint64 forste = db.scalar(QStringLiteral("SELECT MAX(Id) FROM Skole")).toLongLong();
    const QStringList tabeller = skoletabeller(db);
    qint64 programRader = -1, grunnRader = -1;
    QString feil;
    const Benchtall::Par p = Benchtall::alternerende(
        s.runder,
        [&] {
            const auto r = Skolefusjon::ImporterSkole(arbeid, skole, db, Malform::Bokmal);
            if (!r.ok)
                feil = r.feil;
        },
        [&] { grunnRader = grunnlinje(arbeid, skole, db); }, [&] { rydd(db, tabeller, forste); },
        // Counted after each run, untimed: the program's rows, then that the baseline's are
        // all in the database.
        [&, kjort = 0]() mutable {
            const qint64 n = rader(db, tabeller, forste);
            if (kjort++ % 2 == 0)
                programRader = n;
            else if (n != grunnRader)
                feil = QStringLiteral("the baseline's rows are not all in the database");
        });
    if (!feil.isEmpty() || programRader != grunnRader) {
        std::fprintf(stderr, "skolefusjon_bench %s: %s (rows %lld, baseline %lld)\n", motor,
                     qPrintable(feil), static_cast<long long>(programRader),
                     static_cast<long long>(grunnRader));
        std::exit(1);
    }
    Benchtall::skriv(
        QStringLiteral("school merge, %1 pupils (%2 rows)").arg(s.elever).arg(programRader),
        QString::fromUtf8(motor),
        kommune.isEmpty() ? QStringLiteral("template") : QStringLiteral("large"), p,
        Benchtall::faktorMaal(p));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto [stor, quick] = Benchtall::lesValg(argc, argv);
    const Storrelse s = quick ? Storrelse{1000, 3} : Storrelse{10000, 5};
    Benchtall::sporSakte();
    TestDb::Scratch kilde(ServerKind::Local, TestDb::Scratch::Content::Template);
    const int skole = static_cast<int>(kilde.db().insertReturningId(
        QStringLiteral("INSERT INTO Skole (SkoleNavnNytt) VALUES (?) RETURNING Id"),
        {QStringLiteral("Ås skole")}));
    fyll(kilde.db(), skole, s.elever);
    kilde.db().close();
    const QString fil = kilde.params().sqliteFile();
    mal("sqlite", ServerKind::Local, fil, skole, s);
    if (!stor.isEmpty())
        mal("sqlite", ServerKind::Local, fil, skole, s, stor);
    if (TestDb::postgresConfigured())
        mal("postgresql", ServerKind::Remote, fil, skole, s);
    if (const QString kommune = Benchtall::pgKommune(quick); !kommune.isEmpty())
        mal("postgresql", ServerKind::Remote, fil, skole, s, kommune);
    return 0;
}
