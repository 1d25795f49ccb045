/*
 * Shows the school's pupil, staff, photo-firm and correction-scheme data on four tabs, and sends
 * it out through a toolbar, the clipboard or an exchange file. The pupil page is built in the
 * constructor; byggSide makes the others at their first showing, so their widget pointers are
 * tested, or the page's m_bygget flag is, before use. A change in a page's pickers leads to a
 * method that reads the rows again: into the dataset behind a GridView on the first three pages,
 * into a plain table on the last. SiderChange hands the toolbar the grid of the page shown. While
 * m_laster is set, the SettFilter methods return without reading; m_malform is the written form
 * that captions and messages follow.
 */
#include "exchange/FRMEksport.h"

#include "core/help/Hjelp.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Lister.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "exchange/Eksportverktoy.h"
#include "exchange/FRMEksportNy.h"
#include "exchange/Tegnsett.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

using namespace Eksport;

namespace {

// The first text of a row is the object name a widget is given where it is built, so a name
// changed in one place must be changed in the other. Rows for pages not yet built take effect when
// byggSide calls SettSprak again.
const CaptionTable kTekster{
    {"FRM_Eksport", "Eksport av data", "Eksport av data"},
    {"sideElevdata", "Elevdata", "Elevdata"},
    {"sidePersonale", "Personaldata", "Personaldata"},
    {"sideFotofirma", "Fotofirma", "Fotofirma"},
    {"sideKorreksjon", "Korreksjonsordningen", "Korreksjonsordningen"},
    {"lbl_cboTrinn", "Trinn:", "Trinn:"},
    {"lbl_cboKlasse", "Klasse:", "Klasse:"},
    {"lbl_cboStatus", "Status:", "Status:"},
    {"lbl_cboGruppe", "Gruppe:", "Gruppe:"},
    {"chkNavn", "Slå sammen navn", "Slå saman namn"},
    {"chkFodselsnr", "Slå sammen fødselsnr.", "Slå saman fødselsnr."},
    {"chkPassivForesatt", "Vis død/passiv foresatt", "Vis død/passiv føresett"},
    {"chkVisPersonaleSluttet", "Ta med personale som har sluttet",
     "Ta med personale som har slutta"},
    {"lbl_cboFotoTrinn", "Trinn:", "Trinn:"},
    {"lbl_cboFotoKlasse", "Klasse:", "Klasse:"},
    {"lbl_cboBildenavn", "Bildenavn:", "Biletenamn:"},
    {"lbl_cboBildeType", "Type:", "Type:"},
    {"lbl_cbVelgKlasse", "Velg klasse", "Vel klasse"},
    {"btnKopierUtklipp", "Kopier til Utklippstavla", "Kopier til Utklippstavla"},
    {"btnGaTilSide", "Gå til side ...", "Gå til side ..."},
};

// The page where the national correction scheme's spreadsheet and instructions are found.
const QString kKorreksjonsside = QStringLiteral("https://www.udir.no/");

// Added to the trinn, klasse and gruppe pickers without item data, which is how valgt tells it
// from a real choice. In cboStatus it is only the text of the second item, where the index counts.
const QString kAlle = QStringLiteral("<Alle>");

QComboBox* combo(QWidget* eier, const char* navn) {
    auto* c = navngi(new QComboBox(eier), navn);
    c->setMinimumWidth(90);
    return c;
}

// The item data of a picker's current item; -1 for "<Alle>" and for an empty picker.
int valgt(const QComboBox* cbo) {
    // The test is on validity and not on the number, because 0 is a real choice: trinn 0 gives 0,
    // while "<Alle>" gives -1.
    const QVariant v = cbo->currentData();
    return v.isValid() ? v.toInt() : -1;
}

// "ElevData" of "DBGEksportElevDataView": the view's name without its first ten and last four
// characters.
QString foreslattNavn(const GridView& grid) {
    // "DBGEksportElevDataView" has 22 characters, so mid(10, 8) is taken. A name of 14 characters
    // or fewer would leave nothing and is returned whole.
    const QString navn = grid.objectName();
    return navn.size() > 14 ? navn.mid(10, navn.size() - 14) : navn;
}

Database& db() {
    return DM_Skjema->dbData;
}

// The captions changed in the grids while it lives are laid out once, when it goes: a change of
// written form captions most of the pupil grid's 80 columns.
class Utlegging {
public:
    // Null pointers are accepted and passed over, since SettSprak lists the grids of pages that
    // may not be built yet.
    explicit Utlegging(std::initializer_list<GridView*> grider) {
        for (GridView* g : grider)
            if (g) {
                g->beginLayoutChange();
                m_grider << g;
            }
    }
    // Ends the layout change of exactly the grids it was begun for, also when the scope is left by
    // an exception.
    ~Utlegging() {
        for (GridView* g : std::as_const(m_grider))
            g->endLayoutChange();
    }
    // A copy would end the same layout changes a second time.
    Utlegging(const Utlegging&) = delete;
    Utlegging& operator=(const Utlegging&) = delete;

private:
    QVector<GridView*> m_grider;
};

} // namespace

