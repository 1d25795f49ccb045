#include "TestFRMHoved.h"

#include "TestDb.h"
#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestSvar.h"
#include "Ventetak.h"
#include "core/help/FRMHjelp.h"
#include "core/help/Hjelp.h"
#include "core/help/Webhjelp.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/GridValg.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/mainwindow/Rettigheter.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/mainwindow/Skjemavelger.h"
#include "core/mainwindow/Startside.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

SKOLE_TEST(TestFRMHoved);

using TestInnlogging::Innlogget;

namespace {

template <typename T> T* finn(const QObject& eier, const char* navn) {
    T* funnet = eier.findChild<T*>(QString::fromUtf8(navn));
    if (!funnet)
        qWarning("no control %s", navn);
    return funnet;
}

QAction* valg(const QObject& eier, const QString& navn) {
    return eier.findChild<QAction*>(navn);
}

TStandinSkjema* standin(const char* navn) {
    return qobject_cast<TStandinSkjema*>(OpprettSkjema(QString::fromUtf8(navn)));
}

// The navigation items, in tag order.
QStringList elementer(const TFRM_Hoved& hoved) {
    QMap<int, QString> etterTag;
    for (const QToolButton* b : finn<QWidget>(hoved, "SkjemaVelger")->findChildren<QToolButton*>())
        etterTag.insert(b->property("tag").toInt(), b->objectName());
    return etterTag.values();
}

QStringList hakedeValg(const TFRM_Hoved& hoved) {
    QStringList ut;
    for (const QAction* a : hoved.findChildren<QAction*>())
        if (a->isChecked() &&
            (a->objectName().startsWith(u"mnuVis") || a->objectName().startsWith(u"popSkjema")) &&
            a->objectName() != u"mnuVisTips" && a->objectName() != u"mnuVisVelger")
            ut << a->objectName();
    ut.sort();
    return ut;
}

void navngiBruker(Database& db, bool skrivebeskytt = false) {
    db.exec(QStringLiteral("UPDATE Lerer SET Fornavn = 'Kari', Etternavn = 'Nordmann', "
                           "Skrivebeskytt = ? WHERE Id = 1"),
            {skrivebeskytt});
}

void settRettigheter(const QStringList& rettigheter, bool superbruker) {
    static const QHash<QString, bool TBrukerTilgang::*> felt{
        {"Utskrifter", &TBrukerTilgang::Utskrifter},
        {"Karakter", &TBrukerTilgang::Karakter},
        {"Eksamen", &TBrukerTilgang::Eksamen},
        {"Fronter", &TBrukerTilgang::Fronter},
        {"Grunnlagsdata", &TBrukerTilgang::Grunnlagsdata},
        {"Oppsett", &TBrukerTilgang::Oppsett},
        {"System", &TBrukerTilgang::System}};
    for (auto f = felt.cbegin(); f != felt.cend(); ++f)
        BrukerTilgang.*(f.value()) = rettigheter.contains(f.key());
    BrukerTilgang.Superbruker = superbruker;
}

// Registers a factory for the life of the object; the stand-in comes back afterwards.
struct MidlertidigSkjema {
    MidlertidigSkjema(const QString& navn, SkjemaFabrikk fabrikk) : m_navn(navn) {
        RegistrerSkjema(navn, std::move(fabrikk));
    }
    ~MidlertidigSkjema() {
        const QString navn = m_navn;
        RegistrerSkjema(navn, [navn] { return new TStandinSkjema(navn); });
    }
    QString m_navn;
};

// A form that remembers the written form the main window gave it last.
class SprakSkjema : public QWidget, public TSkjema {
public:
    void FormShow() override {}
    void SettLesemodus(bool) override {}
    void SettSprak(Malform malform) override { sist = malform; }
    std::optional<Malform> sist;
};

} // namespace

// ---- The base data stand-in with the read-only switch ---------------------------------------

