/*
 * Builds and runs the guardians page: a filter panel over a list of guardians, the pupils of the
 * chosen one, and a panel of edits bound to the same row. The filter widgets are read into an SQL
 * query, RefreshForesatte loads it into sqlVelgForesatte, and the grid and edits work on that
 * dataset, while sqlForesattElev follows its current row. Pending edits are posted before a
 * reload, a bulk update or a close, so that these never work past an unsaved row. Each row also
 * gets an export mark worked out from birth date, personal number and internal id, and the
 * personal number edit is coloured by the same check.
 */
#include "admin/grunnlagsdata/SideForesatte.h"

#include "admin/FRMGrunnlagsdata.h"
#include "admin/grunnlagsdata/Felles.h"
#include "admin/grunnlagsdata/Foresattdata.h"
#include "admin/grunnlagsdata/SideGrupper.h"
#include "admin/grunnlagsdata/Sokefelt.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Epostadresser.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/ForesattNavn.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

// Each row holds a widget's object name, then its Bokmål and Nynorsk caption. Grid columns are
// named as the grid, a dot and the field. The names must match those given when the widgets are
// built below, so a renamed widget needs its row here changed too.
const CaptionTable kTekster{
    {"lblSokForesatt", "Søk:", "Søk:"},
    {"btnSokForesatte", "Søk", "Søk"},
    {"lblForesattSkolear", "Skoleår:", "Skoleår:"},
    {"lblForesattArstrinn", "Årstrinn:", "Årstrinn:"},
    {"lblForesattGruppe", "Gruppe:", "Gruppe:"},
    {"chkVisSluttede", "Vis foresatte til elever som har sluttet",
     "Vis føresette til elevar som har slutta"},
    {"chkUtenElever", "Vis foresatte uten elever", "Vis føresette uten elevar"},
    {"pnlHeaderForesatt", "Foresatte", "Føresette"},
    {"btnSlettForesatte", "Slett", "Slett"},
    {"DBG_ForesatteView.Etternavn", "Etternavn", "Etternamn"},
    {"DBG_ForesatteView.Fornavn", "Fornavn", "Fornamn"},
    {"DBG_ForesatteView.Dag", "Tlf, arb.", "Tlf, arb."},
    {"DBG_ForesatteView.Kveld", "Tlf, priv.", "Tlf, priv."},
    {"DBG_ForesatteView.Mobil", "Mobil", "Mobil"},
    {"DBG_ForesatteView.Eksport", "Eksport", "Eksport"},
    {"mnuLeggForesattGruppe", "Legg i gruppe ..", "Legg i gruppe .."},
    {"mnuForesattMultiselect", "Markere flere samtidig", "Markere fleire samtidig"},
    {"mnuKopierEpostadresser", "Kopier epostadresser", "Kopier epostadresser"},
    {"mnuSettInternIdMobil", "Sett internid = mobil", "Set internid = mobil"},
    {"pnlHeaderForesattElever", "Registrerte elever", "Registrerte elevar"},
    {"DBG_ForesattElevView.ElevensNavn", "Navn", "Namn"},
    {"DBG_ForesattElevView.KlasseNavn", "Klasse", "Klasse"},
    {"DBG_ForesattElevView.Skolear", "Skoleår", "Skoleår"},
    {"lblForesattFornavn", "Fornavn", "Fornamn"},
    {"lblForesattAdresse", "Adresse:", "Adresse:"},
    {"lblForesattFodt", "Født:", "Fødd:"},
    {"lblForesattPersnr", "Personnr.:", "Personnr.:"},
    {"lblForesattPostNr", "Postnr.:", "Postnr.:"},
    {"lblForesattTlfArb", "Tlf, Arbeid:", "Tlf, Arbeid:"},
    {"lblForesattMobil", "Mobil:", "Mobil:"},
    {"lblForesattTlfPriv", "Tlf, Privat:", "Tlf, Privat:"},
    {"btnDagKode", "Landskode", "Landskode"},
    {"btnMobilKode", "Landskode", "Landskode"},
    {"btnKveldKode", "Landskode", "Landskode"},
    {"lblForesattEpost", "E-post:", "E-post:"},
    {"lblForesattAbbNr", "Ab.Nr.:", "Ab.Nr.:"},
    {"lblForesattKundeNr", "Kundenr.:", "Kundenr.:"},
    {"lblForesattMerk", "Merk.:", "Merk.:"},
    {"lblForesattInternId", "Intern ID:", "Intern ID:"},
    {"lblParorende", "Pårørende:", "Pårørande:"},
};

