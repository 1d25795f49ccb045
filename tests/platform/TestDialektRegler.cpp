#include "TestDialektRegler.h"

#include "TestDb.h"
#include "TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

SKOLE_TEST(TestDialektRegler);

// What one engine understands and the other does not (snapshots, packing, introspection,
// locks) lives in platform/db's dialect; the folders above it stay engine-neutral.
void TestDialektRegler::engineStatementsOnlyInTheDialect() {
    const QDir rot(QStringLiteral(SKOLE_SOURCE_DIR));
    const QRegularExpression motorord(QStringLiteral("pg_advisory|sqlite_master|PRAGMA|VACUUM"));
    QStringList funn;
    for (const QString& mappe :
         {QStringLiteral("core"), QStringLiteral("admin"), QStringLiteral("pupils"),
          QStringLiteral("reports"), QStringLiteral("installer")}) {
        QDirIterator it(rot.filePath(mappe), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sti = rot.relativeFilePath(it.next());
            QFile f(rot.filePath(sti));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(sti));
            int linje = 0;
            while (!f.atEnd()) {
                ++linje;
                if (motorord.match(QString::fromUtf8(f.readLine())).hasMatch())
                    funn << QStringLiteral("%1:%2").arg(sti).arg(linje);
            }
        }
    }
    QVERIFY2(funn.isEmpty(), qPrintable(funn.join(u'\n')));
}

void TestDialektRegler::triggersAndViewsAreFound_data() {
    TestDb::addEngineRows();
}

// A restore refuses a database with triggers or views; both engines must name them.
void TestDialektRegler::triggersAndViewsAreFound() {
    QFETCH(ServerKind, engine);
    TestDb::Scratch s(engine);
    Database& db = s.db();
    const SqlDialect& d = db.dialect();
    db.exec(QStringLiteral("CREATE TABLE Rom (Id INTEGER, Navn VARCHAR(30))"));
    QCOMPARE(d.triggerNames(db), QStringList());
    QCOMPARE(d.viewNames(db), QStringList());
    QCOMPARE(d.integrityProblem(db), QString());
    db.exec(QStringLiteral("CREATE VIEW v_rom AS SELECT Navn FROM Rom"));
    if (engine == ServerKind::Local) {
        db.exec(QStringLiteral("CREATE TRIGGER t_rom AFTER INSERT ON Rom BEGIN DELETE FROM Rom; "
                               "END"));
        QVERIFY(d.hasSnapshot());
    } else {
        db.exec(QStringLiteral("CREATE FUNCTION f_rom() RETURNS trigger LANGUAGE plpgsql AS "
                               "$$ BEGIN RETURN NEW; END $$"));
        db.exec(QStringLiteral("CREATE TRIGGER t_rom AFTER INSERT ON Rom FOR EACH ROW EXECUTE "
                               "FUNCTION f_rom()"));
        // A server's database is saved with the server's own tools.
        QVERIFY(!d.hasSnapshot());
    }
    QCOMPARE(d.triggerNames(db), QStringList{QStringLiteral("t_rom")});
    QCOMPARE(d.viewNames(db), QStringList{QStringLiteral("v_rom")});
}
