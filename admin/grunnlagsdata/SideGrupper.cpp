// The groups page: the group list with its filters, the group's own fields, creating and
// deleting groups. The members are in SideGrupperMedlemmer.cpp.

#include "admin/grunnlagsdata/SideGrupper.h"

#include "admin/FRMGrunnlagsdata.h"
#include "admin/grunnlagsdata/Felles.h"
#include "admin/grunnlagsdata/Skoletype.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "pupils/FRMOppslagFagkode.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

// A kindergarten's and after-school care's words are shown in both written forms. The note
// columns' titles are the group's own and stand outside the table.
const CaptionTable kTekster{
    {"lblGruppeKlasse", "Klasse:", "Klasse:"},
    {"lblGruppeTrinn", "Trinn:", "Trinn:"},
    {"lblGruppeFag", "Fag:", "Fag:"},
    {"btnFinnFagFilter", "Finn", "Finn"},
    {"DBG_GruppeListeView.Navn", "Gruppe", "Gruppe"},
    {"pnlGrupper", " Grupper", " Grupper"},
    {"K_NyGruppe", "Ny", "Ny"},
    {"K_SlettGruppe", "Slett", "Slett"},
    {"lblGruppeNavn", "Gruppenavn:", "Gruppenamn:"},
    {"lblGruppeMerknad", "Merknad:", "Merknad:"},
    {"chkGruppeTilLMS", "Ta med i eksport (Feide / Its learning / Skooler osv)",
     "Ta med i eksport (Feide / Its learning / Skooler osb)"},
    {"lblGruppeFagkode", "Fag:", "Fag:"},
    {"btnFinnFag", "Finn fag", "Finn fag"},
    {"btnFjernFag", "Fjern fag", "Fjern fag"},
    {"lblGruppeArstrinn", "Årstrinn:", "Årstrinn:"},
    {"lblGruppeIkkeObligatorisk", "(ikke obligatorisk)", "(ikkje obligatorisk)"},
    {"lblGruppeEksportMerknad",
     "NB: KUN grupper med fagkode blir regnet som faggruppe i eksport\nØvrige grupper "
     "eksporteres som \"sammensatte grupper\"",
     "NB: BERRE grupper med fagkode blir rekna som faggruppe i eksport\nAndre grupper blir "
     "eksporterte som \"samansette grupper\""},
    {"SideElevGruppe", "Elever", "Elevar"},
    {"SideForesattGruppe", "Foresatte", "Føresette"},
    {"SideLererGruppe", "Lærere", "Lærarar"},
    {"pnl2SideGrupper", " Elever i valgt gruppe", " Elevar i vald gruppe"},
    {"pnl2SideGrupper", " Barn i valgt gruppe", " Barn i valgt gruppe", kVariantBarn},
    {"pnl2ForesattGruppe", " Foresatte i valgt gruppe", " Føresette i vald gruppe"},
    {"pnl2LererGruppe", " Lærere i valgt gruppe", " Lærarar i vald gruppe"},
    {"K_NyElevGruppe", "Ny", "Ny"},
    {"K_SlettElevGruppe", "Slett", "Slett"},
    {"K_SlettForesattGruppe", "Slett", "Slett"},
    {"K_NyLererGruppe", "Ny", "Ny"},
    {"K_SlettLererGruppe", "Slett", "Slett"},
    {"DBG_ElevGruppeView.Nr", "Nr", "Nr"},
    {"DBG_ElevGruppeView.Navn", "Navn", "Namn"},
    {"DBG_ElevGruppeView.Fodt", "Født", "Fødd"},
    {"DBG_ElevGruppeView.KlasseNavn", "Klasse", "Klasse"},
    {"DBG_ElevGruppeView.KlasseNavn", "Avdeling", "Avdeling", kVariantBarn},
    {"DBG_ForesattGruppeView.Navn", "Navn", "Namn"},
    {"DBG_ForesattGruppeView.Fodt", "Født", "Fødd"},
    {"DBG_LererGruppeView.Navn", "Navn", "Namn"},
    {"mnuFlyttElevGruppe", "Flytt til gruppe ..", "Flytt til gruppe .."},
    {"mnuFlyttForesattGruppe", "Flytt til gruppe ..", "Flytt til gruppe .."},
    {"mnuFlyttLererGruppe", "Flytt til gruppe ..", "Flytt til gruppe .."},
    {"mnuKopierElevGruppe", "Kopier til gruppe ..", "Kopier til gruppe .."},
    {"mnuKopierForesattGruppe", "Kopier til gruppe ..", "Kopier til gruppe .."},
    {"mnuKopierLererGruppe", "Kopier til gruppe ..", "Kopier til gruppe .."},
    {"mnuGruppeAutoNr", "Automatisk nummerering ..", "Automatisk nummerering .."},
    {"mnuForesattGruppeAutoNr", "Automatisk nummerering ..", "Automatisk nummerering .."},
    {"mnuLererGruppeAutoNr", "Automatisk nummerering ..", "Automatisk nummerering .."},
    {"mnuAngiTittel", "Angi ny tittel på merknadsfelt", "Angje ny tittel på merknadsfelt"},
    {"mnuGruppeMultiSelect", "Markere flere samtidig", "Markere fleire samtidig"},
    {"mnuForesattGruppeMultiSelect", "Markere flere samtidig", "Markere fleire samtidig"},
    {"mnuLererGruppeMultiSelect", "Markere flere samtidig", "Markere fleire samtidig"},
};

