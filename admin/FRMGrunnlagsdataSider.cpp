// The pages of the school base data: the controls the frame switches and reads. Each page's
// own behaviour is added by its page unit; until then the page holds only these controls.

#include "admin/FRMGrunnlagsdata.h"

#include "admin/FRMGrunnlagsdataFelles.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/help/Hjelp.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridView.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using Grunnlagsdata::trygt;

namespace {

template <typename T> T* lag(QWidget* eier, const char* navn) {
    auto* w = new T(eier);
    w->setObjectName(QString::fromUtf8(navn));
    return w;
}

QLabel* etikett(QWidget* eier, const char* navn, const QString& tekst) {
    auto* l = lag<QLabel>(eier, navn);
    l->setText(tekst);
    return l;
}

// A caption strip over a list (the panels with a caption).
QLabel* overskrift(QWidget* eier, const char* navn, const QString& tekst) {
    QLabel* l = etikett(eier, navn, tekst);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Raised);
    return l;
}

QPushButton* knapp(QWidget* eier, const char* navn, const QString& tekst, const QString& hint) {
    auto* k = lag<QPushButton>(eier, navn);
    k->setText(tekst);
    k->setToolTip(hint);
    return k;
}

GridView* tabell(QWidget* eier, const char* navn, Dataset* data, const QVector<GridColumn>& kol,
                 int tipsId) {
    auto* g = lag<GridView>(eier, navn);
    g->setDataset(data);
    g->setColumns(kol);
    g->setTag(tipsId);
    return g;
}

GridColumn skjult(const char* felt) {
    GridColumn k{QString::fromUtf8(felt)};
    k.visible = false;
    k.inChooser = false;
    return k;
}

GridColumn kolonne(const char* felt, const QString& tekst, int bredde = 0) {
    return GridColumn{QString::fromUtf8(felt), tekst, bredde};
}

// Menu entries whose actions belong to pages not built yet say so instead of doing nothing.
QAction* valg(QMenu* meny, const char* navn, const QString& tekst) {
    QAction* a = meny->addAction(tekst);
    a->setObjectName(QString::fromUtf8(navn));
    QObject::connect(a, &QAction::triggered, meny,
                     [] { VisMeldingBoks(IkkeFerdigTekst(), ProgNavn, 64); });
    return a;
}

QVBoxLayout* lodrett(QWidget* w) {
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(4, 4, 4, 4);
    return l;
}

// A bound list that reloads its items just before it opens.
class OppslagKombo : public DbComboBox {
public:
    using DbComboBox::DbComboBox;
    std::function<void()> vedApning;

    void showPopup() override {
        if (vedApning)
            vedApning();
        DbComboBox::showPopup();
    }
};

QHBoxLayout* vannrett(QWidget* w) {
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    return l;
}

} // namespace

QWidget* TFRM_Grunnlagsdata::byggTopp() {
    auto* topp = lag<QWidget>(this, "pnlTopp");
    B_popSkoleSkjema = lag<QToolButton>(topp, "B_popSkoleSkjema");
    B_popSkoleSkjema->setText(QStringLiteral("Skolen"));
    B_popSkoleSkjema->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    B_popSkoleSkjema->setAutoRaise(true);
    connect(B_popSkoleSkjema, &QToolButton::clicked, this,
            &TFRM_Grunnlagsdata::B_popSkoleSkjemaClick);
    QHBoxLayout* l = vannrett(topp);
    l->addWidget(B_popSkoleSkjema);
    l->addStretch();
    return topp;
}

void TFRM_Grunnlagsdata::byggSkjema() {
    Sider = lag<QTabWidget>(this, "Sider");
    const auto side = [this](QWidget*& felt, const char* navn, const QString& tekst) {
        felt = lag<QWidget>(Sider, navn);
        Sider->addTab(felt, tekst);
    };
    side(SideKlasser, "SideKlasser", QStringLiteral("Klasser"));
    side(SideGrupper, "SideGrupper", QStringLiteral("Grupper"));
    side(SideForesatte, "SideForesatte", QStringLiteral("Foresatte"));
    side(SidePersonale, "SidePersonale", QStringLiteral("Personale"));
    side(SideRom, "SideRom", QStringLiteral("Rom"));
    side(SideSkolenGenerelt, "SideSkolenGenerelt", QStringLiteral("Generelt"));
    side(SideSok, "SideSok", QStringLiteral("Søk"));
    byggSideKlasser();
    byggSideGrupper();
    byggSideForesatte();
    byggSidePersonale();
    byggSideRom();
    byggSideSkolenGenerelt();
    byggSideSok();

    QVBoxLayout* l = lodrett(this);
    l->setContentsMargins(4, 4, 4, 4); // the borderless form's border
    l->addWidget(byggTopp());
    l->addWidget(Sider, 1);
}

