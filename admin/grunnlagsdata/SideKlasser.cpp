/*
 * Runs the page where the classes of a school year are listed, chosen, edited, created and
 * deleted, with sub-pages for pupils, subject teachers and general class data. The class list, the
 * bound fields and the deletion work on the current row of sqlKlasse, and settValgtKlasse copies
 * that row's id, grade and curriculum into members that other queries use, so it has to run after
 * the current row moves. Vis reloads the classes, FriskOpp picks between the sub-pages and a guide
 * text, and the sub-page in front is then loaded for the chosen class. Rooms, offered staff and
 * contact teachers live in datasets of the frame, which this page reopens with its own filter.
 */
#include "admin/grunnlagsdata/SideKlasser.h"

#include "admin/FRMGrunnlagsdata.h"
#include "admin/grunnlagsdata/Bildemappe.h"
#include "admin/grunnlagsdata/Felles.h"
#include "admin/grunnlagsdata/Klassedata.h"
#include "admin/grunnlagsdata/SideElever.h"
#include "admin/grunnlagsdata/SideRom.h"
#include "admin/grunnlagsdata/Skoletype.h"
#include "core/help/Hjelp.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Kommaliste.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/Database.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Feltnavigering.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

const QString kId = QStringLiteral("Id");
const QString kLereplan = QStringLiteral("Læreplan");
const QString kBildeMappe = QStringLiteral("BildeMappe");

// The first school year in which only the newer curriculum may be chosen.
const QString kForsteAarUtenL97 = QStringLiteral("2008-2009");

// A kindergarten's and after-school care's words are shown in both written forms.
const CaptionTable kTekster{
    {"pnlSideKlasser", " Klasser", " Klasser"},
    {"pnlSideKlasser", " Avdelinger", " Avdelinger", kVariantBarn},
    {"K_Ny_Klasse", "Ny", "Ny"},
    {"K_Slett_Klasse", "Slett", "Slett"},
    {"DBG_KlasselisteView.KlasseNavn", "Klasse", "Klasse"},
    {"DBG_KlasselisteView.KlasseNavn", "Avdeling", "Avdeling", kVariantBarn},
    {"SideElever", "Elever", "Elevar"},
    {"SideElever", "Barn", "Barn", kVariantBarn},
    {"SideFaglerer", "Faglærere", "Faglærarar"},
    {"SideKlasseGenerelt", "Generelt", "Generelt"},
    {"chkVisAlleFag", "Vis alle fag", "Vis alle fag"},
    {"DBG_FaglisteView.SkjermBM", "Fag", "Fag"},
    {"DBG_FaglisteView.SkjermNN", "Fag", "Fag"},
    {"DBG_FaglisteView.Faglerere", "Faglærere", "Faglærarar"},
    {"mnuLagFaggruppe", "Lag faggruppe", "Lag faggruppe"},
    {"lblKlassenavn", "Klassenavn:", "Klassenamn:"},
    {"lblKlassenavn", "Avdeling", "Avdeling", kVariantBarn},
    {"lblKlassenavn", "Klassenavn", "Klassenamn", kVariantSkole},
    {"lblKlassetrinn", "Årstrinn:", "Årstrinn:"},
    {"lblLereplan", "Læreplan:", "Læreplan:"},
    {"chkFvo", "FVO", "FVO"},
    {"lblRom", "Rom:", "Rom:"},
    {"lblKlasseBildenavn", "Bildenavn:", "Biletenamn:"},
    {"lblKlasseBildeType", "Type:", "Type:"},
    {"lblKlasseBildemappe", "Bildemappe:", "Biletemappe:"},
    {"K_VelgKlasseBildeMappe", "Velg ..", "Vel .."},
    {"lblKlasseFrieFelt", "Frie felt (settes opp i Oppsett)", "Frie felt (setjast opp i Oppsett)"},
    {"pnlKontaktLerer", " Kontaktlærer", " Kontaktlærar"},
    {"pnlKontaktLerer", " Personale", " Personale", kVariantBarn},
    {"pnlKontaktLerer", " Kontaktlærere", " Kontaktlærarar", kVariantSkole},
    {"K_Ny_KontaktLerer", "Ny", "Ny"},
    {"K_Slett_KontaktLerer", "Slett", "Slett"},
    {"DBG_KontaktLererView.Initialer", "Initialer", "Initialar"},
    {"DBG_KontaktLererView.Lerer", "Lærer", "Lærar"},
    {"DBG_KontaktLererView.Lerer", "Personale", "Personale", kVariantBarn},
};

// The guide text while the year has no class, line by line, in its four wordings.
const QStringList kIngenKlasseBM{QStringLiteral("Det er ikke registrert noen klasser i"),
                                 QStringLiteral("programmet for det valgte skoleåret."),
                                 QString(),
                                 QStringLiteral("Du må legge inn minst en klasse for at"),
                                 QStringLiteral("du skal kunne legge inn elever,"),
                                 QStringLiteral("faglærere og registrere annen aktuell"),
                                 QStringLiteral("informasjon."),
                                 QString(),
                                 QStringLiteral("Klikk <Ny> knappen over klasselisten"),
                                 QStringLiteral("til venstre for å opprette en ny klasse."),
                                 QString(),
                                 QStringLiteral("Hvis du vil overføre elever fra tidligere"),
                                 QStringLiteral("skoleår, kan det gjøres ved å velge"),
                                 QStringLiteral("<Program> på menylinjen i toppen, og "),
                                 QStringLiteral("velge <Kopiere elever>.")};

const QStringList kIngenKlasseNN{QStringLiteral("Det er ikkje registrert klasser i"),
                                 QStringLiteral("programmet for det valde skoleåret."),
                                 QString(),
                                 QStringLiteral("Du må leggje inn minst ei klasse for at"),
                                 QStringLiteral("du skal kunne leggje inn elevar,"),
                                 QStringLiteral("faglærarar og registrere anna aktuell"),
                                 QStringLiteral("informasjon."),
                                 QString(),
                                 QStringLiteral("Klikk <Ny> knappen over klasselista"),
                                 QStringLiteral("til venstre for å opprette ei ny klasse."),
                                 QString(),
                                 QStringLiteral("Vil du overføre elevar frå tidlegare"),
                                 QStringLiteral("skoleår, kan det gjerast ved å velje"),
                                 QStringLiteral("<Program> på menylinjen i toppen, og "),
                                 QStringLiteral("velje <Kopiere elevar>.")};

