/*
 * Tests the files that reports 13 (grades) and 22 (pupils) write, the helpers that code and merge
 * their fields, and one shrunken grade on a paper report. Skole logs on to a database filled from
 * a fixture and sets the global year, term and school. Its kjor then makes the report form, which
 * is all it takes to write the file, and returns the bytes for sammenlign to hold against a stored
 * file. The selection reads year and term from the globals when it is built, so a test that needs
 * another term sets it after creating Skole and before making the report.
 */
#include "TestOpptak.h"

#include "ReferenceFile.h"
#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestPaalogget.h"
#include "core/shared/UDataDef.h"
#include "platform/report/ReportEngine.h"
#include "platform/ui/Dialogs.h"
#include "reports/Opptak.h"
#include "reports/Opptaksfiler.h"
#include "reports/Opptaksformat.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"
#include "reports/Registrering.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

SKOLE_TEST(TestOpptak);

using TestInnlogging::Paalogget;
using TestInnlogging::SetningerFra;

namespace {

const QString kMappe = QStringLiteral("tests/reports/opptak/");

// A file that cannot be opened gives empty bytes, so a report that wrote nothing shows up as a
// difference from an expected file with content.
QByteArray lesBytes(const QString& fil) {
    QFile f(fil);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The school of the admission files, logged on in the leaving year 2021-2022 (spring term, a
// school of pedagogy "g"), with the messages shown collected.
struct Skole {
    Paalogget inn;
    QTemporaryDir mappe;

    // The statements in `flere` are handed over together with those of the fixture, so a case can
    // add or change rows before any report reads them.
    Skole(ServerKind engine, const QStringList& flere = {},
          const QString& fixture = kMappe + QStringLiteral("fixture.sql"))
        : inn(engine, SetningerFra(fixture, flere)) {
        // Must come before the assignments below: opening the main window sets the school's year
        // and pedagogy itself, and would otherwise replace the values these tests depend on.
        inn.hovedvindu();
        AktivtSkoleAr = QStringLiteral("2021-2022");
        AktivTermin = QStringLiteral("V");
        AktivPedagogikk = QStringLiteral("g");
        AktivSkoleType = QStringLiteral("GR");
        AktivtSkolenavn = QString::fromUtf8("Øvre Å skole");
    }

    QStringList meldinger() const { return inn.svar.tekster(); }

    Utvalg utvalg(const QString& mappeTekst) const {
        return Utvalg::Bygger(QStringLiteral("TilFil"), AktivtSkoleAr, AktivTermin, Malform::Bokmal)
            .tekst(QStringLiteral("txtMappe"), mappeTekst)
            .bygg();
    }

    // Runs a file report into the temporary folder (a trailing delimiter as a user may type
    // it) and returns the file's bytes.
    QByteArray kjor(int id) {
        // The form is held in a local so that it is still alive while the file is read, and is
        // deleted on return.
        std::unique_ptr<QObject> skjema(
            OpprettRapportskjema(Rapportklasse(id), nullptr, utvalg(mappe.path() + u'/')));
        // The name is fixed by the fixture: VIGO id 01234 followed by "ovr" from "Øvre Å skole". A
        // test that changes either of them cannot read its file through this method.
        return lesBytes(mappe.filePath(QStringLiteral("01234ovr.vgo")));
    }
};

// Compares the bytes with the expected file, today's date put in for "@DATO@".
void sammenlign(const QByteArray& faktisk, const QString& fil) {
    const QString sti = ReferenceFile::path(kMappe + fil);
    const QByteArray dato = QDate::currentDate().toString(QStringLiteral("yyyyMMdd")).toUtf8();
    // In updating mode nothing is compared: the actual bytes become the new expected file, with
    // today's date turned back into the placeholder so that the file also matches on other days.
    if (ReferenceFile::updating()) {
        QFile f(sti);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(faktisk).replace(dato, "@DATO@"));
        return;
    }
    QCOMPARE(faktisk, lesBytes(sti).replace("@DATO@", dato));
}

} // namespace

// These rows form Qt Test's global table, so each test slot is repeated for every engine,
// including the slots that never fetch it.
void TestOpptak::initTestCase_data() {
    TestDb::addEngineRows();
}

// Runs once before the test slots, because they ask OpprettRapportskjema for reports by class
// name.
void TestOpptak::initTestCase() {
    RegistrerRapporter();
}

// Runs after every test row too, so a term or school year set by one case does not carry over into
// the next.
void TestOpptak::cleanup() {
    NullstillGlobaleData();
}

void TestOpptak::gradeCodes_data() {
    QTest::addColumn<bool>("standpunkt");
    QTest::addColumn<QString>("karakter");
    QTest::addColumn<QString>("kode");
    // The same grade can need different codes by kind: "IF" stays "IF" as a standpoint grade but
    // becomes "X" otherwise, while "UF" becomes "V" as a standpoint grade and stays "UF"
    // otherwise. "-" is kept for the first kind and blank for the second. The row name starts with
    // "st" or "pr", which keeps such pairs apart in the test log.
    const struct {
        bool st;
        const char* verdi;
        const char* kode;
    } rader[] = {
        {true, "UF", "V"},  {true, "-", "-"},          {true, "", ""},      {true, "GF", "Y"},
        {true, "FU", "U"},  {true, "FD", "U"},         {true, "IF", "IF"},  {true, "Deltatt", "De"},
        {false, "IF", "X"}, {false, "-", ""},          {false, "?", ""},    {false, "A", ""},
        {false, "S", "W"},  {false, "Godkjent", "GK"}, {false, "UF", "UF"}, {false, "4", "4"}};
    for (const auto& r : rader)
        QTest::addRow("%s %s", r.st ? "st" : "pr", r.verdi)
            << r.st << QString::fromUtf8(r.verdi) << QString::fromUtf8(r.kode);
}

void TestOpptak::gradeCodes() {
    QFETCH(bool, standpunkt);
    QFETCH(QString, karakter);
    QFETCH(QString, kode);
    QCOMPARE(KarakterKode(standpunkt, karakter), kode);
}

void TestOpptak::fileNamesAndVigoIds() {
    // The name is the id and three letters of the school name in lower case, with Ø written as o
    // and Å as a.
    QCOMPARE(FinnFilNavn(QStringLiteral("12345"), QString::fromUtf8("Øvre Å skole")),
             QStringLiteral("12345ovr.vgo"));
    // A name that is too short is filled up with underscores: "Ål" gives "al_".
    QCOMPARE(FinnFilNavn(QStringLiteral("12345"), QString::fromUtf8("Ål")),
             QStringLiteral("12345al_.vgo"));
    // Spaces around the id are dropped, and a school name of only digits and a space yields no
    // letters at all, leaving three underscores.
    QCOMPARE(FinnFilNavn(QStringLiteral(" 12345 "), QStringLiteral("12 3")),
             QStringLiteral("12345___.vgo"));
    // 01000 and 00999 mark the lower limit from both sides. The rejected texts also cover too few
    // and too many digits, a letter, a minus sign that brings the length to five, and an empty
    // text.
    QVERIFY(GyldigVIGOId(QStringLiteral("01000")));
    QVERIFY(GyldigVIGOId(QStringLiteral(" 99999 ")));
    for (const char* feil : {"00999", "1234", "123456", "12a45", "-1234", ""})
        QVERIFY2(!GyldigVIGOId(QString::fromUtf8(feil)), feil);
}

void TestOpptak::attachmentAndMerging() {
    // A single line is only trimmed. Several lines are wrapped in the vedlegg tags, with both
    // kinds of line end turned into CR LF and the last, empty line dropped.
    QCOMPARE(Vedleggstekst(QStringLiteral("  én linje ")), QString::fromUtf8("én linje"));
    QCOMPARE(Vedleggstekst(QStringLiteral("a\r\nb\nc\n")),
             QStringLiteral("<vedlegg>a\r\nb\r\nc</vedlegg>"));
    // The oral exam comes before the standpoint grade: neither is lost, the earlier remark stays.
    QStringList muntlig = TommePost(26), standpunkt = TommePost(26);
    muntlig[10] = QStringLiteral("5"), muntlig[12] = QStringLiteral("M");
    muntlig[21] = QStringLiteral("K1");
    standpunkt[8] = QStringLiteral("4"), standpunkt[21] = QStringLiteral("K2");
    standpunkt[22] = QStringLiteral("Merknad");
    // The first record is changed in place and only its empty fields are filled from the second:
    // field 8 takes the 4 and field 22 the remark, while field 21 holds K1 already and so does not
    // become K2.
    KombinerKL(muntlig, standpunkt);
    QCOMPARE(muntlig[8], QStringLiteral("4"));
    QCOMPARE(muntlig[10], QStringLiteral("5"));
    QCOMPARE(muntlig[12], QStringLiteral("M"));
    QCOMPARE(muntlig[21], QStringLiteral("K1"));
    QCOMPARE(muntlig[22], QStringLiteral("Merknad"));
}

// One pupil with grades, exams, order and conduct, a remark and a three-line attachment; one
// without grades this term (left out, his remark not counted); one who left without an end date;
// one not marked for the office and one in year 9.
void TestOpptak::gradeFileMatchesExpected() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    const QByteArray forste = s.kjor(13);
    sammenlign(forste, QStringLiteral("karakterfil.vgo"));
    // The count is taken before the second run below, which may add messages to the same list.
    QCOMPARE(s.meldinger().size(), 2);
    QVERIFY(s.meldinger()[0].startsWith(QString::fromUtf8(
        "Eleven Ås, Åse er registrert som sluttet, men det er ikke angitt sluttdato. \n")));
    // The folder was given with a trailing delimiter, yet the message must show just one, in the
    // platform's own form.
    QCOMPARE(s.meldinger()[1],
             QStringLiteral("Filen 01234ovr.vgo er lagt på ") + s.mappe.path() + QDir::separator());
    // A second run in the same session overwrites with the same file.
    QCOMPARE(s.kjor(13), forste);
}

