/*
 * Drives the grade book: four grids over one in-memory table, dxMemGrid, with a row per pupil of
 * the chosen class. TegnOppProtokoll turns the grade fields of the year into table fields and
 * columns; CB_KlasseChange then sets the active class, loads its snapshot and applies the user's
 * rights to columns and pages. A typed grade goes from the cell through the field's set-text hook
 * to KarakterGridViewEditChanged, is validated, written to the database and only then put in the
 * row. Loading and column rights do nothing before a layout is drawn, so FormShow has to keep that
 * order.
 */
#include "pupils/FRMKarakter.h"

#include "core/help/Hjelp.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/FRMProgress.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/text/WholeNumber.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"
#include "pupils/FRMKarakterFelles.h"
#include "pupils/Karakterkobling.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using namespace KarakterFelles;

namespace {

const QString kNavn = QStringLiteral("FRM_Karakter");
// Same numbering as the table in tastekode, so that the plain page-key hook and gridTast can both
// pass their code to ByttFlipp.
constexpr int kTastPgUp = 33;
constexpr int kTastPgDn = 34;
const QColor kSolv(0xC0, 0xC0, 0xC0);

void settTagOgHjelp(QWidget* w, int tag, int hjelp = 0) {
    w->setProperty("Tag", tag);
    // Zero means no help topic of its own, and the property is then left unset.
    if (hjelp)
        w->setProperty(Hjelp::kHjelpEmne, hjelp);
}

// What the four grids have in common.
void settOppGrid(GridView* g, Dataset* kilde, int tag) {
    g->setTag(tag);
    g->setDataset(kilde);
    // Editable as a whole; which columns really take input is decided column by column.
    g->setEditable(true);
    g->setFilteringAllowed(false);
    g->setGroupingAllowed(false);
    g->setColumnsMovable(false);
    g->setSortingAllowed(false);
    g->setEmptyText(QStringLiteral("ingen elever funnet"));
    // Subject names and short field captions over narrow grade columns.
    g->setHeaderLines(2);
}

// A grade column's caption (the standpunkt caption when the rules give one, else the field's
// short caption) and, as its tooltip, the subject's full name with the field's.
void settKaraktertekst(GridView* g, const GradeLayout& layout, const KarakterKolonne& k,
                       const QString& overstyrt, bool nn) {
    // A band outside the list gives an empty KarakterBand, and the tooltip then holds the field's
    // name alone.
    const KarakterBand fag = layout.band.value(k.band);
    const QString fagnavn = nn ? fag.navnNN : fag.navnBM;
    // The tooltip takes the overriding text, then the long name, then the short caption. Subject
    // Matematikk with the field name Standpunkt gives "Matematikk – Standpunkt", while the column
    // caption below uses the short text.
    QString felt = !overstyrt.isEmpty() ? overstyrt : nn ? k.navnNN : k.navnBM;
    if (felt.isEmpty())
        felt = nn ? k.tekstNN : k.tekstBM;
    g->setColumnCaption(k.navn, !overstyrt.isEmpty() ? overstyrt : nn ? k.tekstNN : k.tekstBM);
    g->setColumnToolTip(k.navn, fagnavn.isEmpty() ? felt : fagnavn + QStringLiteral(" – ") + felt);
}

// Pupil number and name alike in every grid, on the shared look of looked-up pupil cells:
// exempt pupils on silver, the current pupil bold italic, every other pupil bold black.
void malElevceller(GridView* g) {
    // Only the font and the background are taken from the shared style; the colour, bold and
    // italic are set here.
    const GridCellStyle oppslag = GridStyles::find(QStringLiteral("KarakterOppslagNormal"));
    const auto fritatt = [](const Dataset& ds, int rad) {
        return ds.valueAt(rad, QStringLiteral("ElevFritatt")).toBool();
    };
    for (const char* felt : {"ElevNr", "ElevNavn"}) {
        for (const bool aktiv : {true, false}) {
            const auto stil = [&](const QColor& bakgrunn) {
                return GridCellStyle{bakgrunn, Qt::black, true, aktiv, oppslag.font};
            };
            const auto erAktiv = [aktiv](const Dataset& ds, int rad) {
                // With row 3 current, the rule made for aktiv = true matches row 3 and the one for
                // false matches the other rows. The outcome changes as the user moves, which is
                // why oppdaterRader repaints on currentRowChanged.
                return (rad == ds.currentRow()) == aktiv;
            };
            // The silver rule is added before the general one below, which matches exempt pupils
            // as well, so the order must be kept. The lambdas capture by copy because the rules
            // outlive this function.
            g->addStyleRule(
                QString::fromUtf8(felt),
                [=](const Dataset& ds, int r, const QString&) {
                    return erAktiv(ds, r) && fritatt(ds, r);
                },
                stil(kSolv));
            g->addStyleRule(
                QString::fromUtf8(felt),
                [=](const Dataset& ds, int r, const QString&) { return erAktiv(ds, r); },
                stil(oppslag.background));
        }
    }
}

// The captions that do not follow the grade fields.
const CaptionTable& bildetekster() {
    // Rows are object name, Bokmål, Nynorsk. For menu entries these are starting texts: brukMeny
    // replaces one when its rule carries a text of its own.
    static const CaptionTable tabell{
        {"B_popKarakterSkjema", "Karakter", "Karakter"},
        {"SideFag", "Fag", "Fag"},
        {"SideProsjekt", "Prosjekt", "Prosjekt"},
        {"SideMerknad", "Merknad", "Merknad"},
        {"SideEleverPrKarakter", "Merknad på karakter", "Merknad på karakter"},
        {"chkTilpassRadHoyde", "Tilpass radhøyde", "Tilpass radhøgde"},
        {"mnuOverforFraver", "Overfør fravær fra tidligere skoleår",
         "Overfør fråvær frå tidlegare skoleår"},
        {"MerknadEksamenAvlyst",
         "Sett VMM41 Eksamen avlyst for elever våren 2022 på grunn av koronavirus på alle elever",
         "Set VMM41 Eksamen avlyst for elevar våren 2022 på grunn av koronavirus på alle elevar"},
        {"popProsjektTilAlle", "Kopier overordnet tema til alle elever",
         "Kopier overordna tema til alle elevar"},
        {"lbl_K_FriskOppData", "Frisk opp data:", "Frisk opp data:"},
        {"lbl_CB_Klasse", "Klasse:", "Klasse:"},
        {"lbl_CB_VelgKarakter", "Karakter:", "Karakter:"},
        {"popKarakterMerknadKarakter", "Merknad på karakteren", "Merknad på karakteren"},
        {"popKarakterMerknadElev", "Merknad på eleven", "Merknad på eleven"},
        {"popKarakterFritatt", "Eleven fritatt for karakterer", "Eleven friteken for karakterar"},
        {"popKarakterKopierNatur", "Overfør natur og miljø til naturfag (LK06)",
         "Overfør natur og miljø til naturfag (LK06)"},
        {"popKarakterKarakterLast", "Karakter låst", "Karakter låst"},
        {"popKarakterMerknadTilAlle", "Kopier merknad/termin til alle elever",
         "Kopier termin/merknad til alle elevar"},
        // Until the menu opens in a spring term, which words it in the written form.
        {"popKarakterKopierValgfagTidligereAr", "Kopier valgfag fra 8. og 9. trinn",
         "Kopier valgfag fra 8. og 9. trinn"},
    };
    return tabell;
}

// The captions of the pupil grids' fixed columns, as rows "<grid>.<column>"; the grade columns
// follow their fields.
const CaptionTable& kolonnetekster() {
    static const CaptionTable t{
        {"ProsjektGridView.ElevNr", "Nr", "Nr"},
        {"ProsjektGridView.ElevNavn", "Navn", "Namn"},
        {"ProsjektGridView.ProsjektOverordnet", "Overordnet tema", "Overordna tema"},
        {"ProsjektGridView.ProsjektDeltema", "Deltema", "Deltema"},
        {"MerknadGridView.ElevNr", "Nr", "Nr"},
        {"MerknadGridView.ElevNavn", "Navn", "Namn"},
        {"MerknadGridView.Merknad", "Merknad (vitnemål)", "Merknad (vitnemål)"},
        {"MerknadGridView.LererMerknad", "Merknad (karakterutskrift)",
         "Merknad (karakterutskrift)"},
        {"MerknadGridView.MerknadVedlegg", "Merknad (vedlegg)", "Merknad (vedlegg)"},
        {"MerknadGridView.FravDager", "Dager", "Dagar"},
        {"MerknadGridView.FravDagerTrinn8", "Dager", "Dagar"},
        {"MerknadGridView.FravDagerTrinn9", "Dager", "Dagar"},
        {"MerknadGridView.FravTimer", "Timer", "Timar"},
        {"MerknadGridView.FravTimerTrinn8", "Timer", "Timar"},
        {"MerknadGridView.FravTimerTrinn9", "Timer", "Timar"},
        {"MerknadGridView.Permisjon", "Fratrekk (tot.)", "Fratrekk (tot.)"},
        {"MerknadGridView.PermisjonTrinn8", "Fratrekk", "Fråtrekk"},
        {"MerknadGridView.PermisjonTrinn9", "Fratrekk", "Fråtrekk"},
        {"EleverPrKarakterGridView.ElevNr", "Nr", "Nr"},
        {"EleverPrKarakterGridView.ElevNavn", "Navn", "Namn"},
        {"EleverPrKarakterGridView.colKarakter", "Karakter", "Karakter"},
        {"EleverPrKarakterGridView.colTermin", "Termin", "Termin"},
        {"EleverPrKarakterGridView.colMerknad", "Merknad (vitnemål)", "Merknad (vitnemål)"},
        {"EleverPrKarakterGridView.colLererMerknad", "Merknad (karakterutskrift)",
         "Merknad (karakterutskrift)"},
    };
    return t;
}

} // namespace

