/*
 * Checks the label reports from the choices on the dialog page to the finished layout. A Skole
 * logs in on an engine with the fixture and any extra statements and shows the report dialog; its
 * dump opens a page, sets the controls, creates the form and returns the laid-out report as text.
 * linjer then picks the lines of one field, and mottakere reduces the labels to their first lines.
 * The sheet settings are also read directly through LesEtikettark, and Postlinje is tested without
 * a database.
 */
#include "TestEtiketter.h"

#include "ReferenceFile.h"
#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestPaalogget.h"
#include "TestUtvalgskontroll.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/UDataDef.h"
#include "platform/report/ReportEngine.h"
#include "reports/Etiketter.h"
#include "reports/FRMUtskrifter.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"
#include "reports/Registrering.h"

#include <QFile>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTest>

#include <memory>

SKOLE_TEST(TestEtiketter);

using TestInnlogging::Paalogget;
using TestInnlogging::SetningerFra;

namespace {

using Valg = QList<QPair<QString, QString>>;

// Pupils in two classes and a group, guardians with and without status, one inactive.
struct Skole {
    // Filled in the member initialiser, so login and data are in place before the constructor body
    // shows the dialog.
    Paalogget inn;
    TFRM_Utskrifter* dialog = nullptr;

    // flere is run with the fixture, which lets a test change or add rows before the dialog is
    // first shown.
    Skole(ServerKind engine, const QStringList& flere = {})
        : inn(engine,
              SetningerFra(QStringLiteral("tests/reports/data/TRapp_027/fixture.sql"), flere)) {
        RegistrerRapporter();
        inn.hovedvindu().VisSkjemaTag(0);
        dialog = FRM_Utskrifter();
        dialog->FormShow();
    }

    // The laid-out labels of form `klasse` with these choices on `side`.
    QString dump(const QString& klasse, const QString& side, const Valg& valg) {
        // What goes wrong here comes back as text in place of the dump. Such text has no " | "
        // columns, so linjer finds no fields in it.
        if (!dialog->VisSide(side))
            return QStringLiteral("ingen side ") + side;
        // Controls are looked up on the page just opened and set in the order given.
        for (const auto& [navn, verdi] : valg)
            if (!SettKontroll(dialog->TN_Utvalg->currentWidget(), navn, verdi))
                return QStringLiteral("kan ikke sette ") + navn;
        // Utvalgsbilde is taken after the controls are set, so the form gets these choices. The
        // form ends with this method, and the dump must be made before that.
        const std::unique_ptr<QObject> skjema(
            OpprettRapportskjema(klasse, dialog, dialog->Utvalgsbilde()));
        Report* rapport = RapportAv(skjema.get());
        return rapport ? ReportEngine::generate(*rapport).dump() : QStringLiteral("ingen rapport");
    }
};

// Dump columns are parted by " | ". The tests use column 0 for the page, 2 for the field name, 4
// for the frame and 5 onwards for the text.
QStringList linjer(const QString& dump, const QString& navn) {
    QStringList ut;
    for (const QString& l : dump.split(u'\n'))
        if (l.section(QStringLiteral(" | "), 2, 2) == navn)
            ut << l;
    return ut;
}

// The first line of every label, in print order, "; " between them.
QString mottakere(const QString& dump) {
    QStringList ut;
    // Taking column 5 to the end keeps a text with " | " in it whole. The dump writes a line break
    // as a backslash and n, so cutting there leaves the recipient.
    for (const QString& l : linjer(dump, QStringLiteral("Felt")))
        ut << l.section(QStringLiteral(" | "), 5).section(QStringLiteral("\\n"), 0, 0);
    return ut.join(QStringLiteral("; "));
}

} // namespace

// Makes Qt Test repeat the tests for each engine row.
void TestEtiketter::initTestCase_data() {
    TestDb::addEngineRows();
}

void TestEtiketter::initTestCase() {
    RegistrerRapporter();
}

// The tests change globals such as SorterNorsk; this resets the global data after each of them.
void TestEtiketter::cleanup() {
    NullstillGlobaleData();
}

void TestEtiketter::startLabelLeavesEarlierLabelsBlank_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("boks"); // the first label's frame, tenths of a mm
    // Shipped sheet: 3 across, 63 x 30 at a pitch of 68 x 35, 5 mm from the top and left edges,
    // the text 5 mm inside the frame.
    QTest::newRow("1") << "1"
                       << "50 50 630 300";
    // Two pitches to the right in the top row: 50 + 2 x 680 = 1410.
    QTest::newRow("3: first row, right") << "3"
                                         << "1410 50 630 300";
    // Four places stay blank, one full row and one more: 50 + 680 = 730 across and 50 + 350 = 400
    // down.
    QTest::newRow("5: second row, middle") << "5"
                                           << "730 400 630 300";
    // A start below 1 must not move the labels off the sheet.
    QTest::newRow("0 is read as 1") << "0"
                                    << "50 50 630 300";
    // A sheet holds 24, so place 25 has the same frame as place 1 and only the page number
    // differs.
    QTest::newRow("25: second sheet") << "25"
                                      << "50 50 630 300";
}