void TestOpptak::gradeRecordsBySubjectCode_data() {
    QTest::addColumn<QStringList>("flere");
    QTest::addColumn<QString>("termin");
    QTest::addColumn<QStringList>("poster"); // person id, code, fields 7, 9 to 13
    const QString karakter =
        QStringLiteral("INSERT INTO ElevKarakter (ElevArId, SkoleId, Termin, KarakterId, "
                       "Karakter) VALUES (9201, 1, 'V', %1, '%2')");
    const QString samisk =
        QStringLiteral("INSERT INTO FagKoder (Fagkode, Årstrinn, Skoleår, TilSkoleår, KarakterId, "
                       "VilkårType, KarakterVerdiVilkår) VALUES ('%1', 10, '-', '-', 111, "
                       "'Nord', '%2')");
    const QString berg = QStringLiteral("04030612345 ");
    // Two code rows compete for KarakterId 111 and differ only in level. The pupil has level 2
    // under 110, so the 5 must come out with SME0002 and not SME0001. The type is stored as "nord"
    // while the code rows say "Nord", so case must not matter.
    QTest::newRow("sami by type and level")
        << QStringList{samisk.arg(QStringLiteral("SME0001"), QStringLiteral("1")),
                       samisk.arg(QStringLiteral("SME0002"), QStringLiteral("2")),
                       karakter.arg(110).arg(QStringLiteral("2")),
                       karakter.arg(122).arg(QStringLiteral("nord")),
                       karakter.arg(111).arg(QStringLiteral("5"))}
        << QStringLiteral("V") << QStringList{berg + QStringLiteral("SME0002  5    ")};
    // Electives of two years that differ: the year-8 grade is coded by the codes of 2019-2020.
    QTest::newRow("elective of year 8 by the codes of 2019-2020")
        << QStringList{QStringLiteral("UPDATE ElevKarakter SET Karakter = 'Trafikk' WHERE "
                                      "KarakterId = 155")}
        << QStringLiteral("V")
        << QStringList{berg + QStringLiteral("VAL0088  5    "),
                       berg + QStringLiteral("VAL0028  4    ")};
    // Autumn: standpoint grades go in field 7; the pupil without spring grades is in the file.
    QTest::newRow("autumn") << QStringList{} << QStringLiteral("H")
                            << QStringList{berg + QStringLiteral("NOR0219 2     "),
                                           QStringLiteral("41110612345 NOR0218 3     ")};
}