// The schools' wording: the Bokmål text up to its last two lines, then a line of its own.
const QStringList kIngenKlasseSkole =
    kIngenKlasseBM.mid(0, 13) + QStringList{QStringLiteral("<Fil> på menylinjen i toppen.")};

// This text is written out in full, while the schools' text above is cut from the Bokmål list by
// count: mid(0, 13) keeps 13 of its 15 lines, ending with "skoleår, kan det gjøres ved å velge". A
// line added to or taken from the Bokmål list moves that cut.
const QStringList kIngenKlasseBarn{QStringLiteral("Det er ikke registrert noen avdelinger i"),
                                   QStringLiteral("programmet for det valgte skoleåret."),
                                   QString(),
                                   QStringLiteral("Du må legge inn minst en avdeling for at"),
                                   QStringLiteral("du skal kunne legge inn barn,"),
                                   QStringLiteral("personale og registrere annen aktuell"),
                                   QStringLiteral("informasjon."),
                                   QString(),
                                   QStringLiteral("Klikk <Ny> knappen over listen til"),
                                   QStringLiteral("venstre for å opprette en ny avdeling."),
                                   QString(),
                                   QStringLiteral("Hvis du vil overføre barn fra tidligere"),
                                   QStringLiteral("skoleår, kan det gjøres ved å velge"),
                                   QStringLiteral("<Fil> på menylinjen i toppen.")};

// Why a class can't be deleted: the opening line and the reason.
QString slettHinderTekst(const QString& grunn) {
    // The opening ends in a line break, so the reason stands on a line of its own. slettKlasse
    // words its reasons by the same GjeldendeMalform(), which keeps both halves of the message in
    // one written form.
    return iMalform(GjeldendeMalform(), "Du kan ikke slette klassen så lenge\n",
                    "Du kan ikkje slette klassa så lenge\n") +
           grunn;
}

// A disabled guide text keeps the colours of an enabled one: the style's grey on grey is too
// faint to read (about 1.7:1).
void lesbarSelvOmAv(QWidget* w) {
    QPalette p = w->palette();
    // The colours are copied as they are at the time of the call, and only for the disabled state
    // of these three roles. A later change of the application's colours does not reach them unless
    // this is run again.
    for (const QPalette::ColorRole rolle : {QPalette::Text, QPalette::Base, QPalette::WindowText})
        p.setColor(QPalette::Disabled, rolle, p.color(QPalette::Active, rolle));
    w->setPalette(p);
}

// A bound list that reloads its items just before it opens.
class OppslagKombo : public DbComboBox {
public:
    using DbComboBox::DbComboBox;
    // Left empty, the list opens like an ordinary one. byggKlassefelt sets it on the lists that
    // need fresh data and leaves it out where the items are fixed.
    std::function<void()> vedApning;

    // The hook has to run first: the base class builds the popup from the items present at that
    // moment, so a refill afterwards would come too late for this opening.
    void showPopup() override {
        if (vedApning)
            vedApning();
        DbComboBox::showPopup();
    }
};

} // namespace

// ---- Building -----------------------------------------------------------------------------------

TSideKlasser::TSideKlasser(TFRM_Grunnlagsdata& ramme) : TGrunnlagSide(ramme, "SideKlasser", 0) {
    // The data module may be absent, and the page can still be built then: the datasets get a null
    // database and the picture names are not filled in. SettSprak makes the same test.
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    sqlKlasse.setDatabase(db);
    sqlKlasse.setBaseTable(QStringLiteral("Klasse"));
    sqlFag.setDatabase(db);
    auto* deler = lag<QSplitter>(this, "splKlasser");
    deler->addWidget(byggKlasseliste());
    deler->addWidget(byggKlasseflate());
    // Index 1 is the class area. It takes the extra width when the window grows, while the class
    // list at index 0 keeps its own.
    deler->setStretchFactor(1, 1);
    lodrett(this)->addWidget(deler);
    if (DM_Skjema)
        DBCB_KlasseBildeNavn->fillFrom(DM_Skjema->memBildeNavn, QStringLiteral("Kode"),
                                       QStringLiteral("TekstBM"));
    {
        // The starting sub-page is chosen before kobleKlasseside connects the page change, so
        // building the page does not start a load for a class that has not been chosen yet.
        const QSignalBlocker stille(SiderKlasser);
        SiderKlasser->setCurrentIndex(Elever);
    }
    kobleKlasseside();
    kobleLerere();
    // The keys in kTekster are the names given to the widgets, columns and actions while they were
    // built, so this comes after the building. Renaming a widget means renaming its rows in the
    // table too.
    brukTekster(this, kTekster, m_malform);
}

QWidget* TSideKlasser::byggKlasseliste() {
    auto* venstre = lag<QWidget>(this, "pnlKlasseliste");
    pnlSideKlasser = lagOverskrift(venstre, "pnlSideKlasser");
    K_Ny_Klasse = lagKnapp(venstre, "K_Ny_Klasse", true);
    K_Slett_Klasse = lagKnapp(venstre, "K_Slett_Klasse", true);
    DBG_KlasselisteView =
        lagTabell(venstre, "DBG_KlasselisteView", &sqlKlasse,
                  {skjultKolonne("Id"), skjultKolonne("KlasseTrinn"), kolonne("KlasseNavn")}, 1);
    // A list to choose from: classes are made, named and deleted on their own page.
    DBG_KlasselisteView->setEditable(false);
    // With sorting, filtering and grouping off, the list keeps the order and the rows that the
    // query in SettFilterKlasse returned.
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
    return venstre;
}

