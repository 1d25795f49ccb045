#include "pupils/FRMKarakter.h"

#include "core/help/Hjelp.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/FRMProgress.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"
#include "pupils/Karakterkobling.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kNavn = QStringLiteral("FRM_Karakter");
constexpr int kTastPgUp = 33;
constexpr int kTastPgDn = 34;
const QColor kSolv(0xC0, 0xC0, 0xC0);

template <typename T> T* lag(QWidget* eier, const char* navn) {
    return navngi(new T(eier), navn);
}

void settTagOgHjelp(QWidget* w, int tag, int hjelp = 0) {
    w->setProperty("Tag", tag);
    if (hjelp)
        w->setProperty(Hjelp::kHjelpEmne, hjelp);
}

// Database failures end the work with a logged message box; the form stays usable.
void trygt(const std::function<void()>& gjor) {
    try {
        gjor();
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Karakter: ") + e.detail(), 1);
        VisMeldingBoks(e.message(), ProgNavn, 16);
    }
}

GridColumn kolonne(const char* felt, const char* tekst, int bredde, int band, bool lese = true) {
    GridColumn c(QString::fromUtf8(felt), QString::fromUtf8(tekst), bredde);
    c.band = band;
    c.readOnly = lese;
    return c;
}

GridColumn skjult(const char* navn, const char* felt) {
    GridColumn c(QString::fromUtf8(felt));
    c.name = QString::fromUtf8(navn);
    c.visible = false;
    c.inChooser = false;
    c.readOnly = true;
    c.band = 0;
    return c;
}

// What the four grids have in common.
void settOppGrid(GridView* g, Dataset* kilde, int tag) {
    g->setTag(tag);
    g->setDataset(kilde);
    g->setEditable(true);
    g->setTabMovesToNextCell(true);
    g->setEnterMovesToNextCell(true);
    g->setFilteringAllowed(false);
    g->setGroupingAllowed(false);
    g->setColumnsMovable(false);
    g->setSortingAllowed(false);
    g->setEmptyText(QStringLiteral("ingen elever funnet"));
}

// Pupil number and name alike in every grid, on the shared look of looked-up pupil cells:
// exempt pupils on silver, the current pupil bold italic, every other pupil bold black.
void malElevceller(GridView* g) {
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
                return (rad == ds.currentRow()) == aktiv;
            };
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

TFRM_Progress& framdriftsvindu(TFRM_Progress*& egen, QWidget* eier) {
    if (FRM_Progress)
        return *FRM_Progress;
    if (!egen)
        egen = new TFRM_Progress(eier);
    return *egen;
}

// The captions that do not follow the grade fields.
const CaptionTable& bildetekster() {
    static const CaptionTable tabell{
        {"chkTilpassRadHoyde", "Tilpass radhøyde", "Tilpass radhøgde"},
        {"lbl_K_FriskOppData", "Frisk opp data:", "Frisk opp data:"},
        {"lbl_CB_Klasse", "Klasse:", "Klasse:"},
        {"lbl_CB_VelgKarakter", "Karakter:", "Karakter:"},
    };
    return tabell;
}

struct GridTekst {
    const char* kolonne;
    const char* bm;
    const char* nn;
};

// Fixed column captions, per grid.
const QVector<GridTekst>& merknadTekster() {
    static const QVector<GridTekst> t{
        {"ElevNavn", "Navn", "Namn"},
        {"FravDager", "Dager", "Dagar"},
        {"FravDagerTrinn8", "Dager", "Dagar"},
        {"FravDagerTrinn9", "Dager", "Dagar"},
        {"FravTimer", "Timer", "Timar"},
        {"FravTimerTrinn8", "Timer", "Timar"},
        {"FravTimerTrinn9", "Timer", "Timar"},
        {"Permisjon", "Fratrekk (tot.)", "Fratrekk (tot.)"},
        {"PermisjonTrinn8", "Fratrekk", "Fråtrekk"},
        {"PermisjonTrinn9", "Fratrekk", "Fråtrekk"},
    };
    return t;
}

} // namespace

