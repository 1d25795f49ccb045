/*
 * Exercises the export setup page and the OVEksport.ini it writes and reads, together with the
 * schedule conversions and the ini writer beneath it. Side prepares the rows, logs on, points the
 * program folder at a temporary folder and builds the page last. The tests then set the page's
 * widgets or give it a file, save by calling the button's handler and compare the file or the
 * widgets. A Meldingssvar created after the Side answers and records the messages; tidspunkt and
 * iniSkriver need neither.
 */
#include "TestEksportprogram.h"

#include "TestFiles.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/FRMSettSchedule.h"
#include "admin/SideEksportoppsett.h"
#include "core/shared/UDataDef.h"
#include "exchange/Eksportprogram.h"
#include "platform/sys/IniFile.h"
#include "platform/sys/IniWriter.h"
#include "platform/text/Encoding.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

SKOLE_TEST(TestEksportprogram);

namespace {

// Staff 1 (the template's administrator) logged on to school 1 (org. no. 987654321), with a
// second school "Ny skole" that has no organisation number; the program folder is a temporary
// folder.
struct Side {
    // The order matters: school and staff rows first, then the logon and the program folder, and
    // the page last, because it has its user and school lists filled once it is constructed.
    explicit Side(ServerKind kind) : inn(kind) {
        Database& db = inn.db();
        db.exec(QStringLiteral("UPDATE Skole SET OrgNr = '987654321', SkoleNavnNytt = 'Min "
                               "skole' WHERE Id = 1"));
        db.exec(QStringLiteral("INSERT INTO Skole (Id, SkoleNavn, SkoleNavnNytt, OrgNr) VALUES "
                               "(2, 'Ny skole', 'Ny skole', '')"));
        // Makes staff 1 a system user with a stored hash and no plain password, so that lagre can
        // find exactly this hash in the file.
        db.exec(QStringLiteral("UPDATE Lerer SET System = TRUE, Brukernavn = 'adm', PassordHash "
                               "= 'pbkdf2-sha256$1$c2FsdA==$a2V5', Passord = NULL WHERE Id = 1"));
        inn.loggPaa();
        // Ends in a separator, while the file's "programmappe" is expected without one. fil()
        // looks in the same folder, so a save by the page is found there.
        ExeMappe = QDir(mappe.path()).absolutePath() + QDir::separator();
        side = std::make_unique<TSideEksportoppsett>();
    }
    QString ini() const { return QString::fromUtf8(TestFiles::read(fil())); }
    QString fil() const { return QDir(mappe.path()).filePath(QStringLiteral("OVEksport.ini")); }
    // Texts of the ticked entries, in list order.
    static QStringList avkrysset(const QListWidget* liste) {
        QStringList ut;
        for (int i = 0; i < liste->count(); ++i)
            if (liste->item(i)->checkState() == Qt::Checked)
                ut << liste->item(i)->text();
        return ut;
    }
    // Members are destroyed in reverse order: the page goes first, while the logon and the folder
    // still exist.
    QTemporaryDir mappe;
    TestInnlogging::Innlogget inn;
    std::unique_ptr<TSideEksportoppsett> side;
};

} // namespace

// The schedule dialog's conversions: clock times to lines and back (blank lines dropped, lines
// kept as typed), ticked days to the days text and back.
void TestEksportprogram::tidspunkt() {
    QCOMPARE(TiderSomLinjer(QStringLiteral("0800,1600")), (QStringList{"0800", "1600"}));
    // An empty text gives one empty line, not an empty list.
    QCOMPARE(TiderSomLinjer(QString()), QStringList{QString()});
    // The line with only blanks is dropped, but "1630 " keeps its trailing blank.
    QCOMPARE(TiderFraLinjer({"0800", "  ", "1630 "}), QStringLiteral("0800,1630 "));
    // The seven flags run from Monday to Sunday, so the last two give "lør,søn"; with none set the
    // text is empty.
    QCOMPARE(DagerFraValg({false, false, false, false, false, true, true}),
             QStringLiteral("lør,søn"));
    QCOMPARE(DagerFraValg(QVector<bool>(7, false)), QString());
    QCOMPARE(ValgteDager(QStringLiteral("man,lør")),
             (QVector<bool>{true, false, false, false, false, true, false}));
    // The key "andre" is ignored. Dager is null because its line is missing, and PlanTekst leaves
    // a null part out instead of writing an empty "Dager=".
    const TEksportPlan plan = LesPlan(QStringLiteral("Klokka=0800\nandre=1"));
    QCOMPARE(plan.Tid, QStringLiteral("0800"));
    QVERIFY(plan.Dager.isNull());
    QCOMPARE(PlanTekst(plan.Tid, plan.Dager), QStringLiteral("Klokka=0800"));
}

