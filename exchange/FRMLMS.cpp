/*
 * Lets the user choose årstrinn, class and group, edit usernames and passwords for the people
 * found, and write an XML file for a learning platform. ValgtUtvalg turns the three combo boxes
 * into the selection used both by the user grid and by the file. FyllTblBrukere reads the people
 * into the in-memory table memBrukerPass, and LagreBrukere writes edits back to the database when
 * the page or tab changes. The export reads the database and not the grid, so edits reach the file
 * only through that save. Without DM_Skjema db() gives null, which callers have to check.
 */
#include "exchange/FRMLMS.h"

#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Filer.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "platform/db/CheckedUpdate.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TFRM_LMS* gInstans = nullptr;

// Only shown texts. In the class and group lists the meaning of these two entries is carried by
// their item data, kLmsAlle and kLmsIngen.
const QString kAlle = QStringLiteral("<Alle>");
const QString kIngen = QStringLiteral("<Ingen>");

// Keyed by object name; a name with a dot stands for a column in that grid, and a tab title goes
// by the name of its page widget, as with SideUtvalgValg. A widget that is renamed in the code
// must be renamed here too.
const CaptionTable kTekster{
    {"btnLMS", "LMS", "LMS"},
    {"lblVelgSide", " Velg side", " Vel side"},
    {"lblVelgSystem", "Velg system", "Vel system"},
    {"pnlFronter", "Fronter LMS", "Fronter LMS"},
    {"pnlItsLearning", "It's Learning LMS", "It's Learning LMS"},
    {"lblUtvalgTittel", " Oppsett av eksport til LMS", " Oppsett av eksport til LMS"},
    {"SideUtvalgValg", "Utvalg ", "Utval "},
    {"SideBrukere", "Brukernavn og passord ", "Brukernavn og passord "},
    {"dbgBrukere.TypeNavn", "Type", "Type"},
    {"dbgBrukere.Fodt", "Født", "Fødd"},
    {"dbgBrukere.Navn", "Navn", "Namn"},
    {"dbgBrukere.Brukernavn", "Brukernavn", "Brukarnamn"},
    {"dbgBrukere.Passord", "Passord", "Passord"},
    {"lblVelgKlasseTrinn", "Årstrinn", "Årstrinn"},
    {"lblVelgKlasse", "Klasse", "Klasse"},
    {"lblVelgGruppe", "Gruppe", "Gruppe"},
    {"chkUserPass", "Ta med brukernavn og passord", "Ta med brukarnamn og passord"},
    {"mnuLagBrukernavn", "Lag brukernavn", "Lag brukarnamn"},
    {"mnuLagPassord", "Lag passord", "Lag passord"},
    {"lblEksportTittel", "Eksport av fil til Fronter", "Eksport av fil til Fronter"},
    {"lblFilnavn", "Filnavn:", "Filnamn:"},
    {"btnLagXML", "Lag XML-fil", "Lag XML-fil"},
    {"lblStatus", "Status:", "Status:"},
};

const char* const kFronterHjelp =
    "Fronter er en læringsplattform der elever og lærere får egne rom for klasser og grupper.\n\n"
    "Slik gjør du en eksport:\n"
    "1. Velg utvalg under Oppsett (årstrinn, klasse og gruppe).\n"
    "2. Lag brukernavn og passord under «Brukernavn og passord» om de skal være med.\n"
    "3. Lag XML-filen under Eksport.\n"
    "4. Les filen inn i Fronter med plattformens eget importverktøy.";
const char* const kItsLearningHjelp =
    "It's Learning er en læringsplattform som leser elever, lærere, klasser og grupper fra en "
    "IMS Enterprise-fil.\n\n"
    "Slik gjør du en eksport:\n"
    "1. Velg utvalg under Oppsett.\n"
    "2. Lag brukernavn og passord om de skal være med.\n"
    "3. Lag XML-filen under Eksport og les den inn i It's Learning.";
const char* const kBrukereHjelp =
    "Her redigeres brukernavn og passord som elever og lærere får i læringsplattformen. "
    "Høyreklikk i listen for flere valg.";

// A page's explanation, read-only.
QPlainTextEdit* forklaring(QWidget* eier, const char* navn, const char* innhold) {
    QPlainTextEdit* t = lagLesememo(eier, navn);
    t->setPlainText(QString::fromUtf8(innhold));
    return t;
}

} // namespace