QWidget* TSideKlasser::byggKlasseflate() {
    auto* flate = lag<QWidget>(this, "pnlKlasseSider");
    SiderKlasser = lag<QTabWidget>(flate, "SiderKlasser");
    elever = new TSideElever(ramme());
    SideFaglerer = lag<QWidget>(SiderKlasser, "SideFaglerer");
    SideKlasseGenerelt = lag<QWidget>(SiderKlasser, "SideKlasseGenerelt");
    SideKlasseGenerelt->setProperty(Hjelp::kHjelpEmne, 55);
    // The order here has to agree with Elever, Faglerer and KlasseGenerelt, which the rest of the
    // class compares with currentIndex() and passes to setCurrentIndex(). The tabs are added
    // without text and get their captions from kTekster.
    for (QWidget* side : {static_cast<QWidget*>(elever), SideFaglerer, SideKlasseGenerelt})
        SiderKlasser->addTab(side, QString());
    byggSideFaglerer();
    byggSideKlasseGenerelt();
    memIngenKlasse = lag<QPlainTextEdit>(flate, "memIngenKlasse");
    memIngenKlasse->setReadOnly(true);
    memIngenKlasse->setEnabled(false);
    lesbarSelvOmAv(memIngenKlasse);
    memIngenKlasse->setPlainText(ingenKlasseTekst());
    // The guide text shares its place with the sub-pages, and VisKlassesider shows one of the two.
    // It starts hidden, until FriskOpp has seen whether there are any classes.
    memIngenKlasse->hide();
    QVBoxLayout* lh = lodrett(flate);
    lh->setContentsMargins(0, 0, 0, 0);
    lh->addWidget(SiderKlasser, 1);
    lh->addWidget(memIngenKlasse, 1);
    return flate;
}

void TSideKlasser::byggSideFaglerer() {
    SideFaglerer->setProperty(Hjelp::kHjelpEmne, 54);
    chkVisAlleFag = lag<QCheckBox>(SideFaglerer, "chkVisAlleFag");
    // The subject name has one column for each written form. Both are always in the table and
    // SettSprak switches which one is visible, so a change of form needs no new query.
    GridColumn bokmal = kolonne("SkjermBM");
    bokmal.width = 180;
    GridColumn nynorsk = kolonne("SkjermNN");
    nynorsk.width = 180;
    nynorsk.visible = false;
    GridColumn lerere = kolonne("Faglerere");
    lerere.width = 420;
    lerere.editor = GridEditor::Button;
    DBG_FaglisteView =
        lagTabell(SideFaglerer, "DBG_FaglisteView", &sqlFag, {bokmal, nynorsk, lerere}, 3);
    // The subjects come from the school's subject list: nothing is added, removed or re-sorted
    // here.
    DBG_FaglisteView->setSortingAllowed(false);
    DBG_FaglisteView->setFilteringAllowed(false);
    DBG_FaglisteView->setGroupingAllowed(false);
    DBG_FaglisteView->setColumnsMovable(false);
    DBG_FaglisteView->setToolTip(QStringLiteral("Endre faglærere"));
    popFaglerer = lag<QMenu>(DBG_FaglisteView, "popFaglerer");
    mnuLagFaggruppe = navngi(popFaglerer->addAction(QString()), "mnuLagFaggruppe");
    connect(mnuLagFaggruppe, &QAction::triggered, this,
            [this] { trygt([this] { mnuLagFaggruppeClick(); }); });
    DBG_FaglisteView->setPopupMenu(popFaglerer);
    // Faglerere is no column of the query: faglerere() works out the text for the row it is asked
    // about. The name must match the grid column made above.
    sqlFag.addCalculatedField(QStringLiteral("Faglerere"),
                              [this](const Dataset& ds, int rad) { return faglerere(ds, rad); });
    QVBoxLayout* l = lodrett(SideFaglerer);
    l->addWidget(chkVisAlleFag);
    l->addWidget(DBG_FaglisteView, 1);
}

void TSideKlasser::byggSideKlasseGenerelt() {
    QWidget* felt = byggKlassefelt();
    pnlKontaktLerer = lagOverskrift(SideKlasseGenerelt, "pnlKontaktLerer");
    GridColumn initialer = lesbarKolonne("Initialer");
    // The teacher is chosen by name from the staff offered; the row stores the id.
    GridColumn lerer = kolonne("LererId");
    // The column stores LererId but goes by the name "Lerer", which is what the caption key
    // "DBG_KontaktLererView.Lerer" and the sorting below refer to.
    lerer.name = QStringLiteral("Lerer");
    lerer.editor = GridEditor::Combo;
    // The column points at the frame's dataset and holds no list of its own.
    // SettFilterKontaktLerer reopens that dataset with the staff to offer for the chosen class.
    lerer.lookup = &ramme().sqlVelgLerer;
    lerer.lookupKey = kId;
    lerer.lookupText = QStringLiteral("Navn");
    DBG_KontaktLererView =
        lagTabell(SideKlasseGenerelt, "DBG_KontaktLererView", &ramme().sqlKontaktLerer,
                  {skjultKolonne("Id"), skjultKolonne("SkoleAr"), skjultKolonne("KlasseId"),
                   initialer, lerer},
                  1001);
    DBG_KontaktLererView->setMultiSelect(true);
    DBG_KontaktLererView->sortBy(QStringLiteral("Lerer"));
    K_Ny_KontaktLerer = lagKnapp(SideKlasseGenerelt, "K_Ny_KontaktLerer", true);
    K_Slett_KontaktLerer = lagKnapp(SideKlasseGenerelt, "K_Slett_KontaktLerer", true);
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(pnlKontaktLerer, 1);
    knapper->addWidget(K_Ny_KontaktLerer);
    knapper->addWidget(K_Slett_KontaktLerer);
    QVBoxLayout* l = lodrett(SideKlasseGenerelt);
    l->addWidget(felt);
    l->addLayout(knapper);
    l->addWidget(DBG_KontaktLererView, 1);
}