TestGrunnlagsdata::TestGrunnlagsdata() {
    setObjectName(QStringLiteral("FRM_Grunnlagsdata"));
    auto* lay = new QVBoxLayout(this);
    auto* adresse = new DbEdit(this);
    adresse->setObjectName(QStringLiteral("F_Adresse"));
    adresse->bind(&DM_Skjema->TSkole, QStringLiteral("Adresse"));
    lay->addWidget(adresse);
    auto* ny = new QPushButton(QStringLiteral("Ny"), this);
    ny->setObjectName(QStringLiteral("K_Ny_Klasse"));
    lay->addWidget(ny);
}

void TestGrunnlagsdata::FormShow() {
    SettSkrivebeskyttet(FRM_Hoved()->Skrivebeskyttet() || TerminGodkjent ||
                        !BrukerTilgang.GrunnlagsdataRediger);
}

void TestGrunnlagsdata::SettLesemodus(bool skrivebeskyttet) {
    BrukSkrivebeskyttListe(this, SkrivebeskyttListeFor(objectName()), skrivebeskyttet);
}

// ---- Show handler ---------------------------------------------------------------------------

void TestFRMHoved::visning_data() {
    QTest::addColumn<QString>("skoleAr");
    QTest::addColumn<bool>("skrivebeskytt");
    QTest::addColumn<QString>("aktivt");
    QTest::newRow("året finnes") << "2010-2011" << false << "2010-2011";
    QTest::newRow("året mangler, skrivebeskyttet") << "1999-2000" << true << "";
}

void TestFRMHoved::visning() {
    QFETCH(QString, skoleAr);
    QFETCH(bool, skrivebeskytt);
    QFETCH(QString, aktivt);
    Innlogget inn(ServerKind::Local);
    navngiBruker(inn.db(), skrivebeskytt);
    inn.db().exec(QStringLiteral("UPDATE Skole SET SkoleAr = ?, Termin = 'V'"), {skoleAr});
    inn.loggPaa();
    TFRM_Hoved& hoved = inn.hovedvindu();

    QCOMPARE(hoved.windowTitle(), QStringLiteral("Orv Skole 2025.1  -  Kari Nordmann"));
    QCOMPARE(finn<QLabel>(hoved, "lblBruker")->text(), QStringLiteral("Kari Nordmann"));
    QCOMPARE(finn<QLabel>(hoved, "Systemnavn")->text(), QStringLiteral("Orv Skole 2025.1"));
    QCOMPARE(finn<QLabel>(hoved, "Skolenavn")->text(), QStringLiteral("Min skole"));
    QCOMPARE(inn.db().scalar(QStringLiteral("SELECT ProgramVersjon FROM Skole")).toString(),
             QStringLiteral("2025.1"));
    QCOMPARE(AktivtSkoleAr, aktivt);
    QCOMPARE(finn<QComboBox>(hoved, "CB_Skolear")->currentText(), aktivt);
    QCOMPARE(finn<QComboBox>(hoved, "CB_Skolear")->count(), 17);
    QCOMPARE(AktivTermin, QStringLiteral("V"));
    QCOMPARE(finn<QComboBox>(hoved, "CB_Termin")->currentText(), QStringLiteral("Vår"));
    QCOMPARE(finn<QComboBox>(hoved, "CB_Skole")->currentText(), QStringLiteral("Min skole"));
    QCOMPARE(finn<QToolButton>(hoved, "btnRediger")->isChecked(), skrivebeskytt);
    // A school keeps the menu's design-time wording; only another school type changes it.
    QCOMPARE(valg(hoved, QStringLiteral("mnuProgramOverforElever"))->text(),
             QStringLiteral("Kopiere elever .."));
    QVERIFY(HovedKlar);
    QCOMPARE(hoved.AktivtSkjema(), &hoved);

    auto* tips = finn<QTextEdit>(hoved, "DBRT_Tips");
    QVERIFY(tips->toPlainText().startsWith(QStringLiteral("Velkommen til Orv Skole.")));
    hoved.VisTips(424242);
    QVERIFY(tips->toPlainText().isEmpty());
    // A hidden panel still follows the hints.
    valg(hoved, QStringLiteral("mnuVisTips"))->trigger();
    QVERIFY(finn<QWidget>(hoved, "pnlTips")->isHidden());
    hoved.VisTips(999);
    QVERIFY(!tips->toPlainText().isEmpty());
    // The menu entry and the tool button hide and show the navigation bar together.
    finn<QToolButton>(hoved, "btnVisMeny")->click();
    QVERIFY(finn<QWidget>(hoved, "SkjemaVelger")->isHidden());
    QVERIFY(!valg(hoved, QStringLiteral("mnuVisVelger"))->isChecked());
    // At the window's default width the school picker stands in the toolbar, not behind its
    // extension button.
    hoved.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hoved));
    auto* skolevalg = finn<QComboBox>(hoved, "CB_Skole");
    QVERIFY(skolevalg->isVisible());
    QVERIFY(hoved.rect().contains(QRect(skolevalg->mapTo(&hoved, QPoint()), skolevalg->size())));
}

