#include "TestFRMKarakter.h"

#include "TestKarakterOppsett.h"

#include "TestDb.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "TestTaster.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Feltbredde.h"
#include "pupils/FRMKarakter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

SKOLE_TEST(TestFRMKarakter);

using namespace KarakterTest;

namespace {

QStringList klasser(QComboBox* c) {
    QStringList ut;
    for (int i = 0; i < c->count(); ++i)
        ut << c->itemText(i);
    return ut;
}

} // namespace

// ---- Show, term and year ------------------------------------------------------------------------

void TestFRMKarakter::visningOgTermin_data() {
    TestDb::addEngineRows();
}

void TestFRMKarakter::visningOgTermin() {
    QFETCH_ENGINE(engine);
    int a = 0;
    Protokoll p(engine, [&](Database& db) {
        const int k = klasse(db, "9A", 9);
        const int k9 = klasse(db, "9A", 9, QStringLiteral("2009-2010"));
        a = elev(db, k, 1, "Aas");
        karakter(db, a, 9010, "4");
        karakter(db, a, 9010, "5", "V");
        karakter(db, a, 9012, "3"); // a field the year does not have
        karakter(db, elev(db, k9, 1, "Berg", false, QStringLiteral("2009-2010")), 9012, "2");
    });
    QCOMPARE(p.f().antallOpptegninger(), 0);
    p.f().FormShow();
    QCOMPARE(p.f().antallOpptegninger(), 1);
    QVERIFY(ProtokollTegnet);
    QCOMPARE(p.grid().columnIndex(QStringLiteral("KarakterGridF9012")), -1);
    QCOMPARE(p.f().dxMemGrid.value(QStringLiteral("F9010")).toString(), QStringLiteral("4"));
    const int kolonner = p.grid().columns().size();

    // Another term: the same columns, loaded again without drawing them up.
    AktivTermin = QStringLiteral("V");
    p.f().FormShow();
    QCOMPARE(p.f().antallOpptegninger(), 1);
    QCOMPARE(p.grid().columns().size(), kolonner);
    QCOMPARE(p.f().dxMemGrid.value(QStringLiteral("F9010")).toString(), QStringLiteral("5"));

    // A year with other fields draws them up and shows their grades; its first class is chosen.
    AktivtSkoleAr = QStringLiteral("2009-2010");
    AktivTermin = QStringLiteral("H");
    p.f().FormShow();
    QCOMPARE(p.f().antallOpptegninger(), 2);
    QVERIFY(p.vist("KarakterGridF9012"));
    QCOMPARE(p.f().dxMemGrid.value(QStringLiteral("F9012")).toString(), QStringLiteral("2"));
    QCOMPARE(p.navn(), QStringList{QStringLiteral("Berg, Ola")});
    QCOMPARE(p.f().CB_Klasse->currentIndex(), 0);

    // Page Down from the last page goes round to the first.
    p.f().Sider->setCurrentIndex(TFRM_Karakter::SideEleverPrKarakter);
    p.f().ByttFlipp(34);
    QCOMPARE(p.f().Sider->currentIndex(), int(TFRM_Karakter::SideFag));
    p.f().ByttFlipp(33);
    QCOMPARE(p.f().Sider->currentIndex(), int(TFRM_Karakter::SideEleverPrKarakter));
}

// ---- Bands and written form ---------------------------------------------------------------------

void TestFRMKarakter::bandOgSprak_data() {
    TestDb::addEngineRows();
}

void TestFRMKarakter::bandOgSprak() {
    QFETCH_ENGINE(engine);
    Protokoll p(engine, [](Database& db) {
        sql(db, QStringLiteral("UPDATE Fag SET SkjermNN = 'Matematikk' WHERE Id = 9002"));
        elev(db, klasse(db, "9A", 9), 1, "Aas");
    });
    p.f().FormShow();
    const GradeLayout& l = p.f().layout();
    QVector<int> fagIRekkefolge;
    for (const KarakterBand& b : l.band)
        fagIRekkefolge << b.fagId;
    QCOMPARE(fagIRekkefolge, QVector<int>({0, 9002, 9001, 9003, 9004, 27}));
    QVERIFY(p.grid().bands()[0].fixedLeft);
    QVERIFY(p.grid().fixedTable());
    QCOMPARE(p.grid().fixedColumnCount(), 7);
    // One visible column of 40 px makes a band of 80; Norsk's two shown columns stay as they are.
    QCOMPARE(p.grid().bandWidth(l.bandForFag(9002)), 80);
    QCOMPARE(p.grid().bandWidth(l.bandForFag(9001)), 80);
    QCOMPARE(p.grid().bandWidth(l.bandForFag(27)), 120 + 3 * 40);
    QCOMPARE(p.tekst("KarakterGridElevNavn"), QStringLiteral("Navn"));

    AktivMalform = QStringLiteral("NN");
    p.f().FormShow();
    QCOMPARE(p.f().antallSprakbytter(), 1);
    QCOMPARE(p.tekst("KarakterGridElevNavn"), QStringLiteral("Namn"));
    QCOMPARE(p.grid().bands()[l.bandForFag(9002)].caption, QStringLiteral("Matematikk"));
    QCOMPARE(p.f().MerknadGridView->bands()[2].caption, QStringLiteral("Fråver, haust"));
    p.f().FormShow();
    QCOMPARE(p.f().antallSprakbytter(), 1);

    // The pupil band stays put when the grades scroll.
    p.f().resize(500, 300);
    p.f().show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.f()));
    p.grid().table()->horizontalScrollBar()->setValue(
        p.grid().table()->horizontalScrollBar()->maximum());
    QVERIFY(p.grid().fixedTable()->isVisible());
    QCOMPARE(p.grid().fixedTable()->x(), p.grid().table()->x() + p.grid().table()->frameWidth());
}

