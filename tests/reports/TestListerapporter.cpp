/*
 * Tests the list reports of the printouts dialog: class, telephone, guardian, subject choice,
 * staff and after-school lists. Most tests log on to a small school built from a reference folder,
 * set choices on a dialog page, create the report form from a snapshot of them and turn the pages
 * into a text dump. The helpers then pick items out of the dump by name and compare texts or
 * positions. Choices stay in the dialog between prints in one test, so the order of the prints
 * matters. The last test instead works through the dialog itself, with preview, PDF and printer.
 */
#include "TestListerapporter.h"

#include "ReferenceFile.h"
#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestPaalogget.h"
#include "TestProtokollhjelp.h"
#include "TestUtvalgskontroll.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Dialogs.h"
#include "reports/FRMPreview.h"
#include "reports/FRMUtskrifter.h"
#include "reports/Listerapporter.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"
#include "reports/Registrering.h"

#include <QFile>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

SKOLE_TEST(TestListerapporter);

using TestInnlogging::Paalogget;
using TestInnlogging::SetningerFra;

namespace {

using Valg = QList<QPair<QString, QString>>;

// A logged-on printouts dialog over a small school: the rows of a reference folder and more.
struct Skole {
    // Declared before the dialog pointer and initialized first: the constructor body needs the
    // database and the logon. The dialog is only pointed to and is not deleted by this struct.
    Paalogget inn;
    TFRM_Utskrifter* dialog = nullptr;

    Skole(ServerKind engine, const QString& mappe, const QStringList& flere = {})
        : inn(engine,
              SetningerFra(QStringLiteral("tests/reports/data/%1/fixture.sql").arg(mappe), flere)) {
        RegistrerRapporter();
        // The main window is sent to the form with tag 0 before the dialog is fetched, and
        // FormShow is then called directly so that its pages are ready for choices.
        inn.hovedvindu().VisSkjemaTag(0);
        dialog = FRM_Utskrifter();
        dialog->FormShow();
    }

    // The page dump of report `id` with these choices on its page.
    QString dump(int id, const QString& side, const Valg& valg) {
        // A failed step comes back as a plain sentence in place of a dump, since a helper that
        // returns a value cannot use QVERIFY. The sentence has no item columns, so comparisons
        // with expected texts fail and show an empty list.
        if (!dialog->VisSide(side))
            return QStringLiteral("ingen side ") + side;
        // Choices are set in the order given, and nothing is put back afterwards. A later print in
        // the same test inherits them and must itself send \"nei\" or \"<Alle>\" to undo one.
        for (const auto& [navn, verdi] : valg)
            if (!SettKontroll(dialog->TN_Utvalg->currentWidget(), navn, verdi))
                return QStringLiteral("kan ikke sette ") + navn;
        // The snapshot is taken only after the last choice is in place.
        return dump(id, dialog->Utvalgsbilde());
    }
    QString dump(int id, const Utvalg& utvalg) {
        // The form is owned here and the report is reached through it, so the pages are turned
        // into text before the form goes away on return.
        const std::unique_ptr<QObject> skjema(
            OpprettRapportskjema(Rapportklasse(id), dialog, utvalg));
        Report* rapport = RapportAv(skjema.get());
        if (!rapport)
            return QStringLiteral("ingen rapport");
        // A fixed print time keeps any printed date or time in the dump the same from run to run.
        rapport->setPrintTime(QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
        return Protokolltest::kontrollertDump(ReportEngine::generate(*rapport));
    }
};

// The dump's lines of the items named `navn`: "page | band | item | kind | rect | text".
QStringList linjer(const QString& dump, const QString& navn) {
    QStringList ut;
    for (const QString& l : dump.split(u'\n'))
        if (l.section(QStringLiteral(" | "), 2, 2) == navn)
            ut << l;
    return ut;
}

QStringList tekster(const QString& dump, const QString& navn) {
    QStringList ut;
    for (const QString& l : linjer(dump, navn))
        ut << l.section(QStringLiteral(" | "), 5);
    return ut;
}

// Left edge of the first item named `navn`, in tenths of a millimetre.
int venstre(const QString& dump, const QString& navn) {
    const QStringList l = linjer(dump, navn);
    // The fifth part is the rectangle and its first number the left edge. -1 means that the item
    // is not in the dump, which the staff list table uses as an expected value.
    return l.isEmpty() ? -1
                       : l.first().section(QStringLiteral(" | "), 4, 4).section(u' ', 0, 0).toInt();
}

// Width of the first item named `navn`, in tenths of a millimetre.
int bredde(const QString& dump, const QString& navn) {
    const QStringList l = linjer(dump, navn);
    // The third number of the rectangle is the width; -1 again means not printed.
    return l.isEmpty() ? -1
                       : l.first().section(QStringLiteral(" | "), 4, 4).section(u' ', 2, 2).toInt();
}

// Name of the dialog page that holds the choices of report 1.
const QString kListe1 = QStringLiteral("Klasseliste");
const QString kMappe = QStringLiteral("TRapp_001");
// A third pupil in 9A whose name starts with "Aa".
const QStringList kAasen{
    QStringLiteral("INSERT INTO Elev (Id, Etternavn, Fornavn, Kjonn) VALUES (9110, 'Aasen', "
                   "'Ada', 'J')"),
    QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, SkoleId) VALUES "
                   "(9210, 9110, '2010-2011', 9004, 3, 1)"),
    QStringLiteral("INSERT INTO Klasse (Id, SkoleId, SkoleAr, KlasseTrinn, KlasseNavn) VALUES "
                   "(9005, 1, '2010-2011', 7, '7E')")};

} // namespace

