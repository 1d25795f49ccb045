#include "TestFRMOppslagFag.h"

#include "TestDb.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestOppslagsliste.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "pupils/FRMOppslagFagkode.h"
#include "pupils/FRMOppslagFaglerer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

SKOLE_TEST(TestFRMOppslagFag);

using TestInnlogging::Innlogget;

namespace {

const QString kAar = QStringLiteral("2010-2011");

qint64 nyRad(Database& db, const QString& sql, const QVariantList& verdier) {
    return db.insertReturningId(sql + QStringLiteral(" RETURNING Id"), verdier);
}

// A subject of the school's type, shown by the school; its id.
qint64 leggInnFag(Database& db, const char* navn, const char* type, int sortering) {
    const qint64 id = nyRad(
        db,
        QStringLiteral("INSERT INTO Fag (SkoleAr, TilSkoleAr, SkoleType, KlasseTrinn, SkjermBM, "
                       "SkjermNN, Sortering, Læreplan) VALUES ('-', '-', ?, 0, ?, ?, ?, '-')"),
        {QString::fromUtf8(type), QString::fromUtf8(navn), QString::fromUtf8(navn), sortering});
    db.exec(QStringLiteral("INSERT INTO FagVis (FagId, Vis, SkoleId) VALUES (?, TRUE, 1)"), {id});
    return id;
}

void tomFag(Database& db) {
    for (const char* t : {"LererAr", "FagKoder", "FagVis", "FagKarakter", "Fag"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(t)));
}

QStringList koder(const Dataset& ds) {
    QStringList ut;
    for (int rad = 0; rad < ds.rowCount(); ++rad)
        ut << ds.valueAt(rad, QStringLiteral("Fagkode")).toString();
    return ut;
}

// Codes of one subject whose grade fields are 900 (ordinary), 156 (electives) and 107
// (languages and optional subjects).
void leggInnFagkoder(Database& db) {
    tomFag(db);
    const qint64 fag = leggInnFag(db, "Norsk", "GR", 1);
    for (const int karakter : {900, 901, 156, 107})
        db.exec(QStringLiteral("INSERT INTO FagKarakter (Id, FagId) VALUES (?, ?)"),
                {karakter, fag});
    struct Kode {
        const char* kode;
        int trinn;
        const char* kortform;
        int karakter;
        const char* til;
    };
    const Kode alle[] = {
        {"NOR0214", 8, "Norsk", 900, "-"},           {"NOR0214", 9, "Norsk", 901, "-"},
        {"ENG0012", 8, "Engelsk", 900, "-"},         {"XYZ1", 8, "Med nor i", 900, "-"},
        {"GML1", 8, "Gammel nor", 900, "2009-2010"}, {"VAL1234567890", 8, "Valgfag", 156, "-"},
        {"TIL0001", 8, "Tilvalg", 107, "-"},         {"PCT%1", 8, "Prosent", 900, "-"},
        {"PCTX1", 8, "Prosent x", 900, "-"},         {"A_B", 8, "Strek", 900, "-"},
        {"AXB", 8, "Ikke strek", 900, "-"},
    };
    for (const Kode& k : alle)
        db.exec(QStringLiteral("INSERT INTO FagKoder (Fagkode, Årstrinn, KortformBM, KortformNN, "
                               "KarakterId, Skoleår, TilSkoleår, Pedagogikk) "
                               "VALUES (?, ?, ?, ?, ?, '-', ?, '')"),
                {QString::fromUtf8(k.kode), k.trinn, QString::fromUtf8(k.kortform),
                 QString::fromUtf8(k.kortform), k.karakter, QString::fromUtf8(k.til)});
}

} // namespace

void TestFRMOppslagFag::cleanup() {
    NullstillGlobaleData();
}

// ---- Subject codes ------------------------------------------------------------------------------

void TestFRMOppslagFag::fagkodeSok_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<int>("trinn");
    QTest::addColumn<QString>("sok");
    QTest::addColumn<bool>("valgfag");
    QTest::addColumn<bool>("tilvalg");
    QTest::addColumn<QStringList>("forventet");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        rad("level 8, code or short form, any case")
            << 8 << "nor" << false << false << QStringList({"NOR0214", "XYZ1"});
        rad("every level") << 0 << "NOR" << false << false
                           << QStringList({"NOR0214", "NOR0214", "XYZ1"});
        rad("percent only itself") << 0 << "%" << false << false << QStringList({"PCT%1"});
        rad("underscore only itself") << 0 << "_" << false << false << QStringList({"A_B"});
        rad("a quote finds nothing") << 0 << "'" << false << false << QStringList();
        rad("electives") << 0 << "" << true << false << QStringList({"VAL1234567890"});
        rad("languages and optional") << 0 << "" << false << true << QStringList({"TIL0001"});
    });
}

