#include "TestVelgere.h"

#include "TestInnlogging.h"
#include "TestMain.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "reports/FRMUtskrifter.h"
#include "reports/Oppslagsboks.h"
#include "reports/Registrering.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

SKOLE_TEST(TestVelgere);

using TestInnlogging::Innlogget;

namespace {

const QString kAr = QStringLiteral("2010-2011");

// Rows of the current school and year, with decoys of another school and another year.
struct Data {
    Database& db;

    int id(const QString& sql, const QVariantList& verdier) {
        return db.scalar(sql + QStringLiteral(" RETURNING Id"), verdier).toInt();
    }
    int klasse(const QString& navn, int trinn, int skole = 1, const QString& ar = kAr) {
        return id(QStringLiteral("INSERT INTO Klasse (SkoleId, SkoleAr, KlasseTrinn, KlasseNavn) "
                                 "VALUES (?, ?, ?, ?)"),
                  {skole, ar, trinn, navn});
    }
    int elev(int klasseId, const QString& etternavn, const QVariant& sluttet = QVariant()) {
        const int elevId = id(QStringLiteral("INSERT INTO Elev (Etternavn, Fornavn) VALUES (?, ?)"),
                              {etternavn, QStringLiteral("A")});
        return id(QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Sluttet, "
                                 "SkoleId) VALUES (?, ?, ?, ?, 1)"),
                  {elevId, kAr, klasseId, sluttet});
    }
    void karakter(int elevArId, int karakterId, const QString& verdi) {
        id(QStringLiteral("INSERT INTO ElevKarakter (ElevArId, KarakterId, Karakter, Termin) "
                          "VALUES (?, ?, ?, 'H')"),
           {elevArId, karakterId, verdi});
    }
    int gruppe(const QString& navn, int skole = 1, const QString& ar = kAr) {
        return id(QStringLiteral("INSERT INTO Gruppe (SkoleId, SkoleAr, Navn) VALUES (?, ?, ?)"),
                  {skole, ar, navn});
    }
    int lerer(const QString& etternavn, const QString& kode, int skole = 1) {
        return id(QStringLiteral("INSERT INTO Lerer (Etternavn, Fornavn, Kode, SkoleId) VALUES "
                                 "(?, 'Kari', ?, ?)"),
                  {etternavn, kode, skole});
    }
    void kontakt(int lererId, int klasseId, const QString& ar = kAr) {
        id(QStringLiteral("INSERT INTO KontaktLerer (SkoleAr, KlasseId, LererId, SkoleId) VALUES "
                          "(?, ?, ?, 1)"),
           {ar, klasseId, lererId});
    }
    void eksamen(const QString& navn, bool digital, int skole = 1, const QString& ar = kAr) {
        id(QStringLiteral("INSERT INTO Eksamen (SkoleId, SkoleAr, Navn, Digital) VALUES (?, ?, "
                          "?, ?)"),
           {skole, ar, navn, digital});
    }
};

TFRM_Utskrifter& vist(Innlogget& inn) {
    inn.loggPaa();
    RegistrerRapporter();
    inn.hovedvindu().VisSkjemaTag(0);
    TFRM_Utskrifter* dialog = FRM_Utskrifter();
    Q_ASSERT(dialog);
    return *dialog;
}

QComboBox* combo(TFRM_Utskrifter& d, const char* navn) {
    auto* c = d.findChild<QComboBox*>(QString::fromUtf8(navn));
    Q_ASSERT(c);
    return c;
}

QStringList tekster(const QComboBox* c) {
    QStringList ut;
    for (int i = 0; i < c->count(); ++i)
        ut << c->itemText(i);
    return ut;
}

void velgTekst(QComboBox* c, const QString& tekst) {
    c->setCurrentIndex(c->findText(tekst));
}

QStringList klasser(const Dataset& ds) {
    QStringList ut;
    for (int i = 0; i < ds.rowCount(); ++i)
        ut << ds.valueAt(i, QStringLiteral("KlasseNavn")).toString();
    return ut;
}

} // namespace

