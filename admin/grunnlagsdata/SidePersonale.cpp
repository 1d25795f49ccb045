/*
 * Builds the staff page of the school base data: the staff list, the fields of the current member
 * and the member's photo. List and fields are bound to one shared dataset, DM_Skjema->TLerer, so a
 * move in the list changes the fields, and the dataset's signals drive the count and the colour of
 * the personal number. Field edits stay pending in that dataset until the row or the page is left,
 * while adding, deleting and choosing a photo write at once. The builders must run before koble,
 * which connects the widgets they make. The photo is not bound to the dataset, so
 * VisPersonaleBilde has to be called after each change that should show.
 */
#include "admin/grunnlagsdata/SidePersonale.h"

#include "admin/FRMGrunnlagsdata.h"
#include "admin/grunnlagsdata/Felles.h"
#include "admin/grunnlagsdata/Personaledata.h"
#include "admin/grunnlagsdata/SideGrupper.h"
#include "core/help/Hjelp.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/Brukervern.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "pupils/Elevbilde.h"
#include "pupils/OverforVerdier.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

// Holds a bare file name: the folder is kept on the school row, and bildeSti joins the two.
const QString kBildeFil = QStringLiteral("BildeFil");

// Each row is an object name with its Bokmål and Nynorsk caption; a dotted name is a column of the
// list. The object names given in the builders must match these. The free fields have no row here
// because the school names them.
const CaptionTable kTekster{
    {"pnlPersonale", " Personale", " Personale"},
    {"K_Ny_Lerer", "Ny", "Ny"},
    {"K_Slett_Lerer", "Slett", "Slett"},
    {"DBG_PersonaleView.Etternavn", "Etternavn", "Etternamn"},
    {"DBG_PersonaleView.Fornavn", "Fornavn", "Fornamn"},
    {"DBG_PersonaleView.Sluttet", "Sluttet", "Slutta"},
    {"mnuLererMultiselect", "Markere flere samtidig", "Markere fleire samtidig"},
    {"mnuLeggLererGruppe", "Legg i gruppe ..", "Legg i gruppe .."},
    {"mnuKopierPersonaleTilSkole", "Kopier personale til annen skole ..",
     "Kopier personale til annan skole .."},
    {"chkVisSluttet", "Vis de som har sluttet", "Vis dei som har slutta"},
    {"lblFornavn", "Fornavn:", "Fornamn:"},
    {"lblEtternavn", "Etternavn:", "Etternamn:"},
    {"lblAdresse", "Adresse:", "Adresse:"},
    {"lblPostNr", "Postadr.", "Postadr."},
    {"lblLandkode", "Landkode", "Landkode"},
    {"lblNummer", "Nummer", "Nummer"},
    {"btnPersonaleTlfKode", "...", "..."},
    {"btnMobilKode", "...", "..."},
    {"lblTelefon", "Telefon:", "Telefon:"},
    {"lblMobil", "Mobil:", "Mobil:"},
    {"lblEpost", "E-post:", "E-post:"},
    {"lblOffEpost", "Priv. epost:", "Priv. epost:"},
    {"lblFodt", "Født:", "Fødd:"},
    {"lblPersonnr", "Personnr:", "Personnr:"},
    {"lblKode", "Kode:", "Kode:"},
    {"lblInitialer", "Initialer:", "Initialar:"},
    {"dchkPedagogisk", "Pedagogisk", "Pedagogisk"},
    {"lblInternId", "Intern ID:", "Intern ID:"},
    {"lblFrieFelt", "Frie felt (settes opp i Oppsett)", "Frie felt (setjast opp i Oppsett)"},
    {"lblMerknad", "Merknad:", "Merknad:"},
    {"pnlBilde", "(Uten bilde)", "(Utan bilete)"},
    {"mnuBildeFil", "Bilde fil ..", "Bilete fil .."},
};

// Null while the data module does not exist, so callers test it before use; SlettPersonale leaves
// that test to K_Slett_LererClick.
Dataset* lerer() {
    return DM_Skjema ? &DM_Skjema->TLerer : nullptr;
}

// The school's picture folder as a folder of this system: the stored text ends with a
// backslash, which is a separator here too.
QString bildeMappe() {
    // An empty answer means that no folder is known, and bildeSti then gives an empty path as
    // well.
    if (!DM_Skjema || !DM_Skjema->TSkole.isOpen())
        return {};
    QString mappe = DM_Skjema->TSkole.text(QStringLiteral("BildeMappe")).trimmed();
    // The stored "C:\Bilder\" becomes "C:/Bilder/", a form QDir also reads on systems where a
    // backslash is an ordinary character.
    mappe.replace(u'\\', u'/');
    return mappe;
}

