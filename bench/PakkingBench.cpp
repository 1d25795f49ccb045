// How long packing the tables takes (System → Rydd) on a copy of the generated municipality:
// the SQLite file given by --stor and, when start_bench has made it on the server, PostgreSQL's.
// Beside it the floor of the same work by the engine's own statements: PostgreSQL's VACUUM FULL
// of each table (which writes the table and its indexes anew); on SQLite, whose VACUUM copies
// each index as it stands, one VACUUM of the file and one REINDEX of every index. (VACUUM alone
// takes 4 s of the municipality's 11: building the grades' seven indexes anew is 6.5 s of the
// engine's own scanning and sorting, the collation a few per cent of it.) Medians of
// alternating runs on the same copy; every table is counted after each run, untimed, and must
// hold the rows it held. Run:
//   SKOLE_TEMPLATE=build/Tabellmal/Skole.db build/bench/pakking_bench --stor <Skole.db> [--quick]

#include "Benchtall.h"
#include "Kommunedb.h"
#include "TestDb.h"
#include "admin/Tabellpakking.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The rows of every table, one text.
QString telling(Database& db) {
    QStringList ut;
    for (const QString& t : db.tables())
        ut << t + u'=' + db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toString();
    return ut.join(u' ');
}

void gulv(Database& db) {
    if (db.kind() == ServerKind::Local) {
        db.exec(QStringLiteral("VACUUM"));
        db.exec(QStringLiteral("REINDEX"));
        return;
    }
    for (const QString& t : db.tables())
        db.exec(QStringLiteral("VACUUM FULL %1").arg(t));
}

void maal(const char* motor, std::unique_ptr<TestDb::Scratch> kopi, int runder) {
    Database& db = kopi->db();
    const QString for_ = telling(db);
    QString feil;
    const Benchtall::Par p = Benchtall::alternerende(
        runder,
        [&] {
            const Pakkeresultat r =
                PakkTabeller(db, kopi->folder(), db.tables(),
                             {{}, [&](const QString& melding) { feil = melding; }, {}});
            if (r.stoppet())
                feil = QStringLiteral("stopped at ") + r.stoppetPaa;
        },
        [&] { gulv(db); }, {},
        [&] {
            if (feil.isEmpty() && telling(db) != for_)
                feil = QStringLiteral("the tables' rows changed");
        });
    if (!feil.isEmpty()) {
        std::fprintf(stderr, "pakking_bench %s: %s\n", motor, qPrintable(feil));
        std::exit(1);
    }
    const QString grunn =
        db.kind() == ServerKind::Local ? QStringLiteral("VAC+REIDX") : QStringLiteral("VAC. FULL");
    Benchtall::skriv(QStringLiteral("packing the tables (%1 tables)").arg(db.tables().size()),
                     QString::fromUtf8(motor), QStringLiteral("large"), p,
                     Benchtall::faktorMaal(p, Benchtall::kFaktor, grunn), grunn);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Benchtall::sporSakte();
    const Benchtall::Valg v = Benchtall::lesValg(argc, argv);
    const int runder = v.rask ? 1 : 3;
    try {
        if (!v.stor.isEmpty())
            maal("sqlite", std::make_unique<TestDb::Scratch>(v.stor), runder);
        if (const QString kommune = Benchtall::pgKommune(v.rask); !kommune.isEmpty())
            maal("postgresql",
                 std::make_unique<TestDb::Scratch>(TestDb::Scratch::ServerCopy{kommune}), runder);
    } catch (const DbError& feil) {
        std::fprintf(stderr, "pakking_bench: %s\n%s\n", qPrintable(feil.message()),
                     qPrintable(feil.detail()));
        return 1;
    }
    return 0;
}