bool ErTrinn10Var() {
    return AktivtTrinn == 10 && AktivTermin == u"V";
}

TFRM_Karakter* FRM_Karakter() {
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
    lagKontroller();
    lagSider();
    settFastTekst(Malform::Bokmal);
    if (!SkjemaBilder.isEmpty())
        B_popKarakterSkjema->setIcon(QIcon(SkjemaBilder.value(1)));
    for (GridView* g :
         {KarakterGridView, ProsjektGridView, MerknadGridView, EleverPrKarakterGridView})
        SettNorskSorteringBand(g);
    trygt([this] { InitSql(); });
    connect(&dxMemGrid, &Dataset::currentRowChanged, this, [this] { oppdaterRader(); });
}

TFRM_Karakter::~TFRM_Karakter() = default;

void TFRM_Karakter::lagKontroller() {
    auto* lt = new QVBoxLayout(this);
    auto* topp = lag<QWidget>(this, "pnlTopp");
    auto* tl = new QHBoxLayout(topp);
    tl->setContentsMargins(0, 0, 0, 0);
    B_popKarakterSkjema = lag<QToolButton>(topp, "B_popKarakterSkjema");
    B_popKarakterSkjema->setText(QStringLiteral("Karakter"));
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
    const auto side = [this](const char* navn, const char* tekst, int tag, int hjelp) {
        auto* s = lag<QWidget>(Sider, navn);
        settTagOgHjelp(s, tag, hjelp);
        Sider->addTab(s, QString::fromUtf8(tekst));
        auto* lt = new QVBoxLayout(s);
        lt->setContentsMargins(2, 2, 2, 2);
        return lt;
    };
    const auto grid = [this](QVBoxLayout* lt, const char* navn, int tag) {
        auto* g = lag<GridView>(Sider, navn);
        settOppGrid(g, &dxMemGrid, tag);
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
    KarakterGridView = grid(side("SideFag", "Fag", 0, 65), "KarakterGridView", 6);
    KarakterGridView->setMultiSelect(true);
    ProsjektGridView = grid(side("SideProsjekt", "Prosjekt", 0, 5), "ProsjektGridView", 21);
    MerknadGridView = grid(side("SideMerknad", "Merknad", 6, 39), "MerknadGridView", 23);
    popMerknad = new QMenu(MerknadGridView);
    popMerknad->setObjectName(QStringLiteral("popMerknad"));

    QVBoxLayout* eleverPrKarakter = side("SideEleverPrKarakter", "Merknad på karakter", 0, 8);
    auto* rad = new QHBoxLayout;
    rad->addWidget(lag<QLabel>(Sider, "lbl_CB_VelgKarakter"));
    CB_VelgKarakter = lag<QComboBox>(Sider, "CB_VelgKarakter");
    settTagOgHjelp(CB_VelgKarakter, 63);
    CB_VelgKarakter->setMinimumWidth(200);
    rad->addWidget(CB_VelgKarakter);
    chkTilpassRadHoyde = lag<QCheckBox>(Sider, "chkTilpassRadHoyde");
    connect(chkTilpassRadHoyde, &QCheckBox::toggled, this, [this](bool tilpass) {
        EleverPrKarakterGridView->table()->verticalHeader()->setSectionResizeMode(
            tilpass ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
        setFocus();
    });
    rad->addWidget(chkTilpassRadHoyde);
    rad->addStretch();
    eleverPrKarakter->addLayout(rad);
    EleverPrKarakterGridView = grid(eleverPrKarakter, "EleverPrKarakterGridView", 63);
    Sider->setCurrentIndex(SideFag);
}

// ---- Datasets -----------------------------------------------------------------------------------

void TFRM_Karakter::InitSql() {
    if (!DM_Skjema)
        return;
    const int skole = BrukerTilgang.SkoleId;
    sqlKlasse.disableControls();
    sqlKlasse.close();
    sqlKlasse.setSql(QStringLiteral("SELECT * FROM Klasse WHERE SkoleId = ? "
                                    "ORDER BY KlasseTrinn, KlasseNavn, Id"),
                     {skole});
    sqlKlasse.open();
    sqlKlasse.enableControls();
    // The two lists keep their state while the year stays the same.
    const bool nyttAr = m_listeAr != AktivtSkoleAr;
    m_listeAr = AktivtSkoleAr;
    const auto aapne = [nyttAr](Dataset& ds, const QString& sql, const QVariantList& param) {
        if (nyttAr || ds.sql() != sql) {
            ds.close();
            ds.setSql(sql, param);
        }
        if (!ds.isOpen())
            ds.open();
    };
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
}

// ---- Show and refresh ---------------------------------------------------------------------------

bool TFRM_Karakter::Frosset() const {
    return TerminGodkjent || (FRM_Hoved() && FRM_Hoved()->Skrivebeskyttet());
}

void TFRM_Karakter::FormShow() {
    const BusyCursor venter;
    trygt([this] {
        PostKlasserOgEleverForKarakter();
        InitSql();
        TegnOppProtokoll();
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
        CB_KlasseChange();
        CB_VelgKarakter->setProperty("tekstfelt", AktivMalform.isEmpty()
                                                      ? QStringLiteral("TekstBM")
                                                      : QStringLiteral("Tekst") + AktivMalform);
        const bool nn = malform == Malform::Nynorsk;
        MerknadGridView->setBandCaption(
            2, AktivTermin == u"H"
                   ? (nn ? QStringLiteral("Fråver, haust") : QStringLiteral("Fravær, høst"))
                   : (nn ? QStringLiteral("Fråver, vår") : QStringLiteral("Fravær, vår")));
        HentTerminGodkjent();
    });
}

void TFRM_Karakter::TegnOppProtokoll() {
    if (!DM_Skjema)
        return;
    GradeLayout ny =
        GradeLayout::les(DM_Skjema->dbData, {BrukerTilgang.SkoleId, AktivtSkoleAr, AktivSkoleType});
    const QString feltsett = ny.feltsett();
    if (m_harFeltsett && feltsett == m_feltsett)
        return;
    TFRM_Progress& framdrift = framdriftsvindu(m_egenFramdrift, this);
    framdrift.Info->setText(
        iMalform(GjeldendeMalform(), "Tegner opp protokollen ..", "Teiknar opp protokollen .."));
    framdrift.ProgressBar->setRange(0, std::max(1, int(ny.band.size()) - 1));
    framdrift.ProgressBar->setValue(0);
    framdrift.show();
    framdrift.repaint();
    m_layout = std::move(ny);
    m_karakterfelt.clear();
    for (const KarakterKolonne& k : m_layout.kolonner)
        if (k.type == KolonneType::Karakter)
            m_karakterfelt.insert(k.felt, k.feltId);
    dxMemGrid.disableControls();
    dxMemGrid.close();
    dxMemGrid.defineFields(m_layout.minnefelter());
    dxMemGrid.open();
    LagKarakterKolonner(framdrift);
    LagProsjektKolonner();
    LagMerknadKolonner();
    LagEleverPrKarakterKolonner();
    dxMemGrid.enableControls();
    m_gridMalform = Malform::Bokmal;
    m_feltsett = feltsett;
    m_harFeltsett = true;
    ProtokollTegnet = true;
    ++m_opptegninger;
    framdrift.hide();
}

void TFRM_Karakter::LagKarakterKolonner(TFRM_Progress& framdrift) {
    // The choice lists of the "Valg" columns, by list id.
    QHash<int, QVector<GridChoice>> lister;
    for (int r = 0; r < sqlValgListe.rowCount(); ++r) {
        const QString verdi = sqlValgListe.valueAt(r, QStringLiteral("Verdi")).toString().trimmed();
        lister[int(sqlValgListe.valueAt(r, QStringLiteral("ListeId")).toDouble())]
            << GridChoice{verdi, verdi};
    }
    QVector<GridBand> band;
    for (int b = 0; b < m_layout.band.size(); ++b) {
        GridBand g{m_layout.band[b].tekstBM, b == 0, true, b == 0 ? 0 : 80};
        band << g;
        framdrift.ProgressBar->setValue(b);
        framdrift.repaint();
    }
    QVector<GridColumn> kolonner;
    for (const KarakterKolonne& k : m_layout.kolonner) {
        GridColumn c(k.felt, k.tekstBM, k.bredde);
        c.name = k.navn;
        c.band = k.band;
        c.tag = k.fagId;
        c.visible = k.type != KolonneType::Skjult;
        c.inChooser = c.visible;
        c.readOnly = k.type != KolonneType::Karakter;
        c.focusable = k.type != KolonneType::Markor;
        if (k.type == KolonneType::Karakter) {
            c.headerAlignment = Qt::AlignHCenter;
            c.alignment = k.valg ? Qt::AlignHCenter : Qt::AlignLeft;
            c.editor = k.valg      ? GridEditor::Combo
                       : k.heltall ? GridEditor::Integer
                                   : GridEditor::Text;
            if (k.valg)
                c.choices = lister.value(k.valgListeId);
            if (!k.heltall && k.feltStorrelse > 0)
                c.maxLength = k.feltStorrelse;
        }
        kolonner << c;
    }
    KarakterGridView->clearStyleRules();
    malElevceller(KarakterGridView);
    KarakterGridView->setColumns(kolonner, band);
    malCeller();
}

void TFRM_Karakter::LagProsjektKolonner() {
    QVector<GridColumn> k{skjult("ProsjektGridElevArId", "ElevArID"),
                          kolonne("ElevNr", "Nr", 40, 0), kolonne("ElevNavn", "Navn", 150, 0),
                          kolonne("ProsjektOverordnet", "Overordnet tema", 300, 1, false),
                          kolonne("ProsjektDeltema", "Deltema", 300, 1, false)};
    k[1].name = QStringLiteral("ProsjektGridElevNr");
    k[2].name = QStringLiteral("ProsjektGridElevnavn");
    ProsjektGridView->setColumns(
        k, {{QStringLiteral("Elev"), true, true, 0}, {QString(), false, true, 0}});
}

void TFRM_Karakter::LagMerknadKolonner() {
    QVector<GridColumn> k{skjult("MerknadGridElevArId", "ElevArID"),
                          kolonne("ElevNr", "Nr", 20, 0),
                          kolonne("ElevNavn", "Navn", 120, 0),
                          kolonne("Merknad", "Merknad (vitnemål)", 200, 1),
                          kolonne("LererMerknad", "Merknad (karakterutskrift)", 200, 1, false),
                          kolonne("MerknadVedlegg", "Merknad (vedlegg)", 200, 1, false),
                          kolonne("FravDager", "Dager", 25, 2, false),
                          kolonne("FravTimer", "Timer", 25, 2, false),
                          kolonne("Permisjon", "Fratrekk (tot.)", 30, 2, false)};
    for (const char* trinn : {"8", "9"}) {
        const int band = trinn[0] == '8' ? 3 : 4;
        for (const auto& [felt, tekst, bredde] :
             {std::tuple{"FravDagerTrinn", "Dager", 25}, std::tuple{"FravTimerTrinn", "Timer", 25},
              std::tuple{"PermisjonTrinn", "Fratrekk", 30}}) {
            const QByteArray f = QByteArray(felt) + trinn;
            k << kolonne(f.constData(), tekst, bredde, band, false);
        }
    }
    k[3].visible = false;
    k[3].editor = GridEditor::Memo;
    k[3].readOnly = true; // edited through the pupil-remark dialog
    k[4].editor = k[5].editor = GridEditor::Memo;
    MerknadGridView->clearStyleRules();
    malElevceller(MerknadGridView);
    MerknadGridView->addStyleRule(
        QStringLiteral("Merknad"), [](const Dataset&, int, const QString&) { return true; },
        GridCellStyle{FargeSkrivebeskyttet, {}, false, false, {}});
    MerknadGridView->setColumns(k, {{QStringLiteral("Elev"), true, true, 0},
                                    {QString(), false, true, 0},
                                    {QStringLiteral("Fravær"), false, true, 0},
                                    {QStringLiteral("Fravær 8.trinn (totalt)"), false, true, 0},
                                    {QStringLiteral("Fravær 9.trinn (totalt)"), false, true, 0}});
}

void TFRM_Karakter::LagEleverPrKarakterKolonner() {
    QVector<GridColumn> k{skjult("EleverPrKarakterGridElevArId", "ElevArID"),
                          kolonne("ElevNr", "Nr", 25, 0),
                          kolonne("ElevNavn", "Navn", 150, 0),
                          kolonne("colKarakter", "Karakter", 60, 1),
                          kolonne("colTermin", "Termin", 50, 1),
                          kolonne("colMerknad", "Merknad (vitnemål)", 200, 1),
                          kolonne("colLererMerknad", "Merknad (karakterutskrift)", 200, 1),
                          kolonne("colMerknadVedlegg", "Merknad (vedlegg)", 200, 1)};
    EleverPrKarakterGridView->setColumns(
        k, {{QStringLiteral("Elev"), true, true, 0}, {QString(), false, true, 0}});
}

// The grade grid's own looks: the remark marker, remarked grades and columns that take no input.
void TFRM_Karakter::malCeller() {
    KarakterGridView->addStyleRule(
        QStringLiteral("M"),
        [](const Dataset& ds, int r, const QString&) {
            return ds.valueAt(r, QStringLiteral("ElevMerknad")).toBool();
        },
        GridCellStyle{FargeMerknad, {}, false, false, {}});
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
            const int i = m_layout.kolonneForFelt(m_karakterfelt.value(felt, 0));
            return i >= 0 && i < m_synlighet.kolonner.size() && !m_synlighet.kolonner[i].redigerbar;
        },
        GridCellStyle{FargeSkrivebeskyttet, {}, false, false, {}});
}