// A long subject name wraps in its band, which widens where a word needs more; a short field
// caption wraps too. The tooltips carry the subject's full name, and the field's, in the
// user's written form.
void TestFRMKarakter::langeFagnavn() {
    const QString navn = QStringLiteral("Samfunnsfag samisk");
    Protokoll p(ServerKind::Local, [&](Database& db) {
        fag(db, 9005, "Samfunnsfag samisk", "Samfunnsfag samisk", 15);
        felt(db, 9050, 9005, 1, "Eks. skr.");
        felt(db, 9051, 9005, 2, "Munnl.");
        sql(db, QStringLiteral("UPDATE Fag SET TekstBM = 'Samfunnsfag, samisk plan', "
                               "TekstNN = 'Samfunnsfag, samisk plan' WHERE Id = 9005"));
        sql(db, QStringLiteral("UPDATE FagKarakter SET TekstBM = 'Skriftlig eks.', "
                               "TekstNN = 'Skriftleg eks.' WHERE Id = 9050"));
        elev(db, klasse(db, "9A", 9), 1, "Aas");
    });
    p.f().FormShow();
    GridView& g = p.grid();
    GridHeader* h = g.header();
    const int band = p.f().layout().bandForFag(9005);
    const int kolonne = g.columnIndex(QStringLiteral("KarakterGridF9050"));
    QVERIFY(p.vist("KarakterGridF9050"));
    QVERIFY(g.bandWidth(band) > 80);
    QVERIFY(g.bandWidth(band) >= h->bandWidthFor(navn, 2));
    QCOMPARE(h->bandLinesIn(navn, g.bandWidth(band)), 2);
    QVERIFY(g.table()->columnWidth(kolonne) >= h->sectionSizeFromContents(kolonne).width());
    QCOMPARE(h->linesIn(p.tekst("KarakterGridF9050"), g.table()->columnWidth(kolonne)), 2);
    QCOMPARE(g.fixedTable()->horizontalHeader()->sizeHint().height(), h->sizeHint().height());
    const auto tips = [&] {
        return g.model()->headerData(kolonne, Qt::Horizontal, Qt::ToolTipRole).toString();
    };
    QCOMPARE(g.bands()[band].toolTip, QStringLiteral("Samfunnsfag, samisk plan"));
    QCOMPARE(tips(), QStringLiteral("Samfunnsfag, samisk plan – Skriftlig eks."));
    // The band strip names the subject in full.
    QCOMPARE(h->toolTipAt(QPoint(h->sectionViewportPosition(kolonne) + 4, h->bandHeight() / 2)),
             QStringLiteral("Samfunnsfag, samisk plan"));

    AktivMalform = QStringLiteral("NN");
    p.f().FormShow();
    QCOMPARE(tips(), QStringLiteral("Samfunnsfag, samisk plan – Skriftleg eks."));
}

// ---- Pupils and remarks -------------------------------------------------------------------------

void TestFRMKarakter::elever_data() {
    TestDb::addEngineRows();
}

void TestFRMKarakter::elever() {
    QFETCH_ENGINE(engine);
    Protokoll p(engine, [](Database& db) {
        sql(db, QStringLiteral("UPDATE FagKarakter SET TilSkoleår = '-' WHERE Id = 22"));
        sql(db, QStringLiteral("UPDATE Fag SET TilSkoleAr = '-', Læreplan = '-' WHERE Id = 13"));
        sql(db, QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) VALUES (13, TRUE, 1)"));
        const int k = klasse(db, "9A", 9);
        klasse(db, "9B", 9);
        const int b = elev(db, k, 2, "Berg");
        elev(db, k, 1, "Dahl", true);
        const int a = elev(db, k, 3, "Aas");
        karakter(db, b, 22, "4", "H", "Bra innsats");
        karakter(db, a, 22, "3");
        sql(db,
            QStringLiteral("UPDATE ElevAr SET Term1Merknad = 'Flink', Fritatt = TRUE WHERE Id = ?"),
            {a});
    });
    p.f().FormShow();
    QCOMPARE(klasser(p.f().CB_Klasse), QStringList({"9A", "9B"}));
    QCOMPARE(p.navn(), QStringList({"Berg, Ola", "Aas, Ola"}));
    Dataset& m = p.f().dxMemGrid;
    QCOMPARE(m.valueAt(0, QStringLiteral("KarakterIdMerknad")).toString(), QStringLiteral(";22;"));
    QCOMPARE(m.valueAt(1, QStringLiteral("KarakterIdMerknad")).toString(), QStringLiteral(";"));
    QCOMPARE(p.bakgrunn(0, "KarakterGridF22"), FargeMerknad);
    QVERIFY(p.bakgrunn(1, "KarakterGridF22") != FargeMerknad);
    QCOMPARE(p.bakgrunn(1, "KarakterGridM"), FargeMerknad);
    QCOMPARE(p.bakgrunn(1, "KarakterGridElevNavn"), QColor(0xC0, 0xC0, 0xC0));
    QCOMPARE(m.valueAt(1, QStringLiteral("LererMerknad")).toString(), QStringLiteral("Flink"));
    QVERIFY(m.valueAt(0, QStringLiteral("FravDager")).isNull()); // nothing registered: blank
    // The current pupil bold italic, the others bold.
    const auto skrift = [&](int rad) {
        GridModel& g = *p.grid().model();
        return g
            .data(g.index(g.viewRow(rad), p.grid().columnIndex(QStringLiteral("ElevNavn"))),
                  Qt::FontRole)
            .value<QFont>();
    };
    QVERIFY(skrift(0).bold() && skrift(0).italic());
    QVERIFY(skrift(1).bold() && !skrift(1).italic());
    m.setCurrentRow(1);
    QVERIFY(skrift(1).italic() && !skrift(0).italic());

    // Text typed into the chooser does not make a class of it.
    const int valgt = AktivKlasseId;
    QTest::keyClicks(p.f().CB_Klasse, QStringLiteral("xyz"));
    QCOMPARE(AktivKlasseId, valgt);
    QCOMPARE(klasser(p.f().CB_Klasse), QStringList({"9A", "9B"}));

    p.velg("9B");
    QVERIFY(m.isEmpty());
    QCOMPARE(p.grid().emptyText(), QStringLiteral("ingen elever funnet"));
    QCOMPARE(p.grid().toolTip(), QStringLiteral("Skoleår: 2010-2011, Klasse: 9B"));
}

// ---- The leaving class --------------------------------------------------------------------------

void TestFRMKarakter::trinn10_data() {
    TestDb::addEngineRows();
}

void TestFRMKarakter::trinn10() {
    QFETCH_ENGINE(engine);
    Protokoll p(engine, [](Database& db) {
        elev(db, klasse(db, "10A", 10), 1, "Aas");
        elev(db, klasse(db, "9A", 9), 1, "Berg");
    });
    AktivTermin = QStringLiteral("V");
    p.f().FormShow();
    QCOMPARE(p.f().CB_Klasse->currentText(), QStringLiteral("9A"));
    QVERIFY(!p.vist("KarakterGridF9011"));
    QCOMPARE(p.tekst("KarakterGridF9010"), QStringLiteral("Termin"));
    QCOMPARE(p.tekst("KarakterGridF47"), QStringLiteral("Fag 9. klasse"));
    QVERIFY(!p.f().MerknadGridView->bands()[3].visible);
    QVERIFY(!p.f().MerknadGridView->popupMenu());
    QVERIFY(!p.bandVist(9003)); // a grade-8 subject

    p.velg("10A");
    QVERIFY(ErTrinn10Var());
    QVERIFY(p.vist("KarakterGridF9011"));
    QCOMPARE(p.tekst("KarakterGridF9010"), QStringLiteral("St.p."));
    QVERIFY(p.f().MerknadGridView->bands()[3].visible);
    QVERIFY(p.f().MerknadGridView->bands()[4].visible);
    QVERIFY(p.f().MerknadGridView->popupMenu());
    QVERIFY(p.f().MerknadGridView->isColumnShown(
        p.f().MerknadGridView->columnIndex(QStringLiteral("MerknadVedlegg"))));

    AktivTermin = QStringLiteral("H");
    p.f().FormShow();
    QVERIFY(!p.vist("KarakterGridF9011"));
    QCOMPARE(p.tekst("KarakterGridF9010"), QStringLiteral("Termin"));
    QVERIFY(!p.f().MerknadGridView->isColumnShown(
        p.f().MerknadGridView->columnIndex(QStringLiteral("MerknadVedlegg"))));
}