namespace KarakterFelles {

// The caption is left empty, since settKolonnetekster supplies it in the current written form
// after the columns are set.
GridColumn kolonne(const char* felt, int bredde, int band, bool lese) {
    GridColumn c(QString::fromUtf8(felt), {}, bredde);
    c.band = band;
    c.readOnly = lese;
    return c;
}

void settKolonnetekster(GridView* g, Malform malform) {
    // For MerknadGridView the prefix is "MerknadGridView.", so the row "MerknadGridView.FravDager"
    // is applied to FravDager. The dot keeps a grid from matching rows of another grid whose name
    // merely begins the same way.
    const QString forstav = g->objectName() + u'.';
    for (const QString& navn : kolonnetekster().names())
        if (navn.startsWith(forstav))
            g->setColumnCaption(navn.mid(forstav.size()), kolonnetekster().text(navn, malform));
}

void settFarge(QWidget* w, const QColor& farge) {
    QPalette p = w->palette();
    // An invalid colour means back to the application's normal base colour. The colour is set for
    // both the Base and the Button role, since widgets differ in which of them they paint with.
    const QColor f = farge.isValid() ? farge : QApplication::palette().color(QPalette::Base);
    p.setColor(QPalette::Base, f);
    p.setColor(QPalette::Button, f);
    w->setPalette(p);
}

// Carries a value in the grid without showing it or offering it in the column chooser. The column
// gets its own name, separate from the field it reads.
GridColumn skjult(const char* navn, const char* felt) {
    GridColumn c(QString::fromUtf8(felt));
    c.name = QString::fromUtf8(navn);
    c.visible = false;
    c.inChooser = false;
    c.readOnly = true;
    c.band = 0;
    return c;
}

} // namespace KarakterFelles

bool ErTrinn10Var() {
    // Follows AktivtTrinn, which CB_KlasseChange sets, so the answer can change with each class
    // chosen. It governs the diploma columns here and the attachment text in the pupil-remark
    // dialog.
    return AktivtTrinn == 10 && AktivTermin == u"V";
}

TFRM_Karakter* FRM_Karakter() {
    // Null when the form registered under the name is of another type.
    return qobject_cast<TFRM_Karakter*>(Skjema(kNavn));
}

void RegistrerKarakter() {
    RegistrerSkjema(kNavn, [] { return new TFRM_Karakter; });
}

// ---- Creation -----------------------------------------------------------------------------------

TFRM_Karakter::TFRM_Karakter(QWidget* parent) : QWidget(parent) {
    setObjectName(kNavn);
    settTagOgHjelp(this, 14, 16);
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    for (Dataset* ds : {&sqlKlasse, &sqlFagKarakter, &sqlValgListe})
        ds->setDatabase(db);
    sqlKlasse.setBaseTable(QStringLiteral("Klasse"));
    // The order is fixed: lagSider adds its pages to the tab widget made here, the menu is
    // parented to the grade grid made by lagSider, and the captions are applied by object name
    // once the widgets exist.
    lagKontroller();
    lagSider();
    lagKarakterMeny();
    settFastTekst(Malform::Bokmal);
    if (!SkjemaBilder.isEmpty())
        B_popKarakterSkjema->setIcon(QIcon(SkjemaBilder.value(1)));
    for (GridView* g :
         {KarakterGridView, ProsjektGridView, MerknadGridView, EleverPrKarakterGridView})
        SettNorskSorteringBand(g);
    // The classes, grade fields and pick lists are read by the first FormShow, not while the
    // logon builds the form.
    connect(&dxMemGrid, &Dataset::currentRowChanged, this, [this] { oppdaterRader(); });
}

TFRM_Karakter::~TFRM_Karakter() = default;

void TFRM_Karakter::lagKontroller() {
    auto* lt = new QVBoxLayout(this);
    auto* topp = lag<QWidget>(this, "pnlTopp");
    auto* tl = new QHBoxLayout(topp);
    tl->setContentsMargins(0, 0, 0, 0);
    B_popKarakterSkjema = lag<QToolButton>(topp, "B_popKarakterSkjema");
    B_popKarakterSkjema->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_popKarakterSkjema->setAutoRaise(true);
    connect(B_popKarakterSkjema, &QToolButton::clicked, this,
            &TFRM_Karakter::B_popKarakterSkjemaClick);
    tl->addWidget(B_popKarakterSkjema);
    tl->addSpacing(12);
    tl->addWidget(lag<QLabel>(topp, "lbl_CB_Klasse"));
    // Not editable: only the classes of the list can be chosen, typed text is no class.
    CB_Klasse = lag<QComboBox>(topp, "CB_Klasse");
    CB_Klasse->setEditable(false);
    CB_Klasse->setMaxVisibleItems(20);
    CB_Klasse->setMinimumWidth(120);
    // The signal also fires when code changes the index, so the places that refill or preset the
    // list block it first.
    connect(CB_Klasse, &QComboBox::currentIndexChanged, this,
            [this] { trygt([this] { CB_KlasseChange(); }); });
    tl->addWidget(CB_Klasse);
    tl->addSpacing(12);
    tl->addWidget(lag<QLabel>(topp, "lbl_K_FriskOppData"));
    K_FriskOppData = lag<QToolButton>(topp, "K_FriskOppData");
    K_FriskOppData->setText(QStringLiteral("↻"));
    K_FriskOppData->setToolTip(QStringLiteral("Frisk opp alle data for klassen"));
    connect(K_FriskOppData, &QToolButton::clicked, this,
            [this] { trygt([this] { K_FriskOppDataClick(); }); });
    tl->addWidget(K_FriskOppData);
    tl->addStretch();
    lt->addWidget(topp);
    Sider = lag<QTabWidget>(this, "Sider");
    lt->addWidget(Sider, 1);
}

