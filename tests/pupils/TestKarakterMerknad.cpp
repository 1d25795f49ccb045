#include "TestKarakterMerknad.h"

#include "TestKarakterOppsett.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "core/shared/FRMMelding.h"
#include "pupils/FRMKarakterMerknad.h"
#include "pupils/Merknadskoder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

SKOLE_TEST(TestKarakterMerknad);

using namespace KarakterTest;

namespace {

QStringList kodene(const QVector<Merknadskode>& liste) {
    QStringList ut;
    for (const Merknadskode& k : liste)
        ut << k.kode;
    return ut;
}

QStringList elementer(const QComboBox* c) {
    QStringList ut;
    for (int i = 0; i < c->count(); ++i)
        ut << c->itemText(i);
    return ut;
}

// Chooses `kode` in a code list as the user does.
void velgKode(QComboBox* liste, const char* kode) {
    const int i = liste->findText(QString::fromUtf8(kode));
    QVERIFY(i >= 0);
    liste->setCurrentIndex(i);
    emit liste->activated(i);
}

// The stored row of a pupil's grade in the autumn term: grade, term, diploma remark and code,
// printout code and remark; "-" when there is no row.
QString lagret(Database& db, int elevArId, int feltId) {
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT Karakter, StpTermin, Merknad, MerknadKode, LererMerknadKode, "
                       "LererMerknad FROM ElevKarakter WHERE ElevArId = ? AND KarakterId = ? AND "
                       "Termin = 'H'"),
        {elevArId, feltId});
    if (!q.next())
        return QStringLiteral("-");
    QStringList ut;
    for (int i = 0; i < 6; ++i)
        ut << q.value(i).toString().trimmed();
    return ut.join(u'|');
}

void merknadKolonne(Database& db, int elevArId, int feltId, const char* kolonne,
                    const char* verdi) {
    db.exec(QStringLiteral("UPDATE ElevKarakter SET %1 = ? WHERE ElevArId = ? AND KarakterId = ?")
                .arg(QString::fromUtf8(kolonne)),
            {QString::fromUtf8(verdi), elevArId, feltId});
}

// The page "Merknad på karakter" of a fixture's grade book.
struct Side {
    Protokoll& p;
    GridView& grid() { return *p.f().EleverPrKarakterGridView; }
    void velgFelt(int feltId) {
        QComboBox* c = p.f().CB_VelgKarakter;
        c->setCurrentIndex(c->findData(feltId));
        emit c->activated(c->currentIndex());
    }
    QModelIndex celle(int rad, const QString& kolonne) {
        GridModel& m = *grid().model();
        return m.index(m.viewRow(rad), grid().columnIndex(kolonne));
    }
    bool skriv(int rad, const char* kolonne, const QString& tekst) {
        return grid().model()->setData(celle(rad, QString::fromUtf8(kolonne)), tekst);
    }
    void fokus(int rad, const char* kolonne) {
        p.f().dxMemGrid.setCurrentRow(rad);
        grid().table()->selectionModel()->setCurrentIndex(celle(rad, QString::fromUtf8(kolonne)),
                                                          QItemSelectionModel::NoUpdate);
    }
    bool redigerbar(const char* kolonne) {
        return !grid().columns()[grid().columnIndex(QString::fromUtf8(kolonne))].readOnly;
    }
};

// The grade-remark dialog as the tests' answerer finds it.
TFRM_KarakterMerknad& dialogen() {
    TFRM_KarakterMerknad* d = FRM_KarakterMerknad();
    Q_ASSERT(d);
    return *d;
}

// Answers the grade-remark dialog with `gjor` (the user's work in it; the dialog's own button
// gives the result); message boxes get Yes.
Dialogs::Answerer svarDialog(const std::function<void(TFRM_KarakterMerknad&)>& gjor) {
    return [gjor](const Dialogs::Question& q) {
        if (q.kind != u"dialog")
            return int(mrYes);
        TFRM_KarakterMerknad& d = dialogen();
        gjor(d);
        return d.result() == QDialog::Accepted ? 1 : 2;
    };
}

// The grade book's words when another workstation got there first; else no message at all.
void sjekkAvvisning(const Meldingssvar& svar, bool avvist) {
    if (avvist)
        QTRY_COMPARE(
            svar.meldinger(),
            QStringList{"Data blir lest inn på nytt.\nKontakt ORV hvis dette skjer ofte!"});
    else
        QCOMPARE(svar.meldinger(), QStringList());
}

} // namespace

// ---- Codes and terms ----------------------------------------------------------------------------

