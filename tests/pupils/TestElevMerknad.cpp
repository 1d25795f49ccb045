#include "TestElevMerknad.h"

#include "TestDb.h"
#include "TestKarakterOppsett.h"
#include "TestMain.h"
#include "TestOppslagsliste.h"
#include "TestSvar.h"
#include "TestTaster.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Dataoppslag.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "pupils/Elevmerknader.h"
#include "pupils/FRMElevMerknad.h"
#include "pupils/FRMOppslagMerknad.h"
#include "schema/Catalogue.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>

SKOLE_TEST(TestElevMerknad);

using namespace KarakterTest;

namespace {

// The stored columns of a pupil year, joined by "|" (numbers without decimals when whole).
QString elevAr(Database& db, int elevArId, const char* kolonner) {
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT %1 FROM ElevAr WHERE Id = ?").arg(QString::fromUtf8(kolonner)),
        {elevArId});
    if (!q.next())
        return QStringLiteral("-");
    QStringList ut;
    for (int i = 0; i < q.record().count(); ++i)
        ut << (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString().trimmed());
    return ut.join(u'|');
}

// The pupil year's diploma remarks as "Kode: Merknad", in order.
QStringList vitnemal(Database& db, int elevArId) {
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT Kode, Merknad FROM ElevMerknad WHERE ElevArId = ? ORDER BY Id"),
        {elevArId});
    QStringList ut;
    while (q.next())
        ut << q.value(0).toString().trimmed() + QStringLiteral(": ") + q.value(1).toString();
    return ut;
}

// The pupil year's project row of the term: "main|sub", or "-" when there is none.
QString prosjektRad(Database& db, int elevArId, const char* termin = "H") {
    QSqlQuery q = db.exec(QStringLiteral("SELECT OverordnetTema, DelTema FROM ElevProsjekt WHERE "
                                         "ElevArId = ? AND Termin = ?"),
                          {elevArId, QString::fromUtf8(termin)});
    if (!q.next())
        return QStringLiteral("-");
    const QString rad = q.value(0).toString().trimmed() + u'|' + q.value(1).toString().trimmed();
    return q.next() ? QStringLiteral("two rows") : rad;
}

// A grid of the grade book other than the grade grid, as the user reaches it.
struct Side {
    Protokoll& p;
    GridView& g;
    QModelIndex celle(int rad, const char* kolonne) {
        GridModel& m = *g.model();
        return m.index(m.viewRow(rad), g.columnIndex(QString::fromUtf8(kolonne)));
    }
    bool skriv(int rad, const char* kolonne, const QString& tekst) {
        return g.model()->setData(celle(rad, kolonne), tekst);
    }
    void fokus(int rad, const char* kolonne) {
        p.f().dxMemGrid.setCurrentRow(rad);
        g.table()->selectionModel()->setCurrentIndex(celle(rad, kolonne),
                                                     QItemSelectionModel::NoUpdate);
    }
};

Side merknadside(Protokoll& p) {
    return {p, *p.f().MerknadGridView};
}

// The pupil-remark dialog as the answerer finds it.
TFRM_ElevMerknad& dialogen(QDialog& d) {
    auto* e = qobject_cast<TFRM_ElevMerknad*>(&d);
    Q_ASSERT(e);
    return *e;
}

// The user's work in the pupil-remark dialog and the code the remark-code list gives (empty:
// Avbryt); both may change between shows.
struct Bruker {
    std::function<void(TFRM_ElevMerknad&)> gjor;
    QString kode = QStringLiteral("VMM02");
    std::function<void(QDialog&)> svar() {
        return [this](QDialog& d) {
            if (d.objectName() != u"FRM_OppslagMerknad") {
                gjor(dialogen(d));
                return;
            }
            if (kode.isEmpty()) {
                FRM_OppslagMerknad->btnAvbryt->click();
                return;
            }
            QVERIFY(DM_Skjema->sqlMerknad.locate(QStringLiteral("Kode"), kode));
            FRM_OppslagMerknad->btnOk->click();
        };
    }
};

QString kodeTekst(Database& db, const char* kode, const char* kolonne) {
    return db
        .scalar(QStringLiteral("SELECT %1 FROM VitnemalMerknad WHERE Kode = ?")
                    .arg(QString::fromUtf8(kolonne)),
                {QString::fromUtf8(kode)})
        .toString();
}

// A user who sees every class and subject but may edit none: the page shows, nothing takes
// input.
void bareLese() {
    BrukerTilgang.FagAlleVis = BrukerTilgang.KlasseAlleVis = true;
    BrukerTilgang.FagAlleRediger = BrukerTilgang.KlasseAlleRediger = false;
    BrukerTilgang.KlasseEgenRediger = false;
}

} // namespace

// ---- Remark and absence cells -------------------------------------------------------------------

void TestElevMerknad::celler_data() {
    TestDb::addEngineRows();
}

