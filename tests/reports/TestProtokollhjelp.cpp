/*
 * Gives the protocol tests a logged-on school, ready-made diploma selections and ways to read a
 * finished report. A test creates Skole first, because the selection takes the school year from a
 * global, then passes the selection to lag and the form to dump. The dump is plain text with one
 * item per line and parts separated by " | ", which tekster and feilSidenumre take apart again,
 * while side and felt look directly in the report's items.
 */
#include "TestProtokollhjelp.h"

#include "Papirkontroll.h"

#include "ReferenceFile.h"
#include "core/shared/UDataDef.h"
#include "platform/report/ReportEngine.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace Protokolltest {

Skole::Skole(ServerKind engine, const QString& mappe, const QStringList& flere)
    : inn(engine, TestInnlogging::SetningerFra(
                      QStringLiteral("tests/reports/data/%1/fixture.sql").arg(mappe), flere)) {
    inn.hovedvindu(); // the school's year, written form and pedagogy
}

// The term is fixed to spring whatever AktivTermin holds. `enkeltElev` and `elevAr` are passed on
// independently, so a caller who wants one pupil must give both; zero or a negative `elevAr`
// leaves the pupil unchosen.
Utvalg vitnemalsvalg(bool enkeltElev, int elevAr, bool midtstill, const QString& dato) {
    return Utvalg::Bygger(QStringLiteral("Vitnemal"), AktivtSkoleAr, QStringLiteral("V"),
                          Malform::Bokmal)
        .oppslag(QStringLiteral("VelgKlasse"), 9001, QStringLiteral("10A"))
        .avkrysning(QStringLiteral("chkEnkeltElev"), enkeltElev)
        .oppslag(QStringLiteral("VelgElev"), elevAr > 0 ? QVariant(elevAr) : QVariant(), QString())
        .tekst(QStringLiteral("Dato"), dato)
        .avkrysning(QStringLiteral("chkMidtstillKarakter"), midtstill)
        .avkrysning(QStringLiteral("chkDuplex"), true)
        .bygg();
}

std::unique_ptr<QObject> lag(const QString& klasse, const Utvalg& u) {
    return std::unique_ptr<QObject>(OpprettRapportskjema(klasse, nullptr, u));
}

QString dump(QObject* skjema) {
    Report* rapport = RapportAv(skjema);
    // A form without a report gives a text that matches no real dump, so the comparison in the
    // test fails instead of a null pointer being followed.
    return rapport ? kontrollertDump(ReportEngine::generate(*rapport))
                   : QStringLiteral("ingen rapport");
}

QString kontrollertDump(const ReportDocument& dokument) {
    // Every report a test makes is checked on paper too. Printed across on purpose: the
    // diploma's "Ikke gyldig som vitnemål …", and the tests' stand-in templates, which write
    // from the top of the page where a real template leaves the birth-number box room.
    const QStringList funn =
        Papirkontroll::funn(dokument, {QStringLiteral("lblIkkeGyldig1"), QStringLiteral("rtMal")});
    // qVerify is called directly because the QVERIFY macro returns without a value, which a
    // function returning QString cannot do. A finding marks the test as failed, but the dump is
    // still returned and the test continues.
    QTest::qVerify(funn.isEmpty(), "Papirkontroll::funn(dokument).isEmpty()",
                   qPrintable(funn.join(u'\n')), __FILE__, __LINE__);
    return dokument.dump();
}

QStringList tekster(const QString& dump, const QString& navn) {
    QStringList ut;
    for (const QString& l : dump.split(u'\n'))
        if (l.section(QStringLiteral(" | "), 2, 2) == navn)
            ut << l.section(QStringLiteral(" | "), 5);
    return ut;
}

QStringList feilSidenumre(const QString& dump) {
    QStringList ut;
    int sider = 0;
    // The first part of a line is the page it stands on. If page 3 prints the number 2, the list
    // gets "3: 2"; an empty list means that all numbers fit.
    for (const QString& l : dump.split(u'\n')) {
        const QString side = l.section(QStringLiteral(" | "), 0, 0);
        if (l.section(QStringLiteral(" | "), 2, 2) == QStringLiteral("Sidenr") &&
            l.section(QStringLiteral(" | "), 5) != side)
            ut << side + QStringLiteral(": ") + l.section(QStringLiteral(" | "), 5);
        sider += l.section(QStringLiteral(" | "), 2, 2) == QStringLiteral("Sidenr");
    }
    // Without this a dump with no page numbers would pass as correct, since there would be nothing
    // to compare.
    if (sider < 2)
        ut << QStringLiteral("bare %1 sidenummer").arg(sider);
    return ut;
}

// A hidden section counts as absent. The form must have a report, as the result of RapportAv is
// used unchecked here and in felt.
Report* side(QObject* skjema, const QString& navn) {
    ReportItem* item = RapportAv(skjema)->findItem(navn);
    return item && item->isVisible() ? item->subReport() : nullptr;
}

QString felt(QObject* skjema, const QString& navn) {
    ReportItem* item = RapportAv(skjema)->findItem(navn);
    // "-" keeps a missing item apart from one whose field is empty. Unlike side, this also answers
    // for hidden items.
    return item ? item->field() : QStringLiteral("-");
}

} // namespace Protokolltest