void RegistrerLMS() {
    RegistrerSkjema(QStringLiteral("FRM_LMS"), [] { return new TFRM_LMS; });
}

TFRM_LMS* FRM_LMS() {
    return gInstans;
}

// ---- Building -------------------------------------------------------------------------------

TFRM_LMS::TFRM_LMS(QWidget* parent)
    : QWidget(parent), memBrukerPass(QStringLiteral("memBrukerPass")) {
    setObjectName(QStringLiteral("FRM_LMS"));
    setProperty("Tag", 4);
    btnLMS = navngi(new QToolButton(this), "btnLMS");
    btnLMS->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnLMS->setAutoRaise(true);
    if (SkjemaBilder.size() > 6)
        btnLMS->setIcon(QIcon(SkjemaBilder[6]));
    connect(btnLMS, &QToolButton::clicked, this, [this] {
        if (FRM_Hoved())
            FRM_Hoved()->Vis_popSkjema(btnLMS->mapToGlobal(QPoint(0, btnLMS->height())));
    });

    lbSystem = navngi(new QListWidget(this), "lbSystem");
    // The rows here, the pages added to Sider below and the values Velkommen, Oppsett and Eksport
    // must keep the same order, because lbSystemClick uses the row number directly as the page
    // index.
    lbSystem->addItems(
        {QStringLiteral("Velkommen"), QStringLiteral("Oppsett"), QStringLiteral("Eksport")});
    lbSystem->setMaximumWidth(140);
    connect(lbSystem, &QListWidget::itemClicked, this, vakt(this, &TFRM_LMS::lbSystemClick));
    Sider = navngi(new QStackedWidget(this), "Sider");
    Sider->addWidget(byggVelkommen());
    Sider->addWidget(byggUtvalg());
    Sider->addWidget(byggEksport());

    auto* venstre = new QVBoxLayout;
    venstre->addWidget(lagEtikett(this, "lblVelgSide"));
    venstre->addWidget(lbSystem, 1);
    auto* midt = new QHBoxLayout;
    midt->addLayout(venstre);
    midt->addWidget(Sider, 1);
    auto* lag = new QVBoxLayout(this);
    lag->addWidget(btnLMS, 0, Qt::AlignLeft);
    lag->addLayout(midt, 1);

    Sider->setCurrentIndex(Velkommen);
    lbSystem->setCurrentRow(Velkommen);
    SettSprak(Malform::Bokmal);
    gInstans = this;
}

QWidget* TFRM_LMS::byggVelkommen() {
    SideVelkommen = navngi(new QWidget, "SideVelkommen");
    cmbLAS = navngi(new QComboBox(SideVelkommen), "cmbLAS");
    // The items are added before the signal is connected, because the first one moves the index to
    // 0 and cmbLASChange would then use panels that are not yet made. The call at the end of this
    // method sets the first state instead.
    cmbLAS->addItems({QStringLiteral("Fronter"), QStringLiteral("It's Learning")});
    connect(cmbLAS, &QComboBox::currentIndexChanged, this, &TFRM_LMS::cmbLASChange);
    pnlFronter = navngi(new QGroupBox(SideVelkommen), "pnlFronter");
    pnlItsLearning = navngi(new QGroupBox(SideVelkommen), "pnlItsLearning");
    (new QVBoxLayout(pnlFronter))->addWidget(forklaring(pnlFronter, "memFronter", kFronterHjelp));
    (new QVBoxLayout(pnlItsLearning))
        ->addWidget(forklaring(pnlItsLearning, "memItsLearning", kItsLearningHjelp));
    auto* l = new QVBoxLayout(SideVelkommen);
    auto* valg = new QHBoxLayout;
    valg->addWidget(lagEtikett(SideVelkommen, "lblVelgSystem"));
    valg->addWidget(cmbLAS);
    valg->addStretch();
    l->addLayout(valg);
    l->addWidget(pnlFronter, 1);
    l->addWidget(pnlItsLearning, 1);
    cmbLASChange();
    return SideVelkommen;
}