void TestKarakterMerknad::koder_data() {
    QTest::addColumn<QString>("ar");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("vitnemal");
    QTest::addColumn<QStringList>("ekstra"); // the printout list's codes after the diploma list's
    QTest::addColumn<QString>("forsok");
    QTest::addColumn<QStringList>("terminer");
    const QStringList i2024{"",      "FAM01", "FAM02", "FAM03", "FAM04", "FAM05", "FAM21",
                            "FAM29", "FAM32", "FAM36", "FAM39", "FAM41", "FAM44", "FAM45"};
    QTest::newRow("2024-2025") << "2024-2025"
                               << "GR" << i2024 << QStringList{"FAM58", "FAM59"}
                               << "Forsøk, jf. oppl. §1-5"
                               << QStringList{"V25", "H25", "V24", "H24", "V23", "H23"};
    QStringList vo = i2024;
    vo.insert(vo.indexOf("FAM21"), "FAM18");
    vo.insert(vo.indexOf("FAM36"), "FAM33");
    QTest::newRow("voksne") << "2024-2025"
                            << "VO" << vo << QStringList{"FAM58", "FAM59"}
                            << "Forsøk, jf. oppl. §1-5"
                            << QStringList{"V25", "H25", "V24", "H24", "V23", "H23"};
    const QStringList for2009{"",      "FAM01", "FAM02", "FAM03", "FAM04", "FAM05",
                              "FAM06", "FAM07", "FAM08", "FAM09", "FAM10", "FAM11",
                              "FAM21", "FAM29", "FAM32", "FAM36"};
    QTest::newRow("2008-2009") << "2008-2009"
                               << "GR" << for2009 << QStringList{} << "Forsøk, jf. oppl. §1-4"
                               << QStringList{"V09", "H09", "V08", "H08", "V07", "H07"};
    QTest::newRow("2010-2011") << "2010-2011"
                               << "GR"
                               << QStringList{"",      "FAM01", "FAM02", "FAM03", "FAM04", "FAM05",
                                              "FAM11", "FAM21", "FAM29", "FAM32", "FAM36", "FAM41"}
                               << QStringList{} << "Forsøk, jf. oppl. §1-4"
                               << QStringList{"V11", "H11", "V10", "H10", "V09", "H09"};
    // Across a century the years go on from 99.
    QTest::newRow("2000-2001") << "2000-2001"
                               << "GR" << for2009 << QStringList{} << "Forsøk, jf. oppl. §1-4"
                               << QStringList{"V01", "H01", "V00", "H00", "V99", "H99"};
}

void TestKarakterMerknad::koder() {
    QFETCH(QString, ar);
    QFETCH(QString, type);
    QFETCH(QStringList, vitnemal);
    QFETCH(QStringList, ekstra);
    QFETCH(QString, forsok);
    QFETCH(QStringList, terminer);
    QCOMPARE(kodene(Merknadskoder(ar, type, false)), vitnemal);
    QCOMPARE(kodene(Merknadskoder(ar, type, true)), vitnemal + ekstra);
    for (const bool utskrift : {false, true})
        for (const Merknadskode& k : Merknadskoder(ar, type, utskrift))
            if (k.kode == u"FAM32")
                QCOMPARE(k.bm, forsok);
    QCOMPARE(Terminvalg(ar), terminer);
}

// ---- The dialog on its own ----------------------------------------------------------------------