// ---- Rights -------------------------------------------------------------------------------------

void TestFRMKarakter::rettigheter_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("kontakt");
    QTest::addColumn<bool>("klasseEgen");
    QTest::addColumn<bool>("matteVist");
    QTest::addColumn<bool>("matteRedigerbar");
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("teacher only") << false << false << false << false;
        rad("contact teacher") << true << false << true << false;
        rad("contact teacher who edits his class") << true << true << true << true;
    });
}

void TestFRMKarakter::rettigheter() {
    QFETCH_ENGINE(engine);
    QFETCH(bool, kontakt);
    QFETCH(bool, klasseEgen);
    QFETCH(bool, matteVist);
    QFETCH(bool, matteRedigerbar);
    int a = 0;
    Protokoll p(engine, [&](Database& db) {
        a = klasse(db, "9A", 9);
        elev(db, a, 1, "Aas");
        klasse(db, "9B", 9);
        klasse(db, "8A", 8, QStringLiteral("2011-2012"));
        if (kontakt)
            sql(db,
                QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, "
                               "SkoleId) VALUES ('2010-2011', ?, 1, 1)"),
                {a});
    });
    BrukerTilgang.FagEgenRediger = true;
    BrukerTilgang.FagAlleVis = BrukerTilgang.FagAlleRediger = false;
    BrukerTilgang.KlasseAlleVis = BrukerTilgang.KlasseAlleRediger = false;
    BrukerTilgang.KlasseEgenRediger = klasseEgen;
    TilgangKlasseFag = {{kAar, a, 9001}, {QStringLiteral("2011-2012"), 0, 9001}};
    p.f().FormShow();
    QCOMPARE(klasser(p.f().CB_Klasse), QStringList{"9A"}); // no access to 9B
    QVERIFY(p.bandVist(9001));
    QVERIFY(p.redigerbar("KarakterGridF9010"));
    QCOMPARE(p.bandVist(9002), matteVist);
    QCOMPARE(p.redigerbar("KarakterGridF9020"), matteRedigerbar);
    QCOMPARE(FagTilgangListe(), QStringLiteral("9001"));
    QCOMPARE(HarFagTilgang(9002), false);
    // Only what the user may edit is written, whatever reaches the form.
    if (!p.f().dxMemGrid.isEmpty()) {
        p.f().KarakterGridViewEditChanged(QStringLiteral("F9010"), QStringLiteral("4"));
        p.f().KarakterGridViewEditChanged(QStringLiteral("F9020"), QStringLiteral("4"));
        QCOMPARE(p.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ElevKarakter")).toInt(),
                 matteRedigerbar ? 2 : 1);
    }

    // A class of another year: the new year's first class the user may see.
    BrukerTilgang.KlasseAlleVis = true;
    AktivtSkoleAr = QStringLiteral("2011-2012");
    p.f().FormShow();
    QCOMPARE(p.f().CB_Klasse->currentText(), QStringLiteral("8A"));
    QVERIFY(AktivKlasseId != a);
}

// ---- Locks and the approved term ----------------------------------------------------------------

void TestFRMKarakter::lasOgGodkjent_data() {
    TestDb::addEngineRows();
}

void TestFRMKarakter::lasOgGodkjent() {
    QFETCH_ENGINE(engine);
    Protokoll p(engine, [](Database& db) {
        const int k = klasse(db, "9A", 9);
        sql(db, QStringLiteral("UPDATE Klasse SET KarakterIdLast = ';9010;' WHERE Id = ?"), {k});
        elev(db, k, 1, "Aas");
    });
    p.f().FormShow();
    QVERIFY(!p.redigerbar("KarakterGridF9010"));
    QVERIFY(p.redigerbar("KarakterGridF9020"));
    QCOMPARE(p.bakgrunn(0, "KarakterGridF9010"), FargeSkrivebeskyttet);
    QVERIFY(p.bakgrunn(0, "KarakterGridF9020") != FargeSkrivebeskyttet);
    QVERIFY(!p.f().dxMemGrid.isReadOnly());

    // The main window's edit toggle freezes the book and releases it, without a reload.
    auto* rediger = p.inn.hovedvindu().findChild<QToolButton*>(QStringLiteral("btnRediger"));
    rediger->setChecked(true);
    p.f().Skrivetilgang();
    QVERIFY(p.f().dxMemGrid.isReadOnly());
    QVERIFY(!p.redigerbar("KarakterGridF9020"));
    p.f().KarakterGridViewEditChanged(QStringLiteral("F9020"), QStringLiteral("4"));
    p.fokus(0, "KarakterGridF9020");
    QTest::keyClick(p.grid().table(), Qt::Key_Delete);
    QVERIFY(p.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ElevKarakter")).toInt() == 0);
    rediger->setChecked(false);
    p.f().Skrivetilgang();
    QVERIFY(!p.f().dxMemGrid.isReadOnly());
    QVERIFY(p.redigerbar("KarakterGridF9020"));
    QVERIFY(!p.redigerbar("KarakterGridF9010"));

    sql(p.db(),
        QStringLiteral("UPDATE SkoleAr SET GodkjentTerm1 = TRUE WHERE SkoleAr = ? AND "
                       "SkoleId = 1"),
        {kAar});
    p.f().FormShow();
    QVERIFY(TerminGodkjent);
    QVERIFY(p.f().dxMemGrid.isReadOnly());
    QVERIFY(!p.redigerbar("KarakterGridF9020"));
}

// ---- Term approval ------------------------------------------------------------------------------

void TestFRMKarakter::terminGodkjent_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QString>("termin");
    QTest::addColumn<bool>("godkjent");
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("spring reads term 2") << kAar << "V" << true;
        rad("autumn reads term 1") << kAar << "H" << false;
        rad("a year without a row") << "2030-2031"
                                    << "V" << false;
    });
}

