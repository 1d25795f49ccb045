// The members of the chosen group: pupil years, guardians and staff on three sub-pages, their
// numbers and notes, adding, moving, copying and deleting them, and putting people into a
// group from the other pages.

#include "admin/FRMGrunnlagsdata.h"
#include "admin/grunnlagsdata/Faggrupper.h"
#include "admin/grunnlagsdata/Felles.h"
#include "admin/grunnlagsdata/SideElever.h"
#include "admin/grunnlagsdata/SideGrupper.h"
#include "admin/grunnlagsdata/SideKlasser.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Kommaliste.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/db/CheckedUpdate.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"

#include <QAction>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

using namespace Grunnlagsdata;

namespace {

const QString kId = QStringLiteral("Id");
const QString kNavn = QStringLiteral("Navn");
// This limit serves twice: as the width of the note fields in medlemsfelt, and as the length that
// lagreMedlem checks before it writes a note.
constexpr int kNotatBredde = 100;
// The note columns of the member lists and the group's titles of them.
const char* const kMerknader[] = {"Merknad", "Merknad2", "Merknad3"};
// Runs parallel to kMerknader: index i here holds the title of note column i there. merknadsfelt
// returns such an index and settMerknadTitler walks both arrays with one counter, so they must
// keep the same order and length.
const char* const kTitler[] = {"TittelMerknad", "TittelMerknad2", "TittelMerknad3"};

// The pupil selection list, registered by the pupils' subsystem.
const QString kElevvalg = QStringLiteral("TFRM_OppslagElev");

FieldDef felt(const QString& navn, FieldType type, int bredde = 0) {
    FieldDef f;
    f.name = navn;
    f.type = type;
    f.width = bredde;
    return f;
}

// The fields of the pupil and guardian lists; the first nine are read in this order.
QVector<FieldDef> medlemsfelt(TSideGrupper::Medlem art) {
    const auto tekst = [](const char* navn, int bredde) {
        return felt(QString::fromUtf8(navn), FieldType::Character, bredde);
    };
    // lesMedlemmer matches these fields to the query's columns by position, so moving one of the
    // first nine means changing the select statements in the same way. Navn is built from the two
    // name fields, not read.
    QVector<FieldDef> ut{felt(QStringLiteral("Id"), FieldType::Integer),
                         felt(Gruppedata::medlemsnokkel(art), FieldType::Integer),
                         felt(QStringLiteral("Nr"), FieldType::Integer),
                         tekst("Etternavn", 30),
                         tekst("Fornavn", 45),
                         felt(QStringLiteral("Fodt"), FieldType::Date),
                         tekst("Merknad", kNotatBredde),
                         tekst("Merknad2", kNotatBredde),
                         tekst("Merknad3", kNotatBredde),
                         tekst("Navn", 80)};
    // Only pupils carry their class: the name is shown in the list, and the id lets a double-click
    // find the class on the class page.
    if (art == TSideGrupper::Elever)
        ut << tekst("KlasseNavn", 30) << felt(QStringLiteral("KlasseId"), FieldType::Integer);
    return ut;
}
// Must equal the number of leading fields in medlemsfelt that come straight from the query, from
// Id at 0 to Merknad3 at 8. Counting Navn in would put a pupil's class name there, because that is
// query column 9.
constexpr int kLesteFelt = 9;

QString feilVedLagring() {
    return QStringLiteral("Feil ved lagring av merknad. Data leses inn på nytt!");
}

// ---- Questions ----------------------------------------------------------------------------------

enum Handling { Flytt, Kopier, Slett };
// The order of the values in both enums is the order of the rows in kSporsmal, which is indexed by
// member kind, action and case. A value put in between would make every later question wrong.
enum Tilfelle { EnMedNavn, EnUtenNavn, Flere };

// For a move or a copy the text stops just before the group's name, which bekreft appends. The
// texts for deleting are whole sentences.
struct Sporsmal {
    const char* bm; // %1: the member's name
    const char* nn;
    const char* tittelBm;
    const char* tittelNn;
};

// By member kind, action and case.
const Sporsmal kSporsmal[3][3][3] = {
    {{{"Vil du flytte eleven %1 til gruppen ", "Vil du flytte eleven %1 til gruppa ",
       "Flytt elev mellom grupper", "Flytt elev mellom grupper"},
      {"Vil du flytte den valgte eleven til gruppen ", "Vil du flytte den valde eleven til gruppa ",
       "Flytt elev mellom grupper", "Flytt elev mellom grupper"},
      {"Vil du flytte de valgte elevene til gruppen ",
       "Vil du flytte dei valde elevane til gruppa ", "Flytt elever mellom grupper",
       "Flytt elevar mellom grupper"}},
     {{"Vil du kopiere eleven %1 til gruppen ", "Vil du kopiere eleven %1 til gruppa ",
       "Kopier elev mellom grupper", "Kopier elev mellom grupper"},
      {"Vil du kopiere den vagte eleven til gruppen ",
       "Vil du kopiere den valde eleven til gruppa ", "Kopier elev mellom grupper",
       "Kopier elev mellom grupper"},
      {"Vil du kopiere de valgte elevene til gruppen ",
       "Vil du kopiere dei valde elevane til gruppa ", "Kopier elever mellom grupper",
       "Kopier elevar mellom grupper"}},
     {{"Vil du slette eleven %1 fra denne gruppen?", "Vil du slette eleven %1 frå denne gruppa?",
       "Slett elev fra gruppe", "Slett elev frå gruppe"},
      {"Vil du slette den valgte eleven fra denne gruppen?",
       "Vil du slette den valde eleven frå denne gruppa?", "Slett elev fra gruppe",
       "Slett elev frå gruppe"},
      {"Vil du slette de valgte elevene fra denne gruppen?",
       "Vil du slette dei valde elevane frå denne gruppa?", "Slett elever fra gruppe",
       "Slett elevar frå gruppe"}}},
    {{{"Vil du flytte foresatt %1 til gruppen ", "Vil du flytte føresett %1 til gruppa ",
       "Flytt mellom grupper", "Flytt mellom grupper"},
      {"Vil du flytte den valgte foresatte til gruppen ",
       "Vil du flytte den valde føresette til gruppa ", "Flytt mellom grupper",
       "Flytt mellom grupper"},
      {"Vil du flytte de valgte foresatte til gruppen ",
       "Vil du flytte dei valde føresette til gruppa ", "Flytt foresatte mellom grupper",
       "Flytt føresette mellom grupper"}},
     {{"Vil du kopiere foresatt %1 til gruppen ", "Vil du kopiere føresett %1 til gruppa ",
       "Kopier mellom grupper", "Kopier mellom grupper"},
      {"Vil du kopiere den valgte foresatte til gruppen ",
       "Vil du kopiere den valde føresette til gruppa ", "Kopier mellom grupper",
       "Kopier mellom grupper"},
      {"Vil du kopiere de valgte foresatte til gruppen ",
       "Vil du kopiere dei valde føresette til gruppa ", "Kopier foresatte mellom grupper",
       "Kopier føresette mellom grupper"}},
     {{"Vil du slette foresatt %1 fra denne gruppen?",
       "Vil du slette føresett %1 frå denne gruppa?", "Slett foresatt fra gruppe",
       "Slett føresett frå gruppe"},
      {"Vil du slette den valgte foresatte fra denne gruppen?",
       "Vil du slette den valde føresette frå denne gruppa?", "Slett foresatt fra gruppe",
       "Slett føresett frå gruppe"},
      {"Vil du slette de valgte foresatte fra denne gruppen?",
       "Vil du slette dei valde føresette frå denne gruppa?", "Slett foresatte fra gruppe",
       "Slett føresette frå gruppe"}}},
    {{{"Vil du flytte læreren %1 til gruppen ", "Vil du flytte læraren %1 til gruppa ",
       "Flytt mellom grupper", "Flytt mellom grupper"},
      {"Vil du flytte den vagte læreren til gruppen ",
       "Vil du flytte den valde læraren til gruppa ", "Flytt mellom grupper",
       "Flytt mellom grupper"},
      {"Vil du flytte de valgte lærerene til gruppen ",
       "Vil du flytte dei valde lærarane til gruppa ", "Flytt lærere mellom grupper",
       "Flytt lærarar mellom grupper"}},
     {{"Vil du kopiere læreren %1 til gruppen ", "Vil du kopiere læraren %1 til gruppa ",
       "Kopier mellom grupper", "Kopier mellom grupper"},
      {"Vil du kopiere den valgte læreren til gruppen ",
       "Vil du kopiere den valde læraren til gruppa ", "Kopier mellom grupper",
       "Kopier mellom grupper"},
      {"Vil du kopiere de valgte lærerene til gruppen ",
       "Vil du kopiere dei valde lærarane til gruppa ", "Kopier lærere mellom grupper",
       "Kopier lærarar mellom grupper"}},
     {{"Vil du slette læreren %1 fra denne gruppen?", "Vil du slette læraren %1 frå denne gruppa?",
       "Slett lærer fra gruppe", "Slett lærar frå gruppe"},
      {"Vil du slette den valgte læreren fra denne gruppen?",
       "Vil du slette den valde læraren frå denne gruppa?", "Slett lærer fra gruppe",
       "Slett lærar frå gruppe"},
      {"Vil du slette de valgte lærerene fra denne gruppen?",
       "Vil du slette dei valde lærarane frå denne gruppa?", "Slett lærerene fra gruppe",
       "Slett lærarar frå gruppe"}}}};

// Asks before an action on `antall` members; `navn` is the one member's name. A move or copy
// ends with the target group's name in double quotes and "?".
bool bekreft(TSideGrupper::Medlem art, Handling h, int antall, const QString& navn,
             const QString& gruppe = {}) {
    // With 3 members the plural text is used and the name is ignored. With 1 member the name
    // decides: a blank one, such as a staff row without a chosen person, gives the text that has
    // no %1.
    const Tilfelle t = antall > 1 ? Flere : navn.isEmpty() ? EnUtenNavn : EnMedNavn;
    // The member kind is used as an index here and in the tables of widget names, so its values
    // must run from 0 to 2 in the order pupils, guardians, staff.
    const Sporsmal& s = kSporsmal[art][h][t];
    const Malform m = GjeldendeMalform();
    QString tekst = iMalform(m, s.bm, s.nn);
    // Only the text for one named member holds %1; calling arg() on the others would make Qt log a
    // warning. The group's name is added after this step, so a %1 inside that name is left as it
    // is.
    if (t == EnMedNavn)
        tekst = tekst.arg(navn);
    if (h != Slett)
        tekst += u'"' + gruppe + QStringLiteral("\"?");
    // Anything but Yes counts as a refusal, and the callers then return without touching the
    // database.
    return VisMeldingBoks(tekst, iMalform(m, s.tittelBm, s.tittelNn), mbJaNei + mbSporsmal) ==
           mrYes;
}

GridColumn fast(GridColumn k) {
    k.readOnly = true;
    return k;
}

} // namespace

