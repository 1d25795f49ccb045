/*
 * Fills a tool bar with export and grid buttons and runs their actions on whichever grid was last
 * handed to SettGrid. The constructor makes the buttons, gives them captions and connects their
 * signals; while no grid is set, the connected actions do nothing. The three file exports share
 * one path: skriv asks VelgFil for a file name, hands grid and name to the writer function it was
 * given, and shows the error text if that fails.
 */
#include "exchange/Eksportverktoy.h"

#include "core/mainwindow/GridValg.h"
#include "core/shared/FRMMelding.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QAction>
#include <QFileDialog>
#include <QToolBar>
#include <QToolButton>

namespace {
const QString kFilter = QStringLiteral("Alle filer (*)");

// The export dialog ("OrvSkole", with its own save button) calls its filter button otherwise.
const CaptionTable kTekster{
    {"tbtnKopiTilClipboard", "Kopier", "Kopier"},
    {"tbtnKopiTilTekstfil", "Tekst", "Tekst"},
    {"tbtnKopiTilExcel", "Excel", "Excel"},
    {"tbtnKopiTilHtml", "Html", "Html"},
    {"tbtnTilpasse", "Endre innhold", "Endre innhald"},
    {"tbtnGruppering", "Gruppere", "Gruppere"},
    {"tbtnFiltrer", "Filter", "Filter"},
    {"tbtnFiltrer", "Filtrering", "Filtrering", "OrvSkole"},
    {"btnSkrivUt", "Skriv ut", "Skriv ut"},
};

// Only the export dialog has the button that writes the exchange file.
const CaptionTable kOrvSkoleTekster{
    {"tbtnKopiTilOrvSkole", "Orv Skole", "Orv Skole"},
};
} // namespace

// The bar is also the QObject parent, so this object is deleted together with the bar and its
// buttons.
Eksportverktoy::Eksportverktoy(QToolBar* bar, bool medOrvSkole,
                               std::function<QString(const GridView&)> navn)
    : QObject(bar), m_bar(bar), m_medOrvSkole(medOrvSkole), m_navn(std::move(navn)) {
    // The buttons stand on the bar in the order they are made here, so moving one of these lines
    // moves the button.
    tbtnKopiTilClipboard =
        knapp(bar, "tbtnKopiTilClipboard", QStringLiteral("Kopier til utklippstavle"));
    if (medOrvSkole)
        tbtnKopiTilOrvSkole =
            knapp(bar, "tbtnKopiTilOrvSkole", QStringLiteral("Lagre til Orv Skole"));
    tbtnKopiTilTekstfil = knapp(bar, "tbtnKopiTilTekstfil", QStringLiteral("Lagre til tekstfil"));
    tbtnKopiTilExcel = knapp(bar, "tbtnKopiTilExcel", QStringLiteral("Lagre til Excel"));
    tbtnKopiTilWord = knapp(bar, "tbtnKopiTilWord", QStringLiteral("Lagre til Word"));
    tbtnKopiTilHtml = knapp(bar, "tbtnKopiTilHtml", QStringLiteral("Lagre til Html"));
    if (medOrvSkole)
        tbtnXML = knapp(bar, "tbtnXML", QStringLiteral("Eksport til XML"));
    bar->addSeparator();
    tbtnTilpasse = knapp(bar, "tbtnTilpasse", QStringLiteral("Endre innhold"));
    tbtnGruppering = knapp(bar, "tbtnGruppering", QStringLiteral("Gruppere"));
    tbtnFiltrer = knapp(bar, "tbtnFiltrer", QStringLiteral("Slå på filter"));
    btnSkrivUt = knapp(bar, "btnSkrivUt", QStringLiteral("Skriv ut"));
    // Has to come after the buttons are on the bar, since Skjul finds a button through the bar's
    // actions. Without medOrvSkole tbtnXML is still null, which Skjul ignores.
    Skjul(tbtnKopiTilWord);
    Skjul(tbtnXML);
    tbtnGruppering->setCheckable(true);
    tbtnFiltrer->setCheckable(true);
    // knapp sets a tool tip but no text, and the buttons show text only, so they need captions
    // from the start.
    SettSprak(Malform::Bokmal);

    connect(tbtnKopiTilClipboard, &QToolButton::clicked, this, &Eksportverktoy::KopierTilClipboard);
    connect(tbtnKopiTilTekstfil, &QToolButton::clicked, this, &Eksportverktoy::KopierTilTekstfil);
    connect(tbtnKopiTilExcel, &QToolButton::clicked, this, &Eksportverktoy::KopierTilExcel);
    connect(tbtnKopiTilHtml, &QToolButton::clicked, this, &Eksportverktoy::KopierTilHtml);
    // toggled also fires when code changes the check state, so the grid follows the button then
    // too; clicked would miss setChecked.
    connect(tbtnFiltrer, &QToolButton::toggled, this, &Eksportverktoy::Filtrer);
    connect(tbtnGruppering, &QToolButton::toggled, this, [this](bool paa) {
        if (m_grid)
            m_grid->setGroupingAllowed(paa);
    });
    connect(tbtnTilpasse, &QToolButton::clicked, this, [this] {
        if (!m_grid)
            return;
        // The chooser is placed from the middle of the grid's top edge, converted to screen
        // coordinates.
        m_grid->showColumnChooser(m_grid->mapToGlobal(QPoint(m_grid->width() / 2, 0)),
                                  QSize(200, 300));
        m_grid->setColumnsMovable(true);
    });
}

