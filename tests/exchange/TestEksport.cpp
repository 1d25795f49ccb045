/*
 * Exercises the export dialog and its exchange-file code: value conversion, the written bytes, a
 * round trip through the pupil import, the pickers, the other pages, the written language and the
 * menu entries. Tests that need a database create an Oppsett first, which logs on, fills in the
 * fixture and sets the school year, and build TFRM_Eksport only afterwards, so rows and rights
 * have to be in place by then. Pickers are driven through velgData, and dialogs are answered
 * through the Oppsett's svar, which must hold its answer before the click that opens the dialog.
 * Results are read from the dialog's datasets, from the grids or from the text that
 * LagOrvSkoleStreng makes of a grid.
 */
#include "TestEksport.h"

#include "EksportFixtur.h"
#include "ReferenceFile.h"
#include "TestDb.h"
#include "TestFiles.h"
#include "TestMain.h"
#include "TestPaalogget.h"
#include "TestSvar.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/UDataDef.h"
#include "exchange/Eksportdata.h"
#include "exchange/Eksportverktoy.h"
#include "exchange/Elevimport.h"
#include "exchange/FRMEksport.h"
#include "exchange/Registrering.h"
#include "platform/data/Dataset.h"
#include "platform/grid/GridView.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

SKOLE_TEST(TestEksport);

using namespace Eksport;
using EksportFixtur::kAr;

namespace {

// Path of the reference file that utvekslingsfil compares with; the same test rewrites it while
// ReferenceFile::updating() holds.
const QString kForventet = QStringLiteral("tests/exchange/data/elevdata.orv");

// A logged-on user of school 1 with the fixture's rows.
struct Oppsett {
    // The callback fills id while inn is being constructed, so id has to stay declared before inn;
    // in the other order the callback would assign to a member that does not exist yet.
    explicit Oppsett(ServerKind engine)
        : inn(engine, [this](Database& db) { id = EksportFixtur::Lag(db); }) {
        // Set in the body, after inn is complete, so kAr is the year in force whatever the logon
        // did. Nothing here puts the earlier value back.
        AktivtSkoleAr = kAr;
    }
    EksportFixtur::Id id;
    TestInnlogging::Paalogget inn;
    // Refers into inn, which must therefore be declared above it. A copied Oppsett would still
    // refer to the first one's answers.
    Meldingssvar& svar = inn.svar;
};

// The rows of a grid as the exchange file has them, without the header.
QStringList rader(const GridView& grid) {
    // The first line is the header even for a grid without rows, so there is a line to remove.
    QStringList linjer = LagOrvSkoleStreng(grid, kAr);
    linjer.removeFirst();
    return linjer;
}

// Header → value of each line of an exchange file.
QVector<QHash<QString, QString>> felt(const QStringList& linjer) {
    // An empty list gives an empty header, and the loop below then adds no rows.
    const QStringList overskrift = linjer.value(0).split(u';');
    QVector<QHash<QString, QString>> ut;
    for (int i = 1; i < linjer.size(); ++i) {
        // A plain split is enough because a ";" inside a value was turned into a comma when the
        // file text was made; see the semicolon row in verdier_data.
        const QStringList verdier = linjer[i].split(u';');
        QHash<QString, QString> rad;
        // Goes by the header's length: a line that is too short gives empty strings for the
        // missing columns, and surplus values are ignored.
        for (int c = 0; c < overskrift.size(); ++c)
            rad.insert(overskrift[c], verdier.value(c));
        ut << rad;
    }
    return ut;
}

// Picks the entry that carries `data`, or the first entry when `data` is invalid, which is how the
// tests go back to the top choice. A failed QVERIFY leaves only this helper, so the calling test
// runs on with the old choice.
void velgData(QComboBox* cbo, const QVariant& data) {
    const int i = data.isValid() ? cbo->findData(data) : 0;
    QVERIFY(i >= 0);
    cbo->setCurrentIndex(i);
    // QComboBox sends activated for a user's choice only, not for setCurrentIndex, so the signal
    // is sent by hand to make the dialog react.
    emit cbo->activated(i);
}

// Answers the save dialog of `verktoy` with `fil`.
Dialogs::Answerer lagreSom(Eksportverktoy* verktoy, const QString& fil) {
    // The question's text tells the save dialog from other questions; those are accepted without
    // touching the file name. The pointer is used when the dialog opens, so `verktoy` must still
    // exist then.
    return [verktoy, fil](const Dialogs::Question& q) {
        if (q.text == QStringLiteral("dlgLagre"))
            verktoy->dlgLagre->selectFile(fil);
        return int(QDialog::Accepted);
    };
}

} // namespace

