/*
 * Tests how schools are added and deleted from the system form, and how the import of a school
 * guards itself with a lock. Systemdialog gives each test a database and the form, and a
 * Meldingssvar answers the dialogs that a click opens: navnesvar types the name of a new school,
 * and kjorSlettSkole walks the deletion wizard to its end. For deletion, fyllSkole puts rows in
 * the tables that belong to a school and skolerader counts them before and after. The failure
 * tests break one table and then check that the counts are as before.
 */
#include "TestSkoler.h"

#include "SystemFixtur.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/FRMSlettSkole.h"
#include "admin/Registrering.h"
#include "admin/Skoler.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/startup/Logon.h"
#include "core/startup/StartOppsett.h"
#include "platform/grid/GridView.h"
#include "platform/sys/PasswordHash.h"
#include "schema/Catalogue.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QTabWidget>

#include <sys/time.h>

#include <ctime>
#include <memory>

SKOLE_TEST(TestSkoler);

namespace {

// Answers the name question with `svar` (or cancels when it is null); other questions OK.
Dialogs::Answerer navnesvar(TFRM_System* skjema, const QVariant& svar) {
    // The lambda keeps a plain pointer to the form, so the answerer must not be used after the
    // form is gone; the answer itself is copied.
    return [skjema, svar](const Dialogs::Question& q) {
        if (q.kind != u"dialog" || q.text != u"dlgNySkole")
            return int(mrOk);
        // The text of a dialog question is the object name of the dialog, which is how it is found
        // among the children of the form.
        auto* dialog = skjema->findChild<QDialog*>(q.text);
        auto* felt = dialog->findChild<QLineEdit*>(QStringLiteral("txtSvar"));
        // A wrong title or a wrong proposed name is also answered with a cancel. No school is then
        // made, and the rows that expect one fail.
        if (svar.isNull() || dialog->windowTitle() != u"Ny skole" || felt->text() != u"<Ny skole>")
            return int(QDialog::Rejected);
        felt->setText(svar.toString());
        return int(QDialog::Accepted);
    };
}

// The tables of the catalogue that have `felt`.
QStringList tabellerMed(const char* felt) {
    // Asking the catalogue means that a new table with the column is counted and filled here
    // without a change to the tests.
    QStringList t;
    for (const TableDef& tabell : Schema::Catalogue::instance().tables())
        if (tabell.field(QString::fromUtf8(felt)))
            t << tabell.name;
    return t;
}

// Row counts of one school in every table that carries a school's id, and of the members of
// its tests and exams (tables with a test's or an exam's id).
QMap<QString, int> skolerader(Database& db, int skole, const QString& utenom = {}) {
    QMap<QString, int> n;
    // Writes the count under the table's name, so a table reached through more than one of the
    // columns keeps the count from the last one. `utenom` is skipped before any SQL is run, which
    // makes it usable for a table that a test has broken.
    const auto tell = [&](const QString& tabell, const QString& hvor) {
        if (tabell == utenom)
            return;
        n[tabell] =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tabell, hvor), {skole})
                .toInt();
    };
    for (const QString& t : tabellerMed("SkoleId"))
        tell(t, QStringLiteral("SkoleId = ?"));
    for (const QString& t : tabellerMed("ProveId"))
        tell(t, QStringLiteral("ProveId IN (SELECT Id FROM Prove WHERE SkoleId = ?)"));
    for (const QString& t : tabellerMed("EksamenId"))
        tell(t, QStringLiteral("EksamenId IN (SELECT Id FROM Eksamen WHERE SkoleId = ?)"));
    // The school's own row is keyed by Id and has to be counted apart from the loops above.
    tell(QStringLiteral("Skole"), QStringLiteral("Id = ?"));
    return n;
}

