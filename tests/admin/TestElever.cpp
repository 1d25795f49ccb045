/*
 * Drives the pupil list of a class through its dataset, grid, buttons and menus, then reads the
 * tables back with plain SQL to see what was stored. Each test that needs data builds a `Klasse`,
 * which fills a database and opens the form on it. A `Meldingssvar` made after that answers the
 * questions put to the user and records them, so messages can be compared in the order they came.
 * Tests with an engine column run once for each engine row; the others use the local engine only.
 * Expected counts and names rest on the fixture's three pupils, so a change there reaches most
 * tests.
 */
#include "TestElever.h"

#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "TestTaster.h"
#include "admin/Registrering.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Oppslag.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "pupils/OverforVerdier.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

SKOLE_TEST(TestElever);

namespace {

// The school year of the fixture's classes and the default year of a pupil year. The fixture
// creates its classes with the same year written out as text, so the two must be changed together
// or klasseId finds nothing.
const QString kAar = QStringLiteral("2010-2011");
// A personal number is valid only together with a birth date, so tests that need a valid identity
// number store this date with a result of gyldigPersonNr made from it.
const QDate kFodt(2004, 3, 15);

// Appends the RETURNING clause to the statement, so `sql` must be a single INSERT with neither a
// closing semicolon nor a RETURNING of its own.
qint64 nyRad(Database& db, const QString& sql, const QVariantList& verdier) {
    return db.insertReturningId(sql + QStringLiteral(" RETURNING Id"), verdier);
}

// The first name is the fixed text 'Fornavn', which is why the teacher choices read "KB - Berg,
// Fornavn" in the expectations.
qint64 leggInnLerer(Database& db, const char* etternavn, const char* initialer,
                    bool sluttet = false) {
    return nyRad(db,
                 QStringLiteral("INSERT INTO Lerer (Etternavn, Fornavn, Initialer, SkoleId, "
                                "Sluttet) VALUES (?, 'Fornavn', ?, 1, ?)"),
                 {QString::fromUtf8(etternavn), QString::fromUtf8(initialer), sluttet});
}

// Filled by position in braces, so the order of the fields matters to each caller. Contact teacher
// 0 stands for none. An invalid date or an empty number is stored as NULL, which is how a pupil
// without a birth date or number is made.
struct Elevrad {
    const char* etternavn;
    const char* fornavn;
    int nr = 0;
    QVariant kontaktLerer = 0;
    bool sluttet = false;
    QDate fodt = {};
    QString personNr = {};
};

// A pupil and a pupil year of `klasse` in `aar`; the pupil year's id.
qint64 leggInnElev(Database& db, const QVariant& klasse, const Elevrad& e,
                   const QString& aar = kAar, qint64 elevId = 0) {
    // With an `elevId` given, no pupil is created and only another pupil year is added to the
    // existing one; the names in `e` are then unused. The delete test uses this to give Hansen an
    // earlier year.
    if (elevId == 0)
        elevId = nyRad(db,
                       QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, Født, PersonNr, "
                                      "Kjonn, SkoleId) VALUES (?, ?, ?, ?, 'J', 1)"),
                       {QString::fromUtf8(e.etternavn), QString::fromUtf8(e.fornavn),
                        e.fodt.isValid() ? QVariant(e.fodt) : QVariant(),
                        e.personNr.isEmpty() ? QVariant() : QVariant(e.personNr)});
    return nyRad(db,
                 QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, Sluttet, "
                                "KontaktLererId, SkoleId) VALUES (?, ?, ?, ?, ?, ?, 1)"),
                 {elevId, aar, klasse, e.nr, e.sluttet, e.kontaktLerer});
}

// Searches only in kAar. A class of another year with the same name, such as the 1A of 2009-2010
// in the delete test, is not found here and has to be looked up by its own query.
QVariant klasseId(Database& db, const char* navn) {
    return db.scalar(QStringLiteral("SELECT Id FROM Klasse WHERE KlasseNavn = ? AND SkoleAr = ?"),
                     {QString::fromUtf8(navn), kAar});
}

// Table and column are pasted into the SQL text, since names cannot be bound as parameters; only
// the id is bound. The tests also use it to ask whether a row is gone: the value is then null.
QVariant felt(Database& db, const char* tabell, const char* kolonne, const QVariant& id) {
    return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?")
                         .arg(QString::fromUtf8(kolonne), QString::fromUtf8(tabell)),
                     {id});
}

int antall(Database& db, const QString& sql, const QVariantList& verdier = {}) {
    return db.scalar(sql, verdier).toInt();
}

// Returns the column in the order of the dataset's rows, so comparing it checks both filter and
// sorting. Trimming keeps padding in the stored text out of the comparison. Rows are read by
// index, without moving the current row.
QStringList kolonne(const Dataset& ds, const char* navn) {
    QStringList ut;
    for (int rad = 0; rad < ds.rowCount(); ++rad)
        ut << ds.valueAt(rad, QString::fromUtf8(navn)).toString().trimmed();
    return ut;
}

// The first personal number that makes a valid identity number with `fodt`, from `fra` on.
QString gyldigPersonNr(const QDate& fodt, int fra = 0) {
    // Counts upwards and pads to five digits, so 7 is tried as "00007". The first hit is the same
    // on every run. Passing the number after an earlier hit as `fra` gives a second valid number
    // that differs from the first; if none is left, the result is a null string.
    for (int n = fra; n < 100000; ++n) {
        const QString pn = QStringLiteral("%1").arg(n, 5, 10, QChar(u'0'));
        if (SjekkFodselsnummer(LagFodselsnummer(pn, fodt)))
            return pn;
    }
    return {};
}

// Class 1A with Hansen (1, teacher KB), Nordmann (2, teacher OD) and Sluttet (3, left); class
// 3&B empty. `mer` adds to it before the logon.
struct Klasse {
    // The lambda fills the ids of this object while `d` is still being constructed, so it may only
    // touch members that are declared before `d`.
    explicit Klasse(ServerKind kind, const std::function<void(Database&, Klasse&)>& mer = {})
        : d(kind, [this, &mer](Database& db) {
              leggInnKlasse(db, "2010-2011", "1A", 1);
              // The ampersand is deliberate test data: in a menu caption it marks a shortcut key,
              // and the move test checks that the question names the class as 3B.
              leggInnKlasse(db, "2010-2011", "3&B", 3);
              a = klasseId(db, "1A");
              b = klasseId(db, "3&B");
              kb = leggInnLerer(db, "Berg", "KB");
              od = leggInnLerer(db, "Dahl", "OD");
              // Both teachers are linked to 1A and none to 3&B, so the contact teacher choice has
              // two names in the first class and none in the second.
              for (const qint64 l : {kb, od})
                  db.exec(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, "
                                         "SkoleId) VALUES (?, ?, ?, 1)"),
                          {kAar, a, l});
              hansen = leggInnElev(db, a, {"Hansen", "Kari", 1, kb});
              nordmann = leggInnElev(db, a, {"Nordmann", "Ola", 2, od});
              // Shares teacher KB with Hansen, so the filter on teacher and the filter on those
              // who left can be told apart: KB alone gives two pupils, KB without those who left
              // gives one.
              sluttet = leggInnElev(db, a, {"Sluttet", "Siv", 3, kb, true});
              // Runs last, so that `mer` can use the ids of the classes, teachers and pupils set
              // above.
              if (mer)
                  mer(db, *this);
          }) {}

    TSideElever& e() { return *d.skjema->klasser->elever; }
    Dataset& liste() { return e().memElever; }
    Database& db() { return d.inn.db(); }
    // Moves the current row of the list to the pupil year, so later calls that work on the current
    // row act on it. False means that the row is not in the list, for instance because a filter
    // hides it.
    bool finn(const QVariant& elevAr) { return liste().locate(QStringLiteral("Id"), elevAr); }
    // The rows (list rows) of these pupil years, selected in this order.
    void velg(const QVector<qint64>& elevAr) {
        // The row numbers are collected first and selected in one go, in the order given and not
        // in list order. On the way finn moves the current row. A failed QVERIFY leaves only this
        // function: the test is marked as failed but its next lines still run.
        QVector<int> rader;
        for (const qint64 id : elevAr) {
            QVERIFY(finn(id));
            rader << liste().currentRow();
        }
        // Multi-select stays on after the call. A test that then wants the single-pupil path has
        // to turn it off itself, as the move test does.
        e().DBG_ElevArView->setMultiSelect(true);
        e().DBG_ElevArView->selectRows(rader);
    }

    // These must stay above `d`. Members are initialised in order of declaration, and the
    // constructor of `d` runs the lambda that assigns them; declared after it, they would be
    // initialised again and lose the ids.
    QVariant a, b;
    qint64 kb = 0, od = 0, hansen = 0, nordmann = 0, sluttet = 0;
    Dokket d;
};

} // namespace

