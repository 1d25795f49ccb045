/*
 * Tests the moving notice report and the help documentation report against a filled database, once
 * for each engine row. Most tests build a Skole, which logs in with the kElev rows, let lag()
 * generate a report by class name, and then check the text dump through tekster(), the placed
 * items through finn(), or the words of a written PDF. Printing through the program's own entry
 * points is checked by answering its dialogs. The chosen notice and the dialog answerer are shared
 * global state, so cleanup() has to run between tests.
 */
#include "TestFlyttemeldingsbrev.h"

#include "PdfOrd.h"
#include "ReferenceFile.h"
#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestPaalogget.h"
#include "core/help/Hjelp.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/Oppslag.h"
#include "core/shared/Oppslagslister.h"
#include "core/shared/UDataDef.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Dialogs.h"
#include "reports/Flyttemeldingsbrev.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"
#include "reports/Registrering.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

SKOLE_TEST(TestFlyttemeldingsbrev);

using TestInnlogging::Paalogget;

namespace {

// A pupil of 5A with an active and an inactive guardian, a principal and one notice (9901);
// the school keeps the seven shipped copies.
const QStringList kElev{
    QStringLiteral("INSERT INTO Poststed (Postnr, Poststed) VALUES ('X001', 'Bygda')"),
    QStringLiteral("INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId) VALUES (9301, 'Lund', "
                   "'Lise', 1)"),
    QStringLiteral("INSERT INTO Lerer (Id, Etternavn, Fornavn, SkoleId) VALUES (9302, 'Rektorsen', "
                   "'Rolf', 1)"),
    QStringLiteral("UPDATE Skole SET RektorId = 9302, KommNavn = 'Heimkommune' WHERE Id = 1"),
    QStringLiteral("INSERT INTO Klasse (Id, SkoleId, SkoleAr, KlasseTrinn, KlasseNavn) VALUES "
                   "(9001, 1, '2010-2011', 5, '5A')"),
    QStringLiteral("INSERT INTO Foresatt (Id, Etternavn, Fornavn, SkoleId, Status) VALUES (9501, "
                   "'Ås', 'Mor', 1, 'aktiv')"),
    QStringLiteral("INSERT INTO Foresatt (Id, Etternavn, Fornavn, SkoleId, Status) VALUES (9502, "
                   "'Ås', 'Far', 1, 'inaktiv')"),
    QStringLiteral("INSERT INTO Elev (Id, Etternavn, Fornavn, SkoleId, Født, PersonNr, Adresse, "
                   "PostNr, Foresatt1Id, Foresatt2Id) VALUES (9101, 'Ås', 'Kari', 1, '2000-03-04', "
                   "'12345', 'Veien 1\nOppgang B', 'X001', 9501, 9502)"),
    QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, SkoleId, Malform, "
                   "KontaktLererId) VALUES (9201, 9101, '2010-2011', 9001, 1, 1, 'NN', 9301)"),
    QStringLiteral("INSERT INTO ElevFlyttemelding (Id, ElevArId, FlytteDato, StartetDato, "
                   "SluttetDato, NyAdresse, NyPostNr, NyKommune, NySkole, Merknad, SkoleId) VALUES "
                   "(9901, 9201, '2011-01-15', '2004-08-20', '2011-01-14', 'Nyveien 2', '9998', "
                   "'Nykommune', 'Ny skole', 'Allergisk', 1)"),
};