void TestFRMKarakter::terminGodkjent() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, ar);
    QFETCH(QString, termin);
    QFETCH(bool, godkjent);
    Protokoll p(engine, [](Database& db) {
        sql(db, QStringLiteral("UPDATE SkoleAr SET GodkjentTerm1 = FALSE, GodkjentTerm2 = TRUE "));
    });
    // The row read before must not give the value for a year without one.
    AktivtSkoleAr = kAar;
    AktivTermin = QStringLiteral("V");
    HentTerminGodkjent();
    QVERIFY(TerminGodkjent);
    AktivtSkoleAr = ar;
    AktivTermin = termin;
    HentTerminGodkjent();
    QCOMPARE(TerminGodkjent, godkjent);
}

// ---- Nothing written ----------------------------------------------------------------------------

namespace {

QString innhold(Database& db) {
    QString ut;
    for (const char* tabell : {"Klasse", "ElevAr", "Elev", "ElevKarakter", "ElevProsjekt", "FagVis",
                               "SkoleAr", "KontaktLerer"}) {
        QSqlQuery q =
            db.exec(QStringLiteral("SELECT * FROM %1 ORDER BY Id").arg(QString::fromUtf8(tabell)));
        while (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                ut += q.value(i).toString() + QLatin1Char('|');
        ut += QLatin1Char('\n');
    }
    return ut;
}

} // namespace

void TestFRMKarakter::skriverIkke_data() {
    TestDb::addEngineRows();
}

void TestFRMKarakter::skriverIkke() {
    QFETCH_ENGINE(engine);
    Protokoll p(engine, [](Database& db) {
        const int k = klasse(db, "9A", 9);
        const int a = elev(db, k, 1, "Aas");
        karakter(db, a, 9010, "4", "H", "Merk");
        elev(db, klasse(db, "10A", 10), 1, "Berg");
    });
    const QString for_ = innhold(p.db());
    p.f().FormShow();
    p.velg("10A");
    p.velg("9A");
    p.f().K_FriskOppDataClick();
    AktivTermin = QStringLiteral("V");
    p.f().FormShow();
    QCOMPARE(innhold(p.db()), for_);
}

// ---- Grade entry --------------------------------------------------------------------------------

namespace {

// "pupil|term|field|grade" of every stored grade, ordered.
QStringList karakterer(Database& db) {
    QStringList ut;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT ElevArId, Termin, KarakterId, Karakter, SkoleId "
                               "FROM ElevKarakter ORDER BY ElevArId, Termin, KarakterId"));
    while (q.next())
        ut << QStringLiteral("%1|%2|%3|%4|%5")
                  .arg(int(q.value(0).toDouble()))
                  .arg(q.value(1).toString(), QString::number(int(q.value(2).toDouble())),
                       q.value(3).toString(), QString::number(int(q.value(4).toDouble())));
    return ut;
}

} // namespace

void TestFRMKarakter::inntasting_data() {
    TestDb::addEngineRows();
}

void TestFRMKarakter::inntasting() {
    QFETCH_ENGINE(engine);
    int a = 0, b = 0;
    Protokoll p(engine, [&](Database& db) {
        const int k = klasse(db, "9A", 9);
        a = elev(db, k, 1, "Aas");
        b = elev(db, k, 2, "Berg");
        karakter(db, a, 9010, "3", "V");
        karakter(db, b, 9010, "5", "H", "Merk");
    });
    const Meldingssvar svar;
    const RefusjonSomMelding refusjon;
    p.f().FormShow();
    const auto rad = [](int e, const char* t, int felt, const char* k) {
        return QStringLiteral("%1|%2|%3|%4|1")
            .arg(e)
            .arg(QString::fromUtf8(t))
            .arg(felt)
            .arg(QString::fromUtf8(k));
    };
    // Typing inserts one row for the term; a change writes Karakter only.
    QVERIFY(p.skriv(0, "KarakterGridF9010", QStringLiteral("4")));
    QCOMPARE(karakterer(p.db()),
             QStringList({rad(a, "H", 9010, "4"), rad(a, "V", 9010, "3"), rad(b, "H", 9010, "5")}));
    QCOMPARE(p.minne(0, "F9010"), QStringLiteral("4"));
    p.skriv(0, "KarakterGridF9010", QStringLiteral("6"));
    QCOMPARE(karakterer(p.db()).first(), rad(a, "H", 9010, "6"));
    // Rejected: told, the stored grade stays, or the cell stays empty; nothing is written.
    QStringList fortalt;
    for (const char* feil : {"7", " 4", "FU"}) {
        QVERIFY(!p.skriv(0, "KarakterGridF9010", QString::fromUtf8(feil)));
        QCOMPARE(p.minne(0, "F9010"), QStringLiteral("6"));
        QVERIFY(!p.skriv(0, "KarakterGridF9020", QString::fromUtf8(feil)));
        QCOMPARE(p.minne(0, "F9020"), QString());
        fortalt << QStringLiteral("«%1» er ikke en gyldig verdi i dette feltet.")
                       .arg(QString::fromUtf8(feil))
                << QStringLiteral("«%1» er ikke en gyldig verdi i dette feltet.")
                       .arg(QString::fromUtf8(feil));
    }
    QCOMPARE(svar.meldinger(), fortalt);
    QCOMPARE(karakterer(p.db()).size(), 3);
    // Clearing deletes this term's row only, and keeps a row with remarks without its grade.
    p.skriv(0, "KarakterGridF9010", QStringLiteral(" "));
    p.skriv(1, "KarakterGridF9010", QString());
    QCOMPARE(karakterer(p.db()), QStringList({rad(a, "V", 9010, "3"), rad(b, "H", 9010, "")}));
    QCOMPARE(p.minne(1, "F9010"), QString());
    QCOMPARE(p.minne(1, "KarakterIdMerknad"), QStringLiteral(";9010;"));
    QCOMPARE(svar.stilt().size(), fortalt.size()); // nothing else asked

    // Through the editor: the year's items, 40 characters at most, the typed text checked.
    p.f().resize(800, 400);
    p.f().show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.f()));
    p.grid().editCell(0, QStringLiteral("KarakterGridF9020"));
    auto* combo = p.grid().findChild<QComboBox*>(QStringLiteral("gridEditor"));
    QVERIFY(combo && combo->isEditable());
    QCOMPARE(Feltbredde::tastegrense(combo->lineEdit()), 40);
    QStringList valg;
    for (int i = 0; i < combo->count(); ++i)
        valg << combo->itemText(i);
    QVERIFY(valg.contains(QStringLiteral("IV: Ikke vurderingsgrunnl")));
    QVERIFY(!valg.contains(QStringLiteral("FU: Fulgt underv.")));
    QTest::keyClicks(combo->lineEdit(), QString(41, u'x'));
    QCOMPARE(combo->lineEdit()->text().size(), 40);
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("f: fritatt"));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QTRY_COMPARE(karakterer(p.db()).first(), rad(a, "H", 9020, "F")); // committed queued
    QCOMPARE(p.minne(0, "F9020"), QStringLiteral("F"));

    // A paste too long for the cell names the subject, not the caption every grade column has.
    p.grid().editCell(1, QStringLiteral("KarakterGridF9020"));
    combo = p.grid().findChild<QComboBox*>(QStringLiteral("gridEditor"));
    QVERIFY(combo && combo->isEditable());
    QGuiApplication::clipboard()->setText(QString(60, u'x'));
    QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(combo->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    const int kolonne = p.grid().columnIndex(QStringLiteral("KarakterGridF9020"));
    const QString navn = p.grid().model()->columnName(kolonne);
    // The column's full name, as its header's tooltip shows it (the subject's and the field's).
    QCOMPARE(navn,
             p.grid().model()->headerData(kolonne, Qt::Horizontal, Qt::ToolTipRole).toString());
    QTRY_COMPARE(svar.meldinger().last(),
                 QStringLiteral("Teksten i feltet %1 er for lang: høyst 40 tegn.").arg(navn));
    QCOMPARE(karakterer(p.db()).size(), 3);
    if (p.grid().isEditing())
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

void TestFRMKarakter::tasterPaCelle_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("lagret"); // the grade stored before; empty: none
    QTest::addColumn<QString>("taster");
    QTest::addColumn<QString>("etter"); // the grade stored afterwards
    QTest::addColumn<QString>("melding");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("a grade over a grade") << "4"
                                    << "5"
                                    << "5"
                                    << "";
        row("decimals over a grade") << "4"
                                     << "5.7"
                                     << "5"
                                     << "";
        row("a grade in an empty cell") << ""
                                        << "6"
                                        << "6"
                                        << "";
        row("the first item of a letter") << "4"
                                          << "i"
                                          << "IV"
                                          << "";
        row("no such grade") << "4"
                             << "7"
                             << "4"
                             << "«7» er ikke en gyldig verdi i dette feltet.";
    });
}