// ---- Building -----------------------------------------------------------------------------------

void TSideGrupper::byggDatasett() {
    // Without the data module the datasets get a null database. lesMedlemmer and
    // SettFilterLererGruppe test DM_Skjema again before they read.
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    for (Dataset* ds :
         {&sqlGruppe, &memElevGruppe, &memForesattGruppe, &sqlLererGruppe, &sqlVelgGruppeLerer})
        ds->setDatabase(db);
    // Groups and staff rows are tied to their tables here. The pupil and guardian lists get no
    // base table: lagreMedlem, hooked in below, writes their changes.
    sqlGruppe.setBaseTable(QStringLiteral("Gruppe"));
    sqlLererGruppe.setBaseTable(QStringLiteral("LererGruppe"));
    // Navn in a staff row is looked up from LererId in sqlVelgGruppeLerer, so that dataset has to
    // be open before the rows are. SettFilterLererGruppe opens them in that order.
    sqlLererGruppe.addLookupField(kNavn, QStringLiteral("LererId"), &sqlVelgGruppeLerer, kId,
                                  kNavn);
    // A new staff row gets its group and school here, which lets K_NyLererGruppeClick post it
    // before any person has been chosen.
    sqlLererGruppe.setAfterInsert([this](Dataset& ds) {
        ds.setValue(QStringLiteral("GruppeId"), gruppeId());
        ds.setValue(QStringLiteral("SkoleId"), BrukerTilgang.SkoleId);
    });
    // The count follows each stored staff row directly, since adding one does not reload the list.
    // The label is created in byggMedlemmer, so it must exist before the first post.
    sqlLererGruppe.setAfterPost(
        [this](Dataset&) { lblAntLererGruppe->setText(antallTekst(sqlLererGruppe)); });
    const std::pair<Dataset*, Medlem> lister[] = {{&memElevGruppe, Elever},
                                                  {&memForesattGruppe, Foresatte}};
    for (const auto& [ds, art] : lister) {
        ds->defineFields(medlemsfelt(art));
        ds->open();
        // Both hooks copy the member kind, because the loop and its array are gone when they run.
        // This one sends the row through lagreMedlem before it is posted, so an exception there
        // comes before the post is done.
        ds->setBeforePost([this, art](Dataset& d) { lagreMedlem(d, art); });
        ds->setReload([this, art](Dataset&) { lastMedlemmer(art); });
    }
}