void TFRM_Karakter::lagSider() {
    const auto side = [this](const char* navn, int tag, int hjelp) {
        auto* s = lag<QWidget>(Sider, navn);
        settTagOgHjelp(s, tag, hjelp);
        // Added without a text; the caption comes later from the page's object name. The pages
        // must be added in the order of the constants SideFag, SideProsjekt and SideMerknad, which
        // are used as tab indexes.
        Sider->addTab(s, QString());
        auto* lt = new QVBoxLayout(s);
        lt->setContentsMargins(2, 2, 2, 2);
        return lt;
    };
    const auto grid = [this](QVBoxLayout* lt, const char* navn, int tag) {
        auto* g = lag<GridView>(Sider, navn);
        settOppGrid(g, &dxMemGrid, tag);
        // The plain hook takes only the page keys and hands the rest back to the grid by returning
        // false.
        g->setKeyHook([this](QKeyEvent* e) {
            const int tast = e->key() == Qt::Key_PageUp     ? kTastPgUp
                             : e->key() == Qt::Key_PageDown ? kTastPgDn
                                                            : 0;
            if (!tast)
                return false;
            ByttFlipp(tast);
            return true;
        });
        malElevceller(g);
        lt->addWidget(g, 1);
        return g;
    };
    KarakterGridView = grid(side("SideFag", 0, 65), "KarakterGridView", 6);
    KarakterGridView->setMultiSelect(true);
    // Set after the plain hook from grid(): gridTast deals with the page keys itself as well as
    // arrows, Home, End, Insert and Delete.
    KarakterGridView->setKeyHook([this](QKeyEvent* e) { return gridTast(e, false); });
    KarakterGridView->setEditorInitHook([this](QWidget* editor, int rad, const QString& felt) {
        trygt([&] { KarakterGridViewInitEdit(editor, rad, felt); });
    });
    ProsjektGridView = grid(side("SideProsjekt", 0, 5), "ProsjektGridView", 21);
    MerknadGridView = grid(side("SideMerknad", 6, 39), "MerknadGridView", 23);

    QVBoxLayout* eleverPrKarakter = side("SideEleverPrKarakter", 0, 8);
    auto* rad = new QHBoxLayout;
    rad->addWidget(lag<QLabel>(Sider, "lbl_CB_VelgKarakter"));
    CB_VelgKarakter = lag<QComboBox>(Sider, "CB_VelgKarakter");
    settTagOgHjelp(CB_VelgKarakter, 63);
    CB_VelgKarakter->setMinimumWidth(200);
    rad->addWidget(CB_VelgKarakter);
    chkTilpassRadHoyde = lag<QCheckBox>(Sider, "chkTilpassRadHoyde");
    // While ticked, the rows follow their contents; otherwise their heights are left to the user.
    connect(chkTilpassRadHoyde, &QCheckBox::toggled, this, [this](bool tilpass) {
        EleverPrKarakterGridView->table()->verticalHeader()->setSectionResizeMode(
            tilpass ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
        setFocus();
    });
    rad->addWidget(chkTilpassRadHoyde);
    rad->addStretch();
    eleverPrKarakter->addLayout(rad);
    EleverPrKarakterGridView = grid(eleverPrKarakter, "EleverPrKarakterGridView", 63);
    lagMerknadSide();
    lagElevMerknadSider();
    Sider->setCurrentIndex(SideFag);
}

// ---- Datasets -----------------------------------------------------------------------------------

void TFRM_Karakter::InitSql() {
    if (!DM_Skjema)
        return;
    const int skole = BrukerTilgang.SkoleId;
    // The classes are read anew at each call, since level, curriculum and locks can have changed,
    // unlike the two lists below.
    sqlKlasse.disableControls();
    sqlKlasse.close();
    sqlKlasse.setSql(QStringLiteral("SELECT * FROM Klasse WHERE SkoleId = ? "
                                    "ORDER BY KlasseTrinn, KlasseNavn, Id"),
                     {skole});
    sqlKlasse.open();
    sqlKlasse.enableControls();
    // The two lists keep their state while the year stays the same.
    const bool nyttAr = m_listeAr != AktivtSkoleAr;
    // Has to come after the comparison above, which would otherwise never see a new year.
    m_listeAr = AktivtSkoleAr;
    const auto aapne = [nyttAr](Dataset& ds, const QString& sql, const QVariantList& param) {
        // The first call finds another SQL text and so loads even without a change of year. Later
        // calls in the same year leave an open list untouched, and reopen one that is closed.
        if (nyttAr || ds.sql() != sql) {
            ds.close();
            ds.setSql(sql, param);
        }
        if (!ds.isOpen())
            ds.open();
    };
    // A dash means no limit on that side. The active year is bound twice, once against the first
    // valid year and once against the last.
    const QString gyldig =
        QStringLiteral("(Skoleår = '-' OR Skoleår <= ?) AND (TilSkoleår = '-' OR TilSkoleår >= ?)");
    const QString ar = AktivtSkoleAr;
    aapne(sqlFagKarakter,
          QStringLiteral("SELECT * FROM FagKarakter WHERE ") + gyldig +
              QStringLiteral(" ORDER BY FagId, Sortering"),
          {ar, ar});
    aapne(sqlValgListe,
          QStringLiteral("SELECT * FROM Valgliste WHERE ") + gyldig +
              QStringLiteral(" ORDER BY Sortering"),
          {ar, ar});
    // An empty result is tried again at the next call, even in the same year.
    if (nyttAr || m_valglister.isEmpty())
        m_valglister = LesValglister(DM_Skjema->dbData);
    // Rebuilt each time, because the school type can change while the year and the lists stay the
    // same.
    m_validator = GradeValidator(m_valglister, AktivtSkoleAr, AktivSkoleType);
}

// ---- Show and refresh ---------------------------------------------------------------------------

bool TFRM_Karakter::Frosset() const {
    // Either an approved term or the main window's write protection freezes the book. Without a
    // main window only the approval counts.
    return TerminGodkjent || (FRM_Hoved() && FRM_Hoved()->Skrivebeskyttet());
}

void TFRM_Karakter::FormShow() {
    const BusyCursor venter;
    trygt([this] {
        PostKlasserOgEleverForKarakter();
        InitSql();
        // Must precede CB_KlasseChange below: lesKlassen and brukKolonneSynlighet return at once
        // while no layout has been drawn.
        TegnOppProtokoll();
        // The caption of the name column tells which written form the grade grid shows now. A
        // redraw leaves it in Bokmål, so a Nynorsk user gets SettSprak here, while an unchanged
        // grid is spared the work. If the column is missing, value() gives an empty caption and
        // neither test matches.
        const QString navn =
            KarakterGridView->columns()
                .value(KarakterGridView->columnIndex(QStringLiteral("KarakterGridElevNavn")))
                .caption;
        const Malform malform = GjeldendeMalform();
        if ((malform == Malform::Bokmal && navn == u"Namn") ||
            (malform == Malform::Nynorsk && navn == u"Navn"))
            SettSprak(malform);
        FyllKlasseVelger();
        if (CB_Klasse->currentIndex() < 0 && CB_Klasse->count() > 0) {
            const QSignalBlocker stille(CB_Klasse);
            CB_Klasse->setCurrentIndex(0);
        }
        // Called directly, because the chooser was filled with its signals blocked.
        CB_KlasseChange();
        // Names the text field to read by adding the active code: NN gives TekstNN. With no active
        // code it is the Bokmål field.
        CB_VelgKarakter->setProperty("tekstfelt", AktivMalform.isEmpty()
                                                      ? QStringLiteral("TekstBM")
                                                      : QStringLiteral("Tekst") + AktivMalform);
        const bool nn = malform == Malform::Nynorsk;
        // This band's caption depends on the term as well as the written form, so it is set at
        // each show and not in SettSprak. A term other than H is worded as spring.
        MerknadGridView->setBandCaption(
            2, AktivTermin == u"H"
                   ? (nn ? QStringLiteral("Fråver, haust") : QStringLiteral("Fravær, høst"))
                   : (nn ? QStringLiteral("Fråver, vår") : QStringLiteral("Fravær, vår")));
    });
}

void TFRM_Karakter::TegnOppProtokoll() {
    if (!DM_Skjema)
        return;
    GradeLayout ny =
        GradeLayout::les(DM_Skjema->dbData, {BrukerTilgang.SkoleId, AktivtSkoleAr, AktivSkoleType});
    const QString feltsett = ny.feltsett();
    // The same set of fields as last time keeps table, columns and loaded rows as they are, so
    // that an ordinary show is cheap.
    if (m_harFeltsett && feltsett == m_feltsett)
        return;
    TFRM_Progress& framdrift = Framdriftsvindu(m_egenFramdrift, this);
    framdrift.Info->setText(
        iMalform(GjeldendeMalform(), "Tegner opp protokollen ..", "Teiknar opp protokollen .."));
    // At least 1 as the top, since Qt shows a range of 0 to 0 as an endless busy bar. Twelve bands
    // give 0 to 11, and the last band, number 11, fills it.
    framdrift.ProgressBar->setRange(0, std::max(1, int(ny.band.size()) - 1));
    framdrift.ProgressBar->setValue(0);
    framdrift.show();
    // Painted at once, because control does not return to the event loop while the columns are
    // being built.
    framdrift.repaint();
    // From here m_layout, the two maps, the table's fields and the grid columns must all come from
    // the same layout; other methods use an index or name from one to look in another.
    m_layout = std::move(ny);
    m_karakterfelt.clear();
    m_karakterkolonne.clear();
    for (int i = 0; i < m_layout.kolonner.size(); ++i) {
        const KarakterKolonne& k = m_layout.kolonner[i];
        if (k.type != KolonneType::Karakter)
            continue;
        // One map leads from field name to field id (F47 to 47), the other to the position in
        // m_layout.kolonner, which is also the position in m_synlighet.kolonner.
        m_karakterfelt.insert(k.felt, k.feltId);
        m_karakterkolonne.insert(k.felt, i);
    }
    dxMemGrid.disableControls();
    // The table is closed while its fields are replaced, and opened again once the hooks are in
    // place.
    dxMemGrid.close();
    dxMemGrid.defineFields(m_layout.minnefelter());
    // Text typed into a grade field goes to KarakterGridViewEditChanged instead of straight into
    // the row. The hooks are set after defineFields, which makes the fields they belong to.
    for (auto it = m_karakterfelt.cbegin(); it != m_karakterfelt.cend(); ++it)
        dxMemGrid.setSetTextHook(it.key(),
                                 [this](Dataset&, const QString& felt, const QString& tekst) {
                                     KarakterGridViewEditChanged(felt, tekst);
                                 });
    kobleMerknadFelt();
    kobleElevMerknadFelt();
    dxMemGrid.open();
    LagKarakterKolonner(framdrift);
    LagProsjektKolonner();
    LagMerknadKolonner();
    LagEleverPrKarakterKolonner();
    dxMemGrid.enableControls();
    // The grade columns were just built with Bokmål texts; FormShow detects this and switches when
    // the user has Nynorsk.
    m_gridMalform = Malform::Bokmal;
    // Remembered only at the end, so a drawing that throws is attempted again for the same fields.
    m_feltsett = feltsett;
    m_harFeltsett = true;
    ProtokollTegnet = true;
    ++m_opptegninger;
    framdrift.hide();
}

void TFRM_Karakter::LagKarakterKolonner(TFRM_Progress& framdrift) {
    QVector<GridBand> band;
    for (int b = 0; b < m_layout.band.size(); ++b) {
        // Band 0 holds the pupil columns; the bands after it are the subjects.
        GridBand g{m_layout.band[b].tekstBM, b == 0, true, b == 0 ? 0 : 80,
                   m_layout.band[b].navnBM};
        band << g;
        framdrift.ProgressBar->setValue(b);
        framdrift.repaint();
    }
    QVector<GridColumn> kolonner;
    for (const KarakterKolonne& k : m_layout.kolonner) {
        GridColumn c(k.felt, k.tekstBM, k.bredde);
        // The column's name differs from its field. Captions, visibility and the way back from the
        // focused cell go by this name.
        c.name = k.navn;
        c.band = k.band;
        c.tag = k.fagId;
        // A hidden column is not offered in the column chooser either, so the user cannot bring it
        // forth.
        c.visible = k.type != KolonneType::Skjult;
        c.inChooser = c.visible;
        // Only a starting point: brukSynlighet later closes the grade columns that rights or locks
        // forbid.
        c.readOnly = k.type != KolonneType::Karakter;
        // The marker column is shown but cannot be given focus.
        c.focusable = k.type != KolonneType::Markor;
        if (k.type == KolonneType::Karakter) {
            c.headerAlignment = Qt::AlignHCenter;
            c.alignment = k.valg ? Qt::AlignHCenter : Qt::AlignLeft;
            // A pick list wins over the whole-number editor when a field has both; a field with
            // neither gets plain text.
            c.editor = k.valg      ? GridEditor::Combo
                       : k.heltall ? GridEditor::Integer
                                   : GridEditor::Text;
            // The list helps typing; what is typed is checked when it is committed.
            c.freeText = k.valg;
            c.maxLength = kKarakterLengde;
        }
        kolonner << c;
    }
    // Without this the style rules would pile up with each redraw.
    KarakterGridView->clearStyleRules();
    malElevceller(KarakterGridView);
    KarakterGridView->setColumns(kolonner, band);
    KarakterGridView->beginLayoutChange();
    // Gives the grade columns their plain caption and tooltip. A standpunkt caption can replace it
    // later, when brukSynlighet knows the rules' answer.
    for (const KarakterKolonne& k : m_layout.kolonner)
        if (k.type == KolonneType::Karakter)
            settKaraktertekst(KarakterGridView, m_layout, k, {}, false);
    KarakterGridView->endLayoutChange();
    malCeller();
}

void TFRM_Karakter::LagProsjektKolonner() {
    // The two text columns start out open for input; brukSider closes them when the user's rights
    // do not allow changes.
    QVector<GridColumn> k{skjult("ProsjektGridElevArId", "ElevArID"), kolonne("ElevNr", 40, 0),
                          kolonne("ElevNavn", 150, 0), kolonne("ProsjektOverordnet", 300, 1, false),
                          kolonne("ProsjektDeltema", 300, 1, false)};
    k[1].name = QStringLiteral("ProsjektGridElevNr");
    k[2].name = QStringLiteral("ProsjektGridElevnavn");
    ProsjektGridView->setColumns(
        k, {{QStringLiteral("Elev"), true, true, 0}, {QString(), false, true, 0}});
    settKolonnetekster(ProsjektGridView, m_gridMalform);
}

void TFRM_Karakter::LagMerknadKolonner() {
    // The positions in this list are used as indexes below, so a column added in the middle shifts
    // them.
    QVector<GridColumn> k{skjult("MerknadGridElevArId", "ElevArID"),
                          kolonne("ElevNr", 20, 0),
                          kolonne("ElevNavn", 120, 0),
                          kolonne("Merknad", 200, 1),
                          kolonne("LererMerknad", 200, 1, false),
                          kolonne("MerknadVedlegg", 200, 1, false),
                          kolonne("FravDager", 25, 2, false),
                          kolonne("FravTimer", 25, 2, false),
                          kolonne("Permisjon", 30, 2, false)};
    // Builds six columns such as FravDagerTrinn8: year 8 goes into band 3 and year 9 into band 4,
    // the bands that CB_KlasseChange shows only for level 10.
    for (const char* trinn : {"8", "9"}) {
        const int band = trinn[0] == '8' ? 3 : 4;
        for (const auto& [felt, bredde] :
             {std::pair{"FravDagerTrinn", 25}, std::pair{"FravTimerTrinn", 25},
              std::pair{"PermisjonTrinn", 30}}) {
            const QByteArray f = QByteArray(felt) + trinn;
            k << kolonne(f.constData(), bredde, band, false);
        }
    }
    // Index 3 is Merknad. It starts hidden, and VisMerknadKolonner shows it for level 10 in
    // spring.
    k[3].visible = false;
    k[3].editor = GridEditor::Memo;
    k[3].readOnly = true; // edited through the pupil-remark dialog
    k[4].editor = k[5].editor = GridEditor::Memo;
    // From index 6 on the columns are absence figures: nine listed above and six from the loop
    // make fifteen, so 6 to 14 take whole numbers.
    for (int i = 6; i < k.size(); ++i)
        k[i].editor = GridEditor::Integer;
    MerknadGridView->clearStyleRules();
    malElevceller(MerknadGridView);
    // Matches every row, because this column is read-only whoever the user is.
    MerknadGridView->addStyleRule(
        QStringLiteral("Merknad"), [](const Dataset&, int, const QString&) { return true; },
        GridCellStyle{FargeSkrivebeskyttet, {}, false, false, {}});
    MerknadGridView->setColumns(k, {{QStringLiteral("Elev"), true, true, 0},
                                    {QString(), false, true, 0},
                                    {QStringLiteral("Fravær"), false, true, 0},
                                    {QStringLiteral("Fravær 8.trinn (totalt)"), false, true, 0},
                                    {QStringLiteral("Fravær 9.trinn (totalt)"), false, true, 0}});
    settKolonnetekster(MerknadGridView, m_gridMalform);
}

// The grade grid's own looks: the remark marker, remarked grades and columns that take no input.
void TFRM_Karakter::malCeller() {
    KarakterGridView->addStyleRule(
        QStringLiteral("M"),
        [](const Dataset& ds, int r, const QString&) {
            return ds.valueAt(r, QStringLiteral("ElevMerknad")).toBool();
        },
        GridCellStyle{FargeMerknad, {}, false, false, {}});
    // Looks at cells of any column; fields that are no grade give id 0 and are passed over. The
    // ids are stored between semicolons, so searching ";47;" finds 47 in ";12;47;", while ";7;"
    // does not match it.
    KarakterGridView->addStyleRule(
        QString(),
        [this](const Dataset& ds, int r, const QString& felt) {
            const int id = m_karakterfelt.value(felt, 0);
            return id > 0 && ds.valueAt(r, QStringLiteral("KarakterIdMerknad"))
                                 .toString()
                                 .contains(QStringLiteral(";%1;").arg(id));
        },
        GridCellStyle{FargeMerknad, {}, false, false, {}});
    KarakterGridView->addStyleRule(
        QString(),
        [this](const Dataset&, int, const QString& felt) {
            const int i = m_karakterkolonne.value(felt, -1);
            // The size test covers the time before rights have been calculated, when m_synlighet
            // has no entry for the column.
            return i >= 0 && i < m_synlighet.kolonner.size() && !m_synlighet.kolonner[i].redigerbar;
        },
        GridCellStyle{FargeSkrivebeskyttet, {}, false, false, {}});
}

void TFRM_Karakter::oppdaterRader() {
    for (GridView* g :
         {KarakterGridView, ProsjektGridView, MerknadGridView, EleverPrKarakterGridView}) {
        // Cell colours depend on the current row, on remarks and on rights, so the views are told
        // to repaint. The fixed columns are a table of their own, which a grid may lack.
        g->table()->viewport()->update();
        if (g->fixedTable())
            g->fixedTable()->viewport()->update();
    }
}

// ---- The class chooser ------------------------------------------------------------------------

void TFRM_Karakter::FyllKlasseVelger() {
    // Remembers the class by its id and not its position, since the list may be shorter or ordered
    // differently after the refill.
    const QVariant valgt = CB_Klasse->count() > 0 ? CB_Klasse->currentData() : QVariant();
    const QSignalBlocker stille(CB_Klasse);
    CB_Klasse->clear();
    const QString ar = AktivtSkoleAr;
    // Leaves only the classes of the active year. The filter itself reads raw rows, while the loop
    // below counts the rows that passed it; the year is captured by copy because the filter
    // outlives this call.
    sqlKlasse.setFilter([ar](const Dataset& ds, int rad) {
        return ds.rawRowValue(rad, QStringLiteral("SkoleAr")).toString() == ar;
    });
    // The right to see or to edit all classes opens the whole list; otherwise access is asked
    // class by class.
    const bool seAlle = BrukerTilgang.KlasseAlleVis || BrukerTilgang.KlasseAlleRediger;
    for (int r = 0; r < sqlKlasse.rowCount(); ++r) {
        const int id = int(sqlKlasse.valueAt(r, QStringLiteral("Id")).toDouble());
        if (seAlle || HarKlasseTilgang(id))
            CB_Klasse->addItem(sqlKlasse.valueAt(r, QStringLiteral("KlasseNavn")).toString(), id);
    }
    const int indeks = valgt.isValid() ? CB_Klasse->findData(valgt) : -1;
    // Keeps the earlier class if it is still listed, else takes the first, else leaves nothing
    // chosen. With ids 12, 15 and 19 and 15 chosen before, the index becomes 1.
    CB_Klasse->setCurrentIndex(indeks >= 0 ? indeks : (CB_Klasse->count() > 0 ? 0 : -1));
}

void TFRM_Karakter::CB_KlasseChange() {
    const BusyCursor venter;
    if (CB_Klasse->count() > 0 && CB_Klasse->currentIndex() >= 0) {
        // These shared values are set first because the level test, the rights and the loading
        // below all read them.
        AktivKlasseId = CB_Klasse->currentData().toInt();
        if (sqlKlasse.locateId(AktivKlasseId)) {
            AktivtTrinn = int(sqlKlasse.value(QStringLiteral("KlasseTrinn")).toDouble());
            AktivKarakterIdLast = sqlKlasse.text(QStringLiteral("KarakterIdLast"));
            AktivLereplan = sqlKlasse.text(QStringLiteral("Læreplan")).left(10);
        }
    } else {
        // No class the user may see: nothing of another class may show.
        AktivKlasseId = 0;
        AktivtTrinn = 0;
        AktivKarakterIdLast.clear();
        AktivLereplan.clear();
    }
    // Needs the active class, and must precede lesKlassen, which ends by making the table
    // read-only if Frosset says so.
    HentTerminGodkjent();
    const bool trinn10 = AktivtTrinn == 10;
    MerknadGridView->beginLayoutChange();
    // Bands 3 and 4 hold the absence totals of years 8 and 9, which are shown only for level 10.
    MerknadGridView->setBandVisible(3, trinn10);
    MerknadGridView->setBandVisible(4, trinn10);
    MerknadGridView->endLayoutChange();
    MerknadGridView->setPopupMenu(trinn10 ? popMerknad : nullptr);
    // The page "Merknad på karakter" is filled once, for the field the picker keeps or gets, and
    // the user's rights are read once for the columns and the pages.
    lesKlassen();
    // The snapshot of rights comes back for reuse by brukSider. It is empty when no layout is
    // drawn, and the rights are then gathered separately.
    const std::optional<Rettighetsgrunnlag> r = brukKolonneSynlighet();
    VisMerknadKolonner();
    FyllFagKarakterVelger();
    brukSider(r ? *r : rettighetsgrunnlag());
    const QString hint = QStringLiteral("Skoleår: ") + AktivtSkoleAr +
                         QStringLiteral(", Klasse: ") + CB_Klasse->currentText();
    for (GridView* g : {KarakterGridView, ProsjektGridView, MerknadGridView})
        g->setToolTip(hint);
}

void TFRM_Karakter::K_FriskOppDataClick() {
    const BusyCursor venter;
    setFocus(); // ends a cell edit
    // Rereads pupils and grades only; the class list, the pick lists and the column rights stay as
    // they are.
    LesKarakterer();
}

void TFRM_Karakter::B_popKarakterSkjemaClick() {
    if (FRM_Hoved())
        FRM_Hoved()->Vis_popSkjema(
            B_popKarakterSkjema->mapToGlobal(QPoint(0, B_popKarakterSkjema->height())));
}

void TFRM_Karakter::ByttFlipp(int tast) {
    // Choosing the page by code runs no page handler: the pages here have none yet.
    blaSider(Sider, tast);
}

// ---- Loading ------------------------------------------------------------------------------------

void TFRM_Karakter::LesKarakterer() {
    if (!DM_Skjema || !ProtokollTegnet)
        return;
    lesKlassen();
    // The page's working fields went with the records.
    FyllEleverPrKarakterGridMerknad();
}

void TFRM_Karakter::lesKlassen() {
    // Fills the table without touching the page Merknad på karakter. CB_KlasseChange fills that
    // page itself, after the field picker; other reloads go through LesKarakterer.
    if (!DM_Skjema || !ProtokollTegnet)
        return;
    KlasseUtvalg u;
    u.klasseId = AktivKlasseId;
    u.skoleAr = AktivtSkoleAr;
    u.termin = AktivTermin;
    u.trinn10Var = ErTrinn10Var();
    // Passed as a function, so the snapshot decides whether and when the remarks are fetched.
    // Class and year are captured by value.
    u.elevMerknader = [klasse = u.klasseId, ar = u.skoleAr] {
        return HentKlassensElevMerknader(DM_Skjema->dbData, klasse, ar);
    };
    // The snapshot is read completely before the table is emptied, so a failed read leaves the
    // shown rows in place.
    fyllMinnetabell(KlasseSnapshot::les(DM_Skjema->dbData, m_layout, u));
}

void TFRM_Karakter::fyllMinnetabell(const KlasseSnapshot& snapshot) {
    dxMemGrid.disableControls();
    // The table may be frozen from the class before, and the inserts below need it open.
    dxMemGrid.setReadOnly(false);
    // The pupil is remembered by id, so the user stays on the same pupil after a reload even if
    // the row number changes.
    const QVariant forrige = dxMemGrid.isOpen() && !dxMemGrid.isEmpty()
                                 ? dxMemGrid.value(QStringLiteral("ElevArID"))
                                 : QVariant();
    dxMemGrid.close();
    dxMemGrid.open();
    // Marks the inserts as loading and not as user entry. Both ways out of the loop must clear it.
    dxMemGrid.setLoading(true);
    m_lesteTall.clear();
    try {
        for (const ElevRad& e : snapshot.elever) {
            dxMemGrid.insert();
            const auto sett = [this](const char* felt, const QVariant& v) {
                dxMemGrid.setValue(QString::fromUtf8(felt), v);
            };
            // Shown as a whole number; its save expects the number as read.
            const auto settTall = [this, &e](const char* felt, const QVariant& v) {
                const QString navn = QString::fromUtf8(felt);
                // A stored 12.5 is shown as 12 while 12.5 is kept here under pupil and field, so
                // that a save can compare with what the database really held. A missing figure
                // stays empty and does not become 0.
                m_lesteTall.insert(lestTallNokkel(e.elevArId, navn), v);
                dxMemGrid.setValue(navn, v.isNull() ? QVariant() : QVariant(int(v.toDouble())));
            };
            sett("ElevArID", e.elevArId);
            sett("ElevNr", e.nr);
            sett("ElevNavn", e.navn.left(40));
            sett("ElevFritatt", e.fritatt);
            sett("ElevMerknad", e.harMerknad);
            sett("Merknad", e.merknad);
            sett("LererMerknad", e.lererMerknad);
            sett("MerknadVedlegg", e.merknadVedlegg);
            sett("ProsjektOverordnet", e.prosjektOverordnet);
            sett("ProsjektDeltema", e.prosjektDeltema);
            sett("KarakterIdMerknad", e.karakterIdMerknad.left(200));
            settTall("FravTimer", e.fravTimer);
            settTall("FravDager", e.fravDager);
            settTall("FravDagerTrinn8", e.fravDagerTrinn8);
            settTall("FravTimerTrinn8", e.fravTimerTrinn8);
            settTall("FravDagerTrinn9", e.fravDagerTrinn9);
            settTall("FravTimerTrinn9", e.fravTimerTrinn9);
            settTall("Permisjon", e.permisjon);
            settTall("PermisjonTrinn8", e.permisjonTrinn8);
            settTall("PermisjonTrinn9", e.permisjonTrinn9);
            // Grades are keyed by field id, and id 47 goes into the field F47.
            for (auto it = e.karakterer.cbegin(); it != e.karakterer.cend(); ++it)
                dxMemGrid.setValue(QStringLiteral("F%1").arg(it.key()), it.value());
            dxMemGrid.post();
        }
    } catch (...) {
        // Drops the half-filled row and lets the grids follow the table again before the error
        // goes on; otherwise they would stay frozen.
        dxMemGrid.cancel();
        dxMemGrid.setLoading(false);
        dxMemGrid.enableControls();
        throw;
    }
    dxMemGrid.setLoading(false);
    // Set after the filling, as a read-only table could not have been filled.
    dxMemGrid.setReadOnly(Frosset());
    // The first pupil is the fallback: if the earlier one is not in the class now loaded, the
    // locate below finds nothing.
    dxMemGrid.first();
    if (forrige.isValid())
        dxMemGrid.locate(QStringLiteral("ElevArID"), forrige);
    dxMemGrid.enableControls();
}

// ---- Visibility ---------------------------------------------------------------------------------

Rettighetsgrunnlag TFRM_Karakter::rettighetsgrunnlag() const {
    // Collects rights, locks, term and level into one value that the rule functions take. It runs
    // a database query, so callers pass one snapshot on where several rules need it.
    Rettighetsgrunnlag r;
    r.fagEgenRediger = BrukerTilgang.FagEgenRediger;
    r.fagAlleVis = BrukerTilgang.FagAlleVis;
    r.fagAlleRediger = BrukerTilgang.FagAlleRediger;
    r.klasseEgenRediger = BrukerTilgang.KlasseEgenRediger;
    r.klasseAlleVis = BrukerTilgang.KlasseAlleVis;
    r.klasseAlleRediger = BrukerTilgang.KlasseAlleRediger;
    r.kontaktlerer = ErKontaktlerer(AktivKlasseId, BrukerTilgang.BrukerId);
    // Empty parts are skipped, since they would turn into subject 0: "3,,12" gives 3 and 12, and
    // an empty list gives none.
    for (const QString& f : FagTilgangListe().split(QLatin1Char(','), Qt::SkipEmptyParts))
        r.underviser.insert(f.toInt());
    // As last calculated by brukKolonneSynlighet, so that method must store a new value before it
    // asks for the snapshot.
    r.visteFag = m_visteFag;
    r.karakterIdLast = AktivKarakterIdLast;
    r.frosset = Frosset();
    r.trinn10Var = ErTrinn10Var();
    r.trinn = AktivtTrinn;
    r.system = BrukerTilgang.System;
    if (DM_Skjema)
        r.systemLasKarakter =
            DM_Skjema->dbData
                .scalar(QStringLiteral("SELECT SystemLasKarakter FROM Skole WHERE Id = ?"),
                        {BrukerTilgang.SkoleId})
                .toBool();
    return r;
}

void TFRM_Karakter::SettKolonneSynlighet() {
    (void)brukKolonneSynlighet();
}

std::optional<Rettighetsgrunnlag> TFRM_Karakter::brukKolonneSynlighet() {
    if (!DM_Skjema || !ProtokollTegnet)
        return std::nullopt;
    PostFagVisForKarakter();
    // Stored before rettighetsgrunnlag() is called, which copies it; in the other order the
    // columns would follow the subjects of the class before.
    m_visteFag = VisteFag(DM_Skjema->dbData, BrukerTilgang.SkoleId, AktivtSkoleAr, AktivLereplan,
                          AktivtTrinn, AktivSkoleType);
    const Rettighetsgrunnlag r = rettighetsgrunnlag();
    m_synlighet = BeregnKolonneSynlighet(m_layout, r);
    brukSynlighet();
    return r;
}

void TFRM_Karakter::brukSynlighet() {
    GridView* g = KarakterGridView;
    g->beginLayoutChange();
    // Starts at 1 because the pupil band always stays visible. The loop stops at the shorter list.
    for (int b = 1; b < m_layout.band.size() && b < m_synlighet.bandSynlig.size(); ++b)
        g->setBandVisible(b, m_synlighet.bandSynlig[b]);
    const bool nn = m_gridMalform == Malform::Nynorsk;
    for (int i = 0; i < m_layout.kolonner.size(); ++i) {
        const KarakterKolonne& k = m_layout.kolonner[i];
        if (k.type != KolonneType::Karakter)
            continue;
        // Column i of the layout has its state at the same position, so m_synlighet must have been
        // calculated from this very layout.
        const KolonneTilstand& t = m_synlighet.kolonner[i];
        g->setColumnVisible(k.navn, t.synlig);
        g->setColumnReadOnly(k.navn, !t.redigerbar);
        // The state may carry a caption that overrides the field's own; an empty one brings the
        // ordinary caption back.
        settKaraktertekst(g, m_layout, k, t.tekst, nn);
    }
    g->endLayoutChange();
    oppdaterRader();
}

void TFRM_Karakter::VisMerknadKolonner() {
    // Diploma remark and attachment are shown only for level 10 in the spring term; the other
    // columns of these grids are left alone.
    const bool vis = ErTrinn10Var();
    EleverPrKarakterGridView->setColumnVisible(QStringLiteral("colMerknad"), vis);
    MerknadGridView->beginLayoutChange();
    MerknadGridView->setColumnVisible(QStringLiteral("Merknad"), vis);
    MerknadGridView->setColumnVisible(QStringLiteral("MerknadVedlegg"), vis);
    MerknadGridView->endLayoutChange();
}

void TFRM_Karakter::Skrivetilgang() {
    const BusyCursor venter;
    // Done even when no layout is drawn yet, so the table itself follows the freeze from the
    // start.
    dxMemGrid.setReadOnly(Frosset());
    if (!ProtokollTegnet)
        return;
    trygt([this] {
        brukTilgang(rettighetsgrunnlag());
        CB_VelgKarakterCloseUp();
    });
}

void TFRM_Karakter::SettLesemodus(bool) {
    // The grade book follows the edit toggle through Skrivetilgang and the term approval.
    Skrivetilgang();
}

// ---- Captions -----------------------------------------------------------------------------------

void TFRM_Karakter::settFastTekst(Malform malform) {
    bildetekster().apply(this, malform);
}

void TFRM_Karakter::SettSprak(Malform malform) {
    ++m_sprakbytter;
    // Must be set before brukSynlighet runs below, as that method takes the language of the
    // captions from it.
    m_gridMalform = malform;
    settFastTekst(malform);
    const bool nn = malform == Malform::Nynorsk;
    // The captions are laid out once, at the end (wrapped captions may widen columns).
    const QList<GridView*> grids{KarakterGridView, ProsjektGridView, MerknadGridView,
                                 EleverPrKarakterGridView};
    for (GridView* g : grids)
        g->beginLayoutChange();
    for (int b = 1; b < m_layout.band.size(); ++b) {
        const KarakterBand& fag = m_layout.band[b];
        KarakterGridView->setBandCaption(b, nn ? fag.tekstNN : fag.tekstBM);
        KarakterGridView->setBandToolTip(b, nn ? fag.navnNN : fag.navnBM);
    }
    // With states for the present columns, brukSynlighet writes the captions, overriding texts
    // included. Before rights are calculated the counts differ, and the plain captions are used
    // instead.
    if (m_synlighet.kolonner.size() == m_layout.kolonner.size())
        brukSynlighet();
    else
        for (const KarakterKolonne& k : m_layout.kolonner)
            if (k.type == KolonneType::Karakter)
                settKaraktertekst(KarakterGridView, m_layout, k, {}, nn);
    KarakterGridView->setColumnCaption(QStringLiteral("KarakterGridElevNavn"),
                                       nn ? QStringLiteral("Namn") : QStringLiteral("Navn"));
    for (GridView* g : {ProsjektGridView, MerknadGridView, EleverPrKarakterGridView})
        settKolonnetekster(g, malform);
    // Band 2 is left out here: its caption also depends on the term and is set in FormShow.
    MerknadGridView->setBandCaption(3, nn ? QStringLiteral("Fråvær 8.trinn")
                                          : QStringLiteral("Fravær 8.trinn"));
    MerknadGridView->setBandCaption(4, nn ? QStringLiteral("Fråvær 9.trinn")
                                          : QStringLiteral("Fravær 9.trinn"));
    for (GridView* g : grids)
        g->endLayoutChange();
}

// ---- Access
// ---------------------------------------------------------------------------------------

// One rights snapshot for the grade columns, the pages and the exemption entry.
void TFRM_Karakter::brukTilgang(const Rettighetsgrunnlag& r) {
    m_synlighet = BeregnKolonneSynlighet(m_layout, r);
    brukSynlighet();
    brukSider(r);
}

void TFRM_Karakter::brukSider(const Rettighetsgrunnlag& r) {
    const SideTilgang s = BeregnSideTilgang(r, AktivtSkoleAr);
    // Hidden and disabled together: popKarakterPopup later asks isTabEnabled to learn whether the
    // remark page is open to this user.
    Sider->setTabVisible(SideProsjekt, s.prosjekt);
    Sider->setTabEnabled(SideProsjekt, s.prosjekt);
    Sider->setTabVisible(SideMerknad, s.merknad);
    Sider->setTabEnabled(SideMerknad, s.merknad);
    m_elevKolonnerRedigerbar = s.kolonnerRedigerbar;
    const bool lese = !s.kolonnerRedigerbar;
    for (const char* k : {"ProsjektOverordnet", "ProsjektDeltema"})
        ProsjektGridView->setColumnReadOnly(QString::fromUtf8(k), lese);
    // Merknad is missing from this list on purpose of its rule: it stays read-only and is changed
    // through the pupil-remark dialog. That dialog in turn reads the state set here for
    // LererMerknad to decide whether it is read-only itself.
    for (const char* k : {"LererMerknad", "MerknadVedlegg", "FravDager", "FravTimer",
                          "FravDagerTrinn8", "FravTimerTrinn8", "FravDagerTrinn9",
                          "FravTimerTrinn9", "Permisjon", "PermisjonTrinn8", "PermisjonTrinn9"})
        MerknadGridView->setColumnReadOnly(QString::fromUtf8(k), lese);
    popKarakterFritatt->setProperty("regelAktiv", FritattTillatt(r));
}

bool TFRM_Karakter::TillatLasKarakter(int fagId) const {
    // The leading colons reach the free function, which the member of the same name hides.
    return ::TillatLasKarakter(rettighetsgrunnlag(), fagId);
}

bool TFRM_Karakter::TillatMerknad(int feltId) const {
    if (feltId < 1)
        return false;
    // Searches by row number, so the dataset's current row is not moved. A field that is not among
    // those of the year allows no remark.
    for (int r = 0; r < sqlFagKarakter.rowCount(); ++r)
        if (int(sqlFagKarakter.valueAt(r, QStringLiteral("Id")).toDouble()) == feltId)
            return sqlFagKarakter.valueAt(r, QStringLiteral("TillatMerknad")).toBool();
    return false;
}

// ---- The context menu
// -----------------------------------------------------------------------------

namespace {

// The entries in menu order; the operations on the whole class are in FRMKarakterKopier.cpp.
const char* const kMenypunkter[] = {
    "popKarakterMerknadKarakter",
    "popKarakterMerknadElev",
    "popKarakterFritatt",
    "popKarakterKopierMusikk",
    "popKarakterKopierHeimkunnskap",
    "popKarakterKopierMatoghelse",
    "popKarakterKopierKunst",
    "popKarakterKopierFremmedsprak",
    "popKarakterKopierValgfag",
    "popKarakterKonvertervalgfag",
    "popKarakterKopierProgramfag",
    "popKarakterKopierTilvalgsfag",
    "popKarakterKopierNatur",
    "popKarakterKopierValgfagTidligereAr",
    "popKarakterKarakterLast",
};

} // namespace

void TFRM_Karakter::lagKarakterMeny() {
    popKarakter = new QMenu(KarakterGridView);
    popKarakter->setObjectName(QStringLiteral("popKarakter"));
    // The entries start without text and disabled. Their object names are what the captions,
    // brukMeny and the lookups below go by, so a name removed from the table would give a null
    // action here.
    for (const char* navn : kMenypunkter) {
        auto* a = popKarakter->addAction(QString());
        a->setObjectName(QString::fromUtf8(navn));
        a->setEnabled(false);
    }
    popKarakterFritatt = popKarakter->findChild<QAction*>(QStringLiteral("popKarakterFritatt"));
    popKarakterFritatt->setCheckable(true);
    popKarakterKarakterLast =
        popKarakter->findChild<QAction*>(QStringLiteral("popKarakterKarakterLast"));
    popKarakterMerknadKarakter =
        popKarakter->findChild<QAction*>(QStringLiteral("popKarakterMerknadKarakter"));
    popKarakterMerknadElev =
        popKarakter->findChild<QAction*>(QStringLiteral("popKarakterMerknadElev"));
    connect(popKarakterMerknadElev, &QAction::triggered, this,
            [this] { trygt([this] { popKarakterMerknadElevClick(); }); });
    connect(popKarakterMerknadKarakter, &QAction::triggered, this,
            [this] { trygt([this] { popKarakterMerknadKarakterClick(); }); });
    popKarakterKarakterLast->setCheckable(true);
    connect(popKarakterKarakterLast, &QAction::triggered, this,
            [this] { trygt([this] { popKarakterKarakterLastClick(); }); });
    kobleKopiMeny();
    // The rules are worked out each time the menu is about to open, so they fit the cell, pupil
    // and class of that moment.
    connect(popKarakter, &QMenu::aboutToShow, this,
            [this] { trygt([this] { popKarakterPopup(); }); });
    KarakterGridView->setPopupMenu(popKarakter);
    MenyKontekst start;
    start.termin = QStringLiteral("H");
    // Applies the rules once with no rights and the autumn term, which gives the entries their
    // first texts. The loop below then makes them visible again, still disabled as the rules left
    // them.
    brukMeny(BeregnKarakterMeny({}, start));
    for (QAction* a : popKarakter->actions())
        a->setVisible(true);
    popKarakterKarakterLast->setChecked(false);
}

int TFRM_Karakter::fokusKolonne() const {
    // Translates the grid's current column into a position in m_layout by way of the column's
    // name. The result is -1 when no cell has focus or the column is not part of the layout.
    const QModelIndex i = KarakterGridView->table()->currentIndex();
    if (!i.isValid() || i.column() >= KarakterGridView->columns().size())
        return -1;
    return m_layout.kolonneForNavn(KarakterGridView->columns()[i.column()].name);
}

void TFRM_Karakter::popKarakterPopup() {
    MenyKontekst k;
    const int i = fokusKolonne();
    // On a pupil or marker column the field values keep their defaults, so the rules can tell that
    // no grade is in focus.
    if (i >= 0 && m_layout.kolonner[i].type == KolonneType::Karakter) {
        const KarakterKolonne& kol = m_layout.kolonner[i];
        k.karakterkolonne = true;
        k.feltId = kol.feltId;
        k.fagId = kol.fagId;
        k.kolonneRedigerbar = i < m_synlighet.kolonner.size() && m_synlighet.kolonner[i].redigerbar;
        k.tillatMerknad = TillatMerknad(kol.feltId);
    }
    // Uses the tab state that brukSider set from the user's rights.
    k.merknadSideAktiv = Sider->isTabEnabled(SideMerknad);
    k.elevFritatt = dxMemGrid.isOpen() && !dxMemGrid.isEmpty() &&
                    dxMemGrid.value(QStringLiteral("ElevFritatt")).toBool();
    k.skoleAr = AktivtSkoleAr;
    k.termin = AktivTermin;
    k.malform = GjeldendeMalform();
    k.trinn = AktivtTrinn;
    // Kept in m_meny as the result of the latest opening, besides being applied to the actions.
    m_meny = BeregnKarakterMeny(rettighetsgrunnlag(), k);
    brukMeny(m_meny);
}

void TFRM_Karakter::brukMeny(const QVector<MenyPunkt>& meny) {
    for (const MenyPunkt& p : meny) {
        // A rule without an action in this menu is passed over.
        auto* a = popKarakter->findChild<QAction*>(p.navn);
        if (!a)
            continue;
        a->setVisible(p.synlig);
        a->setEnabled(p.aktiv);
        // The rule's answer is also kept as a property on the action; brukSider writes the same
        // property for the exemption entry.
        a->setProperty("regelAktiv", p.aktiv);
        if (a->isCheckable())
            a->setChecked(p.avkrysset);
        // An empty text leaves the caption from the caption table standing.
        if (!p.tekst.isEmpty())
            a->setText(p.tekst);
    }
}

// ---- Locks --------------------------------------------------------------------------------------

void TFRM_Karakter::popKarakterKarakterLastClick() {
    const int i = fokusKolonne();
    if (!DM_Skjema || i < 0 || m_layout.kolonner[i].type != KolonneType::Karakter ||
        AktivKlasseId <= 0)
        return;
    const int k = m_layout.kolonner[i].feltId;
    // Qt has already toggled the entry when the click arrives, so this is the state the user wants
    // and not the one before.
    const bool las = popKarakterKarakterLast->isChecked();
    Database& db = DM_Skjema->dbData;
    // Locks set meanwhile on another workstation stay: the class row is read anew, and the
    // write takes effect only while it still holds what was read.
    for (int forsok = 0;; ++forsok) {
        // The value is kept exactly as read for the comparison in the write; only the copy used
        // for the calculation is trimmed. Comparing with the trimmed text would fail on stored
        // blanks.
        const QVariant lest = db.scalar(
            QStringLiteral("SELECT KarakterIdLast FROM Klasse WHERE Id = ?"), {AktivKlasseId});
        AktivKarakterIdLast = lest.toString().trimmed();
        // No value means the lock list has no room for another field. The active list has just
        // been reread, so the columns still end up showing the real locks.
        const std::optional<QString> ny = VekslLas(AktivKarakterIdLast, k, las);
        if (!ny) {
            VisMeldingBoks(iMalform(GjeldendeMalform(),
                                    "Kan ikke låse flere karakterfelt i denne klassen.",
                                    "Kan ikkje låse fleire karakterfelt i denne klassa."),
                           ProgNavn, mbAdvarsel);
            break;
        }
        // False means the row changed between reading and writing, and the loop starts over with
        // the new content.
        if (updateIfUnchanged(db, QStringLiteral("Klasse"), QStringLiteral("Id"), AktivKlasseId,
                              {{QStringLiteral("KarakterIdLast"), lest, *ny}})) {
            AktivKarakterIdLast = *ny;
            break;
        }
        // The counter runs 0, 1, 2, so the error comes after the third failed attempt.
        if (forsok == 2)
            throw rowChangedError();
    }
    // CB_KlasseChange takes the locks from this dataset, so it must hold the new list before the
    // class is chosen again.
    sqlKlasse.refresh();
    brukTilgang(rettighetsgrunnlag());
}

// ---- Grade entry
// ----------------------------------------------------------------------------------

KarakterNokkel TFRM_Karakter::nokkel(int feltId) const {
    // Belongs to the pupil in the current row, so it must be made before anything moves the table.
    return {BrukerTilgang.SkoleId, int(dxMemGrid.value(QStringLiteral("ElevArID")).toDouble()),
            AktivTermin, feltId};
}

// The grade column of the field takes input now (rights, locks, the frozen book).
bool TFRM_Karakter::tarImot(int feltId) const {
    // Asked again at the write and not only when an editor opens, because the Delete key gets here
    // without one.
    const int i = m_layout.kolonneForFelt(feltId);
    return i >= 0 && i < m_synlighet.kolonner.size() && m_synlighet.kolonner[i].redigerbar &&
           !Frosset() && !dxMemGrid.isReadOnly() && dxMemGrid.isOpen() && !dxMemGrid.isEmpty();
}

void TFRM_Karakter::KarakterGridViewInitEdit(QWidget* editor, int, const QString& felt) {
    auto* combo = qobject_cast<QComboBox*>(editor);
    // A field that is no grade gives id 0, which matches no grade column.
    const int i = m_layout.kolonneForFelt(m_karakterfelt.value(felt, 0));
    // Number and text editors are no combo boxes and need no list.
    if (!combo || i < 0 || !DM_Skjema)
        return;
    const KarakterKolonne& k = m_layout.kolonner[i];
    QStringList valg = m_validator.valg(k.valgListeId, GjeldendeMalform());
    if (k.feltId == 47 || k.feltId == 101) {
        // Names already given in the same year and level, for subjects the list lacks.
        QSqlQuery q = DM_Skjema->dbData.exec(
            QStringLiteral("SELECT DISTINCT ElevKarakter.Karakter FROM ElevKarakter JOIN ElevAr "
                           "ON ElevAr.Id = ElevKarakter.ElevArId JOIN Klasse ON Klasse.Id = "
                           "ElevAr.KlasseId WHERE ElevKarakter.KarakterId = ? AND "
                           "ElevKarakter.SkoleId = ? AND Klasse.SkoleAr = ? AND "
                           "Klasse.KlasseTrinn = ? ORDER BY ElevKarakter.Karakter"),
            {k.feltId, BrukerTilgang.SkoleId, AktivtSkoleAr, AktivtTrinn});
        while (q.next()) {
            const QString navn = q.value(0).toString().trimmed();
            // DISTINCT compares the stored text, so two names can become equal after trimming;
            // names already in the list are left out too.
            if (!navn.isEmpty() && !valg.contains(navn))
                valg << navn;
        }
    }
    FyllKarakterliste(combo, m_validator, k.feltId, k.valgListeId, valg);
}

void TFRM_Karakter::KarakterGridViewEditChanged(const QString& felt, const QString& tekst) {
    const int k = m_karakterfelt.value(felt, 0);
    const int i = m_layout.kolonneForFelt(k);
    if (i < 0 || !DM_Skjema || !tarImot(k))
        return;
    // Emptying the cell means deleting the grade, so it is handled before the checks that a blank
    // text would have to pass.
    if (tekst.trimmed().isEmpty()) {
        slettKarakter(k);
        return;
    }
    if (m_layout.kolonner[i].heltall && !readWholeNumber(tekst))
        throw DbError(notAWholeNumber(tekst, GjeldendeMalform()), DbError::Kind::Validation);
    // What comes back is the accepted form of the value, and that is what is stored, not the text
    // as typed.
    const std::optional<QString> godtatt =
        m_validator.godta(k, m_layout.kolonner[i].valgListeId, tekst);
    if (!godtatt) // told while the editor keeps the text, to be corrected or given up
        throw DbError(iMalform(GjeldendeMalform(), "«%1» er ikke en gyldig verdi i dette feltet.",
                               "«%1» er ikkje ein gyldig verdi i dette feltet.")
                          .arg(tekst),
                      DbError::Kind::Validation);
    // The value the user saw goes along with the write as the expected old content, which reveals
    // a grade changed elsewhere.
    const QString vist = dxMemGrid.text(felt);
    skriv(
        [&] {
            // The row gets what LagreKarakter returns, after the database has taken it. If the
            // write throws, the cell keeps its old grade.
            dxMemGrid.setValue(felt, LagreKarakter(DM_Skjema->dbData, nokkel(k), vist, godtatt,
                                                   forKarakterSkriving));
        },
        skrivebeskrivelse(felt, vist, *godtatt));
}

void TFRM_Karakter::SlettKarakter() {
    const int i = fokusKolonne();
    // The rights are checked here; slettKarakter itself does not check, and its other caller has
    // done so already.
    if (i >= 0 && m_layout.kolonner[i].type == KolonneType::Karakter &&
        tarImot(m_layout.kolonner[i].feltId))
        slettKarakter(m_layout.kolonner[i].feltId);
}

void TFRM_Karakter::slettKarakter(int feltId) {
    const QString felt = QStringLiteral("F%1").arg(feltId);
    const QString vist = dxMemGrid.text(felt);
    skriv(
        [&] {
            // True means the stored row remains, and then the field's id stays in the remark list.
            const bool beholdt = SlettLagretKarakter(DM_Skjema->dbData, nokkel(feltId), vist);
            dxMemGrid.setValue(felt, QString());
            if (!beholdt) {
                // The grade's remarks went with its row.
                QString merknad = dxMemGrid.text(QStringLiteral("KarakterIdMerknad"));
                // Neighbouring ids share a semicolon, so one must be left: removing 47 from
                // ";12;47;" gives ";12;". Replacing with nothing would give ";12", which the
                // search for ";12;" no longer finds.
                merknad.replace(QStringLiteral(";%1;").arg(feltId), QStringLiteral(";"));
                dxMemGrid.setValue(QStringLiteral("KarakterIdMerknad"), merknad);
            }
        },
        skrivebeskrivelse(felt, vist, QString()));
}

// Writes through `gjor` and posts the pupil's record; a failure leaves the record as it was.
void TFRM_Karakter::skriv(const std::function<void()>& gjor, const QString& hva) {
    try {
        gjor();
        // Posted only after the database write has succeeded, so the row does not show a grade
        // that was refused.
        dxMemGrid.post();
    } catch (const DbError& e) {
        // Undoes what was set in the row so far. Only DbError is handled here; other exceptions
        // pass through to the caller.
        if (dxMemGrid.isEditing())
            dxMemGrid.cancel();
        skrivefeil(e, hva);
    }
    // Runs after success and failure alike, since remark colours may have changed.
    oppdaterRader();
}

QString TFRM_Karakter::skrivebeskrivelse(const QString& felt, const QString& vist,
                                         const QString& ny) const {
    // Callers build this text before the write starts, so the log names the pupil and the values
    // as they were even if the row is cancelled or reloaded.
    QString fag;
    const int i = m_layout.kolonneForFelt(m_karakterfelt.value(felt, 0));
    if (i >= 0) {
        const KarakterKolonne& k = m_layout.kolonner[i];
        if (k.band >= 0 && k.band < m_layout.band.size())
            fag = m_layout.band[k.band].navnBM + QStringLiteral(", ");
        fag += k.navnBM.isEmpty() ? k.tekstBM : k.navnBM;
    }
    // The seven values are filled in by one call, so a percent sign with a digit in a typed grade
    // is not taken for a placeholder.
    return QStringLiteral("elev %1 (ElevAr %2), %3felt %4, %5: vist «%6», ny «%7»")
        .arg(dxMemGrid.text(QStringLiteral("ElevNavn")), dxMemGrid.text(QStringLiteral("ElevArID")),
             fag.isEmpty() ? QString() : QStringLiteral("fag ") + fag + QStringLiteral(", "), felt,
             AktivTermin == u"H" ? QStringLiteral("høst") : QStringLiteral("vår"), vist, ny);
}

void TFRM_Karakter::skrivefeil(const DbError& e, const QString& hva) {
    QString logg = QStringLiteral("Karakter ikke lagret");
    if (!hva.isEmpty())
        logg += QStringLiteral(", ") + hva;
    // The database's own detail is logged when there is one; the user gets the shorter message.
    SkrivLogg(logg + QStringLiteral(": ") + (e.detail().isEmpty() ? e.message() : e.detail()), 1);
    // Another workstation got there first: the grade book's own words.
    const bool konflikt =
        e.kind() == DbError::Kind::UniqueViolation || e.kind() == DbError::Kind::RowChanged;
    const QString melding =
        konflikt ? QStringLiteral("Data blir lest inn på nytt.\nKontakt ORV hvis dette skjer ofte!")
                 : e.message();
    // After the cell's edit has ended: a message box inside it would end it a second time.
    // When the database itself failed (the server gone, the disk full) the user has been told
    // once; a reading that meets the same fault is only logged.
    const bool databasen = e.databaseItselfFailed();
    // What the message needs is copied in, as the error object is gone when the timer fires. With
    // the form as context, Qt drops the call if the form is destroyed first.
    QTimer::singleShot(0, this, [this, melding, databasen] {
        VisMeldingBoks(melding, ProgNavn, mbAdvarsel);
        if (!databasen) {
            // Replaces the rows with what the database holds now, so the next attempt starts from
            // current values.
            trygt([this] { LesKarakterer(); });
            return;
        }
        try {
            LesKarakterer();
        } catch (const DbError& f) {
            SkrivLogg(QStringLiteral("Karakterene ble ikke lest inn på nytt: ") + f.message() +
                          u' ' + f.detail(),
                      1);
        }
    });
}

// ---- Keys
// -----------------------------------------------------------------------------------------

int TFRM_Karakter::synligIndeks(const GridView* g) {
    // Gives the position among the shown columns, not the grid's own column number: with 1, 2, 3
    // and 5 shown and 5 current, the answer is 3. It is -1 when the current column is not shown.
    return int(g->shownColumns().indexOf(g->table()->currentIndex().column()));
}

namespace KarakterFelles {

int tastekode(const QKeyEvent* e) {
    static const std::pair<int, int> kTaster[] = {
        {Qt::Key_PageUp, kTastPgUp}, {Qt::Key_PageDown, kTastPgDn},
        {Qt::Key_End, 35},           {Qt::Key_Home, 36},
        {Qt::Key_Left, 37},          {Qt::Key_Up, 38},
        {Qt::Key_Right, 39},         {Qt::Key_Down, 40},
        {Qt::Key_Insert, 45},        {Qt::Key_Delete, 46}};
    // Combinations with Ctrl or Alt are not handled here, and 0 hands them back; Shift makes no
    // difference.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return 0;
    for (const auto& [qt, kode] : kTaster)
        if (e->key() == qt)
            return kode;
    return 0;
}

bool redigeringstast(GridView* g, int tast, int indeks, int forste) {
    const QModelIndex fra = g->table()->currentIndex();
    switch (tast) {
    case 37:
    case 39: {
        // Left and Right leave the cell instead of moving the text cursor, so the typed value is
        // committed before the focus moves.
        g->commitEditor();
        const QVector<int> vist = g->shownColumns();
        // Left stops at the first input column: with forste = 3 and indeks = 3 the value is
        // committed but the focus stays.
        if (tast == 37 && indeks > forste)
            g->setCurrentColumn(vist.value(indeks - 1, -1));
        else if (tast == 39 && indeks >= 0 && indeks < vist.size() - 1)
            g->setCurrentColumn(vist.value(indeks + 1, -1));
        // True even at the edge, so the key is not also handled by the grid or the editor.
        return true;
    }
    case 38:
    case 40: {
        g->commitEditor();
        const int rad = fra.row() + (tast == 38 ? -1 : 1);
        // Moves one row in the same column and stops at the first and last row. NoUpdate leaves
        // the selected rows as they are.
        if (fra.isValid() && rad >= 0 && rad < g->model()->rowCount())
            g->table()->selectionModel()->setCurrentIndex(g->model()->index(rad, fra.column()),
                                                          QItemSelectionModel::NoUpdate);
        return true;
    }
    default:
        return false; // Delete and the rest belong to the editor
    }
}

bool celletast(GridView* g, int tast, int indeks, int forste) {
    // Used while no editor is open. Up and Down are absent from the switch and so remain the
    // grid's own.
    const QVector<int> vist = g->shownColumns();
    switch (tast) {
    case 35:
        if (!vist.isEmpty())
            g->setCurrentColumn(vist.last());
        return true;
    case 36:
        // Home goes to the first input column and not to the pupil's number; from a column at or
        // before it nothing happens.
        if (indeks > forste)
            g->setCurrentColumn(vist.value(forste, -1));
        return true;
    case 37:
        if (indeks > forste)
            g->setCurrentColumn(vist.value(indeks - 1, -1));
        return true;
    case 39:
        if (indeks >= 0 && indeks < vist.size() - 1) {
            // The grid itself picks the next cell to the right, and an invalid answer leaves the
            // focus where it is.
            const QModelIndex neste = g->nextCell(g->table()->currentIndex(), true, false);
            if (neste.isValid())
                g->setCurrentColumn(neste.column());
        }
        return true;
    default:
        return false;
    }
}

} // namespace KarakterFelles

namespace {

// The first grade column among the shown columns of each grid.
constexpr int kForsteKarakter = 3;
// Counted among the shown columns: in the remark grid the id column is hidden, so number and name
// are positions 0 and 1.
constexpr int kForsteMerknad = 2;

} // namespace

bool TFRM_Karakter::gridTast(QKeyEvent* e, bool merknadSide) {
    const int tast = tastekode(e);
    // The page keys switch pages whether or not a cell is being edited, so they are handled before
    // the split below.
    if (tast == kTastPgUp || tast == kTastPgDn) {
        ByttFlipp(tast);
        return true;
    }
    // A key outside the table goes back to the grid, which is how ordinary typing reaches the
    // cells.
    if (!tast)
        return false;
    // The page decides the grid, and an open editor decides which handler: while editing, arrows
    // commit first and Delete is left to the editor.
    if (merknadSide)
        return EleverPrKarakterGridView->isEditing() ? MerknadGridViewEditKeyDown(tast)
                                                     : EleverPrKarakterGridViewKeyDown(tast);
    return KarakterGridView->isEditing() ? KarakterGridViewEditKeyDown(tast)
                                         : KarakterGridViewKeyDown(tast);
}

bool TFRM_Karakter::KarakterGridViewEditKeyDown(int tast) {
    return redigeringstast(KarakterGridView, tast, synligIndeks(KarakterGridView), kForsteKarakter);
}

bool TFRM_Karakter::KarakterGridViewKeyDown(int tast) {
    switch (tast) {
    case 45: // Insert
        // Taken and ignored, so the grid does not act on it; the rows are the pupils of the class.
        return true;
    case 46: // Delete
        // Deletes the focused grade without asking, provided the column takes input; the key
        // counts as handled either way.
        SlettKarakter();
        return true;
    default:
        return celletast(KarakterGridView, tast, synligIndeks(KarakterGridView), kForsteKarakter);
    }
}

bool TFRM_Karakter::MerknadGridViewEditKeyDown(int tast) {
    // Shared by the remark grid and the page "Merknad på karakter": whichever is editing.
    GridView* g = MerknadGridView->isEditing() ? MerknadGridView : EleverPrKarakterGridView;
    return redigeringstast(g, tast, synligIndeks(g), kForsteMerknad);
}

bool TFRM_Karakter::EleverPrKarakterGridViewKeyDown(int tast) {
    // Delete blanks the focused field on this page instead of deleting a row. Insert is not caught
    // here and goes back to the grid.
    if (tast == 46) {
        BlankeFeltEleverPrKarakter();
        return true;
    }
    return celletast(EleverPrKarakterGridView, tast, synligIndeks(EleverPrKarakterGridView),
                     kForsteMerknad);
}