// One logged-in school for the length of a test. Extra statements are appended after kElev, so an
// UPDATE in them can change rows that kElev inserts.
struct Skole {
    Paalogget inn;
    explicit Skole(ServerKind engine, const QStringList& flere = {}) : inn(engine, kElev + flere) {
        inn.hovedvindu(); // the school's written form
    }
    // The form is created with an empty Utvalg, so the notice reaches the report through the
    // global FlyttemeldingId, which must be set before the form is opened. The report is obtained
    // from skjema, which lives until the return, so the document is finished before the form goes
    // away.
    ReportDocument lag(const QString& klasse, int flyttemelding = 9901) {
        FlyttemeldingId = flyttemelding;
        const std::unique_ptr<QObject> skjema(OpprettRapportskjema(klasse, nullptr, Utvalg()));
        Report* rapport = RapportAv(skjema.get());
        // A class without a report gives an empty document instead of a null dereference.
        if (!rapport)
            return {};
        // A fixed print time keeps the output the same from run to run, which the comparison with
        // a stored reference needs.
        rapport->setPrintTime(QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
        return ReportEngine::generate(*rapport);
    }
};

// Returns the texts of every item with the given name, in dump order, or an empty list when there
// is none. A dump line is split at " | ": in "1 | Detail | txtToppVenstre | Text | 200 150 ..."
// field 2 is the item name, and the text starts at field 5. Taking everything from field 5 onwards
// keeps a text whole even if it holds the separator itself.
QStringList tekster(const QString& dump, const QString& navn) {
    QStringList ut;
    for (const QString& l : dump.split(u'\n'))
        if (l.section(QStringLiteral(" | "), 2, 2) == navn)
            ut << l.section(QStringLiteral(" | "), 5);
    return ut;
}

// Finds the first item whose name and text both match exactly, or nullptr. The pointer refers to
// the page's own item, so the caller must keep the document alive while using it.
const PlacedItem* finn(const ReportPage& side, const QString& navn, const QString& tekst) {
    for (const PlacedItem& p : side.items())
        if (p.item == navn && p.text == tekst)
            return &p;
    return nullptr;
}

} // namespace

// Rows added here are global data: Qt Test repeats every test once for each of them, and
// QFETCH_GLOBAL_ENGINE reads the current one.
void TestFlyttemeldingsbrev::initTestCase_data() {
    TestDb::addEngineRows();
}

// Runs once before the tests, because lag() and the print entries look reports up by name.
void TestFlyttemeldingsbrev::initTestCase() {
    RegistrerRapporter();
}

// Runs after a test even when a failed check returned early. The answerers capture local variables
// of their test by reference, so none may remain installed once that test has returned.
void TestFlyttemeldingsbrev::cleanup() {
    NullstillGlobaleData();
    Dialogs::setAnswerer({});
}

void TestFlyttemeldingsbrev::placeholders_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("ut");
    QTest::newRow("every one") << "[Skole] [Kommune] [NySkole] [NyKommune] [Utskriftsdato]"
                               << "Bygda skule Heim Ny skole Nykommune 14.12.2026 08:30";
    QTest::newRow("twice") << "[Kommune] og [Kommune]"
                           << "Heim og Heim";
    // Placeholders match by exact case, so these two stay as ordinary text.
    QTest::newRow("lower case stays") << "[skole] [NYSKOLE]"
                                      << "[skole] [NYSKOLE]";
}

void TestFlyttemeldingsbrev::placeholders() {
    QFETCH_GLOBAL_ENGINE(engine);
    // The replacement needs no database; the engine is fetched only because the global rows repeat
    // this test too.
    Q_UNUSED(engine);
    QFETCH(QString, tekst);
    QFETCH(QString, ut);
    const Flytteplassholdere v{QStringLiteral("Bygda skule"), QStringLiteral("Heim"),
                               QStringLiteral("Ny skole"), QStringLiteral("Nykommune"),
                               QDateTime(QDate(2026, 12, 14), QTime(8, 30))};
    QCOMPARE(FyllInnPlassholdere(tekst, v), ut);
    // A value holding a later placeholder is replaced again; one holding an earlier one is not.
    const Flytteplassholdere kjede{QStringLiteral("på [NySkole]"),
                                   QStringLiteral("[Skole]"),
                                   QStringLiteral("X"),
                                   QString(),
                                   {}};
    // The order of replacement shows here: [Skole] gives "på [NySkole]|[Kommune]", [Kommune] then
    // gives "på [NySkole]|[Skole]", and [NySkole] gives "på X|[Skole]". The late [Skole] remains
    // because its turn has passed.
    QCOMPARE(FyllInnPlassholdere(QStringLiteral("[Skole]|[Kommune]"), kjede),
             QStringLiteral("på X|[Skole]"));
}