QWidget* TSideGrupper::byggMedlemmer() {
    siderMedlemmer = lag<QTabWidget>(this, "siderMedlemmer");
    const QVector<GridColumn> notater{kolonne("Merknad"), kolonne("Merknad2"), kolonne("Merknad3")};
    DBG_ElevGruppeView =
        lagTabell(siderMedlemmer, "DBG_ElevGruppeView", &memElevGruppe,
                  QVector<GridColumn>{kolonne("Nr"), fast(kolonne("Navn")), fast(kolonne("Fodt")),
                                      fast(kolonne("KlasseNavn"))} +
                      notater,
                  66);
    SettNorskSortering(DBG_ElevGruppeView);
    // The number column is hidden for guardians, not left out: Nr is still read with the row, and
    // lagreMedlem stores it when it changes.
    DBG_ForesattGruppeView = lagTabell(
        siderMedlemmer, "DBG_ForesattGruppeView", &memForesattGruppe,
        QVector<GridColumn>{skjultKolonne("Nr"), fast(kolonne("Navn")), fast(kolonne("Fodt"))} +
            notater,
        66);
    // The staff member is chosen by name; the row stores the id.
    GridColumn lerer = kolonne("LererId");
    // The column goes by the name Navn although it was created for LererId. K_NyLererGruppeClick
    // opens the cell editor under that same name, so the two must agree.
    lerer.name = kNavn;
    lerer.editor = GridEditor::Combo;
    lerer.lookup = &sqlVelgGruppeLerer;
    lerer.lookupKey = kId;
    lerer.lookupText = kNavn;
    DBG_LererGruppeView = lagTabell(siderMedlemmer, "DBG_LererGruppeView", &sqlLererGruppe,
                                    QVector<GridColumn>{lerer} + notater, 66);
    DBG_ElevGruppeView->setEmptyText(QStringLiteral("ingen elever i gruppen"));
    DBG_ForesattGruppeView->setEmptyText(QStringLiteral("ingen foresatte i gruppen"));
    DBG_LererGruppeView->setEmptyText(QStringLiteral("ingen lærere i gruppen"));
    for (GridView* v : {DBG_ElevGruppeView, DBG_ForesattGruppeView, DBG_LererGruppeView})
        v->setMultiSelect(true);

    // The buttons start out as children of the tab widget, and medlemsside moves each one to the
    // page it belongs to. The guardians have no button for adding.
    K_NyElevGruppe = lagKnapp(siderMedlemmer, "K_NyElevGruppe", true);
    K_SlettElevGruppe = lagKnapp(siderMedlemmer, "K_SlettElevGruppe", true);
    K_SlettForesattGruppe = lagKnapp(siderMedlemmer, "K_SlettForesattGruppe", true);
    K_NyLererGruppe = lagKnapp(siderMedlemmer, "K_NyLererGruppe", true);
    K_SlettLererGruppe = lagKnapp(siderMedlemmer, "K_SlettLererGruppe", true);
    // The tabs must be added in the order of the member kinds, because setCurrentIndex is called
    // with Elever and Lerere as page numbers. The tab titles are left empty here.
    siderMedlemmer->addTab(medlemsside(Elever, DBG_ElevGruppeView, lblAntElevGruppe,
                                       {K_SlettElevGruppe, K_NyElevGruppe}),
                           QString());
    siderMedlemmer->addTab(medlemsside(Foresatte, DBG_ForesattGruppeView, lblAntForesattGruppe,
                                       {K_SlettForesattGruppe}),
                           QString());
    siderMedlemmer->addTab(medlemsside(Lerere, DBG_LererGruppeView, lblAntLererGruppe,
                                       {K_SlettLererGruppe, K_NyLererGruppe}),
                           QString());
    // The counts and the note titles before a group is loaded.
    const std::tuple<GridView*, Dataset*, QLabel*> lister[] = {
        {DBG_ElevGruppeView, &memElevGruppe, lblAntElevGruppe},
        {DBG_ForesattGruppeView, &memForesattGruppe, lblAntForesattGruppe},
        {DBG_LererGruppeView, &sqlLererGruppe, lblAntLererGruppe}};
    // medlemsside creates the count labels and hands them back through its reference parameter, so
    // this loop can only run after the three pages are built; earlier the label pointers would not
    // point to labels.
    for (const auto& [liste, ds, antall] : lister) {
        antall->setText(antallTekst(*ds));
        settMerknadTitler(liste);
    }
    // The menus come last because byggMedlemsmeny finds its list through medlemsliste, and that
    // needs the three grids to exist.
    popGrupper = byggMedlemsmeny(Elever, "popGrupper");
    popForesattGrupper = byggMedlemsmeny(Foresatte, "popForesattGrupper");
    popLererGrupper = byggMedlemsmeny(Lerere, "popLererGrupper");
    return siderMedlemmer;
}

