#include "TestKlasseLerere.h"

#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/Registrering.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "pupils/FRMOppslagFaglerer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

SKOLE_TEST(TestKlasseLerere);

namespace {

const QString kAar = QStringLiteral("2010-2011");

qint64 nyRad(Database& db, const QString& sql, const QVariantList& verdier) {
    return db.insertReturningId(sql + QStringLiteral(" RETURNING Id"), verdier);
}

qint64 leggInnLerer(Database& db, const char* etternavn, const char* fornavn,
                    bool sluttet = false) {
    return nyRad(db,
                 QStringLiteral("INSERT INTO Lerer (Etternavn, Fornavn, Initialer, SkoleId, "
                                "Sluttet) VALUES (?, ?, ?, 1, ?)"),
                 {QString::fromUtf8(etternavn), QString::fromUtf8(fornavn),
                  QString::fromUtf8(etternavn).left(2).toUpper(), sluttet});
}

struct Fagrad {
    const char* navn;
    const char* type = "GR";
    int trinn = 0;
    const char* plan = "-";
    bool vis = true;
    const char* fra = "-";
    const char* til = "-";
};

// A subject with the school's visibility row; its id.
qint64 leggInnFag(Database& db, const Fagrad& f, int sortering) {
    const QString navn = QString::fromUtf8(f.navn);
    const qint64 id = nyRad(
        db,
        QStringLiteral("INSERT INTO Fag (SkoleAr, TilSkoleAr, SkoleType, KlasseTrinn, "
                       "TekstBM, TekstNN, SkjermBM, SkjermNN, Sortering, Læreplan) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {QString::fromUtf8(f.fra), QString::fromUtf8(f.til), QString::fromUtf8(f.type), f.trinn,
         navn, navn, navn, navn + QStringLiteral(" NN"), sortering, QString::fromUtf8(f.plan)});
    db.exec(QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) VALUES (?, ?, 1)"),
            {id, f.vis});
    return id;
}

QVariant klasseId(Database& db, const char* navn) {
    return db.scalar(QStringLiteral("SELECT Id FROM Klasse WHERE KlasseNavn = ? AND SkoleAr = ?"),
                     {QString::fromUtf8(navn), kAar});
}

QStringList kolonne(const Dataset& ds, const char* navn) {
    QStringList ut;
    for (int rad = 0; rad < ds.rowCount(); ++rad)
        ut << ds.valueAt(rad, QString::fromUtf8(navn)).toString().trimmed();
    return ut;
}

int antall(Database& db, const QString& sql, const QVariantList& verdier = {}) {
    return db.scalar(sql, verdier).toInt();
}

void gaaTil(TFRM_Grunnlagsdata& f, TSideKlasser::KlasseSide side) {
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::Klasser);
    f.klasser->SiderKlasser->setCurrentIndex(side);
}

void velgKlasse(TFRM_Grunnlagsdata& f, const char* navn) {
    QVERIFY(f.klasser->sqlKlasse.locate(QStringLiteral("KlasseNavn"), QString::fromUtf8(navn)));
    f.klasser->DBG_KlasselisteViewCellClick();
}

// Class 1A (year 1, LK06) and 2A; the template's subjects replaced by a few of our own.
struct Fagklasse {
    explicit Fagklasse(ServerKind kind)
        : d(kind, [this](Database& db) {
              for (const char* t : {"LererAr", "FagVis", "FagKarakter", "Fag"})
                  db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
              leggInnKlasse(db, "2010-2011", "1A", 1);
              leggInnKlasse(db, "2010-2011", "2A", 2);
              db.exec(QStringLiteral("UPDATE Klasse SET Læreplan = 'LK06'"));
              norsk = leggInnFag(db, {"Norsk"}, 1);
              leggInnFag(db, {"Matte", "GR", 1, "LK06"}, 2);
              leggInnFag(db, {"Skjult", "GR", 0, "-", false}, 3);
              leggInnFag(db, {"L97-fag", "GR", 0, "L97"}, 4);
              leggInnFag(db, {"Trinn 2", "GR", 2}, 5);
              leggInnFag(db, {"Gammelt", "GR", 0, "-", true, "-", "2009-2010"}, 6);
              leggInnFag(db, {"Nytt", "GR", 0, "-", true, "2011-2012"}, 7);
              leggInnFag(db, {"VO-fag", "VO"}, 8);
              berg = leggInnLerer(db, "Berg", "Kari");
              dahl = leggInnLerer(db, "Dahl", "Ola ");
              const QVariant a = klasseId(db, "1A");
              const QVariant b = klasseId(db, "2A");
              // Dahl first: the names follow the rows' order, not the alphabet.
              const QString lererAr =
                  QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, FagId, SkoleId) "
                                 "VALUES (?, ?, ?, ?, 1)");
              db.exec(lererAr, {kAar, a, dahl, norsk});
              db.exec(lererAr, {kAar, a, berg, norsk});
              db.exec(lererAr, {kAar, b, berg, norsk});
              db.exec(lererAr, {QStringLiteral("2009-2010"), a, berg, norsk});
          }) {}
    TSideKlasser& k() { return *d.skjema->klasser; }
    qint64 norsk = 0, berg = 0, dahl = 0;
    Dokket d;
};

} // namespace