// A row in every table of school `skole`, and members in its test and exam.
void fyllSkole(Database& db, int skole) {
    // Only SkoleId is given, so the other columns must be able to do without a value; a required
    // column without a default would stop the insert.
    for (const QString& t : tabellerMed("SkoleId"))
        db.exec(QStringLiteral("INSERT INTO %1 (SkoleId) VALUES (?)").arg(t), {skole});
    db.exec(QStringLiteral("UPDATE Elev SET Etternavn = 'Elevsen', Fornavn = 'Per' WHERE "
                           "SkoleId = ?"),
            {skole});
    // Adds a row under the newest `tabell` row of this school to each table with the column
    // `felt`. These rows are found through their test or exam, which is how skolerader counts
    // them.
    const auto forelder = [&](const char* tabell, const char* felt) {
        const QVariant id = db.scalar(
            QStringLiteral("SELECT MAX(Id) FROM %1 WHERE SkoleId = ?").arg(tabell), {skole});
        for (const QString& t : tabellerMed(felt))
            db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(t, felt), {id});
    };
    // These calls must come after the first loop, which made the test and the exam whose ids are
    // looked up here.
    forelder("Prove", "ProveId");
    forelder("Eksamen", "EksamenId");
}

// Makes a school with LagNySkole directly, without the dialog, and returns its id. The staff made
// with it is why tests count Lerer by query and don't expect one row.
int lagSkole(Database& db, const QString& navn) {
    return LagNySkole(db, {navn, QStringLiteral("2026-2027"), QStringLiteral("H"),
                           QStringLiteral("1.0"), QStringLiteral("Qøv"), 1})
        .id;
}

} // namespace

void TestSkoler::initTestCase() {
    RegistrerAdministrasjon();
}

void TestSkoler::nySkole_data() {
    QTest::addColumn<ServerKind>("engine");
    QTest::addColumn<QVariant>("svar"); // null = cancelled
    QTest::addColumn<bool>("lages");
    QTest::addColumn<bool>("utenFagVis");
    QTest::addColumn<QStringList>("alleSkoler"); // user names of users of all schools
    QTest::addColumn<QString>("admin");          // the new administrator's user name
    // The lambda fills the columns after `engine` in the order they are declared: answer, made or
    // not, without subjects, taken names, administrator. The proposed name accepted unchanged does
    // not count as a name, so no school is made.
    motorRad("forslaget", [](QTestData& r) {
        r << QVariant(QStringLiteral("<Ny skole>")) << false << false << QStringList() << "";
    });
    motorRad("avbrutt",
             [](QTestData& r) { r << QVariant() << false << false << QStringList() << ""; });
    motorRad("navn", [](QTestData& r) {
        r << QVariant(QStringLiteral("Bøen skole")) << true << false << QStringList() << "Admin";
    });
    // An empty name is not a cancelled dialog: this variant holds a string, though an empty one,
    // while the one in "avbrutt" holds nothing. The school is made.
    motorRad("tomt navn", [](QTestData& r) {
        r << QVariant(QString()) << true << false << QStringList() << "Admin";
    });
    motorRad("uten fag", [](QTestData& r) {
        r << QVariant(QStringLiteral("Ny")) << true << true << QStringList() << "Admin";
    });
    // The logon would take the user of all schools: the administrator gets a name of his own.
    motorRad("Admin er tatt", [](QTestData& r) {
        // "ADMIN" blocks "Admin" although the case differs, and "Admin2" is taken as it stands, so
        // the first free name is "Admin3".
        r << QVariant(QStringLiteral("Ny")) << true << false << QStringList{"ADMIN", "Admin2"}
          << "Admin3";
    });
}

