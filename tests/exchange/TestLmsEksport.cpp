#include "TestLmsEksport.h"

#include "ReferenceFile.h"
#include "TestDb.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "core/shared/Filer.h"
#include "exchange/LmsEksport.h"

#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

SKOLE_TEST(TestLmsEksport);

namespace {

// School 1 in 2010-2011:
//   classes  9301 7A and 9302 7B (level 7), 9303 6A (level 6, nobody in it)
//   pupils   Åse Ås (7A, 050300 12345, with platform login), Bo Berg (7A, left),
//            Dag Dal (7B, no person number, in group Kor), Žofie Ødegård (7B, a name outside
//            ISO-8859-1); a pupil of school 2 in the same year
//   staff    Kari Lærer (contact teacher of 7A, in Kor), Per Slutt (left, contact teacher of 7B)
//   groups   9401 Kor ("Sang & spill"), 9402 Sjakk (empty)
void lagSkole(Database& db) {
    db.exec(QStringLiteral("DELETE FROM Poststed WHERE Postnr = '9998'"));
    db.exec(QStringLiteral("INSERT INTO Poststed (Postnr, Poststed) VALUES ('9998', 'Prøvested')"));
    const auto klasse = [&](int id, int trinn, const char* navn) {
        db.exec(QStringLiteral("INSERT INTO Klasse (Id, SkoleAr, KlasseTrinn, KlasseNavn, SkoleId) "
                               "VALUES (?, '2010-2011', ?, ?, 1)"),
                {id, trinn, QString::fromUtf8(navn)});
    };
    klasse(9301, 7, "7A");
    klasse(9302, 7, "7B");
    klasse(9303, 6, "6A");
    const auto elev = [&](int id, const char* etternavn, const char* fornavn, const char* fodt,
                          const char* personNr, int klasseId, bool sluttet, int skole) {
        db.exec(QStringLiteral("INSERT INTO Elev (Id, Etternavn, Fornavn, Født, PersonNr, Kjonn, "
                               "PostNr, Adresse, SkoleId) VALUES (?, ?, ?, ?, ?, 'J', '9998', "
                               "'Vei 1', ?)"),
                {id, QString::fromUtf8(etternavn), QString::fromUtf8(fornavn),
                 QDate::fromString(QString::fromUtf8(fodt), Qt::ISODate),
                 QString::fromUtf8(personNr), skole});
        db.exec(QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, Sluttet, "
                               "SkoleId) VALUES (?, ?, '2010-2011', ?, 1, ?, ?)"),
                {id + 1000, id, klasseId, sluttet, skole});
    };
    elev(9501, "Ås", "Åse", "2000-03-05", "12345", 9301, false, 1);
    elev(9502, "Berg", "Bo", "2000-01-01", "11111", 9301, true, 1);
    elev(9503, "Dal", "Dag", "2001-12-24", "", 9302, false, 1);
    elev(9504, "Ødegård", "Žofie", "2000-07-08", "22222", 9302, false, 1);
    elev(9505, "Annen", "Skole", "2000-07-08", "33333", 0, false, 2);
    db.exec(QStringLiteral("UPDATE Elev SET FronterBruker = 'åseås', FronterPWD = 'p<&\">', "
                           "Epost = 'ase@example.org', Telefon = '11', Mobil = '22' WHERE "
                           "Id = 9501"));
    const auto lerer = [&](int id, const char* fornavn, const char* etternavn, bool sluttet,
                           int kontaktKlasse) {
        db.exec(QStringLiteral("INSERT INTO Lerer (Id, Fornavn, Etternavn, Født, PersonNr, "
                               "Sluttet, SkoleId) VALUES (?, ?, ?, '1970-02-03', '44444', ?, 1)"),
                {id, QString::fromUtf8(fornavn), QString::fromUtf8(etternavn), sluttet});
        db.exec(QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, SkoleId) VALUES "
                               "('2009-2010', ?, ?, 1)"),
                {kontaktKlasse, id});
        db.exec(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) "
                               "VALUES ('2010-2011', ?, ?, 1)"),
                {kontaktKlasse, id});
    };
    lerer(9601, "Kari", "Lærer", false, 9301);
    lerer(9602, "Per", "Slutt", true, 9302);
    db.exec(QStringLiteral("INSERT INTO Gruppe (Id, SkoleAr, Navn, Merknad, SkoleId) VALUES "
                           "(9401, '2010-2011', 'Kor', 'Sang & spill', 1), "
                           "(9402, '2010-2011', 'Sjakk', '', 1)"));
    db.exec(QStringLiteral("INSERT INTO ElevGruppe (GruppeId, ElevArId, SkoleId) VALUES "
                           "(9401, 10503, 1)"));
    db.exec(QStringLiteral("INSERT INTO LererGruppe (GruppeId, LererId, SkoleId) VALUES "
                           "(9401, 9601, 1)"));
}