void TestVelgere::cleanup() {
    NullstillGlobaleData();
}

void TestVelgere::klasserAvSkoleOgAr_data() {
    TestDb::addEngineRows();
}

void TestVelgere::klasserAvSkoleOgAr() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    Data d{inn.db()};
    d.klasse(QStringLiteral("10B"), 10);
    d.klasse(QStringLiteral("9A"), 9);
    d.klasse(QStringLiteral("10A"), 10);
    d.klasse(QStringLiteral("8X"), 8, 2);
    d.klasse(QStringLiteral("8Y"), 8, 1, QStringLiteral("2009-2010"));
    TFRM_Utskrifter& dialog = vist(inn);
    const QStringList alle{QStringLiteral("<Alle>"), QStringLiteral("9A"), QStringLiteral("10A"),
                           QStringLiteral("10B")};
    QCOMPARE(tekster(combo(dialog, "cbVelgKlasse8")), alle);
    QCOMPARE(combo(dialog, "cbVelgKlasse8")->currentIndex(), 0);
    // Filled with every class at the show though their level combos say otherwise.
    QCOMPARE(tekster(combo(dialog, "cbVelgKlasse17")), alle);
    // The level combo of this pair starts at "10".
    QCOMPARE(tekster(combo(dialog, "cbVelgKlasse")),
             (QStringList{QStringLiteral("<Alle>"), QStringLiteral("10A"), QStringLiteral("10B")}));
    QCOMPARE(klasser(dialog.sqlKlasse), alle.mid(1));
}

void TestVelgere::trinnFiltrererKlasseOgValg_data() {
    TestDb::addEngineRows();
}

void TestVelgere::trinnFiltrererKlasseOgValg() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    Data d{inn.db()};
    const int k10 = d.klasse(QStringLiteral("10A"), 10);
    const int k9 = d.klasse(QStringLiteral("9A"), 9);
    d.klasse(QStringLiteral("9B"), 9);
    const int annen = d.klasse(QStringLiteral("9Z"), 9, 1, QStringLiteral("2009-2010"));
    d.karakter(d.elev(k10, QStringLiteral("Tiende")), 47, QStringLiteral("Tysk"));
    d.karakter(d.elev(k9, QStringLiteral("Niende")), 47, QStringLiteral("Fransk"));
    d.karakter(d.elev(k9, QStringLiteral("Niende2")), 47, QStringLiteral("Fransk"));
    d.karakter(d.elev(k9, QStringLiteral("Niende3")), 101, QStringLiteral("Spansk"));
    d.karakter(d.elev(annen, QStringLiteral("Gammel")), 47, QStringLiteral("Latin"));
    TFRM_Utskrifter& dialog = vist(inn);
    QComboBox* trinn = combo(dialog, "cbVelgKlasseTrinn2");
    QComboBox* klasse = combo(dialog, "cbVelgKlasse");
    QComboBox* valg = combo(dialog, "cbVelgTilvalgsfag");
    QCOMPARE(tekster(valg), (QStringList{QStringLiteral("<Alle>"), QStringLiteral("Tysk")}));
    velgTekst(trinn, QStringLiteral("<Alle>"));
    velgTekst(klasse, QStringLiteral("9B"));
    velgTekst(valg, QStringLiteral("Fransk"));
    velgTekst(trinn, QStringLiteral("9"));
    QCOMPARE(tekster(klasse),
             (QStringList{QStringLiteral("<Alle>"), QStringLiteral("9A"), QStringLiteral("9B")}));
    QCOMPARE(klasse->currentText(), QStringLiteral("9B"));
    QCOMPARE(tekster(valg), (QStringList{QStringLiteral("<Alle>"), QStringLiteral("Fransk")}));
    QCOMPARE(valg->currentText(), QStringLiteral("Fransk"));
    // A class of another level is not kept: the first item is chosen.
    velgTekst(trinn, QStringLiteral("10"));
    QCOMPARE(klasse->currentText(), QStringLiteral("<Alle>"));
    // A pair filled with every class at the show is filtered once its level changes.
    velgTekst(combo(dialog, "cbVelgKlassetrinn10"), QStringLiteral("9"));
    QCOMPARE(tekster(combo(dialog, "cbVelgKlasse11")),
             (QStringList{QStringLiteral("<Alle>"), QStringLiteral("9A"), QStringLiteral("9B")}));
    QCOMPARE(tekster(combo(dialog, "cbVelgFremmedsprak")),
             (QStringList{QStringLiteral("<Alle>"), QStringLiteral("Spansk")}));
}