// ---- Rights ---------------------------------------------------------------------------------

void TestFRMHoved::rettigheter_data() {
    QTest::addColumn<QStringList>("rettigheter");
    QTest::addColumn<bool>("superbruker");
    QTest::addColumn<QStringList>("navigasjon");
    QTest::addColumn<QStringList>("aktive");
    QTest::addColumn<QStringList>("inaktive");
    QTest::newRow("bare Karakter")
        << QStringList{"Karakter"} << false << QStringList{"btnKarakter"}
        << QStringList{"mnuVisKarakter", "popSkjemaKarakter"}
        << QStringList{"mnuVisUtskrift",          "popSkjemaUtskrift",
                       "mnuVisEksamen",           "mnuVisPAS2",
                       "popSkjemaEksamen",        "mnuVisFronter",
                       "popSkjemaFronter",        "mnuVisSkolen",
                       "popSkjemaSkolen",         "mnuVisOppsett",
                       "popSkjemaOppsett",        "mnuVisSystem",
                       "popSkjemaSystem",         "mnuProgramImporter",
                       "mnuProgramOverforElever", "mnuProgramEksporter",
                       "mnuKommunestatistikk",    "mnuProgramImporterFolkeregisterdata"};
    QTest::newRow("alt unntatt Eksamen")
        << QStringList{"Utskrifter", "Karakter", "Fronter", "Grunnlagsdata", "Oppsett", "System"}
        << false << QStringList{"btnUtskrift", "btnKarakter", "btnLMS",
                                "btnSkolen",   "btnOppsett",  "btnSystem"}
        << QStringList{"mnuVisFronter", "popSkjemaFronter", "mnuProgramImporter",
                       "mnuProgramOverforElever", "mnuProgramEksporter"}
        << QStringList{"mnuVisEksamen", "mnuVisPAS2", "popSkjemaEksamen", "mnuKommunestatistikk"};
    QTest::newRow("Eksamen, superbruker")
        << QStringList{"Eksamen"} << true << QStringList{"btnPAS", "btnPAS2"}
        << QStringList{"mnuVisEksamen", "mnuVisPAS2", "popSkjemaEksamen", "mnuKommunestatistikk",
                       "mnuProgramImporterFolkeregisterdata"}
        << QStringList{"mnuVisKarakter", "mnuProgramImporter"};
}

void TestFRMHoved::rettigheter() {
    QFETCH(QStringList, rettigheter);
    QFETCH(bool, superbruker);
    QFETCH(QStringList, navigasjon);
    QFETCH(QStringList, aktive);
    QFETCH(QStringList, inaktive);
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    settRettigheter(rettigheter, superbruker);
    TFRM_Hoved& hoved = inn.hovedvindu();
    QCOMPARE(elementer(hoved), navigasjon);
    for (const QString& navn : aktive)
        QVERIFY2(valg(hoved, navn)->isEnabled(), qPrintable(navn));
    for (const QString& navn : inaktive)
        QVERIFY2(!valg(hoved, navn)->isEnabled(), qPrintable(navn));
}

