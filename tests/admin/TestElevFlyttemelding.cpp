#include "TestElevFlyttemelding.h"

#include "ElevkortFixtur.h"

#include "TestDb.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/Registrering.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Oppslag.h"
#include "core/shared/UDataDef.h"
#include "platform/grid/GridView.h"
#include "pupils/FRMElevFlyttemelding.h"
#include "pupils/RegistrerOppslag.h"
#include "pupils/Registrering.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

SKOLE_TEST(TestElevFlyttemelding);

using namespace ElevkortFixtur;

namespace {

const QString kSkjema = QStringLiteral("FRM_ElevFlyttemelding");

qint64 leggInnMelding(Database& db, qint64 elevAr, const QVariant& nySkole,
                      const QVariant& nyKommune = QStringLiteral("Voss")) {
    return db.insertReturningId(
        QStringLiteral("INSERT INTO ElevFlyttemelding (ElevArId, NySkole, NyKommune, FlytteDato, "
                       "SkoleId) VALUES (?, ?, ?, ?, 1) RETURNING Id"),
        {elevAr, nySkole, nyKommune, QDate(2011, 3, 1)});
}

int antallMeldinger(Database& db) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ElevFlyttemelding")).toInt();
}

TFRM_ElevFlyttemelding& skjema() {
    return *FRM_ElevFlyttemelding;
}

QLineEdit* felt(const char* navn) {
    return skjema().findChild<QLineEdit*>(QString::fromUtf8(navn));
}

// Types into a field of the notice form and leaves it.
void skriv(const char* navn, const QString& tekst) {
    QLineEdit* e = felt(navn);
    e->setText(tekst);
    QFocusEvent ut(QEvent::FocusOut);
    QApplication::sendEvent(e, &ut);
}

QPushButton* knapp(Kort& k, const char* navn) {
    return k.kort->findChild<QPushButton*>(QString::fromUtf8(navn));
}

// The card on the notice page of Ola Nordmann (born 01.02.2004, personal number 12345).
void visMeldinger(Kort& k) {
    k.db().exec(QStringLiteral("UPDATE Elev SET Født = ?, PersonNr = '12345' WHERE Id = ?"),
                {QDate(2004, 2, 1), k.elevId(k.nordmann)});
    k.vis(k.nordmann);
    k.kort->Sider->setCurrentIndex(TFRM_ElevKartotek::Flyttemelding);
}

QStringList skoleArListe(const Dataset& ds) {
    QStringList ut;
    for (int rad = 0; rad < ds.rowCount(); ++rad)
        ut << ds.valueAt(rad, QStringLiteral("SkoleAr")).toString() + u' ' +
                  ds.valueAt(rad, QStringLiteral("KlasseNavn")).toString() + u' ' +
                  ds.valueAt(rad, QStringLiteral("NySkoleKommune")).toString();
    return ut;
}

} // namespace

void TestElevFlyttemelding::initTestCase() {
    RegistrerElever();
    RegistrerAdministrasjon();
    RegistrerElever();
}

void TestElevFlyttemelding::cleanup() {
    AktivMalform = QStringLiteral("BM");
    NullstillOppslag();
    RegistrerElever();
}

void TestElevFlyttemelding::nyMelding_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<bool>("fraListe");
    TestDb::addEngineCases([&](const TestDb::EngineRow& rad) {
        rad("pupil list") << true;
        rad("card") << false;
    });
}

// "Lag flyttemelding .." on the pupil list and "Ny" on the card open the form modally on a new
// notice of the chosen pupil year, with its pupil shown; OK stores it and the card lists it.
void TestElevFlyttemelding::nyMelding() {
    QFETCH_ENGINE(engine);
    QFETCH(bool, fraListe);
    Kort k(engine);
    visMeldinger(k);
    QStringList sett;
    Meldingssvar svar([&](const Dialogs::Question& q) {
        if (q.text != kSkjema)
            return 1;
        const Dataset& m = skjema().sqlElevFlyttemelding;
        sett << QString::number(int(m.state())) << m.text(QStringLiteral("ElevArId"))
             << m.text(QStringLiteral("NySkole")) << m.text(QStringLiteral("NyKommune"))
             << m.text(QStringLiteral("SkoleId"))
             << QString::number(m.asDate(QStringLiteral("FlytteDato")) == QDate::currentDate());
        for (const char* navn : {"dtxtNavn", "dtxtFodselsDato", "dtxtPersonNr", "dtxtMalform"})
            sett << felt(navn)->text();
        skriv("dtxtNySkole", QStringLiteral("Bergen skole"));
        skjema().btnOK->click();
        return skjema().result();
    });
    if (fraListe)
        k.d.skjema->findChild<QAction*>(QStringLiteral("mnuLagFlytteMelding"))->trigger();
    else
        knapp(k, "K_Ny_Flyttemelding")->click();
    QCOMPARE(svar.dialoger(), QStringList{kSkjema});
    QCOMPARE(sett, (QStringList{QString::number(int(Dataset::State::Insert)),
                                QString::number(k.nordmann), "<Ny skole>", "<Ny kommune>", "1", "1",
                                "Ola Nordmann", "01.02.2004", "12345", "NN"}));
    QCOMPARE(antallMeldinger(k.db()), 1);
    QCOMPARE(k.db().scalar(QStringLiteral("SELECT ElevArId FROM ElevFlyttemelding")).toLongLong(),
             k.nordmann);
    QCOMPARE(skoleArListe(k.kort->sqlElevFlyttemelding),
             QStringList{"2010-2011 1A Bergen skole - <Ny kommune>"});
    QCOMPARE(k.kort->sqlElevFlyttemelding.asDate(QStringLiteral("FlytteDato")),
             QDate::currentDate());
    QVERIFY(!skjema().isVisible());
    k.kort->hide();
}