// Qt Test calls this once before the first test, so the registration is in place before any
// fixture opens a form.
void TestElever::initTestCase() {
    RegistrerAdministrasjon();
}

// ---- The list -----------------------------------------------------------------------------------

void TestElever::liste_data() {
    TestDb::addEngineRows();
}

void TestElever::liste() {
    QFETCH_ENGINE(engine);
    qint64 sluttetLerer = 0;
    // Replaces Dahl by a teacher who has left, both in the class link and in the pupil years.
    // Nordmann therefore shows AA in the list, and AA must still be among the choices although she
    // has left.
    Klasse k(engine, [&](Database& db, Klasse& kl) {
        // A teacher who left is offered only where she is a contact teacher already.
        sluttetLerer = leggInnLerer(db, "Aas", "AA", true);
        db.exec(QStringLiteral("UPDATE KontaktLerer SET LererId = ? WHERE LererId = ?"),
                {sluttetLerer, kl.od});
        db.exec(QStringLiteral("UPDATE ElevAr SET KontaktLererId = ? WHERE KontaktLererId = ?"),
                {sluttetLerer, kl.od});
    });
    TSideElever& e = k.e();
    QCOMPARE(kolonne(k.liste(), "Etternavn"), QStringList({"Hansen", "Nordmann"}));
    QCOMPARE(kolonne(k.liste(), "KontaktLerer"), QStringList({"KB", "AA"}));
    QCOMPARE(e.lblAntallElever->text(), QStringLiteral("Ant: 2"));
    QCOMPARE(e.DBG_ElevArView->toolTip(), QStringLiteral("Skoleår: 2010-2011, Klasse 1A"));
    QStringList valg;
    for (int i = 0; i < e.CB_EleverKontaktLerer->count(); ++i)
        valg << e.CB_EleverKontaktLerer->itemText(i);
    QCOMPARE(valg, QStringList({"<Alle>", "KB - Berg, Fornavn", "AA - Aas, Fornavn"}));
    QVERIFY(kolonne(k.d.skjema->sqlVelgLerer, "Initialer").contains(QStringLiteral("AA")));

    // Those who left are shown when asked for; the count follows what is shown.
    e.chkVisElevSluttet->click();
    QCOMPARE(kolonne(k.liste(), "Etternavn"), QStringList({"Hansen", "Nordmann", "Sluttet"}));
    QCOMPARE(e.lblAntallElever->text(), QStringLiteral("Ant: 3"));

    // One contact teacher's pupils; the choice survives a reload.
    e.CB_EleverKontaktLerer->setCurrentIndex(1);
    emit e.CB_EleverKontaktLerer->activated(1);
    // Both filters apply together. Those who left are still shown here, so KB gives Hansen and
    // Sluttet; turning the check box off below leaves Hansen, and the count goes from 2 to 1.
    QCOMPARE(kolonne(k.liste(), "Etternavn"), QStringList({"Hansen", "Sluttet"}));
    QCOMPARE(e.lblAntallElever->text(), QStringLiteral("Ant: 2"));
    e.chkVisElevSluttet->click();
    QCOMPARE(kolonne(k.liste(), "Etternavn"), QStringList({"Hansen"}));
    QCOMPARE(e.lblAntallElever->text(), QStringLiteral("Ant: 1"));
    e.SettFilterElever();
    QCOMPARE(e.CB_EleverKontaktLerer->currentText(), QStringLiteral("KB - Berg, Fornavn"));
    QCOMPARE(e.lblAntallElever->text(), QStringLiteral("Ant: 1"));
    e.CB_EleverKontaktLerer->setCurrentIndex(0);
    emit e.CB_EleverKontaktLerer->activated(0);
    // All teachers again, but those who left are still hidden: Hansen and Nordmann.
    QCOMPARE(e.lblAntallElever->text(), QStringLiteral("Ant: 2"));

    // Another class: the other class's teachers are not offered to it.
    k.d.skjema->klasser->sqlKlasse.locate(QStringLiteral("Id"), k.b);
    k.d.skjema->klasser->DBG_KlasselisteViewCellClick();
    QCOMPARE(k.liste().rowCount(), 0);
    QCOMPARE(e.lblAntallElever->text(), QStringLiteral("Ant: 0"));
    // Only the entry for all is left, as no teacher is linked to this class. AA has left and is no
    // contact teacher here, so she is no longer offered; OD still works at the school and is
    // offered even without a link.
    QCOMPARE(e.CB_EleverKontaktLerer->count(), 1);
    QVERIFY(!kolonne(k.d.skjema->sqlVelgLerer, "Initialer").contains(QStringLiteral("AA")));
    QVERIFY(kolonne(k.d.skjema->sqlVelgLerer, "Initialer").contains(QStringLiteral("OD")));
}

// ---- Writing back -------------------------------------------------------------------------------

void TestElever::tilbakeskriving_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("personNr");
    QTest::addColumn<QString>("kjonn");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        // The third character decides: 3 in "12345" is odd and gives G, 4 in "12445" is even and
        // gives J. With a letter there, with four characters or with none, the gender stays at the
        // J that leggInnElev stored. The row names are quoted so that the empty number still gets
        // a readable name.
        const std::pair<const char*, const char*> tilfeller[] = {
            {"12345", "G"}, {"12445", "J"}, {"12x45", "J"}, {"1234", "J"}, {"", "J"}};
        for (const auto& [nr, kjonn] : tilfeller)
            rad(qPrintable(QStringLiteral("'%1'").arg(nr)))
                << QString::fromUtf8(nr) << QString::fromUtf8(kjonn);
    });
}

