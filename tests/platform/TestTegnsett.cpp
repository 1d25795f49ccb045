#include "TestTegnsett.h"

#include "TestMain.h"
#include "platform/text/Encoding.h"
#include "platform/text/XmlSkriver.h"

#include <QStringEncoder>
#include <QTest>

SKOLE_TEST(TestTegnsett);

// Letters the code page lacks are written as the nearest letter it has, never as the
// substitution control byte 0x1A; what the code page holds is kept byte for byte.
void TestTegnsett::naermesteBokstav_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("skrevet");
    QTest::newRow("samisk") << "Čč Ŋŋ Šš Ŧŧ Žž Đđ Áá"
                            << "Cc Nn Šš Tt Žž Dd Áá";
    QTest::newRow("andre språk") << "Łódź Ővári Ăn ı"
                                 << "Lódz Ovári An i";
    QTest::newRow("norsk og tegn i tegnsettet") << "Ærlig Østby Åse – «€» ‰"
                                                << "Ærlig Østby Åse – «€» ‰";
    QTest::newRow("uten nærmeste bokstav") << "漢字 😀 Ω"
                                           << "?? ? ?";
}

void TestTegnsett::naermesteBokstav() {
    QFETCH(QString, tekst);
    QFETCH(QString, skrevet);
    QCOMPARE(toWindows1252Repertoire(tekst), skrevet);
    const QByteArray bytes = encodeWindows1252(tekst);
    QVERIFY(!bytes.contains('\x1a'));
    QCOMPARE(decodeWindows1252(bytes), skrevet);
    const QStringList endret = windows1252Changes({tekst, tekst, QStringLiteral("Ola")});
    QCOMPARE(endret, tekst == skrevet ? QStringList() : QStringList{tekst + " → " + skrevet});
}

// The byte-order mark decides; without one, UTF-16 when every second byte is 0, UTF-8 when the
// bytes are UTF-8, else the code page. A letter written as base letter and mark is one letter.
void TestTegnsett::tekstfiler_data() {
    QTest::addColumn<QByteArray>("bytes");
    const QString tekst = QStringLiteral("Ærlig;Åse\r\n");
    QTest::newRow("UTF-16 LE") << QByteArray(
        QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(tekst));
    QTest::newRow("UTF-16 BE") << QByteArray(
        QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::WriteBom)(tekst));
    QTest::newRow("UTF-16 LE uten BOM")
        << QByteArray(QStringEncoder(QStringEncoder::Utf16LE)(tekst));
    QTest::newRow("UTF-16 BE uten BOM")
        << QByteArray(QStringEncoder(QStringEncoder::Utf16BE)(tekst));
    QTest::newRow("UTF-8 med BOM") << QByteArray("\xEF\xBB\xBF") + tekst.toUtf8();
    QTest::newRow("UTF-8") << tekst.toUtf8();
    QTest::newRow("UTF-8 dekomponert") << QStringLiteral("Ærlig;A\u030Ase\r\n").toUtf8();
    QTest::newRow("UTF-16 dekomponert")
        << QByteArray(QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom)(
               QStringLiteral("Ærlig;A\u030Ase\r\n")));
    QTest::newRow("Windows-1252") << encodeWindows1252(tekst);
}

void TestTegnsett::tekstfiler() {
    QFETCH(QByteArray, bytes);
    QCOMPARE(decodeTextFile(bytes), QStringLiteral("Ærlig;Åse\r\n"));
}

// A file that is not UTF-8 throughout is read line by line: a line that is UTF-8 as UTF-8, any
// other as the code page, each line end kept. Only a line that is neither (a byte the code page
// leaves undefined) keeps the replacement character, for the reader to refuse by its number.
void TestTegnsett::blandetKoding_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("tekst");
    QTest::newRow("en Windows-linje i UTF-8")
        << QByteArray("F\xC3\xB8"
                      "dselsdato;Navn\r\nM\xFCller;Ren\xE9\r\n\xC3\x86rlig;\xC3\x85se\r\n")
        << QStringLiteral("Fødselsdato;Navn\r\nMüller;René\r\nÆrlig;Åse\r\n");
    QTest::newRow("en UTF-8-linje i en Windows-fil, også overskriften")
        << QByteArray("F\xF8"
                      "dselsdato;Navn\r\n\xC3\x86rlig;\xC3\x85se\r\nM\xFCller;Ren\xE9\r\nB\xF8\r\n")
        << QStringLiteral("Fødselsdato;Navn\r\nÆrlig;Åse\r\nMüller;René\r\nBø\r\n");
    QTest::newRow("avkuttet UTF-8-tegn foran linjeslutt, bare CR og LF")
        << QByteArray("\xC3\x98y\rS\xC3\nB\xE5\xB8\nx") << QStringLiteral("Øy\rSÃ\nBå¸\nx");
    QTest::newRow("linje som verken er UTF-8 eller Windows-1252")
        << QByteArray("\xC3\x85s\n\x81\xC3x\n") << QStringLiteral("Ås\n\uFFFD\uFFFDx\n");
    QTest::newRow("Windows uten UTF-8-bokstaver")
        << QByteArray("Navn\r\nM\xFCller;Ren\xE9\r\n") << QStringLiteral("Navn\r\nMüller;René\r\n");
}

void TestTegnsett::blandetKoding() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, tekst);
    const QString lest = decodeTextFile(bytes);
    QCOMPARE(lest, tekst);
    QCOMPARE(holdsUndecodedBytes(lest), tekst.contains(QChar::ReplacementCharacter));
}

void TestTegnsett::fremmedeTegn() {
    for (const char* ren : {"Ærlig;Åse\tØ\r\n", ""})
        QVERIFY2(!holdsNonTextCharacters(QString::fromUtf8(ren)), ren);
    for (const QString& skitten :
         {QStringLiteral("a\u0001b"), QStringLiteral("a\u000Bb"), QString(QChar(0)),
          QString(QChar::ReplacementCharacter), QStringLiteral("a\u0085b"), QString(QChar(0xFFFF))})
        QVERIFY2(holdsNonTextCharacters(skitten), qPrintable(skitten.toUtf8().toHex()));
}

// A vertical tab or another control character from a word processor must not make the file
// invalid XML: it is written as a blank, and the document parses.
void TestTegnsett::xmlUtenForbudteTegn() {
    XmlSkriver x;
    x.start("rot");
    x.element("navn", QStringLiteral("Per\u000BHansen\u0001"),
              {{"id", QStringLiteral("a\u0002b")}});
    x.element("ok", QStringLiteral("Linje\tto\r\ntre & <fire> 漢 \uFFFF"));
    x.slutt("rot");
    const QByteArray xml = x.ferdig();
    QString feil;
    QVERIFY2(XmlSkriver::velformet(xml, &feil), qPrintable(feil));
    QVERIFY(xml.contains("<navn id=\"a b\">Per Hansen </navn>"));
    QVERIFY(!XmlSkriver::velformet(xml.left(xml.size() / 2), &feil));
    QVERIFY(feil.startsWith(QStringLiteral("linje ")));
    QVERIFY(!XmlSkriver::velformet("<html><body>502 Bad Gateway</body>", &feil));
}