// ---- Values and names ----------------------------------------------------------------------

void TestEksport::verdier_data() {
    QTest::addColumn<QVariant>("verdi");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("fil");
    // The type travels as an int in the table and is cast back to FieldType in verdier.
    const int tekst = int(FieldType::Memo);
    QTest::newRow("null") << QVariant() << tekst << "";
    QTest::newRow("date") << QVariant(QDate(2000, 5, 7)) << int(FieldType::Date) << "07.05.2000";
    QTest::newRow("date, two-digit day and month")
        << QVariant(QDate(1999, 12, 31)) << int(FieldType::Date) << "31.12.1999";
    // The year is padded to four digits, so 999 becomes 0999.
    QTest::newRow("date, year of three digits")
        << QVariant(QDate(999, 1, 2)) << int(FieldType::Date) << "02.01.0999";
    // Month 13 cannot be parsed, and such a value gives an empty cell, not the raw text.
    QTest::newRow("date text that is no date")
        << QVariant("2000-13-07") << int(FieldType::Date) << "";
    QTest::newRow("date as ISO text (SQLite)")
        << QVariant("2000-05-07") << int(FieldType::Date) << "07.05.2000";
    QTest::newRow("yes") << QVariant(true) << int(FieldType::Logical) << "True";
    QTest::newRow("no") << QVariant(false) << int(FieldType::Logical) << "False";
    QTest::newRow("whole number") << QVariant(3.0) << int(FieldType::Double) << "3";
    // The decimal sign is a comma, whatever the locale of the C++ literal suggests.
    QTest::newRow("fraction") << QVariant(1234.5) << int(FieldType::Double) << "1234,5";
    QTest::newRow("whole, negative") << QVariant(-12.0) << int(FieldType::Double) << "-12";
    // This row and the next lie on each side of a limit: 999999999999999 has 15 digits and is
    // written in full, while 1e15 has 16 and comes out with an exponent.
    QTest::newRow("whole, 15 digits")
        << QVariant(999999999999999.0) << int(FieldType::Double) << "999999999999999";
    QTest::newRow("whole, 16 digits") << QVariant(1e15) << int(FieldType::Double) << "1e+15";
    // A double keeps the sign of zero, so without special care the cell would read "-0".
    QTest::newRow("negative zero") << QVariant(-0.0) << int(FieldType::Double) << "0";
    QTest::newRow("small fraction") << QVariant(0.1) << int(FieldType::Double) << "0,1";
    QTest::newRow("CR LF becomes /n") << QVariant("a\r\nb\r\nc") << tekst << "a/nb/nc";
    // A lone break too: written as it is, it would end the pupil's line in the file.
    QTest::newRow("lone LF and CR") << QVariant("a\nb\rc") << tekst << "a/nb/nc";
    // Unquoted, a ";" would shift every later column when the file is read again.
    QTest::newRow("semicolon becomes comma") << QVariant("O;Brien;") << tekst << "O,Brien,";
}

// Checks each value by two routes that must agree: Filverdi called directly, and a one-row grid
// turned into file lines.
void TestEksport::verdier() {
    QFETCH(QVariant, verdi);
    QFETCH(int, type);
    QFETCH(QString, fil);
    QCOMPARE(Filverdi(verdi, FieldType(type)), fil);
    // The same value as a line of the file takes it from a grid's row.
    Dataset mem;
    mem.defineFields(
        {{QStringLiteral("Id"), FieldType::Integer}, {QStringLiteral("Merknad"), FieldType(type)}});
    mem.open();
    mem.appendRead({1, verdi});
    // Declared after mem, so the grid is destroyed before the dataset it points to.
    GridView grid;
    grid.setDataset(&mem);
    // Id is left out of the grid's columns, so the line holds the school year and this one value.
    grid.setColumns({GridColumn(QStringLiteral("Merknad"), QStringLiteral("Merknad"))});
    const QStringList linjer = LagOrvSkoleStreng(grid, kAr);
    QCOMPARE(linjer.size(), 2);
    // The year is put in front although no grid column holds it. A null value therefore gives
    // "2010-2011;", with the separator kept.
    QCOMPARE(linjer.at(1), kAr + u';' + fil);
}