void TestFRMHoved::velgerRekkefolge() {
    TSkjemaVelger velger(QStringLiteral("Skjema"));
    for (int tag : {7, 0, 2, 5, 1})
        velger.SettInn(QStringLiteral("tag%1").arg(tag), QString(), QPixmap(), tag);
    velger.Fjern(2);
    velger.SettInn(QStringLiteral("tag2"), QString(), QPixmap(), 2);
    velger.show();
    velger.layout()->activate();
    QMap<int, QString> etterPlass;
    for (const QToolButton* b : velger.findChildren<QToolButton*>())
        etterPlass.insert(b->y(), b->objectName());
    QCOMPARE(etterPlass.values(), (QStringList{"tag0", "tag1", "tag2", "tag5", "tag7"}));
    velger.Velg(5);
    QCOMPARE(velger.Valgt(), 5);
    velger.Velg(-1);
    QCOMPARE(velger.Valgt(), -1);
}

void TestFRMHoved::eksport_data() {
    QTest::addColumn<ServerKind>("engine");
    QTest::addColumn<bool>("grunnlagsdata");
    QTest::addColumn<int>("brukergruppe");
    QTest::addColumn<bool>("standardTillater");
    QTest::addColumn<bool>("tillatt");
    const struct {
        const char* navn;
        bool grunnlagsdata;
        int gruppe;
        bool standard;
        bool tillatt;
    } rader[] = {{"Grunnlagsdata-rett", true, 0, false, true},
                 {"skolens standardgruppe tillater", false, 0, true, true},
                 {"skolens standardgruppe nekter", false, 0, false, false},
                 {"egen gruppe finnes ikke", false, 77, true, false}};
    TestDb::addEngineCases([&](const TestDb::EngineRow& row) {
        for (const auto& r : rader)
            row(r.navn) << r.grunnlagsdata << r.gruppe << r.standard << r.tillatt;
    });
}

void TestFRMHoved::eksport() {
    QFETCH_ENGINE(engine);
    QFETCH(bool, grunnlagsdata);
    QFETCH(int, brukergruppe);
    QFETCH(bool, standardTillater);
    QFETCH(bool, tillatt);
    Innlogget inn(engine);
    inn.db().exec(QStringLiteral("UPDATE RapportGruppe SET TillatEksport = ? WHERE Id = 1"),
                  {standardTillater});
    inn.loggPaa();
    settRettigheter(grunnlagsdata ? QStringList{"Grunnlagsdata"} : QStringList(), false);
    BrukerTilgang.RapportGruppe = brukergruppe;
    TFRM_Hoved& hoved = inn.hovedvindu();
    QCOMPARE(valg(hoved, QStringLiteral("mnuProgramEksporter"))->isEnabled(), tillatt);
}

// ---- Docking --------------------------------------------------------------------------------

