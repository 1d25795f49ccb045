#include "TestRapportutdata.h"

#include "TestMain.h"
#include "TestRapportregister.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/GridValg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Dialogs.h"
#include "reports/FRMPreview.h"
#include "reports/FRMUtskrifter.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportskjema.h"
#include "reports/Utvalgssider.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

SKOLE_TEST(TestRapportutdata);

using Rapportregister::Rad;
using TestInnlogging::Innlogget;

namespace {

constexpr int kTestId = 88;

// A report form for these tests only: five rows of 100 mm, two to a page, so three pages.
class TRapp_Test : public TRappSkjema {
public:
    static inline bool feilVedGenerering = false;

    TRapp_Test(QWidget* eier, const Utvalg& utvalg) : TRappSkjema(eier, utvalg) {
        m_rader = ReportTable(QStringList{QStringLiteral("Tekst")});
        for (int i = 1; i <= 5; ++i)
            m_rader.appendRow({QStringLiteral("Rad %1").arg(i)});
        Rapport.setPipeline(lagPipeline(&m_rader, QStringLiteral("plRader")));
        Rapport.band(BandKind::Detail, 100)
            ->addDataText(QStringLiteral("fltTekst"), QRectF(0, 0, 60, 6), QStringLiteral("Tekst"));
        Rapport.setBeforePrint([](Report&) {
            if (feilVedGenerering)
                throw DbError(QStringLiteral("Tabellen finnes ikke."));
        });
    }

private:
    ReportTable m_rader;
};

// The report forms made while the object lives.
struct Testskjema {
    QList<QPointer<QObject>> laget;
    Testskjema() {
        RegistrerRapportskjema(Rapportklasse(kTestId), [this](QWidget* eier, const Utvalg& u) {
            auto* s = new TRapp_Test(eier, u);
            laget << s;
            return s;
        });
    }
    ~Testskjema() {
        RegistrerRapportskjema(Rapportklasse(kTestId), {});
        TRapp_Test::feilVedGenerering = false;
    }
};

// A logged-on dialog whose registry holds the test report and the file report 13.
struct Oppsett {
    Innlogget inn{ServerKind::Local};
    QTemporaryDir mappe;
    QStringList aapnet;
    bool kanAapne = true; // whether a PDF viewer is installed
    Testskjema skjema;
    TFRM_Utskrifter* dialog = nullptr;

    Oppsett() {
        Rad test, fil;
        test.id = kTestId, test.sortering = 1;
        fil.id = 13, fil.sortering = 2, fil.utskrift = false, fil.utvalg = QStringLiteral("TilFil");
        Rapportregister::skriv(inn.db(), {test, fil});
        inn.loggPaa();
        ExeMappe = mappe.path() + u'/';
        SettPdfAapner([this](const QString& f) {
            aapnet << f;
            return kanAapne;
        });
        RegistrerUtskrifter();
        inn.hovedvindu().VisSkjemaTag(0);
        dialog = FRM_Utskrifter();
        velg(kTestId);
    }
    ~Oppsett() { SettPdfAapner({}); }