// Grid edits land in the pupil and the pupil year; the gender follows a five-character number
// only when its third character is a digit.
void TestElever::tilbakeskriving() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, personNr);
    QFETCH(QString, kjonn);
    Klasse k(engine);
    Meldingssvar svar;
    Dataset& l = k.liste();
    QVERIFY(k.finn(k.nordmann));
    // Read before the edits, since the pupil fields and the pupil year fields land in two tables
    // with different keys: this id for Elev, k.nordmann for ElevAr.
    const QVariant elevId = l.value(QStringLiteral("ElevId"));
    l.setText(QStringLiteral("Etternavn"), QStringLiteral("Nordby"));
    l.setText(QStringLiteral("Fornavn"), QStringLiteral("Åse"));
    l.setText(QStringLiteral("Nr"), QStringLiteral("7"));
    l.setText(QStringLiteral("Født"), QStringLiteral("1.2.2004"));
    l.setText(QStringLiteral("PersonNr"), personNr);
    l.setValue(QStringLiteral("Malform"), QStringLiteral("NN"));
    l.setValue(QStringLiteral("SFOPlasstørrelse"), 0.5);
    // Clearing the contact teacher is stored as 0, not as NULL, which matches the default in
    // Elevrad. The comparison below would not tell the two apart, because a null variant also
    // converts to 0.
    l.setValue(QStringLiteral("KontaktLererId"), QVariant());
    l.post();
    Database& db = k.db();
    QCOMPARE(felt(db, "Elev", "Etternavn", elevId).toString().trimmed(), QStringLiteral("Nordby"));
    QCOMPARE(felt(db, "Elev", "Fornavn", elevId).toString().trimmed(), QStringLiteral("Åse"));
    QCOMPARE(felt(db, "Elev", "Født", elevId).toDate(), QDate(2004, 2, 1));
    QCOMPARE(felt(db, "Elev", "PersonNr", elevId).toString().trimmed(), personNr);
    QCOMPARE(felt(db, "Elev", "Kjonn", elevId).toString(), kjonn);
    QCOMPARE(felt(db, "ElevAr", "Nr", k.nordmann).toInt(), 7);
    QCOMPARE(felt(db, "ElevAr", "Malform", k.nordmann).toString(), QStringLiteral("NN"));
    QCOMPARE(felt(db, "ElevAr", "SFOPlasstørrelse", k.nordmann).toDouble(), 0.5);
    QCOMPARE(felt(db, "ElevAr", "KontaktLererId", k.nordmann).toInt(), 0);
    // Nordmann starts without a birth date and number, so there is no valid identity number to ask
    // about and the save must pass without a message.
    QCOMPARE(svar.meldinger(), QStringList());
}

// Two workstations on one pupil: the other one stores a change of the pupil or the pupil year
// while this one edits the same row in the class list (or links a contact teacher). Only the
// fields this user changed are written, each while it still holds what the list showed: a
// change of other fields leaves both, a change of the same field refuses the whole save with
// the message, and the list shows what is stored.
void TestElever::toBrukere_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("annen");    // "<table>|<assignments>" of the other workstation
    QTest::addColumn<QStringList>("steg"); // "<field>=<text>" typed in the list, or "knytt"
    QTest::addColumn<bool>("avvist");
    QTest::addColumn<QStringList>("lagret"); // "<table>.<column>=<text>" stored at the end
    // In the accepted rows the two users touch different fields, even when the fields lie in the
    // same table. In the refused rows at least one field is the same, and then nothing of this
    // user's edit may be stored.
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("other gender, this last name")
            << "Elev|Kjonn = 'G'" << QStringList{"Etternavn=Nordby"} << false
            << QStringList{"Elev.Kjonn=G", "Elev.Etternavn=Nordby"};
        row("other flags, this number")
            << "Elev|IkkeOffentlig = TRUE, ForesatteSkilt = TRUE" << QStringList{"Nr=7"} << false
            << QStringList{"Elev.IkkeOffentlig=1", "Elev.ForesatteSkilt=1", "ElevAr.Nr=7"};
        row("other written form, this first name")
            << "ElevAr|Malform = 'BM'" << QStringList{"Fornavn=Per"} << false
            << QStringList{"ElevAr.Malform=BM", "Elev.Fornavn=Per"};
        row("other gender and name, this contact teacher")
            << "Elev|Kjonn = 'G', Etternavn = 'Berg'" << QStringList{"knytt"} << false
            << QStringList{"Elev.Kjonn=G", "Elev.Etternavn=Berg", "ElevAr.KontaktLererId=kb"};
        row("other last name, this first name and number")
            << "Elev|Etternavn = 'Berg'" << QStringList{"Fornavn=Per", "Nr=7"} << false
            << QStringList{"Elev.Etternavn=Berg", "Elev.Fornavn=Per", "ElevAr.Nr=7"};
        row("both the last name") << "Elev|Etternavn = 'Berg'" << QStringList{"Etternavn=Nordby"}
                                  << true << QStringList{"Elev.Etternavn=Berg"};
        // Only the number collides, yet the last name must stay Nordmann: the pupil and the pupil
        // year are saved together or not at all.
        row("other number, this name and number")
            << "ElevAr|Nr = 9" << QStringList{"Etternavn=Nordby", "Nr=7"} << true
            << QStringList{"Elev.Etternavn=Nordmann", "ElevAr.Nr=9"};
        // The typed number has 3 as its third character and would give G. That J is still stored
        // shows that the derived gender was held back along with the refused number.
        row("both the personal number")
            << "Elev|PersonNr = '01234'" << QStringList{"PersonNr=01334"} << true
            << QStringList{"Elev.PersonNr=01234", "Elev.Kjonn=J"};
        row("other contact teacher, this link")
            << "ElevAr|KontaktLererId = 0" << QStringList{"knytt"} << true
            << QStringList{"ElevAr.KontaktLererId=0"};
    });
}

void TestElever::toBrukere() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, annen);
    QFETCH(QStringList, steg);
    QFETCH(bool, avvist);
    QFETCH(QStringList, lagret);
    Klasse k(engine);
    Meldingssvar svar;
    Dataset& l = k.liste();
    QVERIFY(k.finn(k.nordmann));
    const QVariant elevId = l.value(QStringLiteral("ElevId"));
    // A pupil field is found by the pupil's id and a pupil year field by the pupil year's. It
    // serves both the other workstation's update and the check at the end.
    const auto id = [&](const QString& tabell) {
        return tabell == u"Elev" ? elevId : QVariant(k.nordmann);
    };
    {
        // A second connection to the same database plays the other workstation. It writes after
        // the list has been read and before this user edits, so the list holds old values when it
        // is saved.
        Database andre;
        andre.open(k.db().params());
        const QString tabell = annen.section(u'|', 0, 0);
        // Everything after the bar becomes the SET part, so "Elev|Kjonn = 'G', Etternavn = 'Berg'"
        // updates two columns of Elev in one statement.
        andre.exec(
            QStringLiteral("UPDATE %1 SET %2 WHERE Id = ?").arg(tabell, annen.section(u'|', 1)),
            {id(tabell)});
    }
    QString melding;
    try {
        // Typed steps only change the row being edited, so several of them are saved together by
        // the post after the loop. A link goes through the page's own method, as the menu does,
        // and can itself be refused, which is why the loop is inside the try.
        for (const QString& s : steg) {
            if (s == u"knytt") {
                k.e().KnyttEleverTilKontaktLerer(int(k.kb));
            } else {
                l.setText(s.section(u'=', 0, 0), s.section(u'=', 1));
            }
        }
        l.post();
    } catch (const DbError& e) {
        melding = e.message();
    }
    QCOMPARE(melding, avvist ? QStringLiteral("Raden er endret eller slettet av en annen bruker. "
                                              "Data leses inn på nytt.")
                             : QString());
    // The refusal reaches this code as an exception and not as a message box, so the recorded
    // messages stay empty also in the refused cases.
    QCOMPARE(svar.meldinger(), QStringList());
    QVERIFY(!l.isEditing());
    // Found again by id, because the current row may be another one after a reload or a new sort
    // order, and the values below are read from the current row.
    QVERIFY(k.finn(k.nordmann));
    for (const QString& forventet : lagret) {
        const QString tabell = forventet.section(u'.', 0, 0);
        const QString kolonne = forventet.section(u'.', 1).section(u'=', 0, 0);
        QString verdi = forventet.section(u'=', 1);
        // The teacher's id is known only when the fixture has run, so the data table holds the
        // word "kb" in its place.
        if (verdi == u"kb")
            verdi = QString::number(k.kb);
        const QVariant i_basen = k.db().scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE Id = ?").arg(kolonne, tabell), {id(tabell)});
        // Flags are compared as 0 or 1, so the expected text does not depend on how the engine
        // hands back a boolean. Other values are compared as trimmed text.
        const bool flagg = kolonne == u"IkkeOffentlig" || kolonne == u"ForesatteSkilt";
        const auto tekst = [flagg](const QVariant& v) {
            return flagg ? QString::number(int(v.toBool())) : v.toString().trimmed();
        };
        QCOMPARE(tekst(i_basen), verdi);
        // A refused save reads the class again: the list shows what is stored.
        if (avvist)
            QCOMPARE(tekst(l.value(kolonne)), verdi);
    }
}