void TestKarakterMerknad::dialog() {
    struct Rydd {
        ~Rydd() { NullstillGlobaleData(); }
    } rydd;
    AktivtSkoleAr = QStringLiteral("2024-2025");
    AktivSkoleType = QStringLiteral("GR");
    AktivTermin = QStringLiteral("H");
    AktivtTrinn = 10;
    AktivMalform = QStringLiteral("BM");
    TFRM_KarakterMerknad d;
    const auto vis = [&d](const TKarMerknad& k) {
        KarMerknad = k;
        d.FormShow();
    };
    TKarMerknad lagret;
    lagret.ElevNavn = QStringLiteral("Aas, Ola");
    lagret.Fag = QStringLiteral("Norsk, St.p.");
    lagret.StpTermin = QStringLiteral("V19"); // none of the six
    lagret.Merknad = QStringLiteral("Fritatt fra opplæring");
    lagret.MerknadKode = QStringLiteral("FAM01");
    lagret.LererMerknad = QStringLiteral("Jf. vedlegg");
    lagret.LererMerknadKode = QStringLiteral("FAM03");

    // Autumn: the diploma remark is hidden, yet comes back as it was.
    vis(lagret);
    QCOMPARE(d.windowTitle(), QStringLiteral("Merknad til karakter"));
    QCOMPARE(d.txtNavn->text(), lagret.ElevNavn);
    QCOMPARE(d.txtFag->text(), lagret.Fag);
    QCOMPARE(elementer(d.cbTermin), QStringList({"V25", "H25", "V24", "H24", "V23", "H23"}));
    QCOMPARE(d.cbTermin->currentIndex(), -1);
    QVERIFY(d.lblMerknad->isHidden() && d.cbMerknad->isHidden() && d.edMerknad->isHidden());
    QCOMPARE(d.cbMerknadKar->currentText(), QStringLiteral("FAM03"));
    d.K_OKClick();
    QVERIFY(KarMerknad.Endret); // the term nobody could choose is gone
    QCOMPARE(KarMerknad.StpTermin, QString());
    QCOMPARE(KarMerknad.Merknad, lagret.Merknad);
    QCOMPARE(KarMerknad.MerknadKode, lagret.MerknadKode);
    QCOMPARE(KarMerknad.LererMerknad, lagret.LererMerknad);

    // Nothing changed: nothing to store.
    lagret.StpTermin = QStringLiteral("H24");
    vis(lagret);
    QCOMPARE(d.cbTermin->currentText(), QStringLiteral("H24"));
    d.K_OKClick();
    QVERIFY(!KarMerknad.Endret);
    QCOMPARE(KarMerknad.StpTermin, QStringLiteral("H24"));

    // Spring of grade 10: a code fills in its text, the empty entry empties it, Delete takes the
    // term away; Avbryt keeps nothing.
    AktivTermin = QStringLiteral("V");
    vis(lagret);
    QVERIFY(!d.cbMerknad->isHidden() && !d.edMerknad->isHidden());
    velgKode(d.cbMerknad, "FAM32");
    QCOMPARE(d.edMerknad->text(), QStringLiteral("Forsøk, jf. oppl. §1-5"));
    velgKode(d.cbMerknadKar, "");
    QCOMPARE(d.edMerknadKar->text(), QString());
    QTest::keyClick(d.cbTermin, Qt::Key_Delete);
    QCOMPARE(d.cbTermin->currentIndex(), -1);
    d.K_AvbrytClick();
    QVERIFY(!KarMerknad.Endret);
    QCOMPARE(KarMerknad.Merknad, lagret.Merknad);
    vis(lagret);
    velgKode(d.cbMerknad, "FAM45");
    d.edMerknadKar->setText(QStringLiteral("  Eget tillegg "));
    d.K_OKClick();
    QVERIFY(KarMerknad.Endret);
    QCOMPARE(KarMerknad.MerknadKode, QStringLiteral("FAM45"));
    QCOMPARE(KarMerknad.Merknad, QStringLiteral("Flere eks. enn krav, ord. løp"));
    QCOMPARE(KarMerknad.LererMerknad, QStringLiteral("Eget tillegg"));
    QCOMPARE(KarMerknad.StpTermin, QStringLiteral("H24"));

    // Nynorsk: the captions, the information line and the codes' texts.
    AktivMalform = QStringLiteral("NN");
    vis(lagret);
    QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblNavn"))->text(), QStringLiteral("Namn:"));
    QVERIFY(d.memTekst->toPlainText().startsWith(QStringLiteral("Termin: Vel termin")));
    velgKode(d.cbMerknadKar, "FAM01");
    QCOMPARE(d.edMerknadKar->text(), QStringLiteral("Friteken frå opplæring"));

    // Read-only by the caller or by the approved term: every input is off, OK changes nothing.
    for (const bool godkjent : {false, true}) {
        TKarMerknad k = lagret;
        k.Skrivebeskyttet = !godkjent;
        TerminGodkjent = godkjent;
        vis(k);
        QVERIFY(d.lesemodus());
        for (QWidget* w : std::initializer_list<QWidget*>{d.cbTermin, d.cbMerknad, d.edMerknad,
                                                          d.cbMerknadKar, d.edMerknadKar})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        d.edMerknadKar->setText(QStringLiteral("Endret likevel"));
        d.K_OKClick();
        QVERIFY(!KarMerknad.Endret);
        QCOMPARE(KarMerknad.LererMerknad, lagret.LererMerknad);
    }
    TerminGodkjent = false;
    vis(lagret);
    QVERIFY(!d.lesemodus() && d.cbTermin->isEnabled());
}

// ---- The picker ---------------------------------------------------------------------------------

void TestKarakterMerknad::velger_data() {
    TestDb::addEngineRows();
}

