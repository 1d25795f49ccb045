/*
 * Runs a three-page wizard in which entering a page does that page's work. The buttons and
 * FormShow only change the index of the page stack and then call SiderPageChanged, which sets up
 * the buttons, fills the school list and preview, or carries out the deletion. The choice in
 * cbSkole is the one source of the school id, for both the preview and the deletion. The caller's
 * school dataset is borrowed: it supplies the database, the proposed school and the row count, and
 * is closed and reopened around the deletion.
 */
#include "admin/FRMSlettSkole.h"

#include "admin/Skoler.h"
#include "core/help/Hjelp.h"
#include "core/shared/Lister.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const CaptionTable& Tekster() {
    static const CaptionTable tabell{
        {"FRM_SlettSkole", "Slette skole", "Slette skole"},
        {"lblSideStartTittel", "Slette en skole med alle tilhørende data",
         "Slette ein skole med alle tilhøyrande data"},
        {"lblVelgSkole", "Velg skole du vil slette:", "Velj skole du vil slette:"},
        {"tabElever", "Elever", "Elevar"},
        {"tabKlasser", "Klasser", "Klasser"},
        {"tabPersonale", "Personale", "Personale"},
        {"lblStatus", "Skolen er sletta!!", "Skolen er sletta!!"},
        {"B_Forrige", "< Forrige", "< Forrige"},
        {"B_Neste", "Neste >", "Neste >"},
        {"B_Avbryt", "Avbryt", "Avbryt"},
    };
    return tabell;
}

// The caption of B_Neste on each page.
const CaptionTable kNeste{
    {"start", "Neste >", "Neste >"},
    {"visSkole", "Fullfør", "Fullfør"},
    {"status", "Lukk", "Lukk"},
};

QString startTekst(Malform m) {
    if (m == Malform::Nynorsk)
        return QStringList{
            "Denne vegvisaren vil slette ein skole i databasen. Alle data knytta til skolen blir "
            "sletta. Ein har ikkje høve til å slette skolen som ein sjølv er logga inn på eller "
            "siste skolen i databasen.",
            "",
            "Vi råder deg på det sterkaste å ta ein backup før du fortsetter. ",
            "Backup lagar du ved å bruke backupfunksjonen du finn i programmet.",
            "",
            "OBS! Du kan ikkje angre denne operasjonen!!",
            "Klikk Neste for å fortsette, Avbryt for å avbryte."}
            .join(u'\n');
    return QStringList{
        "Denne veiviseren vil slette en skole i databasen. Alle data knyttet til skolen blir "
        "slettet. Man har ikke anledning til å slette skolen som en selv er logget inn på eller "
        "siste skolen i databasen.",
        "",
        "Det anbefales sterkt å ta en backup før du fortsetter. ",
        "Backup kan lages ved å bruke backupfunksjonen du finner i programmet.",
        "",
        "OBS! Du kan ikke angre denne operasjonen!!",
        "Klikk Neste for å fortsette, Avbryt for å avbryte."}
        .join(u'\n');
}

QString visFilTekst(Malform m) {
    if (m == Malform::Nynorsk)
        return QStringList{
            "Kontroller at du sletter rett skole. Nedanfor ser du litt statistikk om skolen.",
            "Sjekk at alt ser greitt ut og klikk \"Fullfør\" for å slette skolen.",
            "Ein kan og velje ein annan skole."}
            .join(u'\n');
    return QStringList{
        "Kontroller at du sletter riktig skole. Nedenfor ser du litt statistikk for skolen.",
        "Sjekk at alt ser greit ut og klikk \"Fullfør\" for å slette skolen.",
        "Man kan også velge en annen skole."}
        .join(u'\n');
}

} // namespace

// Keeps a reference to the caller's dataset, which must therefore outlive the dialog. The three
// preview datasets use the same database and are read-only. SettSprak has to follow byggSkjema,
// since it writes into text fields that are null until then.
TFRM_SlettSkole::TFRM_SlettSkole(Dataset& sqlSkoler, QWidget* parent)
    : QDialog(parent), m_skoler(sqlSkoler) {
    setObjectName(QStringLiteral("FRM_SlettSkole"));
    setModal(true);
    for (Dataset* ds : {&sqlElever, &sqlKlasser, &sqlPersonale}) {
        ds->setDatabase(m_skoler.database());
        ds->setReadOnly(true);
    }
    byggSkjema();
    SettSprak(GjeldendeMalform());
}