void TestElever::ugyldigDato() {
    Klasse k(ServerKind::Local);
    Meldingssvar svar;
    Dataset& l = k.liste();
    QVERIFY(k.finn(k.hansen));
    const QVariant elevId = l.value(QStringLiteral("ElevId"));
    // Stores a valid date first, so that the checks below can tell a refused edit, which keeps
    // this date, from one that blanks it.
    l.setText(QStringLiteral("Født"), QStringLiteral("15.3.2004"));
    l.post();
    // Not a date: refused, nothing written.
    try {
        // The exception comes from setText itself, before any post: 31 February never gets into
        // the row, and the post that follows leaves 15 March 2004 stored.
        l.setText(QStringLiteral("Født"), QStringLiteral("31.02.2020"));
        QFAIL("a date that is no date was taken");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("Ugyldig dato!"));
    }
    l.post();
    QCOMPARE(felt(k.db(), "Elev", "Født", elevId).toDate(), kFodt);
    // Blank: no date, taken without a word.
    l.setText(QStringLiteral("Født"), QStringLiteral(" "));
    l.post();
    QCOMPARE(svar.meldinger(), QStringList());
    QVERIFY(felt(k.db(), "Elev", "Født", elevId).isNull());
    // Typed in the grid, the refusal is told with the look of every refusal (the pupil card's
    // and the guardians' date fields alike).
    k.d.hoved->activateWindow();
    // Key presses reach the cell editor only when the window is active, so the test waits for that
    // before typing.
    QVERIFY(QTest::qWaitForWindowActive(k.d.hoved));
    TestTaster::skrivICelle(*k.e().DBG_ElevArView, l.currentRow(), QStringLiteral("Født"),
                            QStringLiteral("31.02.2020"), Qt::Key_Return);
    // The only message so far. The same bad date set from code above threw an exception without a
    // message box; typed in the grid, it is shown to the user instead, and the blank date stays
    // stored.
    QCOMPARE(svar.meldinger(), QStringList{"Ugyldig dato!"});
    QCOMPARE(svar.ikoner(), QList<int>{mbStopp});
    QVERIFY(felt(k.db(), "Elev", "Født", elevId).isNull());
}

void TestElever::personnrSporsmal_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<int>("svar");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("nei") << int(mrNo);
        rad("ja") << int(mrYes);
    });
}

// A pupil whose number was valid is asked before it changes; a number another pupil has warns
// and is stored.
void TestElever::personnrSporsmal() {
    QFETCH_ENGINE(engine);
    QFETCH(int, svar);
    const QString gammelt = gyldigPersonNr(kFodt);
    // The search goes on from the number after the first hit, so both numbers are valid for the
    // same birth date but differ.
    const QString annet = gyldigPersonNr(kFodt, gammelt.toInt() + 1);
    Klasse k(engine, [&](Database& db, Klasse& kl) {
        db.exec(QStringLiteral("UPDATE Elev SET Født = ?, PersonNr = ? WHERE Id = "
                               "(SELECT ElevId FROM ElevAr WHERE Id = ?)"),
                {kFodt, gammelt, kl.hansen});
        // The other pupil is in 3&B and so not in the list on screen. The warning therefore has to
        // come from a search beyond the shown class.
        leggInnElev(db, kl.b, {"Tvilling", "Tone", 1, 0, false, kFodt, annet});
    });
    // Only the question about the change gets the answer of the test row. The duplicate warning
    // has another caption and is simply acknowledged.
    Meldingssvar sporsmal([&](const Dialogs::Question& q) {
        return q.caption == u"Lagre endringer" ? svar : int(mrOk);
    });
    Dataset& l = k.liste();
    QVERIFY(k.finn(k.hansen));
    const QVariant elevId = l.value(QStringLiteral("ElevId"));
    l.setText(QStringLiteral("PersonNr"), annet);
    l.post();
    QCOMPARE(sporsmal.stilt().first().text,
             QStringLiteral("Eleven hadde allerede gyldige verdier for fødselsnr. Vil du virkelig "
                            "lagre endringene?"));
    QCOMPARE(sporsmal.stilt().first().buttons, 4 + 32);
    const bool ja = svar == mrYes;
    QCOMPARE(felt(k.db(), "Elev", "PersonNr", elevId).toString(), ja ? annet : gammelt);
    // No ends with the question alone. Yes gives two messages: the question and then the warning
    // about the number that the other pupil has, which does not stop the save.
    QCOMPARE(sporsmal.meldinger().size(), ja ? 2 : 1);
    if (ja)
        QCOMPARE(sporsmal.meldinger().last(),
                 QStringLiteral("ADVARSEL! Det er allerede registrert en eller flere elever med "
                                "samme fødselsnummer!"));
}

// The birth-date cell of a pupil without one and the number of a pupil whose number fails
// are painted in the error colour, whichever row is current.
void TestElever::fargeFeil() {
    const QString gyldig = gyldigPersonNr(kFodt);
    // Sets up three cases: Hansen with a valid date and number, Nordmann with a date and a number
    // that fails, and Sluttet with neither, as the fixture leaves her.
    Klasse k(ServerKind::Local, [&](Database& db, Klasse& kl) {
        db.exec(QStringLiteral("UPDATE Elev SET Født = ?, PersonNr = ? WHERE Id = "
                               "(SELECT ElevId FROM ElevAr WHERE Id = ?)"),
                {kFodt, gyldig, kl.hansen});
        db.exec(QStringLiteral("UPDATE Elev SET Født = ?, PersonNr = '99999' WHERE Id = "
                               "(SELECT ElevId FROM ElevAr WHERE Id = ?)"),
                {kFodt, kl.nordmann});
    });
    GridView* g = k.e().DBG_ElevArView;
    // Looks the pupil up by last name in the grid's model, since row numbers depend on sorting and
    // filter, and compares the background the model gives for the cell. A name that is not found
    // gives false.
    const auto rod = [&](const char* navn, const char* kol) {
        QAbstractItemModel* m = g->table()->model();
        const int navnKol = g->columnIndex(QStringLiteral("Etternavn"));
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, navnKol).data().toString().trimmed() == QString::fromUtf8(navn))
                return m->index(r, g->columnIndex(QString::fromUtf8(kol)))
                           .data(Qt::BackgroundRole)
                           .value<QColor>() == FargeFeil;
        return false;
    };
    // Sluttet is hidden by default, and the checks of her cells need her row in the list.
    k.e().chkVisElevSluttet->click();
    // The same checks are made twice, the second time with the last row current, so a colour that
    // depended on the current row would show up.
    for (int steg = 0; steg < 2; ++steg) {
        QVERIFY(!rod("Hansen", "Født"));
        QVERIFY(!rod("Hansen", "PersonNr"));
        QVERIFY(!rod("Nordmann", "Født"));
        QVERIFY(rod("Nordmann", "PersonNr"));
        QVERIFY(rod("Sluttet", "Født"));
        QVERIFY(rod("Sluttet", "PersonNr"));
        k.liste().last(); // scrolling changes nothing
    }
}

