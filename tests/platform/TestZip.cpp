#include "TestZip.h"

#include "platform/archive/ZipReader.h"
#include "platform/archive/ZipWriter.h"

#include "TestFiles.h"
#include "TestMain.h"
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

SKOLE_TEST(TestZip);

namespace {

// An archive written with libzip directly, so that it can hold names our writer refuses.
void writeRawArchive(const QString& path, const QByteArray& entryName) {
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(za);
    static const char data[] = "innhold";
    zip_source_t* s = zip_source_buffer(za, data, sizeof data - 1, 0);
    QVERIFY(zip_file_add(za, "trygg.txt", zip_source_buffer(za, data, 7, 0), 0) >= 0);
    QVERIFY(zip_file_add(za, entryName.constData(), s, 0) >= 0);
    QCOMPARE(zip_close(za), 0);
}

} // namespace

void TestZip::roundTrip() {
    QTemporaryDir dir;
    const QByteArray big(200000, 'x');
    QVERIFY(TestFiles::write(dir.filePath("kilde/Skole.db"), big));
    const QString arkiv = dir.filePath("arkiv.zip");
    ZipWriter w(arkiv);
    w.setCompressionLevel(9);
    QVERIFY(w.addFile("Skole.db", dir.filePath("kilde/Skole.db")));
    QVERIFY(w.addData("mappe/Æøå.txt", "hei"));
    double last = -1;
    int calls = 0;
    QVERIFY2(w.close([&](double done) {
        QVERIFY(done >= last);
        last = done;
        ++calls;
    }),
             qPrintable(w.errorString()));
    QVERIFY(calls > 0);
    QCOMPARE(last, 1.0);
    QVERIFY(QFileInfo(arkiv).size() < big.size() / 10); // compressed

    ZipReader r;
    QVERIFY(r.open(arkiv));
    QCOMPARE(r.entries(), (QStringList{"Skole.db", "mappe/Æøå.txt"}));
    QVERIFY(r.verify());
    QCOMPARE(r.read("mappe/Æøå.txt"), QByteArray("hei"));
    QVERIFY(r.read("finnes.ikke").isEmpty());
    QVERIFY(!r.errorString().isEmpty());
    QVERIFY(r.extractAll(dir.filePath("ut")));
    QCOMPARE(TestFiles::read(dir.filePath("ut/Skole.db")), big);
    QCOMPARE(TestFiles::read(dir.filePath("ut/mappe/Æøå.txt")), QByteArray("hei"));
}

void TestZip::replacesExistingArchive() {
    QTemporaryDir dir;
    const QString arkiv = dir.filePath("arkiv.zip");
    ZipWriter first(arkiv);
    first.addData("gammel.txt", "1");
    QVERIFY(first.close());
    ZipWriter second(arkiv);
    second.addData("ny.txt", "2");
    QVERIFY(second.close());
    ZipReader r;
    QVERIFY(r.open(arkiv));
    QCOMPARE(r.entries(), QStringList{"ny.txt"});
}

void TestZip::refusesUnsafeNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "a.txt" << true;
    QTest::newRow("subfolder") << "a/b/c.txt" << true;
    QTest::newRow("dots in a name") << "a..b/c...txt" << true;
    QTest::newRow("parent") << "../a.txt" << false;
    QTest::newRow("parent inside") << "a/../../b.txt" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("backslash parent") << "a\\..\\..\\b.txt" << false;
    QTest::newRow("drive letter") << "C:\\Windows\\x.dll" << false;
    QTest::newRow("empty") << "" << false;
}

void TestZip::refusesUnsafeNames() {
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(isSafeZipEntryName(name), safe);
    QTemporaryDir dir;
    ZipWriter w(dir.filePath("a.zip"));
    QCOMPARE(w.addData(name, "x"), safe);
}

void TestZip::extractRefusesEscapingArchive() {
    QTemporaryDir dir;
    const QString arkiv = dir.filePath("ond.zip");
    writeRawArchive(arkiv, "../utenfor.txt");
    ZipReader r;
    QVERIFY(r.open(arkiv));
    QVERIFY(!r.extractAll(dir.filePath("ut")));
    QVERIFY(r.errorString().contains("../utenfor.txt"));
    // Nothing at all was written, not even the safe entry before it.
    QVERIFY(!QFile::exists(dir.filePath("utenfor.txt")));
    QVERIFY(!QFile::exists(dir.filePath("ut/trygg.txt")));
}

void TestZip::damagedArchiveFails() {
    QTemporaryDir dir;
    const QString arkiv = dir.filePath("arkiv.zip");
    ZipWriter w(arkiv);
    w.addData("a.txt", QByteArray(5000, 'a'));
    QVERIFY(w.close());
    QByteArray bytes = TestFiles::read(arkiv);
    QVERIFY(TestFiles::write(arkiv, bytes.left(bytes.size() / 2)));
    ZipReader r;
    QVERIFY(!r.open(arkiv));
    QVERIFY(!r.errorString().isEmpty());
    QVERIFY(!r.isOpen());
}

void TestZip::unwritableTargetFails() {
    QTemporaryDir dir;
    ZipWriter missingFolder(dir.filePath("finnes/ikke/a.zip"));
    missingFolder.addData("a.txt", "a");
    QVERIFY(!missingFolder.close());
    QVERIFY(!missingFolder.errorString().isEmpty());
    ZipWriter missingSource(dir.filePath("b.zip"));
    missingSource.addFile("a.txt", dir.filePath("borte.txt"));
    QVERIFY(!missingSource.close());
    QVERIFY(!QFile::exists(dir.filePath("b.zip")));
}
