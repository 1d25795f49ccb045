/*
 * Builds the printouts dialog and runs the chosen report. A click or a released movement key in
 * the list leads to VisUtvalg, which turns the current row into a title, a selection page and
 * enabled buttons. The print, PDF and file buttons and the preview tab all end in Kjor, which
 * picks a form name, creates the form from a snapshot of the page and passes its report to the
 * viewer, printer or PDF writer. FormShow must have run first with DM_Skjema present, since Kjor
 * refuses to start until m_vist is set. The current row of the shared sqlRapporter dataset decides
 * what every run works on.
 */
#include "reports/FRMUtskrifter.h"

#include "reports/EgendefinertRedigering.h"
#include "reports/FRMPreview.h"
#include "reports/Oppslagsboks.h"
#include "reports/RappSkjema.h"
#include "reports/Rapportliste.h"
#include "reports/Utvalgssider.h"
#include "reports/Varkarakterer.h"

#include "core/help/Hjelp.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/GridValg.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Serves as object name, registry key and lookup key, so the constructor, RegistrerUtskrifter and
// FRM_Utskrifter() must all use this one constant.
const QString kSkjemanavn = QStringLiteral("FRM_Utskrifter");

// The form's frame; the selection pages' captions stand in FRMUtskrifterVelgere.cpp.
const CaptionTable kRamme{
    {"B_popUtskrifterSkjema", "Utskrifter", "Utskrifter"},
    {"pgUtvalg", "Utvalg", "Utval"},
    {"pgPreview", "Forhåndsvisning", "Førehandsvising"},
    {"DBG_RapportlisteView.DBG_RapportlisteBeskrivelseBM", "Rapport", "Rapport"},
    {"DBG_RapportlisteView.DBG_RapportlisteBeskrivelseNN", "Rapport", "Rapport"},
};
// These names also stand after the dot in kRamme's keys and are what SettSprak uses to show or
// hide a column, so they must change together.
const QString kKolonneBM = QStringLiteral("DBG_RapportlisteBeskrivelseBM");
const QString kKolonneNN = QStringLiteral("DBG_RapportlisteBeskrivelseNN");
// Key of the dynamic property where lagKnapp keeps a button's hint, so that settKnapp can bring it
// back after clearing the tooltip.
constexpr const char* kHint = "hint";

// Dereferences DM_Skjema, so callers must have made sure that it exists.
Dataset& rapportliste() {
    return DM_Skjema->sqlRapporter;
}

// True only when there is a current row to read. The order matters: the null test must come before
// rapportliste() touches DM_Skjema.
bool harRapport() {
    return DM_Skjema && rapportliste().isOpen() && !rapportliste().isEmpty();
}

// Read from the global at each call, so a changed written form takes effect at the next use
// without being stored here.
Malform malform() {
    return malformFraKode(AktivMalform);
}

// The report list stays disabled and the hour-glass shows while a report is prepared; both
// come back however the run ends.
class Kjoring {
public:
    // The flag is held by reference: it is the dialog's own m_kjorer, which Kjor tests to turn
    // away a second run.
    Kjoring(QWidget* liste, bool& kjorer) : m_liste(liste), m_kjorer(kjorer) {
        m_kjorer = true;
        m_liste->setEnabled(false);
    }
    // Runs on each early return and during exception unwinding, so no exit from Kjor can leave the
    // list disabled or the flag set.
    ~Kjoring() {
        m_liste->setEnabled(true);
        m_kjorer = false;
    }
    // A copy would enable the list and clear the flag when it was destroyed, while the first
    // object's run was still going on.
    Kjoring(const Kjoring&) = delete;
    Kjoring& operator=(const Kjoring&) = delete;

private:
    // Works by its lifetime alone: it is never called, but must stay a member to last as long as
    // the run.
    BusyCursor m_opptatt;
    QWidget* m_liste;
    bool& m_kjorer;
};

} // namespace