void TestFlyttemeldingsbrev::onePagePerCopyWithTheSamePupilBlock() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    const ReportDocument dok = s.lag(QStringLiteral("TRapp_004"));
    const QString d = dok.dump();
    // One page for each of the seven copies. Checking this first also means first() and last()
    // below are not reached with an empty document.
    QCOMPARE(dok.pageCount(), 7);
    QCOMPARE(tekster(d, QStringLiteral("txtToppHoyre")).first(),
             QStringLiteral("Til skolesjefen og rektor"));
    QCOMPARE(tekster(d, QStringLiteral("txtToppHoyre")).last(),
             QStringLiteral("Til arkivet hos skolesjefen"));
    QCOMPARE(tekster(d, QStringLiteral("txtNavn")), QStringList(7, QStringLiteral("Ås, Kari")));
    // The inactive guardian is not listed; the stored written form of the notice's pupil year.
    QCOMPARE(tekster(d, QStringLiteral("txtForesatte")).first(), QStringLiteral("Mor Ås"));
    QCOMPARE(tekster(d, QStringLiteral("txtMalform")).first(), QStringLiteral("NN"));
    // The principal is found through Skole.RektorId, which kElev sets to teacher 9302; the contact
    // teacher is 9301.
    QCOMPARE(tekster(d, QStringLiteral("txtRektorNavn")).first(), QStringLiteral("Rolf Rektorsen"));
    SKOLE_COMPARE_REFERENCE(d, QStringLiteral("tests/reports/referanse/Flyttemelding.txt"));
}

// The shipped closing texts part their two signing places by tabs: on paper each pair stands
// well apart, on the same line, on every copy that holds it.
void TestFlyttemeldingsbrev::signingPlacesStandApartOnPaper() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    const ReportDocument dok = s.lag(QStringLiteral("TRapp_004"));
    // The directory and the PDF in it are deleted when the test ends, hence the optional copy
    // below for viewing. QFile::copy does not replace an existing file, so an earlier copy in
    // SKOLE_PDF_DIR stays as it was.
    QTemporaryDir mappe;
    const QString pdf = mappe.filePath(QStringLiteral("flyttemelding.pdf"));
    QVERIFY(ReportOutput::writePdf(dok, pdf, QStringLiteral("Skole"), QStringLiteral("Flytting")));
    if (const QString vis = qEnvironmentVariable("SKOLE_PDF_DIR"); !vis.isEmpty())
        QFile::copy(pdf, QDir(vis).filePath(QStringLiteral("Flyttemelding.pdf"))); // to look at
    // The words are read back from the finished PDF because the tabs only become distances when
    // the text is laid out.
    const QVector<PdfOrd> ord = OrdIPdf(pdf);
    int par = 0;
    for (int side = 1; side <= dok.pageCount(); ++side) {
        for (const auto& [venstre, hoyre] :
             {std::pair{"Skolekontor.", "Underskrift."}, std::pair{"Helsesøster.", "Lege."}}) {
            const QRectF v = OrdPaSide(ord, side, QString::fromUtf8(venstre));
            const QRectF h = OrdPaSide(ord, side, QString::fromUtf8(hoyre));
            // A page with neither word is a copy without this pair and is skipped. A page with
            // just one of them fails at the next check, which names the left word of the pair.
            if (v.isNull() && h.isNull())
                continue;
            ++par;
            QVERIFY2(!v.isNull() && !h.isNull(), venstre);
            QCOMPARE_LT(qAbs(v.top() - h.top()), 0.3);
            // The distance is measured between the left edges of the two words, not across the gap
            // between them.
            QCOMPARE_GE(h.left() - v.left(), 40.0);
        }
    }
    // Without this count the test would pass if no word were found at all, since every page would
    // then be skipped.
    QCOMPARE(par, 2);
}

