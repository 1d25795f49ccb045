#include "TestFRMOppslagPostNr.h"

#include "TestInnlogging.h"
#include "TestKolonne.h"
#include "TestMain.h"
#include "TestOppslagsliste.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"
#include "pupils/FRMOppslagPostNr.h"

#include <QPushButton>
#include <QTest>

SKOLE_TEST(TestFRMOppslagPostNr);

using TestInnlogging::Innlogget;

namespace {

// The post places of the register whose field contains the text, any case.
QStringList iRegisteret(const QString& felt, const QString& tekst) {
    QStringList ut;
    const Dataset& steder = DM_Skjema->sqlPoststed;
    for (int rad = 0; rad < steder.rowCount(); ++rad)
        if (steder.valueAt(rad, felt).toString().contains(tekst, Qt::CaseInsensitive))
            ut << steder.valueAt(rad, QStringLiteral("Postnr")).toString();
    ut.sort();
    return ut;
}

} // namespace

void TestFRMOppslagPostNr::cleanup() {
    NullstillGlobaleData();
}

void TestFRMOppslagPostNr::listsMatches_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("felt");
    QTest::addColumn<QString>("velg");
    QTest::newRow("number") << "15"
                            << "Postnr"
                            << "2150";
    QTest::newRow("letters in any case") << "os"
                                         << "Poststed"
                                         << "0150";
    QTest::newRow("æøå") << "bærums VERK"
                         << "Poststed"
                         << "1353";
}

void TestFRMOppslagPostNr::listsMatches() {
    QFETCH(QString, tekst);
    QFETCH(QString, felt);
    QFETCH(QString, velg);
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    const OppslagslisterIBruk lister;
    QStringList vist;
    Velger velger([&](QDialog&) {
        TFRM_OppslagPostNrSted& liste = *FRM_OppslagPostNrSted;
        vist = kolonne(liste.sql, QStringLiteral("PostNr"));
        QVERIFY(liste.sql.locate(QStringLiteral("PostNr"), velg));
        liste.btnOK->click();
    });
    const TPostNr funnet = FinnPoststed(tekst);
    QCOMPARE(velger.dialoger, QStringList{"FRM_OppslagPostNrSted"});
    // In post-number order, the same places FinnPoststed counted.
    QCOMPARE(vist, iRegisteret(felt, tekst));
    QCOMPARE(funnet.PostNr, velg);
    QVERIFY(DM_Skjema->sqlPoststed.locate(QStringLiteral("Postnr"), velg));
    QCOMPARE(funnet.PostSted, DM_Skjema->sqlPoststed.text(QStringLiteral("Poststed")));
    QCOMPARE(funnet.KommuneNr, DM_Skjema->sqlPoststed.text(QStringLiteral("KommuneNr")));
    QCOMPARE(FRM_OppslagPostNrSted->property(kTipsEgenskap).toInt(), 1049);
    QCOMPARE(FRM_OppslagPostNrSted->btnOK->property(kTipsEgenskap).toInt(), 1049);
    // The returning form gives the same place as its record.
    ValgtPostNr.Utvalg = tekst;
    const std::optional<TPostNr> valgt = TFRM_OppslagPostNrSted::Velg();
    QVERIFY(valgt.has_value());
    QCOMPARE(valgt->PostNr, velg);
    QCOMPARE(valgt->KommuneNr, funnet.KommuneNr);
}

void TestFRMOppslagPostNr::negativeNumberIsAPlace() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    const OppslagslisterIBruk lister;
    int rader = -1;
    Velger velger([&](QDialog&) {
        rader = FRM_OppslagPostNrSted->sql.rowCount();
        FRM_OppslagPostNrSted->btnOK->click();
    });
    ValgtPostNr.Utvalg = QStringLiteral("-15");
    TFRM_OppslagPostNrSted::Vis();
    QCOMPARE(rader, 0);
    QCOMPARE(ValgtPostNr.PostNr, QString());
}

void TestFRMOppslagPostNr::cancelEmptiesChoice() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    const OppslagslisterIBruk lister;
    Velger velger([](QDialog&) { FRM_OppslagPostNrSted->btnAvbryt->click(); });
    ValgtPostNr = {QStringLiteral("0150"), QStringLiteral("OSLO"), QStringLiteral("0301"), {}};
    const TPostNr funnet = FinnPoststed(QStringLiteral("15"));
    QCOMPARE(funnet.PostNr, QString());
    QCOMPARE(funnet.PostSted, QString());
    QCOMPARE(funnet.KommuneNr, QString());
    QCOMPARE(FRM_OppslagPostNrSted->result(), 2);
    // The returning form says "nothing chosen" and empties the global all the same.
    ValgtPostNr = {QStringLiteral("0150"), QStringLiteral("OSLO"), QStringLiteral("0301"), {}};
    QVERIFY(!TFRM_OppslagPostNrSted::Velg().has_value());
    QCOMPARE(ValgtPostNr.PostNr, QString());
}

void TestFRMOppslagPostNr::captionFollowsWrittenForm() {
    Innlogget inn(ServerKind::Local);
    inn.loggPaa();
    const OppslagslisterIBruk lister;
    Velger velger([](QDialog&) { FRM_OppslagPostNrSted->btnAvbryt->click(); });
    const auto tekst = [] {
        GridView* liste = FRM_OppslagPostNrSted->dbgListe;
        return liste->model()
            ->headerData(liste->columnIndex(QStringLiteral("PostSted")), Qt::Horizontal)
            .toString();
    };
    AktivMalform = QStringLiteral("NN");
    FinnPoststed(QStringLiteral("15"));
    QCOMPARE(tekst(), QStringLiteral("Poststad"));
    AktivMalform = QStringLiteral("BM");
    FinnPoststed(QStringLiteral("15"));
    QCOMPARE(tekst(), QStringLiteral("Poststed"));
}