// Every check runs on SQLite and, when configured, PostgreSQL.
void TestListerapporter::initTestCase_data() {
    TestDb::addEngineRows();
}

void TestListerapporter::initTestCase() {
    RegistrerRapporter();
}

// The tests change the sort setting, school type, written form, school year and school name. These
// are globals, so they are reset after each data row.
void TestListerapporter::cleanup() {
    NullstillGlobaleData();
}

// Prints report 1 three times from one dialog: all classes with Norwegian sorting, the same
// without it, and then 10A alone as a public list.
void TestListerapporter::classListPagesCountsAndOrder() {
    QFETCH_GLOBAL_ENGINE(engine);
    // kAasen gives 9A its third pupil and adds 7E, a class without pupils.
    Skole s(engine, kMappe, kAasen);
    const Valg alle{{QStringLiteral("cbVelgKlasse8"), QStringLiteral("<Alle>")},
                    {QStringLiteral("cbVelgSortering"), QStringLiteral("Navn")},
                    {QStringLiteral("chkAntallKjonn"), QStringLiteral("ja")}};
    // With the setting on, Aa counts as Å, the last letter, so Aasen stands after Zahl. With it
    // off further down, she comes before Abel.
    SorterNorsk = true;
    QString d = s.dump(1, kListe1, alle);
    // Level, name, id; 8C (every pupil left) and 7E (no pupils) print no page.
    QCOMPARE(tekster(d, QStringLiteral("KlasseNavn")), QStringList({"9A", "9B", "10A"}));
    // One entry per printed class, in the order of the names above: 9A has two boys and one girl,
    // 10A one of each and one unknown.
    QCOMPARE(tekster(d, QStringLiteral("Gutter")), QStringList({"2", "0", "1"}));
    QCOMPARE(tekster(d, QStringLiteral("Jenter")), QStringList({"1", "1", "1"}));
    QCOMPARE(tekster(d, QStringLiteral("Ukjent")), QStringList({"0", "0", "1"}));
    // The first three names are the page of 9A, as that class is printed first and has three
    // pupils.
    QCOMPARE(tekster(d, QStringLiteral("Navn")).mid(0, 3),
             QStringList({"Abel, Bo", "Zahl, Tor", "Aasen, Ada"}));
    // Contact teachers of the class only, staff who left not named.
    QCOMPARE(tekster(d, QStringLiteral("Kontaktlerere")), QStringList({"", "", "Anne Lid"}));
    // Unticked columns are not printed.
    QVERIFY(linjer(d, QStringLiteral("Fodt")).isEmpty());
    QVERIFY(linjer(d, QStringLiteral("lblInitialer")).isEmpty());
    // Changed while the dialog is open, so the report has to read the setting at print time and
    // not when the dialog was made.
    SorterNorsk = false;
    d = s.dump(1, kListe1, alle);
    QCOMPARE(tekster(d, QStringLiteral("Navn")).mid(0, 3),
             QStringList({"Aasen, Ada", "Abel, Bo", "Zahl, Tor"}));
    // The public-list filter leaves Aasen Per out of the rows and the counts.
    d = s.dump(1, kListe1,
               {{QStringLiteral("cbVelgKlasse8"), QStringLiteral("10A")},
                {QStringLiteral("chkKl1OffListe"), QStringLiteral("ja")},
                {QStringLiteral("chkMalform2"), QStringLiteral("ja")}});
    // The pupil counted as unknown in 10A above is the one filtered out: the count drops from 1 to
    // 0 and the rows from three to two.
    QCOMPARE(tekster(d, QStringLiteral("Ukjent")), QStringList({"0"}));
    QCOMPARE(tekster(d, QStringLiteral("Navn")).size(), 2);
    // A pupil year without a written form shows the school's.
    QCOMPARE(tekster(d, QStringLiteral("ElevMalform")).size(), 2);
    QVERIFY(tekster(d, QStringLiteral("ElevMalform")).contains(QStringLiteral("NN")));
}

// School type BA replaces the school words in title and headings (child list, staff, department),
// and the written form NN gives the Nynorsk spelling. Both must work together in one print.
void TestListerapporter::classListKindergartenNynorsk() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine, kMappe);
    // Set after the dialog has been shown but before the print, so the headings have to come from
    // the current values.
    AktivSkoleType = QStringLiteral("BA");
    AktivMalform = QStringLiteral("NN");
    const QString d = s.dump(1, kListe1,
                             {{QStringLiteral("cbVelgKlasse8"), QStringLiteral("10A")},
                              {QStringLiteral("chkKontaktlerer"), QStringLiteral("ja")},
                              {QStringLiteral("chkAntallKjonn"), QStringLiteral("ja")}});
    QCOMPARE(tekster(d, QStringLiteral("lblTittel")), QStringList{"Barneliste 2010-2011"});
    QCOMPARE(tekster(d, QStringLiteral("lblKontaktlerer")), QStringList{"Personale:"});
    QCOMPARE(tekster(d, QStringLiteral("lblKlasse")), QStringList{"Avdeling:"});
    QCOMPARE(tekster(d, QStringLiteral("lblNavn")), QStringList{"Namn"});
    QCOMPARE(tekster(d, QStringLiteral("lblTermin")), QStringList{"Haust"});
    QCOMPARE(tekster(d, QStringLiteral("lblGutter")), QStringList{"Antal Gutar:"});
    QVERIFY(linjer(d, QStringLiteral("Initialer")).isEmpty()); // no "KL" in kindergartens
    // 84 keeps no term in its title there.
    const QString d84 = s.dump(84, QStringLiteral("VelgKlasseSorter2"),
                               {{QStringLiteral("cbVelgKlasse14"), QStringLiteral("10A")}});
    QCOMPARE(tekster(d84, QStringLiteral("lblTittel")), QStringList{"Barneliste 2010-2011"});
    QCOMPARE(tekster(d84, QStringLiteral("lblGutter")), QStringList{"Gutar:"});
}