// Doubles as list text and as the "no subject" marker: fagFilter compares the text of txtGruppeFag
// with it and then returns an empty string. In the class and level lists it is an entry without
// item data, so there the test is whether currentData() is valid, not what the text says.
const QString kAlle = QStringLiteral("<alle>");

// The position in this array is the meaning of the entry: visning() casts the combo box index
// straight to Visning. A new or moved text needs the same change in Gruppedata::Visning, and the
// subject group views must stay last, because they are recognised by ">= AlleFaggrupper".
const char* const kVisninger[] = {"Vis ALLE grupper", "Ikke vis faggrupper", "Vis alle faggrupper",
                                  "Vis kun valgfag", "Vis kun språk/tilvalg"};

QLabel* blaaMerknad(QWidget* eier) {
    QLabel* l = lagEtikett(eier, "lblGruppeEksportMerknad");
    l->setStyleSheet(QStringLiteral("color: blue"));
    return l;
}

} // namespace

// ---- Building -----------------------------------------------------------------------------------

TSideGrupper::TSideGrupper(TFRM_Grunnlagsdata& ramme) : TGrunnlagSide(ramme, "SideGrupper", 0) {
    // The datasets are prepared before the widgets that bind to them. The connecting calls come
    // after both halves are built, since they take the widget pointers that the building methods
    // set; until then those are null.
    byggDatasett();
    auto* deler = lag<QSplitter>(this, "splGrupper");
    deler->addWidget(byggGruppeliste());
    deler->addWidget(byggGruppe());
    // The right side, index 1, takes the extra width when the window grows, so the group list
    // keeps its size.
    deler->setStretchFactor(1, 1);
    lodrett(this)->addWidget(deler);
    koble();
    kobleMedlemmer();
    // No school type variant is given here. SettSprak and SettSkoletype apply the table again with
    // the variant of the frame, which is when texts such as " Barn i valgt gruppe" can replace the
    // ordinary ones.
    brukTekster(this, kTekster, m_malform);
}

QWidget* TSideGrupper::byggGruppeliste() {
    auto* venstre = lag<QWidget>(this, "pnlGruppeliste");
    QWidget* filter = byggFilter(venstre);
    GridColumn navn = kolonne("Navn");
    navn.width = 220; // a group name is at most 30 characters
    DBG_GruppeListeView = lagTabell(venstre, "DBG_GruppeListeView", &sqlGruppe, {navn}, 65);
    DBG_GruppeListeView->setHeaderVisible(false);
    // Names are changed in dtxtGruppeNavn, which is bound to the same dataset, and not in the list
    // itself.
    DBG_GruppeListeView->setEditable(false);
    DBG_GruppeListeView->setEmptyText(QStringLiteral("ingen grupper funnet"));
    K_NyGruppe = lagKnapp(venstre, "K_NyGruppe", true);
    K_SlettGruppe = lagKnapp(venstre, "K_SlettGruppe", true);
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(lagOverskrift(venstre, "pnlGrupper"), 1);
    knapper->addWidget(K_NyGruppe);
    knapper->addWidget(K_SlettGruppe);
    QVBoxLayout* lv = lodrett(venstre);
    lv->addWidget(filter);
    lv->addWidget(DBG_GruppeListeView, 1);
    lv->addLayout(knapper);
    return venstre;
}

