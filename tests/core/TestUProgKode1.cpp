#include "TestUProgKode1.h"

#include "TestFiles.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"

#include "TestMain.h"
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestUProgKode1);

namespace {

// "Today" in every date row, so shorthands and the year window don't move with the calendar.
const QDate kIdag(2025, 3, 15);

QStringList loggLinjer(const QString& fil) {
    return QString::fromUtf8(TestFiles::read(fil)).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

void TestUProgKode1::cleanup() {
    NullstillGlobaleData();
}

void TestUProgKode1::names_data() {
    QTest::addColumn<QString>("navn");
    QTest::addColumn<QString>("snudd");
    QTest::addColumn<QString>("fornavn");
    QTest::addColumn<QString>("etternavn");
    QTest::newRow("comma") << "Hansen, Per"
                           << "Per Hansen"
                           << "Per"
                           << "Hansen";
    QTest::newRow("comma, two first names") << "Hansen, Per Olav"
                                            << "Per Olav Hansen"
                                            << "Per Olav"
                                            << "Hansen";
    QTest::newRow("no comma") << "Per Olav Hansen"
                              << "Per Olav Hansen"
                              << "Per Olav"
                              << "Hansen";
    QTest::newRow("no comma, extra blanks") << "  Per  Hansen "
                                            << "  Per  Hansen "
                                            << "Per"
                                            << "Hansen";
    QTest::newRow("one word") << "Hansen"
                              << "Hansen"
                              << ""
                              << "Hansen";
    QTest::newRow("comma without blank") << "Hansen,Per"
                                         << "Per Hansen"
                                         << "Per"
                                         << "Hansen";
    QTest::newRow("empty") << ""
                           << ""
                           << ""
                           << "";
}

void TestUProgKode1::names() {
    QFETCH(QString, navn);
    QTEST(SnuNavn(navn), "snudd");
    QTEST(HentFornavn(navn), "fornavn");
    QTEST(HentEtternavn(navn), "etternavn");
}

void TestUProgKode1::shortTexts() {
    QCOMPARE(TekstForKolon(QStringLiteral("Fag: Norsk: muntlig")), QStringLiteral("Fag"));
    QCOMPARE(TekstForKolon(QStringLiteral("Norsk")), QStringLiteral("Norsk"));
    QCOMPARE(FyllVenstre(u'0', QStringLiteral("7"), 3), QStringLiteral("007"));
    QCOMPARE(FyllVenstre(u'0', QStringLiteral("12345"), 3), QStringLiteral("12345"));
    QVERIFY(BareSiffer(QString()));
    QVERIFY(BareSiffer(QStringLiteral("0123456789")));
    QVERIFY(!BareSiffer(QStringLiteral("12 3")));
    QVERIFY(!BareSiffer(QStringLiteral("١٢"))); // digits of another script
    QCOMPARE(AntallFelt(QString(), QStringLiteral(";")), 1);
    QCOMPARE(AntallFelt(QStringLiteral("a;b;;c"), QStringLiteral(";")), 4);
    QCOMPARE(AntallFelt(QStringLiteral("a;;;b"), QStringLiteral(";;")), 2);
}

void TestUProgKode1::normaliserNavn_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("forventet");
    QTest::newRow("Norwegian letters, hyphen, digit") << "Ærø-Hansen 2"
                                                      << "EROHANSEN";
    QTest::newRow("lower case æøå") << "ærø"
                                    << "ERO";
    QTest::newRow("other letters dropped") << "Zoë Müller"
                                           << "ZOMLLER";
    QTest::newRow("blank") << "   "
                           << "";
}

void TestUProgKode1::normaliserNavn() {
    QFETCH(QString, tekst);
    QTEST(NormaliserNavn(tekst), "forventet");
}

void TestUProgKode1::tilfeldigeBokstaver() {
    QCOMPARE(TilfeldigeBokstaver(0), QString());
    QCOMPARE(TilfeldigeBokstaver(-3), QString());
    const QString bokstaver = TilfeldigeBokstaver(200);
    static const QRegularExpression bareBokstaver(QStringLiteral("^[a-zA-Z]{200}$"));
    QVERIFY(bareBokstaver.match(bokstaver).hasMatch());
    QVERIFY(bokstaver != TilfeldigeBokstaver(200));
}

void TestUProgKode1::md5Hex() {
    QCOMPARE(Md5Hex(QString()), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    QCOMPARE(Md5Hex(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    QCOMPARE(Md5Hex(QStringLiteral("blåbær")), Md5Hex(QStringLiteral("bl?b?r")));
}

void TestUProgKode1::tolkDato_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QDate>("forventet"); // null: not a date
    QTest::newRow("day only") << "5" << QDate(2025, 3, 5);
    QTest::newRow("day and month") << "0512" << QDate(2025, 12, 5);
    QTest::newRow("ddmmyy") << "051224" << QDate(2024, 12, 5);
    QTest::newRow("ddmmyyyy") << "05121924" << QDate(1924, 12, 5);
    QTest::newRow("hyphens") << "05-12-1924" << QDate(1924, 12, 5);
    QTest::newRow("commas") << "5,12,24" << QDate(2024, 12, 5);
    QTest::newRow("slash, no year") << "5/12" << QDate(2025, 12, 5);
    QTest::newRow("full stops, blanks around") << " 05.12.2024 " << QDate(2024, 12, 5);
    QTest::newRow("window: 32 ahead") << "010132" << QDate(2032, 1, 1);
    QTest::newRow("window: 33 back") << "010133" << QDate(1933, 1, 1);
    QTest::newRow("31 February") << "31.02.2024" << QDate();
    QTest::newRow("five digits") << "05122" << QDate();
    QTest::newRow("empty") << "" << QDate();
    QTest::newRow("words") << "i går" << QDate();
}

void TestUProgKode1::tolkDato() {
    QFETCH(QString, tekst);
    QFETCH(QDate, forventet);
    bool ok = forventet.isNull(); // the opposite, so a result that is never set shows
    const QDate dato = TolkDato(tekst, ok, kIdag);
    QCOMPARE(ok, !forventet.isNull());
    QCOMPARE(dato, ok ? forventet : kIdag);
}

void TestUProgKode1::formaterDato_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("skille");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("forventet");
    QTest::newRow("1: month/day/year") << "01.02.2025"
                                       << "/" << 1 << "02/01/2025";
    QTest::newRow("2: day-month-year") << "1.2.2025"
                                       << "-" << 2 << "01-02-2025";
    QTest::newRow("3: year-month-day") << "01.02.2025"
                                       << "-" << 3 << "2025-02-01";
    QTest::newRow("two-digit year") << "01.02.33"
                                    << "/" << 3 << "1933/02/01";
    QTest::newRow("unknown format") << "01.02.2025"
                                    << "/" << 4 << "";
}

void TestUProgKode1::formaterDato() {
    QFETCH(QString, tekst);
    QFETCH(QString, skille);
    QFETCH(int, format);
    QTEST(FormaterDato(tekst, skille, format, kIdag), "forventet");
    if (format == 3)
        QTEST(DatoTilAarMndDag(tekst, skille, kIdag), "forventet");
}

void TestUProgKode1::unreadableDateThrows() {
    const QString tekst = QStringLiteral("31.02.2025");
    QVERIFY_THROWS_EXCEPTION(KonverteringsFeil, FormaterDato(tekst, QStringLiteral("/"), 1));
    QVERIFY_THROWS_EXCEPTION(KonverteringsFeil, DatoTilAarMndDag(tekst, QStringLiteral("-")));
    QVERIFY_THROWS_EXCEPTION(KonverteringsFeil, FormaterDato(QString(), QStringLiteral("/"), 4));
}

void TestUProgKode1::fylkeTekst_data() {
    QTest::addColumn<QString>("nr");
    QTest::addColumn<QString>("forventet");
    QTest::newRow("1") << "1"
                       << "Østfold";
    QTest::newRow("leading zero") << "03"
                                  << "Oslo";
    QTest::newRow("12") << "12"
                        << "Hordaland";
    QTest::newRow("13 unused") << "13"
                               << "";
    QTest::newRow("14") << "14"
                        << "Sogn og Fjordane";
    QTest::newRow("16") << "16"
                        << "Sør-Trøndelag";
    QTest::newRow("20") << "20"
                        << "Finnmark";
    QTest::newRow("21") << "21"
                        << "";
    QTest::newRow("0") << "0"
                       << "";
    QTest::newRow("negative") << "-1"
                              << "";
    QTest::newRow("not a number") << "Oslo"
                                  << "";
}

void TestUProgKode1::fylkeTekst() {
    QFETCH(QString, nr);
    QTEST(FylkeTekst(nr), "forventet");
}

void TestUProgKode1::sjekkFodselsnummer_data() {
    QTest::addColumn<QString>("nummer");
    QTest::addColumn<bool>("gyldig");
    QTest::newRow("valid") << "01011234514" << true;
    QTest::newRow("valid, second") << "24109912375" << true;
    QTest::newRow("D-number") << "41011234508" << true;
    QTest::newRow("eleven zeros") << "00000000000" << true;
    QTest::newRow("wrong second check digit") << "01011234515" << false;
    QTest::newRow("wrong first check digit") << "01011234524" << false;
    QTest::newRow("ten digits") << "0101123451" << false;
    QTest::newRow("twelve digits") << "010112345140" << false;
    // Read as zeros these would pass; they are not numbers.
    QTest::newRow("letter O for zero") << "O1011234514" << false;
    QTest::newRow("blank for zero") << " 1011234514" << false;
}

void TestUProgKode1::sjekkFodselsnummer() {
    QFETCH(QString, nummer);
    QTEST(SjekkFodselsnummer(nummer), "gyldig");
}

void TestUProgKode1::kjonnFraPersonnr_data() {
    QTest::addColumn<QString>("personNr");
    QTest::addColumn<QString>("kjonn");
    QTest::newRow("odd third digit") << "12345"
                                     << "G";
    QTest::newRow("even third digit") << "12245"
                                      << "J";
    QTest::newRow("zero") << "12045"
                          << "J";
    QTest::newRow("non-digit counts as 0") << "12x45"
                                           << "J";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("blank") << "     "
                           << "";
    QTest::newRow("no third character") << "12"
                                        << "";
}

void TestUProgKode1::kjonnFraPersonnr() {
    QFETCH(QString, personNr);
    QTEST(KjonnFraPersonnr(personNr), "kjonn");
}

void TestUProgKode1::lagFodselsnummer_data() {
    QTest::addColumn<QString>("personNr");
    QTest::addColumn<QDate>("fodt");
    QTest::addColumn<QString>("forventet");
    QTest::newRow("date and number") << "12345" << QDate(2010, 1, 2) << "02011012345";
    QTest::newRow("number kept as given") << " 1234" << QDate(2010, 1, 2) << "020110 1234";
    QTest::newRow("no number") << "" << QDate(2010, 1, 2) << "020110";
    QTest::newRow("null date") << "12345" << QDate() << "";
    QTest::newRow("empty date of 1899") << "12345" << QDate(1899, 12, 30) << "";
}

void TestUProgKode1::lagFodselsnummer() {
    QFETCH(QString, personNr);
    QFETCH(QDate, fodt);
    QTEST(LagFodselsnummer(personNr, fodt), "forventet");
}

void TestUProgKode1::lagPersonId_data() {
    QTest::addColumn<QString>("personNr");
    QTest::addColumn<QString>("dNummer");
    QTest::addColumn<QString>("oppdiktet");
    QTest::addColumn<QDate>("fodt");
    QTest::addColumn<QString>("forventet");
    const QDate fodt(2010, 1, 2);
    QTest::newRow("birth date and number") << " 12345 "
                                           << "41011234508"
                                           << "X1" << fodt << "02011012345";
    QTest::newRow("short number: D-number") << "123"
                                            << " 41011234508 "
                                            << "X1" << fodt << "41011234508";
    QTest::newRow("no D-number: made-up id") << ""
                                             << " "
                                             << " X1 " << fodt << "X1";
    QTest::newRow("nothing") << ""
                             << ""
                             << "" << fodt << "";
    QTest::newRow("cut to 11") << ""
                               << ""
                               << "ABCDEFGHIJKLMN" << fodt << "ABCDEFGHIJK";
    // The empty date must not turn into a made-up "301299…" number.
    QTest::newRow("empty date of 1899") << "12345"
                                        << ""
                                        << "X1" << QDate(1899, 12, 30) << "X1";
    QTest::newRow("null date") << "12345"
                               << ""
                               << "" << QDate() << "";
}

void TestUProgKode1::lagPersonId() {
    QFETCH(QString, personNr);
    QFETCH(QString, dNummer);
    QFETCH(QString, oppdiktet);
    QFETCH(QDate, fodt);
    QTEST(LagPersonId(personNr, dNummer, oppdiktet, fodt), "forventet");
}

void TestUProgKode1::sjekkEpost_data() {
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<bool>("tomTillatt");
    QTest::addColumn<bool>("gyldig");
    QTest::newRow("empty, allowed") << "" << true << true;
    QTest::newRow("empty, not allowed") << "" << false << false;
    QTest::newRow("plain") << "per@skole.no" << false << true;
    QTest::newRow("shortest") << "a@b.no" << false << true;
    QTest::newRow("dot and underscore") << "per.o_h-x@skole.kommune.no" << false << true;
    QTest::newRow("local part begins with dot") << ".per@skole.no" << false << false;
    QTest::newRow("local part ends with dot") << "per.@skole.no" << false << false;
    QTest::newRow("one character after domain dot") << "per@skole.n" << false << false;
    QTest::newRow("domain begins with dot") << "per@.skole.no" << false << false;
    QTest::newRow("domain without dot") << "per@skoleno" << false << false;
    QTest::newRow("no local part") << "@skole.no" << false << false;
    QTest::newRow("no at sign") << "per.skole.no" << false << false;
    QTest::newRow("blank") << "per @skole.no" << false << false;
    QTest::newRow("trailing blank") << "per@skole.no " << false << false;
    QTest::newRow("letter outside A to Z") << "pål@skole.no" << false << false;
    QTest::newRow("plus sign") << "per+1@skole.no" << false << false;
}

void TestUProgKode1::sjekkEpost() {
    QFETCH(QString, adresse);
    QFETCH(bool, tomTillatt);
    QTEST(SjekkEpost(adresse, tomTillatt), "gyldig");
}

void TestUProgKode1::gyldigEpost_data() {
    QTest::addColumn<QString>("adresse");
    QTest::addColumn<bool>("gyldig");
    QTest::newRow("plain") << "per@skole.no" << true;
    QTest::newRow("dotted local part") << "per.olav@skole.no" << true;
    QTest::newRow("atom characters") << "per+x!#$%&'*=?^`{|}~@skole.no" << true;
    QTest::newRow("quoted local part") << R"("Per Hansen"@skole.no)" << true;
    QTest::newRow("escaped quote") << R"("a\"b"@skole.no)" << true;
    QTest::newRow("quote after dot") << R"(per."o h"@skole.no)" << true;
    QTest::newRow("hyphens inside label") << "per@sko--le.no" << true;
    QTest::newRow("digit in label") << "per@skole1.no" << true;
    QTest::newRow("no dot after at sign") << "per@skole" << false;
    QTest::newRow("domain ends with hyphen") << "per@skole.no-" << false;
    QTest::newRow("label begins with digit") << "per@1skole.no" << false;
    QTest::newRow("empty label") << "per@skole..no" << false;
    QTest::newRow("domain ends with dot") << "per@skole.no." << false;
    QTest::newRow("two dots in local part") << "per..olav@skole.no" << false;
    QTest::newRow("blank in atom") << "per olav@skole.no" << false;
    QTest::newRow("unclosed quote") << R"("per@skole.no)" << false;
    QTest::newRow("carriage return in quote") << "\"per\rx\"@skole.no" << false;
    QTest::newRow("character above 255") << "perš@skole.no" << false;
    QTest::newRow("empty") << "" << false;
}