// ---- New pupil ----------------------------------------------------------------------------------

void TestElever::nyElev_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("malform");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("Bokmål school") << "BM";
        rad("Nynorsk school") << "NN";
    });
}

// A new pupil is stored in the class with number 0 and the school's written form, and stands
// first in the list.
void TestElever::nyElev() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, malform);
    Klasse k(engine);
    Database& db = k.db();
    const QString forrige = AktivMalform;
    // AktivMalform is shared by the whole program. The guard puts the old value back also when a
    // failed comparison returns early, so later tests are not affected.
    const auto tilbake = qScopeGuard([&] { AktivMalform = forrige; });
    AktivMalform = malform;
    const int elever = antall(db, QStringLiteral("SELECT COUNT(*) FROM Elev"));
    k.e().K_Ny_Elev->click();
    QCOMPARE(antall(db, QStringLiteral("SELECT COUNT(*) FROM Elev")), elever + 1);
    // Ids grow, so the highest one belongs to the pupil year just added.
    const QVariant elevAr = db.scalar(QStringLiteral("SELECT MAX(Id) FROM ElevAr"));
    const QVariant elevId = felt(db, "ElevAr", "ElevId", elevAr);
    QCOMPARE(felt(db, "Elev", "StartDato", elevId).toDate(), QDate::currentDate());
    QVERIFY(felt(db, "Elev", "TilVIGO", elevId).toBool());
    QVERIFY(!felt(db, "Elev", "IkkeOffentlig", elevId).toBool());
    QCOMPARE(felt(db, "Elev", "SkoleId", elevId).toInt(), 1);
    QCOMPARE(felt(db, "ElevAr", "KlasseId", elevAr), k.a);
    QCOMPARE(felt(db, "ElevAr", "SkoleAr", elevAr).toString(), kAar);
    QCOMPARE(felt(db, "ElevAr", "Nr", elevAr).toInt(), 0);
    QCOMPARE(felt(db, "ElevAr", "Term2FravDager", elevAr).toInt(), 0);
    QCOMPARE(felt(db, "ElevAr", "SkoleId", elevAr).toInt(), 1);
    QCOMPARE(felt(db, "ElevAr", "Malform", elevAr).toString(), malform);
    // Number 0 sorts before Hansen's 1 and Nordmann's 2, which puts the new pupil in the first
    // row.
    QCOMPARE(k.liste().valueAt(0, QStringLiteral("Id")), elevAr);
    QCOMPARE(k.liste().valueAt(0, QStringLiteral("Malform")).toString(), malform);
    QCOMPARE(k.liste().currentRow(), 0);
    // The two pupils shown before and the new one; Sluttet is still hidden.
    QCOMPARE(k.e().lblAntallElever->text(), QStringLiteral("Ant: 3"));
}

// A failing write changes neither table; the user is told and sees what is stored.
void TestElever::lagringsfeil_data() {
    TestDb::addEngineRows();
}

void TestElever::lagringsfeil() {
    QFETCH_ENGINE(engine);
    Klasse k(engine);
    Database& db = k.db();
    // The triggers are made after the fixture, which inserts pupil years itself. They make writes
    // to ElevAr fail and leave Elev alone, so a pupil change that was not rolled back would be
    // seen. One engine gets a trigger for each event, the other a single trigger for both that
    // calls a function.
    if (engine == ServerKind::Local) {
        for (const char* nar : {"UPDATE", "INSERT"})
            db.exec(QStringLiteral("CREATE TRIGGER feil_%1 BEFORE %1 ON ElevAr BEGIN "
                                   "SELECT RAISE(ABORT, 'feil'); END")
                        .arg(QString::fromUtf8(nar)));
    } else {
        db.exec(QStringLiteral("CREATE FUNCTION feil() RETURNS trigger AS "
                               "'BEGIN RAISE EXCEPTION ''feil''; END' LANGUAGE plpgsql"));
        db.exec(QStringLiteral("CREATE TRIGGER feil BEFORE INSERT OR UPDATE ON ElevAr "
                               "FOR EACH ROW EXECUTE FUNCTION feil()"));
    }
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrYes); });
    Dataset& l = k.liste();
    QVERIFY(k.finn(k.hansen));
    const QVariant elevId = l.value(QStringLiteral("ElevId"));
    // The name goes to Elev and the number to ElevAr. Both must be changed: the number makes the
    // write hit the trigger, and the name shows whether the pupil part was undone.
    l.setText(QStringLiteral("Etternavn"), QStringLiteral("Endret"));
    l.setText(QStringLiteral("Nr"), QStringLiteral("7"));
    try {
        l.post();
        QFAIL("the failing write was taken");
    } catch (const DbError& e) {
        QCOMPARE(e.message(), QStringLiteral("Feil ved lagring av elev. Data leses inn på nytt!"));
    }
    QVERIFY(!l.isEditing());
    QCOMPARE(kolonne(l, "Etternavn"), QStringList({"Hansen", "Nordmann"}));
    QCOMPARE(felt(db, "Elev", "Etternavn", elevId).toString().trimmed(), QStringLiteral("Hansen"));

    const int elever = antall(db, QStringLiteral("SELECT COUNT(*) FROM Elev"));
    k.e().K_Ny_Elev->click();
    // Saving from code throws, while the button shows the message itself. The list therefore holds
    // one message, from the click, and none from the post above.
    QCOMPARE(svar.meldinger(), QStringList({"Feil ved lagring av elev. Data leses inn på nytt!"}));
    // No pupil may be left without a pupil year when the second insert fails.
    QCOMPARE(antall(db, QStringLiteral("SELECT COUNT(*) FROM Elev")), elever);
    QCOMPARE(l.rowCount(), 2);

    // A move that fails says so and moves nobody.
    k.velg({k.hansen, k.nordmann});
    k.e().FlyttEleverTilKlasse(k.b.toInt(), QStringLiteral("3B"));
    QVERIFY(svar.meldinger().last().startsWith(
        QStringLiteral("Det skjedde en feil under kjøring av spørringen")));
    QCOMPARE(antall(db, QStringLiteral("SELECT COUNT(*) FROM ElevAr WHERE KlasseId = ?"), {k.b}),
             0);
    QCOMPARE(l.rowCount(), 2);
}