// Reports 44 and 83 share a dialog page. Their lines for a second guardian must hide an inactive
// guardian's details without losing the line itself.
void TestListerapporter::guardianLinesAndNextOfKin() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine, kMappe);
    const QString side = QStringLiteral("VelgKlasseSorter");
    const Valg klasse{{QStringLiteral("cbVelgKlasse13"), QStringLiteral("10A")},
                      {QStringLiteral("cbVelgSortering7"), QStringLiteral("Nr")}};
    QString d = s.dump(44, side, klasse);
    // Nr order: Ås Kari (1), Aasen Per (2), Berg Ola (3).
    QCOMPARE(tekster(d, QStringLiteral("Navn")),
             QStringList({"Ås, Kari", "Aasen, Per", "Berg, Ola"}));
    // Kari's second guardian is inactive: empty; Per has nothing for a second line.
    QCOMPARE(tekster(d, QStringLiteral("F2Navn")), QStringList({"", "Dahl Dag"}));
    QCOMPARE(tekster(d, QStringLiteral("F2Dag")), QStringList({"", ""}));
    QCOMPARE(tekster(d, QStringLiteral("Telefon")), QStringList({"555", ""}));
    // Only public next of kin.
    QCOMPARE(tekster(d, QStringLiteral("ParorendeVerdi")), QStringList{"Tante Tove"});
    d = s.dump(44, side,
               klasse + Valg{{QStringLiteral("chkKl3InaktivForesatte"), QStringLiteral("ja")},
                             {QStringLiteral("chkKl3Parorende"), QStringLiteral("ja")}});
    // With inactive guardians allowed, the empty entry from the first print becomes Ås Liv with
    // day number 333. The number of lines stays at two.
    QCOMPARE(tekster(d, QStringLiteral("F2Navn")), QStringList({"Ås Liv", "Dahl Dag"}));
    QCOMPARE(tekster(d, QStringLiteral("F2Dag")), QStringList({"333", ""}));
    // Ticking chkKl3Parorende takes the next of kin away; the first print, without the tick, had
    // them.
    QVERIFY(linjer(d, QStringLiteral("ParorendeVerdi")).isEmpty());
    // 83 follows the same rule and blanks the inactive guardian's e-mail too.
    d = s.dump(83, side,
               klasse + Valg{{QStringLiteral("chkKl3InaktivForesatte"), QStringLiteral("nei")}});
    // The box was ticked for the print above and is still on the shared page, so the \"nei\" is
    // needed to get the hiding back. Both entries are then empty.
    QCOMPARE(tekster(d, QStringLiteral("F2Epost")), QStringList({"", ""}));
    QCOMPARE(tekster(d, QStringLiteral("Epost")), QStringList({"kari@as.no", ""}));
}

// Prints report 45 upright and then in landscape with mobile numbers, and ends with report 84 from
// the same page.
void TestListerapporter::landscapeAndGuardianTelephone() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine, kMappe);
    const QString side = QStringLiteral("VelgKlasseSorter2");
    const Valg klasse{{QStringLiteral("cbVelgKlasse14"), QStringLiteral("10A")},
                      {QStringLiteral("cbVelgSortering9"), QStringLiteral("Nr")}};
    QString d = s.dump(45, side, klasse);
    QCOMPARE(venstre(d, QStringLiteral("Navn")), 219); // 15 mm margin + 6.9 mm
    // Day " / " evening when both exist, else the one there is; guardian 2 of Kari is
    // inactive and prints no line, and Per has no guardian 2.
    QCOMPARE(tekster(d, QStringLiteral("F1Tlf")), QStringList({"111 / 222", "", "111 / 222"}));
    // One entry only: here a second guardian who is hidden or missing gives no item, unlike report
    // 44, which keeps an empty name for the hidden one.
    QCOMPARE(tekster(d, QStringLiteral("F2Tlf")), QStringList{"444"});
    QCOMPARE(tekster(d, QStringLiteral("F1Post")), QStringList({"(0150)", "", "(0150)"}));
    d = s.dump(45, side,
               klasse + Valg{{QStringLiteral("chkLiggende5"), QStringLiteral("ja")},
                             {QStringLiteral("chkForesattMobil"), QStringLiteral("ja")},
                             {QStringLiteral("chkKL4SkjulPostNr"), QStringLiteral("ja")}});
    // Landscape leaves the name column at 21.9 mm; the guardian's name is checked separately at
    // 108.1 mm.
    QCOMPARE(venstre(d, QStringLiteral("Navn")), 219);
    QCOMPARE(venstre(d, QStringLiteral("F1Navn")), 1081);
    QCOMPARE(tekster(d, QStringLiteral("lblF1Tlf")), QStringList{"Mobil"});
    // The mobile number replaces the day and evening pair, and a pupil without one still gets an
    // empty entry.
    QCOMPARE(tekster(d, QStringLiteral("F1Tlf")), QStringList({"900", "", "900"}));
    // Hiding the postal code removes the item altogether; in the first print it was there, with an
    // empty text for Per.
    QVERIFY(linjer(d, QStringLiteral("F1Post")).isEmpty());
    d = s.dump(84, side, klasse);
    // The title ends in a comma because the class name follows as an item of its own,
    // KlasseTittel. That is also why no lblKlasse may be printed.
    QCOMPARE(tekster(d, QStringLiteral("lblTittel")), QStringList{"Klasseliste 2010-2011, Høst,"});
    QCOMPARE(tekster(d, QStringLiteral("KlasseTittel")), QStringList{"10A"});
    QVERIFY(linjer(d, QStringLiteral("lblKlasse")).isEmpty());
}