// The group modes of the filter, by index.
const char* const kGruppevalgBm[] = {"<Alle>", "Foresatte i gruppe", "Foresatte med elev i gruppe",
                                     "Både foresatt og elev i gruppe"};
// Must keep the same length and order as the Bokmål list, since settGruppevalg picks the text by
// row index from either one.
const char* const kGruppevalgNn[] = {"<Alle>", "Føresette i gruppe", "Føresette med elev i gruppe",
                                     "Både føresett og elev i gruppe"};

// Gives the date part of a national identity number: 5 March 1987 becomes "050387". A null or
// invalid date gives an empty string, so a number put together from it is then too short.
QString ddmmyy(const QVariant& dato) {
    const QDate d = dato.toDate();
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QString();
}

} // namespace

// ---- Building -----------------------------------------------------------------------------------

TSideForesatte::TSideForesatte(TFRM_Grunnlagsdata& ramme)
    : TGrunnlagSide(ramme, "SideForesatte", 0) {
    // The builders set the widget pointers and m_felt, which koble uses without checking, so koble
    // must come after all of them. The captions come last, when the named widgets exist.
    byggDatasett();
    QWidget* filter = byggFilter();
    QWidget* liste = byggListe();
    QWidget* felt = byggFelt();
    auto* venstre = lag<QWidget>(this, "pnlForesattListe");
    QVBoxLayout* lv = lodrett(venstre);
    lv->addWidget(filter);
    lv->addWidget(liste, 1);
    QHBoxLayout* l = vannrett(this);
    l->addWidget(venstre, 3);
    l->addWidget(felt, 2);
    koble();
    // Built with the Bokmål captions; the frame passes on any other written form.
    brukTekster(this, kTekster, Malform::Bokmal);
}

// Without DM_Skjema both datasets get a null database and the Poststed lookup is left out.
// RefreshForesatte checks the same pointer and then loads nothing.
void TSideForesatte::byggDatasett() {
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    sqlVelgForesatte.setDatabase(db);
    sqlForesattElev.setDatabase(db);
    // Eksport is worked out per row and not stored; the grid's colour rules below read it like any
    // other field.
    sqlVelgForesatte.addCalculatedField(QStringLiteral("Eksport"), &TSideForesatte::Eksport);
    if (DM_Skjema)
        sqlVelgForesatte.addLookupField(QStringLiteral("Poststed"), QStringLiteral("PostNr"),
                                        &DM_Skjema->sqlPoststed, QStringLiteral("Postnr"),
                                        QStringLiteral("Poststed"));
    sqlVelgForesatte.setSetTextHook(QStringLiteral("Født"), SettDatoTekst);
    // A refused address stays typed in its edit, and holds the row, until it is mended.
    sqlVelgForesatte.setValidateHook(QStringLiteral("Epost"), EpostGodtas);
    // Hooked to the dataset and not to a button, so the name is brought up to date whichever way
    // the row is posted: from the fields, on refresh or on closing.
    sqlVelgForesatte.setBeforePost([](Dataset& ds) { OppdaterForesattNavn(ds); });
    // The four zeros hold the places of the four values that the master function supplies: the
    // school id, then the guardian's id three times. Number and order must follow the placeholders
    // in the SQL.
    sqlForesattElev.setSql(Foresattdata::foresattElevSql(), {0, 0, 0, 0});
    sqlForesattElev.setMaster(&sqlVelgForesatte, [](const Dataset& f) {
        // An empty guardian list asks with id 0 instead of reading a field from a row that isn't
        // there.
        const QVariant id = f.isEmpty() ? QVariant(0) : f.value(QStringLiteral("Id"));
        return QVariantList{BrukerTilgang.SkoleId, id, id, id};
    });
}

