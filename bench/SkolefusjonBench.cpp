// How long merging a large school from another installation takes: a school of 1,000 pupils
// with two guardians each, 40 classes, 50 staff and 20 grades per pupil (20,000 grades) is
// merged from an unpacked SQLite copy into a template database. Prints the figures; run with
// the template database (and SKOLE_TEST_PG for PostgreSQL as well):
//   SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/skolefusjon_bench

#include "TestDb.h"
#include "exchange/Skolefusjon.h"
#include "schema/Catalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

constexpr int kElever = 1000;
constexpr int kKlasser = 40;
constexpr int kLerere = 50;
constexpr int kKarakterer = 20;
const QString kAr = QStringLiteral("2024-2025");

// Fills school `s` of `db` with explicit ids from 1 (the template has none of these rows).
void fyll(Database& db, int s) {
    Transaction t(db);
    QVector<QVariantList> rader;
    for (int i = 1; i <= 2 * kElever; ++i)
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
    for (int i = 1; i <= kElever; ++i)
        rader.append(
            {i, QStringLiteral("Øvreås%1").arg(i), QStringLiteral("Åse"), 2 * i - 1, 2 * i, s});
    db.execMany(QStringLiteral("INSERT INTO Elev (Id, Etternavn, Fornavn, Foresatt1Id, "
                               "Foresatt2Id, SkoleId) VALUES (?, ?, ?, ?, ?, ?)"),
                rader);
    rader.clear();
    for (int i = 1; i <= kElever; ++i)
        rader.append({i, i, kAr, 1 + (i - 1) % kKlasser, s});
    db.execMany(QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, SkoleId) "
                               "VALUES (?, ?, ?, ?, ?)"),
                rader);
    rader.clear();
    for (int i = 1; i <= kElever; ++i)
        for (int k = 1; k <= kKarakterer; ++k)
            rader.append({i, QStringLiteral("H"), k, QString::number(1 + k % 6), s});
    db.execMany(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, "
                               "Karakter, SkoleId) VALUES (?, ?, ?, ?, ?)"),
                rader);
    db.exec(QStringLiteral("UPDATE System SET ProgramVersjon = ?"),
            {QString::fromUtf8(Schema::kCurrentVersion)});
    t.commit();
}

void kjor(const char* navn, ServerKind kind, const QString& kildefil, int skole) {
    TestDb::Scratch maal(kind, TestDb::Scratch::Content::Template);
    const QString arbeid = Skolefusjon::Arbeidsmappe(maal.folder());
    QDir().mkpath(arbeid);
    QFile::copy(kildefil, QDir(arbeid).filePath(QStringLiteral("Skole.db")));
    QElapsedTimer timer;
    timer.start();
    const auto r = Skolefusjon::ImporterSkole(arbeid, skole, maal.db(), Malform::Bokmal);
    std::printf("%-10s merge of %d pupils, %d grades: %8.1f ms (%s)\n", navn, kElever,
                kElever * kKarakterer, double(timer.nsecsElapsed()) / 1e6,
                r.ok ? "ok" : qPrintable(r.feil));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    TestDb::Scratch kilde(ServerKind::Local, TestDb::Scratch::Content::Template);
    const int skole = static_cast<int>(kilde.db().insertReturningId(
        QStringLiteral("INSERT INTO Skole (SkoleNavnNytt) VALUES (?) RETURNING Id"),
        {QStringLiteral("Ås skole")}));
    fyll(kilde.db(), skole);
    kilde.db().close();
    const QString fil = kilde.params().sqliteFile();
    kjor("sqlite", ServerKind::Local, fil, skole);
    if (TestDb::postgresConfigured())
        kjor("postgresql", ServerKind::Remote, fil, skole);
    return 0;
}