// Builds one page with a bar of heading, count and buttons above the list. The count label is
// returned through `antall`, so the caller's own member is set by the call.
QWidget* TSideGrupper::medlemsside(Medlem art, GridView* liste, QLabel*& antall,
                                   std::initializer_list<QPushButton*> knapper) {
    static const char* const kSider[] = {"SideElevGruppe", "SideForesattGruppe", "SideLererGruppe"};
    static const char* const kLinjer[] = {"pnl2SideGrupper", "pnl2ForesattGruppe",
                                          "pnl2LererGruppe"};
    static const char* const kAntall[] = {"lblAntElevGruppe", "lblAntForesattGruppe",
                                          "lblAntLererGruppe"};
    auto* side = lag<QWidget>(siderMedlemmer, kSider[art]);
    QLabel* linje = lagOverskrift(side, kLinjer[art]);
    if (art == Elever)
        pnl2SideGrupper = linje;
    antall = lagEtikett(side, kAntall[art]);
    auto* bar = new QHBoxLayout;
    bar->addWidget(linje, 1);
    bar->addWidget(antall);
    for (QPushButton* k : knapper) {
        // The button becomes a child of the page, so it is shown and hidden together with that tab
        // and is deleted with it.
        k->setParent(side);
        bar->addWidget(k);
    }
    QVBoxLayout* l = lodrett(side);
    l->addLayout(bar);
    l->addWidget(liste, 1);
    return side;
}

QMenu* TSideGrupper::byggMedlemsmeny(Medlem art, const char* navn) {
    GridView* liste = medlemsliste(art);
    auto* meny = lag<QMenu>(liste, navn);
    static const char* const kFlytt[] = {"mnuFlyttElevGruppe", "mnuFlyttForesattGruppe",
                                         "mnuFlyttLererGruppe"};
    static const char* const kKopier[] = {"mnuKopierElevGruppe", "mnuKopierForesattGruppe",
                                          "mnuKopierLererGruppe"};
    static const char* const kMulti[] = {"mnuGruppeMultiSelect", "mnuForesattGruppeMultiSelect",
                                         "mnuLererGruppeMultiSelect"};
    // The two submenus stay empty here. medlemsmenyVises fills them each time the menu opens, so
    // they follow the groups that exist at that moment.
    m_flytt[art] = lag<QMenu>(meny, kFlytt[art]);
    meny->addMenu(m_flytt[art]);
    m_kopier[art] = lag<QMenu>(meny, kKopier[art]);
    meny->addMenu(m_kopier[art]);
    static const char* const kAutoNr[] = {"mnuGruppeAutoNr", "mnuForesattGruppeAutoNr",
                                          "mnuLererGruppeAutoNr"};
    m_autoNr[art] = navngi(meny->addAction(QString()), kAutoNr[art]);
    connect(m_autoNr[art], &QAction::triggered, this,
            [this, art] { trygt([this, art] { NummererMedlemmer(art); }); });
    if (art == Elever) {
        mnuAngiTittel = navngi(meny->addAction(QString()), "mnuAngiTittel");
        connect(mnuAngiTittel, &QAction::triggered, this,
                [this] { trygt([this] { AngiTittelMerknad(); }); });
    }
    meny->addSeparator();
    QAction* multi = navngi(meny->addAction(QString()), kMulti[art]);
    multi->setCheckable(true);
    multi->setShortcut(Qt::Key_F2); // shown; the list's key hook does the work
    if (art == Elever)
        mnuGruppeMultiSelect = multi;
    // The handler listens to triggered, which Qt does not emit for setChecked. The check mark can
    // therefore be set when the menu opens without switching the list's mode.
    connect(multi, &QAction::triggered, this,
            [liste] { liste->setMultiSelect(!liste->isMultiSelect()); });
    connect(meny, &QMenu::aboutToShow, this, [this, art, multi, liste] {
        // F2 in the list changes the mode without going through this action, so the check mark is
        // fetched from the list at each opening.
        multi->setChecked(liste->isMultiSelect());
        trygt([this, art] { medlemsmenyVises(art); });
    });
    liste->setPopupMenu(meny);
    return meny;
}

void TSideGrupper::kobleMedlemmer() {
    const auto klikk = [this](QPushButton* b, const std::function<void()>& gjor) {
        // The function is copied into the connection, because the parameter is a reference to a
        // temporary that is gone when the button is clicked.
        connect(b, &QPushButton::clicked, this, [gjor] { trygt(gjor); });
    };
    klikk(K_NyElevGruppe, [this] { K_NyElevGruppeClick(); });
    klikk(K_SlettElevGruppe, [this] { SlettMedlemmer(Elever); });
    klikk(K_SlettForesattGruppe, [this] { SlettMedlemmer(Foresatte); });
    klikk(K_NyLererGruppe, [this] { K_NyLererGruppeClick(); });
    klikk(K_SlettLererGruppe, [this] { SlettMedlemmer(Lerere); });
    connect(DBG_ElevGruppeView, &GridView::cellDoubleClicked, this,
            [this] { trygt([this] { DBG_ElevGruppeDblClick(); }); });
    // The group list is the one call that passes a list to its right. The three member lists pass
    // null, and the key hook uses that difference to tell the two kinds apart.
    taster(DBG_GruppeListeView, DBG_ElevGruppeView);
    for (GridView* v : {DBG_ElevGruppeView, DBG_ForesattGruppeView, DBG_LererGruppeView})
        taster(v, nullptr);
}

// Page Up / Page Down turn the form's pages, F2 switches multi-selection; Right in the group
// list goes to the pupils.
void TSideGrupper::taster(GridView* liste, GridView* hoyre) {
    // The hook returns true for a key it has acted on and false for the rest. It is tied to one
    // list, so the same code serves all four.
    liste->setKeyHook([this, liste, hoyre](QKeyEvent* e) {
        const int tast = tastkode(e);
        if (tast == kTastPgUp || tast == kTastPgDn) {
            trygt([&] { ramme().ByttFlipp(tast); });
            return true;
        }
        // F2 is taken only where there is no list to the right, that is in the member lists. In
        // the group list the key falls through and the hook returns false.
        if (e->key() == Qt::Key_F2 && !hoyre) {
            liste->setMultiSelect(!liste->isMultiSelect());
            return true;
        }
        if (hoyre && tast == kTastHoyre) {
            // The pupil page is brought forward first; otherwise the focus would go to a list
            // hidden behind the guardian or staff page.
            siderMedlemmer->setCurrentIndex(Elever);
            hoyre->setFocus();
            return true;
        }
        return false;
    });
}