QWidget* TFRM_LMS::byggUtvalg() {
    SideUtvalg = navngi(new QWidget, "SideUtvalg");
    SiderUtvalg = navngi(new QTabWidget(SideUtvalg), "SiderUtvalg");
    // Both tabs are added before the connection, so the change of index that the first addTab()
    // causes does not start a save. The titles are empty until SettSprak fills them in.
    SiderUtvalg->addTab(byggUtvalgsvalg(), QString());
    SiderUtvalg->addTab(byggBrukerliste(), QString());
    connect(SiderUtvalg, &QTabWidget::currentChanged, this,
            vakt(this, &TFRM_LMS::SiderUtvalgChange));
    auto* l = new QVBoxLayout(SideUtvalg);
    l->addWidget(lagEtikett(SideUtvalg, "lblUtvalgTittel"));
    l->addWidget(SiderUtvalg, 1);
    return SideUtvalg;
}

QWidget* TFRM_LMS::byggUtvalgsvalg() {
    auto* side = navngi(new QWidget, "SideUtvalgValg");
    cbVelgKlasseTrinn = navngi(new QComboBox(side), "cbVelgKlasseTrinn");
    // "<Alle>" takes index 0, so that index and årstrinn are the same number: index 7 is "7".
    // cbVelgKlasseTrinnChange and ValgtUtvalg pass the index on as the årstrinn, and would be
    // wrong if another entry were put in front.
    cbVelgKlasseTrinn->addItem(kAlle);
    for (int i = 1; i <= 10; ++i)
        cbVelgKlasseTrinn->addItem(QString::number(i));
    // Adding the first item had selected it. With -1 the list counts as not yet set up, and
    // SettUtvalgFilter moves it to "<Alle>". ValgtUtvalg treats -1 and 0 alike, so an export made
    // before Oppsett is opened covers all årstrinn.
    cbVelgKlasseTrinn->setCurrentIndex(-1);
    connect(cbVelgKlasseTrinn, &QComboBox::activated, this,
            vakt(this, &TFRM_LMS::cbVelgKlasseTrinnChange));
    cbVelgKlasse = navngi(new QComboBox(side), "cbVelgKlasse");
    cbVelgGruppe = navngi(new QComboBox(side), "cbVelgGruppe");
    chkUserPass = navngi(new QCheckBox(side), "chkUserPass");
    auto* f = new QFormLayout(side);
    f->addRow(lagEtikett(side, "lblVelgKlasseTrinn"), cbVelgKlasseTrinn);
    f->addRow(lagEtikett(side, "lblVelgKlasse"), cbVelgKlasse);
    f->addRow(lagEtikett(side, "lblVelgGruppe"), cbVelgGruppe);
    f->addRow(chkUserPass);
    return side;
}

QWidget* TFRM_LMS::byggBrukerliste() {
    auto* side = navngi(new QWidget, "SideBrukere");
    definerBrukertabell();
    dbgBrukere = navngi(new GridView(side), "dbgBrukere");
    dbgBrukere->setDataset(&memBrukerPass);
    // Of these five columns rader() passes on only Brukernavn and Passord, so an edit in one of
    // the others would not be saved.
    dbgBrukere->setColumns({lesbarKolonne("TypeNavn"), lesbarKolonne("Fodt"), lesbarKolonne("Navn"),
                            kolonne("Brukernavn"), kolonne("Passord")});
    dbgBrukere->setEditable(true);
    dbgBrukere->setEmptyText(QStringLiteral("ingen elever eller lærere funnet for dette utvalget"));
    popBrukere = navngi(new QMenu(this), "popBrukere");
    mnuLagBrukernavn = navngi(popBrukere->addAction(QString()), "mnuLagBrukernavn");
    mnuLagPassord = navngi(popBrukere->addAction(QString()), "mnuLagPassord");
    connect(mnuLagBrukernavn, &QAction::triggered, this,
            vakt(this, &TFRM_LMS::mnuLagBrukernavnClick));
    connect(mnuLagPassord, &QAction::triggered, this, vakt(this, &TFRM_LMS::mnuLagPassordClick));
    dbgBrukere->setPopupMenu(popBrukere);
    auto* l = new QVBoxLayout(side);
    l->addWidget(forklaring(side, "memBrukereHjelp", kBrukereHjelp));
    l->addWidget(dbgBrukere, 1);
    return side;
}