void TestEtiketter::startLabelLeavesEarlierLabelsBlank() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, start);
    QFETCH(QString, boks);
    Skole s(engine);
    const QString d = s.dump(QStringLiteral("TRapp_027"), QStringLiteral("Etikett"),
                             {{QStringLiteral("txtStartEtikett"), start},
                              {QStringLiteral("cbVelgSortering6"), QStringLiteral("Navn")}});
    const QStringList bokser = linjer(d, QStringLiteral("Boks"));
    QCOMPARE(bokser.size(), 4); // one label per pupil, none for the blank ones
    // Only the first label is measured; the others follow from it.
    QCOMPARE(bokser.first().section(QStringLiteral(" | "), 4, 4), boks);
    const int side = start.toInt() > 24 ? 2 : 1; // 8 rows of 3 on a sheet
    QCOMPARE(bokser.first().section(QStringLiteral(" | "), 0, 0).toInt(), side);
    // "Aa" is read as "å": Aamot sorts after Berg and before Ås.
    QCOMPARE(mottakere(d), QStringLiteral("Ola Berg; Per Aamot; Jon Ås; Kari Ås"));
}

void TestEtiketter::guardianLabelChoices_data() {
    QTest::addColumn<QString>("foresatt1");
    QTest::addColumn<QString>("foresatt2");
    QTest::addColumn<bool>("inaktive");
    QTest::addColumn<QStringList>("forventet");
    const QString ikke = QStringLiteral("<Ikke ta med>");
    const QString elevens = QStringLiteral("Elev sin adr.");
    const QString egen = QStringLiteral("Foresatte sin adr.");
    const QString til = QStringLiteral("Foresatte til [Elev]");
    // Both parts left out must give an empty report, even with inactive guardians included.
    QTest::newRow("neither: no labels") << ikke << ikke << true << QStringList();
    // Kari and Jon share guardian 1 and address: one label; Eli Berg is inactive.
    QTest::newRow("guardian 1 at the pupil's")
        << elevens << ikke << false << QStringList{QStringLiteral("Mor Ås")};
    // With inactive guardians asked for, Eli Berg appears; the two named Ås follow Berg and are
    // ordered by first name.
    QTest::newRow("inactive shown on request")
        << egen << egen << true
        << QStringList{QStringLiteral("Eli Berg"), QStringLiteral("Far Ås"),
                       QStringLiteral("Mor Ås")};
    // One label per pupil with a guardian 1 or 2, whichever part gives it.
    QTest::newRow("to the guardians of, both")
        << til << til << true
        << QStringList{QStringLiteral("Foresatte til Ola Berg"),
                       QStringLiteral("Foresatte til Jon Ås"),
                       QStringLiteral("Foresatte til Kari Ås")};
}

void TestEtiketter::guardianLabelChoices() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, foresatt1);
    QFETCH(QString, foresatt2);
    QFETCH(bool, inaktive);
    QFETCH(QStringList, forventet);
    Skole s(engine);
    // The controls are set from text, so the flag is passed as "ja" or "nei".
    const QString d = s.dump(QStringLiteral("TRapp_029"), QStringLiteral("EtikettForesatt"),
                             {{QStringLiteral("cbEtikettForesatt1Adresse"), foresatt1},
                              {QStringLiteral("cbEtikettForesatt2Adresse"), foresatt2},
                              {QStringLiteral("chkEtikettForesatteInaktivForesatte"),
                               inaktive ? QStringLiteral("ja") : QStringLiteral("nei")}});
    QCOMPARE(mottakere(d), forventet.join(QStringLiteral("; ")));
}