    void velg(int id) {
        DM_Skjema->sqlRapporter.locateId(id);
        dialog->VisUtvalg();
    }
    TFRM_Preview* forhandsvis() {
        dialog->PCUtvalg->setCurrentWidget(dialog->pgPreview);
        return dialog->FRM_Preview();
    }
    QString fil(const QString& navn) const { return mappe.filePath(navn); }
};

void skriv(QLineEdit* felt, const QString& tekst) {
    felt->clear();
    QTest::keyClicks(felt, tekst);
    QTest::keyClick(felt, Qt::Key_Return);
}

int pdfSider(const QString& fil) {
    QFile f(fil);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    if (!data.startsWith("%PDF"))
        return -1;
    static const QRegularExpression side(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromUtf8(data).count(side));
}

void listeOgMarkorTilbake(const Oppsett& o) {
    QVERIFY(o.dialog->DBG_RapportlisteView->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

double venstreKant(const ReportViewer* viewer) {
    return viewer->document().page(0).itemsNamed(QStringLiteral("fltTekst")).first().rect.left();
}

} // namespace

void TestRapportutdata::cleanup() {
    NullstillGlobaleData();
}

void TestRapportutdata::previewPagingAndZoom() {
    Oppsett o;
    TFRM_Preview* p = o.forhandsvis();
    QVERIFY(p);
    QCOMPARE(p->parentWidget(), o.dialog->pPreview);
    QCOMPARE(p->ppViewer->pageCount(), 3);
    QCOMPARE(p->ppViewer->document().page(0).texts(), (QStringList{"Rad 1", "Rad 2"}));
    QCOMPARE(p->mskPreviewPage->text(), QStringLiteral("1"));
    const QList<std::pair<QToolButton*, QString>> blaing{{p->spbPreviewNext, "2"},
                                                         {p->spbPreviewLast, "3"},
                                                         {p->spbPreviewNext, "3"},
                                                         {p->spbPreviewPrior, "2"},
                                                         {p->spbPreviewFirst, "1"}};
    for (const auto& [knapp, side] : blaing) {
        knapp->click();
        QCOMPARE(p->mskPreviewPage->text(), side);
        QCOMPARE(QString::number(p->ppViewer->currentPage()), side);
        QVERIFY(!QApplication::overrideCursor());
    }
    // A page beyond the last shows the last; no number shows the first.
    skriv(p->mskPreviewPage, QStringLiteral("9999"));
    QCOMPARE(p->mskPreviewPage->text(), QStringLiteral("3"));
    skriv(p->mskPreviewPage, QString());
    QCOMPARE(p->mskPreviewPage->text(), QStringLiteral("1"));

    // Zoom: one toggle down at most; a typed zoom releases them all.
    QVERIFY(p->btnPreviewWhole->isChecked());
    p->btnPreviewWidth->click();
    QVERIFY(p->btnPreviewWidth->isChecked() && !p->btnPreviewWhole->isChecked());
    QCOMPARE(p->mskPreviewPercentage->text(),
             QStringLiteral("%1 %").arg(p->ppViewer->zoomPercent()));
    skriv(p->mskPreviewPercentage, QStringLiteral("150"));
    QCOMPARE(p->ppViewer->zoomPercent(), 150);
    QCOMPARE(p->mskPreviewPercentage->text(), QStringLiteral("150 %"));
    QVERIFY(!p->btnPreviewWidth->isChecked() && !p->btnPreviewWhole->isChecked() &&
            !p->btnPreview100Percent->isChecked());
    skriv(p->mskPreviewPercentage, QString());
    QCOMPARE(p->mskPreviewPercentage->text(), QStringLiteral("100 %"));

    // Hints in Nynorsk.
    QCOMPARE(p->btnPreviewWhole->toolTip(), QStringLiteral("Hele siden"));
    AktivMalform = QStringLiteral("NN");
    o.dialog->FormShow();
    QCOMPARE(p->btnPreviewWhole->toolTip(), QStringLiteral("Heile sida"));
    QCOMPARE(p->spbPreviewPrior->toolTip(), QStringLiteral("Førre side"));
    QCOMPARE(p->spbPreviewNext->toolTip(), QStringLiteral("Neste side"));
}

void TestRapportutdata::marginsChangeOnlyTheReportShown() {
    Oppsett o;
    TFRM_Preview* p = o.forhandsvis();
    QCOMPARE(venstreKant(p->ppViewer), 20.0);
    std::function<void(TFRM_OppsettUtskrift&)> fyll;
    QStringList viste;
    const Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
        viste << q.text;
        if (q.text == QStringLiteral("FRM_OppsettUtskrift"))
            fyll(*p->FRM_OppsettUtskrift());
        return 1;
    });
    fyll = [&](TFRM_OppsettUtskrift& d) {
        QCOMPARE(d.mskMargVenstre->text(), QStringLiteral("20"));
        d.mskMargVenstre->setText(QStringLiteral("30"));
        d.mskMargTopp->setText(QStringLiteral("x")); // not a number: kept
    };
    p->ppViewer->gotoPage(2);
    p->btnSideoppsett->click();
    QCOMPARE(viste, QStringList{"FRM_OppsettUtskrift"});
    QCOMPARE(p->ppViewer->report()->margins(), QMarginsF(30, 20, 20, 20));
    QCOMPARE(venstreKant(p->ppViewer), 30.0);
    QCOMPARE(p->mskPreviewPage->text(), QStringLiteral("2"));
    // "Avbryt" leaves the margins.
    fyll = [](TFRM_OppsettUtskrift& d) {
        d.mskMargVenstre->setText(QStringLiteral("45"));
        d.btnAvbryt->click();
    };
    p->btnSideoppsett->click();
    QCOMPARE(venstreKant(p->ppViewer), 30.0);
    // The next run starts from the report's own margins.
    o.dialog->VisUtvalg();
    QCOMPARE(venstreKant(p->ppViewer), 20.0);
}

