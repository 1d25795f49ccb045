#include "TestUtvalgssider.h"

#include "TestInnlogging.h"
#include "TestMain.h"
#include "TestRapportregister.h"
#include "core/mainwindow/GridValg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/db/DbError.h"
#include "reports/FRMUtskrifter.h"
#include "reports/Oppslagsboks.h"
#include "reports/Utvalgssider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>

SKOLE_TEST(TestUtvalgssider);

using TestInnlogging::Innlogget;

namespace {

// The page that holds a control.
QString sideAv(TFRM_Utskrifter& dialog, const QString& kontroll) {
    QWidget* w = dialog.TN_Utvalg->findChild<QWidget*>(kontroll);
    while (w && w->parentWidget() != dialog.TN_Utvalg)
        w = w->parentWidget();
    return w ? w->objectName() : QString();
}

} // namespace

void TestUtvalgssider::cleanup() {
    NullstillGlobaleData();
}

void TestUtvalgssider::everyRegistryPageExists() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Utskrifter dialog;
    QCOMPARE(dialog.TN_Utvalg->count(), 39);
    QSet<QString> navn;
    for (int i = 0; i < dialog.TN_Utvalg->count(); ++i)
        navn << dialog.TN_Utvalg->widget(i)->objectName();
    QCOMPARE(navn.size(), 39);
    // Every page a template row names is found, in whatever case the row spells it.
    QSqlQuery q = inn.db().exec(QStringLiteral("SELECT Utvalg FROM Rapporter"));
    QSet<QString> utvalg;
    while (q.next())
        utvalg << q.value(0).toString();
    const QStringList utenSide{"Flyttemelding", "TilFilNPR", "-"};
    int funnet = 0;
    for (const QString& u : std::as_const(utvalg)) {
        const bool harSide = dialog.VisSide(u);
        QVERIFY2(harSide != utenSide.contains(u), qPrintable(u));
        if (harSide) {
            QCOMPARE(dialog.AktivSide().toLower(), u.toLower());
            ++funnet;
        }
    }
    QCOMPARE(funnet, 38);
}

void TestUtvalgssider::defaults_data() {
    QTest::addColumn<QString>("kontroll");
    QTest::addColumn<QString>("verdi");
    for (const char* trinn : {"cbVelgKlasseTrinn", "cbVelgKlasseTrinn2"})
        QTest::newRow(trinn) << trinn << "10";
    for (const char* trinn :
         {"cbVelgKlasseTrinn3", "cbVelgKlasseTrinn4", "cbVelgKlasseTrinn5", "cbVelgKlasseTrinn6",
          "cbVelgKlasseTrinn7", "cbVelgKlasseTrinn8", "cbVelgKlasseTrinn9", "cbVelgKlassetrinn10",
          "cbVelgKlasseTrinn11", "cbVelgKlassetrinn14", "cbVelgKlasseTrinn15"})
        QTest::newRow(trinn) << trinn << "<Alle>";
    for (const char* nr : {"cbVelgSortering", "cbVelgSortering2", "cbVelgSortering3",
                           "cbVelgSortering4", "cbVelgSortering5", "cbVelgSortering6",
                           "cbVelgSortering7", "cbVelgSortering9", "cbVelgSortering10"})
        QTest::newRow(nr) << nr << "Nr";
    for (const char* navn : {"cbVelgSortering8", "cbVelgSortering11", "cbVelgSorter10"})
        QTest::newRow(navn) << navn << "Navn";
    QTest::newRow("foresatt 1") << "cbEtikettForesatt1Adresse"
                                << "Elev sin adr.";
    QTest::newRow("foresatt 2") << "cbEtikettForesatt2Adresse"
                                << "<Ikke ta med>";
    QTest::newRow("fødselsnr") << "cbVisFodselsnr"
                               << "Fødselsdato";
    QTest::newRow("underskrift") << "cbUnderskrift"
                                 << "Foresatte";
    QTest::newRow("målform") << "cbMalform"
                             << "<Ikke valgt>";
    for (const char* k :
         {"cbKlasseTabellKolonner", "cbPersonalTabellKolonner", "cbGruppeTabellKolonner"})
        QTest::newRow(k) << k << "5";
    for (const char* k :
         {"cbKlasseTabellBlankeRader", "cbPersonalTabellBlankeRader", "cbGruppeTabellBlankeRader"})
        QTest::newRow(k) << k << "0";
    for (const char* k : {"txtLinjeHoyde", "txtLinjehoyde2", "txtLinjeHoyde3"})
        QTest::newRow(k) << k << "5,3";
    for (const char* k : {"txtMappe", "txtGSIMappe"})
        QTest::newRow(k) << k << QDir::toNativeSeparators(Dokumentmappe());
    QTest::newRow("txtStartEtikett") << "txtStartEtikett"
                                     << "1";
    for (const char* k : {"chkKarakterMerknad", "chkPersonalAdresse", "chkPersonalTlfEpost",
                          "chkVisForesatt1", "chkVisForesatt2", "chkDuplex", "chkForesatte",
                          "chkUnderskriftForesatt", "chkMinKlVisKL", "chkSorterTrinnKlasse"})
        QTest::newRow(k) << k << "ticked";
    for (const char* k :
         {"chkKl1OffListe", "chkPersonaleSluttet", "chkLiggende6", "chkEnkeltElev", "chkFraverV"})
        QTest::newRow(k) << k << "unticked";
}