QWidget* TSideForesatte::byggFilter() {
    auto* sok = lag<QWidget>(this, "pnlSokForesatt");
    txtSokForesatt = lag<QLineEdit>(sok, "txtSokForesatt");
    btnSokForesatte = lagKnapp(sok, "btnSokForesatte", true);
    CB_ForesattSkolear = lag<QComboBox>(sok, "CB_ForesattSkolear");
    CB_ForesattSkolear->setProperty("Tag", 112);
    CB_ForesattArstrinn = lag<QComboBox>(sok, "CB_ForesattArstrinn");
    CB_ForesattArstrinn->setProperty("Tag", 113);
    cb_ForesattGruppeValg = lag<QComboBox>(sok, "cb_ForesattGruppeValg");
    cb_ForesattGruppeValg->setProperty("Tag", 112);
    // foresattSql casts the row index straight to a Gruppemodus, so the order of these texts has
    // to follow that enum, with row 0 as no group filter.
    for (const char* t : kGruppevalgBm)
        cb_ForesattGruppeValg->addItem(QString::fromUtf8(t));
    cb_ForesattGruppeValg->setCurrentIndex(0);
    // The groups themselves (item data: the group's id) are filled by the groups page.
    CB_ForesattGruppe = lag<QComboBox>(sok, "CB_ForesattGruppe");
    CB_ForesattGruppe->setProperty("Tag", 112);
    // This row is added without item data, so currentData() is an invalid QVariant while all
    // groups are chosen.
    CB_ForesattGruppe->addItem(alleTekst());
    chkVisSluttede = lag<QCheckBox>(sok, "chkVisSluttede");
    chkUtenElever = lag<QCheckBox>(sok, "chkUtenElever");

    // The panel has four columns: the search box spans two of them and each check box the full
    // width. Only the two middle columns take up extra width.
    auto* g = new QGridLayout(sok);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(lagEtikett(sok, "lblSokForesatt"), 0, 0);
    g->addWidget(txtSokForesatt, 0, 1, 1, 2);
    g->addWidget(btnSokForesatte, 0, 3);
    g->addWidget(lagEtikett(sok, "lblForesattSkolear"), 1, 0);
    g->addWidget(CB_ForesattSkolear, 1, 1);
    g->addWidget(lagEtikett(sok, "lblForesattArstrinn"), 1, 2);
    g->addWidget(CB_ForesattArstrinn, 1, 3);
    g->addWidget(lagEtikett(sok, "lblForesattGruppe"), 2, 0);
    g->addWidget(cb_ForesattGruppeValg, 2, 1);
    g->addWidget(CB_ForesattGruppe, 2, 2, 1, 2);
    g->addWidget(chkVisSluttede, 3, 0, 1, 4);
    g->addWidget(chkUtenElever, 4, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    return sok;
}

QWidget* TSideForesatte::byggListe() {
    auto* liste = lag<QWidget>(this, "pnlForesatte");
    pnlHeaderForesatt = lagOverskrift(liste, "pnlHeaderForesatt");
    btnSlettForesatte = lagKnapp(liste, "btnSlettForesatte", true);
    DBG_ForesatteView =
        lagTabell(liste, "DBG_ForesatteView", &sqlVelgForesatte,
                  {skjultKolonne("Id"), kolonne("Etternavn"), kolonne("Fornavn"), kolonne("Dag"),
                   kolonne("Kveld"), kolonne("Mobil"), lesbarKolonne("Eksport")},
                  1052);
    SettNorskSortering(DBG_ForesatteView);
    // A row counts as marked when its Eksport text isn't empty. The style rules call this with a
    // row number, so it must read that row by valueAt and not the dataset's current row.
    const auto merket = [](const Dataset& ds, int rad, const QString&) {
        return !ds.valueAt(rad, QStringLiteral("Eksport")).toString().isEmpty();
    };
    GridCellStyle lime;
    lime.background = QColor(0, 255, 0);
    DBG_ForesatteView->addStyleRule(QStringLiteral("Eksport"), merket, lime);
    GridCellStyle feil;
    feil.background = FargeFeil;
    // The exact opposite of the first rule, built on the same test, so every row gets one of the
    // two colours and never both.
    DBG_ForesatteView->addStyleRule(
        QStringLiteral("Eksport"),
        [merket](const Dataset& ds, int rad, const QString& f) { return !merket(ds, rad, f); },
        feil);

    auto* popForesatte = lag<QMenu>(DBG_ForesatteView, "popForesatte");
    // Filled by the groups page when the menu opens.
    auto* leggIGruppe = lag<QMenu>(popForesatte, "mnuLeggForesattGruppe");
    popForesatte->addMenu(leggIGruppe);
    mnuForesattMultiselect = navngi(new QAction(popForesatte), "mnuForesattMultiselect");
    popForesatte->addAction(mnuForesattMultiselect);
    mnuForesattMultiselect->setCheckable(true);
    mnuForesattMultiselect->setShortcut(Qt::Key_F2);
    mnuKopierEpostadresser = navngi(new QAction(popForesatte), "mnuKopierEpostadresser");
    mnuSettInternIdMobil = navngi(new QAction(popForesatte), "mnuSettInternIdMobil");
    popForesatte->addActions({mnuKopierEpostadresser, mnuSettInternIdMobil});
    DBG_ForesatteView->setPopupMenu(popForesatte);
    // The check mark is read back from the grid each time the menu opens, as the grid's own
    // multi-select state is what counts. The groups page is also looked up only at this point, so
    // it need not exist while this page is being built.
    connect(popForesatte, &QMenu::aboutToShow, this, [this, leggIGruppe] {
        mnuForesattMultiselect->setChecked(DBG_ForesatteView->isMultiSelect());
        trygt([&] {
            ramme().grupper->FyllLeggIGruppe(leggIGruppe, TSideGrupper::Foresatte,
                                             DBG_ForesatteView);
        });
    });

    DBG_ForesattElevView =
        lagTabell(liste, "DBG_ForesattElevView", &sqlForesattElev,
                  {kolonne("ElevensNavn"), kolonne("KlasseNavn"), kolonne("Skolear")}, 0);
    // The pupils are shown for information only; the rows change when another guardian becomes
    // current.
    DBG_ForesattElevView->setEditable(false);

    auto* topp = new QHBoxLayout;
    topp->addWidget(pnlHeaderForesatt, 1);
    topp->addWidget(btnSlettForesatte);
    QVBoxLayout* l = lodrett(liste);
    l->setContentsMargins(0, 0, 0, 0);
    l->addLayout(topp);
    l->addWidget(DBG_ForesatteView, 2);
    l->addWidget(lagOverskrift(liste, "pnlHeaderForesattElever"));
    l->addWidget(DBG_ForesattElevView, 1);
    return liste;
}

// The guardian's fields share one panel: Enter and the arrows move between them.
QWidget* TSideForesatte::byggFelt() {
    m_felt = lag<QWidget>(this, "pnlForesattFelt");
    auto* g = new QGridLayout(m_felt);
    Dataset* ds = &sqlVelgForesatte;
    int r = 0;
    // Makes an edit with the given object name and binds it to a field of the current guardian.
    // The object name matters, as captions and findChild go by it.
    const auto edit = [&](const char* navn, const char* felt) {
        auto* e = lag<DbEdit>(m_felt, navn);
        e->bind(ds, QString::fromUtf8(felt));
        return e;
    };
    const auto memo = [&](const char* navn, const char* felt) {
        auto* m = lag<DbMemo>(m_felt, navn);
        m->bind(ds, QString::fromUtf8(felt));
        m->setMaximumHeight(60);
        return m;
    };
    // Adds one line to the grid: the label in column 0 and the widgets from column 1. A single
    // widget spans columns 1 to 3, as the address does; with several, each takes one column, as
    // for a phone: code in 1, button in 2, number in 3. Then r moves on to the next free line.
    const auto rad = [&](QWidget* etikett_, std::initializer_list<QWidget*> w) {
        g->addWidget(etikett_, r, 0);
        int k = 1;
        for (QWidget* x : w)
            g->addWidget(x, r, k++, 1, w.size() == 1 ? 3 : 1);
        ++r;
    };
    // The country code can't be typed: its edit is read-only, and the button returned here is
    // connected in koble to open the lookup for the same code field.
    const auto telefon = [&](const char* lbl, const char* kode, const char* kodeFelt,
                             const char* knappNavn, const char* nr, const char* nrFelt) {
        DbEdit* k = edit(kode, kodeFelt);
        k->link().setForcedReadOnly(true);
        k->setMaximumWidth(60);
        QPushButton* b = lagKnapp(m_felt, knappNavn, true);
        rad(lagEtikett(m_felt, lbl), {k, b, edit(nr, nrFelt)});
        return b;
    };
    rad(lagEtikett(m_felt, "lblForesattFornavn"),
        {edit("dtxtForesatteFornavn", "Fornavn"), edit("dtxtForesatteEtternavn", "Etternavn")});
    rad(lagEtikett(m_felt, "lblForesattAdresse"), {memo("dtxtForesatteAdresse", "Adresse")});
    auto* fodt = lag<DbDateEdit>(m_felt, "dtxtForesatteFodt");
    fodt->bind(ds, QStringLiteral("Født"));
    rad(lagEtikett(m_felt, "lblForesattFodt"), {fodt});
    dtxtForesattePersnr = edit("dtxtForesattePersnr", "PersonNr");
    rad(lagEtikett(m_felt, "lblForesattPersnr"), {dtxtForesattePersnr});
    // Poststed is looked up from PostNr and not a value of its own, so the edit is locked and the
    // place is changed through the postal code.
    DbEdit* sted = edit("dtxtForesattePoststed", "Poststed");
    sted->link().setForcedReadOnly(true);
    rad(lagEtikett(m_felt, "lblForesattPostNr"), {edit("dtxtForesattePostNr", "PostNr"), sted});
    btnDagKode = telefon("lblForesattTlfArb", "dtxtDagKode", "DagKode", "btnDagKode",
                         "dtxtForesatteTlfArb", "Dag");
    btnMobilKode = telefon("lblForesattMobil", "dtxtMobilKode", "MobilKode", "btnMobilKode",
                           "dtxtForesatteMobil", "Mobil");
    btnKveldKode = telefon("lblForesattTlfPriv", "dtxtKveldKode", "KveldKode", "btnKveldKode",
                           "dtxtForesatteTlfPriv", "Kveld");
    dtxtForesatteEpost = edit("dtxtForesatteEpost", "Epost");
    rad(lagEtikett(m_felt, "lblForesattEpost"), {dtxtForesatteEpost});
    rad(lagEtikett(m_felt, "lblForesattAbbNr"),
        {edit("dtxtForesatteAbbNr", "AbbNr"), lagEtikett(m_felt, "lblForesattKundeNr"),
         edit("dtxtForesatteKundeNr", "KundeNr")});
    rad(lagEtikett(m_felt, "lblForesattMerk"), {memo("dtxtForesatteMerk", "Notat")});
    rad(lagEtikett(m_felt, "lblForesattInternId"), {edit("dtxtForesatteInternId", "InternId")});
    // The next of kin are kept, but not shown on this page.
    QLabel* parorende = lagEtikett(m_felt, "lblParorende");
    rad(parorende,
        {edit("dtxtParorendeNavn", "PaarorendeNavn"), edit("dtxtParorendeTlf", "PaarorendeTlf1"),
         edit("dtxtParorendeEpost", "PaarorendeEpost")});
    // The edits stay bound to their fields while hidden. The names here must match those given
    // just above, since findChild returns null for an unknown name and hide() would then be called
    // on a null pointer.
    for (const char* skjul :
         {"lblParorende", "dtxtParorendeNavn", "dtxtParorendeTlf", "dtxtParorendeEpost"})
        m_felt->findChild<QWidget*>(QString::fromUtf8(skjul))->hide();
    // After thirteen lines, 0 to 12, r is 13, an empty line below the last one. It takes all spare
    // height and keeps the fields packed at the top.
    g->setRowStretch(r, 1);
    g->setColumnStretch(3, 1);
    return m_felt;
}

void TSideForesatte::koble() {
    const auto friskOpp = [this] { trygt([this] { RefreshForesatte(); }); };
    connect(btnSokForesatte, &QPushButton::clicked, this, friskOpp);
    // Qt sends activated only when the user makes a choice, not when code changes the index.
    // RefreshForesatte can therefore refill these boxes without starting itself again;
    // currentIndexChanged would not give that.
    for (QComboBox* c : {CB_ForesattSkolear, CB_ForesattArstrinn, CB_ForesattGruppe})
        connect(c, &QComboBox::activated, this, friskOpp);
    for (QCheckBox* c : {chkVisSluttede, chkUtenElever})
        connect(c, &QCheckBox::clicked, this, friskOpp);
    connect(btnSlettForesatte, &QPushButton::clicked, this,
            [this] { trygt([this] { btnSlettForesatteClick(); }); });
    // Flips the mode from the grid's own state and not from the action's check mark, so the two
    // can't drift into opposite states.
    connect(mnuForesattMultiselect, &QAction::triggered, this,
            [this] { DBG_ForesatteView->setMultiSelect(!DBG_ForesatteView->isMultiSelect()); });
    connect(mnuKopierEpostadresser, &QAction::triggered, this,
            [this] { trygt([this] { mnuKopierEpostadresserClick(); }); });
    connect(mnuSettInternIdMobil, &QAction::triggered, this,
            [this] { trygt([this] { mnuSettInternIdMobilClick(); }); });
    // Pairs each button with the code field it fills. The handlers keep their own copy of the
    // field name, as this array is gone when koble returns.
    const std::pair<QPushButton*, const char*> koder[] = {
        {btnDagKode, "DagKode"}, {btnMobilKode, "MobilKode"}, {btnKveldKode, "KveldKode"}};
    for (const auto& [b, felt] : koder)
        connect(b, &QPushButton::clicked, this,
                [this, felt = QString::fromUtf8(felt)] { trygt([&] { Landskode(felt); }); });
    // Only digits and the separators a personal number may be typed with.
    dtxtForesattePersnr->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9,.]*")), dtxtForesattePersnr));
    // Another guardian means another birth date and personal number, so the colour of the edit
    // must be worked out anew.
    connect(&sqlVelgForesatte, &Dataset::currentRowChanged, this, [this] { ForesatteFeltExit(); });
    // The pair's other half stored, however it came there.
    connect(&sqlVelgForesatte, &Dataset::valueChanged, this, [this](const QString& felt) {
        if (felt.compare(QStringLiteral("Født"), Qt::CaseInsensitive) == 0)
            ForesatteFeltExit();
    });
    // The signal comes for focus changes in the whole application, so it is acted on only when
    // focus leaves a widget inside the field panel. The widget left can be null, when nothing had
    // focus before.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* fra, QWidget*) {
        if (fra && m_felt->isAncestorOf(fra))
            ForesatteFeltExit();
    });
}

