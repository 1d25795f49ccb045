/*
 * Shows a report in a panel with buttons for paging, zoom, printing and margins, and opens the PDF
 * file that printing may produce. VisRapport hands the report to the viewer, which holds the
 * current page and zoom; the two boxes in the button row are rewritten from it after a move or a
 * signal. Typed numbers take effect on Enter, through the panel's event filter. Changed margins
 * are stored in the report itself, and the viewer must then generate its pages again before they
 * show.
 */
#include "reports/FRMPreview.h"

#include "core/mainwindow/GridValg.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/db/DbError.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Malform.h"
#include "platform/ui/Widgets.h"

#include <QDesktopServices>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <optional>

namespace {

// The one opener that SettPdfAapner sets and AapnePdf uses. As a static inside a function it is
// constructed at first use, so it can be set at any point of the program's start. It begins empty.
std::function<bool(const QString&)>& pdfAapner() {
    static std::function<bool(const QString&)> a;
    return a;
}

// The leading whole number of a typed text, or `standard` when it has none.
int tallFra(const QString& tekst, int standard) {
    // "75 %" gives 75, and an empty text or "%" gives `standard`. What follows the first run of
    // digits is ignored.
    static const QRegularExpression tall(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch m = tall.match(tekst);
    return m.hasMatch() ? m.captured(1).toInt() : standard;
}

// Margins are shown and typed in millimetres with a decimal comma, whatever the workstation's
// locale; a point is taken as well.
QString margTekst(double mm) {
    return QString::number(mm, 'g', 10).replace(u'.', u',');
}

// "12,5" and "12.5" both give 12.5. An empty text, one that is not a number and a negative number
// give nothing, and the caller then decides what to use.
std::optional<double> margFra(const QString& tekst) {
    bool ok = false;
    const double mm = tekst.trimmed().replace(u',', u'.').toDouble(&ok);
    return ok && mm >= 0 ? std::optional<double>(mm) : std::nullopt;
}

// The page margins dialog is shown in Bokmål.
const CaptionTable kOppsettTekster{
    {"FRM_OppsettUtskrift", "Sideoppsett", "Sideoppsett"},
    {"lblMargVenstre", "Marg venstre:", "Marg venstre:"},
    {"lblMargHoyre", "Marg høyre:", "Marg høgre:"},
    {"lblMargTopp", "Marg topp:", "Marg topp:"},
    {"lblMargBunn", "Marg bunn:", "Marg botn:"},
    {"btnOK", "OK", "OK"},
    {"btnAvbryt", "Avbryt", "Avbryt"},
};

// The other buttons of the preview show symbols.
const CaptionTable kTekster{
    {"btnPreview", "Skriv ut", "Skriv ut"},
    {"btnSideoppsett", "Sideoppsett", "Sideoppsett"},
};

bool erEnter(QEvent* hendelse) {
    if (hendelse->type() != QEvent::KeyPress)
        return false;
    // The cast is valid only because the type was checked above. Key_Enter is the key on the
    // number pad.
    const int tast = static_cast<QKeyEvent*>(hendelse)->key();
    return tast == Qt::Key_Return || tast == Qt::Key_Enter;
}

} // namespace

// The order of the steps matters: the name is cut to 120 characters before its ends are cleaned,
// since the cut itself may leave a blank or a dot last. "Klasseliste" and "8A/8B" give
// "Klasseliste 8A-8B.pdf"; a run of forbidden characters becomes one hyphen. If nothing is left
// the name is "rapport.pdf". Leading dots go too, because such files are hidden on Unix systems.
QString PdfFilnavn(const QString& tittel, const QString& utvalg) {
    // Characters some file system refuses, and control characters, become a hyphen; blanks run
    // together; a name ends in neither blank nor dot.
    static const QRegularExpression forbudt(QStringLiteral(R"([\\/:*?"<>|\x00-\x1F\x7F]+)"));
    static const QRegularExpression blanke(QStringLiteral(R"(\s+)"));
    QString navn = tittel.trimmed() + u' ' + utvalg.trimmed();
    navn =
        navn.replace(forbudt, QStringLiteral("-")).replace(blanke, QStringLiteral(" ")).left(120);
    while (!navn.isEmpty() && (navn.back() == u' ' || navn.back() == u'.'))
        navn.chop(1);
    while (navn.startsWith(u' ') || navn.startsWith(u'.'))
        navn.remove(0, 1);
    return (navn.isEmpty() ? QStringLiteral("rapport") : navn) + QStringLiteral(".pdf");
}

// Expects a file that is already written. The user is told where it was saved whether or not it
// could be opened; a failure adds a second line and turns the message into a warning.
void AapnePdf(const QString& fil) {
    const bool aapnet =
        pdfAapner() ? pdfAapner()(fil) : QDesktopServices::openUrl(QUrl::fromLocalFile(fil));
    const Malform m = GjeldendeMalform();
    QString tekst = iMalform(m, "Lagret som %1", "Lagra som %1").arg(QDir::toNativeSeparators(fil));
    if (!aapnet)
        tekst += u'\n' + iMalform(m, "Ingen program på maskinen kunne åpne PDF-filen.",
                                  "Ingen program på maskina kunne opne PDF-fila.");
    VisMeldingBoks(tekst, ProgNavn, aapnet ? mbInfo : mbAdvarsel);
}

// An empty function brings back the desktop's own way of opening files.
void SettPdfAapner(std::function<bool(const QString&)> aapner) {
    pdfAapner() = std::move(aapner);
}

// ---- Page margins ----------------------------------------------------------------------------

TFRM_OppsettUtskrift::TFRM_OppsettUtskrift(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_OppsettUtskrift"));
    auto* lay = new QVBoxLayout(this);
    auto* felt = new QFormLayout;
    mskMargVenstre = lagFelt("mskMargVenstre");
    mskMargHoyre = lagFelt("mskMargHoyre");
    mskMargTopp = lagFelt("mskMargTopp");
    mskMargBunn = lagFelt("mskMargBunn");
    felt->addRow(lagEtikett(this, "lblMargVenstre"), mskMargVenstre);
    felt->addRow(lagEtikett(this, "lblMargHoyre"), mskMargHoyre);
    felt->addRow(lagEtikett(this, "lblMargTopp"), mskMargTopp);
    felt->addRow(lagEtikett(this, "lblMargBunn"), mskMargBunn);
    lay->addLayout(felt);
    auto* knapper = new QHBoxLayout;
    btnOK = ::lagKnapp(this, "btnOK");
    btnAvbryt = ::lagKnapp(this, "btnAvbryt");
    knapper->addStretch(1);
    knapper->addWidget(btnOK);
    knapper->addWidget(btnAvbryt);
    lay->addLayout(knapper);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    // The flag is set before reject(), since the dialog's result alone would not tell this button
    // from the close box.
    connect(btnAvbryt, &QPushButton::clicked, this, [this] {
        Avbrutt = true;
        reject();
    });
    brukTekster(this, kOppsettTekster, Malform::Bokmal);
}

QLineEdit* TFRM_OppsettUtskrift::lagFelt(const char* navn) {
    auto* f = new QLineEdit(this);
    f->setObjectName(QString::fromUtf8(navn));
    // Millimetres with a decimal comma; the whole value is kept (10,16 stays 10,16).
    f->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}([,.]\\d{0,4})?")), f));
    return f;
}

