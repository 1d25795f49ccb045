#include "TestTilkobling.h"

#include "TestFiles.h"
#include "TestMain.h"
#include "core/startup/Tilkobling.h"
#include "core/shared/UDataDef.h"

#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestTilkobling);

void TestTilkobling::parameters() {
    QTemporaryDir dir;
    ExeMappe = dir.path() + u'/';
    // Without a settings file: a local database in the data folder, no server named.
    ConnectionParams p = TilkoblingsParametre(QStringLiteral("/data"), ServerKind::Unsettled);
    QCOMPARE(p.kind, ServerKind::Local);
    QCOMPARE(p.sqliteFile(), QStringLiteral("/data/Skole.db"));
    QVERIFY(!ServerOppgitt());

    QVERIFY(TestFiles::write(ExeMappe + QStringLiteral("OrvSkole.ini"),
                             "[Server]\nType=REMOTE\nHost=db.skole.no\nPort=6543\n"
                             "Database=orv\nUser=kontor\nPassord=hemmelig\n"));
    QVERIFY(ServerOppgitt());
    p = TilkoblingsParametre(QStringLiteral("/data"), ServerKind::Remote);
    QCOMPARE(p.kind, ServerKind::Remote);
    QCOMPARE(p.host, QStringLiteral("db.skole.no"));
    QCOMPARE(p.port, 6543);
    QCOMPARE(p.database, QStringLiteral("orv"));
    QCOMPARE(p.user, QStringLiteral("kontor"));
    QCOMPARE(p.password, QStringLiteral("hemmelig"));
    // A port that is not a number falls back to the standard one.
    QVERIFY(TestFiles::write(ExeMappe + QStringLiteral("OrvSkole.ini"),
                             "[Server]\nHost=db\nPort=femti\n"));
    QCOMPARE(TilkoblingsParametre(QString(), ServerKind::Remote).port, 5432);
    NullstillGlobaleData();
}
