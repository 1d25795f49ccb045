#include "TestDialektRegler.h"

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
    for (const QString& mappe : {QStringLiteral("admin"), QStringLiteral("installer")}) {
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