void TestFlyttemeldingsbrev::nynorskTitlesAndSwitches() {
    QFETCH_GLOBAL_ENGINE(engine);
    // kElev already gives the pupil year the written form NN, so what changes here is the school's
    // own, along with the switches and the addressee of its copies.
    Skole s(engine, {QStringLiteral("UPDATE Skole SET Malform = 'NN' WHERE Id = 1"),
                     QStringLiteral("UPDATE OppsettFlyttemelding SET BrukAdressat = TRUE, "
                                    "BrukPersonNr = FALSE, BrukMerknad = TRUE WHERE SkoleId = 1"),
                     QStringLiteral("UPDATE OppsettFlyttemeldingSide SET Adressat = 'Arkivet' "
                                    "WHERE SkoleId = 1")});
    const QString d = s.lag(QStringLiteral("TRapp_004")).dump();
    for (const auto& [navn, tekst] :
         {std::pair{"lblNavn", "Namn:"}, std::pair{"lblForesatte", "Føresette:"},
          std::pair{"lblSkole", "Skule:"}, std::pair{"lblSluttetDato", "Sluttar:"},
          std::pair{"lblFlytteDato", "Flyttedato:"}, std::pair{"lblMerknad", "Merknad:"},
          std::pair{"lblRektorSign", "Rektor"}, std::pair{"lblKontaktlererSign", "Kontaktlærar"},
          std::pair{"lblFodt", "Fødselsdato:"}})
        QCOMPARE(tekster(d, QString::fromUtf8(navn)).value(0), QString::fromUtf8(tekst));
    // Born 2000-03-04 prints as 04.03.2000 alone: with BrukPersonNr off, the stored 12345 must not
    // follow the date.
    QCOMPARE(tekster(d, QStringLiteral("txtFodt")).value(0), QStringLiteral("04.03.2000"));
    QCOMPARE(tekster(d, QStringLiteral("txtMerknad")).value(0), QStringLiteral("Allergisk"));
    // The addressee is switched on for the school and filled in for all its copies, so it appears
    // once on each of the seven.
    QCOMPARE(tekster(d, QStringLiteral("mmoAdressat")).size(), 7);
}

void TestFlyttemeldingsbrev::unknownNoticeStillPrintsTheCopies() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    // No notice has id 4242. The copies come from the school's setup rather than from the notice,
    // so all seven headings are still printed, with the pupil's name left blank.
    const QString d = s.lag(QStringLiteral("TRapp_004"), 4242).dump();
    QCOMPARE(tekster(d, QStringLiteral("txtToppHoyre")).size(), 7);
    QCOMPARE(tekster(d, QStringLiteral("txtNavn")).value(0), QString());
    // Without the addressee the headings stand at the top margin.
    QVERIFY(d.contains(QStringLiteral("1 | Detail | txtToppVenstre | Text | 200 150 ")));
}

void TestFlyttemeldingsbrev::printEntryShowsThePreview() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    QStringList spurt;
    // Records each dialog as kind and text, such as "dialog:Rapp_004", and answers 2 so that the
    // test does not wait for a user.
    Dialogs::setAnswerer([&](const Dialogs::Question& q) {
        spurt << q.kind + u':' + q.text;
        return 2;
    });
    SkrivFlyttemelding(9901);
    QCOMPARE(spurt, QStringList{QStringLiteral("dialog:Rapp_004")});
    // The print entry itself must have put the notice id in the global, since lag() is not used
    // here.
    QCOMPARE(FlyttemeldingId, 9901);
}

