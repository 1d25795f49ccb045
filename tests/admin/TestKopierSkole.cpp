/*
 * Checks copying pupils and staff from school 1 to another school through the two dialogs, driven
 * without a user. The helpers at the top insert fixture rows with plain SQL, and a Dokket builds
 * the database from them. The selection reaches the dialogs through globals holding joined ids and
 * a count, which are set before FormShow. The tests then make the choices in the combo boxes,
 * press Ok and compare both the dialog's log and the rows stored at the other school. The copying
 * tests run on the database engines given as data rows, while the tests of choices and menus use
 * the local one alone.
 */
#include "TestKopierSkole.h"

#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/Registrering.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/UDataDef.h"
#include "pupils/FRMOppslagSkole.h"
#include "pupils/FRMOppslagSkoleKlasse.h"
#include "pupils/OverforVerdier.h"
#include "pupils/RegistrerOppslag.h"
#include "pupils/Registrering.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

SKOLE_TEST(TestKopierSkole);

namespace {

// Depends on skoler() inserting "Nordby skole" first, directly after school 1.
constexpr int kAnnen = 2; // the school copied to

// The statement must be an INSERT without its own RETURNING clause or a closing semicolon, since
// the clause is appended here to fetch the new row's Id.
qint64 leggInn(Database& db, const QString& sql, const QVariantList& verdier) {
    return db.insertReturningId(sql + QStringLiteral(" RETURNING Id"), verdier);
}

// All guardians get the same e-mail address, which kopierElever later expects to find on the copy.
qint64 foresatt(Database& db, const char* fornavn, const char* etternavn, const char* mobil,
                int skole = 1) {
    return leggInn(
        db,
        QStringLiteral("INSERT INTO Foresatt (Fornavn, Etternavn, Mobil, Epost, SkoleId) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {QString::fromUtf8(fornavn), QString::fromUtf8(etternavn), QString::fromUtf8(mobil),
         QStringLiteral("post@heim.no"), skole});
}

// A pupil of school 1 in class `klasse`; gives the pupil year's id.
qint64 elev(Database& db, const char* fornavn, const char* etternavn, const QDate& fodt,
            const char* personNr, qint64 f1, qint64 f2, qint64 klasse) {
    // StartDato, InternID, FriJaNei2 and TilVIGO are fixed so that kopierElever can tell what a
    // copy drops, keeps or changes. An invalid date is bound as a typed null, which gives a pupil
    // without a birth date.
    const qint64 id = leggInn(
        db,
        QStringLiteral("INSERT INTO Elev (Fornavn, Etternavn, Født, PersonNr, Adresse, StartDato, "
                       "InternID, Foresatt1Id, Foresatt2Id, FriJaNei2, SkoleId, TilVIGO) "
                       "VALUES (?, ?, ?, ?, 'Storgata 1', '2010-08-20', 'X1', ?, ?, TRUE, 1, "
                       "FALSE)"),
        {QString::fromUtf8(fornavn), QString::fromUtf8(etternavn),
         fodt.isValid() ? QVariant(fodt) : QVariant(QMetaType(QMetaType::QDate)),
         QString::fromUtf8(personNr), f1, f2});
    // The dialog is given ids from ElevAr, not from Elev, so this is the id that callers must keep
    // for kjorElevkopi.
    return leggInn(db,
                   QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, SkoleId) "
                                  "VALUES (?, '2010-2011', ?, 1)"),
                   {id, klasse});
}

// The class belongs to one school and one school year, so the same name may be used again for
// another year.
qint64 klasse(Database& db, const char* skoleAr, const char* navn, int trinn, int skole) {
    return leggInn(db,
                   QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId) "
                                  "VALUES (?, ?, ?, ?)"),
                   {QString::fromUtf8(skoleAr), QString::fromUtf8(navn), trinn, skole});
}