void TestUtvalgssider::defaults() {
    QFETCH(QString, kontroll);
    QFETCH(QString, verdi);
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Utskrifter dialog;
    QWidget* w = dialog.TN_Utvalg->findChild<QWidget*>(kontroll);
    QVERIFY2(w, qPrintable(kontroll));
    if (auto* c = qobject_cast<QComboBox*>(w))
        QCOMPARE(c->currentText(), verdi);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        QCOMPARE(e->text(), verdi);
    else if (auto* k = qobject_cast<QCheckBox*>(w))
        QCOMPARE(k->isChecked(), verdi == QString::fromUtf8("ticked"));
    else
        QFAIL("unexpected kind of control");
}

// Some reports read controls of a page they don't show; those controls must exist there.
void TestUtvalgssider::controlsReadFromOtherPages_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("visesPaa");
    QTest::addColumn<QString>("kontroll");
    QTest::addColumn<QString>("liggerPaa");
    QTest::newRow("63 group filter") << 63 << "VelgKlasseTrinnKlasse"
                                     << "cbVelgGruppe7"
                                     << "Fakturagrunnlag";
    QTest::newRow("70 level") << 70 << "Programfag"
                              << "cbVelgKlassetrinn10"
                              << "Fremmedsprak";
    QTest::newRow("70 class") << 70 << "Programfag"
                              << "cbVelgKlasse11"
                              << "Fremmedsprak";
    QTest::newRow("74 diploma number") << 74 << "Vitnemal_LK06"
                                       << "chkSkjulVitnemalnummer"
                                       << "Vitnemal";
    QTest::newRow("87 diploma number") << 87 << "Vitnemal_LK06"
                                       << "chkSkjulVitnemalnummer"
                                       << "Vitnemal";
}

void TestUtvalgssider::controlsReadFromOtherPages() {
    QFETCH(int, id);
    QFETCH(QString, visesPaa);
    QFETCH(QString, kontroll);
    QFETCH(QString, liggerPaa);
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    Rapportregister::settKontekst(QStringLiteral("GR"), QStringLiteral("BM"),
                                  QStringLiteral("2010-2011"));
    TFRM_Utskrifter dialog;
    dialog.FormShow();
    QVERIFY(DM_Skjema->sqlRapporter.locateId(id));
    dialog.VisUtvalg();
    QCOMPARE(dialog.AktivSide(), visesPaa);
    QCOMPARE(sideAv(dialog, kontroll), liggerPaa);
}

void TestUtvalgssider::rightsShapeTheStaffAndExamBoxes_data() {
    QTest::addColumn<bool>("personale");
    QTest::addColumn<bool>("eksamen");
    QTest::newRow("neither") << false << false;
    QTest::newRow("staff") << true << false;
    QTest::newRow("exam") << false << true;
}