// The order matters: the written form is set before the first grid is made, the toolbar exists
// before it is given a grid, and the pickers are filled before the first reading of pupils.
TFRM_Eksport::TFRM_Eksport(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_Eksport"));
    resize(732, 513);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // The grids are made with their captions in the written form in use.
    m_malform = malformFraKode(AktivMalform);
    auto* lay = new QVBoxLayout(this);
    verktoylinje = navngi(new QToolBar(this), "verktoylinje");
    m_verktoy = new Eksportverktoy(verktoylinje, true, foreslattNavn);
    lay->addWidget(verktoylinje);
    Sider = navngi(new QTabWidget(this), "Sider");
    lay->addWidget(Sider);
    // The pages' order is fixed: 0 pupils, 1 staff, 2 photo, 3 correction. byggSide, SiderChange,
    // fokus and FormShow all go by these numbers.
    Sider->addTab(byggElevside(), QString());
    // The other pages are named at once (their tabs' captions), filled when first shown.
    for (const char* navn : {"sidePersonale", "sideFotofirma", "sideKorreksjon"}) {
        auto* side = navngi(new QWidget, navn);
        new QVBoxLayout(side);
        Sider->addTab(side, QString());
    }
    // Connected after the tabs are added, because QTabWidget reports a current page as soon as the
    // first one is added, and SiderChange would then run on a half-built dialog.
    connect(Sider, &QTabWidget::currentChanged, this, vakt(this, &TFRM_Eksport::SiderChange));
    connect(m_verktoy->tbtnKopiTilOrvSkole, &QToolButton::clicked, this,
            &TFRM_Eksport::tbtnKopiTilOrvSkoleClick);
    // Page 0 is already current when the signal is connected, so SiderChange does not run for it
    // at opening and the toolbar must get its grid here.
    m_verktoy->SettGrid(DBGEksportElevDataView);

    // The pickers and rows of the pupil page as the dialog opens.
    m_laster = true;
    // cboTrinn is filled first because FyllKlasseVelger reads its current item to choose the
    // classes.
    fyllTrinn(cboTrinn);
    FyllKlasseVelger();
    FyllGruppeVelger();
    // Read once here and passed to LesElevdata at each reading of the pupils.
    m_grupper = ElevGrupper(db(), BrukerTilgang.SkoleId, AktivtSkoleAr);
    // The items must stand in the order of the Status values, because SettFilterElevData casts the
    // current index straight to Status.
    cboStatus->addItems({QStringLiteral("<Aktive>"), kAlle, QStringLiteral("<Sluttet>")});
    m_laster = false;
    SettFilterElevData();
    SettSprak(malformFraKode(AktivMalform));
    Sider->setCurrentIndex(0);
}

// A page's widgets, pickers and rows, the first time it is shown; the correction page's rows are
// read at every showing (SiderChange).
void TFRM_Eksport::byggSide(int side) {
    // Page 0 is built by the constructor, and QTabWidget gives -1 when it has no current page;
    // neither is built here.
    if (side < 1 || side > 3 || m_bygget[side])
        return;
    // Marked before the rows are read, since SettFilterPersonalData and SettFilterFotoFirmaData
    // return at once for a page that is not marked.
    m_bygget[side] = true;
    QWidget* sideWidget = Sider->widget(side);
    m_laster = true;
    if (side == 1) {
        byggPersonalside(sideWidget);
    } else if (side == 2) {
        byggFotoside(sideWidget);
        fyllTrinn(cboFotoTrinn);
        FyllKlasseVelger2();
        // Only the codes 1 to 4 are stored here; the texts depend on the written form and are set
        // by SettSprak below.
        for (int kode = 1; kode <= 4; ++kode)
            cboBildenavn->addItem(QString(), kode);
        cboBildeType->addItems(
            {QStringLiteral("jpg"), QStringLiteral("gif"), QStringLiteral("bmp")});
    } else {
        byggKorreksjonsside(sideWidget);
        fyllKlasser(cbVelgKlasse, -1);
    }
    m_laster = false;
    // The constructor's captioning came before these widgets existed, so it is repeated now. It
    // must follow the filling of cboBildenavn, whose items get their texts from it.
    SettSprak(m_malform);
    if (side == 1)
        SettFilterPersonalData();
    else if (side == 2)
        SettFilterFotoFirmaData();
}