// Empty when either half is missing, so that a folder alone is not taken for a picture. Folder
// "C:/Bilder/" and file " a.jpg " give "C:/Bilder/a.jpg".
QString bildeSti(const QString& mappe, const QString& fil) {
    if (mappe.isEmpty() || fil.trimmed().isEmpty())
        return {};
    return QDir(mappe).filePath(fil.trimmed());
}

// The names are typed in the list as in the fields beside it (a new member's last name first,
// where "Ny" leaves the keyboard); ticking "Sluttet" marks the staff member as left. The row is
// written as the detail fields are: when the row or the page is left, or the leavers box is
// clicked.
GridColumn sluttet() {
    GridColumn k = kolonne("Sluttet");
    k.editor = GridEditor::Check;
    return k;
}

} // namespace

// ---- Building -----------------------------------------------------------------------------------

TSidePersonale::TSidePersonale(TFRM_Grunnlagsdata& ramme)
    : TGrunnlagSide(ramme, "SidePersonale", 13) {
    // All three parts are made before koble runs, since it connects widgets from each of them. The
    // list and the fields share the spare width equally; the photo column has no stretch.
    QWidget* liste = byggListe();
    QWidget* felt = byggFelt();
    QWidget* bilde = byggBilde();
    QHBoxLayout* l = vannrett(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(liste, 1);
    l->addWidget(rullefelt(this, "sbPersonaleFelt", felt), 1);
    l->addWidget(bilde);
    koble();
    // Built with the Bokmål captions; the frame passes on any other written form.
    brukTekster(this, kTekster, Malform::Bokmal);
}

QWidget* TSidePersonale::byggListe() {
    auto* venstre = lag<QWidget>(this, "pnlPersonaleliste");
    K_Ny_Lerer = lagKnapp(venstre, "K_Ny_Lerer", true);
    K_Slett_Lerer = lagKnapp(venstre, "K_Slett_Lerer", true);
    DBG_PersonaleView =
        lagTabell(venstre, "DBG_PersonaleView", lerer(),
                  {skjultKolonne("Id"), kolonne("Etternavn"), kolonne("Fornavn"), sluttet()}, 8);
    SettNorskSortering(DBG_PersonaleView);
    // Must be made before settAntallPersonale below, which writes its text.
    lblAntallPersonale = lagEtikett(venstre, "lblAntallPersonale");
    settAntallPersonale();
    auto* popPersonale = lag<QMenu>(DBG_PersonaleView, "popPersonale");
    mnuLererMultiselect = navngi(new QAction(popPersonale), "mnuLererMultiselect");
    popPersonale->addAction(mnuLererMultiselect);
    mnuLererMultiselect->setCheckable(true);
    mnuLererMultiselect->setShortcut(Qt::Key_F2);
    // Filled by the groups page when the menu opens.
    auto* leggIGruppe = lag<QMenu>(popPersonale, "mnuLeggLererGruppe");
    popPersonale->addMenu(leggIGruppe);
    mnuKopierPersonaleTilSkole = navngi(new QAction(popPersonale), "mnuKopierPersonaleTilSkole");
    popPersonale->addAction(mnuKopierPersonaleTilSkole);
    DBG_PersonaleView->setPopupMenu(popPersonale);
    // The tick is set from the list each time the menu opens, because the list holds the real
    // state and the action only mirrors it. The groups page is also first reached here, so it need
    // not exist while this page is being built.
    connect(popPersonale, &QMenu::aboutToShow, this, [this, leggIGruppe] {
        mnuLererMultiselect->setChecked(DBG_PersonaleView->isMultiSelect());
        trygt([&] {
            ramme().grupper->FyllLeggIGruppe(leggIGruppe, TSideGrupper::Lerere, DBG_PersonaleView);
        });
    });
    chkVisSluttet = lag<QCheckBox>(venstre, "chkVisSluttet");
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(lagOverskrift(venstre, "pnlPersonale"), 1);
    knapper->addWidget(K_Ny_Lerer);
    knapper->addWidget(K_Slett_Lerer);
    knapper->addWidget(lblAntallPersonale);
    QVBoxLayout* lv = lodrett(venstre);
    lv->addLayout(knapper);
    lv->addWidget(DBG_PersonaleView, 1);
    lv->addWidget(chkVisSluttet);
    return venstre;
}

// The staff fields share one panel: Enter and the arrows move between them.
QWidget* TSidePersonale::byggFelt() {
    // Kept as a member because SettLesemodus finds the fields by searching this panel. A field
    // placed outside it would not follow the read-only mode.
    m_felt = lag<QWidget>(this, "pnlPersonaleHoyre");
    auto* felt = lag<QWidget>(m_felt, "pnlPersonaleFelt");
    Dataset* ds = lerer();
    auto* g = new QGridLayout(felt);
    int r = 0;
    // Binds a control to its column and gives it a hint number in "Tag"; 0 leaves "Tag" unset.
    // Without a dataset the control is still made, only unbound, so the page can be built either
    // way. The control is returned so that calls can be nested in rad.
    const auto bundet = [&](auto* w, const char* kol, int tips) {
        if (ds)
            w->bind(ds, QString::fromUtf8(kol));
        if (tips > 0)
            w->setProperty("Tag", tips);
        return w;
    };
    const auto edit = [&](const char* navn, const char* kol, int tips) {
        return bundet(lag<DbEdit>(felt, navn), kol, tips);
    };
    // A row of a label and one or more controls; a single control spans the row.
    const auto rad = [&](const char* etikettNavn, std::initializer_list<QWidget*> w) {
        // Labels stand in column 0 and controls from column 1. A single control spans columns 1 to
        // 3, while several take one column each: in the telephone row the code gets 1, the button
        // 2 and the number 3. The row counter moves on afterwards, so the order of the rad calls
        // is the order on the page.
        QLabel* l = lagEtikett(felt, etikettNavn);
        g->addWidget(l, r, 0);
        int k = 1;
        for (QWidget* x : w)
            g->addWidget(x, r, k++, 1, w.size() == 1 ? 3 : 1);
        ++r;
        return l;
    };
    // A dialling code is shown but not typed: it is chosen through the button beside it, which
    // leads to Landkode. Field and button are returned together because the page keeps the button
    // for connecting and for the read-only mode.
    const auto kode = [&](const char* navn, const char* kol, const char* knappNavn, int tips) {
        DbEdit* e = edit(navn, kol, tips);
        e->link().setForcedReadOnly(true);
        e->setMaximumWidth(70);
        QPushButton* b = lagKnapp(felt, knappNavn, true);
        b->setMaximumWidth(30);
        return std::make_pair(e, b);
    };
    rad("lblFornavn", {edit("dtxtFornavn", "Fornavn", 1037)});
    rad("lblEtternavn", {edit("dtxtEtternavn", "Etternavn", 1038)});
    auto* adresse = bundet(lag<DbMemo>(felt, "dtxtAdresse"), "Adresse", 1039);
    adresse->setMaximumHeight(50);
    begrensLengde(adresse, 100);
    rad("lblAdresse", {adresse});
    // Shown beside the post number from a column of its own and not typed in, hence read-only from
    // the start.
    DbEdit* sted = edit("dtxtPoststed", "LererPoststed", 1040);
    sted->link().setForcedReadOnly(true);
    rad("lblPostNr", {edit("dtxtPostNr", "PostNr", 1040), sted});
    // Column headings for the two number rows below, placed over the code (column 1) and the
    // number (column 3). Only the second call advances r, so both land on the same row.
    g->addWidget(lagEtikett(felt, "lblLandkode"), r, 1);
    g->addWidget(lagEtikett(felt, "lblNummer"), r++, 3);
    auto [tlfKode, tlfKnapp] = kode("dtxtTelefonKode", "TelefonKode", "btnPersonaleTlfKode", 1041);
    btnPersonaleTlfKode = tlfKnapp;
    // A number is read whole: the place column beside the post number must not narrow it.
    const auto nummer = [&](const char* navn, const char* kol, int tips) {
        DbEdit* e = edit(navn, kol, tips);
        // Measured in the field's own font from a sample number, with 12 pixels added, so the
        // minimum follows the font size.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("+00 000 00 000")) +
                           12);
        return e;
    };
    rad("lblTelefon", {tlfKode, tlfKnapp, nummer("dtxtTelefon", "Telefon", 1041)});
    auto [mobilKode, mobilKnapp] = kode("dtxtMobilKode", "MobilKode", "btnMobilKode", 1042);
    btnMobilKode = mobilKnapp;
    rad("lblMobil", {mobilKode, mobilKnapp, nummer("dtxtMobil", "Mobil", 1042)});
    rad("lblEpost", {edit("dtxtEpost", "Epost", 1043)});
    rad("lblOffEpost", {edit("dtxtOffEpost", "OffEpost", 1043)});
    // The column name has a letter outside ASCII; it comes out right because bundet decodes the
    // name as UTF-8.
    dtxtFodt = bundet(lag<DbDateEdit>(felt, "dtxtFodt"), "Født", 1044);
    rad("lblFodt", {dtxtFodt});
    dtxtPersonnr = edit("dtxtPersonnr", "PersonNr", 1045);
    rad("lblPersonnr", {dtxtPersonnr});
    rad("lblKode", {edit("dtxtKode", "Kode", 0)});
    lblInitialer = rad("lblInitialer", {edit("dtxtInitialer", "Initialer", 1047)});
    // Made without a caption: the row for its object name in kTekster supplies one when the
    // constructor applies the texts.
    auto* pedagogisk = navngi(new DbCheckBox(QString(), felt), "dchkPedagogisk");
    bundet(pedagogisk, "Pedagogisk", 0);
    rad("lblInternId", {edit("dtxtInternId", "InternID", 0), pedagogisk});
    g->addWidget(lagEtikett(felt, "lblFrieFelt"), r++, 0, 1, 4);
    // A free field is titled by the school (SettTittelFrifelt); its column's name stands until
    // then, as on the yes/no boxes below.
    lblFriTekst1 = rad("lblFriTekst1", {edit("dtxtFriTekst1", "FriTekst1", 1044)});
    lblFriTekst2 = rad("lblFriTekst2", {edit("dtxtFriTekst2", "FriTekst2", 0)});
    lblFriTekst3 = rad("lblFriTekst3", {edit("dtxtFriTekst3", "FriTekst3", 0)});
    // Dropping the three letters "lbl" leaves the column name: "lblFriTekst1" shows "FriTekst1".
    for (QLabel* fri : {lblFriTekst1, lblFriTekst2, lblFriTekst3})
        fri->setText(fri->objectName().mid(3));
    // Spare width goes to the last column, so the numbers grow and not the codes and their
    // buttons.
    g->setColumnStretch(3, 1);

    auto* janeiPanel = lag<QWidget>(m_felt, "pnlPersonaleJaNei");
    QVBoxLayout* lj = lodrett(janeiPanel);
    // The addresses of the three members let the loop fill them. For i = 0 the column is
    // "FriJaNei1", the object "dchkFriJaNei1" and the member dchkFriJaNei1, so the order here must
    // follow the numbers.
    QCheckBox** janei[] = {&dchkFriJaNei1, &dchkFriJaNei2, &dchkFriJaNei3};
    for (int i = 0; i < 3; ++i) {
        const QString kol = QStringLiteral("FriJaNei%1").arg(i + 1);
        auto* c = new DbCheckBox(kol, janeiPanel);
        c->setObjectName(QStringLiteral("dchk") + kol);
        if (ds)
            c->bind(ds, kol);
        *janei[i] = c;
        lj->addWidget(c);
    }
    // Lies outside the grid panel but inside m_felt, so SettLesemodus still finds it.
    auto* merknad = bundet(lag<DbMemo>(m_felt, "dmemMerknad"), "Merknad", 1046);
    merknad->setMaximumHeight(70);
    QVBoxLayout* l = lodrett(m_felt);
    l->addWidget(felt);
    l->addWidget(janeiPanel);
    l->addWidget(lagEtikett(m_felt, "lblMerknad"));
    l->addWidget(merknad);
    l->addStretch();
    return m_felt;
}