TFRM_Utskrifter::TFRM_Utskrifter(QWidget* parent) : QWidget(parent) {
    setObjectName(kSkjemanavn);
    setProperty(Hjelp::kHjelpEmne, 37);
    if (DM_Skjema) {
        // Without DM_Skjema the datasets stay unbound and the dialog is still built; FormShow then
        // returns before anything is read.
        for (Dataset* ds : {&sqlKlasse, &sqlElevAr, &sqlKlasse2, &sqlGruppe, &sqlTilvalgsFag,
                            &sqlVelgKarakter, &sqlSkole})
            ds->setDatabase(&DM_Skjema->dbData);
    }
    // The pickers take their defaults while the dialog is built; their handlers wait meanwhile.
    m_fyller = true;
    // The widgets must exist before koblVelgere connects them, and m_fyller may be cleared only
    // after both steps.
    byggSkjema();
    koblVelgere();
    PCUtvalg->setCurrentWidget(pgUtvalg);
    brukTekster(this, kRamme, Malform::Bokmal);
    m_fyller = false;
}

TFRM_Utskrifter::~TFRM_Utskrifter() {
    // Done in the destructor body, while the member datasets and child widgets still exist. The
    // QPointer is null if the form is already gone, and deleting null does nothing.
    delete m_rapportskjema;
}

// ---- Building --------------------------------------------------------------------------------

void TFRM_Utskrifter::byggSkjema() {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(byggTittel());
    auto* deler = new QSplitter(this);
    deler->setObjectName(QStringLiteral("splUtskrifter"));
    deler->addWidget(byggListe());
    deler->addWidget(byggHoyre());
    // Only the right-hand part has a stretch factor, so it takes the extra width when the dialog
    // grows and the list keeps about its own.
    deler->setStretchFactor(1, 1);
    deler->setSizes({260, 740});
    lay->addWidget(deler, 1);
}

QWidget* TFRM_Utskrifter::byggTittel() {
    B_popUtskrifterSkjema = lag<QToolButton>(this, "B_popUtskrifterSkjema");
    B_popUtskrifterSkjema->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_popUtskrifterSkjema->setAutoRaise(true);
    if (!SkjemaBilder.isEmpty())
        B_popUtskrifterSkjema->setIcon(QIcon(SkjemaBilder.at(0)));
    connect(B_popUtskrifterSkjema, &QToolButton::clicked, this,
            &TFRM_Utskrifter::B_popUtskrifterSkjemaClick);
    return B_popUtskrifterSkjema;
}

QWidget* TFRM_Utskrifter::byggListe() {
    DBG_RapportlisteView = new GridView(this);
    GridView* g = DBG_RapportlisteView;
    g->setObjectName(QStringLiteral("DBG_RapportlisteView"));
    // Both title columns are always in the grid and SettSprak shows one of them. They are kept out
    // of the column chooser so that the user cannot show both or neither.
    GridColumn bm = kolonne("TittelBM");
    bm.name = kKolonneBM;
    GridColumn nn = kolonne("TittelNN");
    nn.name = kKolonneNN;
    nn.visible = false;
    bm.inChooser = nn.inChooser = false;
    bm.width = nn.width = 230;
    g->setColumns({bm, nn});
    if (DM_Skjema)
        g->setDataset(&rapportliste());
    // The grid is a plain picker: rows keep the order of the list's SQL and can be neither edited,
    // filtered nor grouped.
    g->setEditable(false);
    g->setSortingAllowed(false);
    g->setFilteringAllowed(false);
    g->setGroupingAllowed(false);
    g->setColumnsMovable(false);
    g->setEmptyText(QStringLiteral("<ingen rapporter funnet>"));
    connect(g, &GridView::cellClicked, this, [this](int rad, const QString&) {
        // The clicked row is made current before VisUtvalg, which reads everything from the
        // dataset's current row.
        if (harRapport())
            rapportliste().setCurrentRow(rad);
        VisUtvalg();
    });
    // The filter sits on the inner table, since that is the widget with keyboard focus;
    // eventFilter compares against the same object.
    g->table()->installEventFilter(this);
    return g;
}

QToolButton* TFRM_Utskrifter::lagKnapp(const char* navn, const QString& tekst,
                                       const QString& hint) {
    auto* k = new QToolButton(this);
    k->setObjectName(QString::fromUtf8(navn));
    k->setText(tekst);
    k->setProperty(kHint, hint);
    k->setToolTip(hint);
    return k;
}