void TestElevMerknad::celler() {
    QFETCH_ENGINE(engine);
    QVector<int> e;
    Protokoll p(engine, [&](Database& db) { e = klasse9A(db, 2); });
    p.f().FormShow();
    p.velg("9A");
    Side s = merknadside(p);

    // Autumn: the Term1 columns of that pupil year only; the text is stored as typed.
    const QString tekst = QStringLiteral("Elevens \"beste\" år; det var 'bra' -- OK");
    QVERIFY(s.skriv(0, "LererMerknad", tekst));
    QVERIFY(s.skriv(0, "FravDager", QStringLiteral(" 2 ")));
    QVERIFY(s.skriv(0, "FravTimer", QStringLiteral("7")));
    QCOMPARE(elevAr(p.db(), e[0], "Term1Merknad, Term2Merknad, Term1FravDager, Term1FravTimer"),
             tekst + QStringLiteral("|null|2|7"));
    QCOMPARE(elevAr(p.db(), e[1], "Term1Merknad, Term1FravDager"), QStringLiteral("null|null"));
    QCOMPARE(p.minne(0, "FravDager"), QStringLiteral("2"));
    QVERIFY(p.f().dxMemGrid.valueAt(0, QStringLiteral("ElevMerknad")).toBool());
    // Not a whole number: refused and told, nothing stored, the cell shows what is stored.
    {
        const Meldingssvar svar;
        QVERIFY(!s.skriv(0, "FravTimer", QStringLiteral("sju")));
        QVERIFY(!s.skriv(0, "FravTimer", QStringLiteral("2,5")));
    }
    QCOMPARE(elevAr(p.db(), e[0], "Term1FravTimer"), QStringLiteral("7"));
    QCOMPARE(p.minne(0, "FravTimer"), QStringLiteral("7"));

    // Delete: 0 on a number, an empty text on a remark; the marker goes with the remark.
    s.fokus(0, "FravDager");
    QVERIFY(p.f().MerknadGridViewKeyDown(46));
    s.fokus(0, "LererMerknad");
    QVERIFY(p.f().MerknadGridViewKeyDown(46));
    QCOMPARE(elevAr(p.db(), e[0], "Term1Merknad, Term1FravDager"), QStringLiteral("|0"));
    QVERIFY(!p.f().dxMemGrid.valueAt(0, QStringLiteral("ElevMerknad")).toBool());
    // ... but not on the pupil's name, which takes no input.
    s.fokus(0, "ElevNavn");
    QVERIFY(!p.f().MerknadGridViewKeyDown(46));

    // Spring: the Term2 columns, and the totals of the year by their own names.
    AktivTermin = QStringLiteral("V");
    p.f().FormShow();
    QVERIFY(s.skriv(1, "LererMerknad", QStringLiteral("Vår")));
    QVERIFY(s.skriv(1, "FravDager", QString()));
    QVERIFY(s.skriv(1, "Permisjon", QStringLiteral("3")));
    QCOMPARE(elevAr(p.db(), e[1], "Term1Merknad, Term2Merknad, Term2FravDager, Permisjon"),
             QStringLiteral("null|Vår|0|3"));

    // No right to edit the class: the columns take no input and nothing is written.
    bareLese();
    p.f().FormShow();
    QCOMPARE(p.f().dxMemGrid.rowCount(), 2);
    QVERIFY(p.f().Sider->isTabVisible(TFRM_Karakter::SideMerknad));
    QVERIFY(!s.skriv(1, "LererMerknad", QStringLiteral("Skal ikke lagres")));
    p.f().LagreElevmerknad(QStringLiteral("LererMerknad"), QStringLiteral("Heller ikke her"));
    s.fokus(1, "Permisjon");
    QVERIFY(!p.f().MerknadGridViewKeyDown(46));
    QCOMPARE(elevAr(p.db(), e[1], "Term2Merknad, Permisjon"), QStringLiteral("Vår|3"));
}

void TestElevMerknad::tallceller_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("taster");
    QTest::addColumn<QString>("lagret"); // stored after; empty: refused, the 3 stored stays
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("12") << "12"
                  << "12";
        row("emptied") << ""
                       << "0";
        row("2,5") << "2,5"
                   << "";
        row("1.5") << "1.5"
                   << "";
        row("1 000") << "1 000"
                     << "";
        row("-1") << "-1"
                  << "";
        row("abc") << "abc"
                   << "";
        row("too many digits") << "12345678901"
                               << "";
    });
}

// Every number column of the remark page that takes input, typed into as a person does: a
// whole number is stored; anything else is refused with a message, the stored number stays,
// the editor keeps what was typed for mending, and Esc gives it up.
void TestElevMerknad::tallceller() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, taster);
    QFETCH(QString, lagret);
    int a = 0;
    Protokoll p(engine, [&](Database& db) {
        a = klasse9A(db, 1)[0];
        db.exec(QStringLiteral("UPDATE ElevAr SET Term1FravDager = 3, Term1FravTimer = 3, "
                               "Permisjon = 3 WHERE Id = ?"),
                {a});
    });
    QVERIFY(p.visAktiv("9A", TFRM_Karakter::SideMerknad));
    GridView& g = *p.f().MerknadGridView;
    const RefusjonSomMelding somMelding; // as the main window tells a refused cell
    // The cell's open editor; one closed before may linger, hidden, until it is deleted.
    const auto apenEditor = [&g]() -> QLineEdit* {
        for (QLineEdit* e : g.findChildren<QLineEdit*>(QStringLiteral("gridEditor")))
            if (e->isVisible())
                return e;
        return nullptr;
    };
    QStringList provd;
    for (int c = 0; c < g.columns().size(); ++c) {
        const GridColumn& k = g.columns()[c];
        if (k.readOnly || !g.isColumnShown(c) || g.model()->editorOf(c) != GridEditor::Integer)
            continue;
        provd << k.field;
        const QByteArray kolonne = ElevArKolonneFor(k.field, AktivTermin)->kolonne.toUtf8();
        const Meldingssvar svar;
        // A cell is emptied with Delete; anything else is typed over what it holds.
        TestTaster::skrivICelle(g, 0, k.field, taster, taster.isEmpty() ? 0 : Qt::Key_Return);
        if (taster.isEmpty())
            TestTaster::tast({}, Qt::Key_Delete);
        if (!lagret.isEmpty()) {
            QTRY_COMPARE(elevAr(p.db(), a, kolonne.constData()), lagret);
            QCOMPARE(svar.meldinger(), QStringList());
            continue;
        }
        QTRY_COMPARE(
            svar.meldinger(),
            QStringList{QStringLiteral("«%1» er ikke et gyldig tall i dette feltet.").arg(taster)});
        QCOMPARE(elevAr(p.db(), a, kolonne.constData()), QStringLiteral("3"));
        QLineEdit* editor = apenEditor();
        QVERIFY2(editor, qPrintable(k.field));
        QCOMPARE(editor->text(), taster);
        QTest::keyClick(editor, Qt::Key_Escape);
        QTRY_VERIFY(!apenEditor());
        QCOMPARE(p.minne(0, k.field.toUtf8().constData()), QStringLiteral("3"));
        QCOMPARE(elevAr(p.db(), a, kolonne.constData()), QStringLiteral("3"));
    }
    QCOMPARE(provd, (QStringList{"FravDager", "FravTimer", "Permisjon"}));
}