// ---- Loading ------------------------------------------------------------------------------------

Dataset& TSideGrupper::medlemmer(Medlem art) {
    return art == Elever ? memElevGruppe : art == Foresatte ? memForesattGruppe : sqlLererGruppe;
}

GridView* TSideGrupper::medlemsliste(Medlem art) {
    return art == Elever      ? DBG_ElevGruppeView
           : art == Foresatte ? DBG_ForesattGruppeView
                              : DBG_LererGruppeView;
}

void TSideGrupper::LastMedlemmer() {
    // All three lists are read, not just the one on the visible page, so the counts, tooltips and
    // note titles on every page belong to the same group.
    SettFilterElevGruppe();
    SettFilterForesattGruppe();
    SettFilterLererGruppe();
}

void TSideGrupper::lastMedlemmer(Medlem art) {
    if (art == Elever)
        SettFilterElevGruppe();
    else if (art == Foresatte)
        SettFilterForesattGruppe();
    else
        SettFilterLererGruppe();
}

void TSideGrupper::SettFilterElevGruppe() {
    lesMedlemmer(memElevGruppe, Gruppedata::lesEleverSql(), Elever);
    settMedlemsliste(DBG_ElevGruppeView, memElevGruppe, lblAntElevGruppe);
}

void TSideGrupper::SettFilterForesattGruppe() {
    lesMedlemmer(memForesattGruppe, Gruppedata::lesForesatteSql(), Foresatte);
    settMedlemsliste(DBG_ForesattGruppeView, memForesattGruppe, lblAntForesattGruppe);
}

void TSideGrupper::SettFilterLererGruppe() {
    if (!DM_Skjema)
        return;
    // An unfinished edit is stored before the dataset is closed, since closing first would lose
    // it.
    if (sqlLererGruppe.isOpen())
        sqlLererGruppe.post();
    // The list of staff to choose from is reopened before the rows, because the rows take their
    // shown name from it.
    sqlVelgGruppeLerer.close();
    sqlVelgGruppeLerer.setSql(Gruppedata::velgLererSql(), {BrukerTilgang.SkoleId});
    sqlVelgGruppeLerer.open();
    // The current row's id is fetched while the dataset is still open; after close() there is no
    // row to take it from. gjenapne gets it along with the dataset to be opened.
    const QVariant id = gjeldendeId(sqlLererGruppe);
    sqlLererGruppe.close();
    sqlLererGruppe.setSql(Gruppedata::lesLerereSql(), {gruppeId()});
    gjenapne(sqlLererGruppe, id);
    settMedlemsliste(DBG_LererGruppeView, sqlLererGruppe, lblAntLererGruppe);
}

// The group's rows in one read, copied in without writing anything back.
void TSideGrupper::lesMedlemmer(Dataset& liste, const QString& sql, Medlem art) {
    if (!DM_Skjema)
        return;
    // A half-typed number or note is stored before the rows are replaced. lagreMedlem updates by
    // the row's own Id, so this goes to the right row even when another group has just been
    // chosen. If it throws, the old rows are still in place.
    liste.post();
    const QVector<FieldDef> felt = medlemsfelt(art);
    liste.disableControls();
    // The posts in the loop put stored rows into the list and are not edits, so loading mode has
    // to be on before the first of them and off again on both ways out.
    liste.setLoading(true);
    try {
        // The list may be write-protected from the previous load, and rows could not be inserted
        // then. The protection is set again from m_skrivebeskyttet after the last row.
        liste.setReadOnly(false);
        liste.close();
        liste.open();
        QSqlQuery q = DM_Skjema->dbData.exec(sql, {gruppeId()});
        while (q.next()) {
            liste.insert();
            // Position i in the field list is also column i of the query: 0 is Id, 3 is Etternavn
            // and 8 is Merknad3.
            for (int i = 0; i < kLesteFelt; ++i)
                liste.setValue(felt[i].name, q.value(i));
            // Columns 3 and 4 are the last name and the first name. The list shows them joined in
            // one column, which is also the name used in the questions.
            liste.setValue(kNavn, Kommaliste({q.value(3).toString(), q.value(4).toString()}));
            if (art == Elever) {
                // Query column 9 is the class name, while field 9 in the list is Navn. The two
                // orders part here, so these values are set by name.
                liste.setValue(QStringLiteral("KlasseNavn"), q.value(9));
                liste.setValue(QStringLiteral("KlasseId"), q.value(10));
            }
            liste.post();
        }
    } catch (...) {
        liste.setLoading(false);
        liste.enableControls();
        throw;
    }
    liste.setLoading(false);
    liste.first();
    liste.setReadOnly(m_skrivebeskyttet);
    liste.enableControls();
}

void TSideGrupper::settMedlemsliste(GridView* liste, Dataset& ds, QLabel* antall) {
    antall->setText(antallTekst(ds));
    // The group's name is taken from the current row of sqlGruppe, so that row must be the group
    // whose members were just read. With no open group list the name is left blank.
    liste->setToolTip(QStringLiteral("Skoleår: ") + AktivtSkoleAr + QStringLiteral(", Gruppe: ") +
                      (sqlGruppe.isOpen() ? sqlGruppe.text(kNavn).trimmed() : QString()));
    settMerknadTitler(liste);
}