TLmsKontekst kontekst() {
    return {1, QStringLiteral("2010-2011"), QStringLiteral("Min skole"), QStringLiteral("2025.1"),
            QDateTime(QDate(2011, 3, 1), QTime(12, 30, 5))};
}

// What a file holds, line by line: the person keys (with "+u" for a userid element), the
// group ids in order, then each membership as "id: member keys".
QStringList sammendrag(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    QStringList sti, personer, grupper, medlemskap;
    bool harBruker = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            sti << r.name().toString();
            if (sti.last() == u"userid")
                harBruker = true;
            if (sti.last() != u"id")
                continue;
            const QString id = r.readElementText();
            sti.removeLast();
            const QString eier = sti.value(sti.size() - 2);
            if (eier == u"person")
                personer << id;
            else if (eier == u"group")
                grupper << id;
            else if (eier == u"membership")
                medlemskap << id + u':';
            else if (eier == u"member")
                medlemskap.last() += u' ' + id;
        } else if (r.isEndElement()) {
            if (sti.takeLast() == u"person" && harBruker) {
                personer.last() += QStringLiteral("+u");
                harBruker = false;
            }
        }
    }
    if (r.hasError())
        return {r.errorString()};
    return {personer.join(u' '), grupper.join(u' '), medlemskap.join(QStringLiteral(" | "))};
}

} // namespace

void TestLmsEksport::helFil_data() {
    TestDb::addEngineRows();
}

// The whole file, byte for byte: element order, the ISO-8859-1 bytes and character references,
// escaping of names and passwords, the six-digit key of a pupil without person number.
void TestLmsEksport::helFil() {
    QFETCH(ServerKind, engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    lagSkole(s.db());
    const QByteArray xml = LagLmsXml(s.db(), kontekst(), {}, true);
    const QString fil = ReferenceFile::path(QStringLiteral("tests/exchange/data/lms/alle.xml"));
    if (ReferenceFile::updating())
        QVERIFY(TestFiles::write(fil, xml));
    else
        QCOMPARE(xml, TestFiles::read(fil));
}

void TestLmsEksport::utvalg_data() {
    QTest::addColumn<ServerKind>("engine");
    QTest::addColumn<int>("trinn");
    QTest::addColumn<int>("klasse");
    QTest::addColumn<int>("gruppe");
    QTest::addColumn<bool>("medBrukerPass");
    QTest::addColumn<QStringList>("forventet");
    const QString grunn = QStringLiteral("Min skole Klasser Grupper");
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("alt uten brukernavn")
            << -1 << kLmsAlle << kLmsAlle << false
            << QStringList{"241201 03027044444 08070022222 05030012345",
                           grunn + " 6A 7A 7B Kor Sjakk",
                           "6A: | 7A: 03027044444 05030012345 | 7B: 08070022222 "
                           "241201 | Kor: 03027044444 241201 | Sjakk:"};
        rad("ingen klasse") << -1 << kLmsIngen << kLmsAlle << true
                            << QStringList{"241201+u 03027044444+u 08070022222+u 05030012345+u",
                                           grunn + " Kor Sjakk",
                                           "Kor: 03027044444 241201 | Sjakk:"};
        rad("ingen gruppe, trinn 7")
            << 7 << kLmsAlle << kLmsIngen << false
            << QStringList{"241201 03027044444 08070022222 05030012345", grunn + " 7A 7B",
                           "7A: 03027044444 05030012345 | 7B: "
                           "08070022222 241201"};
        rad("klasse 7B") << -1 << 9302 << kLmsIngen << false
                         << QStringList{"241201 08070022222", grunn + " 7B",
                                        "7B: 08070022222 241201"};
        rad("gruppe Kor") << -1 << kLmsAlle << 9401 << false
                          << QStringList{"241201 03027044444", grunn + " 6A 7A 7B Kor",
                                         "6A: | 7A: 03027044444 | 7B: 241201 | Kor: 03027044444 "
                                         "241201"};
        rad("trinn 6") << 6 << kLmsAlle << kLmsIngen << false
                       << QStringList{"", grunn + " 6A", "6A:"};
    });
}