QWidget* TSideGrupper::byggFilter(QWidget* eier) {
    auto* filter = lag<QWidget>(eier, "pnlGruppeFilter");
    cbGruppeKlasse = lag<QComboBox>(filter, "cbGruppeKlasse");
    // Added without item data, so currentData() is an invalid QVariant while this entry is chosen.
    // FyllCbGruppeKlasse builds its later contents in the same way.
    cbGruppeKlasse->addItem(kAlle);
    cbGruppeTrinn = lag<QComboBox>(filter, "cbGruppeTrinn");
    cbGruppeTrinn->addItem(kAlle);
    // The level is stored as item data because index and level differ: "<alle>" is index 0, level
    // 0 is index 1 and level 10 is index 11. Level 0 is a real choice, so code reading this box
    // has to test isValid() and not compare with 0.
    for (int t = 0; t <= 10; ++t)
        cbGruppeTrinn->addItem(QString::number(t), t);
    cbFilterGruppe = lag<QComboBox>(filter, "cbFilterGruppe");
    for (const char* t : kVisninger)
        cbFilterGruppe->addItem(QString::fromUtf8(t));
    pFilterFaggrupper = lag<QWidget>(filter, "pFilterFaggrupper");
    txtGruppeFag = lag<QLineEdit>(pFilterFaggrupper, "txtGruppeFag");
    txtGruppeFag->setText(kAlle);
    // The text goes into the group query as the subject code, so it is set from the lookup or back
    // to "<alle>" and can't be typed.
    txtGruppeFag->setReadOnly(true);
    btnFinnFagFilter = lagKnapp(pFilterFaggrupper, "btnFinnFagFilter", true);
    QHBoxLayout* lf = vannrett(pFilterFaggrupper);
    lf->addWidget(lagEtikett(pFilterFaggrupper, "lblGruppeFag"));
    lf->addWidget(txtGruppeFag, 1);
    lf->addWidget(btnFinnFagFilter);
    // Matches the first entry of cbFilterGruppe, which is current from the start. The activated
    // signal comes from a user's choice, so cbFilterGruppeChange doesn't run to set this initial
    // state.
    pFilterFaggrupper->setEnabled(false);

    auto* g = new QGridLayout(filter);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(lagEtikett(filter, "lblGruppeKlasse"), 0, 0);
    g->addWidget(cbGruppeKlasse, 0, 1);
    g->addWidget(lagEtikett(filter, "lblGruppeTrinn"), 1, 0);
    g->addWidget(cbGruppeTrinn, 1, 1);
    g->addWidget(cbFilterGruppe, 2, 0, 1, 2);
    g->addWidget(pFilterFaggrupper, 3, 0, 1, 2);
    g->setColumnStretch(1, 1);
    return filter;
}

