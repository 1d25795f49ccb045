// One client of the lost-update test: reads a counter through a live dataset, adds one and
// saves, `runs` times, and prints how many saves were stored and how many were refused.
// Arguments: local <folder> <runs> | remote <host> <port> <database> <user> <runs>
// (the PostgreSQL password, if any, comes in SKOLE_COUNTER_PASSWORD).

#include "platform/data/Dataset.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    ConnectionParams p;
    int runs = 0;
    if (a.value(1) == u"local" && a.size() == 4) {
        p.dataFolder = a[2];
        runs = a[3].toInt();
    } else if (a.value(1) == u"remote" && a.size() == 7) {
        p.kind = ServerKind::Remote;
        p.host = a[2];
        p.port = a[3].toInt();
        p.database = a[4];
        p.user = a[5];
        p.password = qEnvironmentVariable("SKOLE_COUNTER_PASSWORD");
        runs = a[6].toInt();
    } else {
        std::fprintf(stderr, "bruk: local <mappe> <antall> | remote <vert> <port> <base> "
                             "<bruker> <antall>\n");
        return 2;
    }
    int stored = 0, refused = 0;
    try {
        Database db;
        db.open(p);
        Dataset ds(QStringLiteral("teller"));
        ds.setDatabase(&db);
        ds.setSql(QStringLiteral("SELECT * FROM Teller"));
        ds.setBaseTable(QStringLiteral("Teller"));
        ds.open();
        for (int i = 0; i < runs; ++i) {
            ds.refresh();
            ds.setValue(QStringLiteral("Verdi"), ds.asInt(QStringLiteral("Verdi")) + 1);
            try {
                ds.post();
                ++stored;
            } catch (const DbError& e) {
                // Refused (changed meanwhile) or busy: reported, never silently lost.
                ++refused;
                ds.cancel();
                if (e.kind() != DbError::Kind::RowChanged && e.kind() != DbError::Kind::Busy)
                    std::fprintf(stderr, "%s\n", qPrintable(e.detail()));
            }
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(e.message()), qPrintable(e.detail()));
        return 1;
    }
    std::printf("%d %d\n", stored, refused);
    return 0;
}