void TestElevFlyttemelding::avbrytOgSkrivUt_data() {
    TestDb::addEngineRows();
}

// Avbryt drops a new notice whole, even after its fields were left; "Skriv ut .." stores it
// first and prints that id, and the form stays open: a later Avbryt only drops the later edit.
void TestElevFlyttemelding::avbrytOgSkrivUt() {
    QFETCH_ENGINE(engine);
    Kort k(engine);
    visMeldinger(k);
    QList<int> skrevet;
    Oppslag().SkrivFlyttemelding = [&] { skrevet << FlyttemeldingId; };
    bool skrivUt = false;
    int lagretVedUtskrift = -1;
    Meldingssvar svar([&](const Dialogs::Question& q) {
        if (q.text != kSkjema)
            return 1;
        skriv("dtxtNySkole", QStringLiteral("Voss skule"));
        if (skrivUt) {
            skjema().btnSkrivUt->click();
            lagretVedUtskrift = antallMeldinger(k.db());
            skriv("dtxtNyKommune", QStringLiteral("Voss"));
        }
        skjema().btnAvbryt->click();
        return skjema().result();
    });
    knapp(k, "K_Ny_Flyttemelding")->click();
    QCOMPARE(antallMeldinger(k.db()), 0);
    QVERIFY(k.kort->sqlElevFlyttemelding.isEmpty());
    QCOMPARE(skrevet, QList<int>());

    skrivUt = true;
    knapp(k, "K_Ny_Flyttemelding")->click();
    QCOMPARE(lagretVedUtskrift, 1);
    const int id = k.db().scalar(QStringLiteral("SELECT Id FROM ElevFlyttemelding")).toInt();
    QCOMPARE(skrevet, QList<int>{id});
    QCOMPARE(skoleArListe(k.kort->sqlElevFlyttemelding),
             QStringList{"2010-2011 1A Voss skule - <Ny kommune>"});
    QCOMPARE(svar.dialoger().size(), 2);
    k.kort->hide();
}

// "Slett" asks in the school's written form; No keeps the notice, Yes removes it and the list
// follows. Without notices the page's buttons (but "Ny") do nothing.
void TestElevFlyttemelding::slett() {
    Kort k(ServerKind::Local);
    leggInnMelding(k.db(), k.nordmann, QStringLiteral("Nord skole"));
    visMeldinger(k);
    QCOMPARE(k.kort->sqlElevFlyttemelding.rowCount(), 1);
    int svarMed = mrNo;
    Meldingssvar svar([&](const Dialogs::Question&) { return svarMed; });
    knapp(k, "K_Slett_Flyttemelding")->click();
    QCOMPARE(svar.meldinger(), QStringList{"Vil du slette den valgte flyttemeldingen?"});
    QCOMPARE(svar.stilt().constLast().caption, QStringLiteral("Slett flyttemelding"));
    QCOMPARE(antallMeldinger(k.db()), 1);
    QCOMPARE(k.kort->sqlElevFlyttemelding.rowCount(), 1);

    // Changed by another workstation after the list was read: kept, and the user is told.
    TestDb::execElsewhere(k.db(), QStringLiteral("UPDATE ElevFlyttemelding SET NySkole = 'Deres'"));
    svarMed = mrYes;
    knapp(k, "K_Slett_Flyttemelding")->click();
    QCOMPARE(svar.meldinger().constLast(),
             QStringLiteral("Raden er endret eller slettet av en annen bruker. Data leses inn på "
                            "nytt."));
    QCOMPARE(antallMeldinger(k.db()), 1);
    QCOMPARE(k.kort->sqlElevFlyttemelding.rowCount(), 1);
    svarMed = mrNo;

    // Deleted while the form shows it: the form lets go, so no later OK stores a lost row.
    knapp(k, "K_Vis_Flyttemelding")->click();
    skriv("dtxtNySkole", QStringLiteral("Sør skole"));
    AktivMalform = QStringLiteral("NN");
    svarMed = mrYes;
    knapp(k, "K_Slett_Flyttemelding")->click();
    QCOMPARE(svar.meldinger().constLast(),
             QStringLiteral("Vil du slette den valde flyttemeldinga?"));
    QCOMPARE(antallMeldinger(k.db()), 0);
    QVERIFY(k.kort->sqlElevFlyttemelding.isEmpty());
    QVERIFY(!skjema().isVisible());
    QVERIFY(!skjema().sqlElevFlyttemelding.isEditing());

    Oppslag().SkrivFlyttemelding = [] { QFAIL("printed without a notice"); };
    for (const char* navn :
         {"K_Slett_Flyttemelding", "K_Vis_Flyttemelding", "K_Print_Flyttemelding"})
        knapp(k, navn)->click();
    QCOMPARE(svar.stilt().size(), 4);
    QVERIFY(!skjema().isVisible());
    k.kort->hide();
}