void TestUProgKode1::gyldigEpost() {
    QFETCH(QString, adresse);
    QTEST(GyldigEpost(adresse), "gyldig");
}

void TestUProgKode1::logLevels_data() {
    QTest::addColumn<int>("loggNiva");
    QTest::addColumn<int>("linjeNiva");
    QTest::addColumn<bool>("skrevet");
    QTest::newRow("level 0 never writes") << 0 << 0 << false;
    QTest::newRow("level 0, line 1") << 0 << 1 << false;
    QTest::newRow("level 1, line 1") << 1 << 1 << true;
    QTest::newRow("level 1, line 2") << 1 << 2 << false;
    QTest::newRow("level 3, line 2") << 3 << 2 << true;
}

void TestUProgKode1::logLevels() {
    QFETCH(int, loggNiva);
    QFETCH(int, linjeNiva);
    QFETCH(bool, skrevet);
    QTemporaryDir dir;
    ExeMappe = dir.path() + u'/';
    LoggNiva = loggNiva;
    SkrivLogg(QStringLiteral("hei"), linjeNiva);
    QCOMPARE(QFile::exists(ExeMappe + QStringLiteral("Skole.log")), skrevet);
}

void TestUProgKode1::logLineFormat() {
    QTemporaryDir dir;
    ExeMappe = dir.path() + u'/';
    LoggNiva = 1;
    SkrivLogg(QStringLiteral("første"), 1);
    SkrivLogg(QStringLiteral("andre"), 1);
    const QStringList linjer = loggLinjer(ExeMappe + QStringLiteral("Skole.log"));
    QCOMPARE(linjer.size(), 2);
    static const QRegularExpression re(
        QStringLiteral(R"(^\d\d\.\d\d\.\d\d \d\d\.\d\d\.\d\d:\d\d\d første$)"));
    QVERIFY2(re.match(linjer[0]).hasMatch(), qPrintable(linjer[0]));
    QVERIFY(linjer[1].endsWith(QStringLiteral(" andre")));
}

void TestUProgKode1::logFallsBackToUserFolder() {
    QTemporaryDir brukerData;
    const QByteArray forrige = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(brukerData.path()));
    ExeMappe = brukerData.filePath(QStringLiteral("finnes/ikke/"));
    LoggNiva = 1;
    SkrivLogg(QStringLiteral("hei"), 1);
    const QString fil = LoggFil();
    if (forrige.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", forrige);
    QVERIFY2(fil.startsWith(brukerData.path() + u'/'), qPrintable(fil));
    QCOMPARE(loggLinjer(fil).size(), 1);
}