void TestKlasseLerere::initTestCase() {
    RegistrerAdministrasjon();
}

// ---- Subjects of the class ----------------------------------------------------------------------

void TestKlasseLerere::fag_data() {
    TestDb::addEngineRows();
}

void TestKlasseLerere::fag() {
    QFETCH_ENGINE(engine);
    Fagklasse fk(engine);
    TFRM_Grunnlagsdata& f = *fk.d.skjema;
    AktivSkoleType = QStringLiteral("GR");
    gaaTil(f, TSideKlasser::Faglerer);
    velgKlasse(f, "1A");
    TSideKlasser& k = fk.k();
    // Of the class's level or every level, its curriculum or every one ("-"), valid this year,
    // shown by the school.
    QCOMPARE(kolonne(k.sqlFag, "SkjermBM"), QStringList({"Norsk", "Matte"}));
    QCOMPARE(kolonne(k.sqlFag, "Faglerere"), QStringList({"Ola Dahl, Kari Berg", ""}));
    QVERIFY(!k.DBG_FaglisteView->isSortingAllowed());

    k.chkVisAlleFag->click();
    QCOMPARE(kolonne(k.sqlFag, "SkjermBM"), QStringList({"Norsk", "Matte", "Skjult"}));
    k.chkVisAlleFag->click();
    QCOMPARE(kolonne(k.sqlFag, "SkjermBM"), QStringList({"Norsk", "Matte"}));

    // Another class: its own teachers; the subject shown before stays current.
    QVERIFY(k.sqlFag.locate(QStringLiteral("SkjermBM"), QStringLiteral("Norsk")));
    velgKlasse(f, "2A");
    QCOMPARE(kolonne(k.sqlFag, "SkjermBM"), QStringList({"Norsk", "Trinn 2"}));
    QCOMPARE(k.sqlFag.text(QStringLiteral("SkjermBM")), QStringLiteral("Norsk"));
    QCOMPARE(kolonne(k.sqlFag, "Faglerere"), QStringList({"Kari Berg", ""}));

    // A teacher's names longer than the column are cut at 250 characters.
    Database& db = fk.d.inn.db();
    for (int i = 0; i < 30; ++i)
        db.exec(QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, LererId, FagId, SkoleId) "
                               "VALUES (?, ?, ?, ?, 1)"),
                {kAar, klasseId(db, "2A"), fk.dahl, fk.norsk});
    k.FriskOppFagOversikt();
    QCOMPARE(k.sqlFag.text(QStringLiteral("Faglerere")).size(), 250);

    // The Nynorsk screen name in Nynorsk.
    const GridView* liste = k.DBG_FaglisteView;
    f.SettSprak(Malform::Nynorsk);
    QVERIFY(liste->isColumnShown(liste->columnIndex(QStringLiteral("SkjermNN"))));
    QVERIFY(!liste->isColumnShown(liste->columnIndex(QStringLiteral("SkjermBM"))));
    f.SettSprak(Malform::Bokmal);
    QVERIFY(liste->isColumnShown(liste->columnIndex(QStringLiteral("SkjermBM"))));
}

void TestKlasseLerere::voSkole_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<QString>("aar");
    QTest::addColumn<QStringList>("fag");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("from 2008-2009 the primary school's subjects")
            << QStringLiteral("2009-2010") << QStringList({"Norsk", "Matte", "Gammelt"});
        rad("before, its own") << QStringLiteral("2007-2008") << QStringList({"VO-fag"});
    });
}

void TestKlasseLerere::voSkole() {
    QFETCH_ENGINE(engine);
    QFETCH(QString, aar);
    QFETCH(QStringList, fag);
    Fagklasse fk(engine);
    gaaTil(*fk.d.skjema, TSideKlasser::Faglerer);
    AktivSkoleType = QStringLiteral("VO");
    AktivtSkoleAr = aar;
    fk.k().FriskOppFagOversikt();
    QCOMPARE(kolonne(fk.k().sqlFag, "SkjermBM"), fag);
}