// The selection rules for persons, class groups and groups, "<Ingen>" included.
void TestLmsEksport::utvalg() {
    QFETCH(ServerKind, engine);
    QFETCH(int, trinn);
    QFETCH(int, klasse);
    QFETCH(int, gruppe);
    QFETCH(bool, medBrukerPass);
    QFETCH(QStringList, forventet);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    lagSkole(s.db());
    QCOMPARE(sammendrag(LagLmsXml(s.db(), kontekst(), {trinn, klasse, gruppe}, medBrukerPass)),
             forventet);
}

void TestLmsEksport::brukereLagres_data() {
    TestDb::addEngineRows();
}

// The grid's rows: pupils then staff, by name; saving writes each row into its own table and
// the stored names come back in lower case for the next user name.
void TestLmsEksport::brukereLagres() {
    QFETCH(ServerKind, engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    lagSkole(s.db());
    QVector<TLmsPerson> rader = HentLmsPersoner(s.db(), kontekst(), {});
    QStringList navn;
    for (const TLmsPerson& p : rader)
        navn << QString::number(int(p.Type)) + p.Navn();
    QCOMPARE(navn, (QStringList{"1Dag Dal", "1Žofie Ødegård", "1Åse Ås", "2Kari Lærer"}));
    for (TLmsPerson& p : rader) {
        p.Brukernavn = QStringLiteral("Ny") + QString::number(p.Id);
        p.Passord = QStringLiteral("pw");
    }
    QVERIFY(LagreLmsBrukere(s.db(), {rader.last()}));
    QCOMPARE(LagredeLmsBrukernavn(s.db()), (QSet<QString>{"åseås", "ny9601"}));
    QVERIFY(LagreLmsBrukere(s.db(), rader));
    QCOMPARE(LagredeLmsBrukernavn(s.db()).size(), 4);
    QCOMPARE(s.db()
                 .scalar(QStringLiteral("SELECT FronterPWD FROM Elev WHERE Id = 9503"))
                 .toString()
                 .trimmed(),
             QStringLiteral("pw"));
}

void TestLmsEksport::brukernavn_data() {
    QTest::addColumn<QString>("fornavn");
    QTest::addColumn<QString>("etternavn");
    QTest::addColumn<QStringList>("brukt");
    QTest::addColumn<QString>("forventet");
    QTest::newRow("ledig") << "Ola"
                           << "Nordmann" << QStringList{} << "OlaNor";
    QTest::newRow("korte navn") << " Bo "
                                << "Ek" << QStringList{"olanor"} << "BoEk";
    QTest::newRow("opptatt, uten hensyn til store bokstaver")
        << "Ola"
        << "Nordmann" << QStringList{"olanor"} << "OlaNor1";
    QTest::newRow("sifrene legges etter hverandre")
        << "Ola"
        << "Nordmann" << QStringList{"olanor", "olanor1"} << "OlaNor12";
}

void TestLmsEksport::brukernavn() {
    QFETCH(QString, fornavn);
    QFETCH(QString, etternavn);
    QFETCH(QStringList, brukt);
    QFETCH(QString, forventet);
    QCOMPARE(LagLmsBrukernavn(fornavn, etternavn, QSet<QString>(brukt.begin(), brukt.end())),
             forventet);
}

void TestLmsEksport::passord() {
    const QString tegn = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789!?-_/");
    QSet<QString> sett;
    for (int i = 0; i < 50; ++i) {
        const QString p = LagLmsPassord();
        QCOMPARE(p.size(), 8);
        for (const QChar c : p)
            QVERIFY2(tegn.contains(c), qPrintable(p));
        sett.insert(p);
    }
    QVERIFY(sett.size() > 45);
}

void TestLmsEksport::filSomIkkeKanLagres() {
    QTemporaryDir dir;
    const QString fil = dir.filePath(QStringLiteral("FronterEksport.xml"));
    SkrivLmsFil(fil, "<a/>");
    QCOMPARE(TestFiles::read(fil), QByteArray("<a/>"));
    QVERIFY_THROWS_EXCEPTION(FilFeil,
                             SkrivLmsFil(dir.filePath(QStringLiteral("finnes/ikke.xml")), "<a/>"));
}