// ---- Building ------------------------------------------------------------------------------

GridView* TFRM_Eksport::lagGrid(QWidget* eier, const char* navn, Dataset& ds,
                                const QVector<Kolonne>& kolonner) {
    // The dataset's fields and the grid's columns are made from the same list, so a new column is
    // added in one place. The dataset belongs to the caller and is the one the page's reading
    // method fills later.
    auto* grid = navngi(new GridView(eier), navn);
    grid->setDataset(&ds);
    ds.defineFields(Felter(kolonner));
    ds.open();
    grid->setColumns(Gridkolonner(kolonner, m_malform));
    grid->setEditable(false);
    grid->setEmptyText(QStringLiteral("ingen eksportdata funnet"));
    SettNorskSortering(grid);
    return grid;
}

// Sets the widget members that the constructor goes on to use, and reads no pupils itself: the
// pickers are still empty when it returns.
QWidget* TFRM_Eksport::byggElevside() {
    auto* side = navngi(new QWidget, "sideElevdata");
    auto* lay = new QVBoxLayout(side);
    auto* valg = new QGridLayout;
    cboTrinn = combo(side, "cboTrinn");
    cboKlasse = combo(side, "cboKlasse");
    cboStatus = combo(side, "cboStatus");
    cboGruppe = combo(side, "cboGruppe");
    valg->addWidget(lagEtikett(side, "lbl_cboTrinn"), 0, 0);
    valg->addWidget(cboTrinn, 0, 1);
    valg->addWidget(lagEtikett(side, "lbl_cboKlasse"), 0, 2);
    valg->addWidget(cboKlasse, 0, 3);
    valg->addWidget(lagEtikett(side, "lbl_cboStatus"), 0, 4);
    valg->addWidget(cboStatus, 0, 5);
    valg->addWidget(lagEtikett(side, "lbl_cboGruppe"), 0, 6);
    valg->addWidget(cboGruppe, 0, 7);
    chkNavn = navngi(new QCheckBox(side), "chkNavn");
    chkFodselsnr = navngi(new QCheckBox(side), "chkFodselsnr");
    chkPassivForesatt = navngi(new QCheckBox(side), "chkPassivForesatt");
    valg->addWidget(chkNavn, 1, 0, 1, 2);
    valg->addWidget(chkFodselsnr, 1, 2, 1, 2);
    valg->addWidget(chkPassivForesatt, 1, 4, 1, 3);
    lay->addLayout(valg);
    DBGEksportElevDataView =
        lagGrid(side, "DBGEksportElevDataView", sqlEksportElevData, Elevkolonner());
    lay->addWidget(DBGEksportElevDataView);

    // QComboBox sends activated only for a choice made by the user, so clearing, filling or
    // resetting a picker in code starts no reading. cboTrinn has a slot of its own because it also
    // decides which classes can be chosen.
    connect(cboTrinn, &QComboBox::activated, this, vakt(this, &TFRM_Eksport::cboTrinnClick));
    for (QComboBox* c : {cboKlasse, cboStatus, cboGruppe})
        connect(c, &QComboBox::activated, this, vakt(this, &TFRM_Eksport::cboKlasseClick));
    connect(chkNavn, &QCheckBox::clicked, this, &TFRM_Eksport::chkNavnClick);
    connect(chkFodselsnr, &QCheckBox::clicked, this, &TFRM_Eksport::chkFodselsnrClick);
    connect(chkPassivForesatt, &QCheckBox::clicked, this,
            vakt(this, &TFRM_Eksport::SettFilterElevData));
    return side;
}

// The cast relies on the constructor having given the empty page a QVBoxLayout; another kind of
// layout there would make it invalid.
void TFRM_Eksport::byggPersonalside(QWidget* side) {
    auto* lay = static_cast<QVBoxLayout*>(side->layout());
    chkVisPersonaleSluttet = navngi(new QCheckBox(side), "chkVisPersonaleSluttet");
    lay->addWidget(chkVisPersonaleSluttet);
    DBGEksportPersonalDataView =
        lagGrid(side, "DBGEksportPersonalDataView", dxMemGrid, Personalkolonner());
    DBGEksportPersonalDataView->setColumnsMovable(false);
    DBGEksportPersonalDataView->setSortingAllowed(false);
    lay->addWidget(DBGEksportPersonalDataView);
    connect(chkVisPersonaleSluttet, &QCheckBox::clicked, this,
            &TFRM_Eksport::SettFilterPersonalData);
}