// The note columns' titles: the group's own, else the standard ones.
void TSideGrupper::settMerknadTitler(GridView* liste) {
    const char* const standard[] = {"Merknad", "Merknad #2", "Merknad #3"};
    for (int i = 0; i < 3; ++i) {
        // A title of nothing but spaces counts as missing. A group with a blank TittelMerknad2
        // shows "Merknad #2", and so does a list shown before any group is loaded.
        const QString tittel = sqlGruppe.isOpen() && !sqlGruppe.isEmpty()
                                   ? sqlGruppe.text(QString::fromUtf8(kTitler[i])).trimmed()
                                   : QString();
        liste->setColumnCaption(QString::fromUtf8(kMerknader[i]),
                                tittel.isEmpty() ? QString::fromUtf8(standard[i]) : tittel);
    }
}

// ---- Storing numbers and notes ------------------------------------------------------------------

// Only what changed is written, and only while the stored row still holds what was read.
void TSideGrupper::lagreMedlem(Dataset& ds, Medlem art) {
    QVector<ColumnChange> endringer;
    // Only these four fields can be edited. The name, birth date and class come from other data
    // and are never written from a member row.
    for (const char* f : {"Nr", "Merknad", "Merknad2", "Merknad3"}) {
        const QString felt = QString::fromUtf8(f);
        const QVariant ny = ds.value(felt);
        const QVariant gammel = ds.oldValue(felt);
        // Two nulls are no change, even if their variants compare as different. When Nr goes from
        // 3 to 5 and the notes are untouched, the result is one entry with the old value 3 and the
        // new value 5.
        if (ny != gammel && !(ny.isNull() && gammel.isNull()))
            endringer << ColumnChange{felt, gammel, ny.isNull() ? QVariant() : ny};
    }
    try {
        // A note of 101 characters is stopped here, before anything is sent to the database. Nr is
        // a number and is not measured. The throw lands in the catch below, like any other
        // failure.
        for (const ColumnChange& c : endringer)
            if (c.column != u"Nr" && c.written.toString().size() > kNotatBredde)
                throw DbError(QStringLiteral("For lang merknad"), DbError::Kind::TooLong);
        updateOrRefuse(*ds.database(), Gruppedata::medlemstabell(art), kId, ds.value(kId),
                       endringer);
    } catch (const DbError& e) {
        // The details go to the log only. The user gets the general message, whether the note was
        // too long, the row had been changed by others or the database failed.
        SkrivLogg(QStringLiteral("Gruppemedlem: ") + e.message() + u' ' + e.detail(), 1);
        throw DbError(feilVedLagring());
    }
}

// ---- Adding
// ---------------------------------------------------------------------------------------

void TSideGrupper::K_NyElevGruppeClick() {
    if (m_skrivebeskyttet || gruppeId() <= 0)
        return;
    memElevGruppe.post();
    // ElevValg carries data both ways: the pupils already in the group go in, and the whole choice
    // comes out in the same list. It is emptied first so that nothing remains from an earlier use.
    ElevValg.arId.clear();
    for (int rad = 0; rad < memElevGruppe.rowCount(); ++rad)
        ElevValg.arId << memElevGruppe.valueAt(rad, QStringLiteral("ElevArId")).toInt();
    // Year 8 becomes "8,", while a group with no year, 0 or less, gives an empty string.
    const int trinn = sqlGruppe.asInt(QStringLiteral("Klassetrinn"));
    ElevValg.Trinn = trinn >= 1 ? QString::number(trinn) + u',' : QString();
    // A copy is kept because the dialog's answer replaces the list. With 11 and 12 before and 11,
    // 12 and 15 after, the row for 15 gets the focus; if pupils were only removed, no row does.
    const QVector<int> for_ = ElevValg.arId;
    if (VisDialog(kElevvalg, this) != QDialog::Accepted)
        return;
    LagreElevvalg(ElevValg.arId);
    // The first pupil chosen now takes what is typed next, in his row's first field.
    for (int rad = 0; rad < memElevGruppe.rowCount(); ++rad)
        if (!for_.contains(memElevGruppe.valueAt(rad, QStringLiteral("ElevArId")).toInt())) {
            DBG_ElevGruppeView->focusFirstInputCell(rad);
            return;
        }
}

// Pupil years that have ended are not in the list, so they never come back in the choice and
// leave the group here too.
void TSideGrupper::LagreElevvalg(const QVector<int>& valgt) {
    // `valgt` is the complete choice, not just the additions, so a caller must include the pupils
    // who are to stay.
    const int gruppe = gruppeId();
    if (m_skrivebeskyttet || gruppe <= 0)
        return;
    const BusyCursor venter;
    QVariantList ider;
    for (int id : valgt)
        ider << id;
    Gruppedata::lagreElevvalg(*memElevGruppe.database(), gruppe, ider);
    // The choice is stored directly in the database, so the list has to be read again to show who
    // came and who left.
    SettFilterElevGruppe();
}

void TSideGrupper::K_NyLererGruppeClick() {
    if (m_skrivebeskyttet || gruppeId() <= 0 || sqlLererGruppe.isReadOnly())
        return;
    if (!sqlLererGruppe.isOpen())
        SettFilterLererGruppe();
    // Any edit in another row is finished first, so that an error in it is not mixed up with the
    // new row.
    sqlLererGruppe.post();
    sqlLererGruppe.insert();
    try {
        // The row is stored before a person is chosen; picking one afterwards is then an ordinary
        // edit of an existing row. If the post fails, cancel() drops the new row and the error
        // goes on to the caller.
        sqlLererGruppe.post();
    } catch (...) {
        sqlLererGruppe.cancel();
        throw;
    }
    siderMedlemmer->setCurrentIndex(Lerere);
    DBG_LererGruppeView->setFocus();
    DBG_LererGruppeView->editCell(sqlLererGruppe.currentRow(), kNavn);
}

void TSideGrupper::LeggIGruppe(Medlem art, int gruppe, const QVariantList& nokler) {
    // An empty key list or a group id of 0 or less ends the call with nothing written, so callers
    // need not test for an empty selection.
    if (m_skrivebeskyttet || gruppe <= 0 || nokler.isEmpty() || !DM_Skjema)
        return;
    const BusyCursor venter;
    Gruppedata::leggIGruppe(DM_Skjema->dbData, art, gruppe, nokler, BrukerTilgang.SkoleId);
    // Another group's members are not on the screen, so the list is read again only when the
    // people went into the group now shown.
    if (gruppe == gruppeId())
        lastMedlemmer(art);
}