QWidget* TSidePersonale::byggBilde() {
    auto* bilde = lag<QWidget>(this, "pnlPersonaleBilde");
    pnlBilde = lagEtikett(bilde, "pnlBilde");
    pnlBilde->setAlignment(Qt::AlignCenter);
    pnlBilde->setFrameShape(QFrame::Box);
    pnlBilde->setMinimumSize(120, 150);
    // Without this policy the panel would not send customContextMenuRequested, and the photo menu
    // would not open.
    pnlBilde->setContextMenuPolicy(Qt::CustomContextMenu);
    pnlBilde->setProperty("Tag", 78);
    // The picture is a label laid inside the panel's own label. Hidden, it lets the panel's text
    // "(Uten bilde)" be seen; VisPersonaleBilde switches between the two.
    imgBilde = lagEtikett(pnlBilde, "imgBilde");
    imgBilde->setProperty("Tag", 1013);
    imgBilde->setScaledContents(true);
    imgBilde->hide();
    lodrett(pnlBilde)->addWidget(imgBilde);
    lblBildeFil = lagEtikett(bilde, "lblBildeFil");
    auto* popBilde = lag<QMenu>(pnlBilde, "popBilde");
    m_mnuBildeFil = navngi(new QAction(popBilde), "mnuBildeFil");
    popBilde->addAction(m_mnuBildeFil);
    // The signal gives the point in the panel's coordinates, while popup needs it on the screen.
    connect(pnlBilde, &QWidget::customContextMenuRequested, this,
            [this, popBilde](const QPoint& p) { popBilde->popup(pnlBilde->mapToGlobal(p)); });
    QVBoxLayout* lb = lodrett(bilde);
    lb->addWidget(pnlBilde);
    lb->addWidget(lblBildeFil);
    lb->addStretch();
    return bilde;
}