// Changing the birth date of a pupil whose identity number was valid asks in the grid and
// then in the list; No in the grid keeps the date.
void TestElever::fodtSporsmal() {
    const QString gyldig = gyldigPersonNr(kFodt);
    Klasse k(ServerKind::Local, [&](Database& db, Klasse& kl) {
        db.exec(QStringLiteral("UPDATE Elev SET Født = ?, PersonNr = ? WHERE Id = "
                               "(SELECT ElevId FROM ElevAr WHERE Id = ?)"),
                {kFodt, gyldig, kl.hansen});
    });
    // Caught by reference, so changing it further down changes the answer to the questions that
    // follow.
    int svar = mrNo;
    Meldingssvar sporsmal([&](const Dialogs::Question&) { return svar; });
    Dataset& l = k.liste();
    QVERIFY(k.finn(k.hansen));
    const QVariant elevId = l.value(QStringLiteral("ElevId"));
    l.setText(QStringLiteral("Født"), QStringLiteral("16.3.2004"));
    l.post();
    QCOMPARE(sporsmal.stilt().size(), 1);
    QCOMPARE(sporsmal.stilt().first().caption, QStringLiteral("Lagre endring?"));
    QCOMPARE(sporsmal.stilt().first().text,
             QStringLiteral("Eleven hadde allerede gyldige verdier for fødselsnummer. Vil du "
                            "lagre endringene likevel?"));
    QCOMPARE(felt(k.db(), "Elev", "Født", elevId).toDate(), kFodt);
    svar = mrYes;
    l.setText(QStringLiteral("Født"), QStringLiteral("16.3.2004"));
    l.post();
    // One question from the first attempt, where No ended it in the grid, and two from the second:
    // Yes in the grid leads on to the question from the list.
    QCOMPARE(sporsmal.stilt().size(), 3);
    QCOMPARE(sporsmal.stilt().last().caption, QStringLiteral("Lagre endringer"));
    QCOMPARE(felt(k.db(), "Elev", "Født", elevId).toDate(), QDate(2004, 3, 16));
}

void TestElever::lesemodus() {
    // Approving the first term while the school stands in term H is what makes TerminGodkjent true
    // when the fixture logs on, and with it the page read-only.
    Klasse k(ServerKind::Local, [](Database& db, Klasse&) {
        db.exec(QStringLiteral("UPDATE Skole SET Termin = 'H'"));
        db.exec(QStringLiteral("UPDATE SkoleAr SET GodkjentTerm1 = ? WHERE SkoleAr = "
                               "'2010-2011' AND SkoleId = 1"),
                {true});
    });
    QVERIFY(TerminGodkjent);
    Meldingssvar svar;
    TSideElever& e = k.e();
    Database& db = k.db();
    QVERIFY(!e.K_Ny_Elev->isEnabled());
    QVERIFY(!e.K_Slett_Elev->isEnabled());
    QVERIFY(k.liste().isReadOnly());
    const int elevAr = antall(db, QStringLiteral("SELECT COUNT(*) FROM ElevAr"));
    // The handlers and methods are called directly, because a disabled button would swallow a
    // click. Each has to refuse by itself, and without asking anything, as the check for no
    // messages below shows.
    QTest::keyClick(e.DBG_ElevArView->table(), Qt::Key_Insert);
    e.K_Ny_ElevClick();
    e.K_Slett_ElevClick();
    e.FlyttEleverTilKlasse(k.b.toInt(), QStringLiteral("3B"));
    e.KnyttEleverTilKontaktLerer(int(k.od));
    e.EndreNokkelInfo(QStringLiteral("AvgiverskoleNavn"));
    QCOMPARE(antall(db, QStringLiteral("SELECT COUNT(*) FROM ElevAr")), elevAr);
    // The fixture puts each pupil year in 1A, so the number in the class equals the total exactly
    // when nobody has been moved out.
    QCOMPARE(antall(db, QStringLiteral("SELECT COUNT(*) FROM ElevAr WHERE KlasseId = ?"), {k.a}),
             elevAr);
    QCOMPARE(felt(db, "ElevAr", "KontaktLererId", k.hansen).toInt(), int(k.kb));
    QCOMPARE(svar.tekster(), QStringList());
    // The e-mail list still works.
    e.HentEpost(3);
    QCOMPARE(svar.meldinger(), QStringList({"Ingen e-postaddresser å kopiere til utklippstavle!"}));
}

// Leaving the page for another control of the window posts the row.
void TestElever::forlatSide() {
    Klasse k(ServerKind::Local);
    // Focus changes are delivered only in an active window, and the post under test is set off by
    // the list losing focus. That is also why the list gets the focus first.
    k.d.hoved->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(k.d.hoved));
    k.e().DBG_ElevArView->table()->setFocus();
    QVERIFY(k.finn(k.hansen));
    const QVariant elevId = k.liste().value(QStringLiteral("ElevId"));
    // Leaves the row in edit without a post. Only the move of focus to the class list below may
    // write it.
    k.liste().setValue(QStringLiteral("Etternavn"), QStringLiteral("Borte"));
    k.d.skjema->klasser->DBG_KlasselisteView->table()->setFocus();
    QVERIFY(!k.liste().isEditing());
    QCOMPARE(felt(k.db(), "Elev", "Etternavn", elevId).toString().trimmed(),
             QStringLiteral("Borte"));
}

// Insert adds a pupil, F2 toggles multi-select, F10 the pupil card; Page Down turns the class
// sub-page.
void TestElever::taster() {
    // Made before the fixture, so it is destroyed after it and the registered card is there as
    // long as the form can ask for it.
    const TestElevkortRegistrert registrert;
    Klasse k(ServerKind::Local);
    QWidget* kort = registrert.lag();
    QVERIFY(kort);
    TSideElever& e = k.e();
    GridTable* t = e.DBG_ElevArView->table();
    QTest::keyClick(t, Qt::Key_Insert);
    QCOMPARE(k.liste().rowCount(), 3);
    QTest::keyClick(t, Qt::Key_F2);
    QVERIFY(e.DBG_ElevArView->isMultiSelect());
    // The menu is not opened. Emitting aboutToShow lets it bring its check mark up to date, as it
    // does just before it is shown.
    e.popElever->aboutToShow();
    QVERIFY(e.mnuMultiSelect->isChecked());
    QTest::keyClick(t, Qt::Key_F2);
    QVERIFY(!e.DBG_ElevArView->isMultiSelect());
    QTest::keyClick(t, Qt::Key_F10);
    QVERIFY(kort->isVisible());
    QTest::keyClick(t, Qt::Key_F10);
    QVERIFY(!kort->isVisible());
    QTest::keyClick(t, Qt::Key_PageDown);
    QCOMPARE(k.d.skjema->klasser->SiderKlasser->currentIndex(), int(TSideKlasser::Faglerer));
}

// ---- Delete -------------------------------------------------------------------------------------

void TestElever::slett_data() {
    TestDb::addEngineRows();
}

