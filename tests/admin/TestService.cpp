/*
 * Drives the SQL page of the system dialog through its own widgets and checks what comes out in
 * the grid, the dataset sqlKjor, the table Testrader and the log file. Each test builds its own
 * Service, which seeds three rows and offers helpers to run SQL and read the outcome. The _data
 * slots state the expected messages, columns, rows or answers, and the slots of the same name
 * compare them. Most expectations are worked out from the seeded rows, so a change to those rows
 * must be followed through the tables below.
 */
#include "TestService.h"

#include "SystemFixtur.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "TestTaster.h"
#include "admin/Registrering.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Logg.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridView.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

SKOLE_TEST(TestService);

namespace {

const QString kUtfort = QStringLiteral("SQL-operasjonen ble utført!");
const QString kFeil = QStringLiteral(
    "Fikk ikke satt SQL aktiv, eller kjørt SQL-skript. Vennligst kontroller SQL-teksten!");
const QString kIngenTekst =
    QStringLiteral("Vennligst skriv inn en SQL-tekst før du forsøker å kjøre SQL!");

// The dialog with a small table of its own, three rows.
class Service : public Systemdialog {
public:
    explicit Service(ServerKind kind)
        : Systemdialog(kind, [](Database& db) {
              db.exec(QStringLiteral("CREATE TABLE Testrader (Id integer, Navn varchar(20), Tall "
                                     "integer)"));
              // The filter cases depend on these values: Ola and Ole share a beginning for the
              // wildcard, and Kari has a null Tall.
              db.execMany(QStringLiteral("INSERT INTO Testrader (Id, Navn, Tall) VALUES (?, ?, ?)"),
                          {{1, QStringLiteral("Ola"), 10},
                           {2, QStringLiteral("Ole"), 20},
                           {3, QStringLiteral("Kari"), QVariant()}});
          }) {}
    // The answerer must exist before the click, since it gathers the messages shown while the SQL
    // runs. A run that shows nothing gives an empty list.
    QStringList kjor(const QString& sql) {
        Meldingssvar svar;
        finn<QPlainTextEdit>("memSQL")->setPlainText(sql);
        finn<QPushButton>("btnSQL")->click();
        return svar.meldinger();
    }
    GridView* rutenett() const { return finn<GridView>("dbgKjorSQL"); }
    // Names are lower-cased, so expected lists must be written in lower case whatever the SQL or
    // the engine uses.
    QStringList kolonner() const {
        QStringList navn;
        for (const GridColumn& k : rutenett()->columns())
            navn << k.field.toLower();
        return navn;
    }
    // Asks the table and not the dataset, so it shows what was really stored.
    QString navn() {
        return db().scalar(QStringLiteral("SELECT Navn FROM Testrader WHERE Id = 1")).toString();
    }
};

// A log that can't be opened reads as empty text, which makes the checks for expected lines fail.
QString loggen() {
    QFile fil(LoggFil());
    return fil.open(QIODevice::ReadOnly) ? QString::fromUtf8(fil.readAll()) : QString();
}

} // namespace

void TestService::initTestCase() {
    RegistrerAdministrasjon();
}

void TestService::kjorSql_data() {
    QTest::addColumn<ServerKind>("engine");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QStringList>("meldinger");
    QTest::addColumn<QStringList>("kolonner"); // empty: no result open
    QTest::addColumn<QString>("navn");         // row 1's name afterwards
    // An empty melding becomes an empty list, not a list holding one empty string, to match what
    // kjor() returns when nothing is shown.
    auto rad = [](const char* tilfelle, const char* sql, const QString& melding,
                  const QStringList& kolonner, const char* navn) {
        // The engine is the first column but isn't streamed here; motorRad has to supply it before
        // the callback adds the other four.
        motorRad(tilfelle, [&](QTestData& r) {
            r << QString::fromUtf8(sql)
              << (melding.isEmpty() ? QStringList() : QStringList{melding}) << kolonner
              << QString::fromUtf8(navn);
        });
    };
    // The columns follow the select list and not the table, hence Navn before Id.
    rad("select", "SELECT Navn, Id FROM Testrader ORDER BY Id", {}, {"navn", "id"}, "Ola");
    rad("select med semikolon og linjer", "SELECT *\n\tFROM Testrader;\n", {},
        {"id", "navn", "tall"}, "Ola");
    rad("update", "UPDATE Testrader SET Navn = 'Per' WHERE Id = 1", kUtfort, {}, "Per");
    // Two statements give one message for the whole text, not one each.
    rad("skript",
        "UPDATE Testrader SET Navn = 'Per' WHERE Id = 1; DELETE FROM Testrader WHERE Id = 3",
        kUtfort, {}, "Per");
    // A failing statement leaves nothing of the text behind, not even the statements before it.
    rad("skript med feil",
        "UPDATE Testrader SET Navn = 'Per' WHERE Id = 1; UPDATE Finnesikke SET X = 1", kFeil, {},
        "Ola");
    // A select that fails closes the earlier result too, so no columns are expected.
    rad("ugyldig select", "SELECT Finnesikke FROM Testrader", kFeil, {}, "Ola");
    // Nothing to run: the result from before stays.
    rad("tom tekst", "", kIngenTekst, {"id"}, "Ola");
    // The column id belongs to the SELECT Id that kjorSql() runs first; text of blanks alone
    // counts as no text.
    rad("bare blanke", " \n\t ", kIngenTekst, {"id"}, "Ola");
}