void TestFRMHoved::dokking() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    BrukerTilgang.Eksamen = BrukerTilgang.Fronter = true;
    TFRM_Hoved& hoved = inn.hovedvindu();
    QWidget* klient = finn<QWidget>(hoved, "pnlKlient");

    hoved.VisSkjemaTag(1);
    hoved.VisSkjemaTag(1);
    TStandinSkjema* karakter = standin("FRM_Karakter");
    QCOMPARE(karakter->antallFormShow(), 1);
    QVERIFY(karakter->isVisible());
    QCOMPARE(karakter->parentWidget(), klient);
    QCOMPARE(karakter->size(), klient->size());
    QCOMPARE(hakedeValg(hoved), (QStringList{"mnuVisKarakter", "popSkjemaKarakter"}));

    finn<QToolButton>(hoved, "btnSystem")->click();
    QVERIFY(karakter->isHidden());
    QVERIFY(standin("FRM_System")->isVisible());
    QCOMPARE(hakedeValg(hoved), (QStringList{"mnuVisSystem", "popSkjemaSystem"}));
    QVERIFY(finn<QToolButton>(hoved, "btnSystem")->isChecked());

    valg(hoved, QStringLiteral("popSkjemaEksamen"))->trigger();
    QCOMPARE(hoved.AktivtSkjema(), Skjema(QStringLiteral("FRM_Pas")));
    QCOMPARE(hakedeValg(hoved), (QStringList{"mnuVisEksamen", "popSkjemaEksamen"}));
    // The form menu's learning-platform entry docks its form like the others.
    valg(hoved, QStringLiteral("popSkjemaFronter"))->trigger();
    QCOMPARE(hoved.AktivtSkjema(), Skjema(QStringLiteral("FRM_LMS")));
    QCOMPARE(hakedeValg(hoved), (QStringList{"mnuVisFronter", "popSkjemaFronter"}));

    finn<QToolButton>(hoved, "btnStartside")->click();
    QCOMPARE(hoved.AktivtSkjema(), &hoved);
    QVERIFY(standin("FRM_LMS")->isHidden());
    QVERIFY(hakedeValg(hoved).isEmpty());
    for (const QToolButton* b : finn<QWidget>(hoved, "SkjemaVelger")->findChildren<QToolButton*>())
        QVERIFY2(!b->isChecked(), qPrintable(b->objectName()));

    // A docked form follows the client area's size.
    hoved.VisSkjemaTag(1);
    QCOMPARE(karakter->antallFormShow(), 2);
    hoved.resize(hoved.width() + 120, hoved.height() + 80);
    QTRY_COMPARE(karakter->size(), klient->size());
}

// ---- School, school-year and term change ----------------------------------------------------

void TestFRMHoved::skolebytte_data() {
    TestDb::addEngineRows();
}

