// The layout of the system dialog: the page list on the left, the pages on the right.

#include "admin/FRMSystem.h"

#include "admin/Passordkolonne.h"
#include "admin/SideEksportoppsett.h"
#include "admin/SideImportFreg.h"

#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridNavigator.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The longest address the memo keeps, in QChar units; the textChanged handler in byggSkolefelt
// enforces it.
constexpr int kAdresseLengde = 100;

// The filter edit's text while no filter is typed.
const QString kFilterStart = QStringLiteral("<filter>");

// The titles of the backup's file dialogs, read when they are made.
const CaptionTable kFildialoger{
    {"dlgLagreBackup", "Backup av ORV Skole", "Backup av ORV Skole"},
    {"dlgHentBackup", "Hent backup for ORV Skole", "Hent backup for ORV Skole"},
};

// The unchecked cast holds for pages from byggSide, which gives each one a QVBoxLayout. A widget
// from elsewhere must not be passed in.
QVBoxLayout* sideLag(QWidget* side) {
    return static_cast<QVBoxLayout*>(side->layout());
}

} // namespace

// Builds the frame first and the pages after it, since byggSide inserts into Sider and needs it to
// exist. The order of the page calls matters too: QStackedWidget appends a page whose index is
// past its count. In an empty stack a page meant for 2 lands at 0, and one then inserted at 1 ends
// up behind it.
void TFRM_System::byggSkjema() {
    auto* hoved = new QHBoxLayout(this);
    auto* venstre = new QVBoxLayout;
    B_popSystemSkjema = lag<QToolButton>(this, "B_popSystemSkjema");
    B_popSystemSkjema->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(B_popSystemSkjema, &QToolButton::clicked, this, &TFRM_System::B_popSystemSkjemaClick);
    lbSystem = lag<QListWidget>(this, "lbSystem");
    lbSystem->setMaximumWidth(180);
    // currentRowChanged fires for keyboard moves and for rows set by code as well as for clicks,
    // so lbSystemClick runs on every change of the current row.
    connect(lbSystem, &QListWidget::currentRowChanged, this,
            vakt(this, &TFRM_System::lbSystemClick));
    venstre->addWidget(B_popSystemSkjema);
    venstre->addWidget(lbSystem, 1);
    hoved->addLayout(venstre);
    Sider = lag<QStackedWidget>(this, "Sider");
    hoved->addWidget(Sider, 1);
    byggBackup();
    byggNedlasting();
    byggRydd();
    byggSkoler();
    byggBrukere();
    byggAvslutt();
    byggEksport();
    byggImportFreg();
    byggORVys();
}

// A page with a title has the label <name>Tittel, captioned from the dialog's table.
QWidget* TFRM_System::byggSide(int indeks, const char* navn, bool medTittel) {
    // Made without a parent; the insertWidget call below hands the page to the stack, which then
    // owns it.
    auto* side = lag<QWidget>(nullptr, navn);
    side->setFocusPolicy(Qt::StrongFocus);
    // From here on the local `lag` hides the helper template lag<T>, which is why the title label
    // is made with new and named by hand.
    auto* lag = new QVBoxLayout(side);
    if (medTittel) {
        auto* overskrift = new QLabel(side);
        overskrift->setObjectName(side->objectName() + QStringLiteral("Tittel"));
        QFont skrift = overskrift->font();
        skrift.setBold(true);
        overskrift->setFont(skrift);
        lag->addWidget(overskrift);
    }
    Sider->insertWidget(indeks, side);
    return side;
}

// Builds only the two buttons with their labels. The file dialogs come from lagLagreBackup and
// lagHentBackup.
void TFRM_System::byggBackup() {
    QWidget* side = byggSide(kSideBackup, "SideBackup", true);
    auto* skjema = new QFormLayout;
    K_LagBackup = lag<QPushButton>(side, "K_LagBackup");
    connect(K_LagBackup, &QPushButton::clicked, this, &TFRM_System::K_LagBackupClick);
    K_HentBackup = lag<QPushButton>(side, "K_HentBackup");
    connect(K_HentBackup, &QPushButton::clicked, this, &TFRM_System::K_HentBackupClick);
    skjema->addRow(lag<QLabel>(side, "lblLagBackup"), K_LagBackup);
    skjema->addRow(lag<QLabel>(side, "lblHentBackup"), K_HentBackup);
    sideLag(side)->addLayout(skjema);
    // Takes up the spare height, so the two rows stay at the top of the page.
    sideLag(side)->addStretch();
}