void TestKarakterMerknad::velger() {
    QFETCH_ENGINE(engine);
    int k9 = 0;
    Protokoll p(engine, [&](Database& db) {
        felt(db, 9013, 9001, 4, "Muntl.");
        sql(db, QStringLiteral("UPDATE FagKarakter SET TillatMerknad = FALSE WHERE Id = 9013"));
        k9 = klasse(db, "9A", 9);
        elev(db, k9, 1, "Aas");
        elev(db, klasse(db, "10A", 10), 1, "Berg");
        elev(db, klasse(db, "8A", 8), 1, "Dahl");
    });
    const auto tilbudt = [&p] {
        QStringList ut;
        QComboBox* c = p.f().CB_VelgKarakter;
        for (int i = 0; i < c->count(); ++i)
            if (c->itemData(i).toInt() > 9000)
                ut << c->itemText(i);
        return ut;
    };
    p.f().FormShow();
    p.velg("9A");
    // Subject order, then field order; no field without remarks, no exam field of the leaving
    // term, nothing of grade 8 or of a subject the school hides.
    QCOMPARE(tilbudt(), QStringList({"Matte, St.p.", "Norsk, St.p."}));
    p.velg("8A");
    QCOMPARE(tilbudt(), QStringList({"Matte, St.p.", "Norsk, St.p.", "Tysk, St.p."}));
    AktivTermin = QStringLiteral("V");
    p.f().FormShow();
    p.velg("10A");
    QCOMPARE(tilbudt(), QStringList({"Matte, St.p.", "Norsk, St.p.", "Norsk, Eks."}));

    // The chosen field stays through a class change while it is offered, else the first one.
    Side s{p};
    s.velgFelt(9011);
    p.velg("9A");
    QCOMPARE(s.p.f().valgtKarakterfelt(), 9020);
    s.velgFelt(9010);
    p.velg("10A");
    QCOMPARE(s.p.f().valgtKarakterfelt(), 9010);
    QCOMPARE(s.grid().bands().value(1).caption, QStringLiteral("Norsk"));
    // Only the spring of grade 10 shows the diploma remark, and never for typing.
    const int vitnemal = s.grid().columnIndex(QStringLiteral("colMerknad"));
    QVERIFY(s.grid().isColumnShown(vitnemal) && s.grid().columns()[vitnemal].readOnly);
    QVERIFY(s.redigerbar("ColLererMerknad"));
    QCOMPARE(s.grid().columns()[s.grid().columnIndex(QStringLiteral("colKarakter"))].field,
             QStringLiteral("F9010"));

    // A teacher who may edit only the own subjects is offered only theirs.
    AktivTermin = QStringLiteral("H");
    BrukerTilgang.FagEgenRediger = true;
    BrukerTilgang.FagAlleVis = BrukerTilgang.FagAlleRediger = false;
    BrukerTilgang.KlasseAlleVis = BrukerTilgang.KlasseAlleRediger = false;
    TilgangKlasseFag = {{kAar, k9, 9001}};
    p.f().FormShow();
    QCOMPARE(p.f().CB_Klasse->currentText(), QStringLiteral("9A"));
    QCOMPARE(tilbudt(), QStringList({"Norsk, St.p."}));
    TilgangKlasseFag.clear();
    p.f().FormShow();
    QCOMPARE(p.f().CB_VelgKarakter->count(), 0);
}

// ---- Entry on the page --------------------------------------------------------------------------

void TestKarakterMerknad::sidensFelt_data() {
    TestDb::addEngineRows();
}