void TestService::kjorSql() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, sql);
    QFETCH(QStringList, meldinger);
    QFETCH(QStringList, kolonner);
    QFETCH(QString, navn);
    Service s(engine);
    // A result from before is closed by any run that does not open a new one.
    QCOMPARE(s.kjor(QStringLiteral("SELECT Id FROM Testrader")), QStringList());
    QCOMPARE(s.kjor(sql), meldinger);
    // The expected columns double as the expected state: an empty list means that the dataset must
    // be closed.
    QCOMPARE(s.skjema->sqlKjor.isOpen(), !kolonner.isEmpty());
    if (!kolonner.isEmpty()) {
        QCOMPARE(s.kolonner(), kolonner);
        // Each case that ends with an open result reads the whole table, so three rows are right
        // both for a new result and for one kept from before.
        QCOMPARE(s.rutenett()->dataset()->rowCount(), 3);
    }
    QCOMPARE(s.navn(), navn);
    if (!sql.trimmed().isEmpty()) {
        const QString logg = loggen();
        // Statements are looked up one by one, and failed ones must be logged as well: "skript med
        // feil" expects both of its updates here although neither took effect.
        for (const QString& setning : splitSqlScript(sql))
            QVERIFY2(logg.contains(setning), qPrintable(setning));
    }
}

void TestService::redigering_data() {
    QTest::addColumn<ServerKind>("engine");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("redigerbar");
    auto rad = [](const char* tilfelle, const char* sql, bool redigerbar) {
        motorRad(tilfelle, [&](QTestData& r) { r << QString::fromUtf8(sql) << redigerbar; });
    };
    // Neither the condition nor the sorting hinders editing. They leave Ola and Ole with Ola
    // first, which is the row that redigering() changes and navn() reads.
    rad("én tabell", "select * from Testrader where Tall is not null order by Id", true);
    // Without Id in the result, nothing tells which row of the table a change belongs to.
    rad("uten Id", "SELECT Navn FROM Testrader", false);
    // The same table joined to itself still counts as two, even though Id is among the columns.
    rad("to tabeller", "SELECT a.Id, a.Navn FROM Testrader a, Testrader b WHERE a.Id = b.Id",
        false);
    rad("gruppering", "SELECT Id, COUNT(*) AS N FROM Testrader GROUP BY Id", false);
    rad("underspørring", "SELECT Id, Navn FROM Testrader WHERE Id IN (SELECT Id FROM Testrader)",
        false);
}

// The rows of a plain one-table result are stored where they came from, and the log names the
// row but never the value.
void TestService::redigering() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, sql);
    QFETCH(bool, redigerbar);
    Service s(engine);
    QCOMPARE(s.kjor(sql), QStringList());
    Dataset& ds = s.skjema->sqlKjor;
    // The dataset and the grid must agree on whether the result can be edited.
    QCOMPARE(ds.isReadOnly(), !redigerbar);
    QCOMPARE(s.rutenett()->isEditable(), redigerbar);
    if (!redigerbar)
        return;
    ds.first();
    ds.edit();
    ds.setValue(QStringLiteral("Navn"), QStringLiteral("Hemmelig"));
    ds.post();
    QCOMPARE(s.navn(), QStringLiteral("Hemmelig"));
    const QString logg = loggen();
    QVERIFY(logg.contains(QStringLiteral("rad lagret i Testrader (Id 1)"), Qt::CaseInsensitive));
    // The value never stood in any SQL run from the text box, so finding it would mean that
    // storing the row had logged it.
    QVERIFY(!logg.contains(QStringLiteral("Hemmelig")));
}

void TestService::navigatorOgNyRad_data() {
    TestDb::addEngineRows();
}