// Goes through reports 31, 71 and 81, where a ticked or unticked option changes the place of other
// columns or what they contain.
void TestListerapporter::memberOptionsMoveAndSwapColumns() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine, kMappe);
    // 31: post place or "<Ukjent>"; without birth date and telephone the columns close up.
    QString d = s.dump(31, QStringLiteral("Klasseliste2"),
                       {{QStringLiteral("cbVelgKlasse9"), QStringLiteral("10A")},
                        {QStringLiteral("cbVelgSortering5"), QStringLiteral("Nr")},
                        {QStringLiteral("chkKL2PostNr"), QStringLiteral("ja")}});
    // value(0) gives an empty string when the list is empty, so a missing item fails the
    // comparison instead of reading outside the list.
    QCOMPARE(tekster(d, QStringLiteral("PostNrSted")).value(0), QStringLiteral("9999 <Ukjent>"));
    // The closed-up layout. When the birth date is ticked below, the name moves from 270 to 480,
    // which is 21 mm further right.
    QCOMPARE(venstre(d, QStringLiteral("Navn")), 270);
    QCOMPARE(venstre(d, QStringLiteral("PostNrSted")), 1330);
    QCOMPARE(tekster(d, QStringLiteral("lblUkjent")), QStringList{"Ukjent:"});
    // Only the boxes that change are named; class and sorting are still set on the page from the
    // print above.
    d = s.dump(31, QStringLiteral("Klasseliste2"),
               {{QStringLiteral("chkFodselsdato2"), QStringLiteral("ja")},
                {QStringLiteral("chkTelefon"), QStringLiteral("ja")}});
    QCOMPARE(venstre(d, QStringLiteral("Navn")), 480);
    QCOMPARE(tekster(d, QStringLiteral("Telefon")).value(0), QStringLiteral("555"));
    // 71: evening numbers instead of day numbers; no telephone widens the name.
    d = s.dump(71, QStringLiteral("VelgKlasseSorter3"),
               {{QStringLiteral("cbVelgKlasse15"), QStringLiteral("10A")},
                {QStringLiteral("chkKl5TlfPrivat"), QStringLiteral("ja")},
                {QStringLiteral("chkKL5SkjulTlf"), QStringLiteral("ja")},
                {QStringLiteral("chkVisPersNr"), QStringLiteral("ja")}});
    QCOMPARE(tekster(d, QStringLiteral("lblF1Dag")), QStringList{"Tlf, priv"});
    // 222 is an evening number. Finding it under F1Dag shows that the values change along with the
    // heading.
    QVERIFY(tekster(d, QStringLiteral("F1Dag")).contains(QStringLiteral("222")));
    QVERIFY(linjer(d, QStringLiteral("Telefon")).isEmpty());
    QCOMPARE(venstre(d, QStringLiteral("PNr")), 995); // 20 mm margin + 59.5 + 20
    // 81: contact teachers by initials; the kindergarten title.
    d = s.dump(81, QStringLiteral("VelgKlasseSorter"),
               {{QStringLiteral("cbVelgKlasse13"), QStringLiteral("10A")}});
    // Anne Lid is the contact teacher of 10A, and this list has her initials where report 1 prints
    // the full name.
    QCOMPARE(tekster(d, QStringLiteral("Kontaktlerere")), QStringList{"AL"});
    QCOMPARE(tekster(d, QStringLiteral("lblTittel")), QStringList{"Telefonliste 2010-2011"});
    // With school type SF only the title is checked. The empty list of choices keeps 10A from the
    // print above.
    AktivSkoleType = QStringLiteral("SF");
    d = s.dump(81, QStringLiteral("VelgKlasseSorter"), {});
    QCOMPARE(tekster(d, QStringLiteral("lblTittel")), QStringList{"Telefonliste, barn 2010-2011"});
}

