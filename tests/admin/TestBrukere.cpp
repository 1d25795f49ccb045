/*
 * Tests the system dialog's list of users of all schools and its shutdown page, which writes a
 * stop file. Each test below builds its own Systemdialog, which seeds the staff table before
 * logging on and then opens the form, so users wanted in the list from the start are given in the
 * callback. The tests act through buttons, cells and slots, then compare the form with the
 * database or the file. A Meldingssvar answers and records questions, so it is created before the
 * click that may raise one.
 */
#include "TestBrukere.h"

#include "SystemFixtur.h"
#include "TestDb.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/Registrering.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/startup/FRMStoppfil.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "platform/sys/PasswordHash.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

SKOLE_TEST(TestBrukere);

namespace {

// School 0 makes a user of all schools. The first name doubles as the user name, and neither
// password column is filled, so the password cell starts empty.
void leggTilBruker(Database& db, const char* fornavn, const char* etternavn, int skole) {
    db.exec(QStringLiteral("INSERT INTO Lerer (Fornavn, Etternavn, Brukernavn, SkoleId) VALUES "
                           "(?, ?, ?, ?)"),
            {QString::fromUtf8(fornavn), QString::fromUtf8(etternavn), QString::fromUtf8(fornavn),
             skole});
}

// Reads the file anew at each call, from wherever DataMappeSti points at that moment, and decodes
// it as UTF-8.
QString stoppfilen() {
    return QString::fromUtf8(TestFiles::read(DataMappeSti + QStringLiteral("/Stoppfil.txt")));
}

} // namespace

void TestBrukere::initTestCase() {
    // The fixture asks for the form by the name FRM_System, so the forms are registered before any
    // test builds one.
    RegistrerAdministrasjon();
}

void TestBrukere::bareBrukereAvAlleSkoler() {
    Systemdialog s(ServerKind::Local, [](Database& db) {
        leggTilBruker(db, "Alle", "Skoler", 0);
        leggTilBruker(db, "Bare", "Skole1", 1);
    });
    // One row of the two seeded: the user of school 1 is left out, and so is the logged-on
    // administrator of that school.
    QCOMPARE(s.skjema->sqlBrukere.rowCount(), 1);
    QCOMPARE(s.skjema->sqlBrukere.text(QStringLiteral("Fornavn")), QStringLiteral("Alle"));
    auto* grid = s.finn<GridView>("DBG_Brukere");
    QVERIFY(grid->isEditable());
    QCOMPARE(grid->bands().size(), 4);
    QVERIFY(grid->bands().first().fixedLeft);
    QCOMPARE(grid->columns().at(grid->columnIndex(QStringLiteral("Passord"))).editor,
             GridEditor::Password);
    // Id remains a column that can be looked up by name; it is only hidden.
    QVERIFY(!grid->columns().at(grid->columnIndex(QStringLiteral("Id"))).visible);
}

void TestBrukere::nyOgSlett_data() {
    QTest::addColumn<ServerKind>("engine");
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("fornavn");
    QTest::addColumn<int>("svar");
    QTest::addColumn<QString>("sporsmal");
    QTest::addColumn<QString>("tittel");
    const auto rad = [](const char* navn, const char* m, const char* fornavn, int svar,
                        const char* sporsmal, const char* tittel) {
        // The row already carries the engine, so the values streamed here must follow the order of
        // the other five addColumn calls.
        motorRad(navn, [=](QTestData& r) {
            r << QString::fromUtf8(m) << QString::fromUtf8(fornavn) << svar
              << QString::fromUtf8(sporsmal) << QString::fromUtf8(tittel);
        });
    };
    rad("fornavn alene, ja", "BM", "Kari", mrYes, "Vil du slette brukeren Kari?", "Slett bruker");
    rad("nei beholder", "BM", "Kari", mrNo, "Vil du slette brukeren Kari?", "Slett bruker");
    // Only mrNo keeps the user; a cancel is expected to delete just as a yes does.
    rad("avbryt sletter", "BM", "Kari", mrCancel, "Vil du slette brukeren Kari?", "Slett bruker");
    rad("uten navn", "BM", "", mrYes, "Vil du slette den valgte brukeren?", "Slett bruker");
    rad("nynorsk", "NN", "Kari", mrYes, "Vil du slette brukaren Kari?", "Slett brukar");
    rad("nynorsk uten navn", "NN", "", mrYes, "Vil du slette den valde brukaren?", "Slett brukar");
}