// A write that fails is told, and the cell shows again what is stored, not what was typed.
void TestElevMerknad::skrivefeil() {
    int a = 0;
    Protokoll p(ServerKind::Local, [&](Database& db) {
        a = klasse9A(db, 1)[0];
        db.exec(QStringLiteral("UPDATE ElevAr SET Term1Merknad = 'Lagret' WHERE Id = ?"), {a});
    });
    p.f().FormShow();
    p.velg("9A");
    p.db().exec(QStringLiteral("CREATE TRIGGER sperr BEFORE UPDATE ON ElevAr BEGIN SELECT "
                               "RAISE(ABORT, 'sperret'); END"));
    Meldingssvar svar;
    merknadside(p).skriv(0, "LererMerknad", QStringLiteral("Tapt"));
    QTRY_COMPARE(svar.meldinger().size(), 1);
    QCOMPARE(p.minne(0, "LererMerknad"), QStringLiteral("Lagret"));
    QCOMPARE(elevAr(p.db(), a, "Term1Merknad"), QStringLiteral("Lagret"));
}

void TestElevMerknad::annenArbeidsstasjon_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<int>("side");       // the grade book's page
    QTest::addColumn<QString>("felt");   // the cell the user types into
    QTest::addColumn<QString>("foer");   // what is stored when the class is read (SQL)
    QTest::addColumn<QString>("annen");  // the other workstation's write meanwhile (SQL)
    QTest::addColumn<QString>("taster"); // what the user types
    QTest::addColumn<QString>("les");    // what is stored afterwards (SQL, one text)
    QTest::addColumn<QString>("etter");
    QTest::addColumn<QString>("vises"); // what the cell shows afterwards
    QTest::addColumn<bool>("avvist");
    const auto elevAr = [](const char* sett) {
        return QStringLiteral("UPDATE ElevAr SET %1 WHERE Id = %a").arg(QString::fromUtf8(sett));
    };
    const QString tema = QStringLiteral(
        "INSERT INTO ElevProsjekt (ElevArId, Termin, OverordnetTema, DelTema, SkoleId) VALUES "
        "(%a, 'H', %1, 'Deres deltema', 1)");
    const QString lesMerknad = QStringLiteral(
        "SELECT COALESCE(Term1Merknad, 'null') || '|' || COALESCE(CAST(Term1FravDager AS "
        "INTEGER), -1) || '|' || COALESCE(CAST(Term1FravTimer AS INTEGER), -1) FROM ElevAr "
        "WHERE Id = %a");
    const QString lesTema = QStringLiteral(
        "SELECT COALESCE(OverordnetTema, 'null') || '|' || COALESCE(DelTema, 'null') || '|' || "
        "(SELECT COUNT(*) FROM ElevProsjekt WHERE ElevArId = %a) FROM ElevProsjekt WHERE "
        "ElevArId = %a ORDER BY Id");
    const int merknad = TFRM_Karakter::SideMerknad;
    const int prosjekt = TFRM_Karakter::SideProsjekt;
    TestDb::addEngineCases([&](const TestDb::EngineRow& row) {
        row("remark: the other's remark in the empty cell stays")
            << merknad << "LererMerknad" << QString() << elevAr("Term1Merknad = 'Deres'") << "Min"
            << lesMerknad << "Deres|-1|-1"
            << "Deres" << true;
        row("remark: an empty text is an empty cell")
            << merknad << "LererMerknad" << elevAr("Term1Merknad = ''") << QString() << "Min"
            << lesMerknad << "Min|-1|-1"
            << "Min" << false;
        row("remark: the other's absence beside it stays")
            << merknad << "LererMerknad" << QString() << elevAr("Term1FravTimer = 4") << "Min"
            << lesMerknad << "Min|-1|4"
            << "Min" << false;
        row("absence: the other's number stays")
            << merknad << "FravDager" << elevAr("Term1FravDager = 2")
            << elevAr("Term1FravDager = 5") << "3" << lesMerknad << "null|5|-1"
            << "5" << true;
        row("absence: typed over the number shown")
            << merknad << "FravDager" << elevAr("Term1FravDager = 2") << QString() << "3"
            << lesMerknad << "null|3|-1"
            << "3" << false;
        row("theme: the other's new row stays")
            << prosjekt << "ProsjektOverordnet" << QString() << tema.arg("'Deres'") << "Min"
            << lesTema << "Deres|Deres deltema|1"
            << "Deres" << true;
        row("theme: the other's sub-theme beside it stays")
            << prosjekt << "ProsjektOverordnet" << tema.arg("NULL")
            << QStringLiteral("UPDATE ElevProsjekt SET DelTema = 'Nytt deltema' WHERE ElevArId "
                              "= %a")
            << "Min" << lesTema << "Min|Nytt deltema|1"
            << "Min" << false;
        row("theme: the other's change of the theme stays")
            << prosjekt << "ProsjektOverordnet" << tema.arg("'Gammelt'")
            << QStringLiteral("UPDATE ElevProsjekt SET OverordnetTema = 'Deres' WHERE ElevArId "
                              "= %a")
            << "Min" << lesTema << "Deres|Deres deltema|1"
            << "Deres" << true;

        // What the cell shows is what is stored, compared exactly, the line breaks read alike
        // (CR LF and a lone CR show as LF); an empty text presses Delete.
        for (const char* lagret : {"Linje 1\r\nLinje 2", "Linje 1\rLinje 2", "Linje 1\nLinje 2",
                                   "Linje 1  ", " Linje 1\r\n"}) {
            const QString sql = QStringLiteral("'%1'").arg(QString::fromUtf8(lagret));
            const QByteArray navn =
                QByteArray(lagret).replace("\r", "<CR>").replace("\n", "<LF>").replace(' ', '_');
            row(("remark stored as " + navn + ": typed over").constData())
                << merknad << "LererMerknad" << elevAr(qPrintable("Term1Merknad = " + sql))
                << QString() << "Min" << lesMerknad << "Min|-1|-1"
                << "Min" << false;
            row(("remark stored as " + navn + ": deleted").constData())
                << merknad << "LererMerknad" << elevAr(qPrintable("Term1Merknad = " + sql))
                << QString() << QString() << lesMerknad << "|-1|-1" << QString() << false;
            row(("theme stored as " + navn + ": typed over").constData())
                << prosjekt << "ProsjektOverordnet" << tema.arg(sql) << QString() << "Min"
                << lesTema << "Min|Deres deltema|1"
                << "Min" << false;
        }
        row("remark stored with CR LF: the other's change stays")
            << merknad << "LererMerknad" << elevAr("Term1Merknad = 'Linje 1\r\nLinje 2'")
            << elevAr("Term1Merknad = 'Linje 1\r\nLinje 3'") << "Min" << lesMerknad
            << "Linje 1\r\nLinje 3|-1|-1"
            << "Linje 1\nLinje 3" << true;
        row("remark: the other's added blank stays")
            << merknad << "LererMerknad" << elevAr("Term1Merknad = 'Deres'")
            << elevAr("Term1Merknad = 'Deres '") << "Min" << lesMerknad << "Deres |-1|-1"
            << "Deres " << true;
        row("remark: the blanks the other removed stay removed")
            << merknad << "LererMerknad" << elevAr("Term1Merknad = ' Deres '")
            << elevAr("Term1Merknad = 'Deres'") << "Min" << lesMerknad << "Deres|-1|-1"
            << "Deres" << true;
        row("theme: the other's added blank stays")
            << prosjekt << "ProsjektOverordnet" << tema.arg("'Gammelt'")
            << QStringLiteral("UPDATE ElevProsjekt SET OverordnetTema = 'Gammelt ' WHERE "
                              "ElevArId = %a")
            << "Min" << lesTema << "Gammelt |Deres deltema|1"
            << "Gammelt " << true;
        // A fraction shows as its whole number; the save expects the fraction.
        const QString lesTidels =
            QStringLiteral("SELECT CAST(Term1FravDager * 10 AS INTEGER) FROM ElevAr WHERE Id = %a");
        row("absence: a fraction typed over")
            << merknad << "FravDager" << elevAr("Term1FravDager = 2.4") << QString() << "3"
            << lesTidels << "30"
            << "3" << false;
        row("absence: the other's whole number over a fraction stays")
            << merknad << "FravDager" << elevAr("Term1FravDager = 2.4")
            << elevAr("Term1FravDager = 2") << "3" << lesTidels << "20"
            << "2" << true;
    });
}