void TestKarakterMerknad::sidensFelt() {
    QFETCH_ENGINE(engine);
    int a = 0, b = 0, c = 0;
    Protokoll p(engine, [&](Database& db) {
        const QVector<int> e = klasse9A(db, 3);
        a = e[0];
        b = e[1];
        c = e[2];
        karakter(db, b, 9010, "4", "H", "Skriftlig svak");
        karakter(db, c, 9010, "");
        merknadKolonne(db, c, 9010, "StpTermin", "H09");
    });
    Side s{p};
    p.f().FormShow();
    p.velg("9A");
    s.velgFelt(9010);
    QCOMPARE(p.minne(1, "colLererMerknad"), QStringLiteral("Skriftlig svak"));
    QCOMPARE(p.minne(2, "colTermin"), QStringLiteral("H09"));
    QVERIFY(!s.grid().isColumnShown(s.grid().columnIndex(QStringLiteral("colMerknad"))));
    for (const char* k : {"colKarakter", "colTermin", "ColLererMerknad"})
        QVERIFY2(s.redigerbar(k), k);

    // A term for a pupil without a row: a row with an empty grade, marked on the grade page.
    QVERIFY(s.skriv(0, "colTermin", QStringLiteral("V24 ")));
    QCOMPARE(lagret(p.db(), a, 9010), QStringLiteral("|V24||||"));
    QVERIFY(p.minne(0, "KarakterIdMerknad").contains(QStringLiteral(";9010;")));
    QCOMPARE(p.bakgrunn(0, "KarakterGridF9010"), FargeMerknad);
    // A grade typed here is checked as on the grade page and keeps the remark.
    QVERIFY(s.skriv(0, "colKarakter", QStringLiteral("5")));
    QCOMPARE(lagret(p.db(), a, 9010), QStringLiteral("5|V24||||"));
    QCOMPARE(p.minne(0, "F9010"), QStringLiteral("5"));
    s.skriv(0, "colKarakter", QStringLiteral("x"));
    QCOMPARE(lagret(p.db(), a, 9010), QStringLiteral("5|V24||||"));
    QVERIFY(s.skriv(0, "ColLererMerknad", QStringLiteral("Godt arbeid\nmed teksten")));
    QCOMPARE(lagret(p.db(), a, 9010), QStringLiteral("5|V24||||Godt arbeid\nmed teksten"));

    // Clearing the grade of a remarked row keeps the row with an empty grade.
    QVERIFY(s.skriv(1, "colKarakter", QString()));
    QCOMPARE(lagret(p.db(), b, 9010), QStringLiteral("|||||Skriftlig svak"));
    QVERIFY(p.minne(1, "KarakterIdMerknad").contains(QStringLiteral(";9010;")));

    // Delete on the only remark of a row without grade: the row goes, and the mark with it.
    s.fokus(2, "colTermin");
    QVERIFY(p.f().EleverPrKarakterGridViewKeyDown(46));
    QCOMPARE(lagret(p.db(), c, 9010), QStringLiteral("-"));
    QCOMPARE(p.minne(2, "colTermin"), QString());
    QVERIFY(!p.minne(2, "KarakterIdMerknad").contains(QStringLiteral(";9010;")));
    // ... and on the printout remark of a row whose grade is gone too.
    s.fokus(1, "ColLererMerknad");
    p.f().EleverPrKarakterGridViewKeyDown(46);
    QCOMPARE(lagret(p.db(), b, 9010), QStringLiteral("-"));

    // Keys without an editor: Home to the grade, Left not before it, End to the last column.
    s.fokus(0, "ColLererMerknad");
    p.f().EleverPrKarakterGridViewKeyDown(36);
    QCOMPARE(s.grid().currentField(), QStringLiteral("F9010"));
    p.f().EleverPrKarakterGridViewKeyDown(37);
    QCOMPARE(s.grid().currentField(), QStringLiteral("F9010"));
    p.f().EleverPrKarakterGridViewKeyDown(35);
    QCOMPARE(s.grid().currentField(), QStringLiteral("colLererMerknad"));

    // The term's editor offers the six terms of the year.
    p.f().resize(800, 400);
    p.f().show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.f()));
    p.f().Sider->setCurrentIndex(TFRM_Karakter::SideEleverPrKarakter);
    s.grid().editCell(0, QStringLiteral("colTermin"));
    auto* termin = s.grid().findChild<QComboBox*>(QStringLiteral("gridEditor"));
    QVERIFY(termin);
    QCOMPARE(elementer(termin), QStringList({"V11", "H11", "V10", "H10", "V09", "H09"}));
    QTest::keyClick(termin, Qt::Key_Escape);

    // A locked field: the page takes nothing, whatever reaches it.
    p.db().exec(QStringLiteral("UPDATE Klasse SET KarakterIdLast = ';9010;'"));
    p.f().K_FriskOppDataClick();
    p.velg("9A");
    p.f().FormShow();
    for (const char* k : {"colKarakter", "colTermin", "ColLererMerknad"})
        QVERIFY2(!s.redigerbar(k), k);
    p.f().dxMemGrid.setCurrentRow(0);
    p.f().LagreKarakterMerknad(QStringLiteral("colTermin"), QStringLiteral("H10"));
    s.fokus(0, "colTermin");
    p.f().EleverPrKarakterGridViewKeyDown(46);
    QCOMPARE(lagret(p.db(), a, 9010), QStringLiteral("5|V24||||Godt arbeid\nmed teksten"));
}