// The class fields share one panel: Enter and the arrows move between them, in the order they
// are made here.
QWidget* TSideKlasser::byggKlassefelt() {
    auto* felt = lag<QWidget>(SideKlasseGenerelt, "pnlKlasseFelt");
    const auto hint = [](QWidget* w, int tipsId) { w->setProperty("Tag", tipsId); };
    const auto kombo = [&](const char* navn, const char* kol, int tipsId) {
        // The panel owns the list as its parent. The lambda returns the derived type because
        // vedApning is set further down through rom and bildenavn.
        auto* k = new OppslagKombo(felt);
        k->setObjectName(QString::fromUtf8(navn));
        k->bind(&sqlKlasse, QString::fromUtf8(kol));
        hint(k, tipsId);
        return k;
    };
    const auto edit = [&](const char* navn, const char* kol, int tipsId) {
        auto* e = lag<DbEdit>(felt, navn);
        e->bind(&sqlKlasse, QString::fromUtf8(kol));
        // An id of 0 stands for no hint: dtxtKlasseFriTekst2 is made with 0 and gets no "Tag"
        // property at all.
        if (tipsId)
            hint(e, tipsId);
        return e;
    };
    lblKlassenavn = lagEtikett(felt, "lblKlassenavn");
    F_KlasseNavn = edit("F_KlasseNavn", "KlasseNavn", 36);
    DBCB_Klassetrinn = kombo("DBCB_Klassetrinn", "KlasseTrinn", 37);
    // Eleven grades, 0 to 10, each shown as text but stored as a number. K_Ny_KlasseClick gives a
    // new class grade 0, so that value has to stay in the list.
    for (int trinn = 0; trinn <= 10; ++trinn)
        DBCB_Klassetrinn->addValue(QString::number(trinn), trinn);
    // The list was bound while it was still empty. Refreshing the link once the items are in lets
    // the row's stored value find its item; the other lists with fixed items do the same.
    DBCB_Klassetrinn->link().refresh();
    cmbLereplan = kombo("cmbLereplan", "Læreplan", 1016);
    // The order counts: cmbLereplanChange takes index 0 to be L97 and falls back to index 1, LK06.
    // A new plan put in front of these would break that test.
    for (const QString& plan : {QStringLiteral("L97"), QStringLiteral("LK06")})
        cmbLereplan->addValue(plan, plan);
    cmbLereplan->link().refresh();
    OppslagKombo* rom = kombo("DBCB_Rom", "RomId", 1004);
    DBCB_Rom = rom;
    lblKlasseBildenavn = lagEtikett(felt, "lblKlasseBildenavn");
    OppslagKombo* bildenavn = kombo("DBCB_KlasseBildeNavn", "BildeNavnKode", 1003);
    DBCB_KlasseBildeNavn = bildenavn;
    // DBCB_RomDropDown reopens the frame's room query, and the rowsChanged connection in
    // kobleKlasseside then refills the room list before it opens.
    rom->vedApning = bildenavn->vedApning = [this] { trygt([this] { DBCB_RomDropDown(); }); };
    DBCB_KlasseBildeType = kombo("DBCB_KlasseBildeType", "BildeType", 1002);
    for (const char* type : {"jpg", "gif", "bmp"})
        DBCB_KlasseBildeType->addValue(QString::fromUtf8(type), QString::fromUtf8(type));
    DBCB_KlasseBildeType->link().refresh();
    auto* lblBildemappe = lagEtikett(felt, "lblKlasseBildemappe");
    dtxtKlasseBildeMappe = edit("dtxtKlasseBildeMappe", "BildeMappe", 88);
    lagreMedSkilletegn(dtxtKlasseBildeMappe);
    K_VelgKlasseBildeMappe = lagKnapp(felt, "K_VelgKlasseBildeMappe");
    // The free fields' titles come from the school row when the page is shown.
    lblKlasseFriTekst1 = lagEtikett(felt, "lblKlasseFriTekst1");
    dtxtKlasseFriTekst1 = edit("dtxtKlasseFriTekst1", "FriTekst1", 1044);
    lblKlasseFriTekst2 = lagEtikett(felt, "lblKlasseFriTekst2");
    dtxtKlasseFriTekst2 = edit("dtxtKlasseFriTekst2", "FriTekst2", 0);
    chkFvo = navngi(new DbCheckBox(QString(), felt), "chkFvo");
    chkFvo->bind(&sqlKlasse, QStringLiteral("fvo"));

    // Columns 0 and 2 hold labels, 1 and 3 hold fields and share the spare width, and 4 holds the
    // FVO box and the folder button. A field alone on its row spans columns 1 to 3. The position
    // here does not decide the order of the keys: chkFvo sits on row 1 but is made last.
    auto* g = new QGridLayout(felt);
    g->addWidget(lblKlassenavn, 0, 0);
    g->addWidget(F_KlasseNavn, 0, 1, 1, 3);
    g->addWidget(lagEtikett(felt, "lblKlassetrinn"), 1, 0);
    g->addWidget(DBCB_Klassetrinn, 1, 1);
    g->addWidget(lagEtikett(felt, "lblLereplan"), 1, 2);
    g->addWidget(cmbLereplan, 1, 3);
    g->addWidget(chkFvo, 1, 4);
    g->addWidget(lagEtikett(felt, "lblRom"), 2, 0);
    g->addWidget(DBCB_Rom, 2, 1, 1, 3);
    g->addWidget(lblKlasseBildenavn, 3, 0);
    g->addWidget(DBCB_KlasseBildeNavn, 3, 1);
    g->addWidget(lagEtikett(felt, "lblKlasseBildeType"), 3, 2);
    g->addWidget(DBCB_KlasseBildeType, 3, 3);
    g->addWidget(lblBildemappe, 4, 0);
    g->addWidget(dtxtKlasseBildeMappe, 4, 1, 1, 3);
    g->addWidget(K_VelgKlasseBildeMappe, 4, 4);
    g->addWidget(lblKlasseFriTekst1, 5, 0);
    g->addWidget(dtxtKlasseFriTekst1, 5, 1, 1, 3);
    g->addWidget(lblKlasseFriTekst2, 6, 0);
    g->addWidget(dtxtKlasseFriTekst2, 6, 1, 1, 3);
    g->addWidget(lagEtikett(felt, "lblKlasseFrieFelt"), 7, 1, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return felt;
}

void TSideKlasser::kobleKlasseside() {
    Dataset& velgRom = ramme().sqlVelgRom;
    // velgRom is itself a reference, so the capture reaches the frame's dataset and not a local
    // that ends with this function. DBCB_RomDropDown closes the dataset before opening it again;
    // the isOpen() test keeps the list from being filled while there is nothing to read.
    connect(&velgRom, &Dataset::rowsChanged, this, [this, &velgRom] {
        if (velgRom.isOpen())
            DBCB_Rom->fillFrom(velgRom, kId, QStringLiteral("KodeNavn"));
    });
    connect(DBG_KlasselisteView, &GridView::cellClicked, this,
            [this] { trygt([this] { DBG_KlasselisteViewCellClick(); }); });
    // Handlers are called through trygt because they can throw (K_Ny_KlasseClick passes a DbError
    // on) and Qt does not support exceptions leaving a slot. A new handler belongs inside it as
    // well.
    connect(K_Ny_Klasse, &QPushButton::clicked, this,
            [this] { trygt([this] { K_Ny_KlasseClick(); }); });
    connect(K_Slett_Klasse, &QPushButton::clicked, this,
            [this] { trygt([this] { K_Slett_KlasseClick(); }); });
    connect(K_VelgKlasseBildeMappe, &QPushButton::clicked, this,
            [this] { trygt([this] { K_VelgKlasseBildeMappeClick(); }); });
    // Before the list's own store on activation, so "L97" never reaches the class row where
    // it is not allowed.
    connect(cmbLereplan, &QComboBox::currentIndexChanged, this,
            [this] { trygt([this] { cmbLereplanChange(); }); });
    // The signal covers the whole application, so the test picks out the moment focus goes from a
    // widget inside the general sub-page to one outside it. Moving from the class name to the room
    // list does nothing. When the window loses focus, til is null and the sub-page counts as left.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* fra, QWidget* til) {
        if (fra && SideKlasseGenerelt->isAncestorOf(fra) &&
            !(til && SideKlasseGenerelt->isAncestorOf(til)))
            trygt([this] { SideKlasseGenereltExit(); });
    });
    connect(SiderKlasser, &QTabWidget::currentChanged, this,
            [this] { trygt([this] { SiderKlasserChange(); }); });
    DBG_KlasselisteView->setKeyHook([this](QKeyEvent* e) {
        // Starts as false, so a handler that is broken off by an exception does not claim the key.
        bool brukt = false;
        trygt([&] { brukt = DBG_KlasselisteViewKeyDown(tastkode(e)); });
        return brukt;
    });
    // The filter sits on the inner table, since that is the widget that receives the keys;
    // eventFilter compares against the same table().
    DBG_KlasselisteView->table()->installEventFilter(this);
    dtxtKlasseBildeMappe->installEventFilter(this);
}