// Another workstation writes the pupil year while the class is shown; the user then types into
// the cell. What the other stored in the same cell stays and the user is told; anything else
// the user typed is stored beside what the other wrote.
void TestElevMerknad::annenArbeidsstasjon() {
    QFETCH_ENGINE(engine);
    QFETCH(int, side);
    QFETCH(QString, felt);
    QFETCH(QString, foer);
    QFETCH(QString, annen);
    QFETCH(QString, taster);
    QFETCH(QString, les);
    QFETCH(QString, etter);
    QFETCH(QString, vises);
    QFETCH(bool, avvist);
    int a = 0;
    const auto sql = [&a](QString tekst) {
        return tekst.replace(QStringLiteral("%a"), QString::number(a));
    };
    // The project page shows in the years that had project work.
    const QString ar =
        side == TFRM_Karakter::SideProsjekt ? QStringLiteral("2008-2009") : QString(kAar);
    Protokoll p(engine, [&](Database& db) {
        a = elev(db, klasse(db, "9A", 9, ar), 1, "Aas", false, ar);
        if (!foer.isEmpty())
            db.exec(sql(foer));
    });
    AktivtSkoleAr = ar;
    const Meldingssvar svar;
    QVERIFY(p.visAktiv("9A", side));
    if (!annen.isEmpty())
        TestDb::execElsewhere(p.db(), sql(annen));
    GridView& grid =
        side == TFRM_Karakter::SideMerknad ? *p.f().MerknadGridView : *p.f().ProsjektGridView;
    const bool memo = felt == u"LererMerknad";
    TestTaster::skrivICelle(grid, 0, felt, taster,
                            taster.isEmpty() ? Qt::Key_Delete
                            : memo           ? Qt::Key_Tab
                                             : Qt::Key_Return);
    QTRY_COMPARE(svar.meldinger(),
                 avvist ? QStringList{"Data blir lest inn på nytt.\nKontakt ORV hvis dette skjer "
                                      "ofte!"}
                        : QStringList());
    QCOMPARE(p.db().scalar(sql(les)).toString(), etter);
    // Refused, the class is read again: the cell shows what the other stored.
    QTRY_COMPARE(p.minne(0, felt.toUtf8().constData()), vises);
}

// Two workstations find no project row of the term and both make one: the second is refused
// with nothing written, and the first one's theme stays the only row.
void TestElevMerknad::temaKapplop() {
    REQUIRE_ENGINE(ServerKind::Remote);
    TestDb::Scratch s(ServerKind::Remote, TestDb::Scratch::Content::Template);
    Database& db = s.db();
    const QString ar = QStringLiteral("2008-2009");
    const int a = elev(db, klasse(db, "9A", 9, ar), 1, "Aas", false, ar);
    const QString tabell = QStringLiteral("ElevProsjekt");
    db.createIndex(tabell,
                   *Schema::Catalogue::instance().table(tabell)->index(QStringLiteral("UNIK")));
    const auto annen = [&] {
        TestDb::execElsewhere(db,
                              QStringLiteral("INSERT INTO ElevProsjekt (ElevArId, Termin, SkoleId, "
                                             "OverordnetTema) VALUES (?, 'H', 1, 'Deres')"),
                              {a});
    };
    try {
        LagreProsjektTema(db, 1, a, QStringLiteral("H"), QStringLiteral("OverordnetTema"),
                          QStringLiteral("Min"), QString(), annen);
        QFAIL("a second row of the term was made");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::RowChanged);
    }
    QCOMPARE(prosjektRad(db, a), QStringLiteral("Deres|"));
}

void TestElevMerknad::taster() {
    QVector<int> e;
    Protokoll p(ServerKind::Local, [&](Database& db) { e = klasse9A(db, 1); });
    p.f().FormShow();
    p.velg("9A");
    Side s = merknadside(p);
    // Autumn of grade 9: Nr, Navn, then the printout remark is the first shown column 2.
    s.fokus(0, "Permisjon");
    QVERIFY(p.f().MerknadGridViewKeyDown(36)); // Home
    QCOMPARE(s.g.currentField(), QStringLiteral("LererMerknad"));
    QVERIFY(p.f().MerknadGridViewKeyDown(37)); // Left stops there
    QCOMPARE(s.g.currentField(), QStringLiteral("LererMerknad"));
    QVERIFY(p.f().MerknadGridViewKeyDown(35)); // End
    QCOMPARE(s.g.currentField(), QStringLiteral("Permisjon"));
    QVERIFY(p.f().MerknadGridViewKeyDown(45)); // Insert is swallowed
    // Project grid: Left is held on the main theme, Insert swallowed, the rest pass.
    Side prosjekt{p, *p.f().ProsjektGridView};
    prosjekt.fokus(0, "ProsjektOverordnet");
    QVERIFY(p.f().ProsjektGridViewKeyDown(37));
    QVERIFY(p.f().ProsjektGridViewKeyDown(45));
    QVERIFY(!p.f().ProsjektGridViewKeyDown(39));
    prosjekt.fokus(0, "ProsjektDeltema");
    QVERIFY(!p.f().ProsjektGridViewKeyDown(37));
}