// The keys of the staff list: Page Up/Down change the page, Insert adds a staff member while
// the form is editable.
void TSidePersonale::koble() {
    connect(K_Ny_Lerer, &QPushButton::clicked, this,
            [this] { trygt([this] { K_Ny_LererClick(); }); });
    connect(K_Slett_Lerer, &QPushButton::clicked, this,
            [this] { trygt([this] { K_Slett_LererClick(); }); });
    connect(chkVisSluttet, &QCheckBox::clicked, this,
            [this] { trygt([this] { chkVisSluttetClick(); }); });
    // A member of staff marked as left leaves the list when the row is posted: count again.
    if (Dataset* ds = lerer())
        connect(ds, &Dataset::rowsChanged, this, [this] { settAntallPersonale(); });
    connect(DBG_PersonaleView, &GridView::cellClicked, this,
            [this] { trygt([this] { VisPersonaleBilde(); }); });
    // The new state is worked out from the list and not from the action's own tick, which Qt has
    // already turned when this runs.
    connect(mnuLererMultiselect, &QAction::triggered, this,
            [this] { DBG_PersonaleView->setMultiSelect(!DBG_PersonaleView->isMultiSelect()); });
    connect(m_mnuBildeFil, &QAction::triggered, this,
            [this] { trygt([this] { mnuBildeFilClick(); }); });
    connect(mnuKopierPersonaleTilSkole, &QAction::triggered, this,
            [this] { trygt([this] { mnuKopierPersonaleTilSkoleClick(); }); });
    connect(btnPersonaleTlfKode, &QPushButton::clicked, this,
            [this] { trygt([this] { Landkode(QStringLiteral("TelefonKode")); }); });
    connect(btnMobilKode, &QPushButton::clicked, this,
            [this] { trygt([this] { Landkode(QStringLiteral("MobilKode")); }); });
    // A label has no double-click signal, so eventFilter catches the event instead.
    imgBilde->installEventFilter(this);
    // Only digits and the separators a personal number may be typed with.
    dtxtPersonnr->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9,.]*")), dtxtPersonnr));
    // The first function gives the message for a refused text, or an empty one when the text is
    // accepted; the second shows the message.
    dtxtPersonnr->link().setCheck(
        [this](QString& tekst) { return PersonaleFeltExit(tekst); },
        [](const QString& melding) { VisMeldingBoks(melding, ProgNavn, mbAdvarsel); });
    // The personal number is judged together with the birth date, so the check must run when
    // either changes. This connection covers the number while it is typed; the ones below cover
    // the date and the row.
    connect(dtxtPersonnr, &QLineEdit::textChanged, this,
            [this] { trygt([this] { SjekkPersonnrPersonale(); }); });
    // The pair's other half: the stored birth date, of this row or another.
    if (Dataset* ds = lerer()) {
        connect(ds, &Dataset::valueChanged, this, [this](const QString& felt) {
            if (felt.compare(QStringLiteral("Født"), Qt::CaseInsensitive) == 0)
                trygt([this] { SjekkPersonnrPersonale(); });
        });
        // Needed besides textChanged: two members may have the same number text, for instance both
        // empty, and different birth dates. The field's text then does not change on the move, but
        // the colour may have to.
        connect(ds, &Dataset::currentRowChanged, this,
                [this] { trygt([this] { SjekkPersonnrPersonale(); }); });
    }
    ramme().Listetaster(DBG_PersonaleView, [this] { K_Ny_LererClick(); });
    // Leaving means that focus goes from inside the page to a control outside it, or to none at
    // all. Qt reports no new control when the window loses focus, so a switch to another program
    // also stores a pending row. The contact-teacher list on the classes page differs: it ignores
    // that case.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* fra, QWidget* til) {
        if (fra && isAncestorOf(fra) && !(til && isAncestorOf(til)))
            trygt([this] { SidePersonaleExit(); });
    });
}