// Without the "aa as å" setting guardians still sort in Norwegian order (case aside, æ, ø, å
// after z), not by code point.
void TestEtiketter::guardianLabelsInNorwegianOrder() {
    QFETCH_GLOBAL_ENGINE(engine);
    QStringList flere;
    // Counted up before use, so the ids are 9801 to 9803. One id serves as guardian, pupil and
    // pupil year, which are separate tables, and id - 9790 gives the class numbers 11 to 13.
    int id = 9800;
    for (const char* navn : {"aasen", "Ærlig", "Zahl"}) {
        ++id;
        // arg fills the lowest marker left, at all its places, so the id must come before the
        // name.
        flere << QStringLiteral("INSERT INTO Foresatt (Id, Etternavn, Fornavn, Adresse, SkoleId, "
                                "Status) VALUES (%1, '%2', 'X', 'Veien', 1, 'aktiv')")
                     .arg(id)
                     .arg(QString::fromUtf8(navn))
              << QStringLiteral("INSERT INTO Elev (Id, Etternavn, Fornavn, SkoleId, Foresatt1Id) "
                                "VALUES (%1, 'Barn', 'B', 1, %1)")
                     .arg(id)
              << QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, SkoleId, "
                                "Sluttet) VALUES (%1, %1, '2010-2011', 9001, %2, 1, FALSE)")
                     .arg(id)
                     .arg(id - 9790);
    }
    Skole s(engine, flere);
    // Switched off after the login and before the dump, where the labels are sorted.
    SorterNorsk = false;
    const QString egen = QStringLiteral("Foresatte sin adr.");
    const QString d =
        s.dump(QStringLiteral("TRapp_029"), QStringLiteral("EtikettForesatt"),
               {{QStringLiteral("cbEtikettForesatt1Adresse"), egen},
                {QStringLiteral("cbEtikettForesatt2Adresse"), QStringLiteral("<Ikke ta med>")},
                {QStringLiteral("chkEtikettForesatteInaktivForesatte"), QStringLiteral("nei")}});
    // By code point "Zahl" would come before "aasen", and "Ås" before "Ærlig". Mor Ås comes from
    // the fixture.
    QCOMPARE(mottakere(d), QStringLiteral("X aasen; X Zahl; X Ærlig; Mor Ås"));
}

void TestEtiketter::sheetComesFromTheSchoolOrTheShippedValues() {
    QFETCH_GLOBAL_ENGINE(engine);
    {
        // Changes four columns of the school's own sheet. The pitch is left alone and must still
        // read 68.
        Skole s(engine,
                {QStringLiteral("UPDATE OppsettEtikett SET AntKolonner = 2, LappHøyde = "
                                "25.5, VisRamme = FALSE, FontFet = FALSE WHERE SkoleId = 1")});
        const Etikettark ark = LesEtikettark();
        QCOMPARE(ark.kolonner, 2);
        QCOMPARE(ark.lappHoyde, 25.5);
        QVERIFY(!ark.visRamme);
        QVERIFY(!ark.fontFet);
        QCOMPARE(ark.avstandHorisontalt, 68.0);
        // Resets the globals between the two logins, as cleanup does not run until the whole test
        // is over. The block also ends the first login before the second starts.
        NullstillGlobaleData();
    }
    // A school without a sheet prints on the shipped one rather than failing.
    Skole s(engine, {QStringLiteral("DELETE FROM OppsettEtikett")});
    const Etikettark ark = LesEtikettark();
    // A default-made Etikettark carries the shipped values, so the numbers need not be repeated
    // here.
    const Etikettark levert;
    QCOMPARE(ark.kolonner, levert.kolonner);
    QCOMPARE(ark.lappBredde, levert.lappBredde);
    QVERIFY(ark.visRamme);
    // Printing must work from the same values: the frame is that of the first label on the shipped
    // sheet.
    const QString d = s.dump(QStringLiteral("TRapp_032"), QStringLiteral("EtikettPersonale"), {});
    QCOMPARE(linjer(d, QStringLiteral("Boks")).value(0).section(QStringLiteral(" | "), 4, 4),
             QStringLiteral("50 50 630 300"));
}

void TestEtiketter::postLine_data() {
    QTest::addColumn<QVariant>("postNr");
    QTest::addColumn<QVariant>("sted");
    QTest::addColumn<QString>("linje");
    // The blanks after the number are cut, so that just one stands between number and place.
    QTest::newRow("number and place")
        << QVariant(QStringLiteral("12  ")) << QVariant("Bygda") << QStringLiteral("12 Bygda");
    // Without a place the number stands alone, with no blank after it.
    QTest::newRow("unknown number")
        << QVariant(QStringLiteral("9999")) << QVariant() << QStringLiteral("9999");
    // The place is not printed without its number: the line is empty.
    QTest::newRow("no number") << QVariant() << QVariant("Bygda") << QString();
}

void TestEtiketter::postLine() {
    QFETCH(QVariant, postNr);
    QFETCH(QVariant, sted);
    QFETCH(QString, linje);
    QCOMPARE(Postlinje(postNr, sted), linje);
}