void TestElever::slett() {
    QFETCH_ENGINE(engine);
    qint64 tidligere = 0;
    Klasse k(engine, [&](Database& db, Klasse& kl) {
        // Hansen was in this school last year too; the grades and the rest hang on this year.
        const QVariant elevId =
            db.scalar(QStringLiteral("SELECT ElevId FROM ElevAr WHERE Id = ?"), {kl.hansen});
        leggInnKlasse(db, "2009-2010", "1A", 1);
        // klasseId looks only in kAar, so last year's class needs its own query.
        const QVariant ifjor =
            db.scalar(QStringLiteral("SELECT Id FROM Klasse WHERE SkoleAr = '2009-2010'"));
        tidligere = leggInnElev(db, ifjor, {"Hansen", "Kari", 1}, QStringLiteral("2009-2010"),
                                elevId.toLongLong());
        // Each of the four tables gets one row for this year and one for last year, so the checks
        // can see both that this year's are removed and that last year's are left.
        for (const qint64 ar : {kl.hansen, tidligere})
            for (const char* tabell : {"ElevKarakter", "ElevProsjekt", "ElevGruppe", "ElevMerknad"})
                db.exec(QStringLiteral("INSERT INTO %1 (ElevArId, SkoleId) VALUES (?, 1)")
                            .arg(QString::fromUtf8(tabell)),
                        {ar});
    });
    Database& db = k.db();
    const auto hengende = [&](const char* tabell, qint64 ar) {
        return antall(db,
                      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ElevArId = ?")
                          .arg(QString::fromUtf8(tabell)),
                      {ar});
    };
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrYes); });
    const QVariant hansenElev = felt(db, "ElevAr", "ElevId", k.hansen);
    const QVariant nordmannElev = felt(db, "ElevAr", "ElevId", k.nordmann);

    QVERIFY(k.finn(k.hansen));
    k.e().K_Slett_Elev->click();
    QCOMPARE(svar.meldinger(),
             QStringList({"Vil du slette eleven Kari Hansen for dette skoleåret?"}));
    QVERIFY(felt(db, "ElevAr", "Id", k.hansen).isNull());
    for (const char* tabell : {"ElevKarakter", "ElevProsjekt", "ElevGruppe"}) {
        QCOMPARE(hengende(tabell, k.hansen), 0);
        QCOMPARE(hengende(tabell, tidligere), 1);
    }
    // Remarks of the deleted year stay; the id is never handed out again.
    QCOMPARE(hengende("ElevMerknad", k.hansen), 1);
    // The pupil herself stays, because last year's pupil year still refers to her.
    QCOMPARE(felt(db, "Elev", "Id", hansenElev), hansenElev);
    QCOMPARE(kolonne(k.liste(), "Etternavn"), QStringList({"Nordmann"}));

    // Several pupils: one question; those without another year go altogether.
    const qint64 ny = leggInnElev(db, k.a, {"Ny", "Nina", 4});
    k.e().chkVisElevSluttet->click();
    k.e().SettFilterElever();
    k.velg({k.sluttet, k.nordmann, ny});
    k.e().K_Slett_ElevClick();
    QCOMPARE(svar.meldinger().last(),
             QStringLiteral("Vil du slette de valgte elevene for dette skoleåret?"));
    QCOMPARE(svar.stilt().last().caption, QStringLiteral("Slette elever"));
    // One question for Hansen and one for the three pupils together.
    QCOMPARE(svar.meldinger().size(), 2);
    QCOMPARE(k.liste().rowCount(), 0);
    // Nordmann had no other pupil year, so the pupil row goes with the last year.
    QVERIFY(felt(db, "Elev", "Id", nordmannElev).isNull());
    k.e().K_Ny_ElevClick();
    // `ny` was the highest id and has just been deleted. A reused id would tie the remarks left
    // behind to the new pupil year, which must start without any.
    QVERIFY(k.liste().value(QStringLiteral("Id")).toLongLong() > ny);
    QCOMPARE(hengende("ElevMerknad", k.liste().value(QStringLiteral("Id")).toLongLong()), 0);
}

// ---- Move and link ------------------------------------------------------------------------------

void TestElever::flytt_data() {
    TestDb::addEngineRows();
}

// The class item's caption without its "&" names the class in the question; only the chosen
// pupils move.
void TestElever::flytt() {
    QFETCH_ENGINE(engine);
    Klasse k(engine);
    Database& db = k.db();
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrYes); });
    TSideElever& e = k.e();
    // The class items are looked up after aboutToShow, which gives the page the chance to fill and
    // enable the submenu. Each item carries the class id as its data, so the choice does not
    // depend on captions.
    const auto flyttTil = [&](const QVariant& klasse) {
        e.popElever->aboutToShow();
        QVERIFY(e.mnuFlyttTilKlasse->isEnabled());
        for (QAction* a : e.mnuFlyttTilKlasseMeny->actions())
            if (a->data() == klasse)
                a->trigger();
    };
    k.e().chkVisElevSluttet->click();
    k.velg({k.sluttet, k.hansen});
    flyttTil(k.b);
    QCOMPARE(svar.meldinger(),
             QStringList({"Vil du flytte de valgte elevene til klassen \"3B\"?"}));
    QCOMPARE(svar.stilt().last().caption, QStringLiteral("Flytt elever mellom klasser"));
    QCOMPARE(felt(db, "ElevAr", "KlasseId", k.hansen), k.b);
    QCOMPARE(felt(db, "ElevAr", "KlasseId", k.sluttet), k.b);
    QCOMPARE(felt(db, "ElevAr", "KlasseId", k.nordmann), k.a);
    QCOMPARE(kolonne(k.liste(), "Etternavn"), QStringList({"Nordmann"}));

    // With multi-select off, the move applies to the current row, and Nordmann is the only pupil
    // left. The question then names him and uses the wording and caption for a single pupil.
    e.DBG_ElevArView->setMultiSelect(false);
    flyttTil(k.b);
    QCOMPARE(svar.meldinger().last(),
             QStringLiteral("Vil du flytte eleven Ola Nordmann til klassen 3B?"));
    QCOMPARE(svar.stilt().last().caption, QStringLiteral("Flytt elev mellom klasser"));
    QCOMPARE(k.liste().rowCount(), 0);
}

void TestElever::knytt() {
    Klasse k(ServerKind::Local);
    Database& db = k.db();
    TSideElever& e = k.e();
    k.velg({k.hansen, k.nordmann});
    e.popElever->aboutToShow();
    QStringList lerere;
    QAction* dahl = nullptr;
    // The items carry the teacher's id and show the initials. Both contact teachers of the class
    // must be there, in this order.
    for (QAction* a : e.mnuKnyttTilKontaktLererMeny->actions()) {
        lerere << a->text();
        if (a->data().toLongLong() == k.od)
            dahl = a;
    }
    QCOMPARE(lerere, QStringList({"KB", "OD"}));
    QVERIFY(dahl);
    // Linking changes the rows and the list is brought up to date, but the user should stay on the
    // same pupil. The id is kept here to check that.
    const qint64 naa = k.liste().value(QStringLiteral("Id")).toLongLong();
    dahl->trigger();
    QCOMPARE(felt(db, "ElevAr", "KontaktLererId", k.hansen).toLongLong(), k.od);
    QCOMPARE(felt(db, "ElevAr", "KontaktLererId", k.nordmann).toLongLong(), k.od);
    // Sluttet was neither shown nor chosen and keeps KB.
    QCOMPARE(felt(db, "ElevAr", "KontaktLererId", k.sluttet).toLongLong(), k.kb);
    QCOMPARE(k.liste().value(QStringLiteral("Id")).toLongLong(), naa);
    QCOMPARE(kolonne(k.liste(), "KontaktLerer"), QStringList({"OD", "OD"}));
}

// ---- Key information, e-mail, copy ----------------------------------------------------------