// ---- Captions and read-only ---------------------------------------------------------------------

void TSidePersonale::SettSprak(Malform malform) {
    // Remembered because VisPersonaleBilde picks the text for a missing photo later, each time a
    // member is shown.
    m_malform = malform;
    brukTekster(this, kTekster, malform);
}

void TSidePersonale::SettLesemodus(bool skrivebeskyttet) {
    DBG_PersonaleView->setEditable(!skrivebeskyttet);
    K_Ny_Lerer->setEnabled(!skrivebeskyttet);
    K_Slett_Lerer->setEnabled(!skrivebeskyttet);
    m_mnuBildeFil->setEnabled(!skrivebeskyttet);
    // The dialling codes and the place are never typed in.
    const QStringList alltidLest{QStringLiteral("dtxtTelefonKode"), QStringLiteral("dtxtMobilKode"),
                                 QStringLiteral("dtxtPoststed")};
    // The three names must be excepted here too: setting the flag from the mode alone would open
    // these fields for typing as soon as the form became editable. A new field that is only shown
    // must be added to the list.
    for (auto* e : m_felt->findChildren<DbEdit*>())
        e->link().setForcedReadOnly(skrivebeskyttet || alltidLest.contains(e->objectName()));
    for (auto* m : m_felt->findChildren<DbMemo*>())
        m->link().setForcedReadOnly(skrivebeskyttet);
    // Finds "Pedagogisk" and the three free yes/no boxes, which are all inside m_felt. The box for
    // showing leavers belongs to the list panel and stays usable in read-only mode, since it only
    // filters.
    for (auto* c : m_felt->findChildren<QCheckBox*>())
        c->setEnabled(!skrivebeskyttet);
    btnPersonaleTlfKode->setEnabled(!skrivebeskyttet);
    btnMobilKode->setEnabled(!skrivebeskyttet);
}