void TestFRMOppslagFag::fagkodeSok() {
    QFETCH_ENGINE(engine);
    QFETCH(int, trinn);
    QFETCH(QString, sok);
    QFETCH(bool, valgfag);
    QFETCH(bool, tilvalg);
    QFETCH(QStringList, forventet);
    Innlogget inn(engine);
    leggInnFagkoder(inn.db());
    inn.loggPaa();
    QStringList funnet;
    Velger velger([&](QDialog&) {
        TFRM_OppslagFagkode& f = *FRM_OppslagFagkode;
        QVERIFY(f.txtSok->hasFocus() || !f.isActiveWindow());
        f.txtSok->setText(sok);
        QTest::keyClick(f.txtSok, Qt::Key_Return); // searches, does not choose
        QVERIFY(f.isVisible() || f.result() == 0);
        funnet = koder(f.sql);
        f.btnAvbryt->click();
    });
    QVERIFY(!TFRM_OppslagFagkode::Velg(valgfag, tilvalg, trinn));
    QCOMPARE(velger.dialoger, QStringList{"FRM_OppslagFagkode"});
    QCOMPARE(velger.meldinger, QStringList());
    QCOMPARE(funnet, forventet);
}

void TestFRMOppslagFag::fagkodeSvar() {
    Innlogget inn(ServerKind::Local);
    leggInnFagkoder(inn.db());
    inn.loggPaa();
    Velger velger([](QDialog&) {
        TFRM_OppslagFagkode& f = *FRM_OppslagFagkode;
        QCOMPARE(f.windowTitle(), QStringLiteral("Oppslag fagkode"));
        QCOMPARE(koder(f.sql), QStringList({"VAL1234567890"}));
        f.btnOK->click();
    });
    const std::optional<TFagkodeInfo> valgt = TFRM_OppslagFagkode::Velg(true, false, 8);
    QVERIFY(valgt);
    QCOMPARE(valgt->Fagkode, QStringLiteral("VAL1234567"));
    QCOMPARE(FagkodeInfo.Fagkode, QStringLiteral("VAL1234567"));
    QCOMPARE(FagkodeInfo.Fagnavn, QStringLiteral("Valgfag"));
    QCOMPARE(FagkodeInfo.Trinn, 8);
    QVERIFY(FagkodeInfo.OK);

    // Closed by the title bar: no code, though the last use chose one.
    Velger lukk([](QDialog& d) { d.reject(); });
    QVERIFY(!TFRM_OppslagFagkode::Velg(false, false));
    QVERIFY(!FagkodeInfo.OK);
}

// ---- Subject teachers ---------------------------------------------------------------------------