void TestFlyttemeldingsbrev::documentationTitlesFollowTheOutline() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine,
            {QStringLiteral("DELETE FROM Hjelp"),
             QStringLiteral("INSERT INTO Hjelp (Id, Tittel, Nr, Innhold, Skjule, Tekst) VALUES "
                            "(1, 'Start', '00', TRUE, FALSE, '<p>Velkommen</p>')"),
             QStringLiteral("INSERT INTO Hjelp (Id, Tittel, Nr, Innhold, Skjule, Tekst) VALUES "
                            "(2, 'Elever', '04.01', TRUE, NULL, '<p>Om <b>elever</b></p>')"),
             QStringLiteral("INSERT INTO Hjelp (Id, Tittel, Nr, Innhold, Skjule, Tekst) VALUES "
                            "(3, 'Bilder', '04.02.10', TRUE, FALSE, '<p>Bilder</p>')"),
             QStringLiteral("INSERT INTO Hjelp (Id, Tittel, Nr, Innhold, Skjule, Tekst) VALUES "
                            "(4, 'Detalj', '04.02.10.1', TRUE, FALSE, '<p>Mer</p>')"),
             QStringLiteral("INSERT INTO Hjelp (Id, Tittel, Nr, Innhold, Skjule, Tekst) VALUES "
                            "(5, 'Skjult', '04.03', TRUE, TRUE, '<p>Skjult</p>')"),
             QStringLiteral("INSERT INTO Hjelp (Id, Tittel, Nr, Innhold, Skjule, Tekst) VALUES "
                            "(6, 'Kun hjelp', '04.04', FALSE, FALSE, '<p>Nei</p>')")});
    // The shipped help rows were replaced by six known ones. 'Skjult' drops out because Skjule is
    // TRUE and 'Kun hjelp' because Innhold is FALSE, while 'Elever' stays because a NULL in Skjule
    // counts as not hidden.
    const ReportDocument dok = s.lag(QStringLiteral("TRapp_053"));
    QCOMPARE(tekster(dok.dump(), QStringLiteral("txtTittel")),
             (QStringList{QStringLiteral("Start"), QStringLiteral("Elever"),
                          QStringLiteral("Bilder"), QStringLiteral("Detalj")}));
    struct Forventet {
        const char* tittel;
        const char* familie;
        double punkt;
        double venstre; // from the left margin (25 mm)
    };
    for (const Forventet& f :
         {Forventet{"Start", "Arial Black", 14, 0}, Forventet{"Elever", "Arial Black", 12, 13},
          Forventet{"Bilder", "Arial", 10, 25}, Forventet{"Detalj", "Arial", 10, 25}}) {
        // Only the first page is searched, so the four short sections must fit on it together.
        const PlacedItem* p =
            finn(dok.page(0), QStringLiteral("txtTittel"), QString::fromUtf8(f.tittel));
        QVERIFY2(p, f.tittel);
        QCOMPARE(p->font.family(), QString::fromUtf8(f.familie));
        QCOMPARE(p->font.pointSizeF(), f.punkt);
        QVERIFY(p->font.bold());
        // Positions are compared in whole tenths of a millimetre to absorb rounding: 'Elever' is
        // expected at 25 + 13 = 38 mm, which gives 380.
        QCOMPARE(qRound(p->rect.left() * 10), qRound((25 + f.venstre) * 10));
    }
    QCOMPARE(tekster(dok.dump(), QStringLiteral("txtSider")).value(0), QStringLiteral("Side 1"));
    QCOMPARE(tekster(dok.dump(), QStringLiteral("lblTittel")).value(0),
             QStringLiteral("Orv Skole Dokumentasjon"));
}

void TestFlyttemeldingsbrev::documentationOfTheShippedHelpTexts() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    // Counts the rows by the same rule the previous test shows for the report: Innhold set, and
    // Skjule either NULL or FALSE.
    const int vist = s.inn.db()
                         .scalar(QStringLiteral("SELECT COUNT(*) FROM Hjelp WHERE Innhold = TRUE "
                                                "AND (Skjule IS NULL OR Skjule = FALSE)"))
                         .toInt();
    // Makes sure the help table is really filled, so that the comparison of counts below cannot
    // succeed on next to nothing.
    QVERIFY(vist > 10);
    const ReportDocument dok = s.lag(QStringLiteral("TRapp_053"));
    QCOMPARE(tekster(dok.dump(), QStringLiteral("txtTittel")).size(), vist);
    // One page number text on each page, and the last one must carry the total, so the numbering
    // runs through the whole document.
    QCOMPARE(tekster(dok.dump(), QStringLiteral("txtSider")).size(), dok.pageCount());
    QCOMPARE(tekster(dok.dump(), QStringLiteral("txtSider")).last(),
             QStringLiteral("Side %1").arg(dok.pageCount()));
}

void TestFlyttemeldingsbrev::documentationAsksForThePrinter() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine);
    int spurt = 0;
    Dialogs::setAnswerer([&](const Dialogs::Question&) {
        ++spurt;
        return 2; // cancelled: nothing printed, nothing reported
    });
    Hjelp::SkrivUtDokumentasjon();
    // Exactly one question: after the cancelled dialog no further message or second dialog may
    // appear.
    QCOMPARE(spurt, 1);
}