// The fields are bound to columns of sqlGruppe, the dataset the group list shows, so they follow
// its current row and need no copying when another group is chosen.
QWidget* TSideGrupper::byggGruppe() {
    auto* hoyre = lag<QWidget>(this, "pnlGruppe");
    auto* felt = lag<QWidget>(hoyre, "pnlGruppeFelt");
    dtxtGruppeNavn = lag<DbEdit>(felt, "dtxtGruppeNavn");
    dtxtGruppeNavn->bind(&sqlGruppe, QStringLiteral("Navn"));
    dtxtGruppeNavn->setProperty("Tag", 67);
    memGruppeMerknad = lag<DbMemo>(felt, "memGruppeMerknad");
    memGruppeMerknad->bind(&sqlGruppe, QStringLiteral("Merknad"));
    memGruppeMerknad->setMaximumHeight(60);
    chkGruppeTilLMS = navngi(new DbCheckBox(QString(), felt), "chkGruppeTilLMS");
    chkGruppeTilLMS->bind(&sqlGruppe, QStringLiteral("TilLMS"));
    auto* fagkode = lag<DbEdit>(felt, "dtxtGruppeFagkode");
    fagkode->bind(&sqlGruppe, QStringLiteral("Fagkode"));
    // Code and name of the subject belong together. Typing is shut off in both fields, and the
    // button handlers write them as a pair.
    fagkode->link().setForcedReadOnly(true);
    auto* fagnavn = lag<DbEdit>(felt, "dtxtGruppeFagnavn");
    fagnavn->bind(&sqlGruppe, QStringLiteral("Fagnavn"));
    fagnavn->link().setForcedReadOnly(true);
    btnFinnFag = lagKnapp(felt, "btnFinnFag", true);
    btnFjernFag = lagKnapp(felt, "btnFjernFag", true);
    dcbGruppeTrinn = lag<DbComboBox>(felt, "dcbGruppeTrinn");
    for (int t = 0; t <= 10; ++t)
        dcbGruppeTrinn->addValue(QString::number(t), t);
    dcbGruppeTrinn->bind(&sqlGruppe, QStringLiteral("Klassetrinn"));
    dcbGruppeTrinn->setProperty("Tag", 37);

    auto* g = new QGridLayout(felt);
    g->addWidget(lagEtikett(felt, "lblGruppeNavn"), 0, 0);
    g->addWidget(dtxtGruppeNavn, 0, 1, 1, 4);
    g->addWidget(lagEtikett(felt, "lblGruppeMerknad"), 1, 0);
    g->addWidget(memGruppeMerknad, 1, 1, 1, 4);
    g->addWidget(chkGruppeTilLMS, 2, 1, 1, 4);
    g->addWidget(lagEtikett(felt, "lblGruppeFagkode"), 3, 0);
    g->addWidget(fagkode, 3, 1);
    g->addWidget(fagnavn, 3, 2);
    g->addWidget(btnFinnFag, 3, 3);
    g->addWidget(btnFjernFag, 3, 4);
    g->addWidget(lagEtikett(felt, "lblGruppeArstrinn"), 4, 0);
    g->addWidget(dcbGruppeTrinn, 4, 1);
    g->addWidget(lagEtikett(felt, "lblGruppeIkkeObligatorisk"), 4, 2);
    g->addWidget(blaaMerknad(felt), 5, 1, 1, 4);
    g->setColumnStretch(2, 1);

    QVBoxLayout* lh = lodrett(hoyre);
    lh->addWidget(felt);
    lh->addWidget(byggMedlemmer(), 1);
    return hoyre;
}

void TSideGrupper::koble() {
    // Connects a signal to a method without parameters and runs the method through trygt. The
    // inner lambda takes no arguments, so Qt drops those of the signal, such as the index from
    // activated or the checked flag from clicked.
    const auto nar = [this](auto* avsender, auto signal, void (TSideGrupper::*gjor)()) {
        connect(avsender, signal, this, [this, gjor] { trygt([this, gjor] { (this->*gjor)(); }); });
    };
    // The activated signal is sent when the user picks an entry, even the same one again, but not
    // when code calls setCurrentIndex. Refilling the class list therefore doesn't start another
    // reload from here.
    nar(cbGruppeKlasse, &QComboBox::activated, &TSideGrupper::cbGruppeKlasseChange);
    nar(cbGruppeTrinn, &QComboBox::activated, &TSideGrupper::cbGruppeTrinnChange);
    nar(cbFilterGruppe, &QComboBox::activated, &TSideGrupper::cbFilterGruppeChange);
    nar(btnFinnFagFilter, &QPushButton::clicked, &TSideGrupper::btnFinnFagFilterClick);
    nar(K_NyGruppe, &QPushButton::clicked, &TSideGrupper::K_NyGruppeClick);
    nar(K_SlettGruppe, &QPushButton::clicked, &TSideGrupper::K_SlettGruppeClick);
    nar(btnFinnFag, &QPushButton::clicked, &TSideGrupper::btnFinnFagClick);
    nar(btnFjernFag, &QPushButton::clicked, &TSideGrupper::btnFjernFagClick);
    connect(DBG_GruppeListeView, &GridView::cellClicked, this,
            [this] { trygt([this] { gruppeValgt(); }); });
}

// ---- Captions and read-only ---------------------------------------------------------------------

void TSideGrupper::SettSprak(Malform malform) {
    // Kept because SettSkoletype has to apply the captions again without being told the language.
    m_malform = malform;
    brukTekster(this, kTekster, malform, ramme().Skoletypevariant());
}

void TSideGrupper::SettSkoletype(bool, bool) {
    // Both arguments are ignored: the variant is asked of the frame, so the frame must already
    // know the new school type when this is called.
    brukTekster(this, kTekster, m_malform, ramme().Skoletypevariant());
}