// Keys pressed on a grade cell of the grid: the first replaces what the cell held, a start that
// is no code is completed to the list's first item that starts with it, and a value the list
// refuses is told.
void TestFRMKarakter::tasterPaCelle() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, lagret);
    QFETCH(QString, taster);
    QFETCH(QString, etter);
    QFETCH(QString, melding);
    int a = 0;
    Protokoll p(engine, [&](Database& db) {
        a = elev(db, klasse(db, "9A", 9), 1, "Aas");
        if (!lagret.isEmpty())
            karakter(db, a, 9010, lagret.toUtf8().constData());
    });
    const Meldingssvar svar;
    const RefusjonSomMelding refusjon;
    QVERIFY(p.visAktiv());
    TestTaster::skrivICelle(p.grid(), 0, QStringLiteral("KarakterGridF9010"), taster,
                            Qt::Key_Return);
    QTRY_COMPARE(karakterer(p.db()),
                 QStringList{QStringLiteral("%1|H|9010|%2|1").arg(a).arg(etter)});
    QCOMPARE(p.minne(0, "F9010"), etter);
    QCOMPARE(svar.meldinger(), melding.isEmpty() ? QStringList() : QStringList{melding});
    // A refused text stays in the editor, to be corrected or given up.
    auto* combo = p.grid().findChild<QComboBox*>(QStringLiteral("gridEditor"));
    QCOMPARE(p.grid().isEditing(), !melding.isEmpty());
    if (!melding.isEmpty())
        QVERIFY(combo && combo->currentText() == taster);
}

void TestFRMKarakter::karakterOgEnter_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("fylt");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("empty cells") << false;
        row("filled cells") << true;
    });
}

// Grade, Enter, grade, Enter along a pupil's row: each grade lands in its own field, and the
// current cell is one further after each Enter.
void TestFRMKarakter::karakterOgEnter() {
    QFETCH_ENGINE(engine);
    QFETCH(bool, fylt);
    const QVector<int> felter{9020, 9010, 9013, 9014, 9015};
    int a = 0;
    Protokoll p(engine, [&](Database& db) {
        felt(db, 9013, 9001, 4, "Munt.");
        felt(db, 9014, 9001, 5, "Skr.");
        felt(db, 9015, 9001, 6, "Side.");
        a = elev(db, klasse(db, "9A", 9), 1, "Aas");
        if (fylt)
            for (int f : felter)
                karakter(db, a, f, "1");
    });
    const Meldingssvar svar;
    QVERIFY(p.visAktiv());
    const auto kolonne = [&](int f) {
        return p.grid().columnIndex(QStringLiteral("KarakterGridF%1").arg(f));
    };
    const QVector<int> vist = p.grid().shownColumns();
    for (int i = 1; i < felter.size(); ++i) // side by side on the screen
        QCOMPARE(vist.indexOf(kolonne(felter[i])), vist.indexOf(kolonne(felter[i - 1])) + 1);
    TestTaster::skrivICelle(p.grid(), 0, QStringLiteral("KarakterGridF9020"), QStringLiteral("2"),
                            Qt::Key_Return);
    for (int i = 1; i < felter.size(); ++i) {
        QTRY_VERIFY(!p.grid().isEditing());
        QTRY_COMPARE(p.grid().table()->currentIndex().column(), kolonne(felter[i]));
        if (i < 4)
            TestTaster::tast(QString::number(i + 2), Qt::Key_Return);
    }
    QTest::qWait(20); // a second move would come now
    QCOMPARE(p.grid().table()->currentIndex().column(), kolonne(9015));
    const QString etter = fylt ? QStringLiteral("1") : QString();
    QStringList forventet;
    for (int i = 0; i < felter.size(); ++i)
        forventet << (i < 4 ? QString::number(i + 2) : etter);
    QStringList lagret, vises;
    for (int f : felter) {
        lagret << p.db()
                      .scalar(QStringLiteral("SELECT Karakter FROM ElevKarakter WHERE KarakterId "
                                             "= ?"),
                              {f})
                      .toString()
                      .trimmed();
        vises << p.minne(0, QStringLiteral("F%1").arg(f).toUtf8().constData());
    }
    QCOMPARE(lagret, forventet);
    QCOMPARE(vises, forventet);
    QVERIFY(svar.meldinger().isEmpty());
}

void TestFRMKarakter::eksaktKode_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("kolonne");
    QTest::addColumn<QString>("lagret"); // before; empty: none
    QTest::addColumn<QString>("taster");
    QTest::addColumn<QString>("etter");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        for (const char* m : {"BM", "NN"}) {
            const auto navn = [m](const char* tilfelle) {
                return (QString::fromUtf8(m) + u' ' + QString::fromUtf8(tilfelle)).toUtf8();
            };
            // F9010 takes the standpunkt list of adult education: 1-6, FU, F.
            row(navn("F on an empty cell").constData()) << m << "KarakterGridF9010"
                                                        << ""
                                                        << "F"
                                                        << "F";
            row(navn("F over a grade").constData()) << m << "KarakterGridF9010"
                                                    << "4"
                                                    << "F"
                                                    << "F";
            row(navn("f").constData()) << m << "KarakterGridF9010"
                                       << "FU"
                                       << "f"
                                       << "F";
            row(navn("FU").constData()) << m << "KarakterGridF9010"
                                        << "F"
                                        << "FU"
                                        << "FU";
            // A start that is no code still takes the first item that starts with it.
            row(navn("no code: completed").constData()) << m << "KarakterGridF9020"
                                                        << "4"
                                                        << "i"
                                                        << "IV";
        }
    });
}