void TestBrukere::nyOgSlett() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, malform);
    QFETCH(QString, fornavn);
    QFETCH(int, svar);
    QFETCH(QString, sporsmal);
    QFETCH(QString, tittel);
    Systemdialog s(engine);
    // Set after the form is made, so the delete question has to take its wording from the language
    // in force later, not from the one at creation.
    AktivMalform = malform;
    Dataset& brukere = s.skjema->sqlBrukere;
    const int lerereFor = s.tall(QStringLiteral("SELECT COUNT(*) FROM Lerer"));
    s.finn<QToolButton>("K_Ny_Bruker")->click();
    QVERIFY(brukere.isEditing());
    QCOMPARE(s.finn<GridView>("DBG_Brukere")->currentField(), QStringLiteral("Etternavn"));
    brukere.setValue(QStringLiteral("Fornavn"), fornavn);
    // Saved without a last name, as a user of all schools.
    s.skjema->SjekkLagring();
    const int id = brukere.asInt(QStringLiteral("Id"));
    // The last name may be stored as null or as empty text, but SkoleId and RapportGruppeId must
    // hold a real 0, since a null never equals 0 in SQL.
    QCOMPARE(s.tall(QStringLiteral("SELECT COUNT(*) FROM Lerer WHERE Id = ? AND SkoleId = 0 AND "
                                   "RapportGruppeId = 0 AND COALESCE(Etternavn, '') = ''"),
                    {id}),
             1);

    Meldingssvar melding([svar](const Dialogs::Question&) { return svar; });
    s.finn<QToolButton>("K_Slett_Bruker")->click();
    QCOMPARE(melding.meldinger(), QStringList{sporsmal});
    QCOMPARE(melding.stilt().first().caption, tittel);
    // After mrNo the new user remains: lerereFor + 1 rows in the table and 1 in the list. Any
    // other answer brings them back to lerereFor and 0.
    const bool slettet = svar != mrNo;
    QCOMPARE(s.tall(QStringLiteral("SELECT COUNT(*) FROM Lerer")), lerereFor + (slettet ? 0 : 1));
    QCOMPARE(brukere.rowCount(), slettet ? 0 : 1);

    // With nobody in the list the button asks nothing.
    if (slettet) {
        s.finn<QToolButton>("K_Slett_Bruker")->click();
        // The record still holds the first question, so a size of 1 means the second click added
        // none.
        QCOMPARE(melding.stilt().size(), 1);
    }
}

void TestBrukere::passordLagresSomHash_data() {
    TestDb::addEngineRows();
}

// Typed into the list a password is stored as its hash only and the cell shows only that one is
// set; an emptied cell removes it.
void TestBrukere::passordLagresSomHash() {
    QFETCH_ENGINE(engine);
    Systemdialog s(engine, [](Database& db) { leggTilBruker(db, "Alle", "Skoler", 0); });
    Dataset& brukere = s.skjema->sqlBrukere;
    auto* grid = s.finn<GridView>("DBG_Brukere");
    // The model counts rows in view order, so the dataset's current row is first translated to its
    // position there.
    const QModelIndex celle =
        grid->model()->index(grid->rowsInViewOrder().indexOf(brukere.currentRow()),
                             grid->columnIndex(QStringLiteral("Passord")));
    // Queries the table at each call and splits the row into clear text and hash. An account
    // without either gives two empty strings.
    const auto lagret = [&] {
        return TestDb::rowTexts(
                   s.db(), QStringLiteral("SELECT Passord, PassordHash FROM Lerer WHERE Id = ?"),
                   {brukere.value(QStringLiteral("Id"))})
            .value(0)
            .split(u'|');
    };
    QCOMPARE(grid->model()->data(celle).toString(), QString());
    // Longer than the old clear-text column.
    const QString passord = QStringLiteral("Et langt passord på over ti tegn");
    QVERIFY(grid->model()->setData(celle, passord, Qt::EditRole));
    brukere.post();
    QCOMPARE(lagret().value(0), QString());
    QVERIFY(PasswordHash::verify(passord, lagret().value(1)));
    // Six asterisks stand for a password of 32 characters, so the cell reveals neither its text
    // nor its length.
    QCOMPARE(grid->model()->data(celle).toString(), QStringLiteral("******"));
    // An edit of another field keeps the hash.
    const QString hash = lagret().value(1);
    brukere.setValue(QStringLiteral("Epost"), QStringLiteral("a@b.no"));
    brukere.post();
    QCOMPARE(lagret().value(1), hash);

    QVERIFY(grid->model()->setData(celle, QString(), Qt::EditRole));
    brukere.post();
    QCOMPARE(lagret(), QStringList({QString(), QString()}));
    QCOMPARE(grid->model()->data(celle).toString(), QString());
}