// Watches two widgets: the folder field losing focus and a key released in the class list. The
// work is done on the side and the event is passed to the base class, so neither widget loses its
// own handling.
bool TSideKlasser::eventFilter(QObject* objekt, QEvent* hendelse) {
    if (hendelse->type() == QEvent::FocusOut && objekt == dtxtKlasseBildeMappe)
        trygt([this] { dtxtKlasseBildeMappeExit(); });
    if (hendelse->type() == QEvent::KeyRelease && objekt == DBG_KlasselisteView->table()) {
        const auto* e = static_cast<QKeyEvent*>(hendelse);
        // A held key sends repeated releases on some platforms. Skipping them means that running
        // down ten classes with the arrow held loads the sub-page once, when the key is let go.
        if (!e->isAutoRepeat())
            trygt([&] { DBG_KlasselisteViewKeyUp(tastkode(e)); });
    }
    return QWidget::eventFilter(objekt, hendelse);
}

// ---- Captions -----------------------------------------------------------------------------------

void TSideKlasser::SettSprak(Malform malform) {
    // Stored first, because ingenKlasseTekst() below and a later SettSkoletype read the member and
    // not the parameter.
    m_malform = malform;
    brukTekster(this, kTekster, malform, ramme().Skoletypevariant());
    // The two conditions are opposites, so exactly one of the subject columns shows; a form other
    // than Nynorsk gets the Bokmål names.
    DBG_FaglisteView->setColumnVisible(QStringLiteral("SkjermBM"), malform != Malform::Nynorsk);
    DBG_FaglisteView->setColumnVisible(QStringLiteral("SkjermNN"), malform == Malform::Nynorsk);
    byttListeFelt(DBCB_KlasseBildeNavn, DM_Skjema ? &DM_Skjema->memBildeNavn : nullptr, malform,
                  "TekstBM", "TekstNN");
    memIngenKlasse->setPlainText(ingenKlasseTekst());
    dlgVelgKatalog = bildemappeTekster(malform);
    elever->SettSprak(malform);
}

void TSideKlasser::SettSkoletype(bool barn, bool barnehage) {
    brukTekster(this, kTekster, m_malform, ramme().Skoletypevariant());
    // The wording depends on both the written form and the school type, so each of the two setters
    // has to work the text out again.
    memIngenKlasse->setPlainText(ingenKlasseTekst());
    elever->SettSkoletype(barn, barnehage);
    // The sub-page may be showing: step to the pupils first.
    if (barn && SiderKlasser->currentIndex() == Faglerer)
        SiderKlasser->setCurrentIndex(Elever);
    // For barn the subject teacher tab is taken away. The step to the pupils just before it is
    // made with signals on, so SiderKlasserChange loads their list at the same time. barnehage
    // plays no part here and is only handed on to the pupils' page.
    SiderKlasser->setTabVisible(Faglerer, !barn);
}

// The guide text in the school type's words, else in the written form's.
QString TSideKlasser::ingenKlasseTekst() const {
    const QString variant = ramme().Skoletypevariant();
    if (variant == QString::fromUtf8(kVariantBarn))
        return kIngenKlasseBarn.join(u'\n');
    if (variant == QString::fromUtf8(kVariantSkole))
        return kIngenKlasseSkole.join(u'\n');
    return (m_malform == Malform::Nynorsk ? kIngenKlasseNN : kIngenKlasseBM).join(u'\n');
}

void TSideKlasser::SettTittelFrifelt(const Dataset& skole) {
    // These two labels have no row in kTekster, so brukTekster has no caption to put over the
    // titles set here.
    lblKlasseFriTekst1->setText(friTittel(skole, "KlasseFriTekst1Tittel", "FriTekst1"));
    lblKlasseFriTekst2->setText(friTittel(skole, "KlasseFriTekst2Tittel", "FriTekst2"));
}

// ---- Showing ------------------------------------------------------------------------------------

void TSideKlasser::Vis() {
    SettFilterKlasse();
    if (DBG_KlasselisteView->isVisible())
        DBG_KlasselisteView->setFocus();
    // The pupil card is pointed at this page's own pupil list each time the page is shown.
    byttElevkortKilde(&elever->memElever);
}

void TSideKlasser::FriskOpp() {
    // Works on sqlKlasse as it stands and does not query the classes again; SettFilterKlasse does
    // that. With no class the guide text shows and no sub-page is loaded.
    VisKlassesider(!sqlKlasse.isEmpty());
    if (!sqlKlasse.isEmpty())
        LastKlasseside();
}