void TestVelgere::grupperFolgerSkolen_data() {
    TestDb::addEngineRows();
}

void TestVelgere::grupperFolgerSkolen() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    Data d{inn.db()};
    d.gruppe(QStringLiteral("Kor"));
    d.gruppe(QStringLiteral("Band"));
    d.gruppe(QStringLiteral("Gammel"), 1, QStringLiteral("2009-2010"));
    d.gruppe(QStringLiteral("Sjakk"), 2);
    TFRM_Utskrifter& dialog = vist(inn);
    QCOMPARE(tekster(combo(dialog, "cbVelgGruppe")),
             (QStringList{QStringLiteral("Band"), QStringLiteral("Kor")}));
    QCOMPARE(
        tekster(combo(dialog, "cbVelgGruppeForesatt")),
        (QStringList{QStringLiteral("<Alle>"), QStringLiteral("Band"), QStringLiteral("Kor")}));
    BrukerTilgang.SkoleId = 2;
    dialog.FormShow();
    for (const char* navn : {"cbVelgGruppe6", "cbVelgGruppe2", "cbVelgGruppe8"})
        QCOMPARE(tekster(combo(dialog, navn)).last(), QStringLiteral("Sjakk"));
    QCOMPARE(combo(dialog, "cbVelgGruppe")->count(), 1);
}

void TestVelgere::gsiSkoleboksNavnerSkolen_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<int>("brukersSkole");
    QTest::addColumn<QString>("navn");
    TestDb::addEngineCases([](const TestDb::EngineRow& row) {
        row("bundet til en skole") << 2 << QStringLiteral("Nordby skole");
        row("alle skoler") << 0 << QStringLiteral("< alle >");
    });
}

// The school box of the statistics file names the school (or every school) the file will
// hold: the user's own school, "< alle >" for a user bound to none.
void TestVelgere::gsiSkoleboksNavnerSkolen() {
    QFETCH_ENGINE(engine);
    QFETCH(int, brukersSkole);
    QFETCH(QString, navn);
    Innlogget inn(engine);
    inn.db().exec(QStringLiteral("INSERT INTO Skole (Id, SkoleNavn, SkoleNavnNytt, Malform) "
                                 "VALUES (2, 'Nordby', 'Nordby skole', 'BM')"));
    TFRM_Utskrifter& dialog = vist(inn);
    BrukerTilgang.SkoleId = brukersSkole;
    dialog.FormShow();
    QComboBox* boks = combo(dialog, "dcmbGSIVelgSkole");
    QCOMPARE(boks->currentText(), navn);
    QCOMPARE(qobject_cast<TOppslagsboks*>(boks)->keyValue().toInt(), brukersSkole);
}

void TestVelgere::ansattKodeKontaktlererOgEksamen_data() {
    TestDb::addEngineRows();
}