// ---- Absence of earlier years -------------------------------------------------------------------

void TestElevMerknad::fravar_data() {
    TestDb::addEngineRows();
}

void TestElevMerknad::fravar() {
    QFETCH_ENGINE(engine);
    int a = 0, b = 0, c = 0;
    Protokoll p(engine, [&](Database& db) {
        const int k10 = klasse(db, "10A", 10);
        a = elev(db, k10, 1, "Aas");
        b = elev(db, k10, 2, "Berg");
        c = elev(db, klasse(db, "9A", 9), 1, "Dahl");
        const QVariant elevA =
            db.scalar(QStringLiteral("SELECT ElevId FROM ElevAr WHERE Id = ?"), {a});
        const auto tidligere = [&](int trinn, const char* ar, const QVariantList& fravar) {
            const int k = klasse(db, trinn == 8 ? "8A" : "9A", trinn, QString::fromUtf8(ar));
            db.exec(QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, SkoleId, "
                                   "Term1FravDager, Term2FravDager, Term1FravTimer, "
                                   "Term2FravTimer, Permisjon) VALUES (?, ?, ?, 1, 1, ?, ?, ?, "
                                   "?, ?)"),
                    QVariantList{elevA, QString::fromUtf8(ar), k} + fravar);
        };
        tidligere(8, "2008-2009", {3, 2, 4, 1, 1});
        // A year of grade 8 taken again counts not: the first one does.
        tidligere(8, "2009-2010", {10, 10, 10, 10, 10});
        // Nothing stored for the spring of grade 9 counts as 0.
        tidligere(9, "2009-2010", {6, QVariant(), 2, QVariant(), QVariant()});
        db.exec(QStringLiteral("UPDATE ElevAr SET FravDagerTrinn8 = 9 WHERE Id = ?"), {b});
    });
    p.f().FormShow();
    p.velg("10A");
    QCOMPARE(p.f().MerknadGridView->popupMenu(), p.f().popMerknad);
    p.f().dxMemGrid.setCurrentRow(0);
    p.f().popMerknad->aboutToShow();
    QVERIFY(p.f().mnuOverforFraver->isEnabled());
    p.f().mnuOverforFraver->trigger();
    const char* totaler = "FravDagerTrinn8, FravTimerTrinn8, PermisjonTrinn8, FravDagerTrinn9, "
                          "FravTimerTrinn9, PermisjonTrinn9";
    QCOMPARE(elevAr(p.db(), a, totaler), QStringLiteral("5|5|1|6|2|0"));
    QCOMPARE(p.minne(0, "FravDagerTrinn8"), QStringLiteral("5")); // the class was read again
    // No earlier years: zeros, over what was there.
    p.f().dxMemGrid.setCurrentRow(1);
    p.f().mnuOverforFraverClick();
    QCOMPARE(elevAr(p.db(), b, totaler), QStringLiteral("0|0|0|0|0|0"));

    // Grade 9 has no such menu; the transfer there writes only the grade-8 totals.
    p.velg("9A");
    QVERIFY(!p.f().MerknadGridView->popupMenu());
    QVERIFY(!OverforFravar(p.db(), c)->trinn9);
    QCOMPARE(elevAr(p.db(), c, totaler), QStringLiteral("0|0|0|null|null|null"));
}

// ---- Cancelled exams ----------------------------------------------------------------------------

void TestElevMerknad::eksamenAvlyst_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("malform");
    QTest::addColumn<QString>("tekst");
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("BM") << "BM"
                  << "Eksamen avlyst for elever våren 2022 på grunn av koronavirus";
        rad("NN") << "NN"
                  << "Eksamen avlyst for elevar våren 2022 som følgje av koronavirus";
    });
}

void TestElevMerknad::eksamenAvlyst() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, malform);
    QFETCH(QString, tekst);
    int a = 0, b = 0, annen = 0;
    Protokoll p(engine, [&](Database& db) {
        const int k = klasse(db, "10A", 10);
        a = elev(db, k, 1, "Aas");
        b = elev(db, k, 2, "Berg");
        annen = elev(db, klasse(db, "10B", 10), 1, "Dahl");
        db.exec(QStringLiteral("INSERT INTO ElevMerknad (ElevArId, SkoleId, Kode, Merknad) "
                               "VALUES (?, 1, 'VMM41', 'Fra før'), (?, 1, 'VMM02', 'Annen')"),
                {b, a});
    });
    AktivMalform = malform;
    p.f().FormShow();
    p.velg("10A");
    for (int gang = 0; gang < 2; ++gang)
        p.f().MerknadEksamenAvlyst->trigger();
    QCOMPARE(vitnemal(p.db(), a),
             QStringList({QStringLiteral("VMM02: Annen"), QStringLiteral("VMM41: ") + tekst}));
    QCOMPARE(vitnemal(p.db(), b), QStringList{QStringLiteral("VMM41: Fra før")});
    QCOMPARE(vitnemal(p.db(), annen), QStringList());
}

// The diploma remarks of a grade-10 class in the spring, read for the whole class: each pupil's
// own in order, none of another class's, and the class read by as many statements whatever its
// size.
void TestElevMerknad::vitnemalForKlassen_data() {
    TestDb::addEngineRows();
}