namespace {

// A backup file dialog of the form, titled in the current written form.
QFileDialog* backupDialog(QWidget* eier, const char* navn, QFileDialog::AcceptMode modus) {
    auto* dlg = lag<QFileDialog>(eier, navn);
    // The object name is also the key in kFildialoger, so a dialog that is renamed needs its row
    // there renamed as well. The title is fixed when the dialog is made and does not follow a
    // later change of written form.
    dlg->setWindowTitle(kFildialoger.text(QString::fromUtf8(navn), GjeldendeMalform()));
    dlg->setAcceptMode(modus);
    // Added by the dialog to a typed name without a suffix: "skole" becomes "skole.zip".
    dlg->setDefaultSuffix(QStringLiteral("zip"));
    dlg->setNameFilters({QStringLiteral("Backupfiler (*.zip)"), QStringLiteral("Alle filer (*)")});
    return dlg;
}

} // namespace

QFileDialog* TFRM_System::lagLagreBackup() {
    QFileDialog* dlg = backupDialog(this, "dlgLagreBackup", QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet, which a new backup needs.
    dlg->setFileMode(QFileDialog::AnyFile);
    // The backup asks itself before it replaces a file.
    dlg->setOption(QFileDialog::DontConfirmOverwrite);
    return dlg;
}

QFileDialog* TFRM_System::lagHentBackup() {
    QFileDialog* dlg = backupDialog(this, "dlgHentBackup", QFileDialog::AcceptOpen);
    // Only one file, and one that exists, can be accepted, in contrast to the save dialog.
    dlg->setFileMode(QFileDialog::ExistingFile);
    return dlg;
}

// Stacks the information, the button, the status memo and the progress bar. The status memo has
// the only stretch and so gets the spare height.
void TFRM_System::byggNedlasting() {
    QWidget* side = byggSide(kSideNedlasting, "SideNedlasting");
    memNedlastingInfo = lagLesememo(side, "memNedlastingInfo");
    btnOppdaterProgram = lag<QPushButton>(side, "btnOppdaterProgram");
    connect(btnOppdaterProgram, &QPushButton::clicked, this, &TFRM_System::btnOppdaterProgramClick);
    memoStatus = lagLesememo(side, "memoStatus");
    progressOppdatering = lag<QProgressBar>(side, "progressOppdatering");
    // A new QProgressBar has no value yet and shows no progress text; setting 0 makes it start as
    // a bar at its minimum.
    progressOppdatering->setValue(0);
    QVBoxLayout* l = sideLag(side);
    l->addWidget(memNedlastingInfo);
    l->addWidget(btnOppdaterProgram, 0, Qt::AlignLeft);
    l->addWidget(memoStatus, 1);
    l->addWidget(progressOppdatering);
}

void TFRM_System::byggRydd() {
    QWidget* side = byggSide(kSideRydd, "SideRydd", true);
    memRydd = lagLesememo(side, "memRydd");
    btnRyddeDB = lag<QPushButton>(side, "btnRyddeDB");
    connect(btnRyddeDB, &QPushButton::clicked, this, &TFRM_System::btnRyddeDBClick);
    sideLag(side)->addWidget(memRydd, 1);
    sideLag(side)->addWidget(btnRyddeDB, 0, Qt::AlignLeft);
}

void TFRM_System::byggSkoler() {
    // No title from byggSide here: this page has the member label pnlSkolerTittel instead, made
    // bold in the same way as the standard titles.
    QWidget* side = byggSide(kSideSkoler, "SideSkoler");
    pnlSkolerTittel = lag<QLabel>(side, "pnlSkolerTittel");
    QFont skrift = pnlSkolerTittel->font();
    skrift.setBold(true);
    pnlSkolerTittel->setFont(skrift);
    DBG_Skoler = lag<GridView>(side, "DBG_Skoler");
    // The grid and the fields of byggSkolefelt are bound to the same set, sqlSkoler, so they work
    // on the same rows.
    DBG_Skoler->setDataset(&sqlSkoler);
    DBG_Skoler->setColumns(
        {GridColumn(QStringLiteral("SkoleNavnNytt"), QStringLiteral("Skolenavn"), 300)});
    auto* knapper = new QHBoxLayout;
    // Pairs each button's object name with its handler. The order of the rows is the order from
    // left to right, and a new button needs only a new row.
    const std::pair<const char*, void (TFRM_System::*)()> skoleknapper[] = {
        {"btnNySkole", &TFRM_System::btnNySkoleClick},
        {"btnImporterSkole", &TFRM_System::btnImporterSkoleClick},
        {"btnSlettSkole", &TFRM_System::btnSlettSkoleClick}};
    for (const auto& [navn, handling] : skoleknapper) {
        auto* knapp = lag<QPushButton>(side, navn);
        connect(knapp, &QPushButton::clicked, this, handling);
        knapper->addWidget(knapp);
    }
    auto* venstre = new QVBoxLayout;
    venstre->addWidget(DBG_Skoler, 1);
    venstre->addLayout(knapper);
    auto* rad = new QHBoxLayout;
    // Stretch 1 against 2: of the spare width, the list gets one third and the fields two thirds.
    rad->addLayout(venstre, 1);
    rad->addWidget(byggSkolefelt(), 2);
    sideLag(side)->addWidget(pnlSkolerTittel);
    sideLag(side)->addLayout(rad, 1);
}

// Builds the form of one school's fields, bound to sqlSkoler. The panel starts without a parent
// and gets one when byggSkoler puts it in the page's layout. The local helpers edit and kombo both
// end in rad, which adds the row and registers the control in m_skolefelt.
QWidget* TFRM_System::byggSkolefelt() {
    auto* felt = new QWidget;
    felt->setObjectName(QStringLiteral("pnlSkolefelt"));
    auto* skjema = new QFormLayout(felt);
    // A field's label is lbl_<field control> unless it has a label of its own.
    const auto rad = [&](QWidget* kontroll, QLabel* merke = nullptr) {
        if (!merke) {
            merke = new QLabel(felt);
            merke->setObjectName(QStringLiteral("lbl_") + kontroll->objectName());
        }
        skjema->addRow(merke, kontroll);
        // The list decides which controls get the event filter at the end of this method, so a
        // field added to the form without rad would miss the key handling.
        m_skolefelt << kontroll;
    };
    // Returns the control so that the caller can go on with it, for instance lock it or give it a
    // check.
    const auto edit = [&](const char* navn, const char* feltnavn, QLabel* merke = nullptr) {
        auto* e = lag<DbEdit>(felt, navn);
        e->bind(&sqlSkoler, QString::fromUtf8(feltnavn));
        rad(e, merke);
        return e;
    };
    const auto kombo = [&](const char* navn, const char* feltnavn) {
        auto* k = lag<DbComboBox>(felt, navn);
        k->bind(&sqlSkoler, QString::fromUtf8(feltnavn));
        rad(k);
        return k;
    };
    // These two labels are members with names of their own, so they must exist before the edit
    // calls that take them.
    lblSkolenavn = lag<QLabel>(felt, "lblSkolenavn");
    lblKommuneNavn = lag<QLabel>(felt, "lblKommuneNavn");
    F_SkoleNavn = edit("F_SkoleNavn", "SkoleNavnNytt", lblSkolenavn);
    txtSkoleKortNavn = edit("txtSkoleKortNavn", "SkolePrefix");
    // The short name is only shown in this edit; the button in the row below it runs
    // K_EndreSkoleKortNavnClick.
    txtSkoleKortNavn->link().setForcedReadOnly(true);
    K_EndreSkoleKortNavn = lag<QPushButton>(felt, "K_EndreSkoleKortNavn");
    connect(K_EndreSkoleKortNavn, &QPushButton::clicked, this,
            &TFRM_System::K_EndreSkoleKortNavnClick);
    // The empty label places the button in the field column, right under the edit.
    skjema->addRow(QString(), K_EndreSkoleKortNavn);
    F_Adresse = lag<DbMemo>(felt, "F_Adresse");
    F_Adresse->bind(&sqlSkoler, QStringLiteral("Adresse"));
    F_Adresse->setMaximumHeight(60);
    // Cuts the address after each change, so pasted text is held to the limit too. setPlainText
    // fires textChanged again, but the second pass ends the chain: 103 characters are cut to 100,
    // and then 100 > 100 is false. The memo is also the connection's context object, so the
    // handler goes away with it.
    connect(F_Adresse, &QPlainTextEdit::textChanged, F_Adresse, [memo = F_Adresse] {
        const QString tekst = memo->toPlainText();
        if (tekst.size() > kAdresseLengde)
            memo->setPlainText(tekst.left(kAdresseLengde));
    });
    // Added through rad directly because edit makes a DbEdit and this is a DbMemo.
    rad(F_Adresse);
    edit("F_PostNr", "PostNr");
    edit("F_Poststed", "Poststed")->link().setForcedReadOnly(true);
    edit("F_Telefon", "Telefon");
    edit("F_Telefax", "Telefax");
    edit("F_Epost", "Epost");
    edit("F_OrgNr", "OrgNr");
    edit("F_GsiId", "GSIId");
    F_VigoId = edit("F_VigoId", "VigoId");
    // The check gets the text by non-const reference, so F_VigoIdExit can change it as well as
    // judge it. The second function is the way out for the message, here a message box.
    F_VigoId->link().setCheck([this](QString& tekst) { return F_VigoIdExit(tekst); },
                              [](const QString& melding) { VisMeldingBoks(melding, ProgNavn); });
    edit("F_KommuneNr", "KommNr");
    edit("F_KommuneNavn", "KommNavn", lblKommuneNavn);
    edit("dtxtKommPrefix", "KommPrefix");
    edit("dtxtKommOrgNr", "KommOrgNr");
    CB_Skoletype = kombo("CB_Skoletype", "SkoleType");
    // Lov and malform are needed only while this method runs, so they are locals; CB_Skoletype is
    // a member because fyllSkoletyper fills it later.
    DbComboBox* lov = kombo("CB_Lovverk", "SkoleLov");
    DbComboBox* malform = kombo("CB_Malform", "Malform");
    // Without the data module the form is still built, only with empty lists. The combo boxes were
    // bound while their lists were empty, so each link is refreshed after the fill to find the
    // current value among the new items.
    if (DM_Skjema) {
        lov->fillFrom(DM_Skjema->sqlLov, QStringLiteral("Kode"), QStringLiteral("Lov"));
        malform->fillFrom(DM_Skjema->sqlMalform, QStringLiteral("Kode"), QStringLiteral("Malform"));
        lov->link().refresh();
        malform->link().refresh();
    }
    // Enter and the arrow keys move between the fields; the address memo keeps Enter.
    for (QWidget* w : std::as_const(m_skolefelt))
        if (w != F_Adresse)
            w->installEventFilter(this);
    return felt;
}

// Can be called again, which is needed when m_skoletypeFelt, the column the items are shown by,
// has changed. The list is cleared first so that the types do not pile up, and the refresh sets
// the current value in the new list.
void TFRM_System::fyllSkoletyper() {
    if (!DM_Skjema)
        return;
    CB_Skoletype->clear();
    CB_Skoletype->fillFrom(DM_Skjema->sqlSkoleType, QStringLiteral("Kode"), m_skoletypeFelt);
    CB_Skoletype->link().refresh();
}

void TFRM_System::byggBrukere() {
    QWidget* side = byggSide(kSideBrukere, "SideBrukere", true);
    auto* knapper = new QHBoxLayout;
    // The middle text serves as both the button's caption and its tooltip.
    const std::tuple<const char*, const char*, void (TFRM_System::*)()> brukerknapper[] = {
        {"K_Ny_Bruker", "Ny", &TFRM_System::K_Ny_BrukerClick},
        {"K_Slett_Bruker", "Slett", &TFRM_System::K_Slett_BrukerClick}};
    for (const auto& [navn, hint, handling] : brukerknapper) {
        auto* knapp = lag<QToolButton>(side, navn);
        knapp->setText(QString::fromUtf8(hint));
        knapp->setToolTip(QString::fromUtf8(hint));
        connect(knapp, &QToolButton::clicked, this, handling);
        knapper->addWidget(knapp);
    }
    knapper->addStretch();
    DBG_Brukere = lag<GridView>(side, "DBG_Brukere");
    DBG_Brukere->setDataset(&sqlBrukere);
    // Wraps the global kolonne to add a band and an editor. The lambda has the same name and hides
    // it, hence the :: in the call.
    const auto kolonne = [](const char* felt, int band, GridEditor editor = GridEditor::Auto) {
        GridColumn k = ::kolonne(felt);
        k.band = band;
        k.editor = editor;
        return k;
    };
    const GridEditor avkrysning = GridEditor::Check;
    // The Id column is part of the grid but hidden, and it is left out of the column chooser so
    // that the user cannot bring it forward.
    GridColumn id = kolonne("Id", 0);
    id.visible = false;
    id.inChooser = false;
    // Each column's band number is an index into the four bands given last: 0 holds the name and
    // e-mail, 1 the logon, 2 the access ticks and 3 the editing rights. A column with band 4 would
    // need a fifth GridBand.
    DBG_Brukere->setColumns(
        {kolonne("Etternavn", 0), kolonne("Fornavn", 0), kolonne("Epost", 0), id,
         kolonne("Brukernavn", 1), Passordkolonne::kolonne(1), kolonne("Utskrifter", 2, avkrysning),
         kolonne("Karakter", 2, avkrysning), kolonne("Eksamen", 2, avkrysning),
         kolonne("Grunnlagsdata", 2, avkrysning), kolonne("Personale", 2, avkrysning),
         kolonne("Oppsett", 2, avkrysning), kolonne("System", 2, avkrysning),
         kolonne("GrunnlagsdataRediger", 3, avkrysning),
         kolonne("KlasseAlleRediger", 3, avkrysning)},
        {GridBand{QString(), true}, GridBand{}, GridBand{}, GridBand{}});
    // Users are edited in the grid's cells; this page has no separate fields for them.
    DBG_Brukere->setEditable(true);
    sideLag(side)->addLayout(knapper);
    sideLag(side)->addWidget(DBG_Brukere, 1);
}

void TFRM_System::byggAvslutt() {
    QWidget* side = byggSide(kSideAvslutt, "SideAvslutt", true);
    lblMelding = lag<QLabel>(side, "lblMelding");
    memoMelding = lag<QPlainTextEdit>(side, "memoMelding");
    auto* lblVarighet = lag<QLabel>(side, "lblVarighet");
    lblVarighet->setVisible(false);
    txtVarighet = lag<QLineEdit>(side, "txtVarighet");
    txtVarighet->setVisible(false);
    txtVarighet->setEnabled(false);
    auto* forklaring = lagLesememo(side, "memAvsluttInfo");
    // This text is set here in one written form and not taken from a caption table.
    forklaring->setPlainText(
        QStringLiteral("Klikk på knappen Avslutt OrvSkole for å fjernstyre avslutning av \n"
                       "programmet."));
    forklaring->setMaximumHeight(60);
    btnAvslutt = lag<QPushButton>(side, "btnAvslutt");
    connect(btnAvslutt, &QPushButton::clicked, this, &TFRM_System::btnAvsluttClick);
    sideLag(side)->addWidget(lblMelding);
    sideLag(side)->addWidget(memoMelding, 1);
    sideLag(side)->addWidget(lblVarighet);
    sideLag(side)->addWidget(txtVarighet);
    sideLag(side)->addWidget(forklaring);
    sideLag(side)->addWidget(btnAvslutt, 0, Qt::AlignLeft);
}

void TFRM_System::byggEksport() {
    QWidget* side = byggSide(kSideEksport, "SideEksport", true);
    auto* oppsett = new TSideEksportoppsett(side);
    // The dialog keeps pointers to four controls inside the panel. The panel owns them, so they
    // are valid only as long as it exists.
    chkItsLearningForesatte = oppsett->chkItsLearningForesatte;
    chkFronterForesatte = oppsett->chkFronterForesatte;
    lblFronterFilnavn = oppsett->lblFronterFilnavn;
    lblItslearningFilnavn = oppsett->lblItslearningFilnavn;
    sideLag(side)->addWidget(oppsett, 1);
}

void TFRM_System::byggImportFreg() {
    QWidget* side = byggSide(kSideImportFreg, "SideImportFreg");
    sideLag(side)->addWidget(new TSideImportFreg(side));
}

void TFRM_System::byggORVys() {
    QWidget* side = byggSide(kSideORVys, "SideORVys");
    memSQL = lag<QPlainTextEdit>(side, "memSQL");
    // Tab types a tab character in the SQL text instead of moving to the next control.
    memSQL->setTabChangesFocus(false);
    dbgKjorSQL = lag<GridView>(side, "dbgKjorSQL");
    // The same set that btnSQLClick passes to KjorFriSql. It has no columns until a statement has
    // given rows, so none are defined here.
    dbgKjorSQL->setDataset(&sqlKjor);
    dbgKjorSQL->setMultiSelect(true);
    dbgKjorSQL->setEmptyText(QStringLiteral("ingen data funnet"));
    txtFilter = lag<QLineEdit>(side, "txtFilter");
    txtFilter->setText(kFilterStart);
    auto* knapper = new QHBoxLayout;
    // Adds each button to the row as it is made, so the calls below, with the stretch and the
    // filter edit between them, decide the order from left to right.
    auto knapp = [&](const char* navn, void (TFRM_System::*klikk)()) {
        auto* k = lag<QPushButton>(side, navn);
        connect(k, &QPushButton::clicked, this, klikk);
        knapper->addWidget(k);
    };
    knapp("btnSQL", &TFRM_System::btnSQLClick);
    knapp("btnResettDB", &TFRM_System::btnResettDBClick);
    knapper->addStretch();
    knapper->addWidget(txtFilter, 1);
    knapp("btnSettFilter", &TFRM_System::btnSettFilterClick);
    knapp("btnTomFilter", &TFRM_System::btnTomFilterClick);
    sideLag(side)->addWidget(memSQL, 1);
    sideLag(side)->addLayout(knapper);
    // The result gets twice the spare height of the SQL text above it.
    sideLag(side)->addWidget(dbgKjorSQL, 2);
    sideLag(side)->addWidget(new GridNavigator(dbgKjorSQL, side));
}
