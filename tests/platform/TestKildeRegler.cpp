#include "TestKildeRegler.h"

#include "TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

SKOLE_TEST(TestKildeRegler);

// Names, captions and field names hold æ, ø and å; reading their UTF-8 bytes as Latin-1 once
// emptied a staff member's birth date ("Født" became "FÃ¸dt"). Only the code-page converter
// may speak Latin-1.
void TestKildeRegler::noLatin1OutsideCodePageConverter() {
    const QDir rot(QStringLiteral(SKOLE_SOURCE_DIR));
    const QStringList mapper{
        QStringLiteral("platform"), QStringLiteral("schema"),    QStringLiteral("core"),
        QStringLiteral("admin"),    QStringLiteral("pupils"),    QStringLiteral("reports"),
        QStringLiteral("exchange"), QStringLiteral("installer"), QStringLiteral("app"),
        QStringLiteral("tools"),    QStringLiteral("bench"),     QStringLiteral("tests")};
    const QRegularExpression forbudt(QStringLiteral("QLatin1String|fromLatin1"));
    const QString unntak = QStringLiteral("platform/text/Encoding.");
    const QString denneFila = QStringLiteral("tests/platform/TestKildeRegler.cpp");
    QStringList funn;
    for (const QString& mappe : mapper) {
        if (!rot.exists(mappe))
            continue;
        QDirIterator it(rot.filePath(mappe), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString sti = rot.relativeFilePath(it.next());
            if (sti.startsWith(unntak) || sti == denneFila)
                continue;
            QFile f(rot.filePath(sti));
            QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(sti));
            int linje = 0;
            while (!f.atEnd()) {
                ++linje;
                if (forbudt.match(QString::fromUtf8(f.readLine())).hasMatch())
                    funn << QStringLiteral("%1:%2").arg(sti).arg(linje);
            }
        }
    }
    QVERIFY2(funn.isEmpty(), qPrintable(funn.join(u'\n')));
}