// A key that exists is rewritten in place whatever its case, a new key follows the last line of
// its section, a new section goes last; other lines stay.
void TestEksportprogram::iniSkriver() {
    QTemporaryDir dir;
    const QString fil = dir.filePath(QStringLiteral("a.ini"));
    QVERIFY(
        TestFiles::write(fil, "; merknad\r\n[Feide]\r\nAKTIV=0\r\nannet=x\r\n\r\n[b]\r\nk=1\r\n"));
    IniWriter ini(fil);
    // The key takes the new spelling, so "AKTIV=0" becomes "Aktiv=1", while the section line stays
    // "[Feide]" although it was asked for as "feide".
    ini.setValue(QStringLiteral("feide"), QStringLiteral("Aktiv"), QStringLiteral("1"));
    // Goes in after "annet=x" and before the blank line that ends the section. The ø is saved as
    // the single byte F8.
    ini.setValue(QStringLiteral("feide"), QStringLiteral("dager"), QStringLiteral("lør"));
    ini.setValue(QStringLiteral("ny"), QStringLiteral("n"), QStringLiteral("2"));
    QVERIFY(ini.save());
    QCOMPARE(TestFiles::read(fil), QByteArray("; merknad\r\n[Feide]\r\nAktiv=1\r\nannet=x\r\n"
                                              "dager=l\xF8r\r\n\r\n[b]\r\nk=1\r\n[ny]\r\nn=2\r\n"));
    // The writer does not create a missing folder; save reports failure instead.
    QVERIFY(!IniWriter(dir.filePath(QStringLiteral("mangler/a.ini"))).save());
}

void TestEksportprogram::lagre_data() {
    TestDb::addEngineRows();
}

