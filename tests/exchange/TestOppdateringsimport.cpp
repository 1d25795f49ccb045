/*
 * Checks the import that updates registered pupils from semicolon-separated text, first through
 * the Oppdateringsimport functions and last through the TFRM_Import wizard. In the direct tests,
 * linjer builds the file text and importer takes it through reading, the default choices and the
 * transfer to the database. The elev helper plants pupils with known old values, so a test can
 * tell a field that was updated from one left alone, and rader turns the resulting rows into text
 * for comparison. Each test runs once per engine row, on a database of its own.
 */
#include "TestOppdateringsimport.h"

#include "TestDb.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "core/shared/UDataDef.h"
#include "exchange/FRMImport.h"
#include "exchange/Oppdateringsimport.h"
#include "platform/db/DbError.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

SKOLE_TEST(TestOppdateringsimport);

using namespace Elevimport;

namespace {

const QString kAr = QStringLiteral("2010-2011");

// Ends every line with CRLF, the last one included, as in a Windows text file.
QString linjer(std::initializer_list<const char*> l) {
    QStringList ut;
    for (const char* s : l)
        ut << QString::fromUtf8(s);
    return ut.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Runs a whole import for school 1. endre may change the boxes between StartValg and the transfer;
// messages are dropped when meldinger is null.
Resultat importer(Database& db, const QString& tekst, QStringList* meldinger = nullptr,
                  const std::function<void(Valg&)>& endre = {}) {
    Forhandsvisning kilde = Oppdateringsimport::LesTekst(tekst, kAr, Malform::Bokmal);
    Valg valg = Oppdateringsimport::StartValg(kilde.felt);
    if (endre)
        endre(valg);
    return Oppdateringsimport::OverforData(db, kilde, valg, {1, kAr, Malform::Bokmal},
                                           [&](const QString& m) {
                                               if (meldinger)
                                                   *meldinger << m;
                                           });
}

// Plants a pupil with the old surname, address, mobile 4000 and gender J, and returns the new id.
// No ElevAr row is made, so a test can see whether the import adds one.
int elev(Database& db, int skole, const char* fornavn, const QDate& fodt, const char* personNr) {
    return int(db.insertReturningId(
        QStringLiteral("INSERT INTO Elev (SkoleId, Etternavn, Fornavn, Født, PersonNr, Kjonn, "
                       "Mobil, Adresse) VALUES (?, 'Gammel', ?, ?, ?, 'J', '4000', 'Gammel vei') "
                       "RETURNING Id"),
        {skole, QString::fromUtf8(fornavn), fodt, QString::fromUtf8(personNr)}));
}

// Gives one text per row, with the columns joined by a bar. Null is shown as "-" and an empty
// string as nothing, so the two can be told apart; without an ORDER BY the row order is up to the
// engine.
QStringList rader(Database& db, const QString& sql) {
    QSqlQuery q = db.exec(sql);
    QStringList ut;
    while (q.next()) {
        QStringList rad;
        for (int i = 0; i < q.record().count(); ++i)
            rad << (q.value(i).isNull() ? QStringLiteral("-") : q.value(i).toString());
        ut << rad.join(u'|');
    }
    return ut;
}

// The files write this date day first, as 17052000.
const QDate kFodt(2000, 5, 17);

} // namespace

void TestOppdateringsimport::oppdatering_data() {
    TestDb::addEngineRows();
}

// A pupil registered in two schools is updated in both, with the current school's guardian; the
// mobile column is not taken, nor the gender without its box; an unknown pupil changes nothing.
void TestOppdateringsimport::oppdatering() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    elev(db, 1, "Åse", kFodt, "12345");
    elev(db, 2, "Åse", kFodt, "12345");
    // Same birth date but another personal number, so this pupil must keep the old values.
    elev(db, 1, "Annen", kFodt, "99999");
    const QString fil =
        linjer({"Skoleår;Klassenavn;Etternavn;Fornavn;Født;Personnr;Adresse;Mobil;Foresatt1Navn;"
                "Foresatt1Mobil;Foresatt1MobilKode;Kjønn",
                "2010-2011;8A;Ærlig;Åse;17052000;12345;Storgata 1;1234;Øyvind Ærlig;99887766;+47;",
                "2010-2011;8A;Ukjent;Per;01022002;22344;Vei 2;;Kari Ukjent;11;;"});
    QStringList meldinger;
    // Entry 27 is the gender box; it starts out ticked, as the second import below shows.
    const Resultat r = importer(db, fil, &meldinger, [](Valg& v) { v[27] = false; });
    QVERIFY(meldinger.isEmpty());
    // The count is of pupil rows, so one line in the file gives two, one for each school.
    QCOMPARE(r.oppdaterteElever, 2);
    QCOMPARE(r.nyeElever, 0);
    // One guardian serves both of Åse's rows, and the unknown pupil's guardian is not stored.
    QCOMPARE(r.nyeForesatte, 1);
    // Both lines name 8A, which is created once.
    QCOMPARE(r.nyeKlasser, 1);
    QCOMPARE(rader(db, QStringLiteral("SELECT SkoleId, Etternavn, Fornavn, PersonNr, Kjonn, Mobil, "
                                      "Adresse, CASE WHEN Foresatt1Id > 0 THEN 'F' ELSE '-' END "
                                      "FROM Elev ORDER BY Id")),
             QStringList({"1|Ærlig|Åse|12345|J|4000|Storgata 1|F",
                          "2|Ærlig|Åse|12345|J|4000|Storgata 1|F",
                          "1|Gammel|Annen|99999|J|4000|Gammel vei|-"}));
    // The full name is split into first name and surname, and the code +47 in the file is not
    // stored: the column stays null.
    QCOMPARE(rader(db, QStringLiteral("SELECT SkoleId, Fornavn, Etternavn, Mobil, MobilKode FROM "
                                      "Foresatt")),
             QStringList({"1|Øyvind|Ærlig|99887766|-"}));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM ElevAr")).toInt(), 0);