void TestElever::nokkelinfo_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("felt");
    QTest::addColumn<QString>("svar");
    QTest::addColumn<int>("knapp");
    QTest::addColumn<QVariant>("lagret");
    QTest::addColumn<QStringList>("meldinger");
    // `knapp` is the result the dialog returns: 1 accepts, 0 cancels. A date that cannot be read
    // is refused once, before any pupil is changed, while a number of ten characters is refused
    // for each pupil, so two messages are expected, Nordmann's first. In the refused and cancelled
    // rows `lagret` is the value set up beforehand.
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("startdato") << "StartDato"
                         << "1.2.24" << 1 << QVariant(QDate(2024, 2, 1)) << QStringList();
        rad("ugyldig dato") << "StartDato"
                            << "31.02.2020" << 1 << QVariant(QDate(2001, 8, 1))
                            << QStringList({"Ugyldig datoformat!"});
        rad("avbrutt") << "StartDato"
                       << "1.2.24" << 0 << QVariant(QDate(2001, 8, 1)) << QStringList();
        rad("tomt navn") << "AvgiverskoleNavn"
                         << "" << 1 << QVariant(QString()) << QStringList();
        rad("org.nr.") << "AvgiverskoleOrgnr"
                       << "123456789" << 1 << QVariant(QStringLiteral("123456789"))
                       << QStringList();
        rad("for langt org.nr.") << "AvgiverskoleOrgnr"
                                 << "1234567890" << 1 << QVariant(QStringLiteral("999"))
                                 << QStringList({"Fikk ikke satt nøkkelverdi på Ola Nordmann",
                                                 "Fikk ikke satt nøkkelverdi på Kari Hansen"});
    });
}

void TestElever::nokkelinfo() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, felt);
    QFETCH(QString, svar);
    QFETCH(int, knapp);
    QFETCH(QVariant, lagret);
    QFETCH(QStringList, meldinger);
    Klasse k(engine, [](Database& db, Klasse&) {
        // Gives each pupil known values first, so that an unchanged field can be told from one
        // that was cleared, also for Sluttet, who is not chosen.
        db.exec(QStringLiteral("UPDATE Elev SET StartDato = ?, AvgiverskoleNavn = 'Gamle', "
                               "AvgiverskoleOrgnr = '999'"),
                {QDate(2001, 8, 1)});
    });
    Database& db = k.db();
    QString ledetekst;
    // A question of kind "dialog" carries the dialog's object name in its text. The function finds
    // that dialog, types the answer into its field and returns the button result; 0 is returned
    // for one that is not the expected input dialog.
    Meldingssvar sporsmal([&](const Dialogs::Question& q) {
        if (q.kind != u"dialog")
            return int(mrOk);
        auto* dialog = k.d.skjema->findChild<QDialog*>(q.text);
        if (!dialog || dialog->windowTitle() != u"Fyll inn informasjon")
            return 0;
        ledetekst = dialog->findChild<QLabel*>()->text();
        dialog->findChild<QLineEdit*>(QStringLiteral("txtSvar"))->setText(svar);
        return knapp;
    });
    k.velg({k.hansen, k.nordmann});
    k.e().EndreNokkelInfo(felt);
    QCOMPARE(sporsmal.dialoger(), QStringList({"dlgFyllInn"}));
    QVERIFY(!ledetekst.isEmpty());
    QCOMPARE(sporsmal.meldinger(), meldinger);
    // A date refused says so with the stop icon, as every date refusal does.
    if (felt == u"StartDato" && !meldinger.isEmpty())
        QCOMPARE(sporsmal.ikoner(), QList<int>(meldinger.size(), int(mbStopp)));
    for (const qint64 ar : {k.hansen, k.nordmann}) {
        // The fetched column name `felt` hides the helper of the same name in this function, so
        // the helper has to be called as ::felt.
        const QVariant v = ::felt(db, "Elev", qPrintable(felt), ::felt(db, "ElevAr", "ElevId", ar));
        if (lagret.metaType().id() == QMetaType::QDate)
            QCOMPARE(v.toDate(), lagret.toDate());
        else
            QCOMPARE(v.toString().trimmed(), lagret.toString());
    }
    QCOMPARE(
        ::felt(db, "Elev", qPrintable(felt), ::felt(db, "ElevAr", "ElevId", k.sluttet)).isNull(),
        false);
}

void TestElever::epost() {
    Klasse k(ServerKind::Local, [](Database& db, Klasse& kl) {
        const qint64 mor = nyRad(db,
                                 QStringLiteral("INSERT INTO Foresatt (Etternavn, Epost, "
                                                "SkoleId) VALUES ('Mor', 'mor@skole.no', 1)"),
                                 {});
        const qint64 far = nyRad(db,
                                 QStringLiteral("INSERT INTO Foresatt (Etternavn, Epost, "
                                                "SkoleId) VALUES ('Far', 'far@skole.no', 1)"),
                                 {});
        // Hansen gets the mother as first and the father as second guardian; Nordmann gets none.
        // This lets the test tell the two addresses apart.
        db.exec(QStringLiteral("UPDATE Elev SET Foresatt1Id = ?, Foresatt2Id = ? WHERE Id = "
                               "(SELECT ElevId FROM ElevAr WHERE Id = ?)"),
                {mor, far, kl.hansen});
    });
    Meldingssvar svar;
    QVERIFY(k.finn(k.nordmann));
    k.e().HentEpost(3);
    QCOMPARE(svar.meldinger(), QStringList({"Ingen e-postaddresser å kopiere til utklippstavle!"}));
    k.velg({k.nordmann, k.hansen});
    k.e().HentEpost(3);
    QCOMPARE(svar.meldinger().last(), QStringLiteral("E-postadresser kopiert til utklippstavlen!"));
    // Nordmann adds nothing, not even an empty entry, and each address ends with a semicolon. The
    // argument 3 gives both guardians; 2 below gives only the second.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("mor@skole.no;far@skole.no;"));
    k.e().HentEpost(2);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("far@skole.no;"));
}

// The copy dialog gets the pupil years in the order they were chosen and their number; the
// transfer notice finds the current pupil year.
void TestElever::kopier() {
    Klasse k(ServerKind::Local);
    QString ider;
    int antallValgt = -1;
    // Takes the place of the real dialog and reads the shared values at the moment the dialog is
    // created. It holds references to local variables, so the empty registration below must take
    // it away before the test ends.
    RegistrerDialog(QString::fromUtf8(kOppslagSkoleKlasse), [&](QWidget* eier) {
        ider = KopierElevIder;
        antallValgt = AntallValgteElever;
        return new QDialog(eier);
    });
    Meldingssvar svar;
    k.e().chkVisElevSluttet->click();
    k.velg({k.sluttet, k.hansen});
    for (QAction* a : k.e().popElever->actions())
        if (a->objectName() == u"mnuKopierelevtilnyskole")
            a->trigger();
    RegistrerDialog(QString::fromUtf8(kOppslagSkoleKlasse), {});
    // Sluttet comes first as she was chosen first, although Hansen stands above her in the list.
    QCOMPARE(ider, QStringLiteral("%1,%2").arg(k.sluttet).arg(k.hansen));
    QCOMPARE(antallValgt, 2);
    QCOMPARE(svar.dialoger(), QStringList({"TFRM_OppslagSkoleKlasse"}));

    // Moves only the current row. The transfer notice follows that row and not the two pupils
    // still chosen above.
    QVERIFY(k.finn(k.nordmann));
    QCOMPARE(qint64(Oppslag().GrunnlagsdataElevAr()), k.nordmann);
    // On the search page the search result is the list meant; it has no row here.
    k.d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Sok);
    QCOMPARE(Oppslag().GrunnlagsdataElevAr(), 0);
}