// The bar under the result walks its rows, and a row appended there and typed in by keys is
// stored; a result that can't be stored takes no new row.
void TestService::navigatorOgNyRad() {
    QFETCH_ENGINE(engine);
    Service s(engine);
    // The page is set directly on the stack, because a widget on a page that isn't current is not
    // visible and can't take the clicks and keys below.
    s.skjema->findChild<QStackedWidget*>(QStringLiteral("Sider"))
        ->setCurrentIndex(TFRM_System::kSideORVys); // behind its access code
    s.skjema->resize(900, 600);
    s.skjema->show();
    // Typed keys need an active window with a focused widget.
    QVERIFY(QTest::qWaitForWindowActive(s.skjema));
    QCOMPARE(s.kjor(QStringLiteral("SELECT * FROM Testrader ORDER BY Id")), QStringList());
    Dataset& ds = s.skjema->sqlKjor;
    const auto knapp = [&](const char* navn) { return s.finn<QToolButton>(navn); };
    QVERIFY(knapp("navNy") && knapp("navNy")->isVisible());
    QCOMPARE(ds.currentRow(), 0);
    // On the first row there is nothing before it to go to, and with nothing changed there is
    // nothing to store.
    QVERIFY(!knapp("navForste")->isEnabled() && !knapp("navLagre")->isEnabled());
    QTest::mouseClick(knapp("navSiste"), Qt::LeftButton);
    QCOMPARE(ds.currentRow(), 2);
    QVERIFY(!knapp("navNeste")->isEnabled());
    QTest::mouseClick(knapp("navForrige"), Qt::LeftButton);
    QCOMPARE(ds.currentRow(), 1);

    // The current row is 1, yet the new one gets index 3: it is appended last, not inserted after
    // the current row.
    QTest::mouseClick(knapp("navNy"), Qt::LeftButton);
    QCOMPARE(ds.rowCount(), 4);
    QCOMPARE(ds.currentRow(), 3);
    // No cell is clicked first, so navNy itself must leave the keyboard in the Id cell; each Tab
    // then moves on, to Navn and to Tall.
    TestTaster::tast(QStringLiteral("4"), Qt::Key_Tab);
    TestTaster::tast(QStringLiteral("Per"), Qt::Key_Tab);
    // No Tab follows the last value, so navLagre must also take in the cell that is still being
    // typed in.
    TestTaster::tast(QStringLiteral("40"));
    QTest::mouseClick(knapp("navLagre"), Qt::LeftButton);
    QCOMPARE(s.db().scalar(QStringLiteral("SELECT Navn FROM Testrader WHERE Id = 4")).toString(),
             QStringLiteral("Per"));
    QCOMPARE(s.tall(QStringLiteral("SELECT Tall FROM Testrader WHERE Id = 4")), 40);

    // This result lacks Id and is therefore read-only, as in the case "uten Id" of
    // redigering_data().
    QCOMPARE(s.kjor(QStringLiteral("SELECT Navn FROM Testrader")), QStringList());
    QVERIFY(!knapp("navNy")->isEnabled());
}

void TestService::filter_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<int>>("ider"); // empty with a message: refused, all rows shown
    QTest::addColumn<bool>("feil");
    QTest::newRow("lik tekst") << "Navn = 'Ola'" << QList<int>{1} << false;
    // Field names ignore case but text values don't: navn is found without an error, while 'ola'
    // matches no row.
    QTest::newRow("store og små bokstaver") << "navn = 'ola'" << QList<int>{} << false;
    QTest::newRow("stjerne") << "Navn = 'Ol*'" << QList<int>{1, 2} << false;
    // The star works under <> as well, leaving out both Ola and Ole.
    QTest::newRow("ikke stjerne") << "Navn <> 'Ol*'" << QList<int>{3} << false;
    QTest::newRow("tall") << "Tall >= 20" << QList<int>{2} << false;
    // The parentheses give rows 1 and 3, and the negated part then removes Kari, row 3.
    QTest::newRow("og, eller, parentes")
        << "(Id = 1 or Id = 3) and not Navn = 'Kari'" << QList<int>{1} << false;
    QTest::newRow("null") << "Tall is null" << QList<int>{3} << false;
    QTest::newRow("ikke null") << "Tall is not null" << QList<int>{1, 2} << false;
    // Row 3 has no Tall, and a null is not less than 100.
    QTest::newRow("null sammenlignes ikke") << "Tall < 100" << QList<int>{1, 2} << false;
    // The doubled quote stands for one quote inside the text; no row has that name, so all three
    // remain.
    QTest::newRow("hakeparentes og anførsel")
        << "[Navn] <> 'O''Neil'" << QList<int>{1, 2, 3} << false;
    QTest::newRow("tomt filter") << "" << QList<int>{1, 2, 3} << false;
    QTest::newRow("starttekst") << "<filter>" << QList<int>{1, 2, 3} << true;
    QTest::newRow("ukjent felt") << "Finnesikke = 1" << QList<int>{1, 2, 3} << true;
    QTest::newRow("uavsluttet tekst") << "Navn = 'Ola" << QList<int>{1, 2, 3} << true;
    // The valid first half is not applied on its own: a refused filter leaves all rows showing.
    QTest::newRow("halvt uttrykk") << "Id = 1 and" << QList<int>{1, 2, 3} << true;
}

