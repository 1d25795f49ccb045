#include "TestOppsettFlyttemelding.h"

#include "TestDb.h"
#include "TestDokket.h"
#include "TestMain.h"
#include "admin/FRMOppsett.h"
#include "admin/Registrering.h"
#include "admin/oppsett/SideFlyttemelding.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/ui/Dialogs.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

SKOLE_TEST(TestOppsettFlyttemelding);

namespace {

using Dokket = DokketSkjema<TFRM_Oppsett, 6, &FRM_Oppsett>;

// Pages A, B and C (places 1 to 3) for school 1, and X, Y and Z for school 2; the dialog shows
// the transfer-notice page with school 1's pages read.
void leggInnSider(Dokket& d) {
    Database& db = d.inn.db();
    db.exec(QStringLiteral("DELETE FROM OppsettFlyttemeldingSide"));
    const auto side = [&](const char* navn, int plass, int skole) {
        db.exec(QStringLiteral("INSERT INTO OppsettFlyttemeldingSide (Navn, Sortering, SkoleId) "
                               "VALUES (?, ?, ?)"),
                {QString::fromUtf8(navn), plass, skole});
    };
    side("A", 1, 1);
    side("B", 2, 1);
    side("C", 3, 1);
    side("X", 1, 2);
    side("Y", 2, 2);
    side("Z", 3, 2);
    TFRM_Oppsett& f = *d.skjema;
    f.FormShow();
    f.lbSystem->setCurrentRow(TFRM_Oppsett::Flyttemelding);
    QCOMPARE(f.Sider->currentWidget(), f.flyttemelding);
}

// The stored pages of a school as "name=place" in stored order.
QStringList lagret(Database& db, int skole) {
    QStringList ut;
    QSqlQuery q = db.exec(QStringLiteral("SELECT Navn, Sortering FROM OppsettFlyttemeldingSide "
                                         "WHERE SkoleId = ? ORDER BY Sortering, Id"),
                          {skole});
    while (q.next())
        ut << q.value(0).toString().trimmed() + u'=' + q.value(1).toString();
    return ut;
}

// The pages as the list shows them.
QStringList vist(const Dataset& ds) {
    QStringList ut;
    for (int i = 0; i < ds.rowCount(); ++i)
        ut << ds.valueAt(i, QStringLiteral("Navn")).toString().trimmed();
    return ut;
}

} // namespace

void TestOppsettFlyttemelding::initTestCase() {
    RegistrerAdministrasjon();
}

// The question names the page in the written form in use; Yes deletes it and closes up the
// school's numbering, No keeps everything; the other school is never touched.
void TestOppsettFlyttemelding::slettSide_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("nynorsk");
    QTest::addColumn<int>("svar");
    QTest::addColumn<QString>("sporsmal");
    QTest::addColumn<QStringList>("etter");
    const QStringList alle{"A=1", "B=2", "C=3"};
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("ja") << false << int(mrYes) << QStringLiteral("Vil du slette siden \"B\"?")
                  << QStringList{"A=1", "C=2"};
        rad("nynorsk nei") << true << int(mrNo) << QStringLiteral("Vil du slette sida \"B\"?")
                           << alle;
    });
}

void TestOppsettFlyttemelding::slettSide() {
    QFETCH(bool, nynorsk);
    QFETCH(int, svar);
    QFETCH(QString, sporsmal);
    QFETCH(QStringList, etter);
    QFETCH_ENGINE(engine);
    Dokket d(engine);
    leggInnSider(d);
    TSideFlyttemelding& s = *d.skjema->flyttemelding;
    Database& db = d.inn.db();
    AktivMalform = nynorsk ? QStringLiteral("NN") : QStringLiteral("BM");
    QVERIFY(s.sqlOppsettFlyttemeldingSide.locate(QStringLiteral("Navn"), QStringLiteral("B")));
    QStringList spurt;
    Dialogs::ScopedAnswerer svarer([&](const Dialogs::Question& q) {
        spurt << q.caption + u':' + q.text;
        return svar;
    });
    s.btnSlettSide->click();
    AktivMalform = QStringLiteral("BM");
    QCOMPARE(spurt, QStringList{QStringLiteral("Slette side:") + sporsmal});
    QCOMPARE(lagret(db, 1), etter);
    QCOMPARE(lagret(db, 2), QStringList({"X=1", "Y=2", "Z=3"}));
    QCOMPARE(s.sqlOppsettFlyttemeldingSide.rowCount(), etter.size());
}

