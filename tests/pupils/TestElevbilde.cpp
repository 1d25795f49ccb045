#include "TestElevbilde.h"

#include "TestMain.h"
#include "pupils/Elevbilde.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestElevbilde);

namespace {

void lagFil(const QString& sti) {
    QFile f(sti);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("bilde");
}

// A class folder "klasse" with photos, a file beside it and a link from inside to outside.
struct Mappe {
    Mappe() {
        QVERIFY(QDir(tmp.path()).mkdir(QStringLiteral("klasse")));
        klasse = tmp.filePath(QStringLiteral("klasse"));
        for (const char* navn : {"Ola Nordmann.jpg", "Kari Hansen.JPG", "512-Nordmann.jpg",
                                 "Nordmann Ola.png", "-3141588855343768548.jpg"})
            lagFil(klasse + u'/' + QString::fromUtf8(navn));
        lagFil(tmp.filePath(QStringLiteral("x.jpg")));
        QFile::link(tmp.filePath(QStringLiteral("x.jpg")), klasse + QStringLiteral("/lenke.jpg"));
    }
    QTemporaryDir tmp;
    QString klasse;
};

const TBildeElev kOla{
    QStringLiteral("Ola"), QStringLiteral("Nordmann"), 512, {}, QStringLiteral("12345")};

} // namespace

void TestElevbilde::ordning_data() {
    QTest::addColumn<int>("kode");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("navn");
    QTest::newRow("1, jpg") << 1 << "jpg"
                            << "Ola Nordmann.jpg";
    QTest::newRow("2, any type") << 2 << ""
                                 << "Nordmann Ola.png";
    QTest::newRow("3, id 512, any type") << 3 << ""
                                         << "512-Nordmann.jpg";
    QTest::newRow("3, no such type") << 3 << "gif"
                                     << "512-*.gif";
    QTest::newRow("4, no birth date") << 4 << "jpg"
                                      << "-3141588855343768548.jpg";
    QTest::newRow("none") << 0 << "jpg"
                          << "";
    QTest::newRow("unknown") << 5 << "jpg"
                             << "";
}

// Each scheme's name; a pattern becomes the first file it finds, or stays when none matches.
void TestElevbilde::ordning() {
    QFETCH(int, kode);
    QFETCH(QString, type);
    QFETCH(QString, navn);
    Mappe m;
    QCOMPARE(FinnStandardBilde(kode, type, m.klasse, kOla), navn);
}

void TestElevbilde::idkortnummer_data() {
    QTest::addColumn<QDate>("fodt");
    QTest::addColumn<QString>("personNr");
    QTest::addColumn<QString>("nummer");
    QTest::newRow("zero date") << QDate() << "12345"
                               << "-3141588855343768548";
    QTest::newRow("2004") << QDate(2004, 3, 15) << "01234"
                          << "-3141588645526790770";
    QTest::newRow("no personal number") << QDate(2004, 3, 15) << ""
                                        << "-3141592653549712608";
    QTest::newRow("largest") << QDate(9999, 12, 31) << "99999"
                             << "-3141572655343393240";
    QTest::newRow("letter") << QDate(2004, 3, 15) << "01x34"
                            << "";
    QTest::newRow("sign") << QDate(2004, 3, 15) << "-1234"
                          << "";
}

// Against numbers worked out by hand (2n - K); the photo export writes the same.
void TestElevbilde::idkortnummer() {
    QFETCH(QDate, fodt);
    QFETCH(QString, personNr);
    QFETCH(QString, nummer);
    QCOMPARE(Idkortnummer(fodt, personNr), nummer);
}

void TestElevbilde::stiIMappen_data() {
    QTest::addColumn<QString>("navn");
    QTest::addColumn<QString>("fil"); // empty: no photo
    QTest::newRow("plain") << "Ola Nordmann.jpg"
                           << "Ola Nordmann.jpg";
    QTest::newRow("other case") << "Kari Hansen.jpg"
                                << "Kari Hansen.JPG";
    QTest::newRow("missing") << "Per.jpg" << QString();
    QTest::newRow("up a level") << "../x.jpg" << QString();
    QTest::newRow("slash") << "klasse/Ola Nordmann.jpg" << QString();
    QTest::newRow("backslash") << "..\\x.jpg" << QString();
    QTest::newRow("dot dot") << ".." << QString();
    QTest::newRow("dot") << "." << QString();
    QTest::newRow("link to outside") << "lenke.jpg" << QString();
    QTest::newRow("empty") << "" << QString();
}

// Only a plain name of a file inside the class folder gives a path.
void TestElevbilde::stiIMappen() {
    QFETCH(QString, navn);
    QFETCH(QString, fil);
    Mappe m;
    const QString sti = BildeSti(m.klasse, navn);
    QCOMPARE(sti.isEmpty() ? QString() : QFileInfo(sti).fileName(), fil);
    // The folder as the classes page stores it, with a separator at the end, gives the same.
    QCOMPARE(BildeSti(m.klasse + u'/', navn), sti);
    QCOMPARE(BildeSti(QString(), navn), QString());
    QCOMPARE(BildeSti(m.klasse + QStringLiteral("/finnes-ikke"), navn), QString());
}