void TFRM_Karakter::oppdaterRader() {
    for (GridView* g :
         {KarakterGridView, ProsjektGridView, MerknadGridView, EleverPrKarakterGridView}) {
        g->table()->viewport()->update();
        if (g->fixedTable())
            g->fixedTable()->viewport()->update();
    }
}

// ---- The class chooser ------------------------------------------------------------------------

void TFRM_Karakter::FyllKlasseVelger() {
    const QVariant valgt = CB_Klasse->count() > 0 ? CB_Klasse->currentData() : QVariant();
    const QSignalBlocker stille(CB_Klasse);
    CB_Klasse->clear();
    const QString ar = AktivtSkoleAr;
    sqlKlasse.setFilter([ar](const Dataset& ds, int rad) {
        return ds.rawRowValue(rad, QStringLiteral("SkoleAr")).toString() == ar;
    });
    const bool seAlle = BrukerTilgang.KlasseAlleVis || BrukerTilgang.KlasseAlleRediger;
    for (int r = 0; r < sqlKlasse.rowCount(); ++r) {
        const int id = int(sqlKlasse.valueAt(r, QStringLiteral("Id")).toDouble());
        if (seAlle || HarKlasseTilgang(id))
            CB_Klasse->addItem(sqlKlasse.valueAt(r, QStringLiteral("KlasseNavn")).toString(), id);
    }
    const int indeks = valgt.isValid() ? CB_Klasse->findData(valgt) : -1;
    CB_Klasse->setCurrentIndex(indeks >= 0 ? indeks : (CB_Klasse->count() > 0 ? 0 : -1));
}