// Loads the sub-page in front and leaves focus alone, so the user can keep moving through the
// class list with the arrows. SiderKlasserChange does the same loading but also moves focus into
// the pupil or subject list. A new sub-page needs a case in both.
void TSideKlasser::LastKlasseside() {
    switch (SiderKlasser->currentIndex()) {
    case Elever:
        elever->SettFilterElever();
        break;
    case Faglerer:
        FriskOppFagOversikt();
        break;
    case KlasseGenerelt:
        SettFilterKontaktLerer();
        break;
    default:
        break;
    }
}

void TSideKlasser::VisKlassesider(bool vis) {
    SiderKlasser->setVisible(vis);
    memIngenKlasse->setVisible(!vis);
}

void TSideKlasser::SettLesemodus(bool skrivebeskyttet) {
    // Making the dataset read-only is separate from the buttons and the menu choice, which start
    // work of their own and are therefore switched off one by one. The buttons for new and deleted
    // classes are not touched here: their handlers return at once when sqlKlasse is read-only.
    byttLesemodus(sqlKlasse, skrivebeskyttet);
    K_VelgKlasseBildeMappe->setEnabled(!skrivebeskyttet); // it writes the class's folder
    K_Ny_KontaktLerer->setEnabled(!skrivebeskyttet);
    K_Slett_KontaktLerer->setEnabled(!skrivebeskyttet);
    mnuLagFaggruppe->setEnabled(!skrivebeskyttet);
    elever->SettLesemodus(skrivebeskyttet);
}

// Runs when the user changes tab, but also directly: from the Right key in the class list, after
// paging with the keys and after a deletion. It has to cope with the sub-page being the same as
// before.
void TSideKlasser::SiderKlasserChange() {
    switch (SiderKlasser->currentIndex()) {
    case Elever:
        elever->SettFilterElever();
        if (elever->DBG_ElevArView->isVisible())
            elever->DBG_ElevArView->setFocus();
        break;
    case Faglerer:
        FriskOppFagOversikt();
        if (DBG_FaglisteView->isVisible())
            DBG_FaglisteView->setFocus();
        break;
    case KlasseGenerelt:
        SettFilterKontaktLerer();
        // Rooms may have changed since the sub-page was last shown, so the choices are read again.
        // The rowsChanged connection brings them into the room list.
        ramme().sqlVelgRom.refresh();
        break;
    default:
        break;
    }
}

void TSideKlasser::ByttFlippKlasser(int tast) {
    if (TFRM_Grunnlagsdata::Bla(SiderKlasser, tast))
        SiderKlasserChange();
}

// The class fields move within their first six places; a key that moves nothing goes on to
// the field. Delete clears a lookup of the class; elsewhere it deletes text as usual.
bool TSideKlasser::KlassefeltTast(QWidget* felt, int tast) {
    const int plass = Feltnavigering::Tabplass(felt);
    switch (tast) {
    case kTastEnter:
    case kTastNed:
        // Places count from 0. The field at place 5 can still step on to place 6, but from 6 the
        // test fails and the key goes to the field. Going up, place 0 has nothing before it.
        return plass <= 5 && Feltnavigering::Flytt(felt, 1);
    case kTastOpp:
        return plass >= 1 && Feltnavigering::Flytt(felt, -1);
    case kTastPgUp:
    case kTastPgDn:
        trygt([&] { ByttFlippKlasser(tast); });
        // The paging keys count as used even when there is no further sub-page to turn to, so they
        // do not reach the field and change its value.
        return true;
    case kTastDelete: {
        bool brukt = false;
        trygt([&] { brukt = klasseOppslagSlett(felt); });
        return brukt;
    }
    default:
        return false;
    }
}

// ---- The chosen class ---------------------------------------------------------------------------

void TSideKlasser::SettFilterKlasse() {
    // The id is read before the dataset closes, to find the same class again afterwards. If class
    // 12 was current and still belongs to the year and school, it stays current; if it was deleted
    // or the year has changed, locate fails and the first class takes over.
    const QVariant id = sqlKlasse.isOpen() ? sqlKlasse.value(kId) : QVariant();
    sqlKlasse.close();
    // The values are matched by position: school year first, then school. They have to follow the
    // order in klasserSql().
    sqlKlasse.setSql(Klassedata::klasserSql(), {AktivtSkoleAr, BrukerTilgang.SkoleId});
    sqlKlasse.open();
    if (id.isNull() || !sqlKlasse.locate(kId, id))
        sqlKlasse.first();
    settValgtKlasse();
    DBG_KlasselisteView->setToolTip(QStringLiteral("Skoleår: ") + AktivtSkoleAr);
}

// Keeps the three copies in step with the current row. With no class they become 0, 0 and an empty
// text. Whatever moves sqlKlasse has to call this before queries that filter on AktivKlasseId, or
// they would fetch the previous class's rows.
void TSideKlasser::settValgtKlasse() {
    const bool finnes = sqlKlasse.isOpen() && !sqlKlasse.isEmpty();
    AktivKlasseId = finnes ? sqlKlasse.asInt(kId) : 0;
    AktivtTrinn = finnes ? sqlKlasse.asInt(QStringLiteral("KlasseTrinn")) : 0;
    // Trimmed before it is cut to ten characters, so leading blanks do not use up the room: "
    // LK06   " becomes "LK06".
    AktivLereplan = finnes ? sqlKlasse.text(kLereplan).trimmed().left(10) : QString();
}

void TSideKlasser::DBG_KlasselisteViewCellClick() {
    // The copies come first because loading the sub-page uses AktivKlasseId. The pupil card
    // follows last, when the sub-page has been loaded for the new class.
    settValgtKlasse();
    LastKlasseside();
    elevkortFolgerKlasse();
}

// Acts on the release because the grid moves its row on the press. By now sqlKlasse stands on the
// new class and can be handled like a click.
void TSideKlasser::DBG_KlasselisteViewKeyUp(int tast) {
    if (tast == kTastOpp || tast == kTastNed)
        DBG_KlasselisteViewCellClick();
}

// The paging keys turn the frame's pages here, while in the class fields they turn this page's
// sub-pages. Right loads the sub-page again and puts focus in its list, and still returns false,
// as do the arrows up and down that the grid needs for moving.
bool TSideKlasser::DBG_KlasselisteViewKeyDown(int tast) {
    if (tast == kTastPgUp || tast == kTastPgDn) {
        ramme().ByttFlipp(tast);
        return true;
    }
    if (tast == kTastHoyre)
        SiderKlasserChange();
    return false;
}