void TestElevMerknad::vitnemalForKlassen() {
    QFETCH_ENGINE(engine);
    QVector<int> e;
    Protokoll p(engine, [&](Database& db) {
        const int k = klasse(db, "10A", 10);
        for (const char* navn : {"Aas", "Berg", "Dahl"})
            e << elev(db, k, int(e.size()) + 1, navn);
        const int annen = elev(db, klasse(db, "10B", 10), 1, "Eide");
        // Interleaved, so that the order within a pupil is the rows' and not the statement's.
        db.exec(QStringLiteral("INSERT INTO ElevMerknad (ElevArId, SkoleId, Kode, Merknad) "
                               "VALUES (?, 1, 'VMM05', 'Andre'), (?, 1, 'VMM02', 'Berg sin'), "
                               "(?, 1, 'VMM41', 'Eide sin'), (?, 1, 'VMM01', NULL)"),
                {e[0], e[1], annen, e[0]});
    });
    AktivTermin = QStringLiteral("V");
    p.f().FormShow();
    p.velg("10A");
    QCOMPARE(p.f().dxMemGrid.rowCount(), 3);
    const QStringList vist{p.minne(0, "Merknad"), p.minne(1, "Merknad"), p.minne(2, "Merknad")};
    QCOMPARE(vist, QStringList({QStringLiteral("VMM05: Andre.\nVMM01: ."),
                                QStringLiteral("VMM02: Berg sin."), QString()}));
    // As the pupil's own read gives them.
    for (int r = 0; r < 3; ++r)
        QCOMPARE(vist[r], HentElevMerknader(DM_Skjema->sqlRun2, e[r]));
    QVERIFY(p.f().dxMemGrid.valueAt(1, QStringLiteral("ElevMerknad")).toBool());
    QVERIFY(!p.f().dxMemGrid.valueAt(2, QStringLiteral("ElevMerknad")).toBool());

    // Choosing the class of one pupil and then the class of three: as many statements each.
    int utsagn = 0;
    Database::setTraceHook([&](const QString&, qint64) { ++utsagn; });
    const auto utsagnFor = [&](const char* klasse) {
        utsagn = 0;
        p.velg(klasse);
        return utsagn;
    };
    const int en = utsagnFor("10B");
    const int tre = utsagnFor("10A");
    Database::setTraceHook({});
    QVERIFY(en > 0);
    QCOMPARE(tre, en);
}

// ---- Project themes -----------------------------------------------------------------------------

void TestElevMerknad::prosjekt_data() {
    TestDb::addEngineRows();
}

void TestElevMerknad::prosjekt() {
    QFETCH_ENGINE(engine);
    const QString ar = QStringLiteral("2008-2009");
    int a = 0, b = 0, c = 0;
    Protokoll p(engine, [&](Database& db) {
        const int k = klasse(db, "9A", 9, ar);
        a = elev(db, k, 1, "Aas", false, ar);
        b = elev(db, k, 2, "Berg", false, ar);
        c = elev(db, k, 3, "Dahl", false, ar);
        db.exec(QStringLiteral("INSERT INTO ElevProsjekt (ElevArId, Termin, OverordnetTema, "
                               "DelTema, SkoleId) VALUES (?, 'H', 'Gammelt', 'Eget deltema', 1)"),
                {b});
    });
    AktivtSkoleAr = ar;
    p.f().FormShow();
    p.velg("9A");
    QVERIFY(p.f().Sider->isTabVisible(TFRM_Karakter::SideProsjekt));
    Side s{p, *p.f().ProsjektGridView};

    // A theme makes the term's row; emptying both themes deletes it; an empty value makes none.
    QVERIFY(s.skriv(0, "ProsjektOverordnet", QStringLiteral("Vann")));
    QVERIFY(s.skriv(0, "ProsjektDeltema", QStringLiteral("Elver")));
    QCOMPARE(prosjektRad(p.db(), a), QStringLiteral("Vann|Elver"));
    QCOMPARE(p.minne(0, "ProsjektOverordnet"), QStringLiteral("Vann"));
    QVERIFY(s.skriv(0, "ProsjektOverordnet", QString()));
    QCOMPARE(prosjektRad(p.db(), a), QStringLiteral("|Elver"));
    QVERIFY(s.skriv(0, "ProsjektDeltema", QString()));
    QCOMPARE(prosjektRad(p.db(), a), QStringLiteral("-"));
    QVERIFY(s.skriv(2, "ProsjektDeltema", QString()));
    QCOMPARE(prosjektRad(p.db(), c), QStringLiteral("-"));
    // A theme longer than the column is refused, not cut: nothing is stored.
    QVERIFY(!s.skriv(2, "ProsjektOverordnet", QString(150, u'x')));
    QCOMPARE(prosjektRad(p.db(), c), QStringLiteral("-"));

    // Copy the main theme to all: rows for every pupil, the sub-themes kept.
    QVERIFY(s.skriv(0, "ProsjektOverordnet", QStringLiteral("Energi")));
    s.fokus(0, "ProsjektOverordnet");
    p.f().popProsjektPopup();
    QVERIFY(p.f().popProsjektTilAlle->isVisible() && p.f().popProsjektTilAlle->isEnabled());
    Meldingssvar nei([](const Dialogs::Question&) { return int(mrNo); });
    p.f().popProsjektTilAlle->trigger();
    QCOMPARE(nei.stilt().value(0).caption, QStringLiteral("Kopier prosjekt tema"));
    QCOMPARE(prosjektRad(p.db(), b), QStringLiteral("Gammelt|Eget deltema"));
    nei.svarMed([](const Dialogs::Question&) { return int(mrYes); });
    p.f().popProsjektTilAlle->trigger();
    QCOMPARE(prosjektRad(p.db(), a), QStringLiteral("Energi|"));
    QCOMPARE(prosjektRad(p.db(), b), QStringLiteral("Energi|Eget deltema"));
    QCOMPARE(prosjektRad(p.db(), c), QStringLiteral("Energi|"));
    QCOMPARE(p.minne(2, "ProsjektOverordnet"), QStringLiteral("Energi"));
    QCOMPARE(p.f().dxMemGrid.currentRow(), 0);
    // The entry belongs to the main theme only.
    s.fokus(0, "ProsjektDeltema");
    p.f().popProsjektPopup();
    QVERIFY(!p.f().popProsjektTilAlle->isVisible());
    // The spring term has its own row.
    AktivTermin = QStringLiteral("V");
    p.f().FormShow();
    QCOMPARE(p.minne(0, "ProsjektOverordnet"), QString());
    QVERIFY(s.skriv(0, "ProsjektOverordnet", QStringLiteral("Vår")));
    QCOMPARE(prosjektRad(p.db(), a, "V"), QStringLiteral("Vår|"));
    QCOMPARE(prosjektRad(p.db(), a, "H"), QStringLiteral("Energi|"));
}

// ---- The pupil-remark dialog --------------------------------------------------------------------