void TSideGrupper::FyllLeggIGruppe(QMenu* meny, Medlem art, GridView* liste) {
    SettFilterGruppe();
    meny->clear();
    for (int rad = 0; rad < sqlGruppe.rowCount(); ++rad) {
        const QString navn = sqlGruppe.valueAt(rad, kNavn).toString().trimmed();
        // Qt reads a single & in a menu text as the mark of a shortcut key. Doubling it makes a
        // group called "Kor & band" appear as written.
        QAction* a = meny->addAction(QString(navn).replace(u'&', QStringLiteral("&&")));
        const int id = sqlGruppe.valueAt(rad, kId).toInt();
        // The group is remembered by id, not row number, since the group list may be reloaded
        // before the choice is made. The selected people are read when the action is triggered,
        // not when the menu is filled.
        connect(a, &QAction::triggered, this, [this, art, liste, id] {
            trygt([&] {
                const Dataset* ds = liste->dataset();
                QVariantList nokler;
                for (int r : liste->selectedOrCurrentRows())
                    nokler << ds->valueAt(r, kId);
                LeggIGruppe(art, id, nokler);
            });
        });
    }
    meny->menuAction()->setEnabled(!meny->isEmpty() && !m_skrivebeskyttet);
}

// ---- The pupil card
// ------------------------------------------------------------------------------

// A pupil of a class of another school year is not in the class list: nothing opens.
void TSideGrupper::DBG_ElevGruppeDblClick() {
    if (!memElevGruppe.isOpen() || memElevGruppe.isEmpty())
        return;
    memElevGruppe.post();
    // Both keys are taken out before the class page is touched, and they are used in turn: the
    // class is found first, then the pupil among that class's pupils.
    const QVariant klasse = memElevGruppe.value(QStringLiteral("KlasseId"));
    const QVariant elevAr = memElevGruppe.value(QStringLiteral("ElevArId"));
    TSideKlasser& klasser = *ramme().klasser;
    if (!klasser.sqlKlasse.isOpen())
        klasser.SettFilterKlasse();
    if (!klasser.sqlKlasse.locate(kId, klasse))
        return;
    // Finding the row does not by itself stand in for a click, so the class page's own click
    // handler is run. The pupils are then loaded, and only after that can the pupil year be
    // located and the card be pointed at that list.
    klasser.DBG_KlasselisteViewCellClick();
    TSideElever& elever = *klasser.elever;
    elever.SettFilterElever();
    elever.memElever.locate(kId, elevAr);
    byttElevkortKilde(&elever.memElever);
    if (QWidget* kort = elevkort())
        kort->show();
}

// ---- Move, copy, delete -------------------------------------------------------------------------

void TSideGrupper::medlemsmenyVises(Medlem art) {
    // The groups are read again first, because both submenus are filled from sqlGruppe.
    SettFilterGruppe();
    fyllGruppevalg(m_flytt[art], art, true);
    fyllGruppevalg(m_kopier[art], art, false);
    m_autoNr[art]->setEnabled(!m_skrivebeskyttet);
    // A title can only be set while the focus is in one of the note columns, since that column
    // decides which title is meant.
    if (art == Elever)
        mnuAngiTittel->setEnabled(!m_skrivebeskyttet && merknadsfelt() >= 0);
}

// ---- Numbers and note titles --------------------------------------------------------------------

void TSideGrupper::NummererMedlemmer(Medlem art) {
    if (m_skrivebeskyttet)
        return;
    static const char* const kBm[] = {
        "Vil du nummerere elevene i den rekkefølgen de står på skjermen?",
        "Vil du nummerere foresatte i den rekkefølgen de står på skjermen?",
        "Vil du nummerere lærerene i den rekkefølgen de står på skjermen?"};
    static const char* const kNn[] = {
        "Vil du nummerere elevane i den rekkjefølgja dei står på skjermen?",
        "Vil du nummerere føresette i den rekkjefølgja dei står på skjermen?",
        "Vil du nummerere lærarane i den rekkjefølgja dei står på skjermen?"};
    // The grid is passed along with the dataset because the numbers follow the order on the
    // screen. The last argument lets the list be read again.
    Nummerer(medlemsliste(art), medlemmer(art), kBm[art], kNn[art],
             [this, art] { lastMedlemmer(art); });
}

// 0, 1 or 2 for the note column the pupil list's focus is in; -1 for any other column.
int TSideGrupper::merknadsfelt() const {
    const QString felt = DBG_ElevGruppeView->currentField();
    for (int i = 0; i < 3; ++i)
        if (felt == QString::fromUtf8(kMerknader[i]))
            return i;
    return -1;
}

// The title is the group's, so the pupil, guardian and staff lists all take it.
void TSideGrupper::AngiTittelMerknad() {
    // The column is fixed before the dialog opens, so a change of focus meanwhile cannot alter
    // which title is set.
    const int i = merknadsfelt();
    if (m_skrivebeskyttet || i < 0 || !sqlGruppe.isOpen() || sqlGruppe.isEmpty())
        return;
    const std::optional<QString> tittel = SporTekst(
        this, "dlgAngiTittel", QStringLiteral("Angi ny tittel"),
        QStringLiteral("Angi ny tittel på merknadsfelt:"), QString(), kMerknadstittelLengde);
    // Both a cancelled dialog and an empty answer leave the old title in place.
    if (!tittel || tittel->isEmpty())
        return;
    // Unfinished edits in the group and in the pupil list are stored first, so the title becomes a
    // change of its own.
    sqlGruppe.post();
    memElevGruppe.post();
    sqlGruppe.edit();
    // With the focus in Merknad2 the index is 1, and TittelMerknad2 is written.
    sqlGruppe.setValue(QString::fromUtf8(kTitler[i]), *tittel);
    sqlGruppe.post();
    // The members have not changed, so the lists are not read again; only their captions, counts
    // and tooltips are renewed.
    settMedlemsliste(DBG_ElevGruppeView, memElevGruppe, lblAntElevGruppe);
    settMedlemsliste(DBG_ForesattGruppeView, memForesattGruppe, lblAntForesattGruppe);
    settMedlemsliste(DBG_LererGruppeView, sqlLererGruppe, lblAntLererGruppe);
}