void TFRM_LMS::definerBrukertabell() {
    // LestBrukernavn and LestPassord keep the values as they were read from the database. The save
    // gets them beside the edited values and can so tell the user's own edit from another user's
    // change: a name read as "ola1" and typed over as "ola2" leaves "ola1" in LestBrukernavn and
    // "ola2" in Brukernavn. The length of 20 is the one named in LagreBrukere's message.
    memBrukerPass.defineFields({{QStringLiteral("Id"), FieldType::Integer},
                                {QStringLiteral("Type"), FieldType::Integer},
                                {QStringLiteral("Navn"), FieldType::Memo},
                                {QStringLiteral("Fornavn"), FieldType::Memo},
                                {QStringLiteral("Etternavn"), FieldType::Memo},
                                {QStringLiteral("Fodt"), FieldType::Date},
                                {QStringLiteral("Brukernavn"), FieldType::Character, 20},
                                {QStringLiteral("Passord"), FieldType::Character, 20},
                                {QStringLiteral("LestBrukernavn"), FieldType::Memo},
                                {QStringLiteral("LestPassord"), FieldType::Memo}});
    // Worked out for each row from Type and not entered: 1 gives "Elev", and any other value, an
    // empty one included, gives "Lærer".
    memBrukerPass.addCalculatedField(QStringLiteral("TypeNavn"), [](const Dataset& ds, int rad) {
        return ds.rawRowValue(rad, QStringLiteral("Type")).toInt() == 1 ? QStringLiteral("Elev")
                                                                        : QStringLiteral("Lærer");
    });
}

QWidget* TFRM_LMS::byggEksport() {
    SideEksport = navngi(new QWidget, "SideEksport");
    txtFilnavn = navngi(new QLineEdit(SideEksport), "txtFilnavn");
    btnLagXML = navngi(new QPushButton(SideEksport), "btnLagXML");
    connect(btnLagXML, &QPushButton::clicked, this, &TFRM_LMS::btnLagXMLClick);
    mStatus = navngi(new QPlainTextEdit(SideEksport), "mStatus");
    mStatus->setReadOnly(true);
    auto* l = new QVBoxLayout(SideEksport);
    l->addWidget(lagEtikett(SideEksport, "lblEksportTittel"));
    auto* fil = new QHBoxLayout;
    fil->addWidget(lagEtikett(SideEksport, "lblFilnavn"));
    fil->addWidget(txtFilnavn, 1);
    fil->addWidget(btnLagXML);
    l->addLayout(fil);
    l->addWidget(lagEtikett(SideEksport, "lblStatus"));
    l->addWidget(mStatus, 1);
    return SideEksport;
}

void TFRM_LMS::SettSprak(Malform) {
    // The page is Bokmål only.
    brukTekster(this, kTekster, Malform::Bokmal);
}

Database* TFRM_LMS::db() const {
    return DM_Skjema ? &DM_Skjema->dbData : nullptr;
}

// ---- Navigation -------------------------------------------------------------------------------

void TFRM_LMS::FormShow() {
    SiderChange();
    // Proposed only when the field is empty, so a name the user has typed survives the next
    // showing. ExeMappe must end with a separator, since the file name is simply appended.
    if (txtFilnavn->text().isEmpty())
        txtFilnavn->setText(ExeMappe + QStringLiteral("FronterEksport.xml"));
}

void TFRM_LMS::lbSystemClick() {
    // With no row chosen currentRow() is -1, which becomes page 0.
    Sider->setCurrentIndex(qMax(0, lbSystem->currentRow()));
    SiderChange();
}

void TFRM_LMS::SiderChange() {
    switch (Sider->currentIndex()) {
    case Oppsett: {
        // Without the blocker, going back to the first tab would emit currentChanged, and
        // SiderUtvalgChange would save as well. Now the save at the end of this method is the only
        // one.
        const QSignalBlocker blokk(SiderUtvalg);
        SiderUtvalg->setCurrentIndex(Utvalg);
        SettUtvalgFilter();
        SiderUtvalg->setFocus();
        break;
    }
    case Eksport:
        SideEksport->setFocus();
        break;
    default:
        SideVelkommen->setFocus();
    }
    if (memBrukerPass.totalRowCount() > 0)
        LagreBrukere();
}

void TFRM_LMS::SiderUtvalgChange() {
    // The users are fetched anew on each entry, because the selection on the first tab may have
    // changed since the last time. Leaving the tab goes straight to the save.
    if (SiderUtvalg->currentIndex() == Brukere)
        FyllTblBrukere();
    LagreBrukere();
}

void TFRM_LMS::cmbLASChange() {
    // A missing choice, index -1, counts as Fronter. The choice decides only which explanation is
    // shown; LagXML does not look at it.
    const bool fronter = cmbLAS->currentIndex() <= 0;
    pnlFronter->setVisible(fronter);
    pnlItsLearning->setVisible(!fronter);
}