// Covers two ways of getting no pupils: a class without any, and a school year without classes.
// Headings must still be printed in both.
void TestListerapporter::emptySelectionGivesHeadingsOnly() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine, kMappe, kAasen);
    // The characters & and < must come out as typed. A step that read the name as markup would
    // change it or lose the word in angle brackets.
    AktivtSkolenavn = QStringLiteral("Berg & <Sønn> skole");
    // 7E comes from kAasen and has no pupils. When 7E is chosen, report 1 still gives a page with
    // headings, though it skips empty classes when printing <Alle>.
    const QString d = s.dump(1, kListe1, {{QStringLiteral("cbVelgKlasse8"), QStringLiteral("7E")}});
    QCOMPARE(tekster(d, QStringLiteral("lblSkolenavn")), QStringList{"Berg & <Sønn> skole"});
    QCOMPARE(tekster(d, QStringLiteral("lblTittel")), QStringList{"Klasseliste 2010-2011"});
    QVERIFY(linjer(d, QStringLiteral("Navn")).isEmpty());
    // A school year without classes: every list gives its title and no rows.
    AktivtSkoleAr = QStringLiteral("2031-2032");
    // Pairs a report id with the dialog page it takes its choices from. No choices are set, so
    // only the school year decides that the lists are empty.
    for (const auto& [id, side] :
         {std::pair{72, "VelgKlasseForesatte"}, std::pair{57, "VelgKlasseTrinnKlasse"},
          std::pair{86, "Valgfag"}, std::pair{44, "VelgKlasseSorter"}, std::pair{26, "ElevTall"},
          std::pair{63, "VelgKlasseTrinnKlasse"}}) {
        const QString tom = s.dump(id, QString::fromUtf8(side), {});
        // Makes sure that there is a page at all. An error sentence from the helper has no Navn
        // items either and would pass the last check of the loop.
        QVERIFY2(tom.startsWith(QStringLiteral("page 1")), qPrintable(tom));
        QCOMPARE(tekster(tom, QStringLiteral("lblSkolenavn")), QStringList{"Berg & <Sønn> skole"});
        QVERIFY(linjer(tom, QStringLiteral("Navn")).isEmpty());
    }
}

// Without the "aa as å" setting guardians still sort in Norwegian order (case aside, æ, ø, å
// after z), not by code point.
void TestListerapporter::guardianListInNorwegianOrder() {
    QFETCH_GLOBAL_ENGINE(engine);
    QStringList flere;
    int id = 9700;
    // One lower-case name and two that begin with Norwegian letters, in an order that is not the
    // sorted one, so the list cannot come out right by insertion order.
    for (const char* navn : {"aasen", "Ærlig", "Zahl", "Øen"}) {
        ++id;
        // One id serves as guardian, pupil and pupil year, since arg replaces each %1 in a text.
        // The ids run from 9701 to 9704 and id - 9690 gives the class numbers 11 to 14.
        flere << QStringLiteral("INSERT INTO Foresatt (Id, Etternavn, Fornavn, Status, SkoleId) "
                                "VALUES (%1, '%2', 'X', 'aktiv', 1)")
                     .arg(id)
                     .arg(QString::fromUtf8(navn))
              << QStringLiteral("INSERT INTO Elev (Id, Etternavn, Fornavn, SkoleId, Foresatt1Id) "
                                "VALUES (%1, 'Barn', 'B', 1, %1)")
                     .arg(id)
              << QStringLiteral("INSERT INTO ElevAr (Id, ElevId, SkoleAr, KlasseId, Nr, SkoleId) "
                                "VALUES (%1, %1, '2010-2011', 9002, %2, 1)")
                     .arg(id)
                     .arg(id - 9690);
    }
    Skole s(engine, QStringLiteral("TRapp_072"), flere);
    // Aamot and aasen must now stand first, sorted as a double a.
    SorterNorsk = false;
    const QString d = s.dump(72, QStringLiteral("VelgKlasseForesatte"),
                             {{QStringLiteral("chkVisForesatt2"), QStringLiteral("nei")}});
    // By code point, the lower-case aasen would land after Zahl, because small letters follow all
    // capitals there. Here case is ignored and Ærlig and Øen follow Zahl in alphabetical order.
    QCOMPARE(tekster(d, QStringLiteral("ForesattNavn")),
             QStringList({"Aamot, Gro", "aasen, X", "Berg, Hans", "Dahl, Dag", "Gruppe, Geir",
                          "Zahl, X", "Ærlig, X", "Øen, X"}));
}

