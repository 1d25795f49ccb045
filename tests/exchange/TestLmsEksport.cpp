/*
 * Tests the LMS export from the database to the XML file, together with the saving of user names
 * and passwords. The database tests fill a scratch database through lagSkole and pass the same
 * fixed kontekst to the export code. One test compares the whole XML with a reference file, while
 * the selection test boils it down with sammendrag, so a wrong person, group or membership shows
 * directly. The remaining tests need no database: they cover the making of user names and
 * passwords, and writing to disk.
 */
#include "TestLmsEksport.h"

#include "TestLmsFixtur.h"

#include "ReferenceFile.h"
#include "TestDb.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "core/shared/Filer.h"
#include "exchange/LmsEksport.h"

#include <algorithm>

#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

SKOLE_TEST(TestLmsEksport);

using LmsFixtur::lagSkole;

namespace {

// Fixed values, the time stamp included, keep the XML the same from run to run, which the byte
// comparison in helFil depends on.
TLmsKontekst kontekst() {
    return {1, QStringLiteral("2010-2011"), QStringLiteral("Min skole"), QStringLiteral("2025.1"),
            QDateTime(QDate(2011, 3, 1), QTime(12, 30, 5))};
}

// What a file holds, line by line: the person keys (with "+u" for a userid element), the
// group ids in order, then each membership as "id: member keys".
QStringList sammendrag(const QByteArray& xml) {
    QXmlStreamReader r(xml);
    // sti is the stack of open element names, outermost first; the other lists collect the three
    // parts of the result.
    QStringList sti, personer, grupper, medlemskap;
    // Held until the person element closes, so it does not matter whether userid comes before or
    // after the id.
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
            // readElementText has already consumed the end tag of id, so no end element will pop
            // the name. Left on the stack, it would shift every later path by one.
            sti.removeLast();
            // The top of the stack is now the element around id, and the one below it tells whose
            // key this is. With person, sourcedid and id nested, the stack ends in person,
            // sourcedid and eier becomes person. A membership's own id must come before its
            // members, since they are appended to the latest entry.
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
    // A parse error gives a list of one string instead of three, so the comparison fails and shows
    // the message.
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
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    lagSkole(s.db());
    const QByteArray xml = LagLmsXml(s.db(), kontekst(), {}, true);
    const QString fil = ReferenceFile::path(QStringLiteral("tests/exchange/data/lms/alle.xml"));
    // In update mode the output becomes the new reference and nothing is compared.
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
    // The values streamed into rad start at trinn, the second column, since the engine is supplied
    // along with the row. A trinn of -1 means no limit on grade.
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("alt uten brukernavn")
            << -1 << kLmsAlle << kLmsAlle << false
            << QStringList{"241201 03027044444 08070022222 05030012345",
                           grunn + " 6A 7A 7B Kor Sjakk",
                           "6A: | 7A: 03027044444 05030012345 | 7B: 08070022222 "
                           "241201 | Kor: 03027044444 241201 | Sjakk:"};
        // Leaving out the classes removes their groups and memberships but no persons: all four
        // are still exported, here with a userid each.
        rad("ingen klasse") << -1 << kLmsIngen << kLmsAlle << true
                            << QStringList{"241201+u 03027044444+u 08070022222+u 05030012345+u",
                                           grunn + " Kor Sjakk",
                                           "Kor: 03027044444 241201 | Sjakk:"};
        rad("ingen gruppe, trinn 7")
            << 7 << kLmsAlle << kLmsIngen << false
            << QStringList{"241201 03027044444 08070022222 05030012345", grunn + " 7A 7B",
                           "7A: 03027044444 05030012345 | 7B: "
                           "08070022222 241201"};
        // A single class narrows the persons too: only the two members of 7B are left.
        rad("klasse 7B") << -1 << 9302 << kLmsIngen << false
                         << QStringList{"241201 08070022222", grunn + " 7B",
                                        "7B: 08070022222 241201"};
        // The group decides the persons, but all class groups stay and list just those persons. 7A
        // therefore goes from two members to 03027044444 alone, and 7B keeps 241201.
        rad("gruppe Kor") << -1 << kLmsAlle << 9401 << false
                          << QStringList{"241201 03027044444", grunn + " 6A 7A 7B Kor",
                                         "6A: | 7A: 03027044444 | 7B: 241201 | Kor: 03027044444 "
                                         "241201"};
        // A class without members is still written with an empty membership, although the list of
        // persons is empty.
        rad("trinn 6") << 6 << kLmsAlle << kLmsIngen << false
                       << QStringList{"", grunn + " 6A", "6A:"};
    });
}