// ---- Classes ----------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::byggSideKlasser() {
    auto* venstre = lag<QWidget>(SideKlasser, "pnlKlasseliste");
    pnlSideKlasser = overskrift(venstre, "pnlSideKlasser", QStringLiteral(" Klasser"));
    K_Ny_Klasse = knapp(venstre, "K_Ny_Klasse", QStringLiteral("Ny"), QStringLiteral("Ny"));
    K_Slett_Klasse =
        knapp(venstre, "K_Slett_Klasse", QStringLiteral("Slett"), QStringLiteral("Slett"));
    DBG_KlasselisteView =
        tabell(venstre, "DBG_KlasselisteView", &sqlKlasse,
               {skjult("Id"), skjult("KlasseTrinn"), kolonne("KlasseNavn", "Klasse")}, 1);
    // A list to choose from: classes are made, named and deleted on their own page.
    DBG_KlasselisteView->setEditable(false);
    DBG_KlasselisteView->setSortingAllowed(false);
    DBG_KlasselisteView->setFilteringAllowed(false);
    DBG_KlasselisteView->setGroupingAllowed(false);
    DBG_KlasselisteView->setColumnsMovable(false);
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(K_Ny_Klasse);
    knapper->addWidget(K_Slett_Klasse);
    knapper->addStretch();
    QVBoxLayout* lv = lodrett(venstre);
    lv->addWidget(pnlSideKlasser);
    lv->addLayout(knapper);
    lv->addWidget(DBG_KlasselisteView, 1);

    m_klasseFlate = lag<QWidget>(SideKlasser, "pnlKlasseSider");
    SiderKlasser = lag<QTabWidget>(m_klasseFlate, "SiderKlasser");
    SideElever = lag<QWidget>(SiderKlasser, "SideElever");
    SideFaglerer = lag<QWidget>(SiderKlasser, "SideFaglerer");
    SideKlasseGenerelt = lag<QWidget>(SiderKlasser, "SideKlasseGenerelt");
    SiderKlasser->addTab(SideElever, QStringLiteral("Elever"));
    SiderKlasser->addTab(SideFaglerer, QStringLiteral("Faglærere"));
    SiderKlasser->addTab(SideKlasseGenerelt, QStringLiteral("Generelt"));
    byggSideElever();
    byggSideFaglerer();
    byggSideKlasseGenerelt();
    memIngenKlasse = lag<QPlainTextEdit>(m_klasseFlate, "memIngenKlasse");
    memIngenKlasse->setReadOnly(true);
    memIngenKlasse->setEnabled(false);
    memIngenKlasse->hide();
    QVBoxLayout* lh = lodrett(m_klasseFlate);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->addWidget(SiderKlasser, 1);
    lh->addWidget(memIngenKlasse, 1);

    auto* deler = lag<QSplitter>(SideKlasser, "splKlasser");
    deler->addWidget(venstre);
    deler->addWidget(m_klasseFlate);
    deler->setStretchFactor(1, 1);
    lodrett(SideKlasser)->addWidget(deler);
}

void TFRM_Grunnlagsdata::byggSideElever() {
    pnlSideElever = overskrift(SideElever, "pnlSideElever", QStringLiteral(" Elever"));
    auto* filter = lag<QWidget>(SideElever, "pnlEleverFilter");
    lblEleverKontaktLerer =
        etikett(filter, "lblEleverKontaktLerer", QStringLiteral("Kontaktlærer:"));
    CB_EleverKontaktLerer = lag<QComboBox>(filter, "CB_EleverKontaktLerer");
    K_Ny_Elev = knapp(filter, "K_Ny_Elev", QStringLiteral("Ny"), QStringLiteral("Ny"));
    K_Slett_Elev = knapp(filter, "K_Slett_Elev", QStringLiteral("Slett"), QStringLiteral("Slett"));
    QHBoxLayout* lf = vannrett(filter);
    lf->addWidget(lblEleverKontaktLerer);
    lf->addWidget(CB_EleverKontaktLerer, 1);
    lf->addWidget(K_Ny_Elev);
    lf->addWidget(K_Slett_Elev);

    GridColumn kl = kolonne("KontaktLerer", QStringLiteral("KL"));
    kl.readOnly = true;
    kl.focusable = false;
    GridColumn plass = kolonne("SFOPlasstørrelse", QStringLiteral("Plass"));
    plass.visible = false;
    DBG_ElevArView = tabell(SideElever, "DBG_ElevArView", &memElever,
                            {skjult("Id"), skjult("KlasseId"), kolonne("Nr", QString()),
                             kolonne("Etternavn", QStringLiteral("Etternavn")),
                             kolonne("Fornavn", QStringLiteral("Fornavn")), kl, plass},
                            2);
    popElever = lag<QMenu>(DBG_ElevArView, "popElever");
    mnuFlyttTilKlasse = valg(popElever, "mnuFlyttTilKlasse", QStringLiteral("Flytt til klasse .."));
    mnuKnyttTilKontaktLerer =
        valg(popElever, "mnuKnyttTilKontaktLerer", QStringLiteral("Knytt til kontaktlærer .."));
    mnuMultiSelect = valg(popElever, "mnuMultiSelect", QStringLiteral("Markere flere samtidig"));
    DBG_ElevArView->setPopupMenu(popElever);

    QVBoxLayout* l = lodrett(SideElever);
    l->addWidget(pnlSideElever);
    l->addWidget(filter);
    l->addWidget(DBG_ElevArView, 1);
}