void TFRM_SlettSkole::byggSkjema() {
    auto* lag = new QVBoxLayout(this);
    Sider = navngi(new QStackedWidget(this), "Sider");
    // The order of these three must match the enum Side, because the page index is compared with
    // its values.
    Sider->addWidget(byggStart());
    Sider->addWidget(byggVisSkole());
    Sider->addWidget(byggStatus());
    lag->addWidget(Sider, 1);
    B_Forrige = navngi(new QPushButton(this), "B_Forrige");
    B_Neste = navngi(new QPushButton(this), "B_Neste");
    B_Avbryt = navngi(new QPushButton(this), "B_Avbryt");
    connect(B_Forrige, &QPushButton::clicked, this, vakt(this, &TFRM_SlettSkole::B_ForrigeClick));
    connect(B_Neste, &QPushButton::clicked, this, vakt(this, &TFRM_SlettSkole::B_NesteClick));
    connect(B_Avbryt, &QPushButton::clicked, this, &TFRM_SlettSkole::B_AvbrytClick);
    lag->addLayout(knapperTilHoyre({B_Forrige, B_Neste, B_Avbryt}));
    resize(560, 440);
}

QWidget* TFRM_SlettSkole::byggStart() {
    auto* side = navngi(new QWidget, "Start");
    auto* lag = new QVBoxLayout(side);
    auto* tittel = lagTittel(side, "lblSideStartTittel");
    memSideStart = lagLesememo(side, "memSideStart");
    lag->addWidget(tittel);
    lag->addWidget(memSideStart, 1);
    return side;
}

QWidget* TFRM_SlettSkole::byggVisSkole() {
    auto* side = navngi(new QWidget, "VisSkole");
    auto* lag = new QVBoxLayout(side);
    memSideVisFil = lagLesememo(side, "memSideVisFil");
    memSideVisFil->setMaximumHeight(80);
    cbSkole = navngi(new QComboBox(side), "cbSkole");
    // This signal comes only from a choice made by the user, not from setCurrentIndex, so
    // SiderPageChanged calls VisSkoleData itself after proposing a school.
    connect(cbSkole, &QComboBox::activated, this, vakt(this, &TFRM_SlettSkole::cbSkoleClick));
    pgDataSider = navngi(new QTabWidget(side), "pgDataSider");
    // The tab order is tied to the indexes in valgtForhandsvisning. The tabs get their captions
    // later, from SettSprak, by the names given here.
    for (const char* fane : {"tabElever", "tabKlasser", "tabPersonale"})
        pgDataSider->addTab(navngi(new QWidget, fane), QString());
    // Connected after the tabs are added: the first tab added to an empty QTabWidget emits
    // currentChanged, and the handler would then use DBG_Import and pAntall before they are made.
    connect(pgDataSider, &QTabWidget::currentChanged, this, &TFRM_SlettSkole::pgDataSiderChange);
    DBG_Import = navngi(new GridView(side), "DBG_Import");
    DBG_Import->setEditable(false);
    DBG_Import->setSortingAllowed(false);
    DBG_Import->setGroupingAllowed(false);
    DBG_Import->setFilteringAllowed(false);
    DBG_Import->setEmptyText(QStringLiteral("<valgt skole har ingen data i denne kategorien>"));
    pAntall = navngi(new QLabel(side), "pAntall");
    lag->addWidget(memSideVisFil);
    lag->addWidget(navngi(new QLabel(side), "lblVelgSkole"));
    lag->addWidget(cbSkole);
    lag->addWidget(pgDataSider);
    lag->addWidget(DBG_Import, 1);
    lag->addWidget(pAntall);
    return side;
}