// A code typed exactly is stored as that code, never as a longer item of the list that starts
// with it, in both written forms; typing that is no code is completed.
void TestFRMKarakter::eksaktKode() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, malform);
    QFETCH(QString, kolonne);
    QFETCH(QString, lagret);
    QFETCH(QString, taster);
    QFETCH(QString, etter);
    int a = 0;
    const int felt = kolonne.mid(QStringLiteral("KarakterGridF").size()).toInt();
    Protokoll p(engine, [&](Database& db) {
        sql(db, QStringLiteral("UPDATE FagKarakter SET ValgListeId = 3 WHERE Id = 9010"));
        a = elev(db, klasse(db, "9A", 9), 1, "Aas");
        if (!lagret.isEmpty())
            karakter(db, a, felt, lagret.toUtf8().constData());
    });
    AktivMalform = malform;
    const Meldingssvar svar;
    QVERIFY(p.visAktiv());
    TestTaster::skrivICelle(p.grid(), 0, kolonne, taster, Qt::Key_Return);
    QTRY_COMPARE(karakterer(p.db()),
                 QStringList{QStringLiteral("%1|H|%2|%3|1").arg(a).arg(felt).arg(etter)});
    QCOMPARE(p.minne(0, QStringLiteral("F%1").arg(felt).toUtf8().constData()), etter);
    QVERIFY(svar.meldinger().isEmpty());
}

void TestFRMKarakter::konflikt_data() {
    TestDb::addEngineRows();
}

void TestFRMKarakter::konflikt() {
    QFETCH_ENGINE(engine);
    int a = 0;
    Protokoll p(engine, [&](Database& db) { a = elev(db, klasse(db, "9A", 9), 1, "Aas"); });
    const Meldingssvar svar;
    p.f().FormShow();
    // Another workstation stores the same grade between our read and our write.
    p.f().forKarakterSkriving = [&] { karakter(p.db(), a, 9010, "2"); };
    p.skriv(0, "KarakterGridF9010", QStringLiteral("4"));
    p.f().forKarakterSkriving = {};
    QTRY_COMPARE(svar.meldinger(),
                 QStringList{"Data blir lest inn på nytt.\nKontakt ORV hvis dette skjer ofte!"});
    QCOMPARE(karakterer(p.db()), QStringList{QStringLiteral("%1|H|9010|2|1").arg(a)});
    QTRY_COMPARE(p.minne(0, "F9010"), QStringLiteral("2")); // read again

    // The engines' own refusals keep their kinds.
    const auto soort = [&](const QString& karakter) {
        try {
            ::karakter(p.db(), a, 9020, karakter.toUtf8().constData());
        } catch (const DbError& e) {
            return e.kind();
        }
        return DbError::Kind::General;
    };
    QCOMPARE(soort(QStringLiteral("3")), DbError::Kind::General); // stored: no error
    QCOMPARE(soort(QStringLiteral("3")), DbError::Kind::UniqueViolation);
    QCOMPARE(soort(QString(41, u'x')), DbError::Kind::TooLong);
}

void TestFRMKarakter::annenArbeidsstasjon_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("lagret");  // the grade the grid shows; "-": none stored
    QTest::addColumn<QString>("annen");   // the other workstation's statement (%1: pupil year)
    QTest::addColumn<QString>("skrevet"); // typed into the cell; empty clears it
    QTest::addColumn<QString>("etter");   // stored "grade|printout remark"; "-": no row
    QTest::addColumn<bool>("avvist");
    const QString karakter = QStringLiteral("UPDATE ElevKarakter SET Karakter = '5'");
    const QString merknad = QStringLiteral("UPDATE ElevKarakter SET LererMerknad = 'Ny'");
    const QString ny = QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, "
                                      "Karakter, LererMerknad, SkoleId) VALUES (%1, 'H', 9010, ");
    TestDb::addEngineCases([&](const TestDb::EngineRow& row) {
        row("changed") << "4" << karakter << "6"
                       << "5|" << true;
        row("changed, then cleared") << "4" << karakter << ""
                                     << "5|" << true;
        row("stored into an empty cell") << "-" << ny + QStringLiteral("'5', '', 1)") << "3"
                                         << "5|" << true;
        row("deleted") << "4" << QStringLiteral("DELETE FROM ElevKarakter") << "6"
                       << "-" << true;
        row("remark added, grade changed") << "4" << merknad << "6"
                                           << "6|Ny" << false;
        row("remark added, grade cleared") << "4" << merknad << ""
                                           << "|Ny" << false;
        row("row made for a remark, grade typed")
            << "-" << ny + QStringLiteral("'', 'Ny', 1)") << "3"
            << "3|Ny" << false;
    });
}

// Another workstation writes the grade the grid shows before the user types over it: a grade
// it changed, stored or cleared stays and the user is told; a remark it added stays beside the
// user's grade.
void TestFRMKarakter::annenArbeidsstasjon() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, lagret);
    QFETCH(QString, annen);
    QFETCH(QString, skrevet);
    QFETCH(QString, etter);
    QFETCH(bool, avvist);
    int a = 0;
    Protokoll p(engine, [&](Database& db) {
        a = elev(db, klasse(db, "9A", 9), 1, "Aas");
        if (lagret != u"-")
            karakter(db, a, 9010, lagret.toUtf8().constData());
    });
    const Meldingssvar svar;
    p.f().FormShow();
    p.db().exec(QString(annen).replace(
        QStringLiteral("%1"),
        QString::number(a))); // the grade book's own connection is another one
    p.skriv(0, "KarakterGridF9010", skrevet);
    QSqlQuery q = p.db().exec(QStringLiteral("SELECT Karakter, LererMerknad FROM ElevKarakter"));
    const QString stored =
        q.next() ? q.value(0).toString().trimmed() + u'|' + q.value(1).toString().trimmed()
                 : QStringLiteral("-");
    QCOMPARE(stored, etter);
    if (!avvist) {
        QVERIFY(svar.stilt().isEmpty());
        QCOMPARE(p.minne(0, "F9010"), skrevet);
        return;
    }
    QTRY_COMPARE(svar.meldinger(),
                 QStringList{"Data blir lest inn på nytt.\nKontakt ORV hvis dette skjer ofte!"});
    // Read again: the cell shows what is stored, nothing of what was typed.
    QTRY_COMPARE(p.minne(0, "F9010"), etter.section(u'|', 0, 0).remove(u'-'));
}