void TestKarakterMerknad::sidenAnnenArbeidsstasjon_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("merknad"); // the printout remark stored when the page opens
    QTest::addColumn<QString>("annen");   // the other workstation's statement
    QTest::addColumn<QString>("kolonne"); // the cell the user types into
    QTest::addColumn<QString>("etter");   // as stored afterwards (see lagret)
    QTest::addColumn<bool>("avvist");
    const QString termin = QStringLiteral("UPDATE ElevKarakter SET StpTermin = 'V10'");
    const QString ingen = QStringLiteral("SELECT 1");
    TestDb::addEngineCases([&](const TestDb::EngineRow& row) {
        row("same cell") << "Gammel" << termin << "colTermin"
                         << "4|V10||||Gammel" << true;
        row("another cell") << "Gammel" << termin << "ColLererMerknad"
                            << "4|V10||||H11" << false;
        row("row deleted") << "Gammel" << QStringLiteral("DELETE FROM ElevKarakter")
                           << "ColLererMerknad"
                           << "-" << true;
        // Line breaks as older versions and merged schools stored them are no change...
        const std::pair<const char*, const char*> brudd[] = {
            {"stored with CR LF", "Gammel\r\nlinje"},
            {"stored with a lone CR", "Gammel\rlinje"},
            {"stored with LF", "Gammel\nlinje"}};
        for (const auto& [navn, lagret] : brudd)
            row(navn) << QString::fromUtf8(lagret) << ingen << "ColLererMerknad"
                      << "4|||||H11" << false;
        row("stored with trailing blanks") << "Gammel  " << ingen << "ColLererMerknad"
                                           << "4|||||H11" << false;
        // ... but blanks another workstation added or took away are.
        row("blank added by another")
            << "Gammel" << QStringLiteral("UPDATE ElevKarakter SET LererMerknad = 'Gammel '")
            << "ColLererMerknad"
            << "4|||||Gammel" << true;
        row("blanks taken away by another")
            << "Gammel  " << QStringLiteral("UPDATE ElevKarakter SET LererMerknad = 'Gammel'")
            << "ColLererMerknad"
            << "4|||||Gammel" << true;
    });
}

// A cell of the page "Merknad på karakter" is written over the value it showed, like a grade.
void TestKarakterMerknad::sidenAnnenArbeidsstasjon() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, merknad);
    QFETCH(QString, annen);
    QFETCH(QString, kolonne);
    QFETCH(QString, etter);
    QFETCH(bool, avvist);
    int a = 0;
    Protokoll p(engine, [&](Database& db) {
        a = klasse9A(db, 1)[0];
        karakter(db, a, 9010, "4", "H", "");
        db.exec(QStringLiteral("UPDATE ElevKarakter SET LererMerknad = ?"), {merknad});
    });
    const Meldingssvar svar;
    Side s{p};
    p.f().FormShow();
    s.velgFelt(9010);
    p.db().exec(annen);
    s.skriv(0, kolonne.toUtf8().constData(), QStringLiteral("H11"));
    QCOMPARE(lagret(p.db(), a, 9010), etter);
    sjekkAvvisning(svar, avvist);
}

// ---- Copy to every pupil ------------------------------------------------------------------------

void TestKarakterMerknad::kopierTilAlle() {
    int a = 0, b = 0, c = 0;
    Protokoll p(ServerKind::Local, [&](Database& db) {
        const QVector<int> e = klasse9A(db, 3);
        a = e[0];
        b = e[1];
        c = e[2];
        karakter(db, a, 9010, "3", "H", "Muntlig god");
        karakter(db, b, 9010, "4");
    });
    Side s{p};
    p.f().FormShow();
    s.velgFelt(9010);
    QAction* tilAlle = p.f().popKarakterMerknadTilAlle;
    QCOMPARE(tilAlle->text(), QStringLiteral("Kopier merknad/termin til alle elever"));
    s.fokus(0, "ElevNavn");
    p.f().popKarakterMerknadPopup();
    QVERIFY(!tilAlle->isVisible());
    s.fokus(0, "ColLererMerknad");
    p.f().popKarakterMerknadPopup();
    QVERIFY(tilAlle->isVisible() && tilAlle->isEnabled());

    Meldingssvar svar([](const Dialogs::Question&) { return int(mrNo); });
    tilAlle->trigger();
    QCOMPARE(svar.meldinger(),
             QStringList{"Vil du kopiere denne merknaden/terminen til alle elevene i klassen?"});
    QCOMPARE(svar.stilt().value(0).caption, QStringLiteral("Kopier merknad/termin"));
    QCOMPARE(lagret(p.db(), c, 9010), QStringLiteral("-"));

    svar.svarMed([](const Dialogs::Question&) { return int(mrYes); });
    tilAlle->trigger();
    QCOMPARE(lagret(p.db(), a, 9010), QStringLiteral("3|||||Muntlig god"));
    QCOMPARE(lagret(p.db(), b, 9010), QStringLiteral("4|||||Muntlig god"));
    QCOMPARE(lagret(p.db(), c, 9010), QStringLiteral("|||||Muntlig god"));
    for (int r = 0; r < 3; ++r) {
        QCOMPARE(p.minne(r, "colLererMerknad"), QStringLiteral("Muntlig god"));
        QVERIFY(p.minne(r, "KarakterIdMerknad").contains(QStringLiteral(";9010;")));
    }
    QCOMPARE(p.f().dxMemGrid.currentRow(), 0);

    // Copying an empty remark takes every remark away, and the rows left without grade.
    QVERIFY(s.skriv(2, "ColLererMerknad", QString()));
    s.fokus(2, "ColLererMerknad");
    tilAlle->trigger();
    QCOMPARE(lagret(p.db(), a, 9010), QStringLiteral("3|||||"));
    QCOMPARE(lagret(p.db(), c, 9010), QStringLiteral("-"));
    QVERIFY(!p.minne(0, "KarakterIdMerknad").contains(QStringLiteral(";9010;")));
}

