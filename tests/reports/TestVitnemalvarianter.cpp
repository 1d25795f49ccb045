/*
 * Checks variants of the diploma: how stored grades are put into English, and what the forms
 * TRapp_087 and TRapp_076 print. Klasse loads a form's fixture, logs on and opens the main window;
 * its dump then creates the form with a fixed selection, generates the document and returns it as
 * text, from which tekster picks items by name. The grade table is tested without a form, but
 * still needs the logged-on session for its database and school id. The active school year is a
 * global read when the document is made, so a test must set it before calling dump.
 */
#include "TestVitnemalvarianter.h"

#include "ReferenceFile.h"
#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestPaalogget.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/report/ReportEngine.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"
#include "reports/Registrering.h"
#include "reports/Vitnemal.h"
#include "reports/VitnemalEngelsk.h"
#include "reports/Vitnemalsgrunnlag.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <memory>
#include <optional>

SKOLE_TEST(TestVitnemalvarianter);

using TestInnlogging::Paalogget;
using TestInnlogging::SetningerFra;

namespace {

// The class of a diploma form's reference folder, logged on.
struct Klasse {
    Paalogget inn;
    const QString skjemanavn;

    // The form name selects both the fixture folder and the form created later, so data and layout
    // belong together. The statements in flere are passed along with the fixture's own, which lets
    // a test alter tables or years before anything is printed.
    explicit Klasse(ServerKind engine, const QStringList& flere = {},
                    const QString& skjemaNavn = QStringLiteral("TRapp_087"))
        : inn(engine,
              SetningerFra(QStringLiteral("tests/reports/data/%1/fixture.sql").arg(skjemaNavn),
                           flere)),
          skjemanavn(skjemaNavn) {
        inn.hovedvindu();
    }

    // Without a report the result is a plain sentence with no item fields. tekster then finds
    // nothing, and a comparison with expected text fails instead of crashing.
    QString dump(bool fravar0809 = false) {
        const std::optional<ReportDocument> d = dokument(fravar0809);
        return d ? d->dump() : QStringLiteral("ingen rapport");
    }

    // No single pupil is picked, so the selection covers all of class 9001. The argument
    // fravar0809 is the one option a caller can change; the school year comes from AktivtSkoleAr
    // at the moment of the call.
    std::optional<ReportDocument> dokument(bool fravar0809 = false) {
        const Utvalg u =
            Utvalg::Bygger(QStringLiteral("Vitnemal_LK06"), AktivtSkoleAr, QStringLiteral("V"),
                           Malform::Bokmal)
                .oppslag(QStringLiteral("VelgKlasse9"), 9001, QStringLiteral("10A"))
                .avkrysning(QStringLiteral("chkEnkeltElev4"), false)
                .oppslag(QStringLiteral("VelgElev4"), 0, QString())
                .tekst(QStringLiteral("Dato3"), QStringLiteral("Bygda"))
                .avkrysning(QStringLiteral("chkFraverVitnemal"), true)
                .avkrysning(QStringLiteral("chkFraverVitnemal0809"), fravar0809)
                .avkrysning(QStringLiteral("chkVisKontaktlerer"), true)
                .avkrysning(QStringLiteral("chkMalform3"), false)
                .valg(QStringLiteral("cbMalform"), 0, QStringLiteral("<Ikke valgt>"), {})
                .avkrysning(QStringLiteral("chkKompetansebevis"), false)
                .avkrysning(QStringLiteral("chkSkjulVitnemalnummer"), false)
                .bygg();
        // The form owns the report and rapport only points into it, so the form has to live until
        // generate has returned the finished document.
        const std::unique_ptr<QObject> skjema(OpprettRapportskjema(skjemanavn, nullptr, u));
        Report* rapport = RapportAv(skjema.get());
        if (!rapport)
            return std::nullopt;
        return ReportEngine::generate(*rapport);
    }
};

// The texts (or with `felt` 4 the rectangles) of the items named `navn` in a dump.
QStringList tekster(const QString& dump, const QString& navn, int felt = 5) {
    QStringList ut;
    for (const QString& l : dump.split(u'\n'))
        if (l.section(QStringLiteral(" | "), 2, 2) == navn)
            ut << l.section(QStringLiteral(" | "), felt, felt == 5 ? -1 : felt);
    return ut;
}

} // namespace

void TestVitnemalvarianter::initTestCase_data() {
    TestDb::addEngineRows();
}

void TestVitnemalvarianter::initTestCase() {
    RegistrerRapporter();
}

void TestVitnemalvarianter::cleanup() {
    NullstillGlobaleData();
}