// Three schools: the logged-on "Min skole" (1, prefix "MIN"), "Nordby skole" (2) with two
// school years and a class, and "Austby skule" (3).
void skoler(Database& db) {
    // An UPDATE, because school 1 is already in the database. The prefix gives the class name
    // "MIN_NY", and the organisation number turns up on the copied pupil as that of the school it
    // came from.
    db.exec(QStringLiteral("UPDATE Skole SET SkolePrefix = 'MIN', OrgNr = '974111111' "
                           "WHERE Id = 1"));
    // The order decides the ids: Nordby must become 2 and Austby 3. It is also the reverse of
    // alphabetical order, so elevValg can see that the dialog sorts the names.
    for (const char* navn : {"Nordby skole", "Austby skule"})
        db.exec(QStringLiteral("INSERT INTO Skole (SkoleNavn, SkoleNavnNytt, SkoleAr) "
                               "VALUES (?, ?, '2010-2011')"),
                {QString::fromUtf8(navn), QString::fromUtf8(navn)});
    // Only Nordby gets school years. Austby is left without, which elevValg uses for the case
    // where no year can be chosen.
    for (const char* ar : {"2010-2011", "2011-2012"})
        db.exec(QStringLiteral("INSERT INTO SkoleAr (SkoleAr, SkoleId) VALUES (?, ?)"),
                {QString::fromUtf8(ar), kAnnen});
    // 2B goes in before 1A so that the sorted class list differs from the order of insertion.
    klasse(db, "2010-2011", "2B", 2, kAnnen);
    klasse(db, "2010-2011", "1A", 1, kAnnen);
    klasse(db, "2011-2012", "3C", 3, kAnnen);
}

// A table name cannot be bound as a parameter, so it is put into the text. The table must have a
// SkoleId column.
int antall(Database& db, const char* tabell, int skole = kAnnen) {
    return db
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SkoleId = ?")
                    .arg(QString::fromUtf8(tabell)),
                {skole})
        .toInt();
}

QStringList tekster(const QComboBox* liste) {
    QStringList ut;
    for (int i = 0; i < liste->count(); ++i)
        ut << liste->itemText(i);
    return ut;
}

// Setting the index from code does not emit activated, the signal for a user's choice, so the
// click handler is passed in and called by hand. QVERIFY2 returns from this helper only: when the
// text is missing the test is marked as failed, but the caller goes on with the old choice.
void velg(QComboBox* liste, const QString& tekst, const std::function<void()>& klikk) {
    const int i = liste->findText(tekst);
    QVERIFY2(i >= 0, qPrintable(tekst));
    liste->setCurrentIndex(i);
    klikk();
}

// Empty lines are dropped, so the tests compare only lines with text and need not care about a
// trailing line break.
QStringList logg(const TKopierSkoleDialog& d) {
    return d.memoLogg->toPlainText().split(u'\n', Qt::SkipEmptyParts);
}

// The pupils' dialog of a fresh show, copying `ider` into `skoleAr` and class `klasse`.
QStringList kjorElevkopi(const QList<qint64>& ider, const char* skoleAr, const char* klasse) {
    QStringList liste;
    for (qint64 id : ider)
        liste << QString::number(id);
    // Both globals are the dialog's input and must be in place before FormShow. Ids 4 and 5, for
    // example, become "4,5" with the count 2.
    KopierElevIder = liste.join(u',');
    AntallValgteElever = int(ider.size());
    TFRM_OppslagSkoleKlasse d;
    d.FormShow();
    // The order matters: choosing a school refills the years and classes, and choosing a year
    // refills the classes, so a class picked earlier would be lost.
    velg(d.cbSkole, QStringLiteral("Nordby skole"), [&] { d.cbSkoleClick(); });
    velg(d.cbSkolear, QString::fromUtf8(skoleAr), [&] { d.cbSkolearClick(); });
    velg(d.cbKlasse, QString::fromUtf8(klasse), [&] { d.cbKlasseClick(); });
    // click() does nothing on a disabled button, so the copying starts only if the choices above
    // have enabled Ok.
    d.btnOk->click();
    return logg(d);
}

} // namespace