void TFRM_Grunnlagsdata::byggSideFaglerer() {
    chkVisAlleFag = lag<QCheckBox>(SideFaglerer, "chkVisAlleFag");
    chkVisAlleFag->setText(QStringLiteral("Vis alle fag"));
    DBG_FaglisteView = tabell(SideFaglerer, "DBG_FaglisteView", &sqlFag,
                              {kolonne("SkjermBM", QStringLiteral("Fag")),
                               kolonne("Faglerere", QStringLiteral("Faglærere"))},
                              3);
    QVBoxLayout* l = lodrett(SideFaglerer);
    l->addWidget(chkVisAlleFag);
    l->addWidget(DBG_FaglisteView, 1);
}

void TFRM_Grunnlagsdata::byggSideKlasseGenerelt() {
    SideKlasseGenerelt->setProperty(Hjelp::kHjelpEmne, 55);
    // The class fields share one panel: Enter and the arrows move between them, in the order
    // they are made here.
    auto* felt = lag<QWidget>(SideKlasseGenerelt, "pnlKlasseFelt");
    const auto hint = [](QWidget* w, int tipsId) {
        w->setProperty("Tag", tipsId);
        return w;
    };
    const auto kombo = [&](const char* navn, const char* kol, int tipsId) {
        auto* k = new OppslagKombo(felt);
        k->setObjectName(QString::fromUtf8(navn));
        k->bind(&sqlKlasse, QString::fromUtf8(kol));
        hint(k, tipsId);
        return k;
    };
    lblKlassenavn = etikett(felt, "lblKlassenavn", QStringLiteral("Klassenavn:"));
    F_KlasseNavn = lag<DbEdit>(felt, "F_KlasseNavn");
    F_KlasseNavn->bind(&sqlKlasse, QStringLiteral("KlasseNavn"));
    hint(F_KlasseNavn, 36);

    DBCB_Klassetrinn = kombo("DBCB_Klassetrinn", "KlasseTrinn", 37);
    for (int trinn = 0; trinn <= 10; ++trinn)
        DBCB_Klassetrinn->addValue(QString::number(trinn), trinn);
    DBCB_Klassetrinn->link().refresh();
    cmbLereplan = kombo("cmbLereplan", "Læreplan", 1016);
    for (const QString& plan : {QStringLiteral("L97"), QStringLiteral("LK06")})
        cmbLereplan->addValue(plan, plan);
    cmbLereplan->link().refresh();
    OppslagKombo* rom = kombo("DBCB_Rom", "RomId", 1004);
    DBCB_Rom = rom;
    lblKlasseBildenavn = etikett(felt, "lblKlasseBildenavn", QStringLiteral("Bildenavn:"));
    OppslagKombo* bildenavn = kombo("DBCB_KlasseBildeNavn", "BildeNavnKode", 1003);
    DBCB_KlasseBildeNavn = bildenavn;
    rom->vedApning = bildenavn->vedApning = [this] { trygt([this] { DBCB_RomDropDown(); }); };
    DBCB_KlasseBildeType = kombo("DBCB_KlasseBildeType", "BildeType", 1002);
    for (const char* type : {"jpg", "gif", "bmp"})
        DBCB_KlasseBildeType->addValue(QString::fromUtf8(type), QString::fromUtf8(type));
    DBCB_KlasseBildeType->link().refresh();
    lblKlasseBildemappe = etikett(felt, "lblKlasseBildemappe", QStringLiteral("Bildemappe:"));
    dtxtKlasseBildeMappe = lag<DbEdit>(felt, "dtxtKlasseBildeMappe");
    dtxtKlasseBildeMappe->bind(&sqlKlasse, QStringLiteral("BildeMappe"));
    hint(dtxtKlasseBildeMappe, 88);
    K_VelgKlasseBildeMappe = lag<QPushButton>(felt, "K_VelgKlasseBildeMappe");
    K_VelgKlasseBildeMappe->setText(QStringLiteral("Velg .."));
    lblKlasseFriTekst1 = etikett(felt, "lblKlasseFriTekst1", QStringLiteral("FriTekst1"));
    DBEdit1 = lag<DbEdit>(felt, "DBEdit1");
    DBEdit1->bind(&sqlKlasse, QStringLiteral("FriTekst1"));
    hint(DBEdit1, 1044);
    lblKlasseFriTekst2 = etikett(felt, "lblKlasseFriTekst2", QStringLiteral("FriTekst2"));
    DBEdit2 = lag<DbEdit>(felt, "DBEdit2");
    DBEdit2->bind(&sqlKlasse, QStringLiteral("FriTekst2"));
    DBCheckBox2 = new DbCheckBox(QStringLiteral("FVO"), felt);
    DBCheckBox2->setObjectName(QStringLiteral("DBCheckBox2"));
    DBCheckBox2->bind(&sqlKlasse, QStringLiteral("fvo"));

    auto* g = new QGridLayout(felt);
    g->addWidget(lblKlassenavn, 0, 0);
    g->addWidget(F_KlasseNavn, 0, 1, 1, 3);
    g->addWidget(etikett(felt, "lblKlassetrinn", QStringLiteral("Årstrinn:")), 1, 0);
    g->addWidget(DBCB_Klassetrinn, 1, 1);
    g->addWidget(etikett(felt, "lblLereplan", QStringLiteral("Læreplan:")), 1, 2);
    g->addWidget(cmbLereplan, 1, 3);
    g->addWidget(DBCheckBox2, 1, 4);
    g->addWidget(etikett(felt, "lblRom", QStringLiteral("Rom:")), 2, 0);
    g->addWidget(DBCB_Rom, 2, 1, 1, 3);
    g->addWidget(lblKlasseBildenavn, 3, 0);
    g->addWidget(DBCB_KlasseBildeNavn, 3, 1);
    g->addWidget(etikett(felt, "lblKlasseBildeType", QStringLiteral("Type:")), 3, 2);
    g->addWidget(DBCB_KlasseBildeType, 3, 3);
    g->addWidget(lblKlasseBildemappe, 4, 0);
    g->addWidget(dtxtKlasseBildeMappe, 4, 1, 1, 3);
    g->addWidget(K_VelgKlasseBildeMappe, 4, 4);
    g->addWidget(lblKlasseFriTekst1, 5, 0);
    g->addWidget(DBEdit1, 5, 1, 1, 3);
    g->addWidget(lblKlasseFriTekst2, 6, 0);
    g->addWidget(DBEdit2, 6, 1, 1, 3);
    g->addWidget(
        etikett(felt, "lblKlasseFrieFelt", QStringLiteral("Frie felt (settes opp i Oppsett)")), 7,
        1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    pnlKontaktLerer =
        overskrift(SideKlasseGenerelt, "pnlKontaktLerer", QStringLiteral(" Kontaktlærer"));
    K_Ny_KontaktLerer =
        knapp(SideKlasseGenerelt, "K_Ny_KontaktLerer", QStringLiteral("Ny"), QStringLiteral("Ny"));
    K_Slett_KontaktLerer = knapp(SideKlasseGenerelt, "K_Slett_KontaktLerer",
                                 QStringLiteral("Slett"), QStringLiteral("Slett"));
    DBG_KontaktLererView =
        tabell(SideKlasseGenerelt, "DBG_KontaktLererView", &sqlKontaktLerer,
               {skjult("Id"), skjult("SkoleAr"), skjult("KlasseId"), skjult("LererId"),
                kolonne("Initialer", QStringLiteral("Initialer")),
                kolonne("Lerer", QStringLiteral("Lærer"))},
               1001);
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(pnlKontaktLerer, 1);
    knapper->addWidget(K_Ny_KontaktLerer);
    knapper->addWidget(K_Slett_KontaktLerer);
    QVBoxLayout* l = lodrett(SideKlasseGenerelt);
    l->addWidget(felt);
    l->addLayout(knapper);
    l->addWidget(DBG_KontaktLererView, 1);
}

// ---- Groups -----------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::byggSideGrupper() {
    auto* venstre = lag<QWidget>(SideGrupper, "pnlGruppeliste");
    K_NyGruppe = knapp(venstre, "K_NyGruppe", QStringLiteral("Ny"), QStringLiteral("Ny"));
    K_SlettGruppe =
        knapp(venstre, "K_SlettGruppe", QStringLiteral("Slett"), QStringLiteral("Slett"));
    DBG_GruppeListeView = tabell(venstre, "DBG_GruppeListeView", &sqlGruppe,
                                 {kolonne("Navn", QStringLiteral("Gruppe"))}, 65);
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(K_NyGruppe);
    knapper->addWidget(K_SlettGruppe);
    knapper->addStretch();
    QVBoxLayout* lv = lodrett(venstre);
    lv->addLayout(knapper);
    lv->addWidget(DBG_GruppeListeView, 1);

    auto* hoyre = lag<QWidget>(SideGrupper, "pnlGruppe");
    auto* felt = lag<QWidget>(hoyre, "pnlGruppeFelt");
    auto* gruppeNavn = lag<DbEdit>(felt, "dtxtGruppeNavn");
    gruppeNavn->bind(&sqlGruppe, QStringLiteral("Navn"));
    gruppeNavn->setProperty("Tag", 67);
    auto* trinn = lag<DbComboBox>(felt, "dcbGruppeTrinn");
    for (int t = 0; t <= 10; ++t)
        trinn->addValue(QString::number(t), t);
    trinn->bind(&sqlGruppe, QStringLiteral("Klassetrinn"));
    trinn->setProperty("Tag", 37);
    auto* g = new QGridLayout(felt);
    g->addWidget(new QLabel(QStringLiteral("Gruppenavn:"), felt), 0, 0);
    g->addWidget(gruppeNavn, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Årstrinn:"), felt), 1, 0);
    g->addWidget(trinn, 1, 1);

    pnl2SideGrupper =
        overskrift(hoyre, "pnl2SideGrupper", QStringLiteral(" Elever i valgt gruppe"));
    K_SlettElevGruppe =
        knapp(hoyre, "K_SlettElevGruppe", QStringLiteral("Slett"), QStringLiteral("Slett"));
    PageControl1 = lag<QTabWidget>(hoyre, "PageControl1");
    DBG_ElevGruppeView = tabell(
        PageControl1, "DBG_ElevGruppeView", &memElevGruppe,
        {kolonne("Navn", QStringLiteral("Navn")), kolonne("KlasseNavn", QStringLiteral("Klasse"))},
        66);
    DBG_ForesattGruppeView = tabell(PageControl1, "DBG_ForesattGruppeView", &memForesattGruppe,
                                    {kolonne("Navn", QStringLiteral("Navn"))}, 66);
    DBG_LererGruppeView = tabell(PageControl1, "DBG_LererGruppeView", &sqlLererGruppe,
                                 {kolonne("Navn", QStringLiteral("Navn"))}, 66);
    PageControl1->addTab(DBG_ElevGruppeView, QStringLiteral("Elever"));
    PageControl1->addTab(DBG_ForesattGruppeView, QStringLiteral("Foresatte"));
    PageControl1->addTab(DBG_LererGruppeView, QStringLiteral("Personale"));
    popElevGruppe = lag<QMenu>(DBG_ElevGruppeView, "popElevGruppe");
    mnuGruppeMultiSelect =
        valg(popElevGruppe, "mnuGruppeMultiSelect", QStringLiteral("Markere flere samtidig"));
    DBG_ElevGruppeView->setPopupMenu(popElevGruppe);
    auto* medlemmer = new QHBoxLayout;
    medlemmer->addWidget(pnl2SideGrupper, 1);
    medlemmer->addWidget(K_SlettElevGruppe);
    QVBoxLayout* lh = lodrett(hoyre);
    lh->addWidget(felt);
    lh->addLayout(medlemmer);
    lh->addWidget(PageControl1, 1);

    auto* deler = lag<QSplitter>(SideGrupper, "splGrupper");
    deler->addWidget(venstre);
    deler->addWidget(hoyre);
    deler->setStretchFactor(1, 1);
    lodrett(SideGrupper)->addWidget(deler);
}

// ---- Guardians ----------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::byggSideForesatte() {
    pnlHeaderForesatt = overskrift(SideForesatte, "pnlHeaderForesatt", QStringLiteral("Foresatte"));
    auto* sok = lag<QWidget>(SideForesatte, "pnlSokForesatt");
    lblForesattFornavn = etikett(sok, "lblForesattFornavn", QStringLiteral("Fornavn"));
    chkUtenElever = lag<QCheckBox>(sok, "chkUtenElever");
    chkUtenElever->setText(QStringLiteral("Vis foresatte uten elever"));
    QHBoxLayout* ls = vannrett(sok);
    ls->addWidget(lblForesattFornavn);
    ls->addStretch();
    ls->addWidget(chkUtenElever);
    DBG_ForesatteView = tabell(SideForesatte, "DBG_ForesatteView", &sqlVelgForesatte,
                               {skjult("Id"), kolonne("Etternavn", QStringLiteral("Etternavn")),
                                kolonne("Fornavn", QStringLiteral("Fornavn"))},
                               1052);
    pnlHeaderForesattElever =
        overskrift(SideForesatte, "pnlHeaderForesattElever", QStringLiteral("Registrerte elever"));
    DBG_ForesattElevView = tabell(SideForesatte, "DBG_ForesattElevView", &sqlForesattElev,
                                  {kolonne("ElevensNavn", QStringLiteral("Navn")),
                                   kolonne("KlasseNavn", QStringLiteral("Klasse")),
                                   kolonne("Skolear", QStringLiteral("Skoleår"))},
                                  0);
    QVBoxLayout* l = lodrett(SideForesatte);
    l->addWidget(pnlHeaderForesatt);
    l->addWidget(sok);
    l->addWidget(DBG_ForesatteView, 2);
    l->addWidget(pnlHeaderForesattElever);
    l->addWidget(DBG_ForesattElevView, 1);
}