namespace {

// Class 1A of year 1 with subjects Norsk and Matte (primary school) and a VO subject; staff in
// Norwegian order Berg, Dahl, Zahl, Ødegård, Åsen, and Lund who left. Dahl teaches Norsk in
// 2A and in last year's 1A.
struct Faglererklasse {
    explicit Faglererklasse(ServerKind kind) : inn(kind) {
        Database& db = inn.db();
        tomFag(db);
        norsk = leggInnFag(db, "Norsk", "GR", 1);
        matte = leggInnFag(db, "Matte", "GR", 2);
        leggInnFag(db, "VO-fag", "VO", 3);
        for (const char* navn : {"1A", "2A"})
            db.exec(QStringLiteral("INSERT INTO Klasse (SkoleAr, KlasseNavn, KlasseTrinn, SkoleId, "
                                   "Læreplan) VALUES (?, ?, 1, 1, 'LK06')"),
                    {kAar, QString::fromUtf8(navn)});
        a = db.scalar(QStringLiteral("SELECT Id FROM Klasse WHERE KlasseNavn = '1A'")).toLongLong();
        b = db.scalar(QStringLiteral("SELECT Id FROM Klasse WHERE KlasseNavn = '2A'")).toLongLong();
        db.exec(QStringLiteral("DELETE FROM Lerer WHERE Id <> 1"));
        db.exec(QStringLiteral("UPDATE Lerer SET Sluttet = TRUE WHERE Id = 1"));
        for (const char* navn : {"Åsen", "Dahl", "Ødegård", "Berg", "Zahl"})
            lerere[QString::fromUtf8(navn)] =
                nyRad(db,
                      QStringLiteral("INSERT INTO Lerer (Etternavn, Fornavn, SkoleId, Sluttet) "
                                     "VALUES (?, 'F', 1, FALSE)"),
                      {QString::fromUtf8(navn)});
        lerere[QStringLiteral("Lund")] =
            nyRad(db,
                  QStringLiteral("INSERT INTO Lerer (Etternavn, Fornavn, SkoleId, Sluttet) "
                                 "VALUES ('Lund', 'F', 1, TRUE)"),
                  {});
        const QString lererAr = QStringLiteral("INSERT INTO LererAr (SkoleAr, KlasseId, FagId, "
                                               "LererId, SkoleId) VALUES (?, ?, ?, ?, 1)");
        db.exec(lererAr, {kAar, b, norsk, lerere.value(QStringLiteral("Dahl"))});
        db.exec(lererAr,
                {QStringLiteral("2009-2010"), a, norsk, lerere.value(QStringLiteral("Dahl"))});
        inn.loggPaa();
        AktivKlasseId = int(a);
        AktivtTrinn = 1;
        AktivtSkoleAr = kAar;
        AktivSkoleType = QStringLiteral("GR");
    }
    // The teachers of the subject in class 1A this year.
    QStringList lagret(qint64 fag) {
        QSqlQuery q = inn.db().exec(
            QStringLiteral("SELECT Lerer.Etternavn FROM LererAr JOIN Lerer ON Lerer.Id = "
                           "LererAr.LererId WHERE LererAr.SkoleAr = ? AND LererAr.KlasseId = ? "
                           "AND LererAr.FagId = ? AND LererAr.SkoleId = 1 ORDER BY LererAr.Id"),
            {kAar, a, fag});
        QStringList ut;
        while (q.next())
            ut << q.value(0).toString();
        return ut;
    }
    int alleLererAr() {
        return inn.db().scalar(QStringLiteral("SELECT COUNT(*) FROM LererAr")).toInt();
    }
    Innlogget inn;
    qint64 norsk = 0, matte = 0, a = 0, b = 0;
    QHash<QString, qint64> lerere;
};

QStringList ticked(const Dataset& ds) {
    QStringList ut;
    for (int rad = 0; rad < ds.rowCount(); ++rad)
        if (ds.valueAt(rad, QStringLiteral("TaMed")).toBool())
            ut << ds.valueAt(rad, QStringLiteral("Lerer")).toString().section(u',', 0, 0);
    return ut;
}

void tast(TFRM_OppslagFaglerer& f, Qt::Key key, Qt::KeyboardModifiers mod = {},
          const QString& tekst = {}) {
    QTest::sendKeyEvent(QTest::Click, f.dbgListe->table(), key, tekst, mod);
}

bool gaaTilLerer(TFRM_OppslagFaglerer& f, const char* navn) {
    for (int rad = 0; rad < f.memLerer.rowCount(); ++rad)
        if (f.memLerer.valueAt(rad, QStringLiteral("Lerer"))
                .toString()
                .startsWith(QString::fromUtf8(navn)))
            return f.memLerer.setCurrentRow(rad);
    return false;
}

} // namespace

void TestFRMOppslagFag::faglerere_data() {
    TestDb::addEngineRows();
}

