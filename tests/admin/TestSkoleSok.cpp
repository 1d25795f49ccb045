#include "TestSkoleSok.h"

#include "TestDb.h"
#include "TestFRMGrunnlagsdata.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

SKOLE_TEST(TestSkoleSok);

namespace {

// A pupil card that records the captions it is told to use.
class SprakKort : public QWidget, public TSkjema, public TElevkortKobling {
public:
    void FormShow() override {}
    void SettLesemodus(bool) override {}
    void SettSprak(Malform m) override { malform = m; }
    void ByttDataSource(Dataset*) override {}
    void SiderChange() override {}
    void SettSkoletype() override { skoletype = AktivSkoleType; }
    Malform malform = Malform::Bokmal;
    QString skoletype;
};

// The card of the register while the object lives.
struct FalskKort {
    FalskKort() {
        RegistrerSkjema(navn, [] { return new SprakKort; });
        kort = dynamic_cast<SprakKort*>(OpprettSkjema(navn));
    }
    ~FalskKort() {
        const QString n = navn;
        RegistrerSkjema(n, [n] { return new TStandinSkjema(n); });
    }
    QString navn = QStringLiteral("FRM_ElevKartotek");
    SprakKort* kort = nullptr;
};

void velg(QComboBox* c, const QString& data) {
    const int i = c->findData(data);
    QVERIFY2(i >= 0, qPrintable(data));
    c->setCurrentIndex(i);
    emit c->activated(i);
}

QVariant skolefelt(Database& db, const char* felt) {
    return db.scalar(
        QStringLiteral("SELECT %1 FROM Skole WHERE Id = 1").arg(QString::fromUtf8(felt)));
}

} // namespace

void TestSkoleSok::initTestCase() {
    RegistrerGrunnlagsdata();
}

// ---- School page --------------------------------------------------------------------------------

// "NN" switches this form, the main window and a shown card at once; "BA" the kindergarten
// wording.
void TestSkoleSok::malformOgSkoletype() {
    Dokket d(ServerKind::Local, [](Database& db) {
        db.exec(QStringLiteral("UPDATE Skole SET Malform = 'BM', SkoleType = 'GR'"));
    });
    FalskKort falsk;
    QVERIFY(falsk.kort);
    TFRM_Grunnlagsdata& f = *d.skjema;
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::SkolenGenerelt);
    falsk.kort->show();
    velg(f.skole->CB_Malform, QStringLiteral("NN"));
    QCOMPARE(skolefelt(d.inn.db(), "Malform").toString(), QStringLiteral("NN"));
    QCOMPARE(AktivMalform, QStringLiteral("NN"));
    QCOMPARE(f.skole->lblRektor->text(), QStringLiteral("Rektor/leiar:"));
    QCOMPARE(f.foresatte->chkUtenElever->text(), QStringLiteral("Vis føresette uten elevar"));
    QCOMPARE(falsk.kort->malform, Malform::Nynorsk);

    velg(f.skole->CB_Skoletype, QStringLiteral("BA"));
    QCOMPARE(AktivSkoleType, QStringLiteral("BA"));
    QCOMPARE(f.B_popSkoleSkjema->text(), QStringLiteral("Barnehage"));
    QCOMPARE(f.Sider->tabText(TFRM_Grunnlagsdata::Klasser), QStringLiteral("Avdelinger"));
    QCOMPARE(ProgNavn, QStringLiteral("Orv Barnehage"));
    QCOMPARE(falsk.kort->skoletype, QStringLiteral("BA"));

    velg(f.skole->CB_Malform, QStringLiteral("BM"));
    velg(f.skole->CB_Skoletype, QStringLiteral("GR"));
    QCOMPARE(f.skole->lblRektor->text(), QStringLiteral("Rektor/leder:"));
    QCOMPARE(f.B_popSkoleSkjema->text(), QStringLiteral("Skolen"));
    QCOMPARE(ProgNavn, QStringLiteral("Orv Skole"));
}

// A folder typed without a separator is stored with "/"; one that does not exist says so.
void TestSkoleSok::bildemappe() {
    Dokket d(ServerKind::Local);
    TFRM_Grunnlagsdata& f = *d.skjema;
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::SkolenGenerelt);
    QTemporaryDir mappe;
    {
        Meldingssvar svar;
        f.skole->F_BildeMappe->setText(mappe.path());
        f.skole->F_BildeMappeExit();
        QCOMPARE(svar.meldinger(), QStringList());
    }
    QCOMPARE(skolefelt(d.inn.db(), "BildeMappe").toString(), mappe.path() + u'/');
    QCOMPARE(f.skole->F_BildeMappe->text(), mappe.path() + u'/');
    {
        Meldingssvar svar;
        f.skole->F_BildeMappe->setText(mappe.path() + QStringLiteral("/finnes-ikke"));
        f.skole->F_BildeMappeExit();
        QCOMPARE(svar.meldinger(),
                 QStringList{QStringLiteral("Mappen som er angitt som bildemappe er ugyldig!")});
    }
    QCOMPARE(skolefelt(d.inn.db(), "BildeMappe").toString(),
             mappe.path() + QStringLiteral("/finnes-ikke/"));
}

void TestSkoleSok::kortnavnOgLesemodus() {
    Dokket d(ServerKind::Local);
    TFRM_Grunnlagsdata& f = *d.skjema;
    f.Sider->setCurrentIndex(TFRM_Grunnlagsdata::SkolenGenerelt);
    QVERIFY(f.skole->txtSkoleKortNavn->isReadOnly());
    {
        Meldingssvar svar;
        f.skole->K_EndreSkoleKortNavn->click();
        QCOMPARE(svar.meldinger(),
                 QStringList{QStringLiteral("Skolens kortnavn brukes i forbindelse med eksport. Så "
                                            "om det er brukt i eksport, så vil endring bryte "
                                            "eksporten")});
    }
    QVERIFY(!f.skole->txtSkoleKortNavn->isReadOnly());
    f.skole->txtSkoleKortNavn->setText(QStringLiteral("ORV"));
    f.skole->txtSkoleKortNavn->link().commitAndPost();
    QCOMPARE(skolefelt(d.inn.db(), "SkolePrefix").toString(), QStringLiteral("ORV"));

    // Read-only locks every field and both buttons; the opened short name opens again after.
    f.SettLesemodus(true);
    QVERIFY(f.skole->txtSkoleKortNavn->isReadOnly());
    QVERIFY(f.skole->F_BildeMappe->isReadOnly());
    QVERIFY(!f.skole->CB_Malform->isEnabled());
    QVERIFY(!f.skole->K_VelgPersonaleBildeMappe->isEnabled());
    f.SettLesemodus(false);
    QVERIFY(!f.skole->txtSkoleKortNavn->isReadOnly());
}