// ---- Staff ------------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::byggSidePersonale() {
    auto* venstre = lag<QWidget>(SidePersonale, "pnlPersonaleliste");
    K_Ny_Lerer = knapp(venstre, "K_Ny_Lerer", QStringLiteral("Ny"), QStringLiteral("Ny"));
    K_Slett_Lerer =
        knapp(venstre, "K_Slett_Lerer", QStringLiteral("Slett"), QStringLiteral("Slett"));
    DBG_PersonaleView =
        tabell(venstre, "DBG_PersonaleView", DM_Skjema ? &DM_Skjema->TLerer : nullptr,
               {skjult("Id"), kolonne("Etternavn", QStringLiteral("Etternavn")),
                kolonne("Fornavn", QStringLiteral("Fornavn")),
                kolonne("Sluttet", QStringLiteral("Sluttet"))},
               8);
    lblAntallPersonale = etikett(venstre, "lblAntallPersonale", QStringLiteral("Ant: 0"));
    popPersonale = lag<QMenu>(DBG_PersonaleView, "popPersonale");
    mnuLererMultiselect = popPersonale->addAction(QStringLiteral("Markere flere samtidig"));
    mnuLererMultiselect->setObjectName(QStringLiteral("mnuLererMultiselect"));
    mnuLererMultiselect->setCheckable(true);
    mnuLererMultiselect->setShortcut(Qt::Key_F2);
    valg(popPersonale, "mnuLeggLererGruppe", QStringLiteral("Legg i gruppe .."));
    valg(popPersonale, "Kopierpersonaletilannenskole1",
         QStringLiteral("Kopier personale til annen skole .."));
    DBG_PersonaleView->setPopupMenu(popPersonale);
    chkVisSluttet = lag<QCheckBox>(venstre, "chkVisSluttet");
    chkVisSluttet->setText(QStringLiteral("Vis de som har slutta"));
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(overskrift(venstre, "pnlPersonale", QStringLiteral(" Personale")), 1);
    knapper->addWidget(K_Ny_Lerer);
    knapper->addWidget(K_Slett_Lerer);
    knapper->addWidget(lblAntallPersonale);
    QVBoxLayout* lv = lodrett(venstre);
    lv->addLayout(knapper);
    lv->addWidget(DBG_PersonaleView, 1);
    lv->addWidget(chkVisSluttet);

    // The staff fields share one panel: Enter and the arrows move between them.
    auto* felt = lag<QWidget>(SidePersonale, "pnlPersonaleFelt");
    Dataset* lerer = DM_Skjema ? &DM_Skjema->TLerer : nullptr;
    const auto rad = [&](QGridLayout* g, int r, QLabel* l, const char* navn, const char* kol) {
        auto* e = lag<DbEdit>(felt, navn);
        if (lerer)
            e->bind(lerer, QString::fromUtf8(kol));
        g->addWidget(l, r, 0);
        g->addWidget(e, r, 1);
    };
    auto* g = new QGridLayout(felt);
    lblFornavn = etikett(felt, "lblFornavn", QStringLiteral("Fornavn:"));
    lblEtternavn = etikett(felt, "lblEtternavn", QStringLiteral("Etternavn:"));
    lblInitialer = etikett(felt, "lblInitialer", QStringLiteral("Initialer:"));
    rad(g, 0, lblFornavn, "dtxtFornavn", "Fornavn");
    rad(g, 1, lblEtternavn, "dtxtEtternavn", "Etternavn");
    rad(g, 2, lblInitialer, "dtxtInitialer", "Initialer");
    lblFriTekst1 = etikett(felt, "lblFriTekst1", QStringLiteral("FriTekst1"));
    lblFriTekst2 = etikett(felt, "lblFriTekst2", QStringLiteral("FriTekst2"));
    lblFriTekst3 = etikett(felt, "lblFriTekst3", QStringLiteral("FriTekst3"));
    rad(g, 3, lblFriTekst1, "dtxtFriTekst1", "FriTekst1");
    rad(g, 4, lblFriTekst2, "dtxtFriTekst2", "FriTekst2");
    rad(g, 5, lblFriTekst3, "dtxtFriTekst3", "FriTekst3");
    rad(g, 6, etikett(felt, "lblAdresse", QStringLiteral("Adresse:")), "dtxtAdresse", "Adresse");
    rad(g, 7, etikett(felt, "lblPostNr", QStringLiteral("Postadr.")), "dtxtPostNr", "PostNr");
    rad(g, 8, etikett(felt, "lblTelefon", QStringLiteral("Telefon:")), "dtxtTelefon", "Telefon");
    rad(g, 9, etikett(felt, "lblMobil", QStringLiteral("Mobil:")), "dtxtMobil", "Mobil");
    rad(g, 10, etikett(felt, "lblEpost", QStringLiteral("E-post:")), "dtxtEpost", "Epost");
    rad(g, 11, etikett(felt, "lblOffEpost", QStringLiteral("Priv. epost:")), "dtxtOffEpost",
        "OffEpost");
    rad(g, 12, etikett(felt, "lblFodt", QStringLiteral("Født:")), "dtxtFodt", "Født");
    rad(g, 13, etikett(felt, "lblPersonnr", QStringLiteral("Personnr:")), "dtxtPersonnr",
        "PersonNr");
    rad(g, 14, etikett(felt, "lblKode", QStringLiteral("Kode:")), "dtxtKode", "Kode");
    rad(g, 15, etikett(felt, "lblInternId", QStringLiteral("Intern ID:")), "dtxtInternId",
        "InternID");
    dtxtFodt = felt->findChild<DbEdit*>(QStringLiteral("dtxtFodt"));
    dtxtPersonnr = felt->findChild<DbEdit*>(QStringLiteral("dtxtPersonnr"));
    auto* janeiPanel = lag<QWidget>(SidePersonale, "pnlPersonaleJaNei");
    QVBoxLayout* lj = lodrett(janeiPanel);
    QCheckBox** janei[] = {&dchkFriJaNei1, &dchkFriJaNei2, &dchkFriJaNei3};
    const char* janeiNavn[] = {"dchkFriJaNei1", "dchkFriJaNei2", "dchkFriJaNei3"};
    for (int i = 0; i < 3; ++i) {
        auto* c = new DbCheckBox(QStringLiteral("FriJaNei%1").arg(i + 1), janeiPanel);
        c->setObjectName(QString::fromUtf8(janeiNavn[i]));
        if (lerer)
            c->bind(lerer, QStringLiteral("FriJaNei%1").arg(i + 1));
        *janei[i] = c;
        lj->addWidget(c);
    }
    auto* feltOgJaNei = lag<QWidget>(SidePersonale, "pnlPersonaleHoyre");
    QVBoxLayout* lfj = lodrett(feltOgJaNei);
    felt->setParent(feltOgJaNei);
    janeiPanel->setParent(feltOgJaNei);
    lfj->addWidget(felt);
    lfj->addWidget(janeiPanel);
    lfj->addStretch();

    auto* bilde = lag<QWidget>(SidePersonale, "pnlPersonaleBilde");
    pnlBilde = etikett(bilde, "pnlBilde", QStringLiteral("(Uten bilde)"));
    pnlBilde->setAlignment(Qt::AlignCenter);
    pnlBilde->setFrameShape(QFrame::Box);
    pnlBilde->setMinimumSize(120, 150);
    pnlBilde->setContextMenuPolicy(Qt::CustomContextMenu);
    pnlBilde->setProperty("Tag", 78);
    imgBilde = etikett(pnlBilde, "imgBilde", QString());
    imgBilde->setProperty("Tag", 1013);
    imgBilde->setScaledContents(true);
    imgBilde->hide();
    lodrett(pnlBilde)->addWidget(imgBilde);
    lblBildeFil = etikett(bilde, "lblBildeFil", QString());
    popBilde = lag<QMenu>(pnlBilde, "popBilde");
    mnuBildeFil = popBilde->addAction(QStringLiteral("Bilde fil .."));
    mnuBildeFil->setObjectName(QStringLiteral("mnuBildeFil"));
    connect(pnlBilde, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popBilde->popup(pnlBilde->mapToGlobal(p)); });
    lblBildeMappe = etikett(bilde, "lblBildeMappe", QStringLiteral("Bildemappe:"));
    K_VelgPersonaleBildeMappe = lag<QPushButton>(bilde, "K_VelgPersonaleBildeMappe");
    K_VelgPersonaleBildeMappe->setText(QStringLiteral("Velg .."));
    connect(K_VelgPersonaleBildeMappe, &QPushButton::clicked, this,
            [] { VisMeldingBoks(IkkeFerdigTekst(), ProgNavn, 64); });
    QVBoxLayout* lb = lodrett(bilde);
    lb->addWidget(pnlBilde);
    lb->addWidget(lblBildeFil);
    lb->addWidget(lblBildeMappe);
    lb->addWidget(K_VelgPersonaleBildeMappe);
    lb->addStretch();

    QHBoxLayout* l = vannrett(SidePersonale);
    l->addWidget(venstre, 1);
    l->addWidget(feltOgJaNei, 1);
    l->addWidget(bilde);
}

