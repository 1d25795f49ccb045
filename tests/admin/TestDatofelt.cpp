#include "TestDatofelt.h"

#include "ElevkortFixtur.h"

#include "TestDb.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "admin/Registrering.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Oppslag.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "pupils/FRMElevFlyttemelding.h"
#include "pupils/Registrering.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <iterator>

SKOLE_TEST(TestDatofelt);

using namespace ElevkortFixtur;

namespace {

// The field under test and how to read the date it stands for.
using Lagret = std::function<QVariant()>;
using Prove = std::function<void(QLineEdit* felt, const Lagret& lagret)>;

bool aktiver(QWidget* vindu) {
    vindu->show();
    vindu->activateWindow();
    return QTest::qWaitForWindowActive(vindu);
}

// What a user does: into the field, select what is there, type, Tab on.
void skriv(QLineEdit* felt, const QString& tekst) {
    felt->setFocus(Qt::MouseFocusReason);
    QVERIFY(felt->hasFocus());
    QTest::keyClick(felt, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(felt, tekst);
    QTest::keyClick(felt, Qt::Key_Tab);
}

QLineEdit* finnFelt(QWidget* vindu, const char* navn) {
    auto* felt = vindu->findChild<QLineEdit*>(QString::fromUtf8(navn));
    if (felt)
        felt->window()->raise();
    return felt;
}

// The pupil card on Ola Nordmann, on the page of the field.
void paaElevkortet(Kort& k, int side, const char* navn, const char* tabell, const char* kolonne,
                   const Prove& prove) {
    k.vis(k.nordmann);
    k.kort->Sider->setCurrentIndex(side);
    QVERIFY(aktiver(k.kort));
    const QVariant id =
        QString::fromUtf8(tabell) == u"Elev" ? k.elevId(k.nordmann) : QVariant(k.nordmann);
    prove(finnFelt(k.kort, navn), [&] { return felt(k.db(), tabell, kolonne, id); });
}

// The staff page of the base data, on the first member of staff.
void paaPersonalsiden(Kort& k, const Prove& prove) {
    k.d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Personale);
    QVERIFY(aktiver(k.d.hoved));
    const QVariant id = DM_Skjema->TLerer.value(QStringLiteral("Id"));
    prove(k.d.skjema->personale->dtxtFodt, [&] { return felt(k.db(), "Lerer", "Født", id); });
}

// The guardians page of the base data, on a guardian found by a search.
void paaForesattsiden(Kort& k, const Prove& prove) {
    const qint64 id = k.db().insertReturningId(
        QStringLiteral("INSERT INTO Foresatt (Etternavn, Fornavn, SkoleId) VALUES ('Dahl', "
                       "'Anne', 1) RETURNING Id"));
    k.d.skjema->Sider->setCurrentIndex(TFRM_Grunnlagsdata::Foresatte);
    TSideForesatte* side = k.d.skjema->foresatte;
    side->txtSokForesatt->setText(QStringLiteral("dahl"));
    side->CB_ForesattSkolear->setCurrentText(QStringLiteral("<Alle>"));
    side->btnSokForesatte->click();
    QVERIFY(aktiver(k.d.hoved));
    prove(finnFelt(k.d.skjema, "dtxtForesatteFodt"),
          [&] { return felt(k.db(), "Foresatt", "Født", id); });
}

// A new transfer notice of Ola Nordmann: the form stores its row on OK only, so the date it
// holds is the form's until then; OK stores the corrected date.
void paaFlyttemeldingen(Kort& k, Meldingssvar& svar, const char* navn, const char* kolonne,
                        const Prove& prove) {
    k.vis(k.nordmann);
    k.kort->Sider->setCurrentIndex(TFRM_ElevKartotek::Flyttemelding);
    bool lagret = false;
    svar.svarMed([&](const Dialogs::Question& q) {
        if (q.text != u"FRM_ElevFlyttemelding")
            return 1;
        TFRM_ElevFlyttemelding& f = *FRM_ElevFlyttemelding;
        if (!aktiver(&f))
            return 0;
        prove(finnFelt(&f, navn),
              [&] { return f.sqlElevFlyttemelding.value(QString::fromUtf8(kolonne)); });
        f.btnOK->click();
        lagret = f.result() == QDialog::Accepted;
        return f.result();
    });
    k.kort->findChild<QPushButton*>(QStringLiteral("K_Ny_Flyttemelding"))->click();
    QVERIFY(lagret);
    QCOMPARE(
        k.db()
            .scalar(
                QStringLiteral("SELECT %1 FROM ElevFlyttemelding").arg(QString::fromUtf8(kolonne)))
            .toDate(),
        QDate(2011, 12, 15));
}

// Every bound date field that reads its text by the one date rule, and where it stands.
enum class Hvor { Elevkort, Personale, Foresatte, Flyttemelding };
struct Datofelt {
    const char* navn;
    Hvor hvor;
    int side; // the pupil card's page
    const char* felt;
    const char* tabell;
    const char* kolonne;
};
using E = TFRM_ElevKartotek;
const Datofelt kFelt[] = {
    {"elevkort Født", Hvor::Elevkort, E::Elev, "dtxtFodt", "Elev", "Født"},
    {"elevkort SFOStart", Hvor::Elevkort, E::SFO, "dtxtSFOStart", "ElevAr", "SFOStart"},
    {"elevkort SFOEndret", Hvor::Elevkort, E::SFO, "dtxtSFOEndret", "ElevAr", "SFOEndret"},
    {"elevkort SFOSlutt", Hvor::Elevkort, E::SFO, "dtxtSFOSlutt", "ElevAr", "SFOSlutt"},
    {"elevkort StartDato", Hvor::Elevkort, E::Opplysninger, "dtxtElevStart", "Elev", "StartDato"},
    {"elevkort SluttDato", Hvor::Elevkort, E::Opplysninger, "dtxtElevSlutt", "Elev", "SluttDato"},
    {"personale Født", Hvor::Personale, 0, "dtxtFodt", "Lerer", "Født"},
    {"foresatte Født", Hvor::Foresatte, 0, "dtxtForesatteFodt", "Foresatt", "Født"},
    {"flyttemelding StartetDato", Hvor::Flyttemelding, 0, "dtxtStartDato", "ElevFlyttemelding",
     "StartetDato"},
    {"flyttemelding SluttetDato", Hvor::Flyttemelding, 0, "dtxtSluttDato", "ElevFlyttemelding",
     "SluttetDato"},
    {"flyttemelding FlytteDato", Hvor::Flyttemelding, 0, "dtxtFlytteDato", "ElevFlyttemelding",
     "FlytteDato"},
};

void apne(Kort& k, Meldingssvar& svar, const Datofelt& f, const Prove& prove) {
    switch (f.hvor) {
    case Hvor::Elevkort:
        paaElevkortet(k, f.side, f.felt, f.tabell, f.kolonne, prove);
        break;
    case Hvor::Personale:
        paaPersonalsiden(k, prove);
        break;
    case Hvor::Foresatte:
        paaForesattsiden(k, prove);
        break;
    case Hvor::Flyttemelding:
        paaFlyttemeldingen(k, svar, f.felt, f.kolonne, prove);
        break;
    }
}

} // namespace