// These titles come from the school row and not from kTekster, so a change of written form leaves
// them as they are.
void TSidePersonale::SettTittelFrifelt(const Dataset& skole) {
    lblFriTekst1->setText(friTittel(skole, "LererFriTekst1Tittel", "FriTekst1"));
    lblFriTekst2->setText(friTittel(skole, "LererFriTekst2Tittel", "FriTekst2"));
    lblFriTekst3->setText(friTittel(skole, "LererFriTekst3Tittel", "FriTekst3"));
    dchkFriJaNei1->setText(friTittel(skole, "LererFriJaNei1Tittel", "FriJaNei1"));
    dchkFriJaNei2->setText(friTittel(skole, "LererFriJaNei2Tittel", "FriJaNei2"));
    dchkFriJaNei3->setText(friTittel(skole, "LererFriJaNei3Tittel", "FriJaNei3"));
}

// ---- Staff list ---------------------------------------------------------------------------------

void TSidePersonale::Vis() {
    Dataset* ds = lerer();
    if (!ds)
        return;
    // The current Id is read before the reopening and passed along, so that the page can come back
    // to the same member.
    gjenapne(*ds, gjeldendeId(*ds));
    settAntallPersonale();
    VisPersonaleBilde();
}

void TSidePersonale::settAntallPersonale() {
    if (Dataset* ds = lerer())
        lblAntallPersonale->setText(antallTekst(*ds));
}

void TSidePersonale::chkVisSluttetClick() {
    Dataset* ds = lerer();
    if (!ds)
        return;
    // Ticked shows everyone; unticked hides the rows where "Sluttet" is true. An empty value
    // counts as false, so a member without a mark stays in the list. The count is written again
    // because the number of visible rows changes.
    if (chkVisSluttet->isChecked())
        ds->clearFilter();
    else
        ds->setFilter([](const Dataset& d, int rad) {
            return !d.rawRowValue(rad, QStringLiteral("Sluttet")).toBool();
        });
    settAntallPersonale();
}

void TSidePersonale::K_Ny_LererClick() {
    Dataset* ds = lerer();
    if (!ds || !redigerbar())
        return;
    // The row is created in the database first, and the list is then reopened at its Id. The
    // member therefore exists from here on, even if no field is ever filled in.
    const qint64 id = Personaledata::leggTil(DM_Skjema->dbData, BrukerTilgang.SkoleId);
    try {
        gjenapne(*ds, id);
    } catch (const DbError& e) {
        // Only logged, because the member has already been added by now: a failed re-read must not
        // look like a failed "Ny".
        SkrivLogg(QStringLiteral("Personale: ") + e.detail(), 1);
    }
    settAntallPersonale();
    // The new member's first field takes what is typed next.
    DBG_PersonaleView->setFocus();
    DBG_PersonaleView->focusFirstInputCell(ds->currentRow());
}

void TSidePersonale::K_Slett_LererClick() {
    Dataset* ds = lerer();
    if (!ds || !redigerbar() || !ds->isOpen() || ds->isEmpty())
        return;
    SlettPersonale();
    settAntallPersonale();
    DBG_PersonaleView->setFocus();
}