// The name parts are fixed in bildenavn, so the rows show what each code uses: 3 joins the id 57
// and the surname with a hyphen, and 5 gives an empty name without even the extension.
void TestEksport::bildenavn_data() {
    QTest::addColumn<int>("kode");
    QTest::addColumn<QString>("navn");
    QTest::newRow("1") << 1 << "Åse Ærlig.jpg";
    QTest::newRow("2") << 2 << "Ærlig Åse.jpg";
    QTest::newRow("3") << 3 << "57-Ærlig.jpg";
    QTest::newRow("5: no scheme") << 5 << "";
}

void TestEksport::bildenavn() {
    QFETCH(int, kode);
    QFETCH(QString, navn);
    QCOMPARE(Bildenavn(kode, QStringLiteral("jpg"), 57, QStringLiteral("Åse"),
                       QStringLiteral("Ærlig"), QDate(2000, 5, 17), QStringLiteral("12345")),
             navn);
    // The birth numbers: a pupil without a birth date has none; a guardian's needs the number.
    QCOMPARE(Fodselsnummer(QDate(2000, 5, 7), QStringLiteral("12345")),
             QStringLiteral("07050012345"));
    // Only the last two digits of the year are used: 02, 01 and 05 followed by 12345. A birth in
    // 2005 on the same day would give the same text.
    QCOMPARE(Fodselsnummer(QDate(1905, 1, 2), QStringLiteral("12345")),
             QStringLiteral("02010512345"));
    // The year 999 leaves 99, and a short number is appended without padding: 31, 12, 99 and 1
    // make 3112991.
    QCOMPARE(Fodselsnummer(QDate(999, 12, 31), QStringLiteral("1")), QStringLiteral("3112991"));
    QCOMPARE(Fodselsnummer(QDate(), QStringLiteral("12345")), QString());
    QCOMPARE(FodselsnummerMedPersonNr(QDate(2000, 5, 7), QString()), QString());
}

// ---- The exchange file ---------------------------------------------------------------------

void TestEksport::utvekslingsfil_data() {
    // Gives the rows that QFETCH_ENGINE reads, so the test body runs once for each engine row.
    TestDb::addEngineRows();
}

// The columns shown at the start, for the active pupils, byte for byte: Windows code page, CR LF,
// the school year first, the dead guardian's columns empty.
void TestEksport::utvekslingsfil() {
    QFETCH_ENGINE(engine);
    Oppsett o(engine);
    TFRM_Eksport f;
    // The fixture has three pupils this year; Siri has left and is not among the rows at the
    // start.
    QCOMPARE(f.sqlEksportElevData.rowCount(), 2);
    QVERIFY(f.verktoy()->tbtnKopiTilOrvSkole->isEnabled());
    QTemporaryDir mappe;
    // Has no extension on purpose: the file is looked for under "ut.orv", so the export has to add
    // it.
    const QString fil = mappe.filePath(QStringLiteral("ut"));
    o.svar.svarMed(lagreSom(f.verktoy(), fil));
    f.verktoy()->tbtnKopiTilOrvSkole->click();
    const QByteArray skrevet = TestFiles::read(fil + QStringLiteral(".orv"));
    // While updating, the new bytes replace the reference before the comparison, which then only
    // confirms that they can be read back.
    if (ReferenceFile::updating())
        QVERIFY(TestFiles::write(ReferenceFile::path(kForventet), skrevet));
    QCOMPARE(skrevet, TestFiles::read(ReferenceFile::path(kForventet)));

    // A cancelled save dialog writes nothing.
    o.svar.svarMed([](const Dialogs::Question&) { return int(QDialog::Rejected); });
    // The first click left this file behind; unless it is removed, the check below could not tell
    // whether the cancelled dialog had written one.
    QFile::remove(fil + QStringLiteral(".orv"));
    f.verktoy()->tbtnKopiTilOrvSkole->click();
    QVERIFY(!QFile::exists(fil + QStringLiteral(".orv")));

    // Only the pupil page writes the exchange file.
    f.Sider->setCurrentIndex(2);
    QVERIFY(!f.verktoy()->tbtnKopiTilOrvSkole->isEnabled());
    QCOMPARE(f.AktivtGrid(), f.DBGEksportFotofirmaDataView);
    f.Sider->setCurrentIndex(3);
    // The correction page shows a QTableWidget and not a GridView, so AktivtGrid still gives the
    // photo page's grid here.
    QCOMPARE(f.AktivtGrid(), f.DBGEksportFotofirmaDataView);
}