void TestDatofelt::initTestCase() {
    RegistrerElever();
    RegistrerAdministrasjon();
    RegistrerElever();
}

void TestDatofelt::cleanup() {
    NullstillOppslag();
    RegistrerElever();
}

void TestDatofelt::ugyldigDatoBeholdesIkke_data() {
    TestDb::addEngineColumn();
    QTest::addColumn<int>("felt");
    TestDb::addEngineCases([](const TestDb::EngineRow& rad) {
        for (int i = 0; i < int(std::size(kFelt)); ++i)
            rad(kFelt[i].navn) << i;
    });
}

// A date typed over a stored one that is no date ("31.02.2011") says "Ugyldig dato!" once; the
// stored date stays, and the user stays in the field with what was typed, selected, to mend it
// (then stored as any date) or empty it (no date, nothing told).
void TestDatofelt::ugyldigDatoBeholdesIkke() {
    QFETCH_ENGINE(engine);
    QFETCH(int, felt);
    Kort k(engine);
    Meldingssvar svar;
    bool provd = false;
    apne(k, svar, kFelt[felt], [&](QLineEdit* e, const Lagret& lagret) {
        QVERIFY(e);
        QVERIFY(!e->isReadOnly());
        skriv(e, QStringLiteral("14.12.2011"));
        QCOMPARE(lagret().toDate(), QDate(2011, 12, 14));
        QCOMPARE(e->text(), QStringLiteral("14.12.2011"));
        QCOMPARE(svar.meldinger(), QStringList());
        QVERIFY(!e->hasFocus()); // Tab went on

        skriv(e, QStringLiteral("31.02.2011"));
        QCOMPARE(svar.meldinger(), QStringList{"Ugyldig dato!"});
        QCOMPARE(svar.ikoner(), QList<int>{mbStopp}); // as every refusal, wherever the field is
        QCOMPARE(lagret().toDate(), QDate(2011, 12, 14));
        // The user stays in the field with the typed text selected: the next keys mend it
        // instead of landing in the next field.
        QTRY_VERIFY(e->hasFocus());
        QCOMPARE(e->text(), QStringLiteral("31.02.2011"));
        QCOMPARE(e->selectedText(), e->text());

        // Emptied, the field means no date, without a word.
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClick(e, Qt::Key_Tab);
        QVERIFY(lagret().isNull());
        QCOMPARE(svar.meldinger(), QStringList{"Ugyldig dato!"});
        QVERIFY(!e->hasFocus());

        skriv(e, QStringLiteral("15.12.2011"));
        QCOMPARE(lagret().toDate(), QDate(2011, 12, 15));
        QCOMPARE(e->text(), QStringLiteral("15.12.2011"));
        QCOMPARE(svar.meldinger().size(), 1);
        provd = true;
    });
    QVERIFY(provd);
    k.kort->hide();
}