// Each stored value is given with two expected results, one as a subject grade and one for order
// and conduct, because the same code prints differently in the two places. G stays G as a grade
// but becomes Good for conduct, and D becomes Participated only as a grade.
void TestVitnemalvarianter::printedValues_data() {
    QTest::addColumn<QString>("verdi");
    QTest::addColumn<QString>("karakter");
    QTest::addColumn<QString>("ordenAdferd");
    QTest::newRow("1") << "1"
                       << "1 one"
                       << "1";
    // Surrounding spaces must be ignored by both functions: " 6 " gives "6 six" and "6".
    QTest::newRow("6 padded") << " 6 "
                              << "6 six"
                              << "6";
    QTest::newRow("participated") << "D"
                                  << "Participated"
                                  << "D";
    QTest::newRow("exempt") << "F"
                            << "Exempt"
                            << "Exempted";
    QTest::newRow("good") << "G"
                          << "G"
                          << "Good";
    QTest::newRow("quite good") << "Ng"
                                << "Ng"
                                << "Quite good";
    QTest::newRow("not good") << "Lg"
                              << "Lg"
                              << "Not good";
    // An empty value, a dash and A all print six dashes as a subject grade, whereas conduct
    // returns them unchanged.
    QTest::newRow("nothing") << ""
                             << "------"
                             << "";
    QTest::newRow("dash") << "-"
                          << "------"
                          << "-";
    QTest::newRow("cancelled") << "A"
                               << "------"
                               << "A";
    // Unlike the three rows before it, a question mark prints as an empty grade, not as dashes.
    QTest::newRow("not settled") << "?"
                                 << ""
                                 << "?";
    QTest::newRow("did not attend") << "IM"
                                    << "IM"
                                    << "IM";
}

// Needs no database and does not fetch the engine, yet its twelve rows still repeat for each
// global engine row.
void TestVitnemalvarianter::printedValues() {
    QFETCH(QString, verdi);
    QFETCH(QString, karakter);
    QFETCH(QString, ordenAdferd);
    QCOMPARE(FinnBokstavkarakterEngelsk(verdi), karakter);
    QCOMPARE(OrdenAdferdEngelsk(verdi), ordenAdferd);
}

// Written exams are "W", oral "O" (never the practical "MP"), no form for an exempt grade; the
// subjects carry their English names and the grade's remark code.
void TestVitnemalvarianter::gradeTableInEnglish() {
    QFETCH_GLOBAL_ENGINE(engine);
    // Not used by name again, but it must come first and stay alive: the database in DM_Skjema and
    // the school id in BrukerTilgang are read below.
    Klasse k(engine);
    Karaktertabell t;
    Karakterkontekst kontekst{QStringLiteral("2010-2011"), BrukerTilgang.SkoleId,
                              QStringLiteral("g"), QStringLiteral("BM")};
    // Has to be set before fyll, which receives the context and builds the rows from it.
    kontekst.engelsk = true;
    t.fyll(DM_Skjema->dbData, 9001, {{9201, QStringLiteral("NN")}}, kontekst);
    QStringList rader;
    const ReportTable& f = t.fellesfag();
    for (int r = 0; r < f.rowCount(); ++r) {
        QStringList felt;
        // Five columns are joined with a bar, so an ordinary row reads "Mathematics|3
        // three|------|--|". The bar at the end means an empty remark code; only one row carries a
        // code, K1. An examination has a row of its own, with dashes in place of the final grade.
        for (const char* navn :
             {"FagNavnEngelsk", "stpkarakter", "ekskarakter", "eksform", "FagMerknadKode"})
            felt << f.value(r, QString::fromUtf8(navn)).toString();
        rader << felt.join(u'|');
    }
    QCOMPARE(rader,
             (QStringList{QStringLiteral("Physical education|Exempt|------|--|"),
                          QStringLiteral("Mathematics|3 three|------|--|"),
                          QStringLiteral("Mathematics, oral examination|------|5 five|O|"),
                          QStringLiteral("Norwegian for pupils with Sami as first language, "
                                         "written|4 four|------|--|"),
                          QStringLiteral("Norwegian, first form, written|4 four|------|--|K1"),
                          QStringLiteral("Religion, philosophies of life and ethics (Sami "
                                         "curriculum)|5 five|------|--|")}));
}