void TestEksport::tilbakeLest_data() {
    TestDb::addEngineRows();
}

// Written at one school and read by the pupil-file import at another, every field the import
// takes comes back: exporting the second school gives the same values, and the sender's name
// and number as the previous school.
void TestEksport::tilbakeLest() {
    QFETCH_ENGINE(engine);
    Oppsett o(engine);
    Database& db = o.inn.db();
    // The receiving school and its year have to exist before the import puts pupils into them.
    db.exec(
        QStringLiteral("INSERT INTO Skole (Id, SkoleNavn, SkoleNavnNytt) VALUES (2, 'B', 'B')"));
    db.exec(QStringLiteral("INSERT INTO SkoleAr (SkoleAr, SkoleId) VALUES (?, 2)"), {kAr});
    // Fields of the two note columns. They are switched on in both dialogs because the file holds
    // shown columns only, and they carry the line breaks this test wants to see survive.
    const QStringList merknader{QStringLiteral("merknad"), QStringLiteral("Foresatt1Notat")};
    QTemporaryDir mappe;
    const QString fil = mappe.filePath(QStringLiteral("ElevData.orv"));
    QStringList fra;
    {
        // The block ends the first dialog before the import runs and the school is changed; only
        // the strings in `fra` are kept.
        TFRM_Eksport f;
        for (const QString& k : merknader)
            f.DBGEksportElevDataView->setColumnVisible(k, true);
        QString feil;
        QVERIFY2(f.LagOrvSkoleFil(fil, &feil), qPrintable(feil));
        fra = LagOrvSkoleStreng(*f.DBGEksportElevDataView, kAr);
    }
    QVERIFY(fra[1].contains(QStringLiteral(";Én/nTo;")));
    QVERIFY(fra[1].contains(QStringLiteral(";Linje 1/nLinje 2;")));

    QString tekst;
    QVERIFY(Elevimport::LesTekstfil(fil, tekst, nullptr));
    Elevimport::Forhandsvisning kilde =
        Elevimport::LesTekst(tekst, Elevimport::InitDataArray(Malform::Bokmal, kAr), kAr);
    QStringList meldinger;
    // Reads into school 2 with the import's own starting choices, not hand-made ones. A message of
    // any kind counts as a failure, since the list must stay empty.
    Elevimport::OverforData(db, kilde, Elevimport::StartValg(kilde.felt), {2, kAr, Malform::Bokmal},
                            [&](const QString& m) { meldinger << m; });
    QCOMPARE(meldinger, QStringList());

    // Has to change before the next dialog is built, or that dialog would show the sending
    // school's pupils again.
    BrukerTilgang.SkoleId = 2;
    TFRM_Eksport til;
    for (const QString& k : merknader)
        til.DBGEksportElevDataView->setColumnVisible(k, true);
    const auto a = felt(fra);
    const auto b = felt(LagOrvSkoleStreng(*til.DBGEksportElevDataView, kAr));
    // Stops the test on a difference in row count, which the loop below relies on when it uses a's
    // indexes in b.
    QCOMPARE(b.size(), a.size());
    // Must be spelled exactly as the file's headers, since felt uses those as keys. The school's
    // own name and number are not listed because they differ between the two exports; they are
    // compared separately.
    const QStringList tatt{"Skoleår",
                           "Klassenavn",
                           "Nummer",
                           "Etternavn",
                           "Fornavn",
                           "Fødselsdato",
                           "Personnummer",
                           "Kjønn",
                           "Målform",
                           "Adresse",
                           "Postnummer",
                           "telefonkode",
                           "Telefon",
                           "Mobil",
                           "mobilkode",
                           "Epost",
                           "Elevmerknad",
                           "Foresatt1Navn",
                           "Foresatt1Adresse",
                           "Foresatt1Postnr",
                           "Foresatt1DagKode",
                           "Foresatt1TlfDag",
                           "Foresatt1Epost",
                           "Foresatt1KveldKode",
                           "Foresatt1TlfKveld",
                           "Foresatt1MobilKode",
                           "Foresatt1Mobil",
                           "Foresatt1Merknad",
                           "Foresatt1Født",
                           "Foresatt1Personnr",
                           "Foresatt2Navn",
                           "FriTekst1",
                           "FriTekst2",
                           "FriTekst3",
                           "FriJaNei1",
                           "FriJaNei2",
                           "FriJaNei3"};
    // Rows are paired by position, so both exports must also list the pupils in the same order.
    for (int r = 0; r < a.size(); ++r) {
        for (const QString& k : tatt)
            QVERIFY2(a[r].value(k) == b[r].value(k),
                     qPrintable(QStringLiteral("row %1, %2: %3 ≠ %4")
                                    .arg(r)
                                    .arg(k, a[r].value(k), b[r].value(k))));
        QCOMPARE(b[r].value(QStringLiteral("Avgiverskole")),
                 a[r].value(QStringLiteral("SkoleNavn")));
        QCOMPARE(b[r].value(QStringLiteral("AvgiverskolensOrgNr")),
                 a[r].value(QStringLiteral("SkoleOrgNr")));
    }
    // Known values from the first export, so the equalities above cannot have been met by two sets
    // of empty strings.
    QCOMPARE(a[0].value(QStringLiteral("Etternavn")), QStringLiteral("Ærlig"));
    QCOMPARE(a[0].value(QStringLiteral("Foresatt1Navn")), QStringLiteral("Ærlig, Øyvind"));
}