void TFRM_OppsettUtskrift::showEvent(QShowEvent* event) {
    Avbrutt = false;
    btnOK->setFocus();
    QDialog::showEvent(event);
}

// Fills in the report's margins, runs the dialog and writes the typed values back. A field that
// cannot be read keeps its side's old margin: with 5 mm on the left, "12,5" gives 12.5 and an
// emptied field gives 5. True means not cancelled, even when nothing was changed. The pages are
// not rebuilt here; the caller must do that.
bool TFRM_OppsettUtskrift::EndreMarger(Report& rapport) {
    const QMarginsF m = rapport.margins();
    mskMargBunn->setText(margTekst(m.bottom()));
    mskMargTopp->setText(margTekst(m.top()));
    mskMargVenstre->setText(margTekst(m.left()));
    mskMargHoyre->setText(margTekst(m.right()));
    Avbrutt = false;
    // Closing with the window's close box counts as OK: only "Avbryt" cancels.
    Dialogs::execModal(*this);
    if (Avbrutt)
        return false;
    auto les = [](const QLineEdit* felt, double naa) {
        return margFra(felt->text()).value_or(naa);
    };
    rapport.setMargins(QMarginsF(les(mskMargVenstre, m.left()), les(mskMargTopp, m.top()),
                                 les(mskMargHoyre, m.right()), les(mskMargBunn, m.bottom())));
    return true;
}

// ---- The panel -------------------------------------------------------------------------------

TFRM_Preview::TFRM_Preview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FRM_Preview"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    // The button row can be built before the viewer because its handlers use ppViewer only on a
    // click or Enter. visZoom at the end reads the viewer, so it must come after both.
    byggKnapperad();
    ppViewer = new ReportViewer(this);
    ppViewer->setObjectName(QStringLiteral("ppViewer"));
    lay->addWidget(pnlKnapperad);
    lay->addWidget(ppViewer, 1);
    connect(ppViewer, &ReportViewer::pageChanged, this, [this] {
        visSide();
        visZoom();
    });
    connect(ppViewer, &ReportViewer::zoomChanged, this, &TFRM_Preview::visZoom);
    SettSprak(malformFraKode(AktivMalform));
    visZoom();
}