void TestVitnemalvarianter::englishPagesAndCodes() {
    QFETCH_GLOBAL_ENGINE(engine);
    Klasse k(engine);
    // The fixture's year is 2010-2011, and the heading below names its closing year, 2011.
    const QString dump = k.dump();
    QCOMPARE(tekster(dump, QStringLiteral("lblOverskrift")).value(0),
             QStringLiteral("has in 2011 completed his/her compulsory education"));
    // The remarks print their codes, one a line; Vik has none.
    QCOMPARE(tekster(dump, QStringLiteral("memMerknad")),
             (QStringList{QStringLiteral("M12\\nM07"), QString()}));
    // No D-number: the birth date and the (empty) personal number.
    QCOMPARE(tekster(dump, QStringLiteral("Fodselsnr")),
             (QStringList{QStringLiteral("040395 12345"), QStringLiteral("301195 ")}));
    QCOMPARE(tekster(dump, QStringLiteral("OrdenKorr")),
             (QStringList{QStringLiteral("Good"), QStringLiteral("Exempted")}));
    QCOMPARE(tekster(dump, QStringLiteral("Side")).value(0), QStringLiteral("Page 1 of 1"));
    // A column title's two lines are one size, though "Exam" would fit larger than "form".
    const ReportPage side = k.dokument()->page(0);
    for (const char* tittel : {"lblStandpunkt", "lblEksamen", "lblEksform"}) {
        // The second line of a title has the first line's name with 2 added, so lblEksamen is
        // paired with lblEksamen2.
        const QString navn = QString::fromUtf8(tittel);
        QCOMPARE(side.itemsNamed(navn).value(0).font.pointSizeF(),
                 side.itemsNamed(navn + u'2').value(0).font.pointSizeF());
    }
}

// Before 2010-2011 the 9th and 8th grade absence are shown only when the office asks for it.
void TestVitnemalvarianter::absencePlaceholderInEnglish() {
    QFETCH_GLOBAL_ENGINE(engine);
    // Both the class and the pupil years move to 2009-2010, and the active year is set to match
    // before dump reads it. Changing only one of them would leave selection and stored rows in
    // different years.
    Klasse k(engine, {QStringLiteral("UPDATE Klasse SET SkoleAr = '2009-2010'"),
                      QStringLiteral("UPDATE ElevAr SET SkoleAr = '2009-2010'")});
    AktivtSkoleAr = QStringLiteral("2009-2010");
    // Leaves fravar0809 at false, which is the case under test: grades 9 and 8 print dashes in
    // place of numbers, while grade 10 keeps its stored 4 days and 5 hours.
    const QString dump = k.dump();
    QCOMPARE(tekster(dump, QStringLiteral("Fravar9")).value(0), QStringLiteral("-- days -- hours"));
    QCOMPARE(tekster(dump, QStringLiteral("Fravar8")).value(0), QStringLiteral("-- days -- hours"));
    QCOMPARE(tekster(dump, QStringLiteral("Fravar10")).value(0), QStringLiteral("4 days 5 hours"));
}

// Once the pupil year has the Sami remark and attachment columns, the remark prints and its
// item grows 7.144 mm a line (one line when empty); the attachment prints only when it has text.
void TestVitnemalvarianter::samiRemarkAndAttachment() {
    QFETCH_GLOBAL_ENGINE(engine);
    // The two columns are added along with the fixture, since the UPDATE below needs them to
    // exist. The form is TRapp_076 here, with its own fixture.
    Klasse k(engine,
             {QStringLiteral("ALTER TABLE ElevAr ADD COLUMN MerknadSamisk TEXT"),
              QStringLiteral("ALTER TABLE ElevAr ADD COLUMN MerknadVedleggSamisk TEXT")},
             QStringLiteral("TRapp_076"));
    // Only pupil year 9201 gets texts. The other pupil stays without, and so covers the empty
    // remark and the attachment that is left out.
    k.inn.db().exec(QStringLiteral("UPDATE ElevAr SET MerknadSamisk = ?, MerknadVedleggSamisk = ? "
                                   "WHERE Id = 9201"),
                    {QStringLiteral("a\nb\nc"), QStringLiteral("Mielddus")});
    const QString dump = k.dump();
    QCOMPARE(tekster(dump, QStringLiteral("memMerknad")),
             (QStringList{QStringLiteral("a\\nb\\nc"), QString()}));
    QStringList hoyder;
    // Field 4 is the rectangle, and its fourth number is the height in tenths of a millimetre.
    // Three lines give 3 × 71.44 = 214.32, printed as 214; the empty remark keeps one line, 71.44,
    // printed as 71.
    for (const QString& rect : tekster(dump, QStringLiteral("memMerknad"), 4))
        hoyder << rect.section(u' ', 3, 3);
    QCOMPARE(hoyder, (QStringList{QStringLiteral("214"), QStringLiteral("71")}));
    QCOMPARE(tekster(dump, QStringLiteral("memVedlegg")), QStringList{QStringLiteral("Mielddus")});
}