void Eksportverktoy::SettSprak(Malform malform) {
    // The scope "OrvSkole" selects the second tbtnFiltrer row of kTekster, so the export dialog's
    // button reads "Filtrering" instead of "Filter".
    brukTekster(m_bar, kTekster, malform, m_medOrvSkole ? QStringView(u"OrvSkole") : QStringView());
    if (m_medOrvSkole)
        brukTekster(m_bar, kOrvSkoleTekster, malform);
}

// A null button, or one that is not on this bar, matches no action and changes nothing.
void Eksportverktoy::Skjul(QToolButton* knapp) {
    for (QAction* a : m_bar->actions())
        if (knapp && m_bar->widgetForAction(a) == knapp)
            a->setVisible(false);
}

QToolButton* Eksportverktoy::knapp(QToolBar* bar, const char* navn, const QString& hint) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromUtf8(navn));
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

QString Eksportverktoy::VelgFil(const QString& filter, const QString& endelse) {
    if (!m_grid)
        return {};
    // Made the first time a file is chosen: building a file dialog is a good part of opening
    // the dialog that owns the bar. It keeps the folder the user went to until the bar goes.
    if (!dlgLagre) {
        dlgLagre = new QFileDialog(m_bar);
        dlgLagre->setObjectName(QStringLiteral("dlgLagre"));
        dlgLagre->setAcceptMode(QFileDialog::AcceptSave); // asks before overwriting
        dlgLagre->setFileMode(QFileDialog::AnyFile);
        dlgLagre->setDirectory(Dokumentmappe());
    }
    // One dialog serves every format, so filters, suffix and proposed name are set again on each
    // call; otherwise those of the previous export would remain.
    dlgLagre->setNameFilters({kFilter, filter});
    dlgLagre->selectNameFilter(filter);
    dlgLagre->setDefaultSuffix(endelse);
    // A grid named "Liste" with the ending "xlsx" is proposed as "Liste.xlsx".
    dlgLagre->selectFile(m_navn(*m_grid) + u'.' + endelse);
    if (Dialogs::execModal(*dlgLagre) != QDialog::Accepted)
        return {};
    const QStringList valgt = dlgLagre->selectedFiles();
    if (valgt.isEmpty() || valgt.first().isEmpty())
        return {};
    return GridExport::withExtension(valgt.first(), endelse);
}

void Eksportverktoy::skriv(const QString& filter, const QString& endelse,
                           bool (*skriver)(const GridView&, const QString&, QString*)) {
    const QString fil = VelgFil(filter, endelse);
    // The grid is tested again because the modal dialog runs its own event loop, during which the
    // grid may be destroyed; the QPointer is then null.
    if (fil.isEmpty() || !m_grid)
        return;
    QString feil;
    if (!skriver(*m_grid, fil, &feil))
        VisMeldingBoks(feil, QStringLiteral("Feil ved eksport"), mbStopp);
}

void Eksportverktoy::KopierTilClipboard() {
    if (m_grid)
        GridExport::copyAll(*m_grid);
}

void Eksportverktoy::KopierTilTekstfil() {
    skriv(QStringLiteral("Tekstfiler (*.txt)"), QStringLiteral("txt"), &GridExport::toText);
}

void Eksportverktoy::KopierTilExcel() {
    skriv(QStringLiteral("Excel (*.xlsx)"), QStringLiteral("xlsx"), &GridExport::toXlsx);
}

void Eksportverktoy::KopierTilHtml() {
    skriv(QStringLiteral("Html (*.htm *.html)"), QStringLiteral("html"), &GridExport::toHtml);
}

void Eksportverktoy::Filtrer(bool paa) {
    if (m_grid)
        m_grid->setFilteringAllowed(paa);
}