// The other groups of the list.
void TSideGrupper::fyllGruppevalg(QMenu* meny, Medlem art, bool flytt) {
    meny->clear();
    const int naa = gruppeId();
    for (int rad = 0; rad < sqlGruppe.rowCount(); ++rad) {
        const int id = sqlGruppe.valueAt(rad, kId).toInt();
        // The group now shown is left out, as its members are already there.
        if (id == naa)
            continue;
        const QString navn = sqlGruppe.valueAt(rad, kNavn).toString().trimmed();
        QAction* a = meny->addAction(QString(navn).replace(u'&', QStringLiteral("&&")));
        // The name captured here is the original without doubled &, because it is shown again in
        // the question, which is not a menu text.
        connect(a, &QAction::triggered, this, [this, art, flytt, id, navn] {
            trygt([&] {
                if (flytt)
                    FlyttMedlemmer(art, id, navn);
                else
                    KopierMedlemmer(art, id, navn);
            });
        });
    }
    // With one group in the list there is no other to choose, so at least two are needed.
    meny->menuAction()->setEnabled(sqlGruppe.rowCount() >= 2 && !m_skrivebeskyttet);
}

// The selected members, or the current one when fewer than two are selected.
QVector<int> TSideGrupper::berorteMedlemmer(Medlem art) {
    Dataset& ds = medlemmer(art);
    if (!ds.isOpen() || ds.isEmpty())
        return {};
    // Posting comes before the rows are picked, so a note just typed is stored before medlemsrader
    // reads it for a move or copy.
    ds.post();
    return medlemsliste(art)->selectedOrCurrentRows();
}

QString TSideGrupper::medlemsnavn(Medlem art, int rad) const {
    // medlemmer() is not const, so this const method has to choose the dataset itself. The choice
    // must match the one made there.
    const Dataset& ds = art == Elever      ? memElevGruppe
                        : art == Foresatte ? memForesattGruppe
                                           : sqlLererGruppe;
    return ds.valueAt(rad, kNavn).toString().trimmed();
}

void TSideGrupper::FlyttMedlemmer(Medlem art, int mal, const QString& gruppe) {
    // Write protection gives an empty list, so the test below covers it too. That test asks the
    // question last: nobody is asked when there is nothing to move, and first() is never called on
    // an empty list.
    const QVector<int> rader = m_skrivebeskyttet ? QVector<int>() : berorteMedlemmer(art);
    if (rader.isEmpty() || mal <= 0 ||
        !bekreft(art, Flytt, int(rader.size()), medlemsnavn(art, rader.first()), gruppe))
        return;
    const Dataset& ds = medlemmer(art);
    // The row numbers are turned into keys before the move, since they mean nothing once the list
    // has been read again.
    Gruppedata::flyttMedlemmer(*ds.database(), art, mal, medlemsrader(art, rader));
    lastMedlemmer(art);
}

void TSideGrupper::KopierMedlemmer(Medlem art, int mal, const QString& gruppe) {
    const QVector<int> rader = m_skrivebeskyttet ? QVector<int>() : berorteMedlemmer(art);
    if (rader.isEmpty() || mal <= 0 ||
        !bekreft(art, Kopier, int(rader.size()), medlemsnavn(art, rader.first()), gruppe))
        return;
    const Dataset& ds = medlemmer(art);
    // The list is not read again: the menu offers only other groups, so the members shown here are
    // the same after a copy.
    Gruppedata::kopierMedlemmer(*ds.database(), art, mal, medlemsrader(art, rader),
                                BrukerTilgang.SkoleId);
}

QVector<Gruppedata::Medlemsrad> TSideGrupper::medlemsrader(Medlem art, const QVector<int>& rader) {
    const Dataset& ds = medlemmer(art);
    QVector<Gruppedata::Medlemsrad> ut;
    // The values are given by position, so their order must match the fields of Medlemsrad: the
    // row's id, the person's key and the first note.
    for (int rad : rader)
        ut.append({ds.valueAt(rad, kId), ds.valueAt(rad, Gruppedata::medlemsnokkel(art)),
                   ds.valueAt(rad, QStringLiteral("Merknad"))});
    return ut;
}

void TSideGrupper::SlettMedlemmer(Medlem art) {
    if (m_skrivebeskyttet)
        return;
    QVector<int> rader;
    if (art == Lerere) {
        if (sqlLererGruppe.isOpen())
            sqlLererGruppe.post();
        // Staff must be actually selected; unlike for pupils and guardians, the current row does
        // not count by itself.
        rader = DBG_LererGruppeView->selectedRows();
        // True only for an empty selection: 0 passes both tests, 1 fails the second and 2 or more
        // fail the first.
        if (rader.size() < 2 && rader.size() != 1) {
            VisMeldingBoks(QStringLiteral("Ingen lærer valgt"), ProgNavn, mbAdvarsel);
            return;
        }
    } else {
        rader = berorteMedlemmer(art);
    }
    if (rader.isEmpty() || !bekreft(art, Slett, int(rader.size()), medlemsnavn(art, rader.first())))
        return;
    Dataset& ds = medlemmer(art);
    // The ids are collected while the row numbers still fit the list; both the deletion and the
    // reload change which row a number points to.
    QVariantList ider;
    for (int rad : rader)
        ider << ds.valueAt(rad, kId);
    Gruppedata::slettMedlemmer(*ds.database(), art, ider);
    lastMedlemmer(art);
    GridView* liste = medlemsliste(art);
    // After a deletion the focus returns to the pupil or guardian list so work can go on from the
    // keyboard. An empty list, or one on a hidden page, is left alone.
    if (art != Lerere && !ds.isEmpty() && liste->isVisible()) {
        liste->setFocus();
        // value(0) gives a default value when no column is shown, where plain indexing would go
        // out of range.
        liste->setCurrentColumn(liste->shownColumns().value(0));
    }
}