void TestElevFlyttemelding::nyesteForst_data() {
    TestDb::addEngineRows();
}

// The notices of every school year of the pupil, newest year first, and no one else's; the new
// school loses its trailing blanks, a missing municipality leaves the school shown.
void TestElevFlyttemelding::nyesteForst() {
    QFETCH_ENGINE(engine);
    Kort k(engine);
    Database& db = k.db();
    const QVariant elev = k.elevId(k.nordmann);
    const auto aar = [&](const char* skoleAr, const char* klasse) {
        leggInnKlasse(db, skoleAr, klasse, 1);
        return db.insertReturningId(
            QStringLiteral("INSERT INTO ElevAr (ElevId, SkoleAr, KlasseId, Nr, Sluttet, SkoleId) "
                           "VALUES (?, ?, (SELECT Id FROM Klasse WHERE SkoleAr = ?), 1, ?, 1) "
                           "RETURNING Id"),
            {elev, QString::fromUtf8(skoleAr), QString::fromUtf8(skoleAr), false});
    };
    const qint64 eldst = aar("2008-2009", "Små");
    const qint64 midt = aar("2009-2010", "Mellom");
    leggInnMelding(db, midt, QStringLiteral("Midt skole  "));
    leggInnMelding(db, k.nordmann, QStringLiteral("Ny skole"), QVariant());
    leggInnMelding(db, eldst, QStringLiteral("Gammel skole"));
    leggInnMelding(db, k.hansen, QStringLiteral("Hansens skole"));
    visMeldinger(k);
    QCOMPARE(skoleArListe(k.kort->sqlElevFlyttemelding),
             (QStringList{"2010-2011 1A Ny skole - ", "2009-2010 Mellom Midt skole - Voss",
                          "2008-2009 Små Gammel skole - Voss"}));
    QCOMPARE(k.kort->DBG_ElevFlyttemeldingView->toolTip(),
             QStringLiteral("Elev: Ola Nordmann, Skoleår: 2010-2011, Klasse: 1A"));
    k.kort->hide();
}

// "Åpne skjema" shows the notice without blocking, in the school's written form, and keeps
// showing its own pupil when the card moves on; the keys move between the fields and OK stores.
void TestElevFlyttemelding::apneViserEgenElev() {
    Kort k(ServerKind::Local);
    const qint64 id = leggInnMelding(k.db(), k.nordmann, QStringLiteral("Nord skole"));
    visMeldinger(k);
    Meldingssvar svar;
    AktivMalform = QStringLiteral("NN");
    knapp(k, "K_Vis_Flyttemelding")->click();
    QCOMPARE(svar.dialoger(), QStringList());
    QVERIFY(skjema().isVisible());
    QVERIFY(!skjema().isModal());
    QCOMPARE(skjema().lblNavn->text(), QStringLiteral("Namn:"));
    QCOMPARE(skjema().findChild<QLabel*>(QStringLiteral("lblNyPoststed"))->text(),
             QStringLiteral("Ny poststad:"));
    QCOMPARE(felt("dtxtNySkole")->text(), QStringLiteral("Nord skole"));
    QCOMPARE(skjema().focusWidget(), felt("dtxtStartDato"));
    QTest::keyClick(felt("dtxtStartDato"), Qt::Key_Return);
    QCOMPARE(skjema().focusWidget(), felt("dtxtSluttDato"));
    QTest::keyClick(felt("dtxtSluttDato"), Qt::Key_Up);
    QCOMPARE(skjema().focusWidget(), felt("dtxtStartDato"));

    QVERIFY(k.liste().locate(QStringLiteral("Id"), k.hansen));
    QCOMPARE(k.kort->sqlElevKartotek.value(QStringLiteral("Id")), k.elevId(k.hansen));
    QCOMPARE(felt("dtxtNavn")->text(), QStringLiteral("Ola Nordmann"));
    QCOMPARE(felt("dtxtPersonNr")->text(), QStringLiteral("12345"));

    skriv("dtxtNyPostNr", QStringLiteral("5700"));
    QCOMPARE(felt("dtxtNyPoststed")->text(), QStringLiteral("VOSS"));
    skjema().btnOK->click();
    QVERIFY(!skjema().isVisible());
    QCOMPARE(felt(k.db(), "ElevFlyttemelding", "NyPostNr", id).toString(), QStringLiteral("5700"));
    QCOMPARE(svar.stilt().size(), 0);
    k.kort->hide();
}

