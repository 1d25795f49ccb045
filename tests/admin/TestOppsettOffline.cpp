/*
 * Tests how a teacher's grades are written to an offline file and read back from the settings
 * dialog. Side opens the dialog on a fixture school with year, term and date fixed and one teacher
 * focused; a test then sets a folder, clicks a button and compares the questions asked, the files
 * and the stored grades. LumoFil() writes LumoUtListe to disk with "U" and reads a file into
 * LumoInnListe with "I". Those lists and the active year and term are globals, so they must be set
 * before the step that uses them.
 */
#include "TestOppsettOffline.h"

#include "../exchange/OfflineFixtur.h"
#include "TestDb.h"
#include "TestDokket.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "admin/FRMOppsett.h"
#include "admin/Registrering.h"
#include "admin/oppsett/SideLumo.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "exchange/OfflineKarakterfil.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestOppsettOffline);

namespace {

using Dokket = DokketSkjema<TFRM_Oppsett, 6, &FRM_Oppsett>;

// The settings dialog on the offline-file page of the fixture's school in the spring term of
// 2010-2011 on 1 March 2011, Kari Lærer focused.
struct Side {
    explicit Side(ServerKind kind, const QStringList& rettigheter)
        : d(kind, [&](Database& db) { OfflineFixtur::lagSkole(db, rettigheter); }) {
        // Year and term are set before FormShow() and the page is selected last, so the page loads
        // its teachers with these values in place.
        AktivtSkoleAr = QStringLiteral("2010-2011");
        AktivTermin = QStringLiteral("V");
        d.skjema->FormShow();
        d.skjema->lbSystem->setCurrentRow(TFRM_Oppsett::Lumo);
        s = d.skjema->lumo;
        // The page gets its date from this replaceable function, so the term check sees a day in
        // the spring term whatever the machine's clock says.
        s->idag = [] { return QDate(2011, 3, 1); };
        // The export is made for the focused teacher, so the row must be found. A failed QVERIFY
        // here only leaves the constructor: the failure is recorded, but the test goes on.
        QVERIFY(s->sqlOppsettPersonale.locate(QStringLiteral("Id"), 9601));
    }
    Dokket d;
    // Borrowed from the dialog in d and not deleted here; it is valid as long as this Side.
    TSideLumo* s = nullptr;
};

// Answers every question with `svar` and records "caption: text".
struct Svar {
    // The answerer keeps a pointer to this object, so a Svar must stay where it was built. It is
    // in force from construction to the end of its scope, so it has to be created before the
    // click.
    explicit Svar(int svar)
        : m_svarer([this, svar](const Dialogs::Question& q) {
              spurt << q.caption + QStringLiteral(": ") + q.text;
              return svar;
          }) {}
    // Declared before m_svarer, so the list is built before the answerer that writes to it and
    // destroyed after it.
    QStringList spurt;

private:
    Dialogs::ScopedAnswerer m_svarer;
};

// With these rights the teacher has subjects to grade. lagDatafil() uses "Karakter" alone to get
// the refusal.
const QStringList kKontakt{"KlasseEgenRediger", "FagEgenRediger"};

} // namespace

void TestOppsettOffline::initTestCase() {
    RegistrerAdministrasjon();
}