// Qt Test calls this once before the first test, so both registrations are in place for all tests
// of the class.
void TestKopierSkole::initTestCase() {
    RegistrerAdministrasjon();
    RegistrerElever();
}

// The choices lead from school to school year to class; "Ok" waits for a class.
void TestKopierSkole::elevValg() {
    Dokket d(ServerKind::Local, skoler);
    // These ids match no rows inserted by skoler(). Only the choices are tested here, and the
    // number in the label is that of AntallValgteElever.
    KopierElevIder = QStringLiteral("7,9");
    AntallValgteElever = 2;
    TFRM_OppslagSkoleKlasse f;
    f.FormShow();
    QCOMPARE(f.windowTitle(), QStringLiteral("Kopiere elev(er) til ny skole"));
    QCOMPARE(f.lblAntallKopieres->text(), QStringLiteral("2 elever kan kopieres til ny skole ..."));
    // The prompt comes first, then the schools by name. "Min skole" is missing because a pupil is
    // not copied to the school already logged on to.
    QCOMPARE(tekster(f.cbSkole), QStringList({"Velg skole", "Austby skule", "Nordby skole"}));
    QVERIFY(!f.btnOk->isEnabled());
    QVERIFY(!f.cbSkolear->isEnabled());
    QVERIFY(!f.cbKlasse->isEnabled());

    velg(f.cbSkole, QStringLiteral("Nordby skole"), [&] { f.cbSkoleClick(); });
    // The newest year is listed first, but the active one is preselected, and its classes are
    // loaded without a further click.
    QCOMPARE(tekster(f.cbSkolear), QStringList({"2011-2012", "2010-2011"}));
    QCOMPARE(f.cbSkolear->currentText(), AktivtSkoleAr);
    // The class to be created, prefix plus "_NY", stands before the existing ones. None is
    // preselected, which is why Ok stays disabled.
    QCOMPARE(tekster(f.cbKlasse), QStringList({"MIN_NY", "1A", "2B"}));
    QCOMPARE(f.cbKlasse->currentIndex(), -1);
    QVERIFY(f.cbKlasse->isEnabled());
    QVERIFY(!f.btnOk->isEnabled());
    velg(f.cbSkolear, QStringLiteral("2011-2012"), [&] { f.cbSkolearClick(); });
    // Changing the year replaces the whole list: 1A and 2B belong to 2010-2011 and disappear,
    // while the new class is offered for either year.
    QCOMPARE(tekster(f.cbKlasse), QStringList({"MIN_NY", "3C"}));
    velg(f.cbKlasse, QStringLiteral("3C"), [&] { f.cbKlasseClick(); });
    QVERIFY(f.btnOk->isEnabled());

    // A school without the current school year has none chosen, and so no classes.
    velg(f.cbSkole, QStringLiteral("Austby skule"), [&] { f.cbSkoleClick(); });
    QCOMPARE(f.cbSkolear->currentIndex(), -1);
    QVERIFY(!f.cbKlasse->isEnabled());
    QVERIFY(!f.btnOk->isEnabled());
    f.btnOkClick(); // as if it were enabled: only the log page, nothing written
    QCOMPARE(f.Sider->currentWidget(), f.tsLogg);
    QCOMPARE(antall(d.inn.db(), "Klasse", 3), 0);

    // Without a prefix the class is named after the first 10 characters of the school name.
    d.inn.db().exec(QStringLiteral("UPDATE Skole SET SkolePrefix = NULL WHERE Id = 1"));
    // "Tollefsbøl" is exactly 10 characters but 11 bytes in UTF-8, so the expected name also shows
    // that the cut is made by characters and not by bytes.
    AktivtSkolenavn = QStringLiteral("Tollefsbøl barneskole");
    // Showing the same dialog again must lead from the log page back to the choices and pick up
    // the removed prefix.
    f.FormShow();
    QCOMPARE(f.Sider->currentWidget(), f.tsValg);
    velg(f.cbSkole, QStringLiteral("Nordby skole"), [&] { f.cbSkoleClick(); });
    QCOMPARE(f.cbKlasse->itemText(0), QStringLiteral("Tollefsbøl_NY"));
    // Going back to the prompt counts as no school, so what depends on the school is disabled
    // again.
    velg(f.cbSkole, QStringLiteral("Velg skole"), [&] { f.cbSkoleClick(); });
    QVERIFY(!f.cbSkolear->isEnabled());
    QVERIFY(!f.btnOk->isEnabled());
}