// ---- Captions and read-only ---------------------------------------------------------------------

void TSideForesatte::SettSprak(Malform malform) {
    // Must be stored first, since settGruppevalg reads it, both here and on each later refresh.
    // The group modes are rows in a combo box and not in kTekster, so they need their own step.
    m_malform = malform;
    brukTekster(this, kTekster, malform);
    settGruppevalg();
}

// Replaces the texts in place instead of refilling the box, so the chosen mode keeps its index.
void TSideForesatte::settGruppevalg() {
    const auto& tekster = m_malform == Malform::Nynorsk ? kGruppevalgNn : kGruppevalgBm;
    for (int i = 0; i < cb_ForesattGruppeValg->count(); ++i)
        cb_ForesattGruppeValg->setItemText(i, QString::fromUtf8(tekster[i]));
}

// A DbError from the switch is logged and not passed on, so the buttons are still set to the asked
// mode. Copying addresses stays available, as it only reads.
void TSideForesatte::SettLesemodus(bool skrivebeskyttet) {
    try {
        byttLesemodus(sqlVelgForesatte, skrivebeskyttet);
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Foresatte: ") + e.detail(), 1);
    }
    for (QPushButton* b : {btnSlettForesatte, btnDagKode, btnMobilKode, btnKveldKode})
        b->setEnabled(!skrivebeskyttet);
    mnuSettInternIdMobil->setEnabled(!skrivebeskyttet);
}

