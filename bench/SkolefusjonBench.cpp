// How long merging a large school from another installation takes: a school of 10,000 pupils
// (1,000 with --quick) with two guardians each, 40 classes, 50 staff and 20 grades per pupil is
// merged from an unpacked SQLite copy into a template database, beside a plain-SQL copy of the
// same rows (each row read, its references turned through maps of old to new ids, and inserted
// through one prepared statement a table, in one transaction). Medians of alternating runs; the
// merged rows are removed between runs. Run with the template database (and SKOLE_TEST_PG for
// PostgreSQL as well):
//   SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/skolefusjon_bench [--quick]

#include "Benchtall.h"
#include "TestDb.h"
#include "exchange/Skolefusjon.h"
#include "schema/Catalogue.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <cstdio>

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

QSqlQuery sql(Database& db, const QString& tekst) {
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(tekst))
        qFatal("%s: %s", qPrintable(tekst), qPrintable(q.lastError().text()));
    return q;
}

void kjor(QSqlQuery& q) {
    if (!q.exec())
        qFatal("%s: %s", qPrintable(q.lastQuery()), qPrintable(q.lastError().text()));
}

// The columns of `tabell` other than its id and school (both databases have the same schema).
QVector<FieldDef> kolonner(Database& kilde, const QString& tabell) {
    QVector<FieldDef> ut;
    for (const FieldDef& f : kilde.tableInfo(tabell).fields)
        if (f.name.compare(u"Id", Qt::CaseInsensitive) &&
            f.name.compare(u"SkoleId", Qt::CaseInsensitive))
            ut << f;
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

using Kart = QHash<QString, QHash<qint64, qint64>>;

// Copies the rows of one table (the school's own row when `skoleRad`); returns how many.
qint64 kopierTabell(Database& kilde, Database& maal, const QString& tabell,
                    const QVector<QPair<const char*, const char*>>& pekere, bool skoleRad,
                    int skole, int nySkole, Kart& kart, qint64* nyId = nullptr) {
    const QVector<FieldDef> felter = kolonner(kilde, tabell);
    QStringList k;
    for (const FieldDef& f : felter)
        k << f.name;
    const QStringList inn = skoleRad ? k : k + QStringList{QStringLiteral("SkoleId")};
    const bool husk = skoleRad || tabell != u"ElevKarakter";
    QSqlQuery les =
        sql(kilde, QStringLiteral("SELECT Id, %1 FROM %2 WHERE %3 = ? ORDER BY Id")
                       .arg(k.join(u','), tabell,
                            skoleRad ? QStringLiteral("Id") : QStringLiteral("SkoleId")));
    les.bindValue(0, skole);
    kjor(les);
    QSqlQuery skriv = sql(maal, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)%4")
                                    .arg(tabell, inn.join(u','),
                                         QStringList(inn.size(), QStringLiteral("?")).join(u','),
                                         husk ? QStringLiteral(" RETURNING Id") : QString()));
    QVector<int> pekerPlass;
    QVector<QString> pekerVia;
    for (const auto& [felt, via] : pekere) {
        pekerPlass << int(k.indexOf(QString::fromUtf8(felt)));
        pekerVia << QString::fromUtf8(via);
    }
    qint64 antall = 0;
    QHash<qint64, qint64>& egne = kart[tabell];
    while (les.next()) {
        for (int i = 0; i < k.size(); ++i)
            skriv.bindValue(i, somType(felter[i], les.value(i + 1)));
        for (int p = 0; p < pekerPlass.size(); ++p) {
            const QVariant v = les.value(pekerPlass[p] + 1);
            if (!v.isNull())
                skriv.bindValue(pekerPlass[p],
                                kart[pekerVia[p]].value(v.toLongLong(), v.toLongLong()));
        }
        if (!skoleRad)
            skriv.bindValue(k.size(), nySkole);
        kjor(skriv);
        if (husk && skriv.next()) {
            egne.insert(les.value(0).toLongLong(), skriv.value(0).toLongLong());
            if (nyId)
                *nyId = skriv.value(0).toLongLong();
        }
        skriv.finish();
        ++antall;
    }
    return antall;
}

// The plain-SQL copy; returns the rows written.
qint64 grunnlinje(const QString& arbeid, int skole, Database& maal) {
    Database kilde;
    ConnectionParams p;
    p.dataFolder = arbeid;
    kilde.open(p);
    Kart kart;
    Transaction t(maal);
    qint64 nySkole = 0;
    qint64 rader =
        kopierTabell(kilde, maal, QStringLiteral("Skole"), {}, true, skole, 0, kart, &nySkole);
    for (const Kopi& kopi : kKopier)
        rader += kopierTabell(kilde, maal, QString::fromUtf8(kopi.tabell), kopi.pekere, false,
                              skole, int(nySkole), kart);
    t.commit();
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

void mal(const char* motor, ServerKind kind, const QString& kildefil, int skole,
         const Storrelse& s) {
    TestDb::Scratch maal(kind, TestDb::Scratch::Content::Template);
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
            programRader = rader(db, tabeller, forste);
        },
        [&] {
            grunnRader = grunnlinje(arbeid, skole, db);
            if (grunnRader != rader(db, tabeller, forste))
                feil = QStringLiteral("the baseline's rows are not all in the database");
        },
        [&] { rydd(db, tabeller, forste); });
    if (!feil.isEmpty() || programRader != grunnRader) {
        std::fprintf(stderr, "skolefusjon_bench %s: %s (rows %lld, baseline %lld)\n", motor,
                     qPrintable(feil), static_cast<long long>(programRader),
                     static_cast<long long>(grunnRader));
        std::exit(1);
    }
    Benchtall::skriv(
        QStringLiteral("school merge, %1 pupils (%2 rows)").arg(s.elever).arg(programRader),
        QString::fromUtf8(motor), QStringLiteral("template"), p,
        QStringLiteral("goal <= 3x plain SQL"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bool quick = app.arguments().contains(QStringLiteral("--quick"));
    const Storrelse s = quick ? Storrelse{1000, 3} : Storrelse{10000, 5};
    TestDb::Scratch kilde(ServerKind::Local, TestDb::Scratch::Content::Template);
    const int skole = static_cast<int>(kilde.db().insertReturningId(
        QStringLiteral("INSERT INTO Skole (SkoleNavnNytt) VALUES (?) RETURNING Id"),
        {QStringLiteral("Ås skole")}));
    fyll(kilde.db(), skole, s.elever);
    kilde.db().close();
    const QString fil = kilde.params().sqliteFile();
    mal("sqlite", ServerKind::Local, fil, skole, s);
    if (TestDb::postgresConfigured())
        mal("postgresql", ServerKind::Remote, fil, skole, s);
    return 0;
}