// ---- Selection ----------------------------------------------------------------------------------

void TFRM_LMS::SettUtvalgFilter() {
    if (cbVelgKlasseTrinn->currentIndex() < 0)
        cbVelgKlasseTrinn->setCurrentIndex(0);
    FyllKlasseListe(-1, true, true);
    FyllGruppeListe(true, true);
}

void TFRM_LMS::cbVelgKlasseTrinnChange() {
    const int i = cbVelgKlasseTrinn->currentIndex();
    // Index 0 or lower means no filter and is passed as -1, while index 4 is passed as årstrinn 4.
    FyllKlasseListe(i <= 0 ? -1 : i, true, true);
}

int TFRM_LMS::valgtId(const QComboBox* liste) {
    const QVariant v = liste->currentData();
    return v.isValid() ? v.toInt() : kLmsAlle;
}

void TFRM_LMS::fyllListe(QComboBox* liste, const QString& sql, const QVariantList& verdier,
                         bool blnAlle, bool blnIngen) {
    // The id is remembered and not the row, since the same class may stand on another row in the
    // new list. If class 12 was chosen and the new list lacks it, findData() gives -1 and the
    // first entry is taken.
    const QVariant valgt = liste->currentData();
    liste->clear();
    if (blnAlle)
        liste->addItem(kAlle, kLmsAlle);
    if (blnIngen)
        liste->addItem(kIngen, kLmsIngen);
    // The query must give the id first and the shown text second. Without a database only the
    // fixed entries appear.
    if (Database* d = db()) {
        QSqlQuery q = d->exec(sql, verdier);
        while (q.next())
            liste->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    }
    const int i = valgt.isValid() ? liste->findData(valgt) : -1;
    liste->setCurrentIndex(i >= 0 ? i : 0);
}

void TFRM_LMS::FyllKlasseListe(int intKlasseTrinn, bool blnAlle, bool blnIngen) {
    QString sql = QStringLiteral("SELECT Id, KlasseNavn FROM Klasse WHERE SkoleId = ? AND "
                                 "SkoleAr = ?");
    QVariantList verdier{BrukerTilgang.SkoleId, AktivtSkoleAr};
    if (intKlasseTrinn >= 0) {
        // Values are bound to the question marks by position, so each condition added to the text
        // needs its value appended in the same order. For årstrinn 3 the values are school, school
        // year and 3; a negative årstrinn adds neither condition nor value.
        sql += QStringLiteral(" AND KlasseTrinn = ?");
        verdier << intKlasseTrinn;
    }
    fyllListe(cbVelgKlasse, sql + QStringLiteral(" ORDER BY KlasseTrinn, KlasseNavn"), verdier,
              blnAlle, blnIngen);
}

void TFRM_LMS::FyllGruppeListe(bool blnAlle, bool blnIngen) {
    fyllListe(cbVelgGruppe,
              QStringLiteral("SELECT Id, Navn FROM Gruppe WHERE SkoleId = ? AND SkoleAr = ? "
                             "ORDER BY Navn"),
              {BrukerTilgang.SkoleId, AktivtSkoleAr}, blnAlle, blnIngen);
}

TLmsUtvalg TFRM_LMS::ValgtUtvalg() const {
    const int trinn = cbVelgKlasseTrinn->currentIndex();
    return {trinn <= 0 ? kLmsAlle : trinn, valgtId(cbVelgKlasse), valgtId(cbVelgGruppe)};
}

// ---- Users
// ----------------------------------------------------------------------------------------