void TFRM_Eksport::byggFotoside(QWidget* side) {
    auto* lay = static_cast<QVBoxLayout*>(side->layout());
    auto* valg = new QHBoxLayout;
    cboFotoTrinn = combo(side, "cboFotoTrinn");
    cboFotoKlasse = combo(side, "cboFotoKlasse");
    cboBildenavn = combo(side, "cboBildenavn");
    cboBildeType = combo(side, "cboBildeType");
    valg->addWidget(lagEtikett(side, "lbl_cboFotoTrinn"));
    valg->addWidget(cboFotoTrinn);
    valg->addWidget(lagEtikett(side, "lbl_cboFotoKlasse"));
    valg->addWidget(cboFotoKlasse);
    valg->addWidget(lagEtikett(side, "lbl_cboBildenavn"));
    valg->addWidget(cboBildenavn);
    valg->addWidget(lagEtikett(side, "lbl_cboBildeType"));
    valg->addWidget(cboBildeType);
    valg->addStretch();
    lay->addLayout(valg);
    DBGEksportFotofirmaDataView =
        lagGrid(side, "DBGEksportFotofirmaDataView", sqlEksportFotofirmaData, Fotokolonner());
    DBGEksportFotofirmaDataView->setColumnsMovable(false);
    DBGEksportFotofirmaDataView->setSortingAllowed(false);
    lay->addWidget(DBGEksportFotofirmaDataView);
    // The class picker is refilled before the rows are read, which also puts it back to "<Alle>".
    // Otherwise the reading would combine the new trinn with a class from the old one.
    connect(cboFotoTrinn, &QComboBox::activated, this, vakt([this] {
                FyllKlasseVelger2();
                SettFilterFotoFirmaData();
            }));
    for (QComboBox* c : {cboFotoKlasse, cboBildenavn, cboBildeType})
        connect(c, &QComboBox::activated, this, &TFRM_Eksport::SettFilterFotoFirmaData);
}

void TFRM_Eksport::byggKorreksjonsside(QWidget* side) {
    auto* lay = static_cast<QVBoxLayout*>(side->layout());
    auto* panel = new QHBoxLayout;
    cbVelgKlasse = combo(side, "cbVelgKlasse");
    btnKopierUtklipp = lagKnapp(side, "btnKopierUtklipp");
    btnGaTilSide = lagKnapp(side, "btnGaTilSide");
    panel->addWidget(lagEtikett(side, "lbl_cbVelgKlasse"));
    panel->addWidget(cbVelgKlasse);
    panel->addWidget(btnKopierUtklipp);
    panel->addWidget(btnGaTilSide);
    panel->addStretch();
    lay->addLayout(panel);
    memoKorreksjon = navngi(new QPlainTextEdit(side), "memoKorreksjon");
    memoKorreksjon->setReadOnly(true);
    memoKorreksjon->setProperty(kTipsEgenskap, 94);
    memoKorreksjon->setPlainText(
        QStringLiteral("1. Last ned regneark og følg instruksjonene fra følgende side:\n>> ") +
        kKorreksjonsside +
        QStringLiteral(
            "\n\n2. Som det står på siden så skal elevene som gikk på skolen på telledato 1/10 "
            "rapporteres.\n\n3. Du kan kopiere alle elever, eller velge en og en klasse\n\n"
            "4. Klikk Kopier til utklippstavla\n\n5. Gå inn i regnearket, sett markøren i første "
            "ledige kolonne under Fødselsnr.\nTrykk Ctrl + V, eller høyreklikk / Lim inn."));
    memoKorreksjon->setMaximumHeight(150);
    lay->addWidget(memoKorreksjon);
    // The seven columns are counted in several places: here, in the headers, in the widths below
    // and in the loop of FyllGridKorreksjonsordninga. A new column must be added in all of them.
    gridKorreksjon = navngi(new QTableWidget(0, 7, side), "gridKorreksjon");
    gridKorreksjon->setHorizontalHeaderLabels(
        {QStringLiteral("Fødselsnr"), QStringLiteral("Navn"), QStringLiteral("Adresse"),
         QStringLiteral("PostNr"), QStringLiteral("KommuneNr"), QStringLiteral("Kommune"),
         QStringLiteral("Merknad")});
    gridKorreksjon->verticalHeader()->setVisible(false);
    const int bredder[] = {92, 119, 159, 64, 64, 64, 64};
    for (int i = 0; i < 7; ++i)
        gridKorreksjon->setColumnWidth(i, bredder[i]);
    kolonnerEtterTitler(gridKorreksjon);
    lay->addWidget(gridKorreksjon);
    connect(cbVelgKlasse, &QComboBox::activated, this, &TFRM_Eksport::FyllGridKorreksjonsordninga);
    connect(btnKopierUtklipp, &QPushButton::clicked, this, &TFRM_Eksport::btnKopierUtklippClick);
    connect(btnGaTilSide, &QPushButton::clicked, this, &TFRM_Eksport::btnGaTilSideClick);
}