void TSidePersonale::SlettPersonale() {
    // Relies on K_Slett_LererClick having checked that the dataset exists, is open and has a
    // current row, and that the form is editable.
    Dataset& ds = *lerer();
    // One's own row, or a System account one may not remove, is refused before the question.
    const QString hindring =
        Brukervern::slettehindring(DM_Skjema->dbData, ds.value(QStringLiteral("Id")));
    if (!hindring.isEmpty()) {
        VisMeldingBoks(hindring, ProgNavn, mbAdvarsel);
        return;
    }
    // With both names empty the join is a single space, which trimmed() turns into nothing; the
    // question then speaks of the chosen person instead of showing a gap. With only one name
    // filled in, trimming removes the stray space.
    const QString navn =
        (ds.text(QStringLiteral("Fornavn")) + u' ' + ds.text(QStringLiteral("Etternavn")))
            .trimmed();
    const QString sporsmal =
        navn.isEmpty()
            ? iMalform(GjeldendeMalform(), "Vil du slette den valgte personen fra personalet?",
                       "Vil du slette den valde personen frå personalet?")
            : QStringLiteral("Vil du slette ") + navn +
                  iMalform(GjeldendeMalform(), " fra personalet?", " frå personalet?");
    if (VisMeldingBoks(sporsmal, QStringLiteral("Slett personale"), mbJaNei + mbSporsmal) != mrYes)
        return;
    // The class's subject teachers and contact teachers are closed during the delete and opened
    // again afterwards, so they do not go on showing rows read before it. They are closed only
    // after the user has said yes, so a refusal leaves them untouched.
    Dataset* larere[] = {&ramme().sqlLererAr, &ramme().sqlKontaktLerer};
    for (Dataset* d : larere)
        d->close();
    // A dataset that has not been given a query yet has nothing to open and is passed over.
    const auto gjenapneLarere = [&larere] {
        for (Dataset* d : larere)
            if (!d->sql().isEmpty())
                d->open();
    };
    try {
        ds.refreshOnConflict([&] {
            Personaledata::slett(DM_Skjema->dbData, ds.value(QStringLiteral("Id")),
                                 ds.storedValues(), BrukerTilgang.SkoleId);
        });
    } catch (const DbError&) {
        // The lists are opened again before the error goes on to the caller; otherwise a failed
        // delete would leave the class sub-pages with closed datasets.
        gjenapneLarere();
        throw;
    }
    gjenapneLarere();
    // No Id is passed, since the row that was current is the one just deleted.
    gjenapne(ds, QVariant());
}

// ---- Staff fields -------------------------------------------------------------------------------

void TSidePersonale::SjekkPersonnrPersonale() {
    Dataset* ds = lerer();
    if (!ds || !ds->isOpen())
        return;
    // The date supplies the first six digits: born 5 March 1980 with "00000" typed gives
    // "05038000000", eleven digits. Without a valid date the typed part is checked alone. The
    // number is taken from the field, so the colour follows the typing, but the date is taken from
    // the dataset.
    const QDate fodt = ds->asDate(QStringLiteral("Født"));
    const QString nummer = (fodt.isValid() ? fodt.toString(QStringLiteral("ddMMyy")) : QString()) +
                           dtxtPersonnr->text();
    // Only the background tells the result: a number that fails the check is coloured, not
    // refused, and the row can still be stored.
    QPalette p = dtxtPersonnr->palette();
    p.setColor(QPalette::Base, SjekkFodselsnummer(nummer) ? QColor(Qt::white) : FargeFeil);
    dtxtPersonnr->setPalette(p);
}

// An empty answer means accepted. SidePersonaleExit makes the same digit test before it stores the
// row, so the two should be kept in step.
QString TSidePersonale::PersonaleFeltExit(const QString& personnr) {
    if (BareSiffer(personnr))
        return {};
    return QStringLiteral("Personnummer kan kun inneholde nummer!");
}

void TSidePersonale::SidePersonaleExit() {
    // With something other than digits in the personal number the row is not posted but stays in
    // editing, so what was typed is not lost.
    Dataset* ds = lerer();
    if (ds && ds->isEditing() && BareSiffer(dtxtPersonnr->text()))
        ds->postUnlessRefused();
    // Runs at every leave, also when nothing was posted here: a row may have been stored earlier,
    // when the user moved within the list.
    ramme().sqlVelgLerer.refresh();
}

// ---- Photo --------------------------------------------------------------------------------------

