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

#include <memory>

SKOLE_TEST(TestRapportreferanse);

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

// The paper check over the case's pages. A case whose findings are known lists them in
// papirfunn.txt under a first line "# <why>"; any other finding, or a listed one that is gone,
// fails the case (SKOLE_UPDATE_REFERENCE=1 rewrites the list and keeps its reason).
void sjekkPapir(const ReportDocument& dokument, const QString& fil) {
    const QStringList funn = Papirkontroll::funn(dokument);
    const QStringList linjer = les(fil).split(u'\n', Qt::SkipEmptyParts);
    QStringList kjent;
    QString grunn;
    for (const QString& l : linjer)
        (l.startsWith(u'#') ? grunn : kjent.emplaceBack()) = l;
    if (ReferenceFile::updating()) {
        if (funn.isEmpty())
            QFile::remove(ReferenceFile::path(fil));
        else if (!TestFiles::write(
                     ReferenceFile::path(fil),
                     ((grunn.isEmpty()
                           ? QStringLiteral("# Kjent feil på papiret, ikke rettet ennå.")
                           : grunn) +
                      u'\n' + funn.join(u'\n') + u'\n')
                         .toUtf8()))
            QFAIL("kan ikke skrive papirfunn.txt");
        return;
    }
    QVERIFY2(kjent.isEmpty() || !grunn.isEmpty(), "papirfunn.txt uten grunn");
    QVERIFY2(funn == kjent, qPrintable(QStringLiteral("papirkontrollen:\n") + funn.join(u'\n')));
}

} // namespace

void TestRapportreferanse::initTestCase() {
    RegistrerRapporter();
}

void TestRapportreferanse::cleanup() {
    NullstillGlobaleData();
}

void TestRapportreferanse::pagesMatchReference_data() {
    QTest::addColumn<QString>("mappe");
    QTest::addColumn<ServerKind>("engine");
    const QDir data(ReferenceFile::path(kMappe));
    const QStringList mapper = data.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    QVERIFY2(!mapper.isEmpty(), "ingen referansemapper");
    for (const QString& mappe : mapper) {
        QTest::newRow(qPrintable(mappe + QStringLiteral("/sqlite"))) << mappe << ServerKind::Local;
        if (TestDb::postgresConfigured())
            QTest::newRow(qPrintable(mappe + QStringLiteral("/postgresql")))
                << mappe << ServerKind::Remote;
    }
}

void TestRapportreferanse::pagesMatchReference() {
    QFETCH(QString, mappe);
    QFETCH(ServerKind, engine);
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
    Paalogget inn(engine, TestInnlogging::Setninger(rader));
    RegistrerRapporter();
    inn.hovedvindu().VisSkjemaTag(0);
    TFRM_Utskrifter* dialog = FRM_Utskrifter();
    QVERIFY(dialog);
    dialog->FormShow();
    for (const QString& linje : valg.split(u'\n')) {
        if (linje.trimmed().isEmpty() || linje.startsWith(u'#') ||
            linje.startsWith(QStringLiteral("fixture=")))
            continue;
        const QString navn = linje.section(u'=', 0, 0).trimmed();
        const QString verdi = linje.section(u'=', 1).trimmed();
        if (navn == QStringLiteral("side"))
            QVERIFY2(dialog->VisSide(verdi), qPrintable(QStringLiteral("ingen side ") + verdi));
        else
            QVERIFY2(SettKontroll(dialog->TN_Utvalg->currentWidget(), navn, verdi),
                     qPrintable(QStringLiteral("kan ikke sette %1=%2").arg(navn, verdi)));
    }
    QObject* skjema = OpprettRapportskjema(klasseAv(mappe), dialog, dialog->Utvalgsbilde());
    QVERIFY2(skjema, qPrintable(QStringLiteral("ingen rapport ") + klasseAv(mappe)));
    const std::unique_ptr<QObject> eier(skjema);
    Report* rapport = RapportAv(skjema);
    QVERIFY(rapport);
    rapport->setPrintTime(QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
    const ReportDocument dokument = ReportEngine::generate(*rapport);
    SKOLE_COMPARE_REFERENCE(dokument.dump(), sti + QStringLiteral("forventet.txt"));
    sjekkPapir(dokument, sti + QStringLiteral("papirfunn.txt"));
    // SKOLE_PDF_DIR=<folder> also writes each case as <case>.pdf, to look at the paper.
    const QString pdf = qEnvironmentVariable("SKOLE_PDF_DIR");
    if (!pdf.isEmpty() && engine == ServerKind::Local)
        QVERIFY(ReportOutput::writePdf(dokument, pdf + u'/' + mappe + QStringLiteral(".pdf"),
                                       QStringLiteral("Orv Skole"), mappe));
}