void TestKopierSkole::kopierElever_data() {
    TestDb::addEngineRows();
}

// Siblings share guardians: the one with a mobile number is made once, the one without twice;
// a mobile number with blanks finds the same digits without. A second run recognises the pupil
// with birth date and personal number and makes nothing for it; one without them is copied
// again. The new class is made once.
void TestKopierSkole::kopierElever() {
    QFETCH_ENGINE(engine);
    // The fixture callback fills these by reference, so they have to be declared before the
    // Dokket.
    qint64 ola = 0, siri = 0, nils = 0;
    Dokket d(engine, [&](Database& db) {
        skoler(db);
        const qint64 k = klasse(db, "2010-2011", "3A", 3, 1);
        const qint64 kari = foresatt(db, "Kari", "Berg", "912 34 567");
        const qint64 per = foresatt(db, "Per", "Berg", "");
        const qint64 anne = foresatt(db, "Anne", "Dahl", "90000001");
        // Already at the other school with the number "900 00 001". The Anne of school 1 has
        // "90000001", so the two must be matched by digits alone.
        foresatt(db, "Anne", "Dahl", "900 00 001", kAnnen);
        ola = elev(db, "Ola", "Berg", QDate(2004, 5, 6), "12345", kari, per, k);
        siri = elev(db, "Siri", "Berg", QDate(2006, 1, 2), "", kari, per, k);
        // Without a birth date Nils cannot be recognised, so he is the pupil who is copied a
        // second time further down.
        nils = elev(db, "Nils", "Dahl", QDate(), "54321", anne, 0, k);
        // A guardian id of another school gives no guardian.
        db.exec(QStringLiteral("UPDATE Elev SET Foresatt2Id = ? WHERE Fornavn = 'Nils'"),
                {foresatt(db, "Fremmed", "Person", "99999999", kAnnen)});
    });
    Database& db = d.inn.db();
    Meldingssvar svar;
    const QString lagtInn = QStringLiteral("- elev lagt inn i skoleåret 2010-2011");
    // The log follows the order of the ids. Siri finds the Kari made for Ola, but gets a Per of
    // her own because he has no mobile number. Nils finds Anne at the other school, and his second
    // guardian leaves no line at all.
    QCOMPARE(kjorElevkopi({ola, siri, nils}, "2010-2011", "MIN_NY"),
             QStringList({"Opprettet ny klasse: MIN_NY", "Ola Berg kopiert",
                          "- foresatt Kari Berg kopiert", "- foresatt Per Berg kopiert", lagtInn,
                          "Siri Berg kopiert", "- foresatt Kari Berg fantes fra før",
                          "- foresatt Per Berg kopiert", lagtInn, "Nils Dahl kopiert",
                          "- foresatt Anne Dahl fantes fra før", lagtInn}));
    QVERIFY(svar.meldinger().isEmpty());
    // A class made by the copying gets grade 0 and the curriculum LK06. A valid value here means
    // that such a row exists, and its id is used in the next check.
    const QVariant nyKlasse = db.scalar(
        QStringLiteral("SELECT Id FROM Klasse WHERE SkoleId = ? AND SkoleAr = '2010-2011' AND "
                       "KlasseNavn = 'MIN_NY' AND KlasseTrinn = 0 AND Læreplan = 'LK06'"),
        {kAnnen});
    QVERIFY(nyKlasse.isValid());
    QCOMPARE(antall(db, "Foresatt"), 5); // Anne and Fremmed were there; Kari once, Per twice
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ElevAr WHERE SkoleId = ? AND "
                                      "SkoleAr = '2010-2011' AND KlasseId = ?"),
                       {kAnnen, nyKlasse})
                 .toInt(),
             3);
    // Both joins are inner, so a row comes back only if the two guardians were copied and linked.
    QSqlQuery o =
        db.exec(QStringLiteral("SELECT e.Født, e.PersonNr, e.Adresse, e.StartDato, e.InternID, "
                               "e.FriJaNei2, e.TilVIGO, e.AvgiverskoleOrgnr, e.AvgiverskoleNavn, "
                               "f.Fornavn, f.Mobil, f.Epost, f.SkoleId, g.Fornavn "
                               "FROM Elev e JOIN Foresatt f ON f.Id = e.Foresatt1Id "
                               "JOIN Foresatt g ON g.Id = e.Foresatt2Id "
                               "WHERE e.SkoleId = ? AND e.Fornavn = 'Ola'"),
                {kAnnen});
    QVERIFY(o.next());
    QCOMPARE(o.value(0).toDate(), QDate(2004, 5, 6));
    QCOMPARE(o.value(1).toString(), QStringLiteral("12345"));
    QCOMPARE(o.value(2).toString(), QStringLiteral("Storgata 1"));
    QVERIFY(o.value(3).isNull()); // dates and the internal id stay at the old school
    QVERIFY(o.value(4).isNull());
    QVERIFY(o.value(5).toBool());
    // The fixture stores FALSE in TilVIGO, so the copying itself has set this.
    QVERIFY(o.value(6).toBool());
    // The copy records the school it came from, with the organisation number set in skoler().
    QCOMPARE(o.value(7).toString(), QStringLiteral("974111111"));
    QCOMPARE(o.value(8).toString(), QStringLiteral("Min skole"));
    QCOMPARE(o.value(9).toString(), QStringLiteral("Kari"));
    QCOMPARE(o.value(10).toString(), QStringLiteral("912 34 567"));
    QCOMPARE(o.value(11).toString(), QStringLiteral("post@heim.no"));
    // The link must go to the guardian's copy at the other school, not to the original at school
    // 1.
    QCOMPARE(o.value(12).toInt(), kAnnen);
    QCOMPARE(o.value(13).toString(), QStringLiteral("Per"));
    o.finish(); // else this connection keeps reading the database as it is now (SQLite)
    // COALESCE lets a missing guardian be stored as either NULL or 0.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COALESCE(Foresatt2Id, 0) FROM Elev WHERE "
                                      "SkoleId = ? AND Fornavn = 'Nils'"),
                       {kAnnen})
                 .toInt(),
             0);
    QCOMPARE(antall(db, "Elev", 1), 3); // nothing left the school copied from

    // Taken before the second run, which must add neither guardians nor classes: Ola is
    // recognised, Anne is found by her number, and MIN_NY exists by now.
    const int foresatte = antall(db, "Foresatt");
    const int klasser = antall(db, "Klasse");
    QCOMPARE(kjorElevkopi({ola, nils}, "2010-2011", "MIN_NY"),
             QStringList({"Ola Berg fantes fra før", "- elev fantes fra før i skoleåret 2010-2011",
                          "Nils Dahl kopiert", "- foresatt Anne Dahl fantes fra før", lagtInn}));
    // Three from the first run and the second copy of Nils.
    QCOMPARE(antall(db, "Elev"), 4);
    QCOMPARE(antall(db, "Foresatt"), foresatte);
    QCOMPARE(antall(db, "Klasse"), klasser);

    // The known pupil goes on into the next year's class.
    QCOMPARE(kjorElevkopi({ola}, "2011-2012", "3C"),
             QStringList({"Ola Berg fantes fra før", "- elev lagt inn i skoleåret 2011-2012"}));
    // Goes through the pupil year to its class, showing that the existing 3C was used.
    QCOMPARE(db.scalar(QStringLiteral("SELECT k.KlasseNavn FROM ElevAr ea JOIN Klasse k ON "
                                      "k.Id = ea.KlasseId JOIN Elev e ON e.Id = ea.ElevId WHERE "
                                      "ea.SkoleId = ? AND ea.SkoleAr = '2011-2012' AND "
                                      "e.Fornavn = 'Ola'"),
                       {kAnnen})
                 .toString(),
             QStringLiteral("3C"));
    // Still four, since the move to the next year adds a pupil year but no pupil.
    QCOMPARE(antall(db, "Elev"), 4);
}