// The button goes last in the row, so the order of the calls is the order on screen, and
// pnlKnapperad must already have its layout.
QToolButton* TFRM_Preview::lagKnapp(const char* navn, const QString& hint, bool toggle) {
    auto* k = new QToolButton(pnlKnapperad);
    k->setObjectName(QString::fromUtf8(navn));
    k->setToolTip(hint);
    k->setCheckable(toggle);
    k->setAutoRaise(true);
    pnlKnapperad->layout()->addWidget(k);
    return k;
}

void TFRM_Preview::byggKnapperad() {
    pnlKnapperad = new QWidget(this);
    pnlKnapperad->setObjectName(QStringLiteral("pnlKnapperad"));
    auto* rad = new QHBoxLayout(pnlKnapperad);
    rad->setContentsMargins(2, 2, 2, 2);
    btnPreview = lagKnapp("btnPreview", QStringLiteral("Skriv ut rapporten"));
    btnPreviewWhole = lagKnapp("btnPreviewWhole", QStringLiteral("Hele siden"), true);
    btnPreviewWhole->setText(QStringLiteral("▣"));
    btnPreviewWhole->setChecked(true);
    spbPreviewFirst = lagKnapp("spbPreviewFirst", QStringLiteral("Første side"));
    spbPreviewFirst->setText(QStringLiteral("|◀"));
    spbPreviewPrior = lagKnapp("spbPreviewPrior", QStringLiteral("Forrige side"));
    spbPreviewPrior->setText(QStringLiteral("◀"));
    mskPreviewPage = new QLineEdit(pnlKnapperad);
    mskPreviewPage->setObjectName(QStringLiteral("mskPreviewPage"));
    mskPreviewPage->setMaxLength(5);
    mskPreviewPage->setMaximumWidth(50);
    mskPreviewPage->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), this));
    rad->addWidget(mskPreviewPage);
    spbPreviewNext = lagKnapp("spbPreviewNext", QStringLiteral("Neste side"));
    spbPreviewNext->setText(QStringLiteral("▶"));
    spbPreviewLast = lagKnapp("spbPreviewLast", QStringLiteral("Siste side"));
    spbPreviewLast->setText(QStringLiteral("▶|"));
    btnPreviewWidth = lagKnapp("btnPreviewWidth", QStringLiteral("Sidebredde"), true);
    btnPreviewWidth->setText(QStringLiteral("↔"));
    btnPreview100Percent = lagKnapp("btnPreview100Percent", QStringLiteral("100 %"), true);
    btnPreview100Percent->setText(QStringLiteral("100"));
    mskPreviewPercentage = new QLineEdit(pnlKnapperad);
    mskPreviewPercentage->setObjectName(QStringLiteral("mskPreviewPercentage"));
    mskPreviewPercentage->setToolTip(QStringLiteral("%"));
    mskPreviewPercentage->setMaxLength(5);
    mskPreviewPercentage->setMaximumWidth(60);
    mskPreviewPercentage->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}( ?%?)")), this));
    rad->addWidget(mskPreviewPercentage);
    btnSideoppsett = lagKnapp("btnSideoppsett", QStringLiteral("Endre sideoppsett"));
    rad->addStretch(1);

    connect(btnPreview, &QToolButton::clicked, this, &TFRM_Preview::SkrivUt);
    // Connected to clicked and not to toggled: setChecked() does not emit clicked, so raising the
    // other buttons in code does not start another zoom.
    for (QToolButton* k : {btnPreviewWhole, btnPreviewWidth, btnPreview100Percent})
        connect(k, &QToolButton::clicked, this, [this, k] { zoom(k); });
    connect(spbPreviewFirst, &QToolButton::clicked, this,
            [this] { bla([this] { ppViewer->firstPage(); }); });
    connect(spbPreviewPrior, &QToolButton::clicked, this,
            [this] { bla([this] { ppViewer->priorPage(); }); });
    connect(spbPreviewNext, &QToolButton::clicked, this,
            [this] { bla([this] { ppViewer->nextPage(); }); });
    connect(spbPreviewLast, &QToolButton::clicked, this,
            [this] { bla([this] { ppViewer->lastPage(); }); });
    connect(btnSideoppsett, &QToolButton::clicked, this, &TFRM_Preview::Sideoppsett);
    // Nothing else listens to the two boxes; without the filter a typed number would have no
    // effect.
    mskPreviewPercentage->installEventFilter(this);
    mskPreviewPage->installEventFilter(this);
}

// Most buttons show symbols: their hints change with the written form.
void TFRM_Preview::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
    btnPreviewWhole->setToolTip(iMalform(malform, "Hele siden", "Heile sida"));
    spbPreviewPrior->setToolTip(iMalform(malform, "Forrige side", "Førre side"));
}