void TestVelgere::ansattKodeKontaktlererOgEksamen() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    Data d{inn.db()};
    const int a = d.lerer(QStringLiteral("Berg  "), QStringLiteral("LÆR"));
    d.lerer(QStringLiteral("Dal"), QStringLiteral("ADM"));
    d.lerer(QStringLiteral("Ekstra"), QStringLiteral("LÆR"));
    d.lerer(QStringLiteral("Borte"), QStringLiteral("ZZZ"), 2);
    d.kontakt(a, d.klasse(QStringLiteral("10A"), 10));
    d.kontakt(a, d.klasse(QStringLiteral("10B"), 10));
    d.kontakt(a, d.klasse(QStringLiteral("10C"), 10), QStringLiteral("2009-2010"));
    d.eksamen(QStringLiteral("Norsk"), true);
    d.eksamen(QStringLiteral("Engelsk"), true);
    d.eksamen(QStringLiteral("Papir"), false);
    d.eksamen(QStringLiteral("Fjorår"), true, 1, QStringLiteral("2009-2010"));
    TFRM_Utskrifter& dialog = vist(inn);
    const QStringList koder = tekster(combo(dialog, "cbPersonalAnsattKode"));
    QCOMPARE(koder.first(), QStringLiteral("<Alle>"));
    QVERIFY(koder.contains(QStringLiteral("ADM")));
    QCOMPARE(koder.count(QStringLiteral("LÆR")), 1);
    QVERIFY(!koder.contains(QStringLiteral("ZZZ")));
    QVERIFY(koder.indexOf(QStringLiteral("ADM")) < koder.indexOf(QStringLiteral("LÆR")));
    QCOMPARE(tekster(combo(dialog, "cbKontaktlererNavn")),
             (QStringList{QStringLiteral("<Alle>"), QStringLiteral("Berg,Kari"),
                          QStringLiteral("Berg,Kari")}));
    QComboBox* eksamen = combo(dialog, "cbVelgEksamen");
    QCOMPARE(tekster(eksamen), (QStringList{QStringLiteral("Engelsk"), QStringLiteral("Norsk")}));
    eksamen->setCurrentIndex(1);
    dialog.FormShow();
    QCOMPARE(eksamen->currentText(), QStringLiteral("Norsk"));
    // The first item is not remembered: a new exam sorted before it becomes the chosen one.
    eksamen->setCurrentIndex(0);
    d.eksamen(QStringLiteral("Biologi"), true);
    dialog.FormShow();
    QCOMPARE(eksamen->currentText(), QStringLiteral("Biologi"));
}

void TestVelgere::sidebytteBegrenserKlasser_data() {
    TestDb::addEngineRows();
}

void TestVelgere::sidebytteBegrenserKlasser() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    Data d{inn.db()};
    const int k9 = d.klasse(QStringLiteral("9A"), 9);
    d.klasse(QStringLiteral("10A"), 10);
    TFRM_Utskrifter& dialog = vist(inn);
    auto* oppslag = dialog.findChild<TOppslagsboks*>(QStringLiteral("VelgKlasse4"));
    dialog.VisSide(QStringLiteral("Klasseliste"));
    oppslag->setKeyValue(k9);
    dialog.VisSide(QStringLiteral("Vitnemal"));
    QCOMPARE(klasser(dialog.sqlKlasse), QStringList{QStringLiteral("10A")});
    QCOMPARE(oppslag->currentText(), QStringLiteral("10A"));
    dialog.VisSide(QStringLiteral("Klasseliste"));
    QCOMPARE(klasser(dialog.sqlKlasse), (QStringList{QStringLiteral("9A"), QStringLiteral("10A")}));
    QCOMPARE(oppslag->currentText(), QStringLiteral("10A"));
}

void TestVelgere::fravaerEtterTermin_data() {
    QTest::addColumn<QString>("termin");
    QTest::addColumn<bool>("var");
    QTest::newRow("autumn") << "H" << false;
    QTest::newRow("spring") << "V" << true;
}