void TestFRMHoved::skolebytte() {
    QFETCH_ENGINE(engine);
    Innlogget inn(engine);
    inn.db().runScript(QStringLiteral(
        "UPDATE Skole SET SkoleAr = '2022-2023' WHERE Id = 1;"
        "INSERT INTO Skole (Id, SkoleNavnNytt, SkoleAr, Termin, SkoleType, Malform) VALUES "
        "(2, 'Solsikken barnehage', '2021-2022', 'H', 'BA', 'NN');"
        "INSERT INTO Skole (Id, SkoleNavnNytt, SkoleType, Malform) VALUES "
        "(3, 'Tomta skole', 'GR', 'BM');"
        "INSERT INTO SkoleAr (SkoleAr, SkoleId) VALUES ('2021-2022', 2);"
        "INSERT INTO SkoleAr (SkoleAr, SkoleId) VALUES ('2020-2021', 2);"
        "UPDATE Lerer SET SkoleId = 0 WHERE Id = 1"));
    const MidlertidigSkjema oppsett(QStringLiteral("FRM_Oppsett"), [] { return new SprakSkjema; });
    inn.loggPaa();
    OpprettSkjema(QStringLiteral("FRM_Oppsett"));
    auto* sprak = dynamic_cast<SprakSkjema*>(SkjemaKontrakt(QStringLiteral("FRM_Oppsett")));
    QVERIFY(sprak);
    sprak->sist.reset();
    TFRM_Hoved& hoved = inn.hovedvindu();
    QCOMPARE(sprak->sist, std::optional<Malform>(Malform::Bokmal));
    hoved.VisSkjemaTag(1);
    TStandinSkjema* karakter = standin("FRM_Karakter");
    TStandinSkjema* prover = standin("FRM_Pas");
    auto* skole = finn<QComboBox>(hoved, "CB_Skole");
    auto* skoleAr = finn<QComboBox>(hoved, "CB_Skolear");
    QCOMPARE(skole->count(), 3);
    QCOMPARE(AktivtSkoleAr, QStringLiteral("2022-2023"));

    skole->setCurrentIndex(skole->findData(2));
    QCOMPARE(DM_Skjema->TSkole.asInt(QStringLiteral("Id")), 2);
    QCOMPARE(skoleAr->currentText(), QStringLiteral("2021-2022")); // the latest
    QCOMPARE(skoleAr->count(), 2);
    QCOMPARE(AktivtSkoleAr, QStringLiteral("2021-2022"));
    QCOMPARE(DM_Skjema->sqlSkoleAr.text(QStringLiteral("SkoleAr")), AktivtSkoleAr);
    QCOMPARE(karakter->antallFormShow(), 2);
    QCOMPARE(prover->antallFormShow(), 0);
    QCOMPARE(AktivMalform, QStringLiteral("NN"));
    // Every created form follows the school's written form.
    QCOMPARE(sprak->sist, std::optional<Malform>(Malform::Nynorsk));
    QCOMPARE(AktivtSkolenavn, QStringLiteral("Solsikken barnehage"));
    QCOMPARE(finn<QLabel>(hoved, "Skolenavn")->text(), AktivtSkolenavn);
    QCOMPARE(finn<QToolButton>(hoved, "btnSkolen")->text(), QStringLiteral("Barnehagen"));
    QCOMPARE(valg(hoved, QStringLiteral("mnuVisSkolen"))->text(), QStringLiteral("Barnehagen"));
    QCOMPARE(valg(hoved, QStringLiteral("mnuProgramOverforElever"))->text(),
             QStringLiteral("Overfør barn .."));
    QCOMPARE(valg(hoved, QStringLiteral("mnuHjelpOm"))->text(),
             QStringLiteral("Om Orv Barnehage .."));
    QVERIFY(hoved.windowTitle().startsWith(QStringLiteral("Orv Barnehage 2025.1  -  ")));

    // Back: the year stays where the school has it; the wording is the school's again.
    skole->setCurrentIndex(skole->findData(1));
    QCOMPARE(AktivtSkoleAr, QStringLiteral("2021-2022"));
    QCOMPARE(karakter->antallFormShow(), 3);
    QCOMPARE(finn<QToolButton>(hoved, "btnSkolen")->text(), QStringLiteral("Skolen"));
    QCOMPARE(valg(hoved, QStringLiteral("mnuProgramOverforElever"))->text(),
             QStringLiteral("Overfør elever .."));
    QCOMPARE(valg(hoved, QStringLiteral("mnuHjelpOm"))->text(), QStringLiteral("Om Orv Skole .."));
    QCOMPARE(ProgNavn, QStringLiteral("Orv Skole"));
    QCOMPARE(sprak->sist, std::optional<Malform>(Malform::Bokmal));

    skole->setCurrentIndex(skole->findData(3));
    QCOMPARE(skoleAr->count(), 0);
    QVERIFY(AktivtSkoleAr.isEmpty());
    QCOMPARE(karakter->antallFormShow(), 4);
}

void TestFRMHoved::terminbytte() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    BrukerTilgang.Eksamen = true;
    TFRM_Hoved& hoved = inn.hovedvindu();
    auto* termin = finn<QComboBox>(hoved, "CB_Termin");
    hoved.VisSkjemaTag(2);
    TStandinSkjema* prover = standin("FRM_Pas");
    termin->setCurrentText(QStringLiteral("Vår"));
    QCOMPARE(AktivTermin, QStringLiteral("V"));
    QCOMPARE(prover->antallFormShow(), 1); // national tests don't follow the term

    hoved.VisSkjemaTag(3);
    TStandinSkjema* eksamen = standin("FRM_Pas2");
    termin->setCurrentText(QStringLiteral("Høst"));
    QCOMPARE(AktivTermin, QStringLiteral("H"));
    QCOMPARE(eksamen->antallFormShow(), 2);
}