// ---- Showing and written form -----------------------------------------------------------

void TFRM_Eksport::FormShow() {
    // Page 1 is the staff page; its tab is hidden from a user without the Personale right. As
    // byggSide runs only from SiderChange, the page's rows are not read until the tab is opened.
    Sider->setTabVisible(1, BrukerTilgang.Personale);
    // The constructor has captioned the dialog in the written form in use (and read the
    // school's titles of the free fields); only another written form is applied again.
    if (const Malform malform = malformFraKode(AktivMalform); malform != m_malform)
        SettSprak(malform);
    DBGEksportElevDataView->setFocus();
}

// Only the captions change; columns are found by field name, so their order and visibility are
// left alone.
void TFRM_Eksport::settKolonnetekster(GridView* grid, const QVector<Kolonne>& kolonner) {
    if (!grid) // a page not shown yet
        return;
    for (const Kolonne& k : kolonner)
        grid->setColumnCaption(k.felt, k.tekst(m_malform));
}

// The member is set first because settKolonnetekster reads it. The method may be called again at
// any time after the pupil page is built: pages not made yet are passed over.
void TFRM_Eksport::SettSprak(Malform malform) {
    m_malform = malform;
    const Utlegging utlegging{DBGEksportElevDataView, DBGEksportPersonalDataView,
                              DBGEksportFotofirmaDataView};
    kTekster.apply(this, malform);
    m_verktoy->SettSprak(malform);
    settKolonnetekster(DBGEksportElevDataView, Elevkolonner());
    settKolonnetekster(DBGEksportPersonalDataView, Personalkolonner());
    settKolonnetekster(DBGEksportFotofirmaDataView, Fotokolonner());
    // "Navn" is the only heading of this table that is changed with the written form; the others
    // keep the text they were made with.
    if (gridKorreksjon)
        gridKorreksjon->horizontalHeaderItem(1)->setText(iMalform(malform, "Navn", "Namn"));
    // The code in the item data decides the text, so the current choice survives a change of
    // written form: code 2 goes from "Etternavn Fornavn" to "Etternamn Fornamn". Codes 3 and 4
    // read the same in both forms. The pointer is null until the photo page is built.
    for (int i = 0; cboBildenavn && i < cboBildenavn->count(); ++i) {
        const int kode = cboBildenavn->itemData(i).toInt();
        cboBildenavn->setItemText(
            i, kode == 1   ? iMalform(malform, "Fornavn Etternavn", "Fornamn Etternamn")
               : kode == 2 ? iMalform(malform, "Etternavn Fornavn", "Etternamn Fornamn")
               : kode == 3 ? QStringLiteral("Id-*")
                           : QStringLiteral("Idkortnr"));
    }
    // Comes last, so that the school's own titles replace whatever captions the column lists have
    // just given these fields.
    SettTittelFrifelt();
}

// The query gives the six pupil titles first and then the six staff titles in the same order, so
// field i has its titles in columns i and i + 6. For i = 3, FriJaNei1, these are
// ElevFriJaNei1Tittel (3) and LererFriJaNei1Tittel (9). The order of the SELECT and of the lists
// below must be changed together.
void TFRM_Eksport::SettTittelFrifelt() {
    QSqlQuery q = db().exec(
        QStringLiteral("SELECT ElevFriTekst1Tittel, ElevFriTekst2Tittel, ElevFriTekst3Tittel, "
                       "ElevFriJaNei1Tittel, ElevFriJaNei2Tittel, ElevFriJaNei3Tittel, "
                       "LererFriTekst1Tittel, LererFriTekst2Tittel, LererFriTekst3Tittel, "
                       "LererFriJaNei1Tittel, LererFriJaNei2Tittel, LererFriJaNei3Tittel "
                       "FROM Skole WHERE Id = ?"),
        {BrukerTilgang.SkoleId});
    // With no row for the school, and likewise for a title that is null or only spaces, the
    // standard caption is used.
    const bool funnet = q.next();
    const QStringList felt{QStringLiteral("FriTekst1"), QStringLiteral("FriTekst2"),
                           QStringLiteral("FriTekst3"), QStringLiteral("FriJaNei1"),
                           QStringLiteral("FriJaNei2"), QStringLiteral("FriJaNei3")};
    // Captions and not field names: they differ in case from the list above, and setColumnCaption
    // needs the names of that one.
    const QStringList standard{QStringLiteral("Fritekst1"), QStringLiteral("Fritekst2"),
                               QStringLiteral("Fritekst3"), QStringLiteral("FriJaNei1"),
                               QStringLiteral("FriJaNei2"), QStringLiteral("FriJaNei3")};
    for (int i = 0; i < felt.size(); ++i) {
        const QString elev = funnet ? q.value(i).toString().trimmed() : QString();
        const QString lerer = funnet ? q.value(i + 6).toString().trimmed() : QString();
        DBGEksportElevDataView->setColumnCaption(felt[i], elev.isEmpty() ? standard[i] : elev);
        if (DBGEksportPersonalDataView)
            DBGEksportPersonalDataView->setColumnCaption(felt[i],
                                                         lerer.isEmpty() ? standard[i] : lerer);
    }
}