// Margins are shown and taken whole, with a decimal comma (10,16 mm is not cut to 10,1).
void TestRapportutdata::marginsKeepTheWholeValue() {
    Oppsett o;
    TFRM_Preview* p = o.forhandsvis();
    p->ppViewer->report()->setMargins(QMarginsF(10.16, 20, 20, 20));
    QString vist;
    const Dialogs::ScopedAnswerer svar([&](const Dialogs::Question&) {
        TFRM_OppsettUtskrift& d = *p->FRM_OppsettUtskrift();
        vist = d.mskMargVenstre->text();
        for (auto [felt, tekst] :
             {std::pair{d.mskMargHoyre, "12,75"}, std::pair{d.mskMargTopp, "105,5"}}) {
            felt->clear();
            QTest::keyClicks(felt, QString::fromUtf8(tekst));
        }
        return 1;
    });
    p->btnSideoppsett->click();
    QCOMPARE(vist, QStringLiteral("10,16"));
    QCOMPARE(p->ppViewer->report()->margins(), QMarginsF(10.16, 105.5, 12.75, 20));
}

void TestRapportutdata::pdfToChosenFile_data() {
    QTest::addColumn<bool>("kanAapne");
    QTest::addColumn<QString>("forklaring");
    QTest::newRow("a PDF viewer opens it") << true << QString();
    QTest::newRow("no PDF viewer")
        << false << QStringLiteral("\nIngen program på maskinen kunne åpne PDF-filen.");
}

// The file is written where the user chose, opened, and the user is told where it is, and
// that it could not be opened when no program took it.
void TestRapportutdata::pdfToChosenFile() {
    QFETCH(bool, kanAapne);
    QFETCH(QString, forklaring);
    Oppsett o;
    o.kanAapne = kanAapne;
    QString startmappe, startfil;
    QStringList meldinger;
    const Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
        if (q.text != QStringLiteral("dlgSave")) {
            meldinger << q.text;
            return 2;
        }
        startmappe = o.dialog->dlgSave->directory().absolutePath();
        startfil = QFileInfo(o.dialog->dlgSave->selectedFiles().value(0)).fileName();
        o.dialog->dlgSave->selectFile(o.fil(QStringLiteral("klasse")));
        return 1;
    });
    o.dialog->sbtnPDF->click();
    QCOMPARE(startmappe, QDir(Dokumentmappe()).absolutePath());
    QCOMPARE(startfil, QStringLiteral("R88.pdf")); // the title; the page chooses nothing
    // The extension ".pdf" is added when none is typed.
    const QString fil = o.fil(QStringLiteral("klasse.pdf"));
    QCOMPARE(pdfSider(fil), 3);
    QCOMPARE(o.aapnet, QStringList{fil});
    QCOMPARE(meldinger, QStringList{"Lagret som " + QDir::toNativeSeparators(fil) + forklaring});
    const Report* rapport = RapportAv(o.dialog->Rapportskjema());
    QCOMPARE(rapport->author(), QStringLiteral("Orv Skole"));
    QCOMPARE(rapport->documentTitle(), QStringLiteral("Export to PDF!"));
    listeOgMarkorTilbake(o);
}

void TestRapportutdata::pdfCancelledWritesNothing() {
    Oppsett o;
    const Dialogs::ScopedAnswerer svar([&](const Dialogs::Question&) {
        o.dialog->dlgSave->selectFile(o.fil(QStringLiteral("ikke.pdf")));
        return 2;
    });
    o.dialog->sbtnPDF->click();
    QVERIFY(!QFile::exists(o.fil(QStringLiteral("ikke.pdf"))));
    QVERIFY(o.aapnet.isEmpty());
    // The form stays the current one until the next run.
    QVERIFY(RapportAv(o.dialog->Rapportskjema()));
    listeOgMarkorTilbake(o);
}