void TestFRMOppslagFag::faglerere() {
    QFETCH_ENGINE(engine);
    Faglererklasse k(engine);
    const OppslagslisterIBruk lister;
    const int andre = k.alleLererAr();
    Velger velger([&](QDialog&) {
        TFRM_OppslagFaglerer& f = *FRM_OppslagFaglerer;
        QCOMPARE(f.cbFag->currentText(), QStringLiteral("Norsk"));
        QCOMPARE(f.cbFag->count(), 3); // from 2008-2009 the subjects of every school type
        QVERIFY(f.infoBM->isVisibleTo(&f) && !f.infoNN->isVisibleTo(&f));
        QCOMPARE(f.windowTitle(), QStringLiteral("Fagnavn/lærer"));
        // Ticks by Space; the ticks are written when the subject changes.
        QVERIFY(gaaTilLerer(f, "Dahl"));
        tast(f, Qt::Key_Space);
        QVERIFY(gaaTilLerer(f, "Berg"));
        tast(f, Qt::Key_Space);
        tast(f, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(f.cbFag->currentText(), QStringLiteral("Matte"));
        QCOMPARE(k.lagret(k.norsk), QStringList({"Berg", "Dahl"}));
        QCOMPARE(ticked(f.memLerer), QStringList());
        QVERIFY(f.memLerer.text(QStringLiteral("Lerer")).startsWith(u"Berg"));
        tast(f, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(f.cbFag->currentText(), QStringLiteral("Norsk"));
        QCOMPARE(ticked(f.memLerer), QStringList({"Berg", "Dahl"}));
        tast(f, Qt::Key_PageUp, Qt::ControlModifier); // no subject before the first
        QCOMPARE(f.cbFag->currentText(), QStringLiteral("Norsk"));
        // Unticked: only this class's, year's and subject's row goes, at "OK".
        QVERIFY(gaaTilLerer(f, "Dahl"));
        tast(f, Qt::Key_Space);
        f.btnOK->click();
    });
    QCOMPARE(TFRM_OppslagFaglerer::Velg(int(k.norsk), false), std::optional<int>(int(k.norsk)));
    QCOMPARE(velger.meldinger, QStringList());
    QCOMPARE(k.lagret(k.norsk), QStringList({"Berg"}));
    QCOMPARE(k.alleLererAr(), andre + 1);

    // The list is kept; a later show starts on the subject asked for, in Nynorsk too.
    QPointer<TFRM_OppslagFaglerer> forste = FRM_OppslagFaglerer;
    AktivMalform = QStringLiteral("NN");
    Velger igjen([&](QDialog&) {
        TFRM_OppslagFaglerer& f = *FRM_OppslagFaglerer;
        QCOMPARE(f.cbFag->currentText(), QStringLiteral("Matte"));
        QCOMPARE(f.windowTitle(), QStringLiteral("Fagnamn/lærar"));
        QVERIFY(f.infoNN->isVisibleTo(&f) && !f.infoBM->isVisibleTo(&f));
        static_cast<QDialog&>(f).reject();
    });
    TFRM_OppslagFaglerer::Velg(int(k.matte), false);
    QCOMPARE(FRM_OppslagFaglerer.data(), forste.data());
}

void TestFRMOppslagFag::faglererTaster() {
    Faglererklasse k(ServerKind::Local);
    const OppslagslisterIBruk lister;
    Velger velger([&](QDialog&) {
        TFRM_OppslagFaglerer& f = *FRM_OppslagFaglerer;
        // Norwegian order: Å after Ø, so "Å" lands on Åsen; a letter after every name on the
        // last row.
        tast(f, Qt::Key_Aring, {}, QStringLiteral("å"));
        QVERIFY(f.memLerer.text(QStringLiteral("Lerer")).startsWith(u"Åsen"));
        tast(f, Qt::Key_D, {}, QStringLiteral("d"));
        QVERIFY(f.memLerer.text(QStringLiteral("Lerer")).startsWith(u"Dahl"));
        tast(f, Qt::Key_E, {}, QStringLiteral("e"));
        QVERIFY(f.memLerer.text(QStringLiteral("Lerer")).startsWith(u"Zahl"));

        // "Vis de som har sluttet" rebuilds from the stored rows: an unsaved tick is lost.
        tast(f, Qt::Key_Space);
        f.chkVisSlutta->click();
        QCOMPARE(ticked(f.memLerer), QStringList());
        QCOMPARE(f.memLerer.rowCount(), 7);
        f.chkVisSlutta->click();
        QCOMPARE(f.memLerer.rowCount(), 5);
        f.btnOK->click();
    });
    TFRM_OppslagFaglerer::Velg(int(k.norsk), false);
    QCOMPARE(k.lagret(k.norsk), QStringList());
}

void TestFRMOppslagFag::fagFoerFellesAar() {
    Faglererklasse k(ServerKind::Local);
    const OppslagslisterIBruk lister;
    AktivtSkoleAr = QStringLiteral("2007-2008");
    QStringList fag;
    Velger velger([&](QDialog&) {
        TFRM_OppslagFaglerer& f = *FRM_OppslagFaglerer;
        for (int i = 0; i < f.cbFag->count(); ++i)
            fag << f.cbFag->itemText(i);
        f.btnOK->click();
    });
    TFRM_OppslagFaglerer::Velg(int(k.norsk), false);
    QCOMPARE(fag, QStringList({"Norsk", "Matte"}));
    AktivSkoleType = QStringLiteral("VO");
    fag.clear();
    TFRM_OppslagFaglerer::Velg(int(k.norsk), false);
    QCOMPARE(fag, QStringList({"VO-fag"}));
}
