#include "TestRapportreferanse.h"

#include "Papirkontroll.h"
#include "TestFiles.h"

#include "TestUtvalgskontroll.h"

#include "ReferenceFile.h"
#include "TestDb.h"
#include "TestMain.h"
#include "TestPaalogget.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/UDataDef.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutput.h"
#include "reports/Bildeliste.h"
#include "reports/EgendefinertKlasseliste.h"
#include "reports/Eksamenslister.h"
#include "reports/Elevdatablad.h"
#include "reports/Etiketter.h"
#include "reports/FRMUtskrifter.h"
#include "reports/Grunnskolestatistikk.h"
#include "reports/Karakteriettfag.h"
#include "reports/KarakterprotokollGammel.h"
#include "reports/Karakterprotokollrapport.h"
#include "reports/Karakterrapport.h"
#include "reports/Listerapporter.h"
#include "reports/Oppslagsboks.h"
#include "reports/Opptak.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"
#include "reports/Registrering.h"
#include "reports/Tabeller.h"
#include "reports/Vitnemal.h"
#include "reports/Vitnemal2002.h"
#include "reports/VitnemalGammel.h"
#include "reports/Vitnemalsprotokoll.h"
#include "reports/VitnemalsprotokollGammel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>

#include <functional>
#include <memory>

SKOLE_TEST_EACH_FUNCTION(TestRapportreferanse);

using TestInnlogging::Paalogget;

// Reference tests of report forms. Each folder under tests/reports/data/ is one report form,
// named after its class (a suffix after "-" tells further cases of one form apart):
//   utvalg.txt     the selection page ("side=...") and the choices made on it ("name=value",
//                  a combo or lookup by its shown text, a check box "ja"/"nei", a list its
//                  selected texts with ";" between them), set on the real printouts dialog;
//                  "fixture=<folder>" takes that folder's rows instead of a fixture.sql;
//   fixture.sql    rows added to a fresh template database, one statement per ";" line end,
//                  for school 1 in school year 2010-2011 (the year a test logon opens on);
//   forventet.txt  the page dump the report must give.
// "verdier=lange" in utvalg.txt makes every name, address and telephone number as long as
// real ones run (lange-verdier.sql) after the fixture. Every other case is also run so once,
// for the paper check alone.
// SKOLE_UPDATE_REFERENCE=1 writes forventet.txt from the report as it is.