void TestVelgere::fravaerEtterTermin() {
    QFETCH(QString, termin);
    QFETCH(bool, var);
    Innlogget inn(ServerKind::Local);
    Data{inn.db()}.klasse(QStringLiteral("10A"), 10);
    TFRM_Utskrifter& dialog = vist(inn);
    AktivTermin = termin;
    auto* fraverV = dialog.findChild<QCheckBox*>(QStringLiteral("chkFraverV"));
    fraverV->setChecked(!var);
    dialog.VisSide(QStringLiteral("Karakterutskrift"));
    QCOMPARE(fraverV->isChecked(), var);
    QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("chkFraverH"))->isChecked());
    QCOMPARE(dialog.findChild<TOppslagsboks*>(QStringLiteral("VelgKlasse7"))->currentText(),
             QStringLiteral("10A"));
}

void TestVelgere::enkeltElevFolgerKlassen_data() {
    TestDb::addEngineRows();
}

void TestVelgere::enkeltElevFolgerKlassen() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    Data d{inn.db()};
    const int ka = d.klasse(QStringLiteral("10A"), 10);
    const int kb = d.klasse(QStringLiteral("10B"), 10);
    d.elev(ka, QStringLiteral("Ås"));
    d.elev(ka, QStringLiteral("Berg"));
    d.elev(ka, QStringLiteral("Aker"), true);
    d.elev(kb, QStringLiteral("Dahl"));
    TFRM_Utskrifter& dialog = vist(inn);
    dialog.VisSide(QStringLiteral("ElevData"));
    auto* boks = dialog.findChild<QCheckBox*>(QStringLiteral("chkEnkeltElev2"));
    auto* elev = dialog.findChild<TOppslagsboks*>(QStringLiteral("VelgElev2"));
    auto* klasse = dialog.findChild<TOppslagsboks*>(QStringLiteral("VelgKlasse5"));
    klasse->setKeyValue(ka);
    QVERIFY(!elev->isEnabled());
    boks->click();
    QVERIFY(elev->isEnabled());
    QCOMPARE(tekster(elev), (QStringList{QStringLiteral("Berg, A"), QStringLiteral("Ås, A")}));
    QCOMPARE(elev->currentText(), QStringLiteral("Berg, A"));
    elev->setCurrentIndex(1);
    // A page change keeps the chosen pupil of the class.
    dialog.VisSide(QStringLiteral("Klasseliste"));
    dialog.VisSide(QStringLiteral("ElevData"));
    QCOMPARE(elev->currentText(), QStringLiteral("Ås, A"));
    klasse->setKeyValue(kb);
    emit klasse->activated(klasse->currentIndex());
    QCOMPARE(elev->currentText(), QStringLiteral("Dahl, A"));
    boks->click();
    QVERIFY(!elev->isEnabled());
    QVERIFY(elev->keyValue().isNull());
}

// The diploma page reads its pupil list again when "Kun en elev" is ticked.
void TestVelgere::enkeltElevPaVitnemalLeserListenPaNytt() {
    Innlogget inn(ServerKind::Local);
    Data d{inn.db()};
    const int ka = d.klasse(QStringLiteral("10A"), 10);
    d.elev(ka, QStringLiteral("Berg"));
    TFRM_Utskrifter& dialog = vist(inn);
    dialog.VisSide(QStringLiteral("Vitnemal"));
    dialog.findChild<TOppslagsboks*>(QStringLiteral("VelgKlasse"))->setKeyValue(ka);
    d.elev(ka, QStringLiteral("Andersen"));
    dialog.findChild<QCheckBox*>(QStringLiteral("chkEnkeltElev"))->click();
    auto* elev = dialog.findChild<TOppslagsboks*>(QStringLiteral("VelgElev"));
    QCOMPARE(tekster(elev),
             (QStringList{QStringLiteral("Andersen, A"), QStringLiteral("Berg, A")}));
    QCOMPARE(elev->currentText(), QStringLiteral("Andersen, A"));
}