// ---- New and deleted classes --------------------------------------------------------------------

void TSideKlasser::K_Ny_KlasseClick() {
    if (!sqlKlasse.isOpen())
        SettFilterKlasse();
    // The button stays enabled in read-only mode, so the refusal is made here, without a message.
    if (sqlKlasse.isReadOnly())
        return;
    sqlKlasse.insert();
    try {
        sqlKlasse.setValue(QStringLiteral("SkoleAr"), AktivtSkoleAr);
        sqlKlasse.setValue(QStringLiteral("KlasseNavn"), QStringLiteral("<Ny>"));
        sqlKlasse.setValue(QStringLiteral("SkoleId"), BrukerTilgang.SkoleId);
        sqlKlasse.setValue(QStringLiteral("KlasseTrinn"), 0);
        sqlKlasse.setValue(kLereplan, QStringLiteral("LK06"));
        sqlKlasse.post();
    } catch (const DbError&) {
        // A failed insert must not leave a half-made row in edit, where a later post would try to
        // store it again. The error goes on to the caller for reporting.
        sqlKlasse.cancel();
        throw;
    }
    SettFilterKlasse(); // the new row stays current
    // The page is shown without its change signal: its contact teachers are the new class's.
    SettFilterKontaktLerer();
    // isHidden() asks about the tabs' own state. isVisible() would also be false when a parent is
    // hidden and so could not tell whether the guide text has taken over.
    if (SiderKlasser->isHidden())
        VisKlassesider(true);
    {
        const QSignalBlocker stille(SiderKlasser);
        SiderKlasser->setCurrentIndex(KlasseGenerelt);
    }
    // The user types the name over "<Ny>".
    F_KlasseNavn->setFocus();
    F_KlasseNavn->selectAll();
}

bool TSideKlasser::FinsElever() {
    // The emptiness test has to stand first: it keeps the pointer from database() from being
    // followed and the id from being read when there is no class. The two functions below rely on
    // the same order.
    return !sqlKlasse.isEmpty() &&
           Klassedata::finsElever(*sqlKlasse.database(), sqlKlasse.value(kId));
}

bool TSideKlasser::FinsKontaktLerer() {
    return !sqlKlasse.isEmpty() &&
           Klassedata::finsKontaktLerer(*sqlKlasse.database(), sqlKlasse.value(kId), AktivtSkoleAr,
                                        BrukerTilgang.SkoleId);
}

bool TSideKlasser::FinsFagLerer() {
    return !sqlKlasse.isEmpty() &&
           Klassedata::finsFagLerer(*sqlKlasse.database(), sqlKlasse.value(kId), AktivtSkoleAr);
}

// Deletes the class unless something still points at it. Returns why the class was kept, or an
// empty text when it is gone.
QString TSideKlasser::slettKlasse(const QVariant& id) {
    const Malform m = GjeldendeMalform();
    Klassedata::Slettehinder hinder{};
    // id comes from the caller but storedValues() from the current row, so the two must belong to
    // the same class. K_Slett_KlasseClick ensures this by passing the current row's id.
    sqlKlasse.refreshOnConflict([&] {
        hinder = Klassedata::slettKlasse(*sqlKlasse.database(), id, sqlKlasse.storedValues(),
                                         AktivtSkoleAr, BrukerTilgang.SkoleId);
    });
    // There is no default branch: a new kind of hindrance without a case would end in the empty
    // text, which K_Slett_KlasseClick takes to mean that the class is gone.
    switch (hinder) {
    case Klassedata::Slettehinder::Elever:
        return slettHinderTekst(
            iMalform(m, "det er registrert elever på den.", "det er registrert elevar på ho."));
    case Klassedata::Slettehinder::KontaktLerere:
        return slettHinderTekst(iMalform(m, "det er registrert kontaktlærere på den.",
                                         "det er registrert kontaktlærarar på ho."));
    case Klassedata::Slettehinder::FagLerere:
        return slettHinderTekst(iMalform(m, "det er registrert faglærere på den.",
                                         "det er registrert faglærarar på ho."));
    case Klassedata::Slettehinder::Ingen:
        break;
    }
    return QString();
}

void TSideKlasser::K_Slett_KlasseClick() {
    if (!sqlKlasse.isOpen() || sqlKlasse.isEmpty() || sqlKlasse.isReadOnly())
        return;
    const BusyCursor venter;
    // Unsaved edits of the row are stored first, so the deletion is tried on a row with nothing
    // pending.
    sqlKlasse.post();
    const QString hinder = slettKlasse(sqlKlasse.value(kId));
    if (!hinder.isEmpty()) {
        VisMeldingBoks(hinder, ProgNavn, mbOk);
        return;
    }
    // The deleted id is not found again, so the first remaining class becomes current and the
    // sub-page is loaded for it. If none remains, AktivKlasseId is 0 during that load, and the
    // guide text then takes the sub-pages' place.
    SettFilterKlasse();
    SiderKlasserChange();
    if (sqlKlasse.isEmpty())
        VisKlassesider(false);
}

// ---- The class's own fields ---------------------------------------------------------------------

void TSideKlasser::cmbLereplanChange() {
    // Showing the stored value is no choice.
    const QString vist = cmbLereplan->currentData().toString();
    if (sqlKlasse.isEmpty() || vist == sqlKlasse.text(kLereplan).trimmed())
        return;
    // School years are compared as text, which gives the order of time because they are written
    // with four digits: "2007-2008" sorts before "2008-2009" and may keep L97, "2010-2011" sorts
    // after it and may not. Index 0 is L97 by the order in byggKlassefelt.
    if (AktivtSkoleAr >= kForsteAarUtenL97 && cmbLereplan->currentIndex() == 0) {
        VisMeldingBoks(
            QStringLiteral(
                "Læreplan L97 er ikke gyldig for klasser fra og med skoleåret 2008/2009"),
            ProgNavn, mbOk);
        // Changing the index calls this handler again. That round sees LK06 and returns or finds
        // index 1, so the message is not repeated.
        cmbLereplan->setCurrentIndex(1);
    }
}

void TSideKlasser::dtxtKlasseBildeMappeExit() {
    bildemappeForlatt(sqlKlasse, dtxtKlasseBildeMappe);
}