void TestElevMerknad::dialog_data() {
    TestDb::addEngineRows();
}

void TestElevMerknad::dialog() {
    QFETCH_ENGINE(engine);
    int a = 0, b = 0, c = 0;
    Protokoll p(engine, [&](Database& db) {
        const int k10 = klasse(db, "10A", 10);
        a = elev(db, k10, 1, "Aas");
        b = elev(db, k10, 2, "Berg");
        c = elev(db, klasse(db, "9A", 9), 1, "Dahl");
        db.exec(QStringLiteral("UPDATE ElevAr SET Term1Merknad = 'Høst', Term2Merknad = 'Vår', "
                               "MerknadVedlegg = 'Vedlegg' WHERE Id = ?"),
                {a});
    });
    const OppslagslisterIBruk lister;
    const QString bm = kodeTekst(p.db(), "VMM02", "MerknadBM");
    const QString nn = kodeTekst(p.db(), "VMM02", "MerknadNN");
    QVERIFY(!bm.isEmpty() && bm != nn);

    // A Nynorsk school in the autumn: the list's remark stores the Nynorsk text at once, the
    // memo takes the Bokmål line; OK writes the autumn remark only.
    AktivMalform = QStringLiteral("NN");
    p.f().FormShow();
    p.velg("10A");
    p.f().dxMemGrid.setCurrentRow(0);
    Bruker bruker;
    Velger velger(bruker.svar());
    bruker.gjor = [&](TFRM_ElevMerknad& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Merknad på elev"));
        QCOMPARE(d.findChild<QLabel*>(QStringLiteral("lblNavn"))->text(), QStringLiteral("Namn:"));
        QCOMPARE(d.txtNavn->text(), QStringLiteral("Aas, Ola"));
        QCOMPARE(d.memLererMerknad->toPlainText(), QStringLiteral("Høst"));
        QVERIFY(!d.lesemodus() && !d.memMerknadVedlegg->isEnabled());
        d.btnMerknadVitnemal->click();
        QCOMPARE(d.sqlMerknad.rowCount(), 1);
        d.btnMerknad->click();
        d.btnOK->click();
    };
    p.f().popKarakterMerknadElevClick();
    QCOMPARE(velger.dialoger,
             QStringList({"FRM_ElevMerknad", "FRM_OppslagMerknad", "FRM_OppslagMerknad"}));
    QCOMPARE(vitnemal(p.db(), a), QStringList{QStringLiteral("VMM02: ") + nn});
    QCOMPARE(elevAr(p.db(), a, "Term1Merknad, Term2Merknad, MerknadVedlegg"),
             QStringLiteral("Høst\nVMM02: ") + bm + QStringLiteral("|Vår|Vedlegg"));
    QCOMPARE(p.minne(0, "LererMerknad"), QStringLiteral("Høst\nVMM02: ") + bm);

    // Spring of grade 10, from a double click on the diploma remarks: the attachment too.
    AktivMalform = QStringLiteral("BM");
    AktivTermin = QStringLiteral("V");
    p.f().FormShow();
    QVERIFY(p.minne(0, "Merknad").contains(nn)); // shown in the column
    p.f().dxMemGrid.setCurrentRow(0);
    bruker.gjor = [](TFRM_ElevMerknad& d) {
        QVERIFY(d.memMerknadVedlegg->isEnabled());
        QCOMPARE(d.memLererMerknad->toPlainText(), QStringLiteral("Vår"));
        QCOMPARE(d.memMerknadVedlegg->toPlainText(), QStringLiteral("Vedlegg"));
        d.memLererMerknad->setPlainText(QStringLiteral("Ny vår"));
        d.memMerknadVedlegg->setPlainText(QStringLiteral("Nytt vedlegg"));
        // "Slett merknad" deletes the focused remark at once.
        d.btnSlettMerknad->click();
        QCOMPARE(d.sqlMerknad.rowCount(), 0);
        d.btnOK->click();
    };
    emit p.f().MerknadGridView->cellDoubleClicked(0, QStringLiteral("Merknad"));
    QTRY_COMPARE(elevAr(p.db(), a, "Term1Merknad, Term2Merknad, MerknadVedlegg"),
                 QStringLiteral("Høst\nVMM02: ") + bm + QStringLiteral("|Ny vår|Nytt vedlegg"));
    QCOMPARE(vitnemal(p.db(), a), QStringList());
    // Another column's double click opens nothing.
    velger.dialoger.clear();
    p.f().MerknadGridViewCellDblClick(QStringLiteral("LererMerknad"));
    QCOMPARE(velger.dialoger, QStringList());

    // Avbryt: a diploma remark added stays, the texts' changes go; a cancelled list adds nothing.
    p.f().dxMemGrid.setCurrentRow(1);
    bruker.gjor = [&](TFRM_ElevMerknad& d) {
        d.btnMerknadVitnemal->click();
        bruker.kode.clear();
        d.btnMerknadVitnemal->click();
        d.btnMerknad->click();
        QCOMPARE(d.memLererMerknad->toPlainText(), QString());
        d.memLererMerknad->setPlainText(QStringLiteral("Glemmes"));
        d.btnAvbryt->click();
    };
    p.f().popKarakterMerknadElevClick();
    QCOMPARE(vitnemal(p.db(), b), QStringList{QStringLiteral("VMM02: ") + bm});
    QCOMPARE(elevAr(p.db(), b, "Term2Merknad, MerknadVedlegg"), QStringLiteral("null|null"));
    QCOMPARE(p.minne(1, "LererMerknad"), QString());

    // Spring of grade 9: no attachment, and the stored one is not touched.
    p.db().exec(QStringLiteral("UPDATE ElevAr SET MerknadVedlegg = 'Fra før' WHERE Id = ?"), {c});
    p.velg("9A");
    bruker.gjor = [](TFRM_ElevMerknad& d) {
        QVERIFY(!d.memMerknadVedlegg->isEnabled() && !d.btnVedlegg->isEnabled());
        d.memLererMerknad->setPlainText(QStringLiteral("Niende"));
        d.memMerknadVedlegg->setPlainText(QStringLiteral("Skal ikke lagres"));
        d.btnOK->click();
    };
    p.f().popKarakterMerknadElevClick();
    QCOMPARE(elevAr(p.db(), c, "Term2Merknad, MerknadVedlegg"), QStringLiteral("Niende|Fra før"));
}