QWidget* TFRM_SlettSkole::byggStatus() {
    auto* side = navngi(new QWidget, "Status");
    auto* lag = new QVBoxLayout(side);
    lblStatus = navngi(new QLabel(side), "lblStatus");
    lblStatus->setWordWrap(true);
    // Hidden until the deletion has been tried, since SettSprak gives the label the success
    // message from the start. SlettSkole replaces that text only when the school is refused or an
    // error occurs.
    lblStatus->hide();
    lag->addWidget(lblStatus);
    lag->addStretch();
    return side;
}

void TFRM_SlettSkole::SettSprak(Malform malform) {
    Tekster().apply(this, malform);
    memSideStart->setPlainText(startTekst(malform));
    memSideVisFil->setPlainText(visFilTekst(malform));
}

void TFRM_SlettSkole::FormShow() {
    Sider->setCurrentIndex(kSideStart);
    SiderPageChanged();
}

// From the preview page, index 1, this moves to index 2, and SiderPageChanged then deletes at once
// without a further question. On the status page the same button only closes the dialog.
void TFRM_SlettSkole::B_NesteClick() {
    if (Sider->currentIndex() == kSideStatus) {
        accept();
        return;
    }
    Sider->setCurrentIndex(Sider->currentIndex() + 1);
    SiderPageChanged();
}

void TFRM_SlettSkole::B_ForrigeClick() {
    if (Sider->currentIndex() == kSideStart)
        return;
    Sider->setCurrentIndex(Sider->currentIndex() - 1);
    SiderPageChanged();
}

void TFRM_SlettSkole::B_AvbrytClick() {
    reject();
}

// The help key gets the first chance; what it does not use goes on to QDialog, which handles
// Escape and Enter.
void TFRM_SlettSkole::keyPressEvent(QKeyEvent* hendelse) {
    if (!Hjelp::HjelpTast(this, hendelse))
        QDialog::keyPressEvent(hendelse);
}

// Must be called after each change of page, as nothing is connected to the page stack's own
// signal. It is not harmless to repeat: on the status page a second call would run SlettSkole
// again.
void TFRM_SlettSkole::SiderPageChanged() {
    switch (Sider->currentIndex()) {
    case kSideStart:
        B_Forrige->setEnabled(false);
        B_Neste->setText(kNeste.text(u"start", GjeldendeMalform()));
        break;
    case kSideVisSkole: {
        B_Forrige->setEnabled(true);
        B_Neste->setText(kNeste.text(u"visSkole", GjeldendeMalform()));
        const BusyCursor opptatt;
        // A dataset of its own, so that filling the list does not move the current row of
        // m_skoler, which is read just below for the proposal.
        Dataset skoler;
        skoler.setDatabase(m_skoler.database());
        skoler.setSql(QStringLiteral("SELECT Id, SkoleNavnNytt FROM Skole ORDER BY SkoleNavnNytt"));
        FyllKombo(skoler, cbSkole, false, QStringLiteral("Id"), QStringLiteral("SkoleNavnNytt"));
        // The school focused in the system dialog is proposed.
        const int fokusert = m_skoler.isOpen() && !m_skoler.isEmpty()
                                 ? m_skoler.value(QStringLiteral("Id")).toInt()
                                 : 0;
        // findData gives -1 when the id is not in the list, for example when fokusert is 0 because
        // there was no current row and no school has that id; the first school by name is then
        // proposed.
        const int i = cbSkole->findData(fokusert);
        cbSkole->setCurrentIndex(i >= 0 ? i : 0);
        VisSkoleData();
        break;
    }
    case kSideStatus: {
        B_Neste->setText(kNeste.text(u"status", GjeldendeMalform()));
        // Neste stays disabled until the attempt is over, and the other two buttons are hidden for
        // good, so the only button left afterwards closes the dialog.
        B_Neste->setEnabled(false);
        B_Forrige->hide();
        B_Avbryt->hide();
        const BusyCursor opptatt;
        SlettSkole();
        lblStatus->show();
        B_Neste->setEnabled(true);
        break;
    }
    default:
        break;
    }
}

// An empty list has no current data, which becomes 0, an id that SlettSkole refuses.
int TFRM_SlettSkole::valgtSkoleId() const {
    return cbSkole->currentData().toInt();
}