// ---- Selection -----------------------------------------------------------------------------

void TestEksport::utvalg_data() {
    TestDb::addEngineRows();
}

void TestEksport::utvalg() {
    QFETCH_ENGINE(engine);
    Oppsett o(engine);
    TFRM_Eksport f;
    GridView* grid = f.DBGEksportElevDataView;
    // Reads the grid afresh at each call. The view gives dataset row numbers, so the names come in
    // the order shown, after filtering.
    auto navn = [&] {
        QStringList ut;
        for (int r : grid->rowsInViewOrder())
            ut << f.sqlEksportElevData.valueAt(r, QStringLiteral("Fornavn")).toString();
        return ut;
    };
    QCOMPARE(navn(), (QStringList{"Åse Marie", "Per"}));
    QCOMPARE(f.sqlEksportElevData.valueAt(0, QStringLiteral("Grupper")).toString(),
             QStringLiteral("Kor,Korps"));
    // Born 17.05.2000 with number 12345: 170500 and 12345. Per, in the next row, gets an empty
    // value.
    QCOMPARE(f.sqlEksportElevData.valueAt(0, QStringLiteral("FodselsNr")).toString(),
             QStringLiteral("17050012345"));
    QCOMPARE(f.sqlEksportElevData.valueAt(1, QStringLiteral("FodselsNr")).toString(), QString());

    velgData(f.cboStatus, QVariant());
    // The status entries are picked by position here, with the signal sent by hand as in velgData.
    f.cboStatus->setCurrentIndex(2); // "<Sluttet>"
    emit f.cboStatus->activated(2);
    QCOMPARE(navn(), QStringList{"Siri"});
    f.cboStatus->setCurrentIndex(1); // "<Alle>"
    emit f.cboStatus->activated(1);
    QCOMPARE(navn().size(), 3);
    // The status is still "<Alle>", which is why Siri shows although she has left.
    velgData(f.cboTrinn, 6);
    QCOMPARE(navn(), QStringList{"Siri"});
    QCOMPARE(f.cboKlasse->count(), 2); // "<Alle>" and 6B
    // The level has to be cleared first: with level 6 chosen, the class list holds no 5A, and
    // velgData would not find it.
    velgData(f.cboTrinn, QVariant());
    velgData(f.cboKlasse, int(o.id.klasse5A));
    QCOMPARE(navn(), (QStringList{"Åse Marie", "Per"}));

    // A group narrows; one without members is told and the picker goes back to "<Alle>".
    velgData(f.cboGruppe, int(o.id.gruppeKor));
    QCOMPARE(navn(), QStringList{"Åse Marie"});
    velgData(f.cboGruppe, int(o.id.gruppeTom));
    // The list holds the messages given so far, so this also shows that the choices above,
    // including the group with a member, gave none.
    QCOMPARE(o.svar.meldinger(), QStringList{"Ingen elever i valgt gruppe!"});
    QCOMPARE(f.cboGruppe->currentIndex(), 0);
    // The class choice outlives the rejected group: all of 5A is back, but not Siri in 6B.
    QCOMPARE(navn(), (QStringList{"Åse Marie", "Per"}));

    // The dead guardian shows only when asked for.
    QCOMPARE(f.sqlEksportElevData.valueAt(0, QStringLiteral("Foresatt2Navn")).toString(),
             QString());
    f.chkPassivForesatt->click();
    QCOMPARE(f.sqlEksportElevData.valueAt(0, QStringLiteral("Foresatt2Navn")).toString(),
             QStringLiteral("Ås, Bjørn"));

    // Joined name and birth number replace their parts in the file.
    f.chkNavn->click();
    f.chkFodselsnr->click();
    const QStringList overskrift = FinnHeaderTekst(*grid).split(u';');
    QVERIFY(overskrift.contains(QStringLiteral("Navn")));
    QVERIFY(overskrift.contains(QStringLiteral("Fødselsnummer")));
    for (const char* borte : {"Etternavn", "Fornavn", "Fødselsdato", "Personnummer"})
        QVERIFY2(!overskrift.contains(QString::fromUtf8(borte)), borte);
    // The joined name stands where the surname was, after year, class and number, with the first
    // name first.
    QVERIFY(rader(*grid).first().startsWith(QStringLiteral("2010-2011;5A;1;Åse Marie Ærlig;")));

    // Without shown columns: an empty header, and an empty line per row.
    for (const GridColumn& c : grid->columns())
        grid->setColumnVisible(c.field, false);
    // The leading school year goes too, so a header and two rows give three empty strings.
    QCOMPARE(LagOrvSkoleStreng(*grid, kAr), (QStringList{"", "", ""}));
}