// ---- Rooms ------------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::byggSideRom() {
    K_Ny_Rom = knapp(SideRom, "K_Ny_Rom", QStringLiteral("Ny"), QStringLiteral("Ny"));
    K_Slett_Rom = knapp(SideRom, "K_Slett_Rom", QStringLiteral("Slett"), QStringLiteral("Slett"));
    GridColumn ikkeBruk = kolonne("IkkeBruk", QStringLiteral("Ikke i bruk"));
    ikkeBruk.name = QStringLiteral("DBG_RomIkkeBruk");
    DBG_RomView = tabell(SideRom, "DBG_RomView", &sqlRom,
                         {kolonne("Kode", QStringLiteral("Kode")),
                          kolonne("Navn", QStringLiteral("Navn")), ikkeBruk},
                         104);
    lblAntallRom = etikett(SideRom, "lblAntallRom", QStringLiteral("-"));
    auto* merknad = lag<DbMemo>(SideRom, "dmemRomMerknad");
    merknad->bind(&sqlRom, QStringLiteral("Merknad"));
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(overskrift(SideRom, "pnlRom", QStringLiteral(" Romoversikt")), 1);
    knapper->addWidget(K_Ny_Rom);
    knapper->addWidget(K_Slett_Rom);
    knapper->addWidget(lblAntallRom);
    QVBoxLayout* l = lodrett(SideRom);
    l->addLayout(knapper);
    l->addWidget(DBG_RomView, 1);
    l->addWidget(etikett(SideRom, "lblRomMerknad", QStringLiteral("Merknad på rom:")));
    l->addWidget(merknad);
}