void TFRM_Preview::VisRapport(Report* rapport) {
    if (rapport)
        ppViewer->setReport(rapport);
    else
        ppViewer->clear();
    visSide();
    visZoom();
}

// The three zoom toggles: at most one is down, and all may be up.
void TFRM_Preview::zoom(QToolButton* knapp) {
    // The clicked button is left as Qt has set it. A click on one that is down raises it, yet its
    // zoom is still applied, which is how all three can be up.
    for (QToolButton* k : {btnPreviewWhole, btnPreviewWidth, btnPreview100Percent})
        if (k != knapp)
            k->setChecked(false);
    if (knapp == btnPreviewWhole)
        ppViewer->setZoomMode(ReportViewer::ZoomMode::WholePage);
    else if (knapp == btnPreviewWidth)
        ppViewer->setZoomMode(ReportViewer::ZoomMode::PageWidth);
    else
        ppViewer->setZoomPercent(100);
    visZoom();
}

void TFRM_Preview::visZoom() {
    mskPreviewPercentage->setText(QStringLiteral("%1 %").arg(ppViewer->zoomPercent()));
}

void TFRM_Preview::visSide() {
    const int side = ppViewer->currentPage();
    mskPreviewPage->setText(side > 0 ? QString::number(side) : QString());
}

// The cursor object needs a name: it lasts until the end of the function, whereas an unnamed one
// would be gone before `flytt` ran.
void TFRM_Preview::bla(const std::function<void()>& flytt) {
    const BusyCursor opptatt;
    flytt();
    visSide();
}

// "75 %" sets 75 and an empty box 100. A typed value belongs to none of the three toggles, so all
// are raised. visZoom then replaces the typed text with the percentage the viewer reports.
void TFRM_Preview::skrevetZoom() {
    ppViewer->setZoomPercent(tallFra(mskPreviewPercentage->text(), 100));
    for (QToolButton* k : {btnPreviewWhole, btnPreviewWidth, btnPreview100Percent})
        k->setChecked(false);
    visZoom();
}

// An empty box goes to page 1. The number is not checked here; visSide shows the page the viewer
// ended on.
void TFRM_Preview::skrevetSide() {
    const BusyCursor opptatt;
    ppViewer->gotoPage(tallFra(mskPreviewPage->text(), 1));
    visSide();
}

// Returning true keeps Enter from going further, for instance to the default button of a dialog
// around the panel. Other keys and events take their normal course.
bool TFRM_Preview::eventFilter(QObject* objekt, QEvent* hendelse) {
    if (erEnter(hendelse)) {
        if (objekt == mskPreviewPercentage) {
            skrevetZoom();
            return true;
        }
        if (objekt == mskPreviewPage) {
            skrevetSide();
            return true;
        }
    }
    return QWidget::eventFilter(objekt, hendelse);
}

// Printing from the preview offers the report's PDF file (SettPdfNavn) in the documents folder;
// the user may name another file or choose a printer in the print dialog.
void TFRM_Preview::SkrivUt() {
    if (ppViewer->pageCount() == 0)
        return;
    QPrinter skriver(QPrinter::HighResolution);
    skriver.setOutputFormat(QPrinter::PdfFormat);
    skriver.setOutputFileName(QDir(Dokumentmappe()).filePath(m_pdfNavn));
    skriver.setCreator(QString::fromUtf8(kPdfForfatter));
    skriver.setDocName(QString::fromUtf8(kPdfTittel));
    QString feil;
    // The user may have changed both printer and file name in the dialog, so they are read from
    // `skriver` again afterwards; paper output opens nothing. When the call fails without an error
    // text, no message is shown.
    if (ReportOutput::printWithDialog(ppViewer->document(), skriver, this, &feil)) {
        if (skriver.outputFormat() == QPrinter::PdfFormat && !skriver.outputFileName().isEmpty())
            AapnePdf(skriver.outputFileName());
    } else if (!feil.isEmpty()) {
        VisMeldingBoks(feil, ProgNavn, mbStopp);
    }
}

void TFRM_Preview::Sideoppsett() {
    Report* rapport = ppViewer->report();
    if (!rapport)
        return;
    // The dialog is made on first use and kept; the panel is its parent and deletes it.
    if (!m_oppsett)
        m_oppsett = new TFRM_OppsettUtskrift(this);
    if (!m_oppsett->EndreMarger(*rapport))
        return;
    // An exception must not leave a slot that Qt calls, so a database error while the pages are
    // rebuilt is caught here. The wait cursor lives inside the try block and is gone before the
    // message appears. After an error the new margins remain in the report, and the page box is
    // refreshed in either case.
    try {
        const BusyCursor opptatt;
        ppViewer->regenerate();
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Rapport feilet: ") + e.detail(), 1);
        VisMeldingBoks(e.message(), ProgNavn, mbStopp);
    }
    visSide();
}