// Tries to store a pending edit before the page is left. If the post fails, the error is shown and
// the row is still being edited, so the answer is false and the user can mend it.
bool TSideForesatte::KanLukkes() {
    if (sqlVelgForesatte.isEditing()) {
        try {
            sqlVelgForesatte.post();
        } catch (const DbError& e) {
            DataWidgets::reportError(e.message());
        }
    }
    return !sqlVelgForesatte.isEditing();
}

// ---- Loading ------------------------------------------------------------------------------------

void TSideForesatte::Vis() {
    // Enter in the search box searches; this filter must come before the frame's field moves.
    txtSokForesatt->removeEventFilter(this);
    // Qt calls the filter installed last first, so installing it anew at each showing puts it
    // ahead of filters added since.
    txtSokForesatt->installEventFilter(this);
    RefreshForesatte();
}

// Enter in the search box is used up here: returning true keeps it from the edit itself and from
// filters installed earlier. All else goes on to the base class.
bool TSideForesatte::eventFilter(QObject* objekt, QEvent* hendelse) {
    if (objekt == txtSokForesatt && hendelse->type() == QEvent::KeyPress &&
        tastkode(static_cast<QKeyEvent*>(hendelse)) == kTastEnter) {
        trygt([this] { RefreshForesatte(); });
        return true;
    }
    return TGrunnlagSide::eventFilter(objekt, hendelse);
}