QWidget* TFRM_Utskrifter::byggHoyre() {
    auto* hoyre = new QWidget(this);
    auto* lay = new QVBoxLayout(hoyre);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* verktoy = new QHBoxLayout;
    mbtnSkrivut =
        lagKnapp("mbtnSkrivut", QStringLiteral("Skriv ut .."), QStringLiteral("Skriv ut .."));
    sbtnPDF = lagKnapp("sbtnPDF", QStringLiteral("PDF"), QStringLiteral("Lagre til PDF"));
    mbtnLagre =
        lagKnapp("mbtnLagre", QStringLiteral("Lagre til fil"), QStringLiteral("Lagre til fil"));
    // Both flags go through VisRapport's mapping: (true, false) gives the printer and (false,
    // true) a PDF.
    connect(mbtnSkrivut, &QToolButton::clicked, this, [this] { VisRapport(true, false); });
    connect(sbtnPDF, &QToolButton::clicked, this, [this] { VisRapport(false, true); });
    connect(mbtnLagre, &QToolButton::clicked, this, &TFRM_Utskrifter::RapportTilFil);
    lblRapport = new QLabel(hoyre);
    lblRapport->setObjectName(QStringLiteral("lblRapport"));
    QFont f = lblRapport->font();
    f.setBold(true);
    lblRapport->setFont(f);
    for (QWidget* w : {static_cast<QWidget*>(mbtnSkrivut), static_cast<QWidget*>(sbtnPDF),
                       static_cast<QWidget*>(mbtnLagre), static_cast<QWidget*>(lblRapport)})
        verktoy->addWidget(w);
    verktoy->addStretch(1);
    lay->addLayout(verktoy);

    PCUtvalg = new QTabWidget(hoyre);
    PCUtvalg->setObjectName(QStringLiteral("PCUtvalg"));
    pgUtvalg = new QWidget;
    pgUtvalg->setObjectName(QStringLiteral("pgUtvalg"));
    TN_Utvalg = new QStackedWidget(pgUtvalg);
    TN_Utvalg->setObjectName(QStringLiteral("TN_Utvalg"));
    (new QVBoxLayout(pgUtvalg))->addWidget(TN_Utvalg);
    // The pages get pointers to this dialog's own datasets, so the dialog must outlive every use
    // the pages make of them.
    ByggUtvalgssider(TN_Utvalg, {&sqlKlasse, &sqlElevAr, &sqlSkole});
    pgPreview = new QWidget;
    pgPreview->setObjectName(QStringLiteral("pgPreview"));
    lblPreview = new QLabel(pgPreview);
    lblPreview->setObjectName(QStringLiteral("lblPreview"));
    lblPreview->setAlignment(Qt::AlignCenter);
    pPreview = new QWidget(pgPreview);
    pPreview->setObjectName(QStringLiteral("pPreview"));
    auto* forhandsvisning = new QVBoxLayout(pgPreview);
    forhandsvisning->addWidget(lblPreview);
    // The panel's layout is left empty here; PCUtvalgChange puts the viewer into it on the first
    // visit to the tab.
    forhandsvisning->addWidget(pPreview, 1);
    (new QVBoxLayout(pPreview))->setContentsMargins(0, 0, 0, 0);
    PCUtvalg->addTab(pgUtvalg, QString());
    PCUtvalg->addTab(pgPreview, QString());
    // Connected after the tabs are added, because adding the first tab to an empty QTabWidget
    // already emits currentChanged.
    connect(PCUtvalg, &QTabWidget::currentChanged, this, &TFRM_Utskrifter::PCUtvalgChange);
    lay->addWidget(PCUtvalg, 1);
    return hoyre;
}

// ---- Show and close --------------------------------------------------------------------------

