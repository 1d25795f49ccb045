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

void TestZip::entryLimits_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("packed");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("free");
    QTest::addColumn<int>("refusal");
    const qint64 mb = 1 << 20;
    const qint64 gb = qint64(1) << 30;
    QTest::newRow("ordinary") << 300 * mb << 60 * mb << "Skole.db" << 10 * gb
                              << int(ZipRefusal::Ok);
    QTest::newRow("unsafe name") << mb << mb << "../Skole.db" << 10 * gb
                                 << int(ZipRefusal::UnsafeName);
    QTest::newRow("fits only without room for the work")
        << 300 * mb << 60 * mb << "Skole.db" << 300 * mb + 100 * mb << int(ZipRefusal::NoSpace);
    QTest::newRow("free space unknown")
        << 300 * mb << 60 * mb << "Skole.db" << qint64(-1) << int(ZipRefusal::Ok);
    QTest::newRow("just fits with room for the work")
        << 300 * mb << 60 * mb << "Skole.db" << 450 * mb + kZipSpaceFloor << int(ZipRefusal::Ok);
    QTest::newRow("one byte short") << 300 * mb << 60 * mb << "Skole.db"
                                    << 450 * mb + kZipSpaceFloor - 1 << int(ZipRefusal::NoSpace);
    // The room asked for grows with the backup: a small one fits where a fixed margin refused it.
    QTest::newRow("small backup, little room")
        << 12 * mb << 2 * mb + 400 * 1024 << "Skole.db" << qint64(62.9 * mb) << int(ZipRefusal::Ok);
    // 1.5 MB declaring 1.5 GB: the archive that once took 1.5 GB of memory and disk.
    QTest::newRow("absurd ratio") << 1536 * mb << qint64(1536) * 1024 << "Skole.db" << 10 * gb
                                  << int(ZipRefusal::Ratio);
    QTest::newRow("small entries may compress well")
        << kZipRatioFloor << qint64(10) << "a.txt" << 10 * gb << int(ZipRefusal::Ok);
    QTest::newRow("negative size")
        << qint64(-1) << mb << "Skole.db" << 10 * gb << int(ZipRefusal::Ratio);
}

void TestZip::entryLimits() {
    QFETCH(qint64, size);
    QFETCH(qint64, packed);
    QFETCH(QString, name);
    QFETCH(qint64, free);
    QFETCH(int, refusal);
    QCOMPARE(int(checkZipEntries({{name, size, packed}}, free)), refusal);
}

// A real archive whose entry unpacks to far more than it takes: its directory gives it away
// before a byte is unpacked.
void TestZip::bombIsRefusedBeforeUnpacking() {
    QTemporaryDir dir;
    const QString arkiv = dir.filePath("bombe.zip");
    ZipWriter w(arkiv);
    w.setCompressionLevel(9);
    w.addData("Skole.db", QByteArray(8 << 20, '\0'));
    QVERIFY(w.close());
    ZipReader r;
    QVERIFY(r.open(arkiv));
    const QVector<ZipEntryInfo> info = r.entryInfos();
    QCOMPARE(info.size(), 1);
    QCOMPARE(info.first().size, qint64(8 << 20));
    QVERIFY(info.first().compressedSize < info.first().size / kZipMaxRatio);
    QCOMPARE(checkZipEntries(info, dir.path()), ZipRefusal::Ratio);
}

void TestZip::extractEntryStreamsAndCancels() {
    QTemporaryDir dir;
    QByteArray data(3 * ZipReader::kChunk + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 7919) % 251);
    const QString arkiv = dir.filePath("a.zip");
    ZipWriter w(arkiv);
    w.addData("mappe/Skole.db", data);
    QVERIFY(w.close());
    ZipReader r;
    QVERIFY(r.open(arkiv));
    QList<qint64> steps;
    QVERIFY(r.extractEntry("mappe/Skole.db", dir.filePath("ut.db"), [&](qint64 done) {
        steps << done;
        return true;
    }));
    QCOMPARE(TestFiles::read(dir.filePath("ut.db")), data);
    // Chunk by chunk, never the whole entry at once.
    QCOMPARE(steps.size(), 4);
    QCOMPARE(steps.first(), ZipReader::kChunk);
    QCOMPARE(steps.last(), qint64(data.size()));
    // Cancelled half-way: nothing is left under the name.
    QVERIFY(!r.extractEntry("mappe/Skole.db", dir.filePath("avbrutt.db"),
                            [](qint64 done) { return done < 2 * ZipReader::kChunk; }));
    QVERIFY(!QFile::exists(dir.filePath("avbrutt.db")));
    QCOMPARE(QDir(dir.path()).entryList({"avbrutt*"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestZip::cancelledWriteKeepsOldArchive() {
    QTemporaryDir dir;
    const QString arkiv = dir.filePath("a.zip");
    QVERIFY(TestFiles::write(arkiv, "gammel"));
    QVERIFY(TestFiles::write(dir.filePath("stor.bin"), QByteArray(4 << 20, 'x')));
    ZipWriter w(arkiv);
    w.addFile("stor.bin", dir.filePath("stor.bin"));
    QVERIFY(!w.close({}, [] { return true; }));
    QCOMPARE(TestFiles::read(arkiv), QByteArray("gammel"));
}