// The subject-teacher list opens on the subject, with the hidden subjects when "Vis alle fag"
// is ticked; its changes show at once. Not while the form is read-only.
void TestKlasseLerere::endreFaglerere() {
    Fagklasse fk(ServerKind::Local);
    TFRM_Grunnlagsdata& f = *fk.d.skjema;
    AktivSkoleType = QStringLiteral("GR");
    gaaTil(f, TSideKlasser::Faglerer);
    velgKlasse(f, "1A");
    TSideKlasser& k = fk.k();
    QStringList fag;
    Meldingssvar svar([&](const Dialogs::Question&) {
        TFRM_OppslagFaglerer& liste = *FRM_OppslagFaglerer;
        fag.clear();
        for (int i = 0; i < liste.cbFag->count(); ++i)
            fag << liste.cbFag->itemText(i);
        for (int rad = 0; rad < liste.memLerer.rowCount(); ++rad)
            if (liste.memLerer.valueAt(rad, QStringLiteral("Lerer"))
                    .toString()
                    .startsWith(u"Berg")) {
                liste.memLerer.setCurrentRow(rad);
                liste.memLerer.setValue(QStringLiteral("TaMed"), true);
            }
        liste.btnOK->click();
        return int(mrOk);
    });
    k.chkVisAlleFag->click();
    QVERIFY(k.sqlFag.locate(QStringLiteral("SkjermBM"), QStringLiteral("Matte")));
    emit k.DBG_FaglisteView->cellDoubleClicked(k.sqlFag.currentRow(), QStringLiteral("Faglerere"));
    QCOMPARE(svar.dialoger(), QStringList{"FRM_OppslagFaglerer"});
    // From 2008-2009 the list offers the subjects of every school type.
    QCOMPARE(fag, QStringList({"Norsk", "Matte", "Skjult", "VO-fag"}));
    QCOMPARE(k.sqlFag.text(QStringLiteral("SkjermBM")), QStringLiteral("Matte"));
    QCOMPARE(k.sqlFag.text(QStringLiteral("Faglerere")), QStringLiteral("Kari Berg"));

    f.SettLesemodus(true);
    k.velgFaglerere();
    QCOMPARE(svar.dialoger().size(), 1);
}

// ---- Contact teachers ---------------------------------------------------------------------------

namespace {

qint64 leggInnElev(Database& db, const QVariant& klasse, qint64 kontaktLerer) {
    const qint64 elev = nyRad(db,
                              QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn, SkoleId) "
                                             "VALUES ('Elev', 'Eva', 1)"),
                              {});
    return nyRad(db,
                 QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, Sluttet, "
                                "KontaktLererId, SkoleId) VALUES (?, ?, ?, 1, FALSE, ?, 1)"),
                 {elev, kAar, klasse, kontaktLerer});
}

// Class 1A with contact teachers Berg and Lund (who has left), 2A without; Dahl teaches. A
// pupil of 1A linked to each of Berg and Lund, one of 2A linked to Berg.
struct Kontaktklasse {
    explicit Kontaktklasse(ServerKind kind)
        : d(kind, [this](Database& db) {
              leggInnKlasse(db, "2010-2011", "1A", 1);
              leggInnKlasse(db, "2010-2011", "2A", 2);
              a = klasseId(db, "1A");
              b = klasseId(db, "2A");
              berg = leggInnLerer(db, "Berg", "Kari");
              dahl = leggInnLerer(db, "Dahl", "Ola");
              lund = leggInnLerer(db, "Lund", "Per", true);
              for (const qint64 l : {berg, lund})
                  db.exec(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, "
                                         "SkoleId) VALUES (?, ?, ?, 1)"),
                          {kAar, a, l});
              elevBerg = leggInnElev(db, a, berg);
              elevLund = leggInnElev(db, a, lund);
              elevB = leggInnElev(db, b, berg);
          }) {}
    TFRM_Grunnlagsdata& f() { return *d.skjema; }
    Dataset& kontakt() { return f().sqlKontaktLerer; }
    Database& db() { return d.inn.db(); }
    QVariant kobling(qint64 elevAr) {
        return db().scalar(QStringLiteral("SELECT KontaktLererId FROM ElevAr WHERE Id = ?"),
                           {elevAr});
    }
    void velg(const QVector<qint64>& lerere) {
        QVector<int> rader;
        for (const qint64 l : lerere) {
            QVERIFY(kontakt().locate(QStringLiteral("LererId"), l));
            rader << kontakt().currentRow();
        }
        f().klasser->DBG_KontaktLererView->selectRows(rader);
    }
    QVariant a, b;
    qint64 berg = 0, dahl = 0, lund = 0, elevBerg = 0, elevLund = 0, elevB = 0;
    Dokket d;
};

} // namespace