void TSideGrupper::SettLesemodus(bool skrivebeskyttet) {
    // The flag is kept besides disabling the buttons, because the handlers for new, delete and
    // subject code test it themselves before they write.
    m_skrivebeskyttet = skrivebeskyttet;
    byttLesemodus(sqlGruppe, skrivebeskyttet);
    byttLesemodus(sqlLererGruppe, skrivebeskyttet);
    for (Dataset* ds : {&memElevGruppe, &memForesattGruppe})
        ds->setReadOnly(skrivebeskyttet);
    DBG_LererGruppeView->setEditable(!skrivebeskyttet);
    // btnFinnFagFilter is left out on purpose of the list: it changes what is shown and writes
    // nothing, so it stays usable in read-only mode.
    for (QPushButton* b :
         {K_NyGruppe, K_SlettGruppe, btnFinnFag, btnFjernFag, K_NyElevGruppe, K_SlettElevGruppe,
          K_SlettForesattGruppe, K_NyLererGruppe, K_SlettLererGruppe})
        b->setEnabled(!skrivebeskyttet);
}

// ---- Show ---------------------------------------------------------------------------------------

void TSideGrupper::Vis() {
    {
        // Going back to the first sub-page would otherwise send currentChanged to whoever listens,
        // before the lists are reloaded. The block ends the silence before the loading below.
        const QSignalBlocker stille(siderMedlemmer);
        siderMedlemmer->setCurrentIndex(0);
    }
    if (!DM_Skjema)
        return;
    const BusyCursor venter;
    // The order matters: the group query reads the class chosen in the list filled first, the
    // fields are enabled by the result of that query, and the members belong to the group that is
    // current after it.
    FyllCbGruppeKlasse();
    SettFilterGruppe();
    VisGruppeFelt();
    LastMedlemmer();
}

void TSideGrupper::hideEvent(QHideEvent* hendelse) {
    trygt([this] { LagreEndringer(); });
    TGrunnlagSide::hideEvent(hendelse);
}

void TSideGrupper::LagreEndringer() {
    // The group is stored before its member lists. Closed datasets are skipped, so this can run
    // before the page has loaded anything. If one post() throws, the datasets after it are not
    // stored in this call.
    for (Dataset* ds : {&sqlGruppe, &memElevGruppe, &memForesattGruppe, &sqlLererGruppe})
        if (ds->isOpen())
            ds->post();
}

// ---- The group list -----------------------------------------------------------------------------

void TSideGrupper::FyllCbGruppeKlasse() {
    if (!DM_Skjema)
        return;
    // Both choices are read before the list is cleared, since clear() loses the chosen class.
    const QVariant trinn = cbGruppeTrinn->currentData();
    const QVariant valgt = cbGruppeKlasse->currentData();
    // The values go by position: school, year and then the level, which is added under the same
    // test that picks the SQL text. Changing one without the other makes the number of values
    // wrong.
    QVariantList verdier{BrukerTilgang.SkoleId, AktivtSkoleAr};
    if (trinn.isValid())
        verdier << trinn;
    QSqlQuery q = DM_Skjema->dbData.exec(Gruppedata::klasserSql(trinn.isValid()), verdier);
    // Clearing and refilling moves the current index several times; listeners should not see those
    // steps.
    const QSignalBlocker stille(cbGruppeKlasse);
    cbGruppeKlasse->clear();
    cbGruppeKlasse->addItem(kAlle);
    while (q.next())
        cbGruppeKlasse->addItem(q.value(1).toString(), q.value(0).toInt());
    // Finds the earlier class again by its id, not by its position. If class id 12 was chosen and
    // the new level has no such class, findData gives -1 and index 0, "<alle>", is chosen. The
    // same happens when "<alle>" was chosen before.
    const int igjen = valgt.isValid() ? cbGruppeKlasse->findData(valgt) : -1;
    cbGruppeKlasse->setCurrentIndex(igjen < 0 ? 0 : igjen);
}

TSideGrupper::Visning TSideGrupper::visning() const {
    const int i = cbFilterGruppe->currentIndex();
    // A combo box without a current entry has index -1, which is no Visning; it counts as showing
    // all groups.
    return i < 0 ? AlleGrupper : Visning(i);
}

QString TSideGrupper::fagFilter() const {
    const QString t = txtGruppeFag->text().trimmed();
    // An empty string stands for no subject filter.
    return t == kAlle ? QString() : t;
}