void TestKopierSkole::feilLagrerIngenting_data() {
    TestDb::addEngineRows();
}

// A failure half-way (here the guardian's copy) leaves the other school as it was and says so.
void TestKopierSkole::feilLagrerIngenting() {
    QFETCH_ENGINE(engine);
    qint64 ola = 0;
    Dokket d(engine, [&](Database& db) {
        skoler(db);
        const qint64 k = klasse(db, "2010-2011", "3A", 3, 1);
        ola = elev(db, "Ola", "Berg", QDate(2004, 5, 6), "12345", foresatt(db, "Kari", "Berg", ""),
                   0, k);
    });
    Database& db = d.inn.db();
    // Renamed only once the fixture is complete. The class and the pupil are copied before the
    // guardian, so there is something to undo when the failure comes.
    db.exec(QStringLiteral("ALTER TABLE Foresatt RENAME COLUMN InternId TO InternIdX"));
    Meldingssvar svar;
    const QStringList l = kjorElevkopi({ola}, "2010-2011", "MIN_NY");
    // The log keeps the lines for steps that are undone afterwards, so the class and the pupil are
    // named here although neither is stored.
    QCOMPARE(l.first(), QStringLiteral("Opprettet ny klasse: MIN_NY"));
    QVERIFY(l.contains(QStringLiteral("Ola Berg kopiert")));
    // Only the start is compared, because the rest is an error text that differs between the
    // engines.
    QVERIFY(l.at(l.size() - 2).startsWith(QStringLiteral("Kopieringen stoppet: ")));
    QCOMPARE(l.last(), QStringLiteral("Ingenting er lagret på den andre skolen."));
    QCOMPARE(svar.meldinger().size(), 1);
    QCOMPARE(antall(db, "Elev"), 0);
    // These are the three classes from skoler(), so MIN_NY is gone again.
    QCOMPARE(antall(db, "Klasse"), 3);
    QCOMPARE(antall(db, "ElevAr"), 0);
}