// ---- Other pages ---------------------------------------------------------------------------

void TestEksport::personalOgFoto_data() {
    TestDb::addEngineRows();
}

void TestEksport::personalOgFoto() {
    QFETCH_ENGINE(engine);
    Oppsett o(engine);
    Database& db = o.inn.db();
    // All staff rows go in before the dialog is built. The new id is needed for the class links
    // below.
    const qint64 lerer = db.insertReturningId(
        QStringLiteral("INSERT INTO Lerer (Etternavn, Fornavn, Født, PersonNr, StartDato, "
                       "SkoleId) VALUES ('Berg', 'Kari', ?, '54321', ?, 1) RETURNING Id"),
        {QDate(1980, 2, 3), QDate(2005, 8, 1)});
    db.exec(QStringLiteral("INSERT INTO Lerer (Etternavn, Fornavn, Sluttet, SkoleId) VALUES "
                           "('Borte', 'Bo', ?, 1)"),
            {true});
    // Berg is linked to 6B here and again in the loop below, yet the expected "5A, 6B" names each
    // class once.
    db.exec(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) VALUES "
                           "(?, ?, ?, 1)"),
            {kAr, o.id.klasse6B, lerer});
    for (qint64 klasse : {o.id.klasse5A, o.id.klasse6B})
        db.exec(QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, SkoleId) VALUES "
                               "(?, ?, ?, 1)"),
                {kAr, klasse, lerer});
    TFRM_Eksport f;
    // The dialog opens with the pupil page only; another page is built and read when shown.
    QVERIFY(!f.chkVisPersonaleSluttet && !f.cboBildenavn && !f.gridKorreksjon);
    QCOMPARE(f.dxMemGrid.rowCount(), 0);
    QCOMPARE(f.sqlEksportFotofirmaData.rowCount(), 0);
    f.Sider->setCurrentIndex(1);
    QCOMPARE(f.AktivtGrid(), f.DBGEksportPersonalDataView);
    Dataset& p = f.dxMemGrid;
    // locate also moves to the row it finds, and text and value read from that row, so the checks
    // have to follow their own locate.
    QVERIFY(p.locate(QStringLiteral("Etternavn"), QStringLiteral("Berg")));
    // 03.02.1980 and 54321 give 030280 and 54321.
    QCOMPARE(p.text(QStringLiteral("Fodselsnr")), QStringLiteral("03028054321"));
    QCOMPARE(p.text(QStringLiteral("Fodt")), QStringLiteral("03.02.1980"));
    QCOMPARE(p.text(QStringLiteral("Klasser")), QStringLiteral("5A, 6B"));
    QVERIFY(p.locate(QStringLiteral("Etternavn"), QStringLiteral("Administrator")));
    QVERIFY(p.value(QStringLiteral("StartDato")).isNull());
    QVERIFY(!p.locate(QStringLiteral("Etternavn"), QStringLiteral("Borte")));
    f.chkVisPersonaleSluttet->click();
    QVERIFY(f.dxMemGrid.locate(QStringLiteral("Etternavn"), QStringLiteral("Borte")));

    // Photo names follow the scheme and type; the pupil who left is not there.
    f.Sider->setCurrentIndex(2);
    Dataset& foto = f.sqlEksportFotofirmaData;
    QCOMPARE(foto.rowCount(), 2);
    QCOMPARE(foto.valueAt(0, QStringLiteral("Bildenavn")).toString(),
             QStringLiteral("Åse Marie Ærlig.jpg"));
    // The first name comes first here, while the exchange file has the same guardian as "Ærlig,
    // Øyvind".
    QCOMPARE(foto.valueAt(0, QStringLiteral("F1Navn")).toString(), QStringLiteral("Øyvind Ærlig"));
    // Scheme 3 joins the pupil's id and surname, and the second picture type gives the extension
    // gif. `foto` refers to the dialog's own dataset, so it shows the names made after each
    // choice.
    velgData(f.cboBildenavn, 3);
    f.cboBildeType->setCurrentIndex(1);
    emit f.cboBildeType->activated(1);
    QCOMPARE(foto.valueAt(0, QStringLiteral("Bildenavn")).toString(),
             QString::number(o.id.elevAse) + QStringLiteral("-Ærlig.gif"));
}