// The grade records of the file, with only the electives, Sami or autumn rows the case is about.
void TestOpptak::gradeRecordsBySubjectCode() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QStringList, flere);
    QFETCH(QString, termin);
    QFETCH(QStringList, poster);
    Skole s(engine, flere);
    AktivTermin = termin;
    QStringList faktisk;
    static const QStringList vanlige{"NOR0218", "MAT0015", "SAF0010",
                                     "KRO0020", "ENG0029", "VAL0076"};
    // The text after the last line end gives a list with one empty field, so f[0] exists for every
    // line, and the test on it comes first because other record types may have no f[5]. The usual
    // spring subjects are skipped only in term V; in autumn every grade record must match.
    for (const QString& linje : QString::fromUtf8(s.kjor(13)).split(QStringLiteral("\r\n"))) {
        const QStringList f = linje.split(u';');
        if (f[0] != QStringLiteral("$KL") || (termin == u'V' && vanlige.contains(f[5])))
            continue;
        // Indexes are one below the field numbers, and empty fields leave their spaces behind. A 5
        // in field 9 gives "SME0002  5    ": two spaces for the empty field 7, four for the empty
        // fields 10 to 13. A 2 in field 7 gives "NOR0219 2     ", with five.
        faktisk << QStringList{f[1], f[5], f[6], f[8], f[9], f[10], f[11], f[12]}.join(u' ');
    }
    QCOMPARE(faktisk, poster);
}