// The selection rules for persons, class groups and groups, "<Ingen>" included.
void TestLmsEksport::utvalg() {
    QFETCH_ENGINE(engine);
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
    QFETCH_ENGINE(engine);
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
    // A copy of the staff row, so the state that the save updates ends up in en and has to be
    // carried back to rader afterwards.
    QVector<TLmsPerson> en{rader.last()};
    QVERIFY(LagreLmsBrukere(s.db(), en));
    // Only the one row has been saved, so its name stands beside the one already stored; the new
    // names of the other rows exist in memory only.
    QCOMPARE(LagredeLmsBrukernavn(s.db()), (QSet<QString>{"åseås", "ny9601"}));
    rader.last() = en.last(); // written: now counts as read
    QStringList endret;
    QVERIFY(LagreLmsBrukere(s.db(), rader, &endret));
    QCOMPARE(endret, QStringList());
    // One name for each of the four rows, so the earlier åseås has been replaced and not kept
    // beside the new one.
    QCOMPARE(LagredeLmsBrukernavn(s.db()).size(), 4);
    // A column name cannot be a bound parameter, so it is put into the SQL text while the id is
    // bound. Trimming removes any padding from the column.
    const auto lagret = [&](const char* kolonne, int id = 9503) {
        return s.db()
            .scalar(QStringLiteral("SELECT %1 FROM Elev WHERE Id = ?").arg(kolonne), {id})
            .toString()
            .trimmed();
    };
    QCOMPARE(lagret("FronterPWD"), QStringLiteral("pw"));

    // Another workstation changes a user name: a change of the password only is written beside
    // it; a change of the same name is left alone and named, and the other rows are written.
    Database annen;
    // A second connection to the same database plays the other workstation, so rader still holds
    // the user name from its own last save.
    annen.open(s.params());
    annen.exec(QStringLiteral("UPDATE Elev SET FronterBruker = 'annen' WHERE Id = 9503"));
    // Pupils and staff are stored in separate tables, so the type is matched as well as the id.
    TLmsPerson& p = *std::find_if(rader.begin(), rader.end(), [](const TLmsPerson& r) {
        return r.Type == LmsType::Elev && r.Id == 9503;
    });
    p.Passord = QStringLiteral("pw2");
    QVERIFY(LagreLmsBrukere(s.db(), rader, &endret));
    QCOMPARE(endret, QStringList());
    QCOMPARE(lagret("FronterBruker") + u'/' + lagret("FronterPWD"), QStringLiteral("annen/pw2"));
    // Now the name differs both from the one last saved here and from the stored one, which makes
    // it a conflict.
    p.Brukernavn = QStringLiteral("min");
    // Picks a row other than p among the first two, which are both pupils, because lagret reads
    // from Elev.
    TLmsPerson& annenRad = rader.first().Id == p.Id ? rader[1] : rader.first();
    annenRad.Passord = QStringLiteral("pw3");
    QVERIFY(LagreLmsBrukere(s.db(), rader, &endret));
    QCOMPARE(endret, QStringList{p.Navn()});
    QCOMPARE(lagret("FronterBruker"), QStringLiteral("annen"));
    QCOMPARE(lagret("FronterPWD", annenRad.Id), QStringLiteral("pw3"));
}

void TestLmsEksport::brukernavn_data() {
    QTest::addColumn<QString>("fornavn");
    QTest::addColumn<QString>("etternavn");
    QTest::addColumn<QStringList>("brukt");
    QTest::addColumn<QString>("forventet");
    QTest::newRow("ledig") << "Ola"
                           << "Nordmann" << QStringList{} << "OlaNor";
    // Spaces around the name are dropped, and a name shorter than three letters is used whole.
    QTest::newRow("korte navn") << " Bo "
                                << "Ek" << QStringList{"olanor"} << "BoEk";
    QTest::newRow("opptatt, uten hensyn til store bokstaver")
        << "Ola"
        << "Nordmann" << QStringList{"olanor"} << "OlaNor1";
    // Each digit is added to the previous attempt: OlaNor is taken, then OlaNor1, so 2 is appended
    // to that and gives OlaNor12, not OlaNor2.
    QTest::newRow("sifrene legges etter hverandre")
        << "Ola"
        << "Nordmann" << QStringList{"olanor", "olanor1"} << "OlaNor12";
}

void TestLmsEksport::brukernavn() {
    QFETCH(QString, fornavn);
    QFETCH(QString, etternavn);
    QFETCH(QStringList, brukt);
    QFETCH(QString, forventet);
    // The names in use are given in lower case, the form in which LagredeLmsBrukernavn returns
    // them.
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
    // Leaves room for a few chance repeats among the 50, but fails if the generator returns a
    // constant or runs in a short cycle.
    QVERIFY(sett.size() > 45);
}

void TestLmsEksport::filSomIkkeKanLagres() {
    QTemporaryDir dir;
    const QString fil = dir.filePath(QStringLiteral("FronterEksport.xml"));
    // An ordinary write comes first, to show that the folder is writable and that the failure
    // below comes from the path.
    SkrivLmsFil(fil, "<a/>");
    QCOMPARE(TestFiles::read(fil), QByteArray("<a/>"));
    // The subfolder finnes does not exist, and the write must report that with FilFeil; no
    // exception, or one of another type, fails the test.
    QVERIFY_THROWS_EXCEPTION(FilFeil,
                             SkrivLmsFil(dir.filePath(QStringLiteral("finnes/ikke.xml")), "<a/>"));
}