void TestEksport::korreksjon_data() {
    TestDb::addEngineRows();
}

// Every pupil of the year, also those who left; the municipality from the post number when the
// pupil's own has no name; the copy ends each cell with a tab.
void TestEksport::korreksjon() {
    QFETCH_ENGINE(engine);
    Oppsett o(engine);
    TFRM_Eksport f;
    f.Sider->setCurrentIndex(3);
    // Fetched after the page is shown; the pointer is null until the page is built.
    QTableWidget* g = f.gridKorreksjon;
    QCOMPARE(g->rowCount(), 3);
    auto rad = [&](int r) {
        QStringList ut;
        for (int c = 0; c < 7; ++c)
            ut << g->item(r, c)->text();
        return ut;
    };
    // Class 5A comes before Siri in 6B, and within 5A Berg comes before Ærlig, unlike the pupil
    // page, where Åse is first.
    QCOMPARE(rad(0), (QStringList{"", "Berg, Per", "", "", "", "", ""}));
    QCOMPARE(rad(1), (QStringList{"17050012345", "Ærlig, Åse Marie", "Storgata 1", "0150", "0301",
                                  "Oslo", ""}));
    QCOMPARE(rad(2),
             (QStringList{"01039922222", "Slutt, Siri", "Vei 2", "5003", "4601", "Bergen", ""}));
    f.btnKopierUtklipp->click();
    // Seven cells give seven tabs, also for empty ones: one before "Berg, Per" and six after.
    // Lines end in LF, and the text starts with the first pupil, without a header.
    QVERIFY(QGuiApplication::clipboard()->text().startsWith(
        QStringLiteral("\tBerg, Per\t\t\t\t\t\t\n17050012345\tÆrlig, Åse Marie\tStorgata 1\t"
                       "0150\t0301\tOslo\t\t\n")));
    velgData(f.cbVelgKlasse, int(o.id.klasse6B));
    QCOMPARE(g->rowCount(), 1);
}