void TestSkoler::nySkole() {
    QFETCH_ENGINE(engine);
    QFETCH(QVariant, svar);
    QFETCH(bool, lages);
    QFETCH(bool, utenFagVis);
    QFETCH(QStringList, alleSkoler);
    QFETCH(QString, admin);
    // Prepares the data before the button is clicked. SkoleId 0 marks a user of all schools, whose
    // name the new administrator must not share.
    Systemdialog s(engine, [&](Database& db) {
        for (const QString& navn : alleSkoler)
            db.exec(QStringLiteral("INSERT INTO Lerer (Etternavn, Brukernavn, PassordHash, System, "
                                   "SkoleId) VALUES ('Alle', ?, 'x', TRUE, 0)"),
                    {navn});
        // One hidden subject at the current school: the new school shows it all the same.
        db.exec(QStringLiteral("UPDATE FagVis SET Vis = FALSE WHERE Id = (SELECT MIN(Id) FROM "
                               "FagVis WHERE SkoleId = 1)"));
        if (utenFagVis)
            db.exec(QStringLiteral("DELETE FROM FagVis WHERE SkoleId = 1"));
    });
    // The new school must take its year and term from these globals, so they are given values that
    // are easy to recognise in its row below.
    AktivtSkoleAr = QStringLiteral("2031-2032");
    AktivTermin = QStringLiteral("V");
    const int skolerFor = s.tall(QStringLiteral("SELECT COUNT(*) FROM Skole"));
    const int fagVis = s.tall(QStringLiteral("SELECT COUNT(*) FROM FagVis WHERE SkoleId = 1"));
    // Without subjects at school 1 the comparison of the copied rows further down would be 0
    // against 0 and prove nothing.
    QVERIFY(utenFagVis || fagVis > 0);
    Meldingssvar melding(navnesvar(s.skjema, svar));
    s.finn<QPushButton>("btnNySkole")->click();
    QCOMPARE(melding.dialoger(), QStringList{"dlgNySkole"});
    // Nothing made also means nothing said: no row is added and no message follows the dialog.
    if (!lages) {
        QCOMPARE(s.tall(QStringLiteral("SELECT COUNT(*) FROM Skole")), skolerFor);
        QCOMPARE(melding.meldinger(), QStringList());
        return;
    }
    const QString navn = svar.toString();
    QCOMPARE(
        melding.meldinger(),
        QStringList{"Ny skole: " + navn +
                    " er lagt til i databasen. For å logge på med den nye skolen må du bruke " +
                    admin + "/Qøv som brukernavn/passord."});
    // The newest school has the highest id, so this is the one the click has just made.
    const int id = s.tall(QStringLiteral("SELECT MAX(Id) FROM Skole"));
    QSqlQuery skole = s.db().exec(
        QStringLiteral("SELECT SkoleNavn, SkoleNavnNytt, SkoleAr, Termin, SkoleType, Malform, "
                       "StartHjelp, SkoleLov, NorskSortering, SystemLasKarakter, ProgramVersjon "
                       "FROM Skole WHERE Id = ?"),
        {id});
    QVERIFY(skole.next());
    // Both name columns get the name typed in; trimming removes padding, and an empty name
    // compares as empty.
    for (int i : {0, 1})
        QCOMPARE(skole.value(i).toString().trimmed(), navn);
    QCOMPARE(skole.value(2).toString(), QStringLiteral("2031-2032"));
    QCOMPARE(skole.value(3).toString(), QStringLiteral("V"));
    QCOMPARE(skole.value(4).toString(), QStringLiteral("GR"));
    QCOMPARE(skole.value(5).toString(), QStringLiteral("BM"));
    QCOMPARE(skole.value(6).toBool(), true);
    QCOMPARE(skole.value(7).toString(), QStringLiteral("O"));
    QCOMPARE(skole.value(8).toBool(), true);
    QCOMPARE(skole.value(9).toBool(), false);
    QCOMPARE(skole.value(10).toString().trimmed(), ProgVersjon);
    QCOMPARE(s.tall(QStringLiteral("SELECT COUNT(*) FROM SkoleAr WHERE SkoleId = ? AND SkoleAr = "
                                   "'2031-2032' AND GodkjentTerm1 = FALSE AND GodkjentTerm2 = "
                                   "FALSE"),
                    {id}),
             1);

    // The administrator logs on with his name and the default staff password, kept as a hash.
    QSqlQuery rad = s.db().exec(
        QStringLiteral("SELECT Etternavn, Brukernavn, Passord, PassordHash, System, Karakter, "
                       "GrunnlagsdataRediger, Eksamen FROM Lerer WHERE SkoleId = ?"),
        {id});
    QVERIFY(rad.next());
    QCOMPARE(rad.value(0).toString().trimmed(), QStringLiteral("Administrator"));
    QCOMPARE(rad.value(1).toString().trimmed(), admin);
    // The plain password column stays empty. The hash is tested with verify and the standard
    // password, not compared as text.
    QVERIFY(rad.value(2).toString().isEmpty());
    QVERIFY(PasswordHash::verify(StandardPassord(), rad.value(3).toString()));
    QVERIFY(rad.value(4).toBool() && rad.value(5).toBool() && rad.value(6).toBool());
    // The exam right is left null while the three rights above are set.
    QVERIFY(rad.value(7).isNull());
    // A second row would mean that the new school got more staff than its administrator.
    QVERIFY(!rad.next());
    // ... and the logon finds him by it.
    QSqlQuery palogging = LesPaaloggingsrad(s.db(), id, admin);
    QVERIFY(palogging.isValid());
    QCOMPARE(palogging.value(QStringLiteral("SkoleId")).toInt(), id);

    // As many subjects as school 1 has, or none when it has none. One of them is hidden at school
    // 1, so the next check shows that Vis is not copied along with the row.
    QCOMPARE(s.tall(QStringLiteral("SELECT COUNT(*) FROM FagVis WHERE SkoleId = ?"), {id}),
             utenFagVis ? 0 : fagVis);
    QCOMPARE(s.tall(QStringLiteral("SELECT COUNT(*) FROM FagVis WHERE SkoleId = ? AND Vis = "
                                   "FALSE"),
                    {id}),
             0);
    // Pairs of target and template table. These two are copied whole, so the counts must be equal.
    const QList<std::pair<const char*, const char*>> oppsett{
        {"OppsettFlyttemeldingSide", "Grunnlag_FlyttemeldingSide"},
        {"OppsettRapport", "Grunnlag_OppsettRapport"}};
    for (const auto& [til, fra] : oppsett)
        QCOMPARE(s.tall(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SkoleId = ?").arg(til), {id}),
                 s.tall(QStringLiteral("SELECT COUNT(*) FROM %1").arg(fra)));
    // From these templates at most one row is taken: three template rows give 1, an empty template
    // table gives 0.
    for (const auto& [til, fra] : {std::pair{"OppsettEtikett", "Grunnlag_Etikett"},
                                   std::pair{"OppsettFlyttemelding", "Grunnlag_Flyttemelding"}})
        QCOMPARE(s.tall(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SkoleId = ?").arg(til), {id}),
                 qMin(1, s.tall(QStringLiteral("SELECT COUNT(*) FROM %1").arg(fra))));
    // The join gives 1 when the copied label row agrees with one template row in both columns, so
    // the values are checked and not just the number of rows.
    QCOMPARE(s.tall(QStringLiteral("SELECT COUNT(*) FROM OppsettEtikett o, Grunnlag_Etikett g "
                                   "WHERE o.SkoleId = ? AND o.LappHøyde = g.LappHøyde AND "
                                   "o.FontStørrelse = g.FontStørrelse"),
                    {id}),
             1);
    // The school list shows the new school, focused.
    QCOMPARE(s.skjema->sqlSkoler.asInt(QStringLiteral("Id")), id);
}

void TestSkoler::nySkoleFeilerLagrerIngenting_data() {
    TestDb::addEngineRows();
}

void TestSkoler::nySkoleFeilerLagrerIngenting() {
    QFETCH_ENGINE(engine);
    // The last step fails: the report settings have a column too narrow for the reference rows.
    Systemdialog s(engine, [](Database& db) {
        db.exec(QStringLiteral("DROP TABLE OppsettRapport"));
        // The new table has no columns for the settings themselves, so copying the template rows
        // into it fails after the school has been written.
        db.exec(QStringLiteral("CREATE TABLE OppsettRapport (Id INTEGER, SkoleId INTEGER)"));
    });
    const int skolerFor = s.tall(QStringLiteral("SELECT COUNT(*) FROM Skole"));
    const int lerereFor = s.tall(QStringLiteral("SELECT COUNT(*) FROM Lerer"));
    Meldingssvar melding(navnesvar(s.skjema, QStringLiteral("Halv skole")));
    s.skjema->btnNySkoleClick();
    QCOMPARE(melding.meldinger().size(), 1);
    // Only the start is compared, because what follows the line break is the reason for the
    // failure, which depends on the database engine.
    QVERIFY(melding.meldinger().first().startsWith(
        "Skolen ble ikke lagt til, og ingenting er lagret:\n"));
    QCOMPARE(s.tall(QStringLiteral("SELECT COUNT(*) FROM Skole")), skolerFor);
    QCOMPARE(s.tall(QStringLiteral("SELECT COUNT(*) FROM Lerer")), lerereFor);
    // A school year without its school would show that only part of the work was undone.
    QCOMPARE(s.tall(QStringLiteral("SELECT COUNT(*) FROM SkoleAr WHERE SkoleId NOT IN (SELECT Id "
                                   "FROM Skole)")),
             0);
}

void TestSkoler::veiviser() {
    int annen = 0;
    Systemdialog s(ServerKind::Local, [&](Database& db) {
        annen = lagSkole(db, QStringLiteral("Annen skole"));
        fyllSkole(db, annen);
        // One class more than the one from fyllSkole, so the class tab must show 2 where the pupil
        // tab shows 1. A count taken from the wrong tab is then seen.
        db.exec(QStringLiteral("INSERT INTO Klasse (SkoleId) VALUES (?)"), {annen});
    });
    // Set before the wizard is built below, whose captions are expected in Nynorsk.
    AktivMalform = QStringLiteral("NN");
    QVERIFY(s.skjema->sqlSkoler.locateId(annen));
    TFRM_SlettSkole w(s.skjema->sqlSkoler);
    const auto knapp = [&](const char* navn) {
        return w.findChild<QPushButton*>(QString::fromUtf8(navn));
    };
    const auto tekst = [&](const char* navn) {
        return w.findChild<QLabel*>(QString::fromUtf8(navn))->text();
    };
    QCOMPARE(w.windowTitle(), QStringLiteral("Slette skole"));
    QCOMPARE(tekst("lblVelgSkole"), QStringLiteral("Velj skole du vil slette:"));
    auto* faner = w.findChild<QTabWidget*>(QStringLiteral("pgDataSider"));
    QCOMPARE(faner->tabText(0), QStringLiteral("Elevar"));
    QVERIFY(w.findChild<QPlainTextEdit*>(QStringLiteral("memSideStart"))
                ->toPlainText()
                .split(u'\n')
                .contains(QStringLiteral("OBS! Du kan ikkje angre denne operasjonen!!")));
    // The wizard is never run as a dialog here, so the step that normally comes with showing it is
    // called by hand.
    w.FormShow();
    QVERIFY(!knapp("B_Forrige")->isEnabled());
    QCOMPARE(knapp("B_Neste")->text(), QStringLiteral("Neste >"));
    w.B_ForrigeClick(); // nothing before the start page
    w.B_NesteClick();
    QVERIFY(knapp("B_Forrige")->isEnabled());
    // "Fullfør" means that the next click carries out the deletion. This test must not call
    // B_NesteClick again, since it goes on to show that "Avbryt" deletes nothing.
    QCOMPARE(knapp("B_Neste")->text(), QStringLiteral("Fullfør"));
    // The focused school is proposed; each tab counts its own rows.
    auto* valg = w.findChild<QComboBox*>(QStringLiteral("cbSkole"));
    QCOMPARE(valg->currentData().toInt(), annen);
    QCOMPARE(valg->count(), 2);
    QCOMPARE(tekst("pAntall"), QStringLiteral("Antall = 1"));
    faner->setCurrentIndex(1);
    QCOMPARE(tekst("pAntall"), QStringLiteral("Antall = 2"));
    QCOMPARE(w.findChild<GridView*>(QStringLiteral("DBG_Import"))->columns().size(), 3);
    faner->setCurrentIndex(2);
    QCOMPARE(
        tekst("pAntall"),
        QStringLiteral("Antall = %1")
            .arg(s.tall(QStringLiteral("SELECT COUNT(*) FROM Lerer WHERE SkoleId = ?"), {annen})));
    // Another school chosen: its data is shown.
    valg->setCurrentIndex(valg->findData(1));
    // A change of index from code does not emit activated(), so the handler for a new choice is
    // called directly.
    w.cbSkoleClick();
    faner->setCurrentIndex(1);
    QCOMPARE(tekst("pAntall"),
             QStringLiteral("Antall = %1")
                 .arg(s.tall(QStringLiteral("SELECT COUNT(*) FROM Klasse WHERE SkoleId = 1"))));
    // Back to the start; "Avbryt" deletes nothing.
    w.B_ForrigeClick();
    QVERIFY(!knapp("B_Forrige")->isEnabled());
    w.B_AvbrytClick();
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QCOMPARE(s.tall(QStringLiteral("SELECT COUNT(*) FROM Skole")), 2);
}

void TestSkoler::slettSkole_data() {
    TestDb::addEngineRows();
}

// Runs the deletion wizard to its end over the focused school; the wizard's status text and
// the count it showed for the pupils.
std::pair<QString, QString> kjorSlettSkole(TFRM_System* skjema, int* valgt = nullptr) {
    // The answerer works while the button's click handler waits for the dialog. It clicks "Neste"
    // three times: to the data page, to delete, and to close. Each text is read between the clicks
    // where it is valid, and copied out because the wizard is gone when the function returns.
    std::pair<QString, QString> svar;
    QString lukk;
    Meldingssvar melding([&](const Dialogs::Question& q) {
        // The wizard is looked up as a child of the form on each question. Questions that come
        // without it, such as plain messages, are answered with OK.
        auto* w = skjema->findChild<TFRM_SlettSkole*>();
        if (q.kind != u"dialog" || !w)
            return int(mrOk);
        w->B_NesteClick();
        svar.second = w->findChild<QLabel*>(QStringLiteral("pAntall"))->text();
        // The choice is read on the data page, before the deletion can change the list of schools.
        if (valgt)
            *valgt = w->findChild<QComboBox*>(QStringLiteral("cbSkole"))->currentData().toInt();
        w->B_NesteClick();
        svar.first = w->findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
        lukk = w->findChild<QPushButton*>(QStringLiteral("B_Neste"))->text();
        w->B_NesteClick();
        return int(QDialog::Accepted);
    });
    skjema->findChild<QPushButton*>(QStringLiteral("btnSlettSkole"))->click();
    // QCOMPARE leaves with an empty return on failure, which a function with a return value can't
    // contain, so the checks stand in a lambda without one. A failure is recorded, but the caller
    // still gets its answer.
    [&] {
        QCOMPARE(melding.dialoger(), QStringList{"FRM_SlettSkole"});
        QCOMPARE(lukk, QStringLiteral("Lukk"));
    }();
    return svar;
}

void TestSkoler::slettSkole() {
    QFETCH_ENGINE(engine);
    int annen = 0;
    Systemdialog s(engine, [&](Database& db) {
        annen = lagSkole(db, QStringLiteral("Annen skole"));
        fyllSkole(db, annen);
        // School 1 gets the same rows, so that a delete statement lacking its condition on the
        // school would change the counts of school 1.
        fyllSkole(db, 1);
    });
    const QMap<QString, int> egneFor = skolerader(s.db(), 1);
    const QMap<QString, int> annenFor = skolerader(s.db(), annen);
    // Each table must have something to lose; a count of 0 after the deletion says nothing about a
    // table that was empty before it.
    for (auto it = annenFor.cbegin(); it != annenFor.cend(); ++it)
        QVERIFY2(it.value() > 0, qPrintable(it.key()));
    QVERIFY(s.skjema->sqlSkoler.locateId(annen));

    int valgt = 0;
    const auto [status, antall] = kjorSlettSkole(s.skjema, &valgt);
    QCOMPARE(valgt, annen);
    QCOMPARE(antall, QStringLiteral("Antall = 1"));
    QCOMPARE(status, QStringLiteral("Skolen er sletta!!"));
    const QMap<QString, int> etter = skolerader(s.db(), annen);
    for (auto it = etter.cbegin(); it != etter.cend(); ++it)
        QVERIFY2(it.value() == 0, qPrintable(it.key()));
    QCOMPARE(skolerader(s.db(), 1), egneFor);
    QCOMPARE(s.skjema->sqlSkoler.rowCount(), 1);

    // Only one school left: it can't go.
    const auto [igjen, antall2] = kjorSlettSkole(s.skjema);
    // The school left is both the active and the last one. The wizard can be walked to its end all
    // the same, and the refusal comes as its status text.
    QCOMPARE(igjen, QStringLiteral("Du kan ikke slette skolen.Årsak: Kan ikke slette aktiv skole "
                                   "eller siste skole."));
    QCOMPARE(skolerader(s.db(), 1), egneFor);
}

void TestSkoler::slettAktivSkoleAvvises() {
    int annen = 0;
    // With a second school present the refusal can't be due to school 1 being the last, so it must
    // come from its being active.
    Systemdialog s(ServerKind::Local,
                   [&](Database& db) { annen = lagSkole(db, QStringLiteral("Annen skole")); });
    AktivMalform = QStringLiteral("NN");
    QVERIFY(s.skjema->sqlSkoler.locateId(1));
    int valgt = 0;
    const auto [status, antall] = kjorSlettSkole(s.skjema, &valgt);
    QCOMPARE(valgt, 1);
    QCOMPARE(status, QStringLiteral("Du kan ikkje slette skolen.Årsak: Kan ikkje slette aktiv "
                                    "skole eller siste skole."));
    QCOMPARE(s.tall(QStringLiteral("SELECT COUNT(*) FROM Skole")), 2);
    QCOMPARE(s.skjema->sqlSkoler.rowCount(), 2);
    // The wizard must be deleted after it closes. One left behind as a child of the form could be
    // found by kjorSlettSkole in place of the next.
    QVERIFY(!s.skjema->findChild<TFRM_SlettSkole*>());
}

void TestSkoler::slettFeilerSletterIngenting_data() {
    TestDb::addEngineRows();
}

void TestSkoler::slettFeilerSletterIngenting() {
    QFETCH_ENGINE(engine);
    int annen = 0;
    // A table late in the deletion has lost its school column: the statement fails.
    Systemdialog s(engine, [&](Database& db) {
        // The school is filled while LererGruppe still has its SkoleId column; fyllSkole inserts
        // into that table too and would fail after the change below.
        annen = lagSkole(db, QStringLiteral("Annen skole"));
        fyllSkole(db, annen);
        db.exec(QStringLiteral("DROP TABLE LererGruppe"));
        db.exec(QStringLiteral("CREATE TABLE LererGruppe (Id INTEGER)"));
    });
    const QString brutt = QStringLiteral("LererGruppe");
    // The catalogue still lists SkoleId for LererGruppe, so the counting would ask for a column
    // that is gone unless the table is left out.
    const QMap<QString, int> annenFor = skolerader(s.db(), annen, brutt);
    QVERIFY(s.skjema->sqlSkoler.locateId(annen));
    const auto [status, antall] = kjorSlettSkole(s.skjema);
    QVERIFY2(
        status.startsWith(QStringLiteral("Skolen ble ikke slettet, og ingenting er endret:\n")),
        qPrintable(status));
    // The deletions done before the failing statement must be undone as well, so the counts of the
    // other tables are compared one by one.
    QCOMPARE(skolerader(s.db(), annen, brutt), annenFor);
    QCOMPARE(s.skjema->sqlSkoler.rowCount(), 2);
}

void TestSkoler::importLas_data() {
    // "finnes" (held by a running process here), "ny" (made a moment ago, its lock file not yet
    // written), "dod" (its owner's process here is gone), "gammel" (old, without a lock file),
    // "annen dod" and "annen lever" (two days old, naming another workstation whose heartbeat
    // is missing or fresh), "fri" or "umulig"
    QTest::addColumn<QString>("las");
    QTest::addColumn<QStringList>("meldinger");
    // Builds the message shown when the lock is held, from the holder and the age of the lock.
    // "%h" is not a place marker for arg(), so it passes through unchanged and importLas puts the
    // name of this machine there.
    const auto opptatt = [](const char* hvor, const char* siden) {
        return QStringList{QStringLiteral("Import kjøres på %1 (startet for %2 siden). "
                                          "Operasjonen avbrytes..")
                               .arg(QString::fromUtf8(hvor), QString::fromUtf8(siden))};
    };
    QTest::newRow("låst") << "finnes" << opptatt("maskinen «%h»", "under ett minutt");
    QTest::newRow("nettopp laget") << "ny" << opptatt("en annen maskin", "under ett minutt");
    QTest::newRow("eieren er borte") << "dod" << QStringList{};
    QTest::newRow("gammel uten låsfil") << "gammel" << QStringList{};
    QTest::newRow("annen maskin, ingen puls") << "annen dod" << QStringList{};
    QTest::newRow("annen maskin, puls")
        << "annen lever" << opptatt("maskinen «kontor2»", "2 dager");
    QTest::newRow("fri") << "fri" << QStringList{};
    // Here "%1" is kept in the text on purpose; the folder is not known until importLas has its
    // data folder.
    QTest::newRow("kan ikke lages")
        << "umulig" << QStringList{"Får ikke opprettet mappe: %1, operasjonen avbrytes.."};
}

namespace {

// Sets both the access and the modification time back by the given number of seconds, so that a
// lock can look old without waiting.
void settAlder(const QString& fil, int sekunder) {
    const QByteArray sti = QFile::encodeName(fil);
    const timeval tid[2] = {{time(nullptr) - sekunder, 0}, {time(nullptr) - sekunder, 0}};
    QCOMPARE(utimes(sti.constData(), tid), 0);
}

// A lock file as process `pid` on `maskin` writes it.
void skrivLas(const QString& las, qint64 pid, const QString& maskin) {
    QFile f(las);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The first lines of a QLockFile: process number, program name and host name. For the other
    // workstation this gives "4711", "Skole" and "kontor2".
    f.write(QByteArray::number(pid) + "\nSkole\n" + maskin.toUtf8() + '\n');
}

} // namespace

void TestSkoler::importLas() {
    QFETCH(QString, las);
    QFETCH(QStringList, meldinger);
    Systemdialog s(ServerKind::Local);
    // The parent folder does not exist, so the lock folder can't be created. This must be set
    // before ImportLasMappe builds its path from DataMappeSti.
    if (las == u"umulig")
        DataMappeSti = s.inn.mappe() + QStringLiteral("/finnes/ikke");
    const QString mappe = ImportLasMappe(DataMappeSti);
    const QString lasfil = mappe + QStringLiteral(".las");
    QCOMPARE(mappe, DataMappeSti + QStringLiteral("/Temp_OrvSkole_Import"));
    // The cases where the lock belongs to somebody else who may still be at work; the folder must
    // then be there after the click.
    const bool holdt = las == u"finnes" || las == u"ny" || las == u"annen lever";
    // Declared outside the branch so that the lock is held until the end of the test; the
    // destructor of QLockFile gives it up and removes the file.
    std::unique_ptr<QLockFile> eier;
    if (las != u"fri" && las != u"umulig")
        QVERIFY(QDir().mkdir(mappe));
    if (las == u"finnes") {
        // Another merge on this workstation, alive.
        eier = std::make_unique<QLockFile>(lasfil);
        QVERIFY(eier->tryLock(0));
    } else if (las == u"dod") {
        // The host name is that of this machine, so the owner can be looked for among the
        // processes here, and this one is to be taken as gone.
        skrivLas(lasfil, 999999, QSysInfo::machineHostName());
    } else if (las == u"gammel") {
        // Two hours, which must count as too old for a folder without a lock file; the case "ny"
        // has the same folder, just made, and is respected.
        settAlder(mappe, 7200);
    } else if (las.startsWith(u"annen")) {
        // Another workstation's merge of two days ago; its program beats while it runs.
        skrivLas(lasfil, 4711, QStringLiteral("kontor2"));
        // 2 * 86400 + 600 is 173400 seconds, two days and ten minutes. The ten minutes keep the
        // age clear of the limit, and the message still says "2 dager".
        settAlder(lasfil, 2 * 86400 + 600);
        // The name of the heartbeat file joins the machine and process number from the lock file.
        // Written now, it is fresh and outweighs the age of the lock.
        if (las == u"annen lever")
            QVERIFY(
                TestFiles::write(DataMappeSti + QStringLiteral("/Klienter/kontor2_4711"), "nå"));
    }
    Meldingssvar melding;
    QTest::mouseClick(s.finn<QPushButton>("btnImporterSkole"), Qt::LeftButton);
    for (QString& m : meldinger)
        m = m.replace(QStringLiteral("%1"), mappe)
                .replace(QStringLiteral("%h"), QSysInfo::machineHostName());
    // An empty list means that the lock was free or could be taken over. The wait was for the
    // click to finish, so all messages are in by now.
    QCOMPARE(melding.meldinger(), meldinger);
    // The merge wizard opens only when the lock was taken here.
    QCOMPARE(melding.dialoger(),
             meldinger.isEmpty() ? QStringList{QStringLiteral("FRM_ImportSkole")} : QStringList());
    // A lock held stays for its owner; one taken here, or left by a merge that was killed, is
    // given back.
    QCOMPARE(QFileInfo::exists(mappe), holdt);
    // Only these two cases had a lock file that must survive. In "ny" the folder stays but had no
    // lock file, and the refused import must not leave one there.
    QCOMPARE(QFileInfo::exists(lasfil), las == u"finnes" || las == u"annen lever");
}
