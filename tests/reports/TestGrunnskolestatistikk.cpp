#include "TestGrunnskolestatistikk.h"

#include "ReferenceFile.h"
#include "TestDb.h"
#include "TestDbGlobal.h"
#include "TestMain.h"
#include "TestPaalogget.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/Dialogs.h"
#include "reports/Grunnskolestatistikk.h"
#include "reports/Rapportskjema.h"
#include "reports/Registrering.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

SKOLE_TEST(TestGrunnskolestatistikk);

using TestInnlogging::Paalogget;
using TestInnlogging::SetningerFra;

namespace {

const QString kMappe = QStringLiteral("tests/reports/grunnskolestatistikk/");

QByteArray lesBytes(const QString& fil) {
    QFile f(fil);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Three schools: a Bokmål school with a principal, a Nynorsk school with pupils without a
// written form and a class at level 0, and a school without a statistics id and no pupils.
struct Skoler {
    Paalogget inn;
    QTemporaryDir mappe;

    explicit Skoler(ServerKind engine)
        : inn(engine, SetningerFra(kMappe + QStringLiteral("fixture.sql"))) {
        inn.hovedvindu();
        ProgNavn = QStringLiteral("Skole");
        ProgVersjon = QStringLiteral("1.0");
    }

    Utvalg utvalg(const QString& mappeTekst, int skoleId) const {
        return Utvalg::Bygger(QStringLiteral("GSI"), AktivtSkoleAr, AktivTermin, Malform::Bokmal)
            .tekst(QStringLiteral("txtGSIMappe"), mappeTekst)
            .oppslag(QStringLiteral("dcmbGSIVelgSkole"), skoleId, QString())
            .bygg();
    }
};

} // namespace

void TestGrunnskolestatistikk::initTestCase_data() {
    TestDb::addEngineRows();
}

void TestGrunnskolestatistikk::initTestCase() {
    RegistrerRapporter();
}

void TestGrunnskolestatistikk::cleanup() {
    NullstillGlobaleData();
}

// The whole file byte for byte: per school its own counts; the pupil who left, last year's
// pupil year and other schools' pupils are not counted; no class or level 0 counts only in the
// written-form totals; an empty written form counts as the school's.
void TestGrunnskolestatistikk::everySchoolCountedOnItsOwn() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skoler s(engine);
    const QByteArray fil = LagGsiXml(LesGsiSkoler(0, QStringLiteral("2010-2011")),
                                     QStringLiteral("14.12.2026"), QStringLiteral("2010-2011"));
    const QString sti = ReferenceFile::path(kMappe + QStringLiteral("GSIEksport.xml"));
    if (ReferenceFile::updating()) {
        QFile f(sti);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(fil);
        return;
    }
    QCOMPARE(fil, lesBytes(sti));
}

// A user bound to a school writes that school only, whatever the school box holds; the
// folder may be typed with a closing delimiter.
void TestGrunnskolestatistikk::fileReportWritesTheChosenSchoolOnly() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skoler s(engine);
    BrukerTilgang.SkoleId = 1;
    std::unique_ptr<QObject> skjema(OpprettRapportskjema(QStringLiteral("TRapp_080"), nullptr,
                                                         s.utvalg(s.mappe.path() + u'/', 0)));
    const QString sti = s.mappe.filePath(QStringLiteral("GSIEksport.xml"));
    const QByteArray fil = lesBytes(sti);
    QCOMPARE(fil.count("<unit "), 1);
    QVERIFY(fil.contains("<unit id=\"12345\">"));
    QVERIFY(fil.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    QCOMPARE(s.inn.svar.tekster(), QStringList{QStringLiteral("Filen er skrevet til ") + sti});
}

void TestGrunnskolestatistikk::unwritableFolderReportsNoSuccess() {
    QFETCH_GLOBAL_ENGINE(engine);
    Skoler s(engine);
    const QString mangler = s.mappe.filePath(QStringLiteral("finnes-ikke"));
    bool kastet = false;
    try {
        std::unique_ptr<QObject> skjema(
            OpprettRapportskjema(QStringLiteral("TRapp_080"), nullptr, s.utvalg(mangler, 0)));
    } catch (const std::runtime_error&) {
        kastet = true;
    }
    QVERIFY(kastet);
    QVERIFY(s.inn.svar.tekster().isEmpty());
}