void TSideGrupper::SettFilterGruppe() {
    if (!DM_Skjema)
        return;
    // A pending edit is stored first, because the dataset is closed below and the new filter may
    // not list the edited group any more.
    if (sqlGruppe.isOpen())
        sqlGruppe.post();
    QVariantList verdier;
    // gruppeSql returns the text and fills `verdier` with the values for it, so the two must be
    // handed to setSql together.
    const QString sql =
        Gruppedata::gruppeSql({AktivtSkoleAr, BrukerTilgang.SkoleId, cbGruppeKlasse->currentData(),
                               cbGruppeTrinn->currentData(), visning(), fagFilter()},
                              verdier);
    // Read before close(), while there still is a current row; gjenapne uses it to find the group
    // again. The current group may still be another one afterwards, so callers go on with
    // VisGruppeFelt and LastMedlemmer.
    const QVariant id = gjeldendeId(sqlGruppe);
    sqlGruppe.close();
    sqlGruppe.setSql(sql, verdier);
    gjenapne(sqlGruppe, id);
    DBG_GruppeListeView->setToolTip(QStringLiteral("SkoleAr: ") + AktivtSkoleAr);
}

int TSideGrupper::gruppeId() const {
    // An id that is not valid becomes 0 here, as QVariant::toInt gives 0 for it.
    return gjeldendeId(sqlGruppe).toInt();
}

void TSideGrupper::VisGruppeFelt() {
    const bool grupper = sqlGruppe.isOpen() && !sqlGruppe.isEmpty();
    dtxtGruppeNavn->setEnabled(grupper);
    memGruppeMerknad->setEnabled(grupper);
}

void TSideGrupper::gruppeValgt() {
    LastMedlemmer();
}

void TSideGrupper::cbGruppeKlasseChange() {
    // The common end of each filter change, also called by the level, kind and subject handlers.
    // The groups are read first, since the field state and the member lists depend on the row that
    // is current afterwards.
    SettFilterGruppe();
    VisGruppeFelt();
    LastMedlemmer();
}

void TSideGrupper::cbGruppeTrinnChange() {
    // The classes are limited to the level, so they are refilled before the groups are read. A
    // class that isn't in the new list falls back to "<alle>", and the group query must see that
    // choice and not the old one.
    FyllCbGruppeKlasse();
    cbGruppeKlasseChange();
}

void TSideGrupper::cbFilterGruppeChange() {
    // A subject code picked under one kind may not fit the next, so each change of kind starts
    // without a subject filter. This has to happen before the reload below, which reads the text
    // through fagFilter.
    txtGruppeFag->setText(kAlle);
    pFilterFaggrupper->setEnabled(visning() >= AlleFaggrupper);
    cbGruppeKlasseChange();
}

// ---- Subject codes ------------------------------------------------------------------------------

void TSideGrupper::btnFinnFagFilterClick() {
    // The two flags narrow the lookup to the kind being viewed: the first is true for KunValgfag,
    // the second for KunSprakTilvalg, and in the other views both are false.
    const std::optional<TFagkodeInfo> fag =
        TFRM_OppslagFagkode::Velg(visning() == KunValgfag, visning() == KunSprakTilvalg);
    // Closing the lookup without a choice removes the subject filter instead of keeping the old
    // one, and the list is reloaded in both cases.
    txtGruppeFag->setText(fag ? fag->Fagkode : kAlle);
    cbGruppeKlasseChange();
}

void TSideGrupper::btnFinnFagClick() {
    if (m_skrivebeskyttet || !sqlGruppe.isOpen() || sqlGruppe.isEmpty())
        return;
    const int trinn = sqlGruppe.asInt(QStringLiteral("Klassetrinn"));
    // The lookup also gets the group's own level: 8 is passed as 8, while 0 or a negative value is
    // passed as 0.
    const std::optional<TFagkodeInfo> fag = TFRM_OppslagFagkode::Velg(
        visning() == KunValgfag, visning() == KunSprakTilvalg, trinn > 0 ? trinn : 0);
    // Without a choice the group keeps its subject, unlike the filter lookup above, where this
    // clears the filter.
    if (!fag)
        return;
    // Code and name are both set before the one post(), so they are stored together. The group's
    // level stays as it is; K_NyGruppeClick, by contrast, takes it from the subject.
    sqlGruppe.setValue(QStringLiteral("Fagkode"), fag->Fagkode);
    sqlGruppe.setValue(QStringLiteral("Fagnavn"), fag->Fagnavn);
    sqlGruppe.post();
}