namespace {

const QString kMappe = QStringLiteral("tests/reports/data");

QString klasseAv(const QString& mappe) {
    return mappe.section(u'-', 0, 0);
}

QString les(const QString& fil) {
    QFile f(ReferenceFile::path(fil));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The findings of the runs with long and medium values start with these.
const QString kLange = QStringLiteral("lange: ");
const QString kMiddels = QStringLiteral("middels: ");

QString runAv(const QString& funn) {
    for (const QString& run : {kLange, kMiddels})
        if (funn.startsWith(run))
            return run;
    return {};
}

// One listed finding of papirfunn.txt and the reason ("# …") it stands under.
struct Kjent {
    QString grunn;
    QString funn;
};

QVector<Kjent> lesPapirfunn(const QString& fil) {
    QVector<Kjent> ut;
    QString grunn;
    for (const QString& l : les(fil).split(u'\n', Qt::SkipEmptyParts))
        if (l.startsWith(u'#'))
            grunn = l;
        else
            ut.append({grunn, l});
    return ut;
}

// Writes the findings of one run (`prefiks` "", kMiddels or kLange) and keeps those of the
// other runs, each run under its first reason.
void skrivPapirfunn(const QString& fil, const QVector<Kjent>& kjent, const QString& prefiks,
                    const QStringList& funn) {
    QString tekst;
    for (const QString& run : {QString(), kMiddels, kLange}) {
        QString grunn;
        QStringList linjer;
        for (const Kjent& k : kjent)
            if (runAv(k.funn) == run) {
                grunn = grunn.isEmpty() ? k.grunn : grunn;
                linjer << k.funn;
            }
        if (run == prefiks)
            linjer = funn;
        if (linjer.isEmpty())
            continue;
        if (grunn.isEmpty())
            grunn = QStringLiteral("# Kjent feil på papiret, ikke rettet ennå.");
        tekst += grunn + u'\n' + linjer.join(u'\n') + u'\n';
    }
    if (tekst.isEmpty())
        QFile::remove(ReferenceFile::path(fil));
    else
        QVERIFY2(TestFiles::write(ReferenceFile::path(fil), tekst.toUtf8()),
                 "kan ikke skrive papirfunn.txt");
}

// The paper check over the case's pages. A case whose findings are known lists them in
// papirfunn.txt, each under a line "# <why>" above it; the findings of the runs with long and
// medium values start "lange: " and "middels: ". Any other finding, or a listed one that is
// gone, fails the case (SKOLE_UPDATE_REFERENCE=1 rewrites the list and keeps its reasons).
void sjekkPapir(const ReportDocument& dokument, const Report& rapport, const QString& fil,
                const QString& prefiks) {
    QStringList funn;
    // one line each, as the list holds them
    for (QString f : Papirkontroll::funn(dokument, {}, &rapport))
        funn << prefiks + f.replace(QRegularExpression(QStringLiteral("\\r?\\n|\\r")),
                                    QStringLiteral(" / "));
    const QVector<Kjent> kjent = lesPapirfunn(fil);
    if (ReferenceFile::updating())
        return skrivPapirfunn(fil, kjent, prefiks, funn);
    QStringList liste;
    for (const Kjent& k : kjent) {
        QVERIFY2(!k.grunn.isEmpty(), "papirfunn.txt uten grunn");
        if (runAv(k.funn) == prefiks)
            liste << k.funn;
    }
    QVERIFY2(funn == liste, qPrintable(QStringLiteral("papirkontrollen:\n") + funn.join(u'\n')));
}

// SKOLE_PDF_DIR=<folder> also writes each case as <navn>.pdf, to look at the paper.
void skrivPdf(const ReportDocument& dokument, const QString& navn, ServerKind engine) {
    const QString pdf = qEnvironmentVariable("SKOLE_PDF_DIR");
    if (!pdf.isEmpty() && engine == ServerKind::Local)
        QVERIFY(ReportOutput::writePdf(dokument, pdf + u'/' + navn + QStringLiteral(".pdf"),
                                       QStringLiteral("Orv Skole"), navn));
}

bool medLangeVerdier(const QString& valg) {
    return QRegularExpression(QStringLiteral("^verdier=lange$"),
                              QRegularExpression::MultilineOption)
        .match(valg)
        .hasMatch();
}

void leggTilMapper(bool bareKorte) {
    QTest::addColumn<QString>("mappe");
    QTest::addColumn<ServerKind>("engine");
    const QDir data(ReferenceFile::path(kMappe));
    const QStringList mapper = data.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QVERIFY2(!mapper.isEmpty(), "ingen referansemapper");
    for (const QString& mappe : mapper) {
        if (bareKorte &&
            medLangeVerdier(les(kMappe + u'/' + mappe + QStringLiteral("/utvalg.txt"))))
            continue;
        QTest::newRow(qPrintable(mappe + QStringLiteral("/sqlite"))) << mappe << ServerKind::Local;
        QTest::newRow(qPrintable(mappe + QStringLiteral("/postgresql")))
            << mappe << ServerKind::Remote;
    }
}

// Runs the case of folder `mappe` (with long values when `verdier` is kLange or its choices ask
// for them, with medium values when it is kMiddels) and hands its pages and report to `bruk`.
void kjorSak(const QString& mappe, ServerKind engine, const QString& verdier,
             const std::function<void(const ReportDocument&, const Report&)>& bruk) {
    const QString sti = kMappe + u'/' + mappe + u'/';
    // A further case of a form may have no fixture.sql of its own: it takes the rows of the
    // form's first folder (or of the folder its utvalg.txt names with "fixture=") and then its
    // own tillegg.sql.
    const QString valg = les(sti + QStringLiteral("utvalg.txt"));
    QString rader = les(sti + QStringLiteral("fixture.sql"));
    if (rader.isEmpty()) {
        const QRegularExpressionMatch lant = QRegularExpression(QStringLiteral("^fixture=(\\S+)$"),
                                                                QRegularExpression::MultilineOption)
                                                 .match(valg);
        const QString fra = lant.hasMatch() ? lant.captured(1) : klasseAv(mappe);
        rader = les(kMappe + u'/' + fra + QStringLiteral("/fixture.sql")) + u'\n' +
                les(sti + QStringLiteral("tillegg.sql"));
    }
    if (verdier == kLange || medLangeVerdier(valg))
        rader += u'\n' + les(QStringLiteral("tests/reports/lange-verdier.sql"));
    else if (verdier == kMiddels)
        rader += u'\n' + les(QStringLiteral("tests/reports/middels-verdier.sql"));
    Paalogget inn(engine, TestInnlogging::Setninger(rader));
    RegistrerRapporter();
    inn.hovedvindu().VisSkjemaTag(0);
    TFRM_Utskrifter* dialog = FRM_Utskrifter();
    QVERIFY(dialog);
    dialog->FormShow();
    for (const QString& linje : valg.split(u'\n')) {
        if (linje.trimmed().isEmpty() || linje.startsWith(u'#') ||
            linje.startsWith(QStringLiteral("fixture=")) ||
            linje.startsWith(QStringLiteral("verdier=")))
            continue;
        const QString navn = linje.section(u'=', 0, 0).trimmed();
        const QString verdi = linje.section(u'=', 1).trimmed();
        if (navn == QStringLiteral("side"))
            QVERIFY2(dialog->VisSide(verdi), qPrintable(QStringLiteral("ingen side ") + verdi));
        else if (!SettKontroll(dialog->TN_Utvalg->currentWidget(), navn, verdi)) {
            // A case that picks one pupil by name finds no such pupil once the long or medium
            // values have replaced the names; its own run covers it.
            if (!verdier.isEmpty() && !medLangeVerdier(valg))
                QSKIP("the choice names a pupil whose name the longer values replace");
            QFAIL(qPrintable(QStringLiteral("kan ikke sette %1=%2").arg(navn, verdi)));
        }
    }
    QObject* skjema = OpprettRapportskjema(klasseAv(mappe), dialog, dialog->Utvalgsbilde());
    QVERIFY2(skjema, qPrintable(QStringLiteral("ingen rapport ") + klasseAv(mappe)));
    const std::unique_ptr<QObject> eier(skjema);
    Report* rapport = RapportAv(skjema);
    QVERIFY(rapport);
    rapport->setPrintTime(QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    bruk(ReportEngine::generate(*rapport), *rapport);
}

// The paper check alone over case `mappe` run with `verdier`; its PDF is named with `tillegg`.
void kontrollerPapir(const QString& mappe, ServerKind engine, const QString& verdier,
                     const QString& tillegg) {
    kjorSak(mappe, engine, verdier, [&](const ReportDocument& dokument, const Report& rapport) {
        sjekkPapir(dokument, rapport, kMappe + u'/' + mappe + QStringLiteral("/papirfunn.txt"),
                   verdier);
        skrivPdf(dokument, mappe + tillegg, engine);
    });
}

} // namespace

void TestRapportreferanse::initTestCase() {
    RegistrerRapporter();
}

void TestRapportreferanse::cleanup() {
    NullstillGlobaleData();
}

void TestRapportreferanse::pagesMatchReference_data() {
    leggTilMapper(false);
}

void TestRapportreferanse::pagesMatchReference() {
    QFETCH(QString, mappe);
    QFETCH_ENGINE(engine);
    const QString sti = kMappe + u'/' + mappe + u'/';
    const QString verdier =
        medLangeVerdier(les(sti + QStringLiteral("utvalg.txt"))) ? kLange : QString();
    kjorSak(mappe, engine, verdier, [&](const ReportDocument& dokument, const Report& rapport) {
        SKOLE_COMPARE_REFERENCE(dokument.dump(), sti + QStringLiteral("forventet.txt"));
        sjekkPapir(dokument, rapport, sti + QStringLiteral("papirfunn.txt"), verdier);
        skrivPdf(dokument, mappe, engine);
    });
}

// Every case again with names, addresses and numbers of the length most real ones have, and
// with long ones: nothing may be cut or crossed, nor printed smaller than it need be.
void TestRapportreferanse::mediumValuesFitThePaper_data() {
    leggTilMapper(true);
}

void TestRapportreferanse::mediumValuesFitThePaper() {
    QFETCH(QString, mappe);
    QFETCH_ENGINE(engine);
    kontrollerPapir(mappe, engine, kMiddels, QStringLiteral("-middels-verdier"));
}

void TestRapportreferanse::longValuesFitThePaper_data() {
    leggTilMapper(true);
}

void TestRapportreferanse::longValuesFitThePaper() {
    QFETCH(QString, mappe);
    QFETCH_ENGINE(engine);
    kontrollerPapir(mappe, engine, kLange, QStringLiteral("-lange-verdier"));
}