GridView* TFRM_Eksport::AktivtGrid() const {
    return m_verktoy->Grid();
}

// Focus is moved only when the dialog is visible and the grid's page is in front. The reading in
// the constructor therefore moves no focus; FormShow sets it for the opening page.
void TFRM_Eksport::fokus(GridView* grid, int side) {
    if (isVisible() && Sider->currentIndex() == side)
        grid->setFocus();
}

void TFRM_Eksport::SiderChange() {
    m_verktoy->Skjul(m_verktoy->tbtnXML);
    const int side = Sider->currentIndex();
    byggSide(side);
    // The array must be made after byggSide, which sets the pointers of the staff and photo grids
    // at the first showing; made earlier, it would hold null for them.
    GridView* grider[] = {DBGEksportElevDataView, DBGEksportPersonalDataView,
                          DBGEksportFotofirmaDataView};
    // Only pages 0 to 2 have a GridView to hand to the toolbar. The correction page has a plain
    // table, which is read again at each showing.
    if (side >= 0 && side < 3) {
        m_verktoy->SettGrid(grider[side]);
        fokus(grider[side], side);
    } else {
        FyllGridKorreksjonsordninga();
    }
    // The exchange file is offered for the pupil page alone.
    m_verktoy->tbtnKopiTilOrvSkole->setEnabled(side == 0);
}

// A key that HjelpTast takes goes no further; the rest reach QDialog, which among other things
// closes the dialog on Escape.
void TFRM_Eksport::keyPressEvent(QKeyEvent* hendelse) {
    if (Hjelp::HjelpTast(this, hendelse))
        return;
    QDialog::keyPressEvent(hendelse);
}

// ---- Pickers -------------------------------------------------------------------------------

void TFRM_Eksport::fyllTrinn(QComboBox* cbo) {
    // Trinn 0 to 10 carry their number as item data, so the value does not depend on the item's
    // place: trinn 0 is item 1, after "<Alle>".
    cbo->clear();
    cbo->addItem(kAlle);
    for (int trinn = 0; trinn <= 10; ++trinn)
        cbo->addItem(QString::number(trinn), trinn);
}

// A negative trinn means the classes of every trinn, which is what valgt gives for "<Alle>". The
// test below is >= 0 because 0 is a trinn of its own.
void TFRM_Eksport::fyllKlasser(QComboBox* cbo, int trinn) {
    cbo->clear();
    cbo->addItem(kAlle);
    QString sql = QStringLiteral("SELECT Id, KlasseNavn FROM Klasse WHERE SkoleId = ? AND "
                                 "SkoleAr = ?");
    QVariantList verdier{BrukerTilgang.SkoleId, AktivtSkoleAr};
    if (trinn >= 0) {
        // The condition and its value are added together, so the third placeholder gets the third
        // value.
        sql += QStringLiteral(" AND KlasseTrinn = ?");
        verdier << trinn;
    }
    QSqlQuery q = db().exec(sql + QStringLiteral(" ORDER BY KlasseTrinn, KlasseNavn"), verdier);
    while (q.next())
        cbo->addItem(q.value(1).toString(), q.value(0).toInt());
}

void TFRM_Eksport::FyllKlasseVelger() {
    fyllKlasser(cboKlasse, valgt(cboTrinn));
}

void TFRM_Eksport::FyllKlasseVelger2() {
    fyllKlasser(cboFotoKlasse, valgt(cboFotoTrinn));
}

void TFRM_Eksport::FyllGruppeVelger() {
    cboGruppe->clear();
    cboGruppe->addItem(kAlle);
    QSqlQuery q = db().exec(QStringLiteral("SELECT Id, Navn FROM Gruppe WHERE SkoleId = ? AND "
                                           "SkoleAr = ? ORDER BY Navn"),
                            {BrukerTilgang.SkoleId, AktivtSkoleAr});
    while (q.next())
        cboGruppe->addItem(q.value(1).toString(), q.value(0).toInt());
}