void TFRM_Utskrifter::FormShow() {
    if (!DM_Skjema)
        return;
    // Must be set before VisUtvalg below: with the preview tab open that call starts a run, and
    // Kjor returns at once while m_vist is false.
    m_vist = true;
    // Only the first show resets the page; later calls keep the one the user was on unless the
    // chosen row names another.
    if (m_forsteVisning) {
        m_forsteVisning = false;
        VisSide(QStringLiteral("IkkeValgt"));
    }
    // A database error is logged and shown, but the method goes on. If the list could not be
    // opened, harRapport() is false and VisUtvalg clears the title and disables the print and file
    // buttons.
    try {
        InitSql();
        FriskOppVelgere();
        if (auto* egendef = findChild<TEgendefRedigering*>())
            egendef->LastInn();
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Rapportlisten ble ikke lest: ") + e.detail(), 1);
        VisMeldingBoks(e.message(), ProgNavn, mbStopp);
    }
    SettSprak(malform());
    SettUtvalgstilgang(TN_Utvalg, BrukerTilgang.Personale, BrukerTilgang.Eksamen);
    // Comes after the list, pickers and captions are refreshed, since it can rerun the preview
    // from all of them.
    VisUtvalg();
    DBG_RapportlisteView->table()->setFocus();
    // The tips panel keeps the report's hint while the user moves through the selection.
    HovedKlar = false;
}

void TFRM_Utskrifter::closeEvent(QCloseEvent* event) {
    // Undoes what FormShow did to this global, so each show is paired with a close.
    HovedKlar = true;
    QWidget::closeEvent(event);
}

void TFRM_Utskrifter::B_popUtskrifterSkjemaClick() {
    if (TFRM_Hoved* hoved = FRM_Hoved())
        hoved->Vis_popSkjema(
            B_popUtskrifterSkjema->mapToGlobal(QPoint(0, B_popUtskrifterSkjema->height())));
}

// The report list's written form, its hint with the school year and the captions of the pages.
void TFRM_Utskrifter::SettSprak(Malform malform) {
    // The two columns are switched as opposites, so exactly one title column is visible.
    const bool nn = malform == Malform::Nynorsk;
    DBG_RapportlisteView->setColumnVisible(kKolonneBM, !nn);
    DBG_RapportlisteView->setColumnVisible(kKolonneNN, nn);
    DBG_RapportlisteView->setToolTip(
        iMalform(malform, "Tilgjengelige rapporter ", "Tilgjengelege rapportar ") + AktivtSkoleAr);
    brukTekster(this, kRamme, malform);
    // The page captions are set again only when the form differs from m_tekstform or
    // teksterUtdatert() reports them stale; the frame's captions above are set at every call.
    if (malform != m_tekstform || teksterUtdatert())
        settTekster(malform);
    if (m_preview)
        m_preview->SettSprak(malform);
}

// ---- The list --------------------------------------------------------------------------------

void TFRM_Utskrifter::InitSql() {
    Dataset& liste = rapportliste();
    QVariantList parametre;
    // The SQL is built before the controls are disabled, so an exception here leaves the list as
    // it was.
    const QString sql = RapportlisteSql(RapportlisteUtvalgFraBruker(), &parametre);
    liste.disableControls();
    // The id must be read before close(), which ends access to the row. With nothing chosen it is
    // 0.
    const qint64 valgt =
        liste.isOpen() && !liste.isEmpty() ? liste.value(QStringLiteral("Id")).toLongLong() : 0;
    try {
        liste.close();
        liste.setBaseTable(QString());
        liste.setSql(sql, parametre);
        liste.open();
        // When the earlier report no longer qualifies in the new list, the first row becomes
        // current.
        if (!liste.locateId(valgt))
            liste.first();
    } catch (...) {
        // disableControls needs its matching enableControls on this path too, or the grid would
        // stay frozen after a failed query. The error itself goes on to FormShow.
        liste.enableControls();
        throw;
    }
    liste.enableControls();
}

int TFRM_Utskrifter::ValgtRapport() const {
    return harRapport() ? rapportliste().asInt(QStringLiteral("Id")) : 0;
}

void TFRM_Utskrifter::VisUtvalg() {
    if (!DM_Skjema)
        return;
    const bool rad = harRapport();
    const Dataset& liste = rapportliste();
    // Tip 0 is passed when no report is chosen.
    if (TFRM_Hoved* hoved = FRM_Hoved())
        hoved->VisTips(rad ? liste.asInt(QStringLiteral("TipsId")) : 0);
    // Without a row the page shown is left alone, and so it is when VisSide finds no page of that
    // name; its result is not needed here.
    if (rad)
        VisSide(liste.text(QStringLiteral("Utvalg")));
    // The label is more than display: pdfNavn takes the report title from it, so the file name
    // follows the written form used here.
    lblRapport->setText(rad ? liste.text(malform() == Malform::Nynorsk ? QStringLiteral("TittelNN")
                                                                       : QStringLiteral("TittelBM"))
                            : QString());
    // Utskrift splits the list in two: a row with it set can be printed but not saved to file, and
    // a row without it the other way round. With no row both buttons are off, whatever this value
    // is.
    const bool utskrift = liste.asBool(QStringLiteral("Utskrift"));
    settKnapp(mbtnLagre, rad && !utskrift);
    settKnapp(mbtnSkrivut, rad && utskrift);
    // Reruns the preview when its tab is open, so moving to another report there shows that
    // report; on the selection tab it does nothing.
    PCUtvalgChange();
}