// A new file: every key in its order, the schools without a number left out, the stored hash
// instead of a password, and guardians and subject groups "0" for version A even when ticked.
void TestEksportprogram::lagre() {
    QFETCH_ENGINE(engine);
    Side s(engine);
    Meldingssvar svar;
    // The name belongs to the template's row, so it is read from the database and not written into
    // the test.
    QSqlQuery q =
        s.inn.db().exec(QStringLiteral("SELECT Etternavn, Fornavn FROM Lerer WHERE Id = 1"));
    QVERIFY(q.next());
    QCOMPARE(s.side->cbEksportBruker->currentText(),
             QStringLiteral("adm (%1,%2)")
                 .arg(q.value(0).toString().trimmed(), q.value(1).toString().trimmed()));
    // With no ini file yet, each school starts ticked, even the one without a number; that one is
    // dropped only when the file is written.
    QCOMPARE(Side::avkrysset(s.side->chklFeideSkoler), (QStringList{"Min skole", "Ny skole"}));
    s.side->chkFronterAktiv->setChecked(true);
    // Ticked while the version is A, so the expected "foresatte=0" shows that the version decides
    // over the box.
    s.side->chkItsLearningForesatte->setChecked(true);
    // Made editable so that the year can be typed in whether or not the list has it.
    s.side->cbEksportSkolear->setEditable(true);
    s.side->cbEksportSkolear->setEditText(QStringLiteral("2010-2011"));
    s.side->btnEksportLagreClick();
    QCOMPARE(svar.meldinger(), QStringList{QStringLiteral("Filen OVEksport.ini er lagt i mappen ") +
                                           s.side->txtEksportmappe->text()});
    const QString p = QDir(s.mappe.path()).absolutePath();
    const QString e = p + QStringLiteral("/Eksport/");
    // The whole file in order, so a key added, moved or dropped on the page has to be changed here
    // too. "skoleorgnr" holds one number because "Ny skole" has none.
    const QStringList forventet{"[generelt]",
                                "programmappe=" + p,
                                "brukernavn=adm",
                                "brukerid=1",
                                "passordhash=pbkdf2-sha256$1$c2FsdA==$a2V5",
                                "eksporttype=test",
                                "ovini=" + p + "/OrvSkole.ini",
                                "[feide]",
                                "Aktiv=0",
                                "skoleorgnr=987654321",
                                "eksportformat=IMS Enterprise",
                                "encoding=ISO-8859-1",
                                "brukid=Personnummer",
                                "personalgruppe=0",
                                "kommunetopp=1",
                                "dager=man,tir,ons,tor,fre,lør,søn",
                                "tid=0800,1600",
                                "skolear=2010-2011",
                                "eksportfilnavn=FeideExport.xml",
                                "eksportmappe=" + e + "Feide",
                                "[fronter]",
                                "Aktiv=1",
                                "skoleorgnr=987654321",
                                "skolear=2010-2011",
                                "brukid=Personnummer",
                                "dager=man,tir,ons,tor,fre,lør,søn",
                                "tid=0800,1600",
                                "brukidprefiks=0",
                                "foresatte=0",
                                "faggruppe=0",
                                "eksportfilnavn=FronterEksport.xml",
                                "eksportmappe=" + e + "Fronter",
                                "[itslearning]",
                                "Aktiv=0",
                                "versjon=IL-A",
                                "skolear=2010-2011",
                                "skoleorgnr=987654321",
                                "brukid=Personnummer",
                                "personalgruppe=0",
                                "foresatte=0",
                                "faggruppe=0",
                                "dager=man,tir,ons,tor,fre,lør,søn",
                                "tid=0800,1600",
                                "eksportfilnavn=ItslearningEksport.xml",
                                "eksportmappe=" + e + "ItsLearning"};
    // Windows-1252 with CR LF, as the export program reads it.
    const QByteArray bytes = TestFiles::read(s.fil());
    QVERIFY(bytes.contains("l\xF8r"));
    // Skipping empty parts removes the one after the final line break; blank lines between
    // sections would not be noticed either.
    QCOMPARE(decodeWindows1252(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), forventet);
}

void TestEksportprogram::lesFil_data() {
    TestDb::addEngineRows();
}

// Reading a file: a missing schedule empties the memo and is then not written; version B
// enables its boxes; an unknown Fronter user-id choice leaves no choice while Feide shows it as
// typed; a school without a number is unticked.
void TestEksportprogram::lesFil() {
    QFETCH_ENGINE(engine);
    Side s(engine);
    Meldingssvar svar;
    // The comma after the number leaves an empty entry in the list, which must not be taken as a
    // match for "Ny skole" and its empty number. The Fronter section has no "skoleorgnr", so its
    // schools stay ticked.
    QVERIFY(TestFiles::write(s.fil(),
                             "[generelt]\r\nbrukerid=1\r\n[feide]\r\nAktiv=1\r\n"
                             "brukid=Ukjent\r\nskoleorgnr=987654321,\r\nskolear=2009-2010\r\n"
                             "[fronter]\r\nbrukid=Ukjent\r\ntid=0700\r\n"
                             "[itslearning]\r\nversjon=IL-B\r\nforesatte=1\r\n"));
    s.side->HentEksportoppsettFraInifil(s.fil());
    QVERIFY(s.side->memFeideTid->toPlainText().isEmpty());
    // A time without days gives the Klokka line alone.
    QCOMPARE(s.side->memFronterTid->toPlainText(), QStringLiteral("Klokka=0700"));
    QCOMPARE(s.side->cbItsLearningVersjon->currentText(), QStringLiteral("itslearning - B (IL-B)"));
    QVERIFY(s.side->chkItsLearningForesatte->isEnabled());
    QVERIFY(s.side->chkItsLearningForesatte->isChecked());
    QCOMPARE(s.side->cbFronterBrukId->currentIndex(), -1);
    QCOMPARE(s.side->cbFeideBrukId->currentText(), QStringLiteral("Ukjent"));
    QCOMPARE(Side::avkrysset(s.side->chklFeideSkoler), QStringList{"Min skole"});
    QCOMPARE(Side::avkrysset(s.side->chklFronterSkoler), (QStringList{"Min skole", "Ny skole"}));
    QCOMPARE(s.side->cbEksportSkolear->currentText(), QStringLiteral("2009-2010"));

    s.side->btnEksportLagreClick();
    const IniFile ini = IniFile::load(s.fil());
    // The emptied Feide memo must not bring the standard times and days back when saved.
    QVERIFY(!ini.contains(QStringLiteral("feide"), QStringLiteral("tid")));
    QVERIFY(!ini.contains(QStringLiteral("feide"), QStringLiteral("dager")));
    QCOMPARE(ini.value(QStringLiteral("fronter"), QStringLiteral("tid")), QStringLiteral("0700"));
    // The counterpart of lagre: under version B the ticked box is written as 1.
    QCOMPARE(ini.value(QStringLiteral("itslearning"), QStringLiteral("foresatte")),
             QStringLiteral("1"));
    QCOMPARE(ini.value(QStringLiteral("feide"), QStringLiteral("skoleorgnr")),
             QStringLiteral("987654321"));

    // Only the last message is checked, since the save above left one of its own.
    s.side->HentEksportoppsettFraInifil(s.mappe.filePath(QStringLiteral("mangler.ini")));
    QCOMPARE(svar.meldinger().last(), QStringLiteral("Fikk ikke åpnet oveksport.ini"));
}