void TestUtvalgssider::rightsShapeTheStaffAndExamBoxes() {
    QFETCH(bool, personale);
    QFETCH(bool, eksamen);
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    BrukerTilgang.Personale = personale;
    BrukerTilgang.Eksamen = eksamen;
    TFRM_Utskrifter dialog;
    dialog.FormShow();
    auto* personnr = dialog.findChild<QCheckBox*>(QStringLiteral("chkPersonalPersonnr"));
    auto* digital = dialog.findChild<QCheckBox*>(QStringLiteral("chkDigitalEksamen"));
    QCOMPARE(personnr->isEnabled(), personale);
    QCOMPARE(digital->isHidden(), !eksamen);
}

void TestUtvalgssider::hiddenAndDisabledAtStart() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Utskrifter dialog;
    auto* sider = dialog.TN_Utvalg;
    for (const char* skjult : {"chkEtikettForesatteSammen", "chkEtikettForesatteGruppe",
                               "cmbProtokollTermin", "chkMidtstillKarakter2", "chkKlassebokstav",
                               "chkVigoInternational", "lbVerdier", "cbValgfag", "lblValgfag"})
        QVERIFY2(sider->findChild<QWidget*>(QString::fromUtf8(skjult))->isHidden(), skjult);
    for (const char* av : {"cbMalform", "cbVelgGruppe6", "VelgElev", "VelgElev2", "VelgElev3",
                           "VelgElev4", "dcmbGSIVelgSkole"})
        QVERIFY2(!sider->findChild<QWidget*>(QString::fromUtf8(av))->isEnabled(), av);
    // The sort combo of the labels also sorts by post number.
    QCOMPARE(sider->findChild<QComboBox*>(QStringLiteral("cbVelgSortering6"))->count(), 3);
    QCOMPARE(sider->findChild<QComboBox*>(QStringLiteral("cbPersonalTabellKolonner"))->count(), 30);
    QCOMPARE(sider->findChild<QComboBox*>(QStringLiteral("cbVelgKlasseTrinn15"))->itemText(1),
             QStringLiteral("1"));
    QCOMPARE(sider->findChild<QComboBox*>(QStringLiteral("cbVelgKlasseTrinn7"))->itemText(1),
             QStringLiteral("0"));
    // Lookups read by their key: nothing chosen while their lists are empty.
    QVERIFY(sider->findChild<TOppslagsboks*>(QStringLiteral("VelgKlasse4"))->keyValue().isNull());
}

void TestUtvalgssider::startLabelTakesAWholeNumber_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("read"); // -1: refused
    QTest::newRow("5") << "5" << 5;
    QTest::newRow("0") << "0" << 0;
    for (const char* junk : {"2,5", "1.5", "1 000", "-1", "abc", "100", ""})
        QTest::newRow(junk) << junk << -1;
}

// The labels' start number as typed: a whole number of the box's range is read; anything else
// ("2,5" is no label 25) refuses the whole choice with a message, and the text stays.
void TestUtvalgssider::startLabelTakesAWholeNumber() {
    QFETCH(QString, typed);
    QFETCH(int, read);
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    TFRM_Utskrifter dialog;
    auto* boks = dialog.TN_Utvalg->findChild<QLineEdit*>(QStringLiteral("txtStartEtikett"));
    QVERIFY(boks);
    QWidget* side = boks;
    while (side && dialog.TN_Utvalg->indexOf(side) < 0)
        side = side->parentWidget();
    QVERIFY(side);
    boks->selectAll();
    QTest::keyClicks(boks, typed);
    if (typed.isEmpty())
        QTest::keyClick(boks, Qt::Key_Delete);
    try {
        const Utvalg u =
            LesUtvalg(side, QStringLiteral("2010-2011"), QStringLiteral("H"), Malform::Bokmal);
        QCOMPARE(u.tall(QStringLiteral("txtStartEtikett")), read);
    } catch (const DbError& e) {
        QCOMPARE(read, -1);
        // Named: the choice is read as the report starts, maybe on the preview page.
        QCOMPARE(e.message(),
                 typed.isEmpty()
                     ? QStringLiteral("Feltet «Start med etikett nr.» må ha et tall.")
                     : QStringLiteral("«%1» er ikke et gyldig tall i feltet «Start med etikett "
                                      "nr.».")
                           .arg(typed));
    }
    QCOMPARE(boks->text(), typed);
}