void TFRM_LMS::FyllTblBrukere() {
    Database* d = db();
    if (!d)
        return;
    // Fetched into a local list first, so that a failed query leaves the table as it is. The busy
    // cursor ends with the try block, before the message is shown.
    QVector<TLmsPerson> personer;
    try {
        BusyCursor vent;
        personer = HentLmsPersoner(*d, TLmsKontekst::Gjeldende(), ValgtUtvalg());
    } catch (const DbError&) {
        VisMeldingBoks(QStringLiteral("Problemer med å hente brukere med utvalget som er valgt!"),
                       ProgNavn, mbStopp);
        return;
    }
    // disableControls() and setLoading(true) are undone only after the loop, so a return added in
    // between would leave the table in that state.
    memBrukerPass.disableControls();
    memBrukerPass.close();
    memBrukerPass.open();
    memBrukerPass.setLoading(true);
    for (const TLmsPerson& p : personer) {
        memBrukerPass.insert();
        memBrukerPass.setValue(QStringLiteral("Id"), p.Id);
        memBrukerPass.setValue(QStringLiteral("Type"), int(p.Type));
        memBrukerPass.setValue(QStringLiteral("Navn"), p.Navn());
        memBrukerPass.setValue(QStringLiteral("Fornavn"), p.Fornavn);
        memBrukerPass.setValue(QStringLiteral("Etternavn"), p.Etternavn);
        memBrukerPass.setValue(QStringLiteral("Fodt"), p.Fodt);
        memBrukerPass.setValue(QStringLiteral("Brukernavn"), p.Brukernavn);
        memBrukerPass.setValue(QStringLiteral("Passord"), p.Passord);
        memBrukerPass.setValue(QStringLiteral("LestBrukernavn"), p.LestBrukernavn);
        memBrukerPass.setValue(QStringLiteral("LestPassord"), p.LestPassord);
        memBrukerPass.post();
    }
    memBrukerPass.setLoading(false);
    memBrukerPass.first();
    memBrukerPass.enableControls();
}

QVector<TLmsPerson> TFRM_LMS::rader() const {
    // Row i becomes element i, an order that LagreBrukere relies on when it copies values back.
    // Names and birth date are left unset, so the list serves the save and not the display.
    QVector<TLmsPerson> ut;
    for (int i = 0; i < memBrukerPass.totalRowCount(); ++i) {
        TLmsPerson p;
        p.Id = memBrukerPass.rawRowValue(i, QStringLiteral("Id")).toInt();
        p.Type = LmsType(memBrukerPass.rawRowValue(i, QStringLiteral("Type")).toInt());
        p.Brukernavn = memBrukerPass.rawRowValue(i, QStringLiteral("Brukernavn")).toString();
        p.Passord = memBrukerPass.rawRowValue(i, QStringLiteral("Passord")).toString();
        // Taken over without toString(), so that a null is not turned into an empty text here.
        p.LestBrukernavn = memBrukerPass.rawRowValue(i, QStringLiteral("LestBrukernavn"));
        p.LestPassord = memBrukerPass.rawRowValue(i, QStringLiteral("LestPassord"));
        ut << p;
    }
    return ut;
}

void TFRM_LMS::LagreBrukere() {
    if (!memBrukerPass.isOpen())
        return;
    // Ends the edit in the row being typed in, so that rader() gets the last change too.
    memBrukerPass.post();
    // The save runs on every page change; a refused one leaves the grid as it is (the next change
    // tries again) and is told, so that names the user typed are not lost without a word.
    Database* d = db();
    if (!d)
        return;
    QVector<TLmsPerson> r = rader();
    QStringList endret;
    // The list is handed over to be updated: after a save its LestBrukernavn and LestPassord hold
    // the new read values, which the loop below copies into the table.
    if (!LagreLmsBrukere(*d, r, &endret)) {
        VisMeldingBoks(QStringLiteral("Brukernavn og passord ble ikke lagret. Prøv igjen, eller "
                                      "kontroller at ingen brukernavn eller passord er lengre enn "
                                      "20 tegn."),
                       ProgNavn, mbAdvarsel);
        return;
    }
    // What was written now counts as read, so that the next save does not take it for another
    // user's change; rows another user changed are shown as stored now.
    if (!endret.isEmpty()) {
        VisMeldingBoks(rowChangedError().message() + u'\n' + endret.join(u'\n'), ProgNavn,
                       mbAdvarsel);
        FyllTblBrukere();
        return;
    }
    memBrukerPass.disableControls();
    memBrukerPass.setLoading(true);
    // setValue() works on the current row, so the loop has to move through the table. The position
    // is kept to put the user back on the same row afterwards.
    const int her = memBrukerPass.currentRow();
    // The list is not filtered: its rows are those of rader(), in order.
    for (int rad = 0; rad < memBrukerPass.rowCount() && rad < r.size(); ++rad) {
        memBrukerPass.setCurrentRow(rad);
        memBrukerPass.setValue(QStringLiteral("LestBrukernavn"), r[rad].LestBrukernavn);
        memBrukerPass.setValue(QStringLiteral("LestPassord"), r[rad].LestPassord);
        memBrukerPass.post();
    }
    memBrukerPass.setCurrentRow(her);
    memBrukerPass.setLoading(false);
    memBrukerPass.enableControls();
}