// Prints report 72 over and over from one dialog, each time with a few choices changed. Boxes from
// the print before are therefore switched back by name where they would disturb the next.
void TestListerapporter::guardianListSlotsYearsClassAndGroup() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine, QStringLiteral("TRapp_072"));
    const QString side = QStringLiteral("VelgKlasseForesatte");
    const QString navn = QStringLiteral("ForesattNavn");
    // Berg Hans is guardian 1 of Kari and guardian 2 of Ola: once, with both children.
    QString d = s.dump(72, side, {});
    // The list has one line per guardian, not one per link to a pupil, so two children must not
    // give Hans two lines.
    QCOMPARE(tekster(d, navn).count(QStringLiteral("Berg, Hans")), 1);
    // Hans is the first guardian in the list, so the first two children are his; Berg comes before
    // Ås.
    QCOMPARE(tekster(d, QStringLiteral("Barn")).mid(0, 2), QStringList({"Berg, Ola", "Ås, Kari"}));
    // One slot only.
    d = s.dump(72, side, {{QStringLiteral("chkVisForesatt2"), QStringLiteral("nei")}});
    // Aamot stands last here, sorted as Å, since this test leaves the sort setting alone. The test
    // above switches it off and gets her first.
    QCOMPARE(tekster(d, navn),
             QStringList({"Berg, Hans", "Dahl, Dag", "Gruppe, Geir", "Aamot, Gro"}));
    d = s.dump(72, side,
               {{QStringLiteral("chkVisForesatt2"), QStringLiteral("ja")},
                {QStringLiteral("chkVisForesatt1"), QStringLiteral("nei")},
                {QStringLiteral("chkForesatteInaktiveForesatte"), QStringLiteral("ja")}});
    // Only second guardians, the inactive included: Hans appears through Ola, and Liv through
    // Kari. Dag is gone, as he was listed through the first slot.
    QCOMPARE(tekster(d, navn), QStringList({"Berg, Hans", "Ås, Liv"}));
    // A class: its pupils' guardians, their children in other classes named too.
    d = s.dump(72, side,
               {{QStringLiteral("chkVisForesatt1"), QStringLiteral("ja")},
                {QStringLiteral("chkForesatteInaktiveForesatte"), QStringLiteral("nei")},
                {QStringLiteral("cbVelgKlasse16"), QStringLiteral("10A")}});
    // Dag, Geir and Gro disappear, as none of them has a pupil in 10A.
    QCOMPARE(tekster(d, navn), QStringList{"Berg, Hans"});
    QCOMPARE(tekster(d, QStringLiteral("Klasse")), QStringList{"10A"});
    QCOMPARE(tekster(d, QStringLiteral("Barn")), QStringList({"Berg, Ola", "Ås, Kari"}));
    // A group: its member guardian without a child in it, and guardians of its pupils.
    d = s.dump(72, side,
               {{QStringLiteral("cbVelgKlasse16"), QStringLiteral("<Alle>")},
                {QStringLiteral("cbVelgGruppeForesatt"), QStringLiteral("Korps")}});
    // The group replaces the class as the filter, so the class is first set back to <Alle>. Geir
    // is the member without a child in the group.
    QCOMPARE(tekster(d, navn), QStringList({"Berg, Hans", "Gruppe, Geir"}));
    // Every year: no year in the title, former pupils' guardians too.
    d = s.dump(72, side,
               {{QStringLiteral("cbVelgGruppeForesatt"), QStringLiteral("<Alle>")},
                {QStringLiteral("chkVisAlleSkolear"), QStringLiteral("ja")}});
    QCOMPARE(tekster(d, QStringLiteral("lblTittel")), QStringList{"Foresatteliste"});
    QVERIFY(tekster(d, navn).contains(QStringLiteral("Tidligere, Tone")));
    // The Klasse item is left out when the list covers every school year.
    QVERIFY(linjer(d, QStringLiteral("Klasse")).isEmpty());
    AktivMalform = QStringLiteral("NN");
    // No choices are given, yet the title has no year: the tick for every year remains from the
    // print above, and only the written form is new.
    d = s.dump(72, side, {});
    QCOMPARE(tekster(d, QStringLiteral("lblTittel")), QStringList{"Føresatteliste"});
    QCOMPARE(tekster(d, QStringLiteral("lblBarn")), QStringList{"Føresett til"});
}