// ---- Pupil page ----------------------------------------------------------------------------

void TFRM_Eksport::cboTrinnClick() {
    // Must come before the reading: it leaves the class picker at "<Alle>", so a class of the
    // former trinn does not limit the new selection.
    FyllKlasseVelger();
    SettFilterElevData();
}

void TFRM_Eksport::cboKlasseClick() {
    SettFilterElevData();
}

// Turns the state of the pickers into an Elevutvalg and reads the pupils if it asks for something
// other than the rows already shown.
void TFRM_Eksport::SettFilterElevData() {
    if (m_laster)
        return;
    Elevutvalg u;
    u.skoleId = BrukerTilgang.SkoleId;
    u.skoleAr = AktivtSkoleAr;
    // "<Alle>" becomes class 0 here, while trinn keeps -1, since 0 is a real trinn.
    u.klasseId = std::max(valgt(cboKlasse), 0);
    u.trinn = valgt(cboTrinn);
    u.status = static_cast<Status>(std::max(cboStatus->currentIndex(), 0));
    u.visPassive = chkPassivForesatt->isChecked();
    const int gruppe = valgt(cboGruppe);
    // The members are counted first, so that an empty group gives a message and not an empty grid.
    // The picker then goes back to "<Alle>" and gruppeId is left unset, so the reading goes on
    // without a group.
    if (gruppe > 0) {
        const int medlemmer =
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM ElevGruppe WHERE GruppeId = ?"),
                        {gruppe})
                .toInt();
        if (medlemmer == 0) {
            cboGruppe->setCurrentIndex(0);
            VisMeldingBoks(
                iMalform(m_malform, "Ingen elever i valgt gruppe!", "Ingen elevar i vald gruppe!"),
                windowTitle(), mbAdvarsel);
        } else {
            u.gruppeId = gruppe;
        }
    }
    // The rows are read again only when the selection changed.
    QVariantList nye, gamle;
    // Two selections are the same when both the SQL text and the bound values agree. The calls to
    // ElevdataSql also fill nye and gamle, so the lists must be compared after them, as the order
    // of the || gives. m_elevdataLest makes the first reading happen whatever the selection.
    if (!m_elevdataLest || ElevdataSql(u, nye) != ElevdataSql(m_elevutvalg, gamle) ||
        nye != gamle) {
        BusyCursor opptatt;
        LesElevdata(db(), u, m_grupper, sqlEksportElevData);
        // Kept only after LesElevdata has returned, so a selection whose reading throws is not
        // remembered as the one shown.
        m_elevutvalg = u;
        m_elevdataLest = true;
    }
    fokus(DBGEksportElevDataView, 0);
}

// The joined name and its two parts take each other's place. Only the visibility of columns
// changes, so no rows are read.
void TFRM_Eksport::chkNavnClick() {
    const bool paa = chkNavn->isChecked();
    DBGEksportElevDataView->setColumnVisible(QStringLiteral("Navn"), paa);
    DBGEksportElevDataView->setColumnVisible(QStringLiteral("Fornavn"), !paa);
    DBGEksportElevDataView->setColumnVisible(QStringLiteral("Etternavn"), !paa);
    DBGEksportElevDataView->setFocus();
}

// Works as chkNavnClick does: FodselsNr is shown in place of Født and PersonNr, or the other way
// round.
void TFRM_Eksport::chkFodselsnrClick() {
    const bool paa = chkFodselsnr->isChecked();
    DBGEksportElevDataView->setColumnVisible(QStringLiteral("FodselsNr"), paa);
    DBGEksportElevDataView->setColumnVisible(QStringLiteral("Født"), !paa);
    DBGEksportElevDataView->setColumnVisible(QStringLiteral("PersonNr"), !paa);
    DBGEksportElevDataView->setFocus();
}

// ---- Staff, photo and correction pages ------------------------------------------------------

void TFRM_Eksport::SettFilterPersonalData() {
    // m_bygget is tested because the checkbox and the grid do not exist before the page is built.
    if (m_laster || !m_bygget[1])
        return;
    BusyCursor opptatt;
    try {
        LesPersonal(db(), BrukerTilgang.SkoleId, AktivtSkoleAr, chkVisPersonaleSluttet->isChecked(),
                    dxMemGrid);
    } catch (const DbError&) {
        // The dataset is closed and opened again before the message is shown, so the grid has an
        // open dataset behind it after a failed reading. Exceptions other than DbError pass on to
        // the caller.
        dxMemGrid.close();
        dxMemGrid.open();
        VisMeldingBoks(iMalform(m_malform, "Feil under opprettelse av eksportdata for personal!",
                                "Feil under oppretting av eksportdata for personale!"),
                       windowTitle(), mbStopp);
    }
    fokus(DBGEksportPersonalDataView, 1);
}