void TSideKlasser::K_VelgKlasseBildeMappeClick() {
    velgBildemappe(this, dlgVelgKatalog, sqlKlasse, dtxtKlasseBildeMappe);
}

void TSideKlasser::DBCB_RomDropDown() {
    Dataset& rom = ramme().rom->sqlRom;
    // A room still being edited on the room page is stored first; otherwise the query below would
    // not find it, or would show its old name.
    if (rom.isEditing())
        rom.post();
    ramme().sqlVelgRom.close();
    ramme().sqlVelgRom.open();
}

// Delete on the room, picture-name or picture-type list clears the class's value. The list's
// own Delete would store nothing (null) instead of "none", so the key stops here.
bool TSideKlasser::klasseOppslagSlett(QWidget* felt) {
    // "None" differs by column: 0 for the room and the picture name, an empty text for the picture
    // type. Grade and curriculum are left out, so Delete there returns false and goes on to the
    // list.
    const std::pair<QWidget*, QVariant> oppslag[] = {
        {DBCB_Rom, 0}, {DBCB_KlasseBildeNavn, 0}, {DBCB_KlasseBildeType, QString()}};
    for (const auto& [kombo, tom] : oppslag) {
        if (felt != kombo)
            continue;
        // Also returns true when nothing can be changed, because the list's own Delete must not
        // act on an empty or read-only dataset either.
        if (sqlKlasse.isEmpty() || sqlKlasse.isReadOnly())
            return true;
        auto* k = static_cast<DbComboBox*>(kombo);
        // A row already in edit keeps its other unsaved changes, and the post below stores them
        // together with the cleared value.
        if (!sqlKlasse.isEditing())
            sqlKlasse.edit();
        sqlKlasse.setValue(k->link().fieldName(), tom);
        sqlKlasse.post();
        return true;
    }
    return false;
}

void TSideKlasser::SideKlasseGenereltExit() {
    // The sub-page edits two datasets, the class and its contact teachers, and either may hold an
    // unsaved row when focus leaves. Each is stored only if it is being edited.
    if (sqlKlasse.isEditing())
        sqlKlasse.postUnlessRefused();
    Dataset& kontaktLerer = ramme().sqlKontaktLerer;
    if (kontaktLerer.isEditing())
        kontaktLerer.postUnlessRefused();
}

// ---- Contact teachers ---------------------------------------------------------------------------

void TSideKlasser::SettFilterKontaktLerer() {
    // The staff list is opened before the contact teachers, because their Lerer and Initialer
    // fields look up names in it by LererId.
    Dataset& velg = ramme().sqlVelgLerer;
    velg.close();
    // Matched by position with velgKontaktLererSql(), which is why the school id is given twice.
    // The class comes from AktivKlasseId and not from sqlKlasse, so settValgtKlasse must have run.
    velg.setSql(Klassedata::velgKontaktLererSql(),
                {BrukerTilgang.SkoleId, AktivtSkoleAr, BrukerTilgang.SkoleId, AktivKlasseId});
    velg.open();
    velg.first();

    Dataset& kontakt = ramme().sqlKontaktLerer;
    // Keeps the bound views from following each step while the dataset is closed, set up and
    // moved. It has to be undone on every way out, hence the call both in the catch block and
    // after it.
    kontakt.disableControls();
    try {
        // Must come before the close below, so that an unsaved change is written with the filter
        // it was made under.
        if (kontakt.isEditing())
            kontakt.post();
        const QVariant id = gjeldendeId(kontakt);
        kontakt.close();
        kontakt.setBaseTable(QStringLiteral("KontaktLerer"));
        kontakt.setSql(Klassedata::kontaktLerereSql(),
                       {AktivtSkoleAr, BrukerTilgang.SkoleId, AktivKlasseId});
        // The dataset belongs to the frame and keeps its added fields between openings, while this
        // function runs for each class shown. The test adds the lookup fields the first time and
        // not again.
        if (!kontakt.hasField(QStringLiteral("Lerer"))) {
            kontakt.addLookupField(QStringLiteral("Lerer"), QStringLiteral("LererId"), &velg, kId,
                                   QStringLiteral("Navn"));
            kontakt.addLookupField(QStringLiteral("Initialer"), QStringLiteral("LererId"), &velg,
                                   kId, QStringLiteral("Initialer"));
        }
        kontakt.open();
        if (id.isNull() || !kontakt.locate(kId, id))
            kontakt.first();
    } catch (...) {
        kontakt.enableControls();
        throw;
    }
    kontakt.enableControls();
    DBG_KontaktLererView->setToolTip(QStringLiteral("Skoleår: ") + AktivtSkoleAr +
                                     QStringLiteral(", Klasse: ") +
                                     sqlKlasse.text(QStringLiteral("KlasseNavn")).trimmed());
}

void TSideKlasser::FriskOppKontaktLererVelger(QComboBox* kombo, bool medAlle) {
    SettFilterKontaktLerer();
    // Read before clear() removes it. "<Alle>" is added without data, so it comes back as a null
    // value, just as when nothing was selected.
    const QVariant valgt = kombo->currentData();
    // Clearing and refilling would otherwise look like choices made by the user. It also means
    // that the owner of the list gets no signal if the selection ends up on another teacher, and
    // has to look for itself.
    const QSignalBlocker stille(kombo);
    kombo->clear();
    if (medAlle)
        kombo->addItem(QStringLiteral("<Alle>"));
    const Dataset& kontakt = ramme().sqlKontaktLerer;
    for (int rad = 0; rad < kontakt.rowCount(); ++rad)
        kombo->addItem(kontakt.valueAt(rad, QStringLiteral("Initialer")).toString().trimmed() +
                           QStringLiteral(" - ") +
                           kontakt.valueAt(rad, QStringLiteral("Lerer")).toString(),
                       kontakt.valueAt(rad, QStringLiteral("LererId")).toInt());
    // If teacher 17 was chosen and is still a contact teacher of the class, the same entry is
    // selected again. If not, findData gives -1 and index 0 is used: "<Alle>" when medAlle is set,
    // else the first teacher. In an empty list nothing is selected.
    const int funnet = valgt.isNull() ? -1 : kombo->findData(valgt.toInt());
    kombo->setCurrentIndex(funnet >= 0 ? funnet : 0);
}