// "Lag datafil": the term question, the replace question for a file already there (found
// whatever its case), the refusal for a teacher without subjects, and the message when done.
void TestOppsettOffline::lagDatafil_data() {
    QTest::addColumn<bool>("harFag");
    QTest::addColumn<QDate>("dag");
    QTest::addColumn<bool>("finnes");
    QTest::addColumn<int>("svar");
    QTest::addColumn<QStringList>("spurt");
    // Tells whether a new data file is expected, which decides whether lagDatafil() reads the file
    // back or checks that the old one is untouched.
    QTest::addColumn<bool>("skrevet");
    // The folder is a temporary one made for each run, so the texts keep %1 until lagDatafil()
    // fills in the path.
    const QString ferdig = QStringLiteral("L-umo fil klar: L-umo data for Kari Lærer\ner lagt på ");
    const QString termin = QStringLiteral(
        "L-Umo diskett for riktig termin?: Dagens dato tilsier at du lager diskett for feil "
        "termin. Er du sikker på at du vil fortsette?");
    const QString erstatt = QStringLiteral(
        "Erstatte gammel L-Umo datafil?: L-Umo datafil finnes allerede i mappen \"%1\"\nVil du "
        "kopiere ny L-Umo datafil dit?\nNB! Alle data i den gamle L-Umo datafilen vil bli "
        "overskrevet!");
    QTest::newRow("ny fil") << true << QDate(2011, 3, 1) << false << int(mrOk)
                            << QStringList{ferdig + "%1"} << true;
    QTest::newRow("uten fag")
        << false << QDate(2011, 3, 1) << false << int(mrOk)
        << QStringList{"Kan ikke føre karakterer: Kari Lærer kan ikke føre karakterer i noen fag!\n"
                       "Riktig tilgang for lærere settes under System - Tilgang.\nFaglærers "
                       "tilgang til fag settes under Skolen - Klasser - Faglærere."}
        << false;
    // The active term is spring: 1 March passes without a question, while 30 June and 10 August
    // both bring up the term question.
    QTest::newRow("feil termin, nei")
        << true << QDate(2011, 6, 30) << false << int(mrNo) << QStringList{termin} << false;
    QTest::newRow("feil termin, ja") << true << QDate(2010, 8, 10) << false << int(mrYes)
                                     << QStringList{termin, ferdig + "%1"} << true;
    QTest::newRow("finnes, nei") << true << QDate(2011, 3, 1) << true << int(mrNo)
                                 << QStringList{erstatt} << false;
    QTest::newRow("finnes, ja") << true << QDate(2011, 3, 1) << true << int(mrYes)
                                << QStringList{erstatt, ferdig + "%1"} << true;
}

void TestOppsettOffline::lagDatafil() {
    QFETCH(bool, harFag);
    QFETCH(QDate, dag);
    QFETCH(bool, finnes);
    QFETCH(int, svar);
    QFETCH(QStringList, spurt);
    QFETCH(bool, skrevet);
    Side side(ServerKind::Local, harFag ? kKontakt : QStringList{"Karakter"});
    TSideLumo& s = *side.s;
    // Replaces the fixed date set by Side, so that the row decides which day it is.
    s.idag = [dag] { return dag; };
    QTemporaryDir mappe;
    // The existing file gets its name in capitals. Where file names are case-sensitive, an export
    // that looked only for its own spelling would miss it, ask nothing and put a second file
    // beside it.
    const QString fil =
        mappe.filePath(finnes ? QStringLiteral("LUMO.DAT") : QStringLiteral("Lumo.dat"));
    if (finnes)
        QVERIFY(TestFiles::write(fil, "gammel"));
    s.txtLumoStiUt->setText(mappe.path());
    Svar svarer(svar);
    s.btnLagLumoFiler->click();
    // The messages show the folder with a closing separator in the platform's own style, so /tmp/a
    // is expected as /tmp/a/, with backslashes on Windows.
    const QString vist = QDir::toNativeSeparators(mappe.path() + u'/');
    for (QString& tekst : spurt)
        tekst = tekst.arg(vist);
    // The whole list is compared, so both the order of the questions and the absence of further
    // ones are checked. After a No, nothing more may be shown.
    QCOMPARE(svarer.spurt, spurt);
    // There is one file if it was there before or has been written, otherwise none; replacing a
    // file must not leave two.
    QCOMPARE(QDir(mappe.path()).entryList(QDir::Files).size(), (finnes || skrevet) ? 1 : 0);
    if (skrevet) {
        // The list is global and is emptied so that the BrukerId found below must come from the
        // file just read.
        LumoInnListe.clear();
        LumoFil(QStringLiteral("I"), fil);
        QCOMPARE(LumoInfo(LumoInnListe, QStringLiteral("BrukerId")), QStringLiteral("9601"));
    } else if (finnes) {
        QCOMPARE(TestFiles::read(fil), QByteArray("gammel"));
    }
    QCOMPARE(s.lblLumoUtMelding->text(), QString());
}