void TFRM_Eksport::SettFilterFotoFirmaData() {
    if (m_laster || !m_bygget[2])
        return;
    BusyCursor opptatt;
    // Read at each call, with no comparison to the last selection as on the pupil page. The image
    // name goes by its code, the type by the text shown.
    LesFotodata(db(), BrukerTilgang.SkoleId, AktivtSkoleAr, std::max(valgt(cboFotoKlasse), 0),
                valgt(cboFotoTrinn), cboBildenavn->currentData().toInt(),
                cboBildeType->currentText(), sqlEksportFotofirmaData);
    fokus(DBGEksportFotofirmaDataView, 2);
}

// Called both when the page is shown and when a class is chosen; "<Alle>" is passed on as class 0.
void TFRM_Eksport::FyllGridKorreksjonsordninga() {
    if (!m_bygget[3])
        return;
    const QVector<QStringList> rader = Korreksjonsrader(db(), BrukerTilgang.SkoleId, AktivtSkoleAr,
                                                        std::max(valgt(cbVelgKlasse), 0));
    gridKorreksjon->setRowCount(int(rader.size()));
    // value(c) gives an empty text when a row has fewer than seven values. The table owns the
    // items and deletes the one it replaces, so refilling leaks nothing.
    for (int r = 0; r < rader.size(); ++r)
        for (int c = 0; c < 7; ++c)
            gridKorreksjon->setItem(r, c, new QTableWidgetItem(rader[r].value(c)));
}

// Copies what the table holds, so the class chosen on the page limits the copy too. A cell without
// an item becomes an empty text, which keeps the later columns in their places.
void TFRM_Eksport::btnKopierUtklippClick() {
    QVector<QStringList> rader;
    for (int r = 0; r < gridKorreksjon->rowCount(); ++r) {
        QStringList rad;
        for (int c = 0; c < gridKorreksjon->columnCount(); ++c) {
            const QTableWidgetItem* celle = gridKorreksjon->item(r, c);
            rad << (celle ? celle->text() : QString());
        }
        rader << rad;
    }
    QGuiApplication::clipboard()->setText(Korreksjonstekst(rader));
}

void TFRM_Eksport::btnGaTilSideClick() {
    QDesktopServices::openUrl(QUrl(kKorreksjonsside));
}

// ---- Exchange file ---------------------------------------------------------------------------

bool TFRM_Eksport::LagOrvSkoleFil(const QString& fil, QString* feil, QStringList* endret) {
    const GridView* grid = AktivtGrid();
    if (!grid)
        return false;
    // The namespace must be written out: inside the class the bare name finds this method and not
    // the function that writes the file.
    return Eksport::LagOrvSkoleFil(fil, LagOrvSkoleStreng(*grid, AktivtSkoleAr), feil, endret);
}

void TFRM_Eksport::tbtnKopiTilOrvSkoleClick() {
    const QString fil =
        m_verktoy->VelgFil(QStringLiteral("Orv Skole (*.orv)"), QStringLiteral("orv"));
    // An empty name means that no file was chosen, and nothing is written.
    if (fil.isEmpty())
        return;
    QString feil;
    QStringList endret;
    BusyCursor opptatt;
    // On success the user is still told when endret holds names, since the file was then written
    // with changes to them.
    if (!LagOrvSkoleFil(fil, &feil, &endret))
        VisMeldingBoks(feil, QStringLiteral("Feil ved eksport"), mbStopp);
    else if (!endret.isEmpty())
        VisMeldingBoks(EndredeNavnTekst(endret, m_malform), ProgNavn, mbInfo);
}

// ---- Registration ---------------------------------------------------------------------------

void RegistrerEksport() {
    // The function is kept and makes a new dialog when called, with eier as its Qt parent.
    // FormShow is an ordinary method that Qt does not call, so it must be called here before the
    // dialog is handed over.
    RegistrerDialog(QString::fromUtf8(HovedDialog::Eksport), [](QWidget* eier) -> QDialog* {
        auto* d = new TFRM_Eksport(eier);
        d->FormShow();
        return d;
    });
    RegistrerDialog(QString::fromUtf8(HovedDialog::EksportNy), [](QWidget* eier) -> QDialog* {
        auto* d = new TFRM_EksportNy(eier);
        d->FormShow();
        return d;
    });
}