void TestFRMKarakter::taster() {
    int a = 0;
    Protokoll p(ServerKind::Local, [&](Database& db) {
        const int k = klasse(db, "9A", 9);
        sql(db, QStringLiteral("UPDATE Klasse SET KarakterIdLast = ';9020;' WHERE Id = ?"), {k});
        a = elev(db, k, 1, "Aas");
        karakter(db, a, 9010, "4");
        karakter(db, a, 9020, "5");
    });
    p.f().FormShow();
    const QStringList alle = karakterer(p.db());
    QWidget* tabell = p.grid().table();
    // Delete on the name and on a locked grade does nothing; Insert is ignored.
    for (const char* kolonne : {"ElevNavn", "KarakterGridF9020"}) {
        p.fokus(0, kolonne);
        QTest::keyClick(tabell, Qt::Key_Delete);
        QTest::keyClick(tabell, Qt::Key_Insert);
    }
    QCOMPARE(karakterer(p.db()), alle);
    p.fokus(0, "KarakterGridF9010");
    QTest::keyClick(tabell, Qt::Key_Delete);
    QCOMPARE(karakterer(p.db()), QStringList{alle.last()});
    QCOMPARE(p.minne(0, "F9010"), QString());
    // Home goes to the first grade column, Left stops there, End goes to the last column.
    const QVector<int> vist = p.grid().shownColumns();
    QTest::keyClick(tabell, Qt::Key_End);
    QCOMPARE(p.grid().table()->currentIndex().column(), vist.last());
    QTest::keyClick(tabell, Qt::Key_Home);
    QCOMPARE(p.grid().table()->currentIndex().column(), vist[3]);
    QTest::keyClick(tabell, Qt::Key_Left);
    QCOMPARE(p.grid().table()->currentIndex().column(), vist[3]);
    QTest::keyClick(tabell, Qt::Key_Right);
    QCOMPARE(p.grid().table()->currentIndex().column(), vist[4]);

    // In an open editor Right stores the value and moves on; Left stores and stops at the
    // first grade column.
    p.f().resize(800, 400);
    p.f().show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.f()));
    const auto skrivOgTrykk = [&](const char* kolonne, const char* verdi, Qt::Key tast) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // closed editors
        p.grid().editCell(0, QString::fromUtf8(kolonne));
        auto* combo = p.grid().findChild<QComboBox*>(QStringLiteral("gridEditor"));
        QVERIFY(combo);
        combo->lineEdit()->clear();
        QTest::keyClicks(combo->lineEdit(), QString::fromUtf8(verdi));
        QTest::keyClick(combo->lineEdit(), tast);
        QVERIFY(!p.grid().isEditing());
    };
    const int norsk = int(vist.indexOf(p.grid().columnIndex(QStringLiteral("KarakterGridF9010"))));
    QVERIFY(norsk > 3);
    skrivOgTrykk("KarakterGridF9010", "3", Qt::Key_Right);
    QCOMPARE(p.minne(0, "F9010"), QStringLiteral("3"));
    QCOMPARE(p.grid().table()->currentIndex().column(), vist[norsk + 1]);
    skrivOgTrykk("KarakterGridF9010", "2", Qt::Key_Left);
    QCOMPARE(p.minne(0, "F9010"), QStringLiteral("2"));
    QCOMPARE(p.grid().table()->currentIndex().column(), vist[norsk - 1]);
    QCOMPARE(karakterer(p.db()).size(), 2);
}

// ---- Locks
// ----------------------------------------------------------------------------------------

void TestFRMKarakter::laser_data() {
    TestDb::addEngineRows();
}

void TestFRMKarakter::laser() {
    QFETCH_ENGINE(engine);
    int k = 0;
    Protokoll p(engine, [&](Database& db) {
        sql(db, QStringLiteral("UPDATE FagKarakter SET TilSkoleår = '-' WHERE Id = 22"));
        sql(db, QStringLiteral("UPDATE Fag SET TilSkoleAr = '-', Læreplan = '-' WHERE Id = 13"));
        sql(db, QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) VALUES (13, TRUE, 1)"));
        k = klasse(db, "9A", 9);
        elev(db, k, 1, "Aas");
    });
    const Meldingssvar svar;
    BrukerTilgang.KlasseAlleRediger = true;
    BrukerTilgang.System = false;
    p.f().FormShow();
    const auto last = [&] {
        return p.db()
            .scalar(QStringLiteral("SELECT KarakterIdLast FROM Klasse WHERE Id = ?"), {k})
            .toString();
    };
    QAction* las = p.punkt("popKarakterKarakterLast");
    const auto veksl = [&](const char* kolonne) {
        p.fokus(0, kolonne);
        p.f().popKarakterPopup();
        QVERIFY(las->isEnabled());
        QCOMPARE(las->isChecked(), !p.redigerbar(kolonne));
        las->trigger();
    };
    veksl("KarakterGridF22");
    QCOMPARE(last(), QStringLiteral(";22;"));
    QVERIFY(!p.redigerbar("KarakterGridF22"));
    veksl("KarakterGridF47");
    QCOMPARE(last(), QStringLiteral(";22;;47;"));
    // Locked meanwhile on another workstation: stays, and shows.
    sql(p.db(), QStringLiteral("UPDATE Klasse SET KarakterIdLast = ';22;;47;;9010;' WHERE Id = ?"),
        {k});
    veksl("KarakterGridF22");
    QCOMPARE(last(), QStringLiteral(";47;;9010;"));
    QVERIFY(p.redigerbar("KarakterGridF22"));
    QVERIFY(!p.redigerbar("KarakterGridF9010"));
    QCOMPARE(AktivKarakterIdLast, QStringLiteral(";47;;9010;"));

    // A lock beyond 150 characters is refused and writes nothing.
    const QString fullt = QStringLiteral(";1;").repeated(49);
    sql(p.db(), QStringLiteral("UPDATE Klasse SET KarakterIdLast = ? WHERE Id = ?"), {fullt, k});
    veksl("KarakterGridF22");
    QCOMPARE(svar.meldinger(), QStringList{"Kan ikke låse flere karakterfelt i denne klassen."});
    QCOMPARE(last(), fullt);
    QVERIFY(p.redigerbar("KarakterGridF22"));

    // The school reserves locking to System users.
    sql(p.db(), QStringLiteral("UPDATE Skole SET SystemLasKarakter = TRUE WHERE Id = 1"));
    p.fokus(0, "KarakterGridF22");
    p.f().popKarakterPopup();
    QVERIFY(!las->isEnabled());
    BrukerTilgang.System = true;
    p.f().popKarakterPopup();
    QVERIFY(las->isEnabled());
}