void TestElevMerknad::dialogAnnenArbeidsstasjon_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("lagret");  // the term remark stored when the dialog opens
    QTest::addColumn<QString>("annen");   // the other workstation's statement (%1: pupil year)
    QTest::addColumn<QString>("merknad"); // the term remark the user leaves ("=": as shown)
    QTest::addColumn<QString>("vedlegg"); // the attachment the user leaves
    QTest::addColumn<QString>("etter");   // stored term remark|attachment afterwards
    QTest::addColumn<bool>("avvist");
    const auto sett = [](const char* kolonner) {
        return QStringLiteral("UPDATE ElevAr SET ") + QString::fromUtf8(kolonner) +
               QStringLiteral(" WHERE Id = %1");
    };
    TestDb::addEngineCases([&](const TestDb::EngineRow& row) {
        row("other the attachment, user the remark")
            << "Vår" << sett("MerknadVedlegg = 'Deres'") << "Min"
            << "Vedlegg"
            << "Min|Deres" << false;
        row("both the remark") << "Vår" << sett("Term2Merknad = 'Deres'") << "Min"
                               << "Mitt"
                               << "Deres|Vedlegg" << true;
        row("both changed, user changed nothing")
            << "Vår" << sett("Term2Merknad = 'Deres', MerknadVedlegg = 'Deres'") << "Vår"
            << "Vedlegg"
            << "Deres|Deres" << false;
        // A remark whose lines break with CR or CR LF, left as the memo shows it, is no change.
        for (const char* brudd : {"\r", "\r\n"}) {
            const QString lagret = QStringLiteral("Linje 1%1Linje 2").arg(QString::fromUtf8(brudd));
            const QByteArray navn = brudd[1] ? "CR LF" : "CR";
            row(("remark with " + navn + " left, user the attachment").constData())
                << lagret << QString() << "="
                << "Nytt" << lagret + QStringLiteral("|Nytt") << false;
            row(("remark with " + navn + " left, the other changed it").constData())
                << lagret << sett("Term2Merknad = 'Deres'") << "="
                << "Vedlegg"
                << "Deres|Vedlegg" << false;
            row(("remark with " + navn + " changed, the other changed it too").constData())
                << lagret << sett("Term2Merknad = 'Deres'") << "Min"
                << "Vedlegg"
                << "Deres|Vedlegg" << true;
        }
    });
}

// OK writes the texts the user changed over what the dialog showed: another workstation's change
// of the other text stays beside it; its change of the same text stays, the user is told, nothing
// of what was typed is written and the dialog shows the texts as now stored.
void TestElevMerknad::dialogAnnenArbeidsstasjon() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, lagret);
    QFETCH(QString, annen);
    QFETCH(QString, merknad);
    QFETCH(QString, vedlegg);
    QFETCH(QString, etter);
    QFETCH(bool, avvist);
    int a = 0;
    Protokoll p(engine, [&](Database& db) {
        a = elev(db, klasse(db, "10A", 10), 1, "Aas");
        db.exec(QStringLiteral("UPDATE ElevAr SET Term2Merknad = ?, MerknadVedlegg = "
                               "'Vedlegg' WHERE Id = ?"),
                {lagret, a});
    });
    AktivTermin = QStringLiteral("V");
    p.f().FormShow();
    QStringList vist;
    Velger velger([&](QDialog& dialog) {
        TFRM_ElevMerknad& d = dialogen(dialog);
        if (!annen.isEmpty()) // while the dialog is open
            p.db().exec(QString(annen).replace(QStringLiteral("%1"), QString::number(a)));
        if (merknad != u"=")
            d.memLererMerknad->setPlainText(merknad);
        d.memMerknadVedlegg->setPlainText(vedlegg);
        d.btnOK->click();
        vist = {d.memLererMerknad->toPlainText(), d.memMerknadVedlegg->toPlainText()};
        if (avvist)
            d.btnAvbryt->click(); // after the refusal the dialog stays open
    });
    p.f().popKarakterMerknadElevClick();
    QCOMPARE(elevAr(p.db(), a, "Term2Merknad, MerknadVedlegg"), etter);
    if (!avvist) {
        QCOMPARE(velger.meldinger, QStringList());
        return;
    }
    QCOMPARE(velger.meldinger,
             QStringList{"Raden er endret eller slettet av en annen bruker. Data leses inn på "
                         "nytt."});
    QCOMPARE(vist.join(u'|'), etter);
}

void TestElevMerknad::dialogLesemodus() {
    int a = 0;
    Protokoll p(ServerKind::Local, [&](Database& db) {
        a = klasse9A(db, 1)[0];
        db.exec(QStringLiteral("UPDATE ElevAr SET Term1Merknad = 'Lagret' WHERE Id = ?"), {a});
        db.exec(QStringLiteral("INSERT INTO ElevMerknad (ElevArId, SkoleId, Kode, Merknad) "
                               "VALUES (?, 1, 'VMM02', 'Lagret')"),
                {a});
    });
    const OppslagslisterIBruk lister;
    p.f().FormShow();
    p.velg("9A");
    // The grade grid's entry opens the dialog.
    p.fokus(0, "KarakterGridF9010");
    p.f().popKarakterPopup();
    QAction* elev = p.punkt("popKarakterMerknadElev");
    QVERIFY(elev->isEnabled());

    bareLese();
    p.f().FormShow();
    Bruker bruker;
    Velger velger(bruker.svar());
    bruker.gjor = [](TFRM_ElevMerknad& d) {
        QVERIFY(d.lesemodus() && d.memLererMerknad->isReadOnly());
        for (QPushButton* b : {d.btnMerknad, d.btnMerknadVitnemal, d.btnSlettMerknad})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        QVERIFY(d.sqlMerknad.isReadOnly());
        // Even when reached in code nothing changes.
        d.btnSlettMerknadClick();
        d.btnMerknadVitnemalClick();
        d.memLererMerknad->setPlainText(QStringLiteral("Endret likevel"));
        d.btnOK->click();
    };
    elev->trigger();
    QCOMPARE(velger.dialoger, QStringList{"FRM_ElevMerknad"});
    QCOMPARE(elevAr(p.db(), a, "Term1Merknad"), QStringLiteral("Lagret"));
    QCOMPARE(vitnemal(p.db(), a), QStringList{QStringLiteral("VMM02: Lagret")});
}