// ---- Read-only toggle -----------------------------------------------------------------------

void TestFRMHoved::skrivebeskyttet() {
    MidlertidigSkjema grunnlag(QStringLiteral("FRM_Grunnlagsdata"),
                               [] { return new TestGrunnlagsdata; });
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Hoved& hoved = inn.hovedvindu();
    hoved.VisSkjemaTag(5);
    QWidget* skjema = Skjema(QStringLiteral("FRM_Grunnlagsdata"));
    auto* adresse = finn<QLineEdit>(*skjema, "F_Adresse");
    auto* ny = finn<QPushButton>(*skjema, "K_Ny_Klasse");
    const auto bakgrunn = [&] { return adresse->palette().color(QPalette::Base); };
    QCOMPARE(bakgrunn(), FargeNormal);
    QVERIFY(!adresse->isReadOnly());

    auto* rediger = finn<QToolButton>(hoved, "btnRediger");
    rediger->click();
    QVERIFY(hoved.Skrivebeskyttet());
    QCOMPARE(bakgrunn(), FargeSkrivebeskyttet);
    QVERIFY(adresse->isReadOnly());
    QVERIFY(!ny->isEnabled());
    QVERIFY(DM_Skjema->TSkole.isReadOnly());
    QVERIFY(DM_Skjema->TLerer.isReadOnly());
    QCOMPARE(DM_Skjema->dbgStiler.value(QStringLiteral("SkriveBeskytt")).bakgrunn,
             FargeSkrivebeskyttet);

    rediger->click();
    QCOMPARE(bakgrunn(), FargeNormal);
    QVERIFY(!adresse->isReadOnly());
    QVERIFY(ny->isEnabled());
    QVERIFY(!DM_Skjema->TSkole.isReadOnly());
}

// ---- Menu entries of other parts ------------------------------------------------------------

void TestFRMHoved::menyDialoger() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Hoved& hoved = inn.hovedvindu();
    QList<Dialogs::Question> sporsmal;
    Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
        sporsmal << q;
        return 1;
    });
    QPointer<QDialog> laget;
    RegistrerDialog(QString::fromUtf8(HovedDialog::Import), [&](QWidget* eier) {
        laget = new QDialog(eier);
        return laget.data();
    });
    valg(hoved, QStringLiteral("mnuProgramImporter"))->trigger();
    RegistrerDialog(QString::fromUtf8(HovedDialog::Import), {});
    QCOMPARE(sporsmal.size(), 1);
    QCOMPARE(sporsmal[0].kind, QStringLiteral("dialog"));
    QCOMPARE(sporsmal[0].text, QStringLiteral("TFRM_Import"));
    QVERIFY(!laget); // used once and freed

    valg(hoved, QStringLiteral("mnuProgramEksporter"))->trigger();
    QCOMPARE(sporsmal.size(), 2);
    QCOMPARE(sporsmal[1].text, IkkeFerdigTekst());
}

// ---- Help, about and password windows -------------------------------------------------------