// Reports 86 and 24 group pupils by chosen subject, while 57, 68 and 85 give a page per class with
// the choice as a column. The test prints both kinds and then repeats some of the headings in
// Nynorsk.
void TestListerapporter::subjectChoiceListsByClassAndByValue() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine, QStringLiteral("TRapp_068"));
    const QString gruppe = QStringLiteral("Valgfag");
    // One group per value, alphabetical; Ida's course is for the spring term only.
    QString d = s.dump(86, gruppe, {});
    QCOMPARE(tekster(d, QStringLiteral("Fag")),
             QStringList({"Design", "Fysisk aktivitet", "Sal og scene"}));
    QVERIFY(!tekster(d, QStringLiteral("Navn")).contains(QStringLiteral("Lie, Ida")));
    // A chosen class decides alone; one value only.
    // (the dialog offers only classes of the chosen level, so the snapshot is made here)
    d = s.dump(86, Utvalg::Bygger(gruppe, AktivtSkoleAr, AktivTermin, Malform::Bokmal)
                       .valg(QStringLiteral("cbVelgKlasseTrinn15"), 9, QStringLiteral("9"), {})
                       .valg(QStringLiteral("cbVelgKlasse19"), 1, QStringLiteral("10A"), 9001)
                       .valg(QStringLiteral("cbVelgValgfag"), 3, QStringLiteral("Sal og scene"), {})
                       .bygg());
    // The snapshot asks for level 9 and for class 10A, which contradict each other. Kari in 10A is
    // printed, so the class wins and the level is ignored.
    QCOMPARE(tekster(d, QStringLiteral("Navn")), QStringList{"Ås, Kari"});
    QCOMPARE(tekster(d, QStringLiteral("UtvalgKlasse")), QStringList{"10A"});
    d = s.dump(24, QStringLiteral("Tilvalgsfag"),
               {{QStringLiteral("cbVelgKlasseTrinn2"), QStringLiteral("10")},
                {QStringLiteral("cbVelgKlasse"), QStringLiteral("<Alle>")},
                {QStringLiteral("cbVelgTilvalgsfag"), QStringLiteral("<Alle>")}});
    // Without a chosen value, level 10 gives one group per subject, in alphabetical order.
    QCOMPARE(tekster(d, QStringLiteral("Fag")), QStringList({"Data", "Drama"}));
    // Class lists: a page per class, the choice as a column; class and level both apply.
    const QString klasse = QStringLiteral("VelgKlasseTrinnKlasse");
    d = s.dump(57, klasse, {});
    QCOMPARE(tekster(d, QStringLiteral("KlasseNavn")), QStringList({"10A", "10B"}));
    // One entry per page, following the classes: Drama belongs to 10A and Data to 10B. Subjects
    // are not sorted here as they are in the grouped lists.
    QCOMPARE(tekster(d, QStringLiteral("Fag")), QStringList({"Drama", "Data"}));
    // The class without a room keeps an empty item, and so does the one without a contact teacher,
    // so the entries still match the classes by position.
    QCOMPARE(tekster(d, QStringLiteral("Rom")), QStringList({"Rom A", ""}));
    QCOMPARE(tekster(d, QStringLiteral("Kontaktlerere")), QStringList({"", "Anne Lid"}));
    QCOMPARE(tekster(d, QStringLiteral("lblFag")), QStringList({"Tilvalgsfag", "Tilvalgsfag"}));
    d = s.dump(68, klasse,
               {{QStringLiteral("cbVelgKlasseTrinn7"), QStringLiteral("9")},
                {QStringLiteral("cbVelgKlasse6"), QStringLiteral("9B")}});
    // Level 9 and class 9B are both applied in this list, unlike report 86.
    QCOMPARE(tekster(d, QStringLiteral("Navn")), QStringList{"Dahl, Eva"});
    AktivMalform = QStringLiteral("NN");
    d = s.dump(85, klasse, {});
    QCOMPARE(tekster(d, QStringLiteral("lblTittel")).value(0),
             QStringLiteral("Klasseliste med valfag 2010-2011"));
    QCOMPARE(tekster(d, QStringLiteral("lblFag")).value(0), QStringLiteral("Valfag"));
    QCOMPARE(tekster(d, QStringLiteral("lblNavn")).value(0), QStringLiteral("Namn"));
    // The class is set back to <Alle> on the page, so the Nynorsk headings are checked on the
    // unrestricted list.
    d = s.dump(86, gruppe, {{QStringLiteral("cbVelgKlasse19"), QStringLiteral("<Alle>")}});
    QCOMPARE(tekster(d, QStringLiteral("lblTittel")), QStringList{"Elevar med valfag"});
    QCOMPARE(tekster(d, QStringLiteral("lblKolonne1")), QStringList{"Valfag"});
    QCOMPARE(tekster(d, QStringLiteral("lblKolonne3")), QStringList{"Namn"});
}

// The initials move next to the name or into the first free place to the right, and the telephone
// and e-mail memo takes the room the unchosen columns leave, without running under the initials.
void TestListerapporter::staffListClosesGapsOfUnchosenColumns_data() {
    QTest::addColumn<QString>("valgt"); // I initials, A address, T telephone, F birth date, K code
    QTest::addColumn<int>("initialer"); // left of the initials, tenths of a mm on the paper
    QTest::addColumn<int>("tlfVenstre");
    QTest::addColumn<int>("tlfBredde");
    // The memo starts at 1100 and ends at 1100 + 394 = 1494, leaving the columns to its right
    // untouched. The initials stand at 602, next to the name.
    QTest::newRow("every column") << "IATFK" << 602 << 1100 << 394;
    // With birth date and code gone, the initials move to 1502, just to the right of the memo's
    // end at 1494, so the memo keeps its width.
    QTest::newRow("no birth date or code") << "IAT" << 1502 << 1100 << 394;
    // Nothing stands to the right of the memo now, so it grows from 394 to 778. The -1 says that
    // no initials are printed.
    QTest::newRow("no initials, birth date or code") << "AT" << -1 << 1100 << 778;
    // The memo moves left into the room of the address but keeps its right edge: 774 + 720 = 1494,
    // as with all columns.
    QTest::newRow("no address") << "ITFK" << 624 << 774 << 720;
    QTest::newRow("telephone and code") << "TK" << -1 << 724 << 963;
    // The initials take the place at 1100 where the memo would have started.
    QTest::newRow("no telephone") << "IAFK" << 1100 << -1 << -1;
    // Only the code is missing, so the initials go further right, to 1703, and leave the birth
    // date where it is.
    QTest::newRow("no code") << "IATF" << 1703 << 1100 << 394;
}

void TestListerapporter::staffListClosesGapsOfUnchosenColumns() {
    QFETCH_GLOBAL_ENGINE(engine);
    QFETCH(QString, valgt);
    Skole s(engine, QStringLiteral("TRapp_002"));
    // Gives an answer for each box, \"nei\" included, so the result does not depend on what the
    // dialog ticks by itself.
    auto ja = [&](char c) {
        return valgt.contains(QChar(c)) ? QStringLiteral("ja") : QStringLiteral("nei");
    };
    const QString d = s.dump(2, QStringLiteral("Personalliste"),
                             {{QStringLiteral("chkPersonalInitialer"), ja('I')},
                              {QStringLiteral("chkPersonalAdresse"), ja('A')},
                              {QStringLiteral("chkPersonalTlfEpost"), ja('T')},
                              {QStringLiteral("chkPersonalFodt"), ja('F')},
                              {QStringLiteral("chkPersonalKode"), ja('K')}});
    // QTEST compares with the named column of the current data row. The heading is measured here,
    // the value item below.
    QTEST(venstre(d, QStringLiteral("lblInitialer")), "initialer");
    QTEST(venstre(d, QStringLiteral("TlfEpost")), "tlfVenstre");
    QTEST(bredde(d, QStringLiteral("TlfEpost")), "tlfBredde");
    // The name ends before the initials wherever they stand.
    const int navn = venstre(d, QStringLiteral("Navn")) + bredde(d, QStringLiteral("Navn"));
    const int init = venstre(d, QStringLiteral("Initialer"));
    // A negative position means that there are no initials to collide with. Otherwise they must
    // start at or after the right edge of the name; the whole dump is shown on failure.
    QVERIFY2(init < 0 || init >= navn, qPrintable(d));
}