void TSideGrupper::btnFjernFagClick() {
    if (m_skrivebeskyttet || !sqlGruppe.isOpen() || sqlGruppe.isEmpty())
        return;
    // Clears the pair in one post(). Level and export mark are left alone, though the group then
    // no longer counts as a subject group in the export, as the blue note on the page says.
    sqlGruppe.setValue(QStringLiteral("Fagkode"), QString());
    sqlGruppe.setValue(QStringLiteral("Fagnavn"), QString());
    sqlGruppe.post();
}

// ---- New and delete -----------------------------------------------------------------------------

void TSideGrupper::K_NyGruppeClick() {
    if (m_skrivebeskyttet || !sqlGruppe.isOpen())
        return;
    const Visning v = visning();
    const bool faggruppe = v >= AlleFaggrupper;
    std::optional<TFagkodeInfo> fag;
    if (faggruppe) {
        // The subject is asked for before the dataset is touched, so giving up here leaves no
        // half-made row behind. In a subject group view a group can't be created without one.
        fag = TFRM_OppslagFagkode::Velg(v == KunValgfag, v == KunSprakTilvalg);
        if (!fag) {
            VisMeldingBoks(QStringLiteral("Faggrupper må knyttes til fagkode."), ProgNavn, mbInfo);
            return;
        }
    }
    // Stores what is pending on the current group before insert() moves on to the new row.
    sqlGruppe.post();
    sqlGruppe.insert();
    // Year and school are the same values SettFilterGruppe filters by; without them the new group
    // would not be found at the next reload.
    sqlGruppe.setValue(QStringLiteral("SkoleAr"), AktivtSkoleAr);
    sqlGruppe.setValue(QStringLiteral("Navn"), QStringLiteral("<Ny>"));
    sqlGruppe.setValue(QStringLiteral("SkoleId"), BrukerTilgang.SkoleId);
    // A group made in a subject group view starts with the export mark set, other groups without
    // it. The user can change it afterwards in chkGruppeTilLMS.
    sqlGruppe.setValue(QStringLiteral("TilLMS"), faggruppe);
    if (fag) {
        sqlGruppe.setValue(QStringLiteral("Fagkode"), fag->Fagkode);
        sqlGruppe.setValue(QStringLiteral("Fagnavn"), fag->Fagnavn);
        sqlGruppe.setValue(QStringLiteral("Klassetrinn"), fag->Trinn);
    }
    try {
        sqlGruppe.post();
    } catch (...) {
        // If the row can't be stored, it is taken out of the dataset again so that it doesn't
        // remain as a pending edit, and the error goes on to the caller.
        sqlGruppe.cancel();
        throw;
    }
    // The new row is now current, so the member lists must leave the previous group.
    LastMedlemmer();
    // Has to come before setFocus: if this is the first group in the list, the name field was
    // disabled until now, and a disabled widget can't take the focus.
    VisGruppeFelt();
    dtxtGruppeNavn->setFocus();
    // With "<Ny>" selected, the first key typed replaces the placeholder name.
    dtxtGruppeNavn->selectAll();
}

// The members the lists do not show (pupil years that have ended, guardians that are gone) go
// with the group, so that no member row is left without its group.
void TSideGrupper::K_SlettGruppeClick() {
    if (m_skrivebeskyttet || !sqlGruppe.isOpen() || sqlGruppe.isEmpty())
        return;
    // Pending member edits are stored as well as the group, so that the database holds them when
    // it is checked for persons, and so that nothing is left to post on a group that is about to
    // go.
    LagreEndringer();
    const QVariant id = sqlGruppe.value(QStringLiteral("Id"));
    bool slettet = false;
    // The answer comes out through the captured `slettet`: false means that the group was kept
    // because persons are registered in it. storedValues() sends the row's stored column values
    // along with the id.
    sqlGruppe.refreshOnConflict([&] {
        slettet = Gruppedata::slettTomGruppe(*sqlGruppe.database(), id, sqlGruppe.storedValues());
    });
    if (!slettet) {
        VisMeldingBoks(iMalform(GjeldendeMalform(),
                                "Du kan ikke slette gruppen så lenge\ndet er registrert personer "
                                "på den.",
                                "Du kan ikkje slette gruppa så lenge\ndet er registrert personar "
                                "på ho."),
                       ProgNavn, mbAdvarsel);
        return;
    }
    // Reads the list anew instead of removing the row locally. The deleted id is no longer found
    // there, so another group, or none, becomes current, and the fields and member lists have to
    // follow.
    SettFilterGruppe();
    VisGruppeFelt();
    LastMedlemmer();
}