void TestKopierSkole::kopierPersonale_data() {
    TestDb::addEngineRows();
}

// Staff are recognised by birth date and personal number; one who has left is taken back.
void TestKopierSkole::kopierPersonale() {
    QFETCH_ENGINE(engine);
    const QString lerer = QStringLiteral(
        "INSERT INTO Lerer (Fornavn, Etternavn, Født, PersonNr, Initialer, Brukernavn, "
        "Grunnlagsdata, Sluttet, SkoleId) VALUES (?, ?, ?, ?, ?, ?, TRUE, ?, ?) RETURNING Id");
    // Filled inside the fixture callback in the order Kari, Ola, Per, which is also the order
    // expected in the log.
    QStringList ider;
    Dokket d(engine, [&](Database& db) {
        skoler(db);
        const auto ny = [&](const char* fornavn, const QDate& fodt, const char* nr, bool sluttet,
                            int skole) {
            return db.insertReturningId(
                lerer, {QString::fromUtf8(fornavn), QStringLiteral("Lund"),
                        fodt.isValid() ? QVariant(fodt) : QVariant(QMetaType(QMetaType::QDate)),
                        QString::fromUtf8(nr), QStringLiteral("XY"), QStringLiteral("bruker"),
                        sluttet, skole});
        };
        // Kari and Ola exist at the other school with the same birth date and number as at school
        // 1, but only Kari has left. That gives one to take back and one to leave alone, while Per
        // is new there.
        ny("Kari", QDate(1970, 1, 1), "11111", true, kAnnen);
        ny("Ola", QDate(1971, 1, 1), "22222", false, kAnnen);
        ny("Kari", QDate(1970, 1, 1), "99999", false, 3); // another school does not count
        ider << QString::number(ny("Kari", QDate(1970, 1, 1), "11111", false, 1))
             << QString::number(ny("Ola", QDate(1971, 1, 1), "22222", false, 1))
             << QString::number(ny("Per", QDate(1972, 1, 1), "", true, 1));
    });
    Database& db = d.inn.db();
    KopierLererIder = ider.join(u',');
    AntallValgte = 3;
    TFRM_OppslagSkole f;
    f.FormShow();
    QCOMPARE(f.windowTitle(), QStringLiteral("Kopiere personale til ny skole"));
    QCOMPARE(f.lblAntallKopieres->text(),
             QStringLiteral("3 personale kan kopieres til ny skole ..."));
    QVERIFY(!f.btnOk->isEnabled());
    velg(f.cbSkole, QStringLiteral("Nordby skole"), [&] { f.cbSkoleClick(); });
    // Staff have no year or class to choose, so the school alone enables Ok, unlike in the pupils'
    // dialog.
    QVERIFY(f.btnOk->isEnabled());
    f.btnOk->click();
    QCOMPARE(f.Sider->currentWidget(), f.tsLogg);
    QCOMPARE(logg(f),
             QStringList({"Kari Lund finnes fra før på skolen, men med status \"Sluttet\". "
                          "Aktiverte nå denne igjen.",
                          "Ola Lund finnes fra før på skolen", "Per Lund kopiert"}));
    // The two who were there already plus Per, so recognised staff are not doubled.
    QCOMPARE(antall(db, "Lerer"), 3);
    // Includes Per, who is marked as having left at school 1: the mark is not carried over to the
    // copy.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Lerer WHERE SkoleId = ? AND "
                                      "Sluttet = FALSE"),
                       {kAnnen})
                 .toInt(),
             3);
    QSqlQuery per = db.exec(QStringLiteral("SELECT Initialer, Brukernavn, Grunnlagsdata, Født "
                                           "FROM Lerer WHERE SkoleId = ? AND Fornavn = 'Per'"),
                            {kAnnen});
    QVERIFY(per.next());
    QCOMPARE(per.value(0).toString(), QStringLiteral("XY"));
    QVERIFY(per.value(1).isNull()); // no user name or rights at the other school
    // Grunnlagsdata is TRUE on the original, so FALSE here shows that it was not copied.
    QVERIFY(!per.value(2).toBool());
    QCOMPARE(per.value(3).toDate(), QDate(1972, 1, 1));
}

// The base data's menu entries open the dialogs instead of "not finished".
void TestKopierSkole::menyer() {
    Dokket d(ServerKind::Local, [](Database& db) {
        db.exec(QStringLiteral("INSERT INTO Lerer (Etternavn, SkoleId) VALUES ('Berg', 1)"));
    });
    Meldingssvar svar;
    d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Personale);
    // The staff dialog is opened through its menu entry, the pupils' dialog below directly by its
    // name.
    d.skjema->personale->mnuKopierPersonaleTilSkole->trigger();
    VisDialog(QString::fromUtf8(kOppslagSkoleKlasse), d.skjema);
    // The names are recorded in the order of opening, so a wrong or missing dialog shows up as a
    // different list.
    QCOMPARE(svar.tekster(), QStringList({"FRM_OppslagSkole", "FRM_OppslagSkoleKlasse"}));
}