// Checks the limit on both sides: a place that ended yesterday is left out, one that ends today is
// still on the list.
void TestListerapporter::afterSchoolPlaceEndingTodayIsStillInvoiced() {
    QFETCH_GLOBAL_ENGINE(engine);
    // The dates are counted from the real current date, as a fixed one would soon fall on the
    // wrong side of the limit.
    const QDate idag = QDate::currentDate();
    const QString slutt = QStringLiteral("UPDATE ElevAr SET SFOSlutt = '%1' WHERE Id = %2");
    // Pupil year 9202 gets yesterday and 9203 gets today as the last day; other pupils keep what
    // the fixture gives them.
    Skole s(engine, QStringLiteral("TRapp_063"),
            {slutt.arg(idag.addDays(-1).toString(Qt::ISODate)).arg(9202),
             slutt.arg(idag.toString(Qt::ISODate)).arg(9203)});
    const QString d = s.dump(63, QStringLiteral("VelgKlasseTrinnKlasse"), {});
    QCOMPARE(tekster(d, QStringLiteral("Navn")), (QStringList{"Aamot, Per", "Ås, Kari"}));
    // The first end date printed is today's, which shows that the row was kept with its date and
    // not because the date was missing.
    QCOMPARE(tekster(d, QStringLiteral("SFOSlutt")).first(),
             idag.toString(QStringLiteral("dd.MM.yy")));
}

// Takes 23 reports through the route a user follows: choose the report, preview it, save it as
// PDF, print it. Only the fact that something is produced is checked; contents are left to the
// tests above.
void TestListerapporter::everyListPrintsFromTheDialog() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skole s(engine, kMappe);
    // A new directory, removed at the end of the test. File names contain the report class, so a
    // file left by one report cannot satisfy the check for another.
    QTemporaryDir mappe;
    int kjort = 0;
    // (85 and 86 are offered from 2012-2013 on; the logon year is 2010-2011)
    for (int id : {1,  31, 44, 45, 71, 84, 81, 83, 72, 57, 68, 69,
                   24, 66, 70, 23, 49, 2,  33, 30, 34, 26, 63}) {
        const QString navn = Rapportklasse(id);
        // Makes the report the current row of the report query before the dialog is asked to show
        // its choices.
        QVERIFY2(DM_Skjema->sqlRapporter.locateId(id), qPrintable(navn));
        s.dialog->VisUtvalg();
        // Switching to the preview page is what gives the dialog its report form, which is read
        // and checked just below.
        s.dialog->PCUtvalg->setCurrentWidget(s.dialog->pgPreview);
        // A QPointer becomes null when its object is deleted. That makes the later check possible
        // without touching freed memory.
        QPointer<QObject> forrige = s.dialog->Rapportskjema();
        QVERIFY2(forrige && forrige->objectName() == navn, qPrintable(navn));
        QVERIFY2(s.dialog->FRM_Preview()->ppViewer->pageCount() > 0, qPrintable(navn));
        // Goes back to the choices, so that the PDF run starts from there and has to make its own
        // form.
        s.dialog->PCUtvalg->setCurrentWidget(s.dialog->pgUtvalg);
        const QString pdf = mappe.filePath(navn + QStringLiteral(".pdf"));
        const QString skrevet = mappe.filePath(navn + QStringLiteral("-skriver.pdf"));
        // Answers the dialogs that the two buttons open, as long as this object lives; a modal
        // dialog would otherwise wait for a user. It returns 1, the value of QDialog::Accepted.
        const Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
            if (q.text == QStringLiteral("dlgSave"))
                s.dialog->dlgSave->selectFile(pdf);
            // The print dialog is looked up when a question comes, as it may not exist before. Its
            // printer is sent to a PDF file, so the test needs no real printer.
            if (auto* d = s.dialog->findChild<QPrintDialog*>(QStringLiteral("dlgSkrivUt"))) {
                d->printer()->setOutputFormat(QPrinter::PdfFormat);
                d->printer()->setOutputFileName(skrevet);
            }
            return 1;
        });
        s.dialog->sbtnPDF->click();
        QVERIFY2(QFile::exists(pdf), qPrintable(navn));
        QVERIFY(!forrige); // the run freed the previous form
        // The same answerer is still in scope and serves this button too.
        s.dialog->mbtnSkrivut->click();
        QVERIFY2(QFile::exists(skrevet), qPrintable(navn));
        ++kjort;
    }
    // Guards the list of ids: if a report is added or taken out, this number has to be changed
    // deliberately.
    QCOMPARE(kjort, 23);
}