void TestBrukere::stoppfil_data() {
    QTest::addColumn<QString>("melding");
    QTest::addColumn<QStringList>("meldingslinjer");
    QTest::newRow("tre linjer") << "Første\nAndre linje\nTredje – æøå"
                                << QStringList{"Første", "Andre linje", "Tredje – æøå"};
    // An empty message still counts as one empty line between [Melding] and [EOF].
    QTest::newRow("tom") << "" << QStringList{""};
}

void TestBrukere::stoppfil() {
    QFETCH(QString, melding);
    QFETCH(QStringList, meldingslinjer);
    Systemdialog s(ServerKind::Local);
    s.skjema->lbSystemClick(TFRM_System::kSideAvslutt);
    s.finn<QPlainTextEdit>("memoMelding")->setPlainText(melding);
    Meldingssvar svar;
    s.finn<QPushButton>("btnAvslutt")->click();
    QCOMPARE(svar.stilt().size(), 0);
    QVERIFY(EgenStoppfil);
    const QString innhold = stoppfilen();
    QVERIFY(innhold.endsWith(QStringLiteral("[EOF]\r\n")));
    // The last line break is cut off first; otherwise the split would end with an extra empty
    // element and differ from StoppfilListe.
    const QStringList linjer = innhold.chopped(2).split(QStringLiteral("\r\n"));
    QCOMPARE(linjer, StoppfilListe);
    QCOMPARE(linjer.mid(0, 2),
             (QStringList{"[Info]", "Dato=" + QLocale::system().toString(QDate::currentDate(),
                                                                         QLocale::ShortFormat)}));
    // The time of writing is not known here, so only the key is checked.
    QVERIFY(linjer.at(2).startsWith(QStringLiteral("Tid=")));
    QCOMPARE(linjer.mid(3, 4),
             (QStringList{"Varighet=30", "Bruker=" + BrukerTilgang.Navn, "", "[Melding]"}));
    // Seven lines come before the message, at indexes 0 to 6. The case with three lines therefore
    // gives 7 + 3 + 1 = 11 in all, and the empty one 9.
    QCOMPARE(linjer.mid(7), meldingslinjer + QStringList{"[EOF]"});
    // The clients' countdown window shows the message as typed.
    QVERIFY(StoppfilVisning(innhold).endsWith(QStringLiteral("Melding:\n") + melding));
}

void TestBrukere::stoppfilSkrivesPaNytt() {
    Systemdialog s(ServerKind::Local);
    s.skjema->lbSystemClick(TFRM_System::kSideAvslutt);
    QVERIFY(TestFiles::write(DataMappeSti + QStringLiteral("/Stoppfil.txt"), "gammel\r\n"));
    s.finn<QPlainTextEdit>("memoMelding")->setPlainText(QStringLiteral("Ny"));
    s.skjema->btnAvsluttClick();
    // The old content must be replaced, not added to, so the file has to begin with the new
    // header.
    QVERIFY(stoppfilen().startsWith(QStringLiteral("[Info]\r\n")));
    s.finn<QPlainTextEdit>("memoMelding")->setPlainText(QStringLiteral("Nyere"));
    s.skjema->btnAvsluttClick();
    // Nothing of the first message may be left between the section heading and the end mark.
    QVERIFY(stoppfilen().contains(QStringLiteral("[Melding]\r\nNyere\r\n[EOF]")));
}

void TestBrukere::stoppfilKanIkkeLagres() {
    Systemdialog s(ServerKind::Local);
    // The path is changed only once the dialog is open, so the logon still runs with the working
    // folder and just the stop file meets the missing one.
    DataMappeSti = s.inn.mappe() + QStringLiteral("/finnes/ikke");
    Meldingssvar svar;
    s.skjema->btnAvsluttClick();
    // The flag is expected to be set even when the file could not be written.
    QVERIFY(EgenStoppfil);
    QCOMPARE(svar.meldinger().size(), 1);
    // Only the fixed first line is compared; what follows the line break is left open.
    QVERIFY(svar.meldinger().first().startsWith(QStringLiteral("Stoppfila kunne ikke lagres:\n")));
}