// ---- The school -------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::byggSideSkolenGenerelt() {
    auto* felt = lag<QWidget>(SideSkolenGenerelt, "pnlSkoleFelt");
    lblKommuneNavn = etikett(felt, "lblKommuneNavn", QStringLiteral("Navn:"));
    lblKommKortnavn = etikett(felt, "lblKommKortnavn", QStringLiteral("Kommune kortnavn:"));
    lblRektor = etikett(felt, "lblRektor", QStringLiteral("Rektor/leder:"));
    lblSkoletype = etikett(felt, "lblSkoletype", QStringLiteral("Type enhet:"));
    CB_Skoletype = lag<DbComboBox>(felt, "CB_Skoletype");
    if (DM_Skjema)
        CB_Skoletype->bind(&DM_Skjema->TSkole, QStringLiteral("SkoleType"));
    auto* g = new QGridLayout(felt);
    g->addWidget(lblKommuneNavn, 0, 0);
    g->addWidget(lblKommKortnavn, 1, 0);
    g->addWidget(lblRektor, 2, 0);
    g->addWidget(lblSkoletype, 3, 0);
    g->addWidget(CB_Skoletype, 3, 1);
    g->setColumnStretch(1, 1);
    QVBoxLayout* l = lodrett(SideSkolenGenerelt);
    l->addWidget(felt);
    l->addStretch();
}

