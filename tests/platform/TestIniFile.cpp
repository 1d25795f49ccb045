#include "TestIniFile.h"

#include "platform/sys/IniFile.h"

#include "TestMain.h"
#include <QTest>

SKOLE_TEST(TestIniFile);

void TestIniFile::readsLikeWindows_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << QByteArray("[Data]\nMappe=Data\n") << "Data"
                           << "Mappe" << true << "Data";
    QTest::newRow("case-insensitive names") << QByteArray("[DATA]\nmappe=x\n") << "Data"
                                            << "Mappe" << true << "x";
    QTest::newRow("CR LF and blanks")
        << QByteArray("[Server]\r\n  Type =  remote  \r\n") << "Server"
        << "Type" << true << "remote";
    QTest::newRow("quotes stripped") << QByteArray("[Data]\nMappe=\"/srv/skole data\"\n") << "Data"
                                     << "Mappe" << true << "/srv/skole data";
    QTest::newRow("backslash and comma literal")
        << QByteArray("[Data]\nMappe=\\\\server\\a,b\n") << "Data"
        << "Mappe" << true << "\\\\server\\a,b";
    QTest::newRow("first key wins") << QByteArray("[Logg]\nNiva=2\nNiva=3\n") << "Logg"
                                    << "Niva" << true << "2";
    QTest::newRow("comment is not a key") << QByteArray("[Logg]\n;Niva=2\n") << "Logg"
                                          << "Niva" << false << "";
    QTest::newRow("other section") << QByteArray("[A]\nNiva=2\n[Logg]\n") << "Logg"
                                   << "Niva" << false << "";
    QTest::newRow("empty value is present") << QByteArray("[Data]\nMappe=\n") << "Data"
                                            << "Mappe" << true << "";
    QTest::newRow("garbage") << QByteArray("\x00\xff[[=\n==\n]", 10) << "Data"
                             << "Mappe" << false << "";
}

void TestIniFile::readsLikeWindows() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, present);
    QFETCH(QString, value);
    const IniFile ini = IniFile::parse(content);
    QCOMPARE(ini.contains(section, key), present);
    QCOMPARE(ini.value(section, key), value);
}

void TestIniFile::missingFileIsEmpty() {
    const IniFile ini = IniFile::load(QStringLiteral("/nonexistent/OrvSkole.ini"));
    QVERIFY(!ini.contains(QStringLiteral("Data"), QStringLiteral("Mappe")));
    QCOMPARE(ini.value(QStringLiteral("Data"), QStringLiteral("Mappe"), QStringLiteral("d")),
             QStringLiteral("d"));
}

void TestIniFile::windows1252Fallback() {
    // Written by a Windows program: "Mappe=Skoleår" in Windows-1252.
    const IniFile ini = IniFile::parse(QByteArray("[Data]\nMappe=Skole\xe5r\n"));
    QCOMPARE(ini.value(QStringLiteral("Data"), QStringLiteral("Mappe")), QStringLiteral("Skoleår"));
    const IniFile utf8 = IniFile::parse(QStringLiteral("[Data]\nMappe=Skoleår\n").toUtf8());
    QCOMPARE(utf8.value(QStringLiteral("Data"), QStringLiteral("Mappe")),
             QStringLiteral("Skoleår"));
}