// A move swaps places with the neighbour and keeps the moved page focused; the first page does
// not go up, the last not down.
void TestOppsettFlyttemelding::flyttSide_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("side");
    QTest::addColumn<bool>("opp");
    QTest::addColumn<QStringList>("etter");
    const QStringList urort{"A=1", "B=2", "C=3"};
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("opp") << QStringLiteral("B") << true << QStringList{"B=1", "A=2", "C=3"};
        rad("ned") << QStringLiteral("B") << false << QStringList{"A=1", "C=2", "B=3"};
        rad("første opp") << QStringLiteral("A") << true << urort;
        rad("siste ned") << QStringLiteral("C") << false << urort;
    });
}

void TestOppsettFlyttemelding::flyttSide() {
    QFETCH(QString, side);
    QFETCH(bool, opp);
    QFETCH(QStringList, etter);
    QFETCH_ENGINE(engine);
    Dokket d(engine);
    leggInnSider(d);
    TSideFlyttemelding& s = *d.skjema->flyttemelding;
    Dataset& sider = s.sqlOppsettFlyttemeldingSide;
    QVERIFY(sider.locate(QStringLiteral("Navn"), side));
    (opp ? s.btnFlyttOpp : s.btnFlyttNed)->click();
    QCOMPARE(lagret(d.inn.db(), 1), etter);
    QCOMPARE(lagret(d.inn.db(), 2), QStringList({"X=1", "Y=2", "Z=3"}));
    QStringList navn;
    for (const QString& e : etter)
        navn << e.section(u'=', 0, 0);
    QCOMPARE(vist(sider), navn);
    QCOMPARE(sider.text(QStringLiteral("Navn")).trimmed(), side);
}

// A new page is named "<Ny>", takes the last place, belongs to the school and is stored at once
// with its name shown selected for typing over; it can be deleted again.
void TestOppsettFlyttemelding::nySide() {
    Dokket d(ServerKind::Local);
    leggInnSider(d);
    TSideFlyttemelding& s = *d.skjema->flyttemelding;
    s.btnNySide->click();
    Database& db = d.inn.db();
    QCOMPARE(lagret(db, 1), QStringList({"A=1", "B=2", "C=3", "<Ny>=4"}));
    QCOMPARE(s.dtxtNavn->text(), QStringLiteral("<Ny>"));
    QCOMPARE(s.dtxtNavn->selectedText(), QStringLiteral("<Ny>"));
    QVERIFY(!s.sqlOppsettFlyttemeldingSide.isEditing());
    QCOMPARE(lagret(db, 2).size(), 3);

    // An edit of the name is written when the dialog leaves the page.
    s.sqlOppsettFlyttemeldingSide.setValue(QStringLiteral("Navn"), QStringLiteral("Vedlegg"));
    d.skjema->lbSystem->setCurrentRow(TFRM_Oppsett::Postnr);
    QCOMPARE(lagret(db, 1).last(), QStringLiteral("Vedlegg=4"));
}

// "Fødselsnummer" is stored at once; the page shows the stored choice again after a reload.
void TestOppsettFlyttemelding::fodselsnummer_data() {
    TestDb::addEngineRows();
}

void TestOppsettFlyttemelding::fodselsnummer() {
    QFETCH_ENGINE(engine);
    Dokket d(engine);
    Database& db = d.inn.db();
    db.exec(QStringLiteral("DELETE FROM OppsettFlyttemelding"));
    db.exec(QStringLiteral("INSERT INTO OppsettFlyttemelding (BrukAdressat, BrukPersonNr, "
                           "BrukMerknad, SkoleId) VALUES (FALSE, FALSE, FALSE, 1)"));
    db.exec(QStringLiteral("INSERT INTO OppsettFlyttemelding (BrukAdressat, BrukPersonNr, "
                           "BrukMerknad, SkoleId) VALUES (FALSE, FALSE, FALSE, 2)"));
    leggInnSider(d);
    TSideFlyttemelding& s = *d.skjema->flyttemelding;
    s.SiderFlyttemelding->setCurrentIndex(0);
    QVERIFY(s.rbFodselsdato->isChecked());
    s.rbFodselsnummer->click();
    const auto lagretValg = [&](int skole) {
        return db
            .scalar(QStringLiteral("SELECT BrukPersonNr FROM OppsettFlyttemelding WHERE "
                                   "SkoleId = ?"),
                    {skole})
            .toBool();
    };
    QVERIFY(lagretValg(1));
    QVERIFY(!lagretValg(2));
    QVERIFY(!s.sqlOppsettFlyttemelding.isEditing());

    s.rbFodselsdato->setChecked(true); // not a click: nothing stored
    s.SiderFlyttemelding->setCurrentIndex(1);
    d.skjema->FormShow();
    s.SiderFlyttemelding->setCurrentIndex(0);
    QVERIFY(s.rbFodselsnummer->isChecked());
}