void TestKlasseLerere::kontaktLerere_data() {
    TestDb::addEngineRows();
}

void TestKlasseLerere::kontaktLerere() {
    QFETCH_ENGINE(engine);
    Kontaktklasse kk(engine);
    TFRM_Grunnlagsdata& f = kk.f();
    gaaTil(f, TSideKlasser::KlasseGenerelt);
    velgKlasse(f, "1A");
    // The one who left stays where he is contact teacher, and only there.
    QVERIFY(kolonne(f.sqlVelgLerer, "Navn").contains(QStringLiteral("Lund, Per")));
    QCOMPARE(kolonne(kk.kontakt(), "Lerer"), QStringList({"Berg, Kari", "Lund, Per"}));
    QCOMPARE(kolonne(kk.kontakt(), "Initialer"), QStringList({"BE", "LU"}));
    velgKlasse(f, "2A");
    QVERIFY(!kolonne(f.sqlVelgLerer, "Navn").contains(QStringLiteral("Lund, Per")));
    QVERIFY(kolonne(f.sqlVelgLerer, "Navn").contains(QStringLiteral("Dahl, Ola")));
    QVERIFY(kk.kontakt().isEmpty());

    // A new row carries the year, class and school; the teacher is chosen in "Lærer".
    f.klasser->K_Ny_KontaktLerer->click();
    QVERIFY(kk.kontakt().state() == Dataset::State::Insert);
    QCOMPARE(f.klasser->DBG_KontaktLererView->currentField(), QStringLiteral("LererId"));
    kk.kontakt().setValue(QStringLiteral("LererId"), kk.dahl);
    f.klasser->DBG_KontaktLererExit();
    QVERIFY(!kk.kontakt().isEditing());
    QCOMPARE(antall(kk.db(),
                    QStringLiteral("SELECT COUNT(*) FROM KontaktLerer WHERE SkoleAr = ? AND "
                                   "KlasseId = ? AND SkoleId = 1 AND LererId = ?"),
                    {kAar, kk.b, kk.dahl}),
             1);
    QCOMPARE(kolonne(kk.kontakt(), "Lerer"), QStringList({"Dahl, Ola"}));

    // Insert in the list makes a row too.
    f.klasser->DBG_KontaktLererView->table()->setFocus();
    QTest::keyClick(f.klasser->DBG_KontaktLererView->table(), Qt::Key_Insert);
    QVERIFY(kk.kontakt().state() == Dataset::State::Insert);
    kk.kontakt().cancel();
}

void TestKlasseLerere::slettKontaktLerer_data() {
    TestDb::addEngineRows();
}

void TestKlasseLerere::slettKontaktLerer() {
    QFETCH_ENGINE(engine);
    Kontaktklasse kk(engine);
    TFRM_Grunnlagsdata& f = kk.f();
    gaaTil(f, TSideKlasser::KlasseGenerelt);
    velgKlasse(f, "1A");
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrNo); });

    // No keeps everything.
    QVERIFY(kk.kontakt().locate(QStringLiteral("LererId"), kk.berg));
    f.klasser->K_Slett_KontaktLerer->click();
    QCOMPARE(svar.meldinger(),
             QStringList({"Vil du slette kontaktlæreren Berg, Kari for klasse 1A?"}));
    QCOMPARE(svar.stilt().last().caption, QStringLiteral("Slette kontaktlærer"));
    QCOMPARE(kk.kontakt().rowCount(), 2);

    // Yes: the class's pupils linked to Berg lose the link, the other class's keep it.
    svar.svarMed([](const Dialogs::Question&) { return int(mrYes); });
    AktivMalform = QStringLiteral("NN");
    QVERIFY(kk.kontakt().locate(QStringLiteral("LererId"), kk.berg));
    f.klasser->K_Slett_KontaktLerer->click();
    QCOMPARE(svar.meldinger().last(),
             QStringLiteral("Vil du slette kontaktlæraren Berg, Kari for klasse 1A?"));
    QCOMPARE(kolonne(kk.kontakt(), "Lerer"), QStringList({"Lund, Per"}));
    QCOMPARE(kk.kobling(kk.elevBerg).toInt(), 0);
    QCOMPARE(kk.kobling(kk.elevLund).toLongLong(), kk.lund);
    QCOMPARE(kk.kobling(kk.elevB).toLongLong(), kk.berg);

    // Two selected: one question in the plural, both unlinked.
    AktivMalform = QStringLiteral("BM");
    kk.db().exec(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) "
                                "VALUES (?, ?, ?, 1)"),
                 {kAar, kk.a, kk.dahl});
    kk.db().exec(QStringLiteral("UPDATE ElevAr SET KontaktLererId = ? WHERE Id = ?"),
                 {kk.dahl, kk.elevBerg});
    f.klasser->SettFilterKontaktLerer();
    kk.velg({kk.dahl, kk.lund});
    const int spurt = int(svar.stilt().size());
    f.klasser->K_Slett_KontaktLerer->click();
    QCOMPARE(svar.stilt().size(), spurt + 1);
    QCOMPARE(svar.meldinger().last(),
             QStringLiteral("Vil du slette de valgte kontaktlærerne for klasse 1A?"));
    QCOMPARE(svar.stilt().last().caption, QStringLiteral("Slette kontaktlærere"));
    QVERIFY(kk.kontakt().isEmpty());
    QVERIFY(!kolonne(f.sqlVelgLerer, "Navn").contains(QStringLiteral("Lund, Per")));
    QCOMPARE(kk.kobling(kk.elevBerg).toInt(), 0);
    QCOMPARE(kk.kobling(kk.elevLund).toInt(), 0);
    QCOMPARE(kk.kobling(kk.elevB).toLongLong(), kk.berg);
}