void TestEksport::nynorsk() {
    Oppsett o(ServerKind::Local);
    // The school's own title for the free-text field is stored before the dialog is built, so that
    // its captions can use it.
    o.inn.db().exec(QStringLiteral("UPDATE Skole SET ElevFriTekst1Tittel = 'Buss' WHERE Id = 1"));
    TFRM_Eksport f;
    f.SettSprak(Malform::Nynorsk);
    GridView* g = f.DBGEksportElevDataView;
    // Looks the column up by field name; the field has to exist, since at() needs a valid index.
    auto tittel = [&](const char* felt) {
        return g->columns().at(g->columnIndex(QString::fromUtf8(felt))).caption;
    };
    QCOMPARE(tittel("Etternavn"), QStringLiteral("Etternamn"));
    QCOMPARE(tittel("Foresatt2Dag"), QStringLiteral("Føresett2TlfDag"));
    // The school's own title wins over the built-in caption in the grid, while the file keeps
    // "FriTekst1", so that the import can know the column.
    QCOMPARE(tittel("FriTekst1"), QStringLiteral("Buss"));
    // The file's headers stay.
    QVERIFY(FinnHeaderTekst(*g).startsWith(QStringLiteral("Skoleår;Klassenavn;Nummer;Etternavn;")));
    QVERIFY(FinnHeaderTekst(*g).contains(QStringLiteral(";FriTekst1;")));
    QCOMPARE(f.chkNavn->text(), QStringLiteral("Slå saman namn"));
    // A page built later takes the written form in use.
    f.Sider->setCurrentIndex(2);
    QCOMPARE(f.cboBildenavn->itemText(0), QStringLiteral("Fornamn Etternamn"));
    QCOMPARE(f.Sider->tabText(2), QStringLiteral("Fotofirma"));
    f.Sider->setCurrentIndex(3);
    QCOMPARE(f.gridKorreksjon->horizontalHeaderItem(1)->text(), QStringLiteral("Namn"));
}

void TestEksport::meny() {
    // The main window's "Eksporter .." and "Kommunestatistikk" open the dialogs through the
    // registered factories; the staff page is there only for a user with the staff right.
    Oppsett o(ServerKind::Local);
    RegistrerUtveksling();
    VisDialog(QString::fromUtf8(HovedDialog::Eksport), nullptr);
    VisDialog(QString::fromUtf8(HovedDialog::EksportNy), nullptr);
    // The registry outlives this test, so both entries are emptied before the comparison, which
    // could otherwise return and leave them set.
    RegistrerDialog(QString::fromUtf8(HovedDialog::Eksport), {});
    RegistrerDialog(QString::fromUtf8(HovedDialog::EksportNy), {});
    QCOMPARE(o.svar.dialoger(), (QStringList{"FRM_Eksport", "FRM_EksportNy"}));

    // The right is changed before each dialog is built, and FormShow is called directly because
    // the dialogs are not shown here.
    BrukerTilgang.Personale = false;
    TFRM_Eksport uten;
    uten.FormShow();
    QVERIFY(!uten.Sider->isTabVisible(1));
    BrukerTilgang.Personale = true;
    TFRM_Eksport med;
    med.FormShow();
    QVERIFY(med.Sider->isTabVisible(1));
}