void TSideForesatte::RefreshForesatte() {
    if (!DM_Skjema)
        return;
    const BusyCursor venter;
    // The order matters: the grades are filled for the chosen school year and the groups are
    // fetched by it, so the year comes first. The SQL is built only after all the boxes have
    // settled.
    fyllSkolear(CB_ForesattSkolear);
    fyllKlassetrinn(CB_ForesattArstrinn, CB_ForesattSkolear->currentText());
    settGruppevalg();
    fyllCB_ForesattGruppe();
    // The chosen group may have vanished when the box was refilled. A group mode means nothing
    // without a group, so it goes back to the first row.
    if (CB_ForesattGruppe->currentText() == alleTekst())
        cb_ForesattGruppeValg->setCurrentIndex(0);
    QVariantList verdier;
    const QString sql = foresattSql(verdier);
    // Stores a pending edit before the rows are dropped. If the post throws, the lines below don't
    // run, and the list stays open with the edit in place.
    if (sqlVelgForesatte.isOpen())
        sqlVelgForesatte.post();
    // Read before the close, while there still is a current row, so that gjenapne can be given the
    // guardian that was shown.
    const QVariant id = gjeldendeId(sqlVelgForesatte);
    sqlVelgForesatte.close();
    sqlVelgForesatte.setBaseTable(QStringLiteral("Foresatt"));
    sqlVelgForesatte.setSql(sql, verdier);
    gjenapne(sqlVelgForesatte, id);
    ForesatteFeltExit();
}