void TSidePersonale::VisPersonaleBilde() {
    // No row, no folder, no file name, a missing file and a file Qt can't read all end as a null
    // pixmap, and so with the text instead of a picture. The file name is written in every case,
    // so the user can see which picture is registered even when it isn't found.
    Dataset* ds = lerer();
    const QString fil = ds && ds->isOpen() ? ds->text(kBildeFil).trimmed() : QString();
    const QString sti = bildeSti(bildeMappe(), fil);
    const QPixmap bilde = !sti.isEmpty() && QFileInfo::exists(sti) ? QPixmap(sti) : QPixmap();
    imgBilde->setPixmap(bilde);
    imgBilde->setVisible(!bilde.isNull());
    pnlBilde->setText(bilde.isNull() ? kTekster.text(u"pnlBilde", m_malform) : QString());
    lblBildeFil->setText(fil);
}

void TSidePersonale::mnuBildeFilClick() {
    // Does not ask redigerbar itself: SettLesemodus disables the menu action that leads here.
    Dataset* ds = lerer();
    if (!ds || !ds->isOpen() || ds->isEmpty())
        return;
    const QString mappe = bildeMappe();
    // Closes both messages below, telling where the folder is set.
    const QString sti =
        iMalform(GjeldendeMalform(), "Sti til mappen med bilder finner du under Skolen - Generelt.",
                 "Sti til mappa med bilete finn du under Skolen - Generelt.");
    if (mappe.isEmpty()) {
        VisMeldingBoks(
            iMalform(GjeldendeMalform(),
                     "Du har ikke gitt inn sti til mappen som inneholder bilde av personalet!",
                     "Du har ikkje gitt inn sti til mappa som inneheld bilete av personalet!") +
                u'\n' +
                iMalform(GjeldendeMalform(), "Du må fylle inn dette før du kan legge til bilde.",
                         "Du må fylle inn dette før du kan leggje til bilete.") +
                u'\n' + sti,
            ProgNavn, mbAdvarsel);
        return;
    }
    if (!QDir(mappe).exists()) {
        VisMeldingBoks(iMalform(GjeldendeMalform(),
                                "Mappen som er oppført som skolens bildemappe er ugyldig!!",
                                "Mappa som er oppført som skolen si biletemappe er ugyldig!!") +
                           u'\n' +
                           iMalform(GjeldendeMalform(),
                                    "Du må rette opp dette før du kan legge til bilde.",
                                    "Du må rette opp dette før du kan leggje til bilete.") +
                           u'\n' + sti,
                       ProgNavn, mbAdvarsel);
        return;
    }
    const QString valgt =
        VelgBildefil(this, mappe, bildeSti(mappe, ds->text(kBildeFil)), GjeldendeMalform());
    if (valgt.isEmpty())
        return;
    // If the row is already being edited, its pending field changes are posted together with the
    // picture name.
    if (!ds->isEditing())
        ds->edit();
    // The path is cut away: "C:/Bilder/a.jpg" is stored as "a.jpg". Moving the picture folder then
    // only requires a new folder on the school row.
    ds->setValue(kBildeFil, QFileInfo(valgt).fileName());
    ds->post();
    VisPersonaleBilde();
}

bool TSidePersonale::eventFilter(QObject* objekt, QEvent* hendelse) {
    // A double-click on the photo shows its hint in the main window's tips panel.
    if (objekt == imgBilde && hendelse->type() == QEvent::MouseButtonDblClick) {
        // The double-click counts as handled even without a main window, so it goes no further.
        if (TFRM_Hoved* hoved = FRM_Hoved())
            hoved->VisTips(1013);
        return true;
    }
    return TGrunnlagSide::eventFilter(objekt, hendelse);
}

// ---- Dialling codes and the copy to another school ----------------------------------------------

void TSidePersonale::Landkode(const QString& felt) {
    // Serves both code buttons; felt is the column the chosen code is meant for, "TelefonKode" or
    // "MobilKode".
    Dataset* ds = lerer();
    if (!ds || !redigerbar() || !ds->isOpen() || ds->isEmpty())
        return;
    VisOppslagRetningsnummer(*ds, felt);
}

void TSidePersonale::mnuKopierPersonaleTilSkoleClick() {
    Dataset* ds = lerer();
    if (!ds || !ds->isOpen() || ds->isEmpty())
        return;
    // Fewer than two marked rows means the current member; from two on, every marked row is taken.
    const QVector<int> valgte = DBG_PersonaleView->selectedRows();
    QStringList ider;
    if (valgte.size() < 2)
        ider << ds->text(QStringLiteral("Id"));
    else
        for (int rad : valgte)
            ider << ds->valueAt(rad, QStringLiteral("Id")).toString();
    // The dialog gets its input through these shared variables, so they must be set before it is
    // shown. Three marked members give a text such as "12,15,31".
    KopierLererIder = ider.join(u',');
    AntallValgte = int(valgte.size());
    VisDialog(QString::fromUtf8(kOppslagSkole), this);
}