// A disabled button shows no hint; enabling it restores the one lagKnapp stored.
void TFRM_Utskrifter::settKnapp(QToolButton* knapp, bool aktiv) {
    knapp->setEnabled(aktiv);
    knapp->setToolTip(aktiv ? knapp->property(kHint).toString() : QString());
}

bool TFRM_Utskrifter::VisSide(const QString& utvalg) {
    QWidget* side = FinnUtvalgsside(TN_Utvalg, utvalg);
    if (!side)
        return false;
    TN_Utvalg->setCurrentWidget(side);
    return true;
}

QString TFRM_Utskrifter::AktivSide() const {
    return TN_Utvalg->currentWidget() ? TN_Utvalg->currentWidget()->objectName() : QString();
}

bool TFRM_Utskrifter::eventFilter(QObject* objekt, QEvent* hendelse) {
    // Key release is used because the table has by then handled the press and moved its current
    // row, which VisUtvalg reads.
    if (objekt == DBG_RapportlisteView->table() && hendelse->type() == QEvent::KeyRelease) {
        // Every key that moves the current row, so the page shown is always the chosen
        // report's: Page Up/Down, Home and End move it as the arrows do.
        switch (static_cast<QKeyEvent*>(hendelse)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            VisUtvalg();
            break;
        default:
            break;
        }
    }
    // The event is passed on, not consumed, so the table still handles the key itself.
    return QWidget::eventFilter(objekt, hendelse);
}

// ---- Runs ------------------------------------------------------------------------------------

void TFRM_Utskrifter::PCUtvalgChange() {
    if (PCUtvalg->currentWidget() != pgPreview)
        return;
    // The panel must exist before Kjor, since kjorRapport shows nothing while m_preview is null.
    if (!m_preview) {
        m_preview = new TFRM_Preview(pPreview);
        pPreview->layout()->addWidget(m_preview);
        m_preview->show();
    }
    Kjor(Rapportutdata::Forhandsvisning);
}

void TFRM_Utskrifter::VisRapport(bool TilSkriver, bool TilPDF) {
    // The printer wins if both flags are true.
    Kjor(TilSkriver ? Rapportutdata::Skriver
                    : (TilPDF ? Rapportutdata::Pdf : Rapportutdata::Forhandsvisning));
}

void TFRM_Utskrifter::RapportTilFil() {
    Kjor(Rapportutdata::Fil);
}

QString TFRM_Utskrifter::rapportskjemaFor(Rapportutdata utdata, const Utvalg& utvalg) const {
    const Dataset& liste = rapportliste();
    const int id = liste.asInt(QStringLiteral("Id"));
    const bool utskrift = liste.asBool(QStringLiteral("Utskrift"));
    // A form name comes back only when the row's kind fits the output. A row with Utskrift set
    // gives an empty name for Fil, and a row without it gives one for printer, PDF and preview;
    // Kjor then stops quietly.
    if (utdata == Rapportutdata::Fil)
        return utskrift ? QString() : FilRapportskjema(id);
    if (!utskrift)
        return {};
    QString lereplan;
    // Report 41 is the one whose form also depends on the curriculum of the class chosen in
    // VelgKlasse6. With no class chosen lereplan stays empty, as it does for all other reports.
    if (id == 41) {
        const QVariant klasse = utvalg.nokkel(QStringLiteral("VelgKlasse6"));
        if (!klasse.isNull())
            lereplan = KlasseLereplan(klasse.toInt());
    }
    return TrykketRapportskjema(id, lereplan);
}