// "Ta med program" copies the program from the program folder; one already in the folder is
// replaced only when the user says yes.
void TestOppsettOffline::taMedProgram() {
    Side side(ServerKind::Local, kKontakt);
    TSideLumo& s = *side.s;
    // A short text stands in the place of the program, as only the copied bytes are compared. The
    // file name is added directly to ExeMappe, which must therefore end in a separator.
    QVERIFY(TestFiles::write(ExeMappe + QStringLiteral("lumo.exe"), "program 2"));
    QTemporaryDir mappe;
    s.txtLumoStiUt->setText(mappe.path());
    s.chkKopierProgram->setChecked(true);
    {
        // The inner scope removes this answerer before the loop below installs its own.
        Svar svarer(mrOk);
        s.btnLagLumoFiler->click();
    }
    const QString program = mappe.filePath(QStringLiteral("lumo.exe"));
    QCOMPARE(TestFiles::read(program), QByteArray("program 2"));
    // The source now differs from the copy in the folder, so the bytes show whether the copy was
    // replaced.
    QVERIFY(TestFiles::write(ExeMappe + QStringLiteral("lumo.exe"), "program 3"));
    // The data file is replaced each time; the program only when the user says yes.
    for (const int svar : {int(mrNo), int(mrYes)}) {
        QStringList spurt;
        Dialogs::ScopedAnswerer svarer([&](const Dialogs::Question& q) {
            spurt << q.caption;
            // Only the program question gets the answer under test. The others get Yes, since a No
            // to the data file would stop the export before the program is reached.
            return q.caption == u"Erstatte gammelt L-Umo program?" ? svar : int(mrYes);
        });
        s.btnLagLumoFiler->click();
        QCOMPARE(spurt, QStringList({"Erstatte gammel L-Umo datafil?",
                                     "Erstatte gammelt L-Umo program?", "L-umo fil klar"}));
        QCOMPARE(TestFiles::read(program),
                 svar == mrNo ? QByteArray("program 2") : QByteArray("program 3"));
    }
}

// "Hent datafil" refuses another school's file and a file of the other term, stores nothing
// when the user says no, and stores the teacher's grades when yes.
void TestOppsettOffline::hentDatafil_data() {
    TestDb::addEngineColumn();
    // Changes to the exported file as "key=value" parts separated by a bar; an empty text leaves
    // the header lines as exported.
    QTest::addColumn<QString>("endring");
    QTest::addColumn<int>("svar");
    QTest::addColumn<QStringList>("spurt");
    // The grade stored afterwards: 6 when the file was imported, 4 when the stored grade was left
    // alone.
    QTest::addColumn<QString>("karakter");
    const QString annenSkole = QStringLiteral(
        "Orv Skole: Du har ikke tilgang til å hente inn data fra andre skoler enn din egen!");
    const QString hent = QStringLiteral("Hent inn data: Vil du hente inn data fra Kari Lærer?");
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("godtatt") << "" << int(mrYes)
                       << QStringList{hent, "Import ferdig: Data fra Kari Lærer er hentet inn."}
                       << "6";
        rad("nei") << "" << int(mrNo) << QStringList{hent} << "4";
        rad("annen skole") << "SkoleId=2" << int(mrYes) << QStringList{annenSkole} << "4";
        // Here both the name and the number differ and the file is refused. The next row changes
        // only the name, and the file is accepted.
        rad("annet navn og nummer")
            << "Navn=Annen skole|OrgNr=1" << int(mrYes) << QStringList{annenSkole} << "4";
        rad("annet navn, samme nummer") << "Navn=Gammelt navn" << int(mrYes)
                                        << QStringList{hent, "Import ferdig: Data fra Kari Lærer "
                                                             "er hentet inn."}
                                        << "6";
        // The refusal is the only message expected, so the term must be checked before the user is
        // asked whether to import.
        rad("høstens fil")
            << "Termin=H" << int(mrYes)
            << QStringList{"Orv Skole: Disketten har karakterer for termin høst, men du står på "
                           "termin vår.\nBytt til riktig termin før du importerer karakterene."}
            << "4";
    });
}