void TestRapportutdata::printingAnsweredByTheDialogGate() {
    Oppsett o;
    int svar = 2;
    QStringList viste;
    const Dialogs::ScopedAnswerer gate([&](const Dialogs::Question& q) {
        viste << q.text;
        if (auto* d = o.dialog->findChild<QPrintDialog*>(QStringLiteral("dlgSkrivUt"))) {
            d->printer()->setOutputFormat(QPrinter::PdfFormat);
            d->printer()->setOutputFileName(o.fil(QStringLiteral("skriver.pdf")));
        }
        return svar;
    });
    o.dialog->mbtnSkrivut->click();
    QCOMPARE(viste, QStringList{"dlgSkrivUt"});
    QVERIFY(!QFile::exists(o.fil(QStringLiteral("skriver.pdf"))));
    svar = 1;
    o.dialog->mbtnSkrivut->click();
    QCOMPARE(pdfSider(o.fil(QStringLiteral("skriver.pdf"))), 3);
    QCOMPARE(viste.size(), 2);
    QVERIFY(o.aapnet.isEmpty());
    listeOgMarkorTilbake(o);
}

void TestRapportutdata::printFromPreviewOffersPdfInDocumentsFolder() {
    Oppsett o;
    TFRM_Preview* p = o.forhandsvis();
    QString tilbudt;
    const QString fil = o.fil(QStringLiteral("rapport.pdf"));
    const Dialogs::ScopedAnswerer gate([&](const Dialogs::Question&) {
        auto* d = p->findChild<QPrintDialog*>(QStringLiteral("dlgSkrivUt"));
        if (!d)
            return 2;
        if (d->printer()->outputFormat() == QPrinter::PdfFormat)
            tilbudt = d->printer()->outputFileName();
        d->printer()->setOutputFileName(fil); // the user names a file of his own
        return 1;
    });
    p->btnPreview->click();
    QCOMPARE(tilbudt, QDir(Dokumentmappe()).filePath(QStringLiteral("R88.pdf")));
    QCOMPARE(pdfSider(fil), 3);
    QCOMPARE(o.aapnet, QStringList{fil});
}

void TestRapportutdata::failingGenerationRestoresListAndCursor() {
    Oppsett o;
    TRapp_Test::feilVedGenerering = true;
    QStringList meldinger;
    const Dialogs::ScopedAnswerer svar([&](const Dialogs::Question& q) {
        if (q.text == QStringLiteral("dlgSave")) {
            o.dialog->dlgSave->selectFile(o.fil(QStringLiteral("feil.pdf")));
            return 1;
        }
        meldinger << q.text;
        return 1;
    });
    TFRM_Preview* p = o.forhandsvis();
    QCOMPARE(meldinger, QStringList{"Tabellen finnes ikke."});
    QCOMPARE(p->ppViewer->pageCount(), 0);
    listeOgMarkorTilbake(o);
    o.dialog->PCUtvalg->setCurrentWidget(o.dialog->pgUtvalg);
    o.dialog->sbtnPDF->click();
    QCOMPARE(meldinger.size(), 2);
    QVERIFY(!QFile::exists(o.fil(QStringLiteral("feil.pdf"))));
    listeOgMarkorTilbake(o);
}

void TestRapportutdata::previousFormFreedOnNextRun() {
    Oppsett o;
    TFRM_Preview* p = o.forhandsvis();
    QCOMPARE(o.skjema.laget.size(), 1);
    QVERIFY(p->ppViewer->report());
    const Dialogs::ScopedAnswerer avbryt([](const Dialogs::Question&) { return 2; });
    o.dialog->mbtnSkrivut->click();
    QCOMPARE(o.skjema.laget.size(), 2);
    QVERIFY(!o.skjema.laget[0]);
    QCOMPARE(o.dialog->Rapportskjema(), o.skjema.laget[1].data());
    // The viewer no longer points at the freed form's report.
    QVERIFY(!p->ppViewer->report());
    QCOMPARE(p->ppViewer->pageCount(), 0);
}