void TFRM_Utskrifter::visIkkeFerdig(Rapportutdata utdata) {
    // In the preview the text stands above the viewer, so browsing the list does not raise a
    // message box for each such report.
    if (utdata == Rapportutdata::Forhandsvisning)
        lblPreview->setText(IkkeFerdigTekst());
    else
        VisMeldingBoks(IkkeFerdigTekst(), ProgNavn, mbInfo);
}

// A diploma of a class without spring grades has no subject rows: the preview says why above
// the diplomas, and printing or a PDF asks first. False when the user stops.
bool TFRM_Utskrifter::varkaraktererSjekket(Rapportutdata utdata, const Utvalg& utvalg) {
    // File runs and reports that are not diplomas pass without the grades being looked up.
    if (utdata == Rapportutdata::Fil || !ErVitnemal(ValgtRapport()))
        return true;
    const QString mangler =
        ManglendeVarkarakterer(DM_Skjema->dbData, BrukerTilgang.SkoleId, utvalg);
    if (mangler.isEmpty())
        return true;
    if (utdata == Rapportutdata::Forhandsvisning) {
        lblPreview->setText(mangler);
        return true;
    }
    // The question reads the same in both written forms.
    const QString sporsmal = mangler + QStringLiteral("\n\nVil du skrive ut likevel?");
    // Only mrYes lets the run go on; any other answer stops it before a form is created.
    return VisMeldingBoks(sporsmal, ProgNavn, mbSporsmal, mbJaNei, mbStandardAndre) == mrYes;
}

// The one place a report is run: the previous report form goes, the selection page is taken as
// a snapshot, the form of the chosen row is made from it and sent where the user asked. A file
// report writes its file while it is created and is freed at once.
void TFRM_Utskrifter::Kjor(Rapportutdata utdata) {
    // m_kjorer matters because the message boxes and dialogs of a run process events: a click
    // handled meanwhile could otherwise start a second run and delete the form the first one is
    // using.
    if (!m_vist || m_kjorer || !harRapport())
        return;
    // Stands outside the try block, so it also covers the error messages in the handlers below.
    const Kjoring kjoring(DBG_RapportlisteView, m_kjorer);
    // The viewer shows the old form's report: it goes first.
    tomForhandsvisning();
    // Deleting the form sets the QPointer to null, so Rapportskjema() answers nullptr if this run
    // ends early.
    delete m_rapportskjema;
    // Cleared before the checks, because varkaraktererSjekket and visIkkeFerdig may write a new
    // text here.
    if (utdata == Rapportutdata::Forhandsvisning)
        lblPreview->clear();
    try {
        const Utvalg utvalg = Utvalgsbilde();
        const QString klasse = rapportskjemaFor(utdata, utvalg);
        if (klasse.isEmpty())
            return; // a row without a form prints nothing
        if (!varkaraktererSjekket(utdata, utvalg))
            return;
        // Comes after the grade question, so that answering no to it costs no work and, above all,
        // a form is not built in vain.
        QObject* skjema = OpprettRapportskjema(klasse, this, utvalg);
        if (!skjema) {
            visIkkeFerdig(utdata);
            return;
        }
        if (utdata == Rapportutdata::Fil) {
            delete skjema;
            return;
        }
        // Stored before the run, so the dialog still holds the form if kjorRapport throws; the
        // next run or the destructor deletes it.
        m_rapportskjema = skjema;
        kjorRapport(skjema, utdata);
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Rapport feilet: ") + e.detail(), 1);
        VisMeldingBoks(e.message(), ProgNavn, mbStopp);
    } catch (const std::exception& e) {
        SkrivLogg(QStringLiteral("Rapport feilet: ") + QString::fromUtf8(e.what()), 1);
        VisMeldingBoks(QStringLiteral("Rapporten kunne ikke lages: ") + QString::fromUtf8(e.what()),
                       ProgNavn, mbStopp);
    }
}

Utvalg TFRM_Utskrifter::Utvalgsbilde() const {
    return LesUtvalg(TN_Utvalg->currentWidget(), AktivtSkoleAr, AktivTermin, malform());
}

void TFRM_Utskrifter::tomForhandsvisning() {
    // Before the first visit to the preview tab there is no viewer to empty.
    if (m_preview)
        m_preview->VisRapport(nullptr);
}