// "<Alle>" and the school's groups of the chosen school year (of every year for "<Alle>"); the
// group shown before stays chosen by its name (the last group of that name).
void TSideForesatte::fyllCB_ForesattGruppe() {
    // Taken before clear(), which would wipe it. The name is used and not the id, so a choice can
    // carry over to a group of the same name in another school year.
    const QString vist = CB_ForesattGruppe->currentText();
    const auto grupper =
        Foresattdata::grupper(DM_Skjema->dbData, BrukerTilgang.SkoleId, valgt(CB_ForesattSkolear));
    // clear(), the first addItem and setCurrentIndex all change the current row. The signals are
    // held back so that no listener sees the box half filled.
    const QSignalBlocker stille(CB_ForesattGruppe);
    CB_ForesattGruppe->clear();
    CB_ForesattGruppe->addItem(alleTekst());
    // Row 0 is the entry for all groups, and stays chosen if no group has the name shown before.
    int valgtRad = 0;
    for (const auto& [id, navn] : grupper) {
        CB_ForesattGruppe->addItem(navn, id);
        // The row just added is the last one: with "<Alle>", "Kor" and "Korps" in the box, count()
        // is 3 and "Korps" has index 2.
        if (navn == vist)
            valgtRad = CB_ForesattGruppe->count() - 1;
    }
    CB_ForesattGruppe->setCurrentIndex(valgtRad);
}

// The guardians of the school that the filters let through.
QString TSideForesatte::foresattSql(QVariantList& verdier) const {
    // Only gathers the choices; the query text is made in Foresattdata. The bound values come back
    // through verdier and belong to the returned SQL, so the two must be passed on together.
    Foresattdata::Foresattfilter filter;
    filter.skoleId = BrukerTilgang.SkoleId;
    filter.visSluttede = chkVisSluttede->isChecked();
    filter.utenElever = chkUtenElever->isChecked();
    filter.skoleAr = valgt(CB_ForesattSkolear);
    filter.trinn = valgt(CB_ForesattArstrinn);
    filter.sokeord = txtSokForesatt->text().trimmed();
    filter.gruppe = CB_ForesattGruppe->currentData();
    const int modus = cb_ForesattGruppeValg->currentIndex();
    // Index 2 becomes Gruppemodus(2). Index 0, and the -1 Qt gives when nothing is chosen, both
    // mean no group filter.
    filter.modus = modus > 0 ? Foresattdata::Gruppemodus(modus) : Foresattdata::Gruppemodus::Alle;
    return Foresattdata::foresattSql(filter, verdier);
}

// ---- The guardian's fields ----------------------------------------------------------------------

QString TSideForesatte::Eksport(const Dataset& ds, int rad) {
    // Joins birth date and personal number: 5 March 1987 and "12345" give "05038712345", which is
    // then checked as a whole. The row is marked "OK" if that check passes or an internal id is
    // filled in; either is enough. The row number is used throughout, as this runs for rows other
    // than the current one.
    const QString nummer = ddmmyy(ds.rawRowValue(rad, QStringLiteral("Født"))) +
                           ds.rawRowValue(rad, QStringLiteral("PersonNr")).toString();
    const bool internId = !ds.rawRowValue(rad, QStringLiteral("InternId")).toString().isEmpty();
    return SjekkFodselsnummer(nummer) || internId ? QStringLiteral("OK") : QString();
}