void TestOpptak::pupilFileMatchesExpected() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    sammenlign(s.kjor(22), QStringLiteral("elevfil.vgo"));
    QCOMPARE(s.meldinger().last(), QStringLiteral("Filen \"01234ovr.vgo\" er lagt på ") +
                                       s.mappe.path() + QDir::separator() +
                                       QStringLiteral("\nTotalt er det 2 elever i filen."));
    // With no pupil marked any more the report must still write its file, replacing the one from
    // the first run; otherwise the old pupils would be read back here.
    s.inn.db().exec(QStringLiteral("UPDATE Elev SET TilVIGO = FALSE"));
    sammenlign(s.kjor(22), QStringLiteral("elevfil-tom.vgo"));
}

void TestOpptak::refusedVigoIdWritesNothing() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine, {QStringLiteral("UPDATE Skole SET VIGOId = '00999' WHERE Id = 1")});
    for (int id : {13, 22}) {
        // Declared inside the loop so that each report's messages are counted from zero and
        // exactly one is expected both times.
        const Meldingssvar svar;
        std::unique_ptr<QObject> skjema(
            OpprettRapportskjema(Rapportklasse(id), nullptr, s.utvalg(s.mappe.path())));
        QCOMPARE(svar.tekster().size(), 1);
        QVERIFY(svar.tekster()[0].startsWith(
            QStringLiteral("Denne rapporten krever at du har fylt ut VIGO-Id korrekt!\n")));
        // Both reports share the folder, so it must still be empty after each of them: the id has
        // to be refused before a file is created.
        QVERIFY(QDir(s.mappe.path()).isEmpty());
    }
}

void TestOpptak::unwritableFolderLeavesNoFile() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    const QString borte = s.mappe.filePath(QStringLiteral("finnes-ikke"));
    for (int id : {13, 22}) {
        // Stays false both when nothing is thrown and when the error has another text, so either
        // one fails the test below.
        bool feilet = false;
        try {
            std::unique_ptr<QObject> skjema(
                OpprettRapportskjema(Rapportklasse(id), nullptr, s.utvalg(borte)));
        } catch (const std::runtime_error& e) {
            feilet = QString::fromUtf8(e.what()).endsWith(QStringLiteral("Mappen finnes ikke."));
        }
        QVERIFY(feilet);
    }
    QVERIFY(QDir(s.mappe.path()).isEmpty());
}

// "Deltatt" does not fit the 7.6 mm grade column: it prints smaller instead of being cut.
void TestOpptak::longPaperGradeIsShrunkNotCut() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine, {},
            QStringLiteral("tests/reports/data/TRapp_012-lk06-host-nynorsk/fixture.sql"));
    AktivTermin = QStringLiteral("H");
    const Utvalg u =
        Utvalg::Bygger(QStringLiteral("VelgKlasse"), AktivtSkoleAr, AktivTermin, Malform::Bokmal)
            .oppslag(QStringLiteral("VelgKlasse4"), 9002, QStringLiteral("10B"))
            .bygg();
    std::unique_ptr<QObject> skjema(OpprettRapportskjema(QStringLiteral("TRapp_012"), nullptr, u));
    // The report is generated while the form is alive, since RapportAv only gives a pointer
    // obtained from it.
    const ReportDocument dok = ReportEngine::generate(*RapportAv(skjema.get()));
    // value(0) gives a default item when the name is not on the page, so a missing column fails on
    // its text below instead of reading outside the list.
    const PlacedItem era = dok.page(1).itemsNamed(QStringLiteral("KolERA_2")).value(0);
    const PlacedItem sprak = dok.page(1).itemsNamed(QStringLiteral("KolSPRÅK_2")).value(0);
    QCOMPARE(era.text, QStringLiteral("Deltatt"));
    QCOMPARE(sprak.text, QStringLiteral("3"));
    // The short grade "3" in the neighbouring column serves as the measure of normal size. The
    // lower limit of 4 points keeps the shrinking from passing with text too small to read.
    QVERIFY(era.font.pointSizeF() < sprak.font.pointSizeF());
    QVERIFY(era.font.pointSizeF() >= 4);
}