void TFRM_Karakter::CB_KlasseChange() {
    const BusyCursor venter;
    if (CB_Klasse->count() > 0 && CB_Klasse->currentIndex() >= 0) {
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
    HentTerminGodkjent();
    const bool trinn10 = AktivtTrinn == 10;
    MerknadGridView->beginLayoutChange();
    MerknadGridView->setBandVisible(3, trinn10);
    MerknadGridView->setBandVisible(4, trinn10);
    MerknadGridView->endLayoutChange();
    MerknadGridView->setPopupMenu(trinn10 ? popMerknad : nullptr);
    LesKarakterer();
    SettKolonneSynlighet();
    VisMerknadKolonner();
    const QString hint = QStringLiteral("Skoleår: ") + AktivtSkoleAr +
                         QStringLiteral(", Klasse: ") + CB_Klasse->currentText();
    for (GridView* g : {KarakterGridView, ProsjektGridView, MerknadGridView})
        g->setToolTip(hint);
}

void TFRM_Karakter::K_FriskOppDataClick() {
    const BusyCursor venter;
    setFocus(); // ends a cell edit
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
    KlasseUtvalg u;
    u.klasseId = AktivKlasseId;
    u.skoleAr = AktivtSkoleAr;
    u.termin = AktivTermin;
    u.trinn10Var = ErTrinn10Var();
    u.elevMerknader = [](int elevArId) { return HentElevMerknader(DM_Skjema->sqlRun, elevArId); };
    fyllMinnetabell(KlasseSnapshot::les(DM_Skjema->dbData, m_layout, u));
}

void TFRM_Karakter::fyllMinnetabell(const KlasseSnapshot& snapshot) {
    dxMemGrid.disableControls();
    dxMemGrid.setReadOnly(false);
    const QVariant forrige = dxMemGrid.isOpen() && !dxMemGrid.isEmpty()
                                 ? dxMemGrid.value(QStringLiteral("ElevArID"))
                                 : QVariant();
    dxMemGrid.close();
    dxMemGrid.open();
    dxMemGrid.setLoading(true);
    try {
        for (const ElevRad& e : snapshot.elever) {
            dxMemGrid.insert();
            const auto sett = [this](const char* felt, const QVariant& v) {
                dxMemGrid.setValue(QString::fromUtf8(felt), v);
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
            sett("FravTimer", e.fravTimer);
            sett("FravDager", e.fravDager);
            sett("FravDagerTrinn8", e.fravDagerTrinn8);
            sett("FravTimerTrinn8", e.fravTimerTrinn8);
            sett("FravDagerTrinn9", e.fravDagerTrinn9);
            sett("FravTimerTrinn9", e.fravTimerTrinn9);
            sett("Permisjon", e.permisjon);
            sett("PermisjonTrinn8", e.permisjonTrinn8);
            sett("PermisjonTrinn9", e.permisjonTrinn9);
            for (auto it = e.karakterer.cbegin(); it != e.karakterer.cend(); ++it)
                dxMemGrid.setValue(QStringLiteral("F%1").arg(it.key()), it.value());
            dxMemGrid.post();
        }
    } catch (...) {
        dxMemGrid.cancel();
        dxMemGrid.setLoading(false);
        dxMemGrid.enableControls();
        throw;
    }
    dxMemGrid.setLoading(false);
    dxMemGrid.setReadOnly(Frosset());
    dxMemGrid.first();
    if (forrige.isValid())
        dxMemGrid.locate(QStringLiteral("ElevArID"), forrige);
    dxMemGrid.enableControls();
}

// ---- Visibility ---------------------------------------------------------------------------------

Rettighetsgrunnlag TFRM_Karakter::rettighetsgrunnlag() const {
    Rettighetsgrunnlag r;
    r.fagEgenRediger = BrukerTilgang.FagEgenRediger;
    r.fagAlleVis = BrukerTilgang.FagAlleVis;
    r.fagAlleRediger = BrukerTilgang.FagAlleRediger;
    r.klasseEgenRediger = BrukerTilgang.KlasseEgenRediger;
    r.klasseAlleVis = BrukerTilgang.KlasseAlleVis;
    r.klasseAlleRediger = BrukerTilgang.KlasseAlleRediger;
    r.kontaktlerer = ErKontaktlerer(AktivKlasseId, BrukerTilgang.BrukerId);
    for (const QString& f : FagTilgangListe().split(QLatin1Char(','), Qt::SkipEmptyParts))
        r.underviser.insert(f.toInt());
    r.visteFag = m_visteFag;
    r.karakterIdLast = AktivKarakterIdLast;
    r.frosset = Frosset();
    r.trinn10Var = ErTrinn10Var();
    r.trinn = AktivtTrinn;
    return r;
}

void TFRM_Karakter::SettKolonneSynlighet() {
    if (!DM_Skjema || !ProtokollTegnet)
        return;
    PostFagVisForKarakter();
    m_visteFag = VisteFag(DM_Skjema->dbData, BrukerTilgang.SkoleId, AktivtSkoleAr, AktivLereplan,
                          AktivtTrinn, AktivSkoleType);
    m_synlighet = BeregnKolonneSynlighet(m_layout, rettighetsgrunnlag());
    brukSynlighet();
}

void TFRM_Karakter::brukSynlighet() {
    GridView* g = KarakterGridView;
    g->beginLayoutChange();
    for (int b = 1; b < m_layout.band.size() && b < m_synlighet.bandSynlig.size(); ++b)
        g->setBandVisible(b, m_synlighet.bandSynlig[b]);
    const bool nn = m_gridMalform == Malform::Nynorsk;
    for (int i = 0; i < m_layout.kolonner.size(); ++i) {
        const KarakterKolonne& k = m_layout.kolonner[i];
        if (k.type != KolonneType::Karakter)
            continue;
        const KolonneTilstand& t = m_synlighet.kolonner[i];
        g->setColumnVisible(k.navn, t.synlig);
        g->setColumnReadOnly(k.navn, !t.redigerbar);
        g->setColumnCaption(k.navn, !t.tekst.isEmpty() ? t.tekst : nn ? k.tekstNN : k.tekstBM);
    }
    g->endLayoutChange();
    oppdaterRader();
}

void TFRM_Karakter::VisMerknadKolonner() {
    const bool vis = ErTrinn10Var();
    EleverPrKarakterGridView->setColumnVisible(QStringLiteral("colMerknad"), vis);
    MerknadGridView->beginLayoutChange();
    MerknadGridView->setColumnVisible(QStringLiteral("Merknad"), vis);
    MerknadGridView->setColumnVisible(QStringLiteral("MerknadVedlegg"), vis);
    MerknadGridView->endLayoutChange();
}

void TFRM_Karakter::Skrivetilgang() {
    const BusyCursor venter;
    dxMemGrid.setReadOnly(Frosset());
    if (!ProtokollTegnet)
        return;
    m_synlighet = BeregnKolonneSynlighet(m_layout, rettighetsgrunnlag());
    brukSynlighet();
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
    m_gridMalform = malform;
    settFastTekst(malform);
    const bool nn = malform == Malform::Nynorsk;
    for (int b = 1; b < m_layout.band.size(); ++b)
        KarakterGridView->setBandCaption(b,
                                         nn ? m_layout.band[b].tekstNN : m_layout.band[b].tekstBM);
    if (m_synlighet.kolonner.size() == m_layout.kolonner.size())
        brukSynlighet();
    else
        for (const KarakterKolonne& k : m_layout.kolonner)
            if (k.type == KolonneType::Karakter)
                KarakterGridView->setColumnCaption(k.navn, nn ? k.tekstNN : k.tekstBM);
    const QString navn = nn ? QStringLiteral("Namn") : QStringLiteral("Navn");
    KarakterGridView->setColumnCaption(QStringLiteral("KarakterGridElevNavn"), navn);
    for (GridView* g : {ProsjektGridView, MerknadGridView, EleverPrKarakterGridView})
        g->setColumnCaption(QStringLiteral("ElevNavn"), navn);
    ProsjektGridView->setColumnCaption(QStringLiteral("ProsjektOverordnet"),
                                       nn ? QStringLiteral("Overordna tema")
                                          : QStringLiteral("Overordnet tema"));
    for (const GridTekst& t : merknadTekster())
        MerknadGridView->setColumnCaption(QString::fromUtf8(t.kolonne),
                                          QString::fromUtf8(nn ? t.nn : t.bm));
    MerknadGridView->setBandCaption(3, nn ? QStringLiteral("Fråvær 8.trinn")
                                          : QStringLiteral("Fravær 8.trinn"));
    MerknadGridView->setBandCaption(4, nn ? QStringLiteral("Fråvær 9.trinn")
                                          : QStringLiteral("Fravær 9.trinn"));
}