// Colours the personal number white or red, without stopping the row from being stored. The number
// is read from the edit, so it is judged as typed, but the birth date comes from the dataset and
// counts only once it has been set there. An empty number is accepted; a number with no open
// dataset is not.
void TSideForesatte::ForesatteFeltExit() {
    const QString nr = dtxtForesattePersnr->text();
    const bool gyldig =
        nr.isEmpty() ||
        (sqlVelgForesatte.isOpen() &&
         SjekkFodselsnummer(ddmmyy(sqlVelgForesatte.value(QStringLiteral("Født"))) + nr));
    QPalette p = dtxtForesattePersnr->palette();
    p.setColor(QPalette::Base, gyldig ? QColor(Qt::white) : QColor(Qt::red));
    dtxtForesattePersnr->setPalette(p);
}

void TSideForesatte::btnSlettForesatteClick() {
    if (!redigerbar() || !sqlVelgForesatte.isOpen())
        return;
    const QString sporsmal = QStringLiteral("Er du sikker på at du vil slette ") +
                             sqlVelgForesatte.text(QStringLiteral("Fornavn")) + u' ' +
                             sqlVelgForesatte.text(QStringLiteral("Etternavn")) + u'?';
    // The question comes first and the list is tested for rows after it, so a yes with an empty
    // list removes nothing.
    if (VisMeldingBoks(sporsmal, QStringLiteral("Slette valgt foresatt"), mbJaNei + mbSporsmal) ==
            mrYes &&
        !sqlVelgForesatte.isEmpty()) {
        // The pupils keep their links and the groups their rows, as before.
        if (sqlVelgForesatte.isEditing())
            sqlVelgForesatte.cancel();
        // An unfinished edit has been cancelled and not posted by now, so invalid input in the row
        // can't stand in the way of its deletion.
        sqlVelgForesatte.remove();
    }
    // Reached after a no as well, so the keyboard is back in the list whatever the answer.
    DBG_ForesatteView->setFocus();
}

// ---- Menu and buttons ---------------------------------------------------------------------------

void TSideForesatte::mnuKopierEpostadresserClick() {
    QString adresser;
    // Goes through all loaded rows, so the filter decides who is included and the selection in the
    // grid doesn't. Values without an @ are skipped. Each address is followed by a semicolon, the
    // last one too, and with no matches the clipboard is set to an empty text.
    for (int rad = 0; rad < sqlVelgForesatte.rowCount(); ++rad) {
        const QString epost = sqlVelgForesatte.valueAt(rad, QStringLiteral("Epost")).toString();
        if (epost.contains(u'@'))
            adresser += epost + u';';
    }
    QApplication::clipboard()->setText(adresser);
    VisMeldingBoks(QStringLiteral("Epostadresser kopiert til utklippstavla!"), ProgNavn, mbInfo);
}

void TSideForesatte::mnuSettInternIdMobilClick() {
    if (!redigerbar() || !DM_Skjema)
        return;
    const QString tekst = QStringList{QStringLiteral("Denne funksjonen gjør følgende:"),
                                      QStringLiteral(" - setter InternId = Mobilnr"),
                                      QStringLiteral(" - for ALLE foresatte på skolen "
                                                     "(uavhengig av filter)"),
                                      QStringLiteral(" - der InternId er blank fra før"),
                                      QStringLiteral(" - OG mobilnummer er utfylt"),
                                      QStringLiteral("Vil du fortsette?")}
                              .join(u'\n');
    if (VisMeldingBoks(tekst, QStringLiteral("Sett InternId=mobilnr"), mbJaNei + mbSporsmal) !=
        mrYes)
        return;
    // A pending edit of the shown guardian goes first, so that it can't overwrite the update.
    sqlVelgForesatte.post();
    // Works by school id straight on the database and not on the loaded rows, so the filter has no
    // effect here. If the post above throws, this isn't reached.
    Foresattdata::settInternIdFraMobil(DM_Skjema->dbData, BrukerTilgang.SkoleId);
}

// The field is one of DagKode, MobilKode and KveldKode, as paired with the buttons in koble. The
// lookup is given the dataset itself, so there must be a current guardian; with an empty or closed
// list it isn't opened.
void TSideForesatte::Landskode(const QString& felt) {
    if (!redigerbar() || !sqlVelgForesatte.isOpen() || sqlVelgForesatte.isEmpty())
        return;
    VisOppslagRetningsnummer(sqlVelgForesatte, felt);
}
