/*
 * Tests the age calculation on plain dates and the export form against a database. The form test
 * creates its data, logs on and sets the school year before it builds the form, since rows and
 * pickers are checked straight after construction. Its later steps build on each other: the unit
 * type stays chosen while the status changes, and the saved file is checked for the pupil left by
 * that last selection.
 */
#include "TestKommunestatistikk.h"

#include "EksportFixtur.h"
#include "TestDb.h"
#include "TestFiles.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "core/shared/UDataDef.h"
#include "exchange/Eksportverktoy.h"
#include "exchange/FRMEksportNy.h"
#include "exchange/Kommunestatistikk.h"
#include "platform/grid/GridView.h"

#include <QComboBox>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

SKOLE_TEST(TestKommunestatistikk);

using EksportFixtur::kAr;
using Kommunestatistikk::Alder;

void TestKommunestatistikk::alder_data() {
    QTest::addColumn<QDate>("fodt");
    QTest::addColumn<QDate>("idag");
    QTest::addColumn<int>("alder");
    QTest::newRow("day before the birthday") << QDate(2000, 3, 1) << QDate(2010, 2, 28) << 9;
    QTest::newRow("on the birthday") << QDate(2000, 3, 1) << QDate(2010, 3, 1) << 10;
    // Counting by day of the year would make this 8: 1 March is day 61 in 2008, day 60 in 2017.
    QTest::newRow("leap-year birthday in a common year")
        << QDate(2008, 3, 1) << QDate(2017, 3, 1) << 9;
    // 28 February comes before the 29th, so the ninth year is not yet complete and the age stays
    // 8.
    QTest::newRow("29 February on 28 February") << QDate(2008, 2, 29) << QDate(2017, 2, 28) << 8;
    // An invalid birth date gives -1, which cannot be mistaken for the age 0.
    QTest::newRow("no birth date") << QDate() << QDate(2017, 3, 1) << -1;
}

void TestKommunestatistikk::alder() {
    QFETCH(QDate, fodt);
    QFETCH(QDate, idag);
    QFETCH(int, alder);
    QCOMPARE(Alder(fodt, idag), alder);
}

void TestKommunestatistikk::enheter_data() {
    TestDb::addEngineRows();
}

// All units of the year, by unit type and name; a unit type narrows both the unit picker and
// the rows, and "<Alle>" units keep the type; the text file lands where the save dialog says.
void TestKommunestatistikk::enheter() {
    QFETCH_ENGINE(engine);
    TestInnlogging::Innlogget inn(engine);
    EksportFixtur::Lag(inn.db());
    EksportFixtur::LagAnnenEnhet(inn.db());
    inn.loggPaa();
    AktivtSkoleAr = kAr;
    Meldingssvar svar;
    TFRM_EksportNy f;
    Dataset& ds = f.sqlEksportElevData;
    // Reads the dataset afresh at each call, so the same lambda shows the rows after every filter
    // change.
    auto rader = [&] {
        QStringList ut;
        for (int r = 0; r < ds.rowCount(); ++r)
            ut << ds.valueAt(r, QStringLiteral("SkoleNavnNytt")).toString() + u'/' +
                      ds.valueAt(r, QStringLiteral("Fornavn")).toString() + u'/' +
                      ds.valueAt(r, QStringLiteral("SFOKostSum")).toString();
        return ut;
    };
    QCOMPARE(rader(),
             (QStringList{"Zeta barnehage/Dina/1", "Øvre skole/Åse Marie/1", "Øvre skole/Per/0"}));
    // Two units plus the entry for all units; with the unit type chosen below, one unit and that
    // entry remain.
    QCOMPARE(f.cboEnhet->count(), 3);
    QCOMPARE(ds.valueAt(1, QStringLiteral("Foresatt1Navn")).toString(),
             QStringLiteral("Ærlig, Øyvind"));
    QCOMPARE(ds.valueAt(1, QStringLiteral("FødtÅr")).toInt(), 2000);
    QCOMPARE(ds.valueAt(1, QStringLiteral("Fodselsnr")).toString(), QStringLiteral("17050012345"));
    QVERIFY(ds.valueAt(2, QStringLiteral("Alder")).isNull());
    QVERIFY(ds.valueAt(2, QStringLiteral("FødtÅr")).isNull());

    // findData gives -1 for a missing code, and a value above 0 also rules out the first entry.
    const int gr = f.cboEnhetstype->findData(QStringLiteral("GR"));
    QVERIFY(gr > 0);
    f.cboEnhetstype->setCurrentIndex(gr);
    // Qt sends activated for a user's choice but not for setCurrentIndex, so the test emits it to
    // run what the form has connected.
    emit f.cboEnhetstype->activated(gr);
    QCOMPARE(f.cboEnhet->count(), 2);
    QCOMPARE(f.cboEnhet->currentIndex(), 0);
    QCOMPARE(rader().size(), 2);
    f.cboStatus->setCurrentIndex(2);
    emit f.cboStatus->activated(2);
    QCOMPARE(rader(), QStringList{"Øvre skole/Siri/0"});

    QTemporaryDir mappe;
    const QString fil = mappe.filePath(QStringLiteral("valgt.txt"));
    // Must be in place before the click below. It picks the file while the save dialog is being
    // asked for, and answers Accepted to whatever is asked.
    svar.svarMed([&](const Dialogs::Question& q) {
        if (q.text == QStringLiteral("dlgLagre"))
            f.verktoy()->dlgLagre->selectFile(fil);
        return int(QDialog::Accepted);
    });
    f.verktoy()->tbtnKopiTilTekstfil->click();
    QVERIFY(QString::fromUtf8(TestFiles::read(fil)).contains(QStringLiteral("Siri")));
}