// ---- Search -----------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::byggSideSok() {
    pnlSideSok = overskrift(SideSok, "pnlSideSok", QStringLiteral(" Søk etter elever"));
    auto* felt = lag<QWidget>(SideSok, "pnlSokFelt");
    txtFinnElev = lag<QLineEdit>(felt, "txtFinnElev");
    CB_SokType = lag<QComboBox>(felt, "CB_SokType");
    CB_SokType->addItems({QStringLiteral("Navn"), QStringLiteral("Etternavn"),
                          QStringLiteral("Fornavn"), QStringLiteral("Adresse"),
                          QStringLiteral("Postnr"), QStringLiteral("Poststed"),
                          QStringLiteral("Foresatte"), QStringLiteral("Fødselsnummer")});
    CB_SokStatus = lag<QComboBox>(felt, "CB_SokStatus");
    CB_SokStatus->addItems(
        {QStringLiteral("<Aktive>"), QStringLiteral("<Alle>"), QStringLiteral("<Sluttet>")});
    CB_SokStatus->setProperty("Tag", 113);
    lblSokSkole = etikett(felt, "lblSokSkole", QStringLiteral("Søk i:"));
    CB_SokSkole = lag<QComboBox>(felt, "CB_SokSkole");
    CB_SokSkole->addItems(
        {QStringLiteral("<Aktiv skole/enhet>"), QStringLiteral("<Alle skoler/enheter>")});
    CB_SokSkole->setProperty("Tag", 112);
    for (QComboBox* c : {CB_SokType, CB_SokStatus})
        c->setCurrentIndex(-1);
    QHBoxLayout* lf = vannrett(felt);
    lf->addWidget(txtFinnElev, 1);
    lf->addWidget(CB_SokType);
    lf->addWidget(new QLabel(QStringLiteral("Status:"), felt));
    lf->addWidget(CB_SokStatus);
    lf->addWidget(lblSokSkole);
    lf->addWidget(CB_SokSkole);

    DBG_SokElevView = tabell(
        SideSok, "DBG_SokElevView", &sqlFinnElev,
        {kolonne("SkoleNavnNytt", QStringLiteral("Skole / enhet")),
         kolonne("SkoleAr", QStringLiteral("Skoleår")),
         kolonne("KlasseNavn", QStringLiteral("Klasse")), kolonne("Nr", QStringLiteral("Nr")),
         kolonne("Etternavn", QStringLiteral("Etternavn")),
         kolonne("Fornavn", QStringLiteral("Fornavn")), kolonne("Født", QStringLiteral("Født")),
         kolonne("PersonNr", QStringLiteral("Personnr.")),
         kolonne("F1Navn", QStringLiteral("Foresatt #1")),
         kolonne("F2Navn", QStringLiteral("Foresatt #2")),
         kolonne("LInit", QStringLiteral("Kontaktlærer"))},
        115);
    DBG_SokElevView->setEditable(false);
    QVBoxLayout* l = lodrett(SideSok);
    l->addWidget(pnlSideSok);
    l->addWidget(felt);
    l->addWidget(DBG_SokElevView, 1);
}