// ---- The dialog from the grade book -------------------------------------------------------------

void TestKarakterMerknad::dialogFraKarakterbok_data() {
    TestDb::addEngineRows();
}

void TestKarakterMerknad::dialogFraKarakterbok() {
    QFETCH_ENGINE(engine);
    int a = 0, b = 0;
    Protokoll p(engine, [&](Database& db) {
        const QVector<int> e = klasse9A(db, 2);
        a = e[0];
        b = e[1];
        karakter(db, a, 9010, "4");
    });
    p.f().FormShow();
    p.fokus(0, "KarakterGridF9010");
    p.f().popKarakterPopup();
    QAction* merknad = p.punkt("popKarakterMerknadKarakter");
    QVERIFY(merknad->isEnabled());

    Meldingssvar svar(svarDialog([](TFRM_KarakterMerknad& d) {
        // The grade column's caption as shown: the standpunkt field reads "Termin" in autumn.
        QCOMPARE(KarMerknad.Fag, QStringLiteral("Norsk, Termin"));
        QCOMPARE(KarMerknad.ElevNavn, QStringLiteral("Aas, Ola"));
        QVERIFY(!d.lesemodus());
        d.cbTermin->setCurrentIndex(d.cbTermin->findText(QStringLiteral("H10")));
        velgKode(d.cbMerknadKar, "FAM21");
        d.K_OKClick();
    }));
    merknad->trigger();
    QCOMPARE(svar.dialoger(), QStringList{"FRM_KarakterMerknad"});
    QCOMPARE(lagret(p.db(), a, 9010), QStringLiteral("4|H10|||FAM21|Ikke vurderingsgrunnlag"));
    QVERIFY(p.minne(0, "KarakterIdMerknad").contains(QStringLiteral(";9010;")));

    // Closed without saving: nothing is written.
    p.fokus(1, "KarakterGridF9010");
    svar.svarMed(svarDialog([](TFRM_KarakterMerknad& d) {
        d.edMerknadKar->setText(QStringLiteral("Glemt"));
        d.K_AvbrytClick();
    }));
    merknad->trigger();
    QCOMPARE(lagret(p.db(), b, 9010), QStringLiteral("-"));

    // A remark alone makes a row with an empty grade; all five emptied, a row without grade
    // goes and one with a grade keeps only the grade.
    svar.svarMed(svarDialog([](TFRM_KarakterMerknad& d) {
        d.edMerknadKar->setText(QStringLiteral("Tilpasset"));
        d.K_OKClick();
    }));
    p.fokus(1, "KarakterGridF9010"); // the class was read again
    merknad->trigger();
    QCOMPARE(lagret(p.db(), b, 9010), QStringLiteral("|||||Tilpasset"));
    const auto tom = svarDialog([](TFRM_KarakterMerknad& d) {
        d.cbTermin->setCurrentIndex(-1);
        d.cbMerknadKar->setEditText(QString());
        d.edMerknadKar->clear();
        d.K_OKClick();
    });
    svar.svarMed(tom);
    p.fokus(1, "KarakterGridF9010");
    merknad->trigger();
    QCOMPARE(lagret(p.db(), b, 9010), QStringLiteral("-"));
    p.fokus(0, "KarakterGridF9010");
    merknad->trigger();
    QCOMPARE(lagret(p.db(), a, 9010), QStringLiteral("4|||||"));
    QVERIFY(!p.minne(0, "KarakterIdMerknad").contains(QStringLiteral(";9010;")));

    // From the page: a double click on a remark cell, with the picker's text.
    Side s{p};
    s.velgFelt(9010);
    s.fokus(0, "ColLererMerknad");
    svar.svarMed(svarDialog([](TFRM_KarakterMerknad& d) {
        QCOMPARE(KarMerknad.Fag, QStringLiteral("Norsk, St.p."));
        d.edMerknadKar->setText(QStringLiteral("Fra siden"));
        d.K_OKClick();
    }));
    emit s.grid().cellDoubleClicked(0, QStringLiteral("colLererMerknad"));
    QTRY_COMPARE(lagret(p.db(), a, 9010), QStringLiteral("4|||||Fra siden"));
    QCOMPARE(p.minne(0, "colLererMerknad"), QStringLiteral("Fra siden"));

    // A locked field opens the dialog read-only and stores nothing.
    p.db().exec(QStringLiteral("UPDATE Klasse SET KarakterIdLast = ';9010;'"));
    p.f().FormShow();
    p.fokus(0, "KarakterGridF9010");
    svar.svarMed(svarDialog([](TFRM_KarakterMerknad& d) {
        QVERIFY(d.lesemodus());
        d.edMerknadKar->setText(QStringLiteral("Låst"));
        d.K_OKClick();
    }));
    merknad->trigger();
    QCOMPARE(lagret(p.db(), a, 9010), QStringLiteral("4|||||Fra siden"));
}