void TFRM_LMS::fyllFelt(const QString& sporsmal, const QString& tittel, const QString& felt,
                        const std::function<QString()>& lag) {
    // The function in lag is called once for each row filled. Yes goes through the whole list and
    // touches only rows where the field is empty or blank: of "kari", "" and "  " the second and
    // third get new values. Any other answer fills the current row alone, and there it replaces a
    // value that already stands. Nothing is written to the database here; that waits for the next
    // LagreBrukere.
    if (memBrukerPass.isEmpty())
        return;
    if (VisMeldingBoks(sporsmal, tittel, mbJaNei + mbSporsmal) != mrYes) {
        memBrukerPass.setValue(felt, lag());
        memBrukerPass.post();
        return;
    }
    const int her = memBrukerPass.currentRow();
    memBrukerPass.disableControls();
    for (int i = 0; i < memBrukerPass.rowCount(); ++i) {
        memBrukerPass.setCurrentRow(i);
        if (memBrukerPass.text(felt).trimmed().isEmpty()) {
            memBrukerPass.setValue(felt, lag());
            memBrukerPass.post();
        }
    }
    memBrukerPass.setCurrentRow(her);
    memBrukerPass.enableControls();
}

void TFRM_LMS::mnuLagBrukernavnClick() {
    // The stored names are read once and then kept for the life of the form. Without a database
    // the flag stays false, so a later click tries again.
    if (!m_navnLest && db()) {
        m_brukteNavn = LagredeLmsBrukernavn(*db());
        m_navnLest = true;
    }
    fyllFelt(QStringLiteral("Ønsker du automatisk lage brukernavn på alle som mangler dette?"),
             QStringLiteral("Opprett brukernavn"), QStringLiteral("Brukernavn"), [this] {
                 const QString navn =
                     LagLmsBrukernavn(memBrukerPass.text(QStringLiteral("Fornavn")),
                                      memBrukerPass.text(QStringLiteral("Etternavn")), m_brukteNavn)
                         .toLower();
                 // A new name is not in the database until the save, so it is added to the set at
                 // once; otherwise two people with the same name could get the same username in
                 // one run. It is made lowercase first, so that the set holds it just as the grid
                 // does.
                 m_brukteNavn.insert(navn);
                 return navn;
             });
}

void TFRM_LMS::mnuLagPassordClick() {
    // LagLmsPassord is passed as a function and not as a value, so each row filled gets a call of
    // its own.
    fyllFelt(QStringLiteral("Ønsker du automatisk lage passord på alle som mangler dette?"),
             QStringLiteral("Opprett passord"), QStringLiteral("Passord"), &LagLmsPassord);
}

// ---- The file
// ---------------------------------------------------------------------------------------

bool TFRM_LMS::LagXML() {
    // Gives false only when the fetch failed, which has then been reported here. A FilFeil is not
    // caught in this method but passes on to btnLagXMLClick.
    BusyCursor vent;
    QByteArray xml;
    try {
        // A missing database is thrown as a DbError so that it ends in the same message as a
        // failed query.
        if (!db())
            throw DbError(QStringLiteral("Ingen database."));
        xml = LagLmsXml(*db(), TLmsKontekst::Gjeldende(), ValgtUtvalg(), chkUserPass->isChecked());
    } catch (const DbError&) {
        VisMeldingBoks(QStringLiteral("Det oppstod et problem under henting av data på ønsket "
                                      "utvalg!\""),
                       ProgNavn, mbStopp);
        return false;
    }
    // Written only when the whole XML text is ready, so a failed fetch leaves an earlier file as
    // it was.
    SkrivLmsFil(txtFilnavn->text(), xml);
    return true;
}

void TFRM_LMS::btnLagXMLClick() {
    try {
        if (!LagXML())
            return;
    } catch (const FilFeil& feil) {
        VisMeldingBoks(feil.melding(), ProgNavn, mbStopp);
        return;
    }
    // Reached only after the file has been written. Lines are appended, so the status field also
    // keeps those from earlier exports. absolutePath() gives the folder even when the name was
    // typed without one.
    const QFileInfo fil(txtFilnavn->text());
    mStatus->appendPlainText(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy "
                                                                                  "HH:mm:ss")) +
                             QStringLiteral(" - Filen ") + fil.fileName() +
                             QStringLiteral(" er lagt i mappen ") +
                             QDir::toNativeSeparators(fil.absolutePath()));
}