// Opens all three queries for the chosen school at once, so that changing tabs later only swaps
// the dataset in the grid. Each is closed first, because the new id takes effect when the query is
// opened again.
void TFRM_SlettSkole::VisSkoleData() {
    const QVariantList id{valgtSkoleId()};
    sqlElever.close();
    sqlElever.setSql(QStringLiteral("SELECT Etternavn, Fornavn FROM Elev WHERE SkoleId = ? ORDER "
                                    "BY Etternavn, Fornavn"),
                     id);
    sqlPersonale.close();
    sqlPersonale.setSql(QStringLiteral("SELECT Etternavn, Fornavn FROM Lerer WHERE SkoleId = ? "
                                       "ORDER BY Etternavn, Fornavn"),
                        id);
    sqlKlasser.close();
    sqlKlasser.setSql(QStringLiteral("SELECT Skolear, KlasseTrinn, KlasseNavn From Klasse WHERE "
                                     "SkoleId = ? ORDER BY SkoleAr, KlasseTrinn, KlasseNavn"),
                      id);
    for (Dataset* ds : {&sqlElever, &sqlPersonale, &sqlKlasser})
        ds->open();
    visForhandsvisning();
}

Dataset& TFRM_SlettSkole::valgtForhandsvisning() {
    switch (pgDataSider->currentIndex()) {
    case 1:
        return sqlKlasser;
    case 2:
        return sqlPersonale;
    default:
        return sqlElever;
    }
}

void TFRM_SlettSkole::visForhandsvisning() {
    Dataset& ds = valgtForhandsvisning();
    DBG_Import->setDataset(&ds);
    // The columns are rebuilt at each swap because the queries differ: classes have three fields,
    // pupils and staff two.
    DBG_Import->setColumnsFromFields();
    pAntall->setText(QStringLiteral("Antall = %1").arg(ds.isOpen() ? ds.rowCount() : 0));
}

void TFRM_SlettSkole::pgDataSiderChange(int) {
    visForhandsvisning();
}

void TFRM_SlettSkole::cbSkoleClick() {
    VisSkoleData();
}

// Tells the outcome through lblStatus instead of throwing DbError. The controls bound to m_skoler
// are held still throughout, so they do not follow the list while it is closed and read again.
void TFRM_SlettSkole::SlettSkole() {
    const Malform m = GjeldendeMalform();
    m_skoler.disableControls();
    try {
        // A pending edit is stored before the list is closed. If the post fails, the DbError skips
        // the deletion altogether.
        if (m_skoler.isEditing())
            m_skoler.post();
        const int id = valgtSkoleId();
        // With the user logged on to school 1, school 3 can go if the list has two or more rows;
        // with one row, or with school 1 chosen, nothing is deleted. The count must be read here,
        // before the list is closed.
        if (id <= 0 || id == BrukerTilgang.SkoleId || m_skoler.rowCount() < 2) {
            lblStatus->setText(iMalform(m,
                                        "Du kan ikke slette skolen.Årsak: Kan ikke slette aktiv "
                                        "skole eller siste skole.",
                                        "Du kan ikkje slette skolen.Årsak: Kan ikkje slette aktiv "
                                        "skole eller siste skole."));
        } else {
            m_skoler.close();
            SlettSkoleData(*m_skoler.database(), id);
        }
    } catch (const DbError& e) {
        // One transaction: nothing of the school is gone.
        lblStatus->setText(iMalform(m, "Skolen ble ikke slettet, og ingenting er endret:",
                                    "Skolen vart ikkje sletta, og ingenting er endra:") +
                           u'\n' + e.message());
    }
    // A separate block, so that the list is reopened after a failed deletion too. After a refusal
    // it was never closed, and the current row stays where it was.
    try {
        if (!m_skoler.isOpen()) {
            m_skoler.open();
            m_skoler.first();
        }
    } catch (const DbError& e) {
        // Added below the text already there, so that the outcome of the deletion is still told
        // when only the reopening fails.
        lblStatus->setText(lblStatus->text() + u'\n' + e.message());
    }
    m_skoler.enableControls();
}