    // With its box the gender is derived from the personal number (third digit odd: "G").
    importer(db, fil);
    QCOMPARE(rader(db, QStringLiteral("SELECT DISTINCT Kjonn FROM Elev WHERE PersonNr = '12345'")),
             QStringList({"G"}));
    // The second import finds the guardian made by the first and adds no other.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Foresatt")).toInt(), 1);
}

void TestOppdateringsimport::utenPersonnummer_data() {
    TestDb::addEngineRows();
}

// Rows without a personal number, or with a birth date that is no date, change no pupil, yet the
// classes are created; the bad date is told.
void TestOppdateringsimport::utenPersonnummer() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    elev(db, 1, "Åse", kFodt, "12345");
    QStringList meldinger;
    // The second line has the right personal number but 31 February as birth date, so the number
    // alone must not be enough to update Åse. The missing number in the first line gives no
    // message.
    const Resultat r = importer(db,
                                linjer({"Klassenavn;Etternavn;Fornavn;Født;Personnr",
                                        "8A;Ny;Åse;17052000;", "9B;Ny;Åse;31022000;12345"}),
                                &meldinger);
    QCOMPARE(r.oppdaterteElever, 0);
    QCOMPARE(r.nyeKlasser, 2);
    QCOMPARE(meldinger, QStringList({"Fødselsdatoen 31.02.2000 på eleven Ny, Åse er ugyldig!"}));
    QCOMPARE(db.scalar(QStringLiteral("SELECT Etternavn FROM Elev")).toString(),
             QStringLiteral("Gammel"));
}

void TestOppdateringsimport::opprettTabell_data() {
    TestDb::addEngineRows();
}

// The smaller staging layout is made once; a second press is refused and keeps the rows.
void TestOppdateringsimport::opprettTabell() {
    QFETCH_ENGINE(engine);
    TestDb::Scratch s(engine, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    // The template database already has ImportFreg, so even the first call is refused.
    QVERIFY_THROWS_EXCEPTION(DbError, Oppdateringsimport::OpprettTabell(db));
    db.exec(QStringLiteral("DROP TABLE ImportFreg"));
    // The table was dropped by plain SQL, so table information the Database may have kept from
    // before is discarded; the column checks below must see the new layout.
    db.forgetTableInfo();
    Oppdateringsimport::OpprettTabell(db);
    QVERIFY(db.hasColumn(QStringLiteral("ImportFreg"), QStringLiteral("Foresatt2Postnr")));
    QVERIFY(!db.hasColumn(QStringLiteral("ImportFreg"), QStringLiteral("Krets")));
    // This row shows that the refused call neither empties nor rebuilds the table.
    db.exec(QStringLiteral("INSERT INTO ImportFreg (Fornavn) VALUES ('Åse')"));
    QVERIFY_THROWS_EXCEPTION(DbError, Oppdateringsimport::OpprettTabell(db));
    QCOMPARE(db.scalar(QStringLiteral("SELECT Fornavn FROM ImportFreg")).toString(),
             QStringLiteral("Åse"));
}

void TestOppdateringsimport::veiviser_data() {
    TestDb::addEngineRows();
}

// The update variant of the wizard: 43 entries, no mobile box, any file read as text, the
// registered pupil updated; "Opprett tabell" on an existing table is refused and said.
void TestOppdateringsimport::veiviser() {
    QFETCH_ENGINE(engine);
    TestInnlogging::Innlogget inn(engine);
    inn.loggPaa();
    AktivtSkoleAr = kAr;
    Database& db = inn.db();
    const int id = elev(db, 1, "Åse", kFodt, "12345");
    QTemporaryDir mappe;
    // The name says Excel but the content is plain text, which the wizard must read all the same.
    const QString fil = mappe.filePath(QStringLiteral("ELEVER.XLS"));
    {
        // The inner block closes the file, and so flushes it, before the wizard opens it.
        QFile f(fil);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(linjer({"Klassenavn;Etternavn;Fornavn;Født;Personnr;Mobil",
                        "8A;Ærlig;Åse;17052000;12345;1234"})
                    .toUtf8());
    }
    Meldingssvar svar;
    // The second argument selects the update variant, which the object name below confirms.
    TFRM_Import f(nullptr, true);
    f.FormShow();
    QCOMPARE(f.objectName(), QStringLiteral("FRM_ImportUtvidet"));
    QCOMPARE(f.lblSideStartTittel->text(), QStringLiteral("Hente inn elevdata fra diskett"));
    QVERIFY(!f.CB[51]);
    QCOMPARE(f.ImportGrid->model()->columnCount(), 44);

    f.btnOpprettTabell->click();
    QCOMPARE(svar.meldinger(), QStringList{"Tabellen ImportFreg finnes allerede."});

    // The first press leaves the start page, the second reads the named file into Kilde, and the
    // third runs the import. The file name has to be set before the second.
    f.B_Neste->click();
    f.F_ImportFil->setText(fil);
    f.B_Neste->click();
    QCOMPARE(f.Kilde().rader.size(), 1);
    f.B_Neste->click();
    QCOMPARE(svar.meldinger().last(), QStringLiteral("Data er importert"));
    // Mobile stays 4000 although the file says 1234.
    QCOMPARE(rader(db, QStringLiteral("SELECT Etternavn, Mobil FROM Elev")),
             QStringList{"Ærlig|4000"});
    // The id is still there, so the pupil was updated in place and not replaced by a new row.
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Elev WHERE Id = ?"), {id}).toInt(), 1);
}