void TestFRMHoved::hjelpOgPassord() {
    Innlogget inn(ServerKind::Local);
    // The school asks for the help at start: the window opens it a second after it shows.
    inn.loggPaa();
    DM_Skjema->TSkole.setValue(QStringLiteral("StartHjelp"), true);
    DM_Skjema->TSkole.post();
    TFRM_Hoved& hoved = inn.hovedvindu();
    QTRY_VERIFY_WITH_TIMEOUT(Hjelp::Hjelpevindu() && Hjelp::Hjelpevindu()->isVisible(),
                             Ventetak::kMs);
    Hjelp::FrigiHjelpevinduer();

    QList<Dialogs::Question> sporsmal;
    Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
        sporsmal << q;
        return 0;
    });
    QList<QUrl> apnet;
    Hjelp::SettNettleser([&](const QUrl& adresse) {
        apnet << adresse;
        return true;
    });
    for (const char* navn : {"mnuHjelpOm", "mnuProgramEndrePassord", "mnuVeiviserFjernhjelp"})
        valg(hoved, QString::fromUtf8(navn))->trigger();
    QStringList dialoger;
    for (const Dialogs::Question& q : std::as_const(sporsmal))
        dialoger << q.kind + u':' + q.text;
    QCOMPARE(dialoger, (QStringList{QStringLiteral("dialog:FRM_Om"),
                                    QStringLiteral("dialog:FRM_EndrePassord"),
                                    QStringLiteral("dialog:FRM_Veiviser")}));

    valg(hoved, QStringLiteral("Webhjelp1"))->trigger();
    finn<QToolButton>(hoved, "btnHjelp")->click();
    Hjelp::SettNettleser({});
    QCOMPARE(apnet, (QList<QUrl>{Hjelp::WebhjelpAdresse(), Hjelp::WebhjelpAdresse()}));

    valg(hoved, QStringLiteral("mnuHjelpHjelp"))->trigger();
    QVERIFY(Hjelp::Hjelpevindu() && Hjelp::Hjelpevindu()->isVisible());
    Hjelp::FrigiHjelpevinduer();
}

// ---- Grid actions ---------------------------------------------------------------------------

void TestFRMHoved::gridValg() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Hoved& hoved = inn.hovedvindu();
    QApplication::setActiveWindow(&hoved);
    QVERIFY(QTest::qWaitForWindowActive(&hoved));
    auto* knapp = finn<QToolButton>(hoved, "btnGridValg");
    QVERIFY(knapp->menu());
    QVERIFY(!knapp->isEnabled());

    auto* grid = new GridView(hoved.centralWidget());
    grid->setDataset(&DM_Skjema->TSkole);
    grid->setColumnsFromFields();
    grid->show();
    grid->table()->setFocus();
    QCOMPARE(AktivtGridView, grid);
    QVERIFY(knapp->isEnabled());

    auto* felt = new QLineEdit(hoved.centralWidget());
    felt->show();
    felt->setFocus();
    QCOMPARE(AktivtGridView, nullptr);
    QVERIFY(!knapp->isEnabled());
    delete grid;
    delete felt;
}

void TestFRMHoved::startsideLenker_data() {
    QTest::addColumn<QString>("lenke");
    QTest::addColumn<bool>("eksamen");   // the user's exam right
    QTest::addColumn<QString>("skjema"); // docked afterwards; empty: the start page stays
    QTest::addColumn<QString>("melding");
    QTest::newRow("skolen") << "skjema:5" << false << "FRM_Grunnlagsdata"
                            << "";
    QTest::newRow("prøver med rett") << "skjema:2" << true << "FRM_Pas"
                                     << "";
    QTest::newRow("prøver uten rett") << "skjema:2" << false << ""
                                      << "Du har ikke tilgang til dette skjemaet.";
    QTest::newRow("ukjent") << "skjema:42" << true << ""
                            << "Du har ikke tilgang til dette skjemaet.";
}

// The start page's form links open a form as the "Vis" menu does, and only with the right to it.
void TestFRMHoved::startsideLenker() {
    QFETCH(QString, lenke);
    QFETCH(bool, eksamen);
    QFETCH(QString, skjema);
    QFETCH(QString, melding);
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    BrukerTilgang.Eksamen = eksamen;
    TFRM_Hoved& hoved = inn.hovedvindu();
    Meldingssvar svar;
    hoved.findChild<TStartside*>()->FolgLenke(QUrl(lenke));
    QCOMPARE(hoved.AktivtSkjema(),
             skjema.isEmpty() ? static_cast<QWidget*>(&hoved) : Skjema(skjema));
    QCOMPARE(svar.meldinger(), melding.isEmpty() ? QStringList{} : QStringList{melding});
}