void TestRapportutdata::fileReportWritesItsFile() {
    Oppsett o;
    QPointer<QObject> laget;
    const QString fil = o.fil(QStringLiteral("inntak.vgo"));
    RegistrerRapportskjema(QStringLiteral("TRapp_013"), [&](QWidget* eier, const Utvalg&) {
        auto* s = new QObject(eier);
        QFile f(fil);
        if (f.open(QIODevice::WriteOnly))
            f.write("fil\n");
        laget = s;
        return s;
    });
    o.velg(13);
    QVERIFY(!o.dialog->mbtnSkrivut->isEnabled());
    o.dialog->mbtnLagre->click();
    RegistrerRapportskjema(QStringLiteral("TRapp_013"), {});
    QVERIFY(QFile::exists(fil));
    QVERIFY(!laget);
    QVERIFY(!o.dialog->Rapportskjema());
    listeOgMarkorTilbake(o);
}

// A PDF is offered under the report's title and what it is run for, as a name every file system
// takes.
void TestRapportutdata::pdfFileName_data() {
    QTest::addColumn<QString>("tittel");
    QTest::addColumn<QString>("utvalg");
    QTest::addColumn<QString>("fil");
    QTest::newRow("class") << "Karakterprotokoll"
                           << "10A"
                           << "Karakterprotokoll 10A.pdf";
    QTest::newRow("for all") << "Klasseliste"
                             << ""
                             << "Klasseliste.pdf";
    QTest::newRow("letters of no file system") << "Elever pr. gruppe"
                                               << "8A/8B: \"Tysk\" <1|2>?*"
                                               << "Elever pr. gruppe 8A-8B- -Tysk- -1-2-.pdf";
    QTest::newRow("line break and tab") << "Vitnemål"
                                        << "Åse\n\tØdegård"
                                        << "Vitnemål Åse-Ødegård.pdf";
    QTest::newRow("no trailing dot or blank") << "Forklaring, vitnemål"
                                              << "10. "
                                              << "Forklaring, vitnemål 10.pdf";
    QTest::newRow("nothing") << ""
                             << "  "
                             << "rapport.pdf";
    QTest::newRow("long") << QString(200, u'x') << "7B" << QString(120, u'x') + ".pdf";
}

void TestRapportutdata::pdfFileName() {
    QFETCH(QString, tittel);
    QFETCH(QString, utvalg);
    QFETCH(QString, fil);
    QCOMPARE(PdfFilnavn(tittel, utvalg), fil);
}

// What a run is for: the pupil when one is chosen, else the class, else the group; a picker
// that is switched off or offers all counts as none.
void TestRapportutdata::selectionNamesThePupilClassOrGroup() {
    QWidget side;
    const auto velger = [&side](const char* navn, const QString& tekst, bool paa) {
        auto* c = new QComboBox(&side);
        c->setObjectName(QString::fromUtf8(navn));
        c->addItem(tekst);
        c->setEnabled(paa);
        return c;
    };
    QCOMPARE(Utvalgsnavn(&side), QString());
    QComboBox* gruppe = velger("cbVelgGruppe3", QStringLiteral("<Alle>"), true);
    velger("cbVelgKlasseTrinn4", QStringLiteral("10"), true); // a level is no class
    QCOMPARE(Utvalgsnavn(&side), QString());
    gruppe->setItemText(0, QStringLiteral("Tysk 10"));
    QCOMPARE(Utvalgsnavn(&side), QStringLiteral("Tysk 10"));
    QComboBox* klasse = velger("VelgKlasse9", QStringLiteral("10A"), true);
    QCOMPARE(Utvalgsnavn(&side), QStringLiteral("10A"));
    QComboBox* elev = velger("VelgElev4", QStringLiteral("Åse Ødegård"), false);
    QCOMPARE(Utvalgsnavn(&side), QStringLiteral("10A"));
    elev->setEnabled(true);
    QCOMPARE(Utvalgsnavn(&side), QStringLiteral("Åse Ødegård"));
    klasse->setEnabled(false);
    elev->setEnabled(false);
    QCOMPARE(Utvalgsnavn(&side), QStringLiteral("Tysk 10"));
}