void TFRM_Utskrifter::kjorRapport(QObject* skjema, Rapportutdata utdata) {
    Report* rapport = RapportAv(skjema);
    if (!rapport)
        return;
    switch (utdata) {
    case Rapportutdata::Forhandsvisning:
        if (!m_preview)
            break;
        try {
            // The name is set before the report is shown, so printing from the preview never
            // offers the previous report's file name.
            m_preview->SettPdfNavn(pdfNavn());
            m_preview->VisRapport(rapport);
        } catch (...) {
            tomForhandsvisning(); // nothing half-generated stays in the viewer
            throw;
        }
        break;
    case Rapportutdata::Skriver:
        tilSkriver(*rapport);
        break;
    case Rapportutdata::Pdf:
        tilPdf(*rapport);
        break;
    case Rapportutdata::Fil:
        break;
    }
}

void TFRM_Utskrifter::tilSkriver(Report& rapport) {
    const ReportDocument dokument = ReportEngine::generate(rapport);
    QPrinter skriver(QPrinter::HighResolution);
    QString feil;
    // A false result with an empty feil is passed over in silence; only a result with an error
    // text gives a message.
    if (!ReportOutput::printWithDialog(dokument, skriver, this, &feil) && !feil.isEmpty())
        VisMeldingBoks(feil, ProgNavn, mbStopp);
}

QString TFRM_Utskrifter::pdfNavn() const {
    return PdfFilnavn(lblRapport->text(), Utvalgsnavn(TN_Utvalg->currentWidget()));
}

QFileDialog* TFRM_Utskrifter::lagPdfDialog() {
    auto* dlg = new QFileDialog(this);
    dlg->setObjectName(QStringLiteral("dlgSave"));
    dlg->setAcceptMode(QFileDialog::AcceptSave); // asks before overwriting
    dlg->setFileMode(QFileDialog::AnyFile);
    dlg->setDefaultSuffix(QStringLiteral("pdf"));
    dlg->setNameFilter(QStringLiteral("PDF (*.pdf)"));
    return dlg;
}

// The save dialog starts in the documents folder with the report's title and what it is run for
// ("Karakterprotokoll 10A.pdf"); cancelling writes nothing.
void TFRM_Utskrifter::tilPdf(Report& rapport) {
    // The dialog is made once and reused, so folder and name are set anew for each run; otherwise
    // the last choice would remain.
    dlgSave->setDirectory(Dokumentmappe());
    dlgSave->selectFile(pdfNavn());
    if (Dialogs::execModal(*dlgSave) != QDialog::Accepted)
        return;
    const QStringList valgt = dlgSave->selectedFiles();
    // An empty choice or an existing folder ends the run without writing.
    if (valgt.isEmpty() || valgt.first().isEmpty() || QFileInfo(valgt.first()).isDir())
        return;
    QString fil = valgt.first();
    // Only a name without any suffix is extended: "Protokoll" becomes "Protokoll.pdf", while
    // "Protokoll.10A" already has the suffix "10A" and is kept.
    if (QFileInfo(fil).suffix().isEmpty())
        fil += QStringLiteral(".pdf");
    // Set on the report before it is generated, and read back from it for writePdf below.
    rapport.setAuthor(QString::fromUtf8(kPdfForfatter));
    rapport.setDocumentTitle(QString::fromUtf8(kPdfTittel));
    const ReportDocument dokument = ReportEngine::generate(rapport);
    QString feil;
    if (ReportOutput::writePdf(dokument, fil, rapport.author(), rapport.documentTitle(), &feil))
        AapnePdf(fil);
    else
        VisMeldingBoks(feil, ProgNavn, mbStopp);
}

// ---- Registration ----------------------------------------------------------------------------

TFRM_Utskrifter* FRM_Utskrifter() {
    // The cast gives nullptr both when the registry has no such form and when the form is of
    // another type.
    return qobject_cast<TFRM_Utskrifter*>(Skjema(kSkjemanavn));
}

void RegistrerUtskrifter() {
    // Only the factory is handed over here; a dialog it makes has no parent widget at first.
    RegistrerSkjema(kSkjemanavn, [] { return new TFRM_Utskrifter; });
}