void TestKarakterMerknad::dialogAnnenArbeidsstasjon_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("apnet");   // the row when the dialog opens: grade|printout remark
    QTest::addColumn<QString>("annen");   // the other workstation's statement (%1: pupil year)
    QTest::addColumn<QString>("termin");  // the term the user chooses; empty: left as it is
    QTest::addColumn<QString>("merknad"); // the printout remark the user leaves
    QTest::addColumn<QString>("etter");   // as stored afterwards (see lagret)
    QTest::addColumn<bool>("avvist");
    // As the grade grid and the page's term column make a row.
    const QString karakter = QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, "
                                            "KarakterId, SkoleId, Karakter) VALUES (%1, 'H', "
                                            "9010, 1, '5')");
    const QString nyTermin = QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, "
                                            "KarakterId, SkoleId, Karakter, StpTermin) VALUES "
                                            "(%1, 'H', 9010, 1, '', 'V10')");
    const QString termin = QStringLiteral("UPDATE ElevKarakter SET StpTermin = 'V10'");
    TestDb::addEngineCases([&](const TestDb::EngineRow& row) {
        row("other the term, user the remark") << "4|" << termin << ""
                                               << "Min"
                                               << "4|V10|||FAM21|Min" << false;
        row("both the remark") << "4|Gammel"
                               << QStringLiteral("UPDATE ElevKarakter SET LererMerknad = 'Deres'")
                               << "H10"
                               << "Min"
                               << "4||||FAM21|Deres" << true;
        row("row deleted") << "4|Gammel" << QStringLiteral("DELETE FROM ElevKarakter") << ""
                           << "Min"
                           << "-" << true;
        row("no row, other types the grade") << "-" << karakter << "H10"
                                             << "Min"
                                             << "5|H10|||FAM21|Min" << false;
        row("no row, other sets the term") << "-" << nyTermin << ""
                                           << "Min"
                                           << "|V10|||FAM21|Min" << false;
        row("last remark emptied, other sets the term") << "|Gammel" << termin << ""
                                                        << ""
                                                        << "|V10||||" << false;
    });
}

// The dialog's changes are written over what it showed; another workstation's change of the same
// remark meanwhile stays (and none of the user's is written), its change of another stays beside
// the user's.
void TestKarakterMerknad::dialogAnnenArbeidsstasjon() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, apnet);
    QFETCH(QString, annen);
    QFETCH(QString, termin);
    QFETCH(QString, merknad);
    QFETCH(QString, etter);
    QFETCH(bool, avvist);
    int a = 0;
    Protokoll p(engine, [&](Database& db) {
        a = klasse9A(db, 1)[0];
        if (apnet != u"-")
            sql(db,
                QStringLiteral("INSERT INTO ElevKarakter (ElevArId, Termin, KarakterId, SkoleId, "
                               "Karakter, LererMerknadKode, LererMerknad) VALUES (?, 'H', 9010, "
                               "1, ?, 'FAM21', ?)"),
                {a, apnet.section(u'|', 0, 0), apnet.section(u'|', 1)});
    });
    p.f().FormShow();
    p.fokus(0, "KarakterGridF9010");
    p.f().popKarakterPopup();
    Meldingssvar svar(svarDialog([&](TFRM_KarakterMerknad& d) {
        p.db().exec(QString(annen).replace(QStringLiteral("%1"),
                                           QString::number(a))); // while the dialog is open
        if (!termin.isEmpty())
            d.cbTermin->setCurrentIndex(d.cbTermin->findText(termin));
        if (apnet == u"-")
            velgKode(d.cbMerknadKar, "FAM21");
        d.edMerknadKar->setText(merknad);
        if (merknad.isEmpty())
            d.cbMerknadKar->setEditText(QString());
        d.K_OKClick();
    }));
    p.punkt("popKarakterMerknadKarakter")->trigger();
    QCOMPARE(lagret(p.db(), a, 9010), etter);
    sjekkAvvisning(svar, avvist);
}