void TestService::filter() {
    QFETCH(QString, filter);
    QFETCH(QList<int>, ider);
    QFETCH(bool, feil);
    Service s(ServerKind::Local);
    QStringList feilmeldinger;
    DataWidgets::setErrorHandler([&](const QString& m) { feilmeldinger << m; });
    s.kjor(QStringLiteral("SELECT * FROM Testrader ORDER BY Id"));
    Dataset& ds = s.skjema->sqlKjor;
    // Walks the dataset by row index, so rowCount() and valueAt() must both leave out the rows a
    // filter hides.
    auto synlige = [&] {
        QList<int> ut;
        for (int r = 0; r < ds.rowCount(); ++r)
            ut << ds.valueAt(r, QStringLiteral("Id")).toInt();
        return ut;
    };
    s.finn<QLineEdit>("txtFilter")->setText(filter);
    s.finn<QPushButton>("btnSettFilter")->click();
    // The handler holds a reference to a local list, so it is removed before the comparisons,
    // which return from the function when they fail.
    DataWidgets::setErrorHandler({});
    QCOMPARE(feilmeldinger.size(), feil ? 1 : 0);
    QCOMPARE(synlige(), ider);
    s.finn<QPushButton>("btnTomFilter")->click();
    // The extra parentheses keep the commas of the list from being read as separate macro
    // arguments.
    QCOMPARE(synlige(), (QList<int>{1, 2, 3}));
}

void TestService::filterUtenResultat() {
    Service s(ServerKind::Local);
    QCOMPARE(s.finn<QLineEdit>("txtFilter")->text(), QStringLiteral("<filter>"));
    s.finn<QLineEdit>("txtFilter")->setText(QStringLiteral("Id = 1"));
    // No SQL has been run here, so there is no result to filter; the click must neither set a
    // filter nor show anything.
    Meldingssvar svar;
    s.finn<QPushButton>("btnSettFilter")->click();
    QVERIFY(!s.skjema->sqlKjor.isFiltered());
    QCOMPARE(svar.stilt().size(), 0);
}

void TestService::resettDb_data() {
    QTest::addColumn<ServerKind>("engine");
    QTest::addColumn<int>("svar");
    motorRad("ja", [](QTestData& r) { r << int(mrYes); });
    motorRad("nei", [](QTestData& r) { r << int(mrNo); });
}

void TestService::resettDb() {
    QFETCH_ENGINE(engine);
    QFETCH(int, svar);
    Service s(engine);
    // The temporary table must be made on this very connection, since another one would not see
    // it.
    Database& dbData = DM_Skjema->dbData;
    // A temporary table lives as long as its connection: it tells whether the connection was
    // made again.
    dbData.exec(QStringLiteral("CREATE TEMPORARY TABLE Tilkobling (X integer)"));
    Meldingssvar spor([&](const Dialogs::Question&) { return svar; });
    s.finn<QPushButton>("btnResettDB")->click();
    // One entry is expected for both answers, so a Yes must not be followed by any further
    // message.
    QCOMPARE(spor.meldinger(),
             QStringList{QStringLiteral(
                 "Orv Skole må startes på nytt etter at endringer er gjort når man resetter "
                 "databasen. Er du sikker på at du vil resette tilkoblingen?")});
    QCOMPARE(spor.stilt().first().caption, QStringLiteral("Resett database"));
    bool sammeTilkobling = true;
    try {
        dbData.exec(QStringLiteral("SELECT COUNT(*) FROM Tilkobling"));
    } catch (const DbError&) {
        sammeTilkobling = false;
    }
    // After Yes the lookup must fail because the temporary table went with the old connection;
    // after No it must succeed.
    QCOMPARE(sammeTilkobling, svar != mrYes);
    // Whatever the answer, the connection works afterwards and the stored rows are intact: the
    // reset renews the connection, not the data.
    QCOMPARE(dbData.scalar(QStringLiteral("SELECT COUNT(*) FROM Testrader")).toInt(), 3);
}