// Read-only: "Ny" and "Slett" are off and do nothing when called; an opened notice takes no
// edits, OK only closes and "Skriv ut .." still prints. Editable again, the open form follows.
void TestElevFlyttemelding::lesemodus() {
    Kort k(ServerKind::Local);
    const qint64 id = leggInnMelding(k.db(), k.nordmann, QStringLiteral("Nord skole"));
    visMeldinger(k);
    QList<int> skrevet;
    Oppslag().SkrivFlyttemelding = [&] { skrevet << FlyttemeldingId; };
    Meldingssvar svar([](const Dialogs::Question&) { return int(mrYes); });
    k.kort->SettLesemodus(true);
    QVERIFY(!knapp(k, "K_Ny_Flyttemelding")->isEnabled());
    QVERIFY(!knapp(k, "K_Slett_Flyttemelding")->isEnabled());
    QVERIFY(knapp(k, "K_Vis_Flyttemelding")->isEnabled());
    k.kort->K_Ny_FlyttemeldingClick();
    k.kort->K_Slett_FlyttemeldingClick();
    QCOMPARE(svar.stilt().size(), 0);
    QCOMPARE(antallMeldinger(k.db()), 1);

    knapp(k, "K_Vis_Flyttemelding")->click();
    QVERIFY(felt("dtxtNySkole")->isReadOnly());
    skriv("dtxtNySkole", QStringLiteral("Endret"));
    skjema().btnSkrivUt->click();
    QCOMPARE(skrevet, QList<int>{int(id)});
    skjema().btnOK->click();
    QVERIFY(!skjema().isVisible());
    QCOMPARE(felt(k.db(), "ElevFlyttemelding", "NySkole", id).toString(),
             QStringLiteral("Nord skole"));
    QCOMPARE(svar.stilt().size(), 0);

    knapp(k, "K_Vis_Flyttemelding")->click();
    k.kort->SettLesemodus(false);
    QVERIFY(knapp(k, "K_Ny_Flyttemelding")->isEnabled());
    QVERIFY(!felt("dtxtNySkole")->isReadOnly());
    skjema().btnAvbryt->click();
    k.kort->hide();
}

// Dates are read as the card reads them; an unreadable one says "Ugyldig dato!" and stays in
// its field; OK says it again and keeps the form open until it is mended; a blank one stores
// nothing.
void TestElevFlyttemelding::ugyldigDato() {
    Kort k(ServerKind::Local);
    visMeldinger(k);
    QString vist;
    bool aapenEtterOK = false;
    Meldingssvar svar([&](const Dialogs::Question& q) {
        if (q.text != kSkjema)
            return 1;
        skriv("dtxtStartDato", QStringLiteral("1.2.04"));
        skriv("dtxtSluttDato", QStringLiteral("31.02.2020"));
        vist = felt("dtxtSluttDato")->text();
        skriv("dtxtFlytteDato", QStringLiteral("  "));
        skjema().btnOK->click();
        aapenEtterOK = skjema().result() != QDialog::Accepted;
        skriv("dtxtSluttDato", QString());
        skjema().btnOK->click();
        return skjema().result();
    });
    knapp(k, "K_Ny_Flyttemelding")->click();
    QCOMPARE(svar.meldinger(), QStringList({"Ugyldig dato!", "Ugyldig dato!"}));
    QCOMPARE(vist, QStringLiteral("31.02.2020"));
    QVERIFY(aapenEtterOK);
    QSqlQuery q = k.db().exec(
        QStringLiteral("SELECT StartetDato, SluttetDato, FlytteDato FROM ElevFlyttemelding"));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDate(), QDate(2004, 2, 1));
    QVERIFY(q.value(1).isNull());
    QVERIFY(q.value(2).isNull());
    k.kort->hide();
}