// ---- Pages and the frozen book
// --------------------------------------------------------------------

void TestFRMKarakter::sider() {
    Protokoll p(ServerKind::Local, [](Database& db) {
        elev(db, klasse(db, "9A", 9, QStringLiteral("2008-2009")), 1, "Aas");
    });
    BrukerTilgang.KlasseAlleRediger = true;
    AktivtSkoleAr = QStringLiteral("2008-2009");
    p.f().FormShow();
    const auto redigerbar = [](GridView* g, const char* kolonne) {
        return !g->columns()[g->columnIndex(QString::fromUtf8(kolonne))].readOnly;
    };
    QVERIFY(p.f().Sider->isTabVisible(TFRM_Karakter::SideProsjekt));
    QVERIFY(p.f().Sider->isTabVisible(TFRM_Karakter::SideMerknad));
    QVERIFY(redigerbar(p.f().ProsjektGridView, "ProsjektOverordnet"));
    QVERIFY(redigerbar(p.f().MerknadGridView, "FravDager"));
    QVERIFY(!redigerbar(p.f().MerknadGridView, "Merknad"));
    QVERIFY(p.f().popKarakterFritatt->property("regelAktiv").toBool());

    // The edit toggle freezes the project and remark columns and the exemption entry too.
    auto* rediger = p.inn.hovedvindu().findChild<QToolButton*>(QStringLiteral("btnRediger"));
    rediger->setChecked(true);
    p.f().Skrivetilgang();
    QVERIFY(!redigerbar(p.f().ProsjektGridView, "ProsjektDeltema"));
    QVERIFY(!redigerbar(p.f().MerknadGridView, "LererMerknad"));
    QVERIFY(!p.f().popKarakterFritatt->property("regelAktiv").toBool());
    rediger->setChecked(false);
    p.f().Skrivetilgang();
    QVERIFY(redigerbar(p.f().MerknadGridView, "LererMerknad"));
    QVERIFY(p.f().popKarakterFritatt->property("regelAktiv").toBool());

    AktivtSkoleAr = QStringLiteral("2009-2010");
    p.f().FormShow();
    QVERIFY(!p.f().Sider->isTabVisible(TFRM_Karakter::SideProsjekt));
    QVERIFY(p.f().Sider->isTabVisible(TFRM_Karakter::SideMerknad));
}

// ---- The context menu
// -----------------------------------------------------------------------------

void TestFRMKarakter::kontekstmeny() {
    Protokoll p(ServerKind::Local, [](Database& db) {
        sql(db, QStringLiteral("UPDATE Fag SET TilSkoleAr = '-', Læreplan = '-' WHERE Id = 12"));
        sql(db, QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) VALUES (12, TRUE, 1)"));
        elev(db, klasse(db, "9A", 9), 1, "Aas");
        elev(db, klasse(db, "10A", 10), 1, "Berg");
    });
    p.f().FormShow();
    QCOMPARE(p.f().popKarakter->actions().size(), 15);
    QCOMPARE(p.grid().popupMenu(), p.f().popKarakter);
    const QStringList kopier{"popKarakterKopierMusikk",       "popKarakterKopierHeimkunnskap",
                             "popKarakterKopierMatoghelse",   "popKarakterKopierKunst",
                             "popKarakterKopierFremmedsprak", "popKarakterKopierValgfag",
                             "popKarakterKonvertervalgfag",   "popKarakterKopierProgramfag",
                             "popKarakterKopierNatur"};
    p.fokus(0, "ElevNavn");
    p.f().popKarakterPopup();
    for (const QString& navn : kopier)
        QVERIFY2(!p.punkt(navn.toUtf8().constData())->isVisible(), qPrintable(navn));
    for (const char* navn : {"popKarakterKopierTilvalgsfag", "popKarakterMerknadKarakter",
                             "popKarakterMerknadElev", "popKarakterKarakterLast"})
        QVERIFY2(!p.punkt(navn)->isEnabled(), navn);
    QVERIFY(!p.punkt("popKarakterKopierValgfagTidligereAr")->isVisible());
    QCOMPARE(p.punkt("popKarakterKopierValgfagTidligereAr")->text(),
             QStringLiteral("Kopier valgfag fra 8. og 9. trinn"));

    p.fokus(0, "KarakterGridF21");
    p.f().popKarakterPopup();
    QAction* musikk = p.punkt("popKarakterKopierMusikk");
    QVERIFY(musikk->isVisible());
    QVERIFY(musikk->isEnabled());
    QVERIFY(musikk->property("regelAktiv").toBool());
    QCOMPARE(musikk->text(), QStringLiteral("Kopier musikk fra vår til høst"));

    AktivTermin = QStringLiteral("V");
    AktivMalform = QStringLiteral("NN");
    p.f().FormShow();
    p.velg("10A");
    p.fokus(0, "KarakterGridF21");
    p.f().popKarakterPopup();
    QCOMPARE(musikk->text(), QStringLiteral("Kopier musikk frå haust til vår"));
    QCOMPARE(p.punkt("popKarakterFritatt")->text(),
             QStringLiteral("Eleven friteken for karakterar"));
    QAction* tidligere = p.punkt("popKarakterKopierValgfagTidligereAr");
    QVERIFY(tidligere->isVisible());
    QCOMPARE(tidligere->text(), QStringLiteral("Kopier valfag frå 8. og 9. trinn"));
}

// Field 47 offers its list and the names given in the same year and level.
void TestFRMKarakter::valgFraAndreKlasser() {
    Protokoll p(ServerKind::Local, [](Database& db) {
        elev(db, klasse(db, "9A", 9), 1, "Aas");
        karakter(db, elev(db, klasse(db, "9B", 9), 1, "Berg"), 47, "Gresk");
        karakter(db, elev(db, klasse(db, "8A", 8), 1, "Dahl"), 47, "Latin");
        karakter(db, elev(db, klasse(db, "9C", 9), 1, "Eide"), 47, "Tysk");
    });
    AktivMalform = QStringLiteral("NN");
    p.f().FormShow();
    p.velg("9A");
    p.f().resize(800, 400);
    p.f().show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.f()));
    p.grid().editCell(0, QStringLiteral("KarakterGridF47"));
    auto* combo = p.grid().findChild<QComboBox*>(QStringLiteral("gridEditor"));
    QVERIFY(combo);
    QStringList valg;
    for (int i = 0; i < combo->count(); ++i)
        valg << combo->itemText(i);
    QCOMPARE(valg, QStringList({"Tysk", "Fransk", "Fordjupning i norsk", "Fordjupning i engelsk",
                                "Praktisk prosjektarbeid", "Morsmål fordjupning", "Gresk"}));
    QCOMPARE(combo->maxVisibleItems(), 7);
}