void TestKlasseLerere::slettFeiler_data() {
    TestDb::addEngineRows();
}

void TestKlasseLerere::slettFeiler() {
    QFETCH_ENGINE(engine);
    Kontaktklasse kk(engine);
    TFRM_Grunnlagsdata& f = kk.f();
    gaaTil(f, TSideKlasser::KlasseGenerelt);
    velgKlasse(f, "1A");
    Database& db = kk.db();
    if (engine == ServerKind::Local) {
        db.exec(QStringLiteral("CREATE TRIGGER feil BEFORE UPDATE ON ElevAr BEGIN "
                               "SELECT RAISE(ABORT, 'feil'); END"));
    } else {
        db.exec(QStringLiteral("CREATE FUNCTION feil() RETURNS trigger AS "
                               "'BEGIN RAISE EXCEPTION ''feil''; END' LANGUAGE plpgsql"));
        db.exec(QStringLiteral("CREATE TRIGGER feil BEFORE UPDATE ON ElevAr "
                               "FOR EACH ROW EXECUTE FUNCTION feil()"));
    }
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrYes); });
    QVERIFY(kk.kontakt().locate(QStringLiteral("LererId"), kk.berg));
    f.klasser->K_Slett_KontaktLerer->click();
    QCOMPARE(svar.meldinger().size(), 2);
    QVERIFY(svar.meldinger().last().startsWith(
        QStringLiteral("Det skjedde en feil under kjøring av spørringen")));
    QCOMPARE(kolonne(kk.kontakt(), "Lerer"), QStringList({"Berg, Kari", "Lund, Per"}));
    QCOMPARE(antall(db, QStringLiteral("SELECT COUNT(*) FROM KontaktLerer WHERE LererId = ?"),
                    {kk.berg}),
             1);
    QCOMPARE(kk.kobling(kk.elevBerg).toLongLong(), kk.berg);
}

void TestKlasseLerere::lesemodus() {
    Kontaktklasse kk(ServerKind::Local);
    TFRM_Grunnlagsdata& f = kk.f();
    gaaTil(f, TSideKlasser::KlasseGenerelt);
    velgKlasse(f, "2A");
    f.SettLesemodus(true);
    QVERIFY(!f.klasser->K_Ny_KontaktLerer->isEnabledTo(&f));
    QVERIFY(!f.klasser->K_Slett_KontaktLerer->isEnabledTo(&f));
    QVERIFY(kk.kontakt().isReadOnly());
    GridView* liste = f.klasser->DBG_KontaktLererView;
    liste->table()->setFocus();
    QTest::keyClick(liste->table(), Qt::Key_Insert);
    f.klasser->K_Ny_KontaktLererClick();
    QVERIFY(!kk.kontakt().isEditing());
    QCOMPARE(antall(kk.db(), QStringLiteral("SELECT COUNT(*) FROM KontaktLerer WHERE KlasseId = ?"),
                    {kk.b}),
             0);
    f.SettLesemodus(false);
    QVERIFY(f.klasser->K_Ny_KontaktLerer->isEnabledTo(&f));
}