// A user that is not a system user's row (gone since the list was filled) writes no file.
void TestEksportprogram::ugyldigBruker() {
    Side s(ServerKind::Local);
    Meldingssvar svar;
    // Deleted after the page has filled its list, so the page still offers a user whose row is
    // gone.
    s.inn.db().exec(QStringLiteral("DELETE FROM Lerer WHERE Id = 1"));
    s.side->btnEksportLagreClick();
    QCOMPARE(svar.meldinger().size(), 1);
    QVERIFY(
        svar.meldinger()[0].startsWith(QStringLiteral("Det er ikke valgt gyldig systembruker.")));
    QVERIFY(!QFile::exists(s.fil()));
}

// The "..." beside a schedule shows the dialog with the memo's times and days; OK replaces the
// memo, cancel keeps it.
void TestEksportprogram::planDialog() {
    Side s(ServerKind::Local);
    // Declared before svar, whose answer function refers to it; it collects the times shown, one
    // entry for each opening.
    QStringList vist;
    // Runs while the dialog is open. The question does not carry the dialog itself, so it is
    // looked up among the top-level windows; if it is not found, the answer is cancel and `vist`
    // stays short.
    Meldingssvar svar([&](const Dialogs::Question&) {
        TFRM_SettSchedule* d = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (!d)
                d = qobject_cast<TFRM_SettSchedule*>(w);
        if (!d)
            return int(QDialog::Rejected);
        vist << d->memTider->toPlainText().split(u'\n').join(u'|');
        // The second opening only records what is shown and then cancels.
        if (vist.size() > 1)
            return int(QDialog::Rejected);
        // The empty line has to disappear, giving "0800,1630". Unticking Monday to Friday leaves
        // Saturday and Sunday from the standard seven days.
        d->memTider->setPlainText(QStringLiteral("0800\n\n1630"));
        for (QCheckBox* c :
             {d->chkMandag, d->chkTirsdag, d->chkOnsdag, d->chkTorsdag, d->chkFredag})
            c->setChecked(false);
        d->btnOkClick();
        return int(QDialog::Accepted);
    });
    s.side->sbtnFeideTid->click();
    QCOMPARE(s.side->memFeideTid->toPlainText(), QStringLiteral("Klokka=0800,1630\nDager=lør,søn"));
    s.side->sbtnFeideTid->click();
    // The second entry shows that the dialog starts from the memo as the first OK left it, and no
    // longer from the standard 0800 and 1600.
    QCOMPARE(vist, (QStringList{"0800|1600", "0800|1630"}));
    QCOMPARE(s.side->memFeideTid->toPlainText(), QStringLiteral("Klokka=0800,1630\nDager=lør,søn"));
}