void TestOppsettOffline::hentDatafil() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, endring);
    QFETCH(int, svar);
    QFETCH(QStringList, spurt);
    QFETCH(QString, karakter);
    Side side(engine, kKontakt);
    TSideLumo& s = *side.s;
    Database& db = side.d.inn.db();
    AktivtSkolenavn = QStringLiteral("Min skole");
    QVERIFY(LagLumoEksport(db, 9601, OfflineFixtur::uttak(QStringLiteral("V"))));
    QStringList fil = LumoUtListe;
    // The third part of the line is the grade; the first two are the KarakterId and ElevArId used
    // in the query at the end. Changing 4 to 6 makes an import visible. The line must match the
    // export exactly, because replace() needs the valid index that indexOf() gives only for a line
    // it finds.
    fil.replace(fil.indexOf(QStringLiteral("9101;9501;4;;K1;Første|andre")),
                QStringLiteral("9101;9501;6;;K1;Første|andre"));
    // "Navn=Annen skole|OrgNr=1" gives two parts, and each replaces the line starting with the
    // same key. The "=" is kept in the key so that a longer key with the same beginning is not
    // hit.
    for (const QString& verdi : endring.split(u'|', Qt::SkipEmptyParts)) {
        const QString navn = verdi.section(u'=', 0, 0) + u'=';
        for (QString& linje : fil)
            if (linje.startsWith(navn))
                linje = verdi;
    }
    QTemporaryDir mappe;
    // LumoFil() is given only a path and takes its lines from the global list, so the changed copy
    // has to be put back before it writes.
    LumoUtListe = fil;
    LumoFil(QStringLiteral("U"), mappe.filePath(QStringLiteral("lumo.dat")));
    s.txtLumoStiInn->setText(mappe.path());
    QVERIFY(s.chkOverskriv->isChecked()); // ticked at start
    Svar svarer(svar);
    s.btnHentLumoFil->click();
    QCOMPARE(svarer.spurt, spurt);
    QCOMPARE(db.scalar(QStringLiteral("SELECT Karakter FROM ElevKarakter WHERE ElevArId = 9501 "
                                      "AND KarakterId = 9101 AND Termin = 'V'"))
                 .toString(),
             karakter);
}

// The folder button puts the chosen folder into the path field; cancelling changes nothing. A
// folder that does not exist is told and the start folder comes back.
void TestOppsettOffline::velgMappe() {
    Side side(ServerKind::Local, kKontakt);
    TSideLumo& s = *side.s;
    QTemporaryDir mappe;
    // The answerer reads this by reference, so the later change to Accepted applies to the
    // questions that follow.
    int svar = QDialog::Rejected;
    QStringList spurt;
    Dialogs::ScopedAnswerer svarer([&](const Dialogs::Question& q) {
        spurt << q.caption + QStringLiteral(": ") + q.text;
        if (q.kind == u"dialog") {
            // For a file dialog the question's text is the dialog's object name, which is used to
            // find it among the page's children. The folder is selected before either answer is
            // returned, so the first click also shows that a selection is ignored on cancel.
            auto* dlg = s.findChild<QFileDialog*>(q.text);
            spurt.last() = dlg->windowTitle();
            dlg->selectFile(mappe.path());
        }
        return svar;
    });
    // The text has two uses: it shows that cancelling leaves the field alone, and it is later the
    // folder that does not exist when btnHentLumoFil is clicked.
    s.txtLumoStiInn->setText(QStringLiteral("uendret"));
    s.btnLUmoVelgMappeInn->click();
    QCOMPARE(s.txtLumoStiInn->text(), QStringLiteral("uendret"));
    svar = QDialog::Accepted;
    s.btnLUmoVelgMappeUt->click();
    QCOMPARE(s.txtLumoStiUt->text(), QDir::toNativeSeparators(mappe.path()));
    s.btnHentLumoFil->click();
    QCOMPARE(s.txtLumoStiInn->text(), LumoStartsti());
    QCOMPARE(spurt, QStringList({"Velg mappe for innhenting av L-umo fil",
                                 "Velg mappe for lagring av L-umo fil",
                                 "Orv Skole: Mappen som er angitt er ugyldig!"}));
}