void TestVelgere::nynorskOgTilbake() {
    Innlogget inn(ServerKind::Local);
    TFRM_Utskrifter& dialog = vist(inn);
    auto tekst = [&](const char* navn) {
        QObject* o = dialog.findChild<QObject*>(QString::fromUtf8(navn));
        return o ? o->property("text").toString() : QString();
    };
    auto* underskrift = combo(dialog, "cbUnderskrift");
    auto* adresse = combo(dialog, "cbEtikettForesatt1Adresse");
    adresse->setCurrentIndex(2);
    AktivMalform = QStringLiteral("NN");
    dialog.FormShow();
    QCOMPARE(dialog.PCUtvalg->tabText(0), QStringLiteral("Utval"));
    QCOMPARE(dialog.PCUtvalg->tabText(1), QStringLiteral("Førehandsvising"));
    QCOMPARE(tekst("chkEnkeltElev3"), QStringLiteral("Berre ein elev"));
    QCOMPARE(tekst("chkFraverH"), QStringLiteral("Fråvær haust"));
    QCOMPARE(tekst("lblAnsattKode"), QStringLiteral("Tilsettkode:"));
    QCOMPARE(tekst("chkVisAlleSkolear"), QStringLiteral("Vis elevar frå alle skoleår"));
    QCOMPARE(combo(dialog, "cbVelgSortering8")->itemText(0), QStringLiteral("Namn"));
    QCOMPARE(adresse->currentText(), QStringLiteral("Føresette si adr."));
    QCOMPARE(tekster(underskrift),
             (QStringList{QStringLiteral("Føresatte"), QStringLiteral("Elev")}));
    QCOMPARE(dialog.findChild<QPlainTextEdit*>(QStringLiteral("memoBunntekst"))->toPlainText(),
             QStringLiteral("Det er 10 dagars klagefrist på avsluttande fag, frå og med den dagen "
                            "karakteren er gjort kjend for elevane."));
    QVERIFY(tekst("lblRetningslinjerVitnemal")
                .startsWith(QStringLiteral("(Sjå retningsliner for føring av vitnemål på ")));
    // The user's choice survives a show without a written-form change.
    underskrift->setCurrentIndex(1);
    dialog.FormShow();
    QCOMPARE(underskrift->currentIndex(), 1);
    AktivMalform = QStringLiteral("BM");
    dialog.FormShow();
    QCOMPARE(dialog.PCUtvalg->tabText(0), QStringLiteral("Utvalg"));
    QCOMPARE(tekst("chkEnkeltElev3"), QStringLiteral("Kun en elev"));
    QCOMPARE(tekst("lblAnsattKode"), QStringLiteral("Ansattkode:"));
    QCOMPARE(adresse->currentText(), QStringLiteral("Foresatte sin adr."));
    QCOMPARE(underskrift->currentText(), QStringLiteral("Foresatte"));
    QVERIFY(tekst("lblRetningslinjerVitnemal")
                .startsWith(QStringLiteral("(Se retningslinjer for føring av vitnemål på ")));
}

void TestVelgere::smaaHandlere() {
    Innlogget inn(ServerKind::Local);
    TFRM_Utskrifter& dialog = vist(inn);
    auto* f1 = dialog.findChild<QCheckBox*>(QStringLiteral("chkVisForesatt1"));
    auto* f2 = dialog.findChild<QCheckBox*>(QStringLiteral("chkVisForesatt2"));
    f2->click();
    QVERIFY(!f2->isChecked());
    f1->click();
    QVERIFY(!f1->isChecked());
    QVERIFY(f2->isChecked());
    dialog.findChild<QLineEdit*>(QStringLiteral("txtForTekst"))->setText(QStringLiteral("Til "));
    dialog.findChild<QLineEdit*>(QStringLiteral("txtEtterTekst"))->setText(QStringLiteral("!"));
    QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblEtikettEksempel"))->text(),
             QStringLiteral("Til Ola Normann!"));
    auto* alleAr = dialog.findChild<QCheckBox*>(QStringLiteral("chkVisAlleSkolear"));
    alleAr->setChecked(true);
    QVERIFY(!combo(dialog, "cbVelgKlasse16")->isEnabled());
    alleAr->setChecked(false);
    QVERIFY(combo(dialog, "cbVelgKlasse16")->isEnabled());
}
