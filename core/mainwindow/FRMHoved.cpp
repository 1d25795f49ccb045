#include "core/mainwindow/FRMHoved.h"

#include "core/help/FRMEndrePassord.h"
#include "core/help/FRMOm.h"
#include "core/help/FRMVeiviser.h"
#include "core/help/Hjelp.h"
#include "core/help/Webhjelp.h"
#include "core/mainwindow/GridValg.h"
#include "core/mainwindow/Hovedbilder.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/mainwindow/Rettigheter.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/mainwindow/Skjemavelger.h"
#include "core/mainwindow/Skolebytte.h"
#include "core/mainwindow/Startside.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "core/shared/Vakt.h"
#include "core/startup/FRMStoppfil.h"
#include "core/startup/Inaktivitet.h"
#include "core/startup/Logon.h"
#include "core/startup/Stoppfil.h"
#include "platform/data/DataWidgets.h"
#include "platform/sys/Heartbeat.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/QtNorsk.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>

bool HovedKlar = false;

namespace {

TFRM_Hoved* gHoved = nullptr;

const bool kRegistrert = [] {
    RegistrerSkjema(QStringLiteral("FRM_Hoved"), [] { return new TFRM_Hoved; });
    return true;
}();

// One long-lived form that the main window docks, by its navigation tag.
struct Dokkbart {
    int tag;
    const char* element; // navigation item
    const char* tekst;   // its caption
    int bilde;           // menu picture
    const char* skjema;  // instance name in the registry
    const char* visValg; // entry of the "Vis" menu
    const char* visTekst;
    const char* popValg; // entry of the form menu (nullptr: none)
};

constexpr std::array<Dokkbart, 8> kDokkbare{{
    {0, "btnUtskrift", "Utskrift", 0, "FRM_Utskrifter", "mnuVisUtskrift", "Utskrift",
     "popSkjemaUtskrift"},
    {1, "btnKarakter", "Karakter", 1, "FRM_Karakter", "mnuVisKarakter", "Karakter",
     "popSkjemaKarakter"},
    {2, "btnPAS", "PRØVER", 5, "FRM_Pas", "mnuVisEksamen", "PAS", "popSkjemaEksamen"},
    {3, "btnPAS2", "EKSAMEN", 5, "FRM_Pas2", "mnuVisPAS2", "PAS2", nullptr},
    {4, "btnLMS", "LMS", 6, "FRM_LMS", "mnuVisFronter", "Fronter", "popSkjemaFronter"},
    {5, "btnSkolen", "Skolen", 2, "FRM_Grunnlagsdata", "mnuVisSkolen", "Skolen", "popSkjemaSkolen"},
    {6, "btnOppsett", "Oppsett", 3, "FRM_Oppsett", "mnuVisOppsett", "Oppsett", "popSkjemaOppsett"},
    {7, "btnSystem", "System", 4, "FRM_System", "mnuVisSystem", "System", "popSkjemaSystem"},
}};

// The form menu lists the forms in its own order.
constexpr std::array<int, 7> kPopRekkefolge{0, 1, 5, 6, 7, 2, 4};

constexpr int kTagSkolen = 5;
constexpr int kTagKarakter = 1;
constexpr int kTipsVelkommen = 999;

// The main window is in Bokmål in both written forms; the navigation items and the "Vis" menu
// take their captions from kDokkbare, and the school-type words from OrdlydFor.
const CaptionTable kTekster{
    {"mnuProgram", "Program", "Program"},
    {"mnuProgramImporter", "Importer ..", "Importer .."},
    {"mnuProgramImporterUtvidet", "Import - utvidet", "Import - utvidet"},
    {"mnuProgramImporterFolkeregisterdata", "Import folkeregister", "Import folkeregister"},
    {"mnuProgramEksporter", "Eksporter ..", "Eksporter .."},
    {"mnuProgramOverforElever", "Kopiere elever ..", "Kopiere elever .."},
    {"mnuKommunestatistikk", "Kommunestatistikk", "Kommunestatistikk"},
    {"mnuProgramEndrePassord", "Endre passord ..", "Endre passord .."},
    {"mnuProgramLagre", "Lagre / avslutt ..", "Lagre / avslutt .."},
    {"mnuProgramSkriveroppsett", "Skriveroppsett ..", "Skriveroppsett .."},
    {"mnuProgramAvslutt", "Avslutt", "Avslutt"},
    {"mnuRediger", "Rediger", "Rediger"},
    {"mnuRedigerAngre", "Angre", "Angre"},
    {"actKlippUt", "Klipp ut", "Klipp ut"},
    {"actKopier", "Kopier", "Kopier"},
    {"actLimInn", "Lim inn", "Lim inn"},
    {"mnuVis", "Vis", "Vis"},
    {"mnuVisTips", "Tips", "Tips"},
    {"mnuVisVelger", "Velger", "Velger"},
    {"mnuHjelp", "Hjelp", "Hjelp"},
    {"Webhjelp1", "Hjelp", "Hjelp"},
    {"mnuHjelpSkrivDok", "Skrive ut dokumentasjon", "Skrive ut dokumentasjon"},
    {"mnuVeiviserFjernhjelp", "Veiviser for fjernhjelp i Orv Skole",
     "Veiviser for fjernhjelp i Orv Skole"},
    {"mnuHjelpHjelp", "Hjelp (windows)", "Hjelp (windows)"},
    {"mnuHjelpOm", "Om Orv Skole ..", "Om Orv Skole .."},
    {"btnStartside", "Startside", "Startside"},
    {"btnVisMeny", "Meny", "Meny"},
    {"btnGridValg", "Tabell", "Tabell"},
    {"lblSkolear", " Skoleår: ", " Skoleår: "},
    {"lblTermin", " Termin: ", " Termin: "},
    {"btnHjelp", "Hjelp", "Hjelp"},
    {"btnRediger", "Skrivebeskyttet", "Skrivebeskyttet"},
    {"lblSkole", "Skole: ", "Skole: "},
};

const Dokkbart* dokkbar(int tag) {
    return tag >= 0 && tag < int(kDokkbare.size()) ? &kDokkbare[size_t(tag)] : nullptr;
}

QString tekst(const char* t) {
    return QString::fromUtf8(t);
}

enum class Redigering { KlippUt, Kopier, LimInn };

template <typename Felt> void rediger(Felt* felt, Redigering r) {
    switch (r) {
    case Redigering::KlippUt:
        felt->cut();
        break;
    case Redigering::Kopier:
        felt->copy();
        break;
    case Redigering::LimInn:
        felt->paste();
        break;
    }
}

// Cuts, copies or pastes in the focused text control, or in an editable combo's text field;
// other controls have nothing to cut.
void redigerFokus(Redigering r) {
    QWidget* w = QApplication::focusWidget();
    if (auto* kombo = qobject_cast<QComboBox*>(w); kombo && kombo->lineEdit())
        w = kombo->lineEdit();
    if (auto* linje = qobject_cast<QLineEdit*>(w))
        rediger(linje, r);
    else if (auto* tekst = qobject_cast<QTextEdit*>(w))
        rediger(tekst, r);
    else if (auto* ren = qobject_cast<QPlainTextEdit*>(w))
        rediger(ren, r);
}

// Leaves the bound control of `skjema` that has the focus as a click elsewhere would: false when
// what was typed in it is refused (told, and kept typed in the control, which keeps the focus).
bool forlatFokus(QWidget* skjema) {
    for (QWidget* w = QApplication::focusWidget(); w && w != skjema; w = w->parentWidget())
        if (auto* lenke = w->findChild<DataLink*>(QString(), Qt::FindDirectChildrenOnly))
            return !skjema->isAncestorOf(w) || lenke->leave();
    return true;
}

// The close hook of a docked form; a widget that is not a form may always close.
bool formKanLukkes(QWidget* skjema) {
    if (!forlatFokus(skjema))
        return false;
    TSkjema* k = SomSkjema(skjema);
    return !k || k->FormCloseQuery();
}

// Writes what the user has typed into bound fields and posts it, where it can be posted; what
// can't is written to the log, since nobody is left to answer a question.
void postVentendeEndringer(QWidget* skjema) {
    if (!skjema)
        return;
    QList<Dataset*> sett;
    for (DataLink* lenke : skjema->findChildren<DataLink*>()) {
        lenke->commit();
        if (lenke->dataset() && !sett.contains(lenke->dataset()))
            sett << lenke->dataset();
    }
    for (Dataset* ds : sett) {
        try {
            ds->post();
        } catch (const DbError& e) {
            SkrivLogg(QStringLiteral("Avslutning, ikke lagret: ") + e.message(), 1);
        }
    }
}

void kjorSkrivetilgang(QWidget* skjema) {
    if (TSkjema* k = SomSkjema(skjema))
        k->Skrivetilgang();
}

bool erVist(const char* navn) {
    QWidget* skjema = Skjema(tekst(navn));
    return skjema && !skjema->isHidden();
}

} // namespace

TFRM_Hoved* FRM_Hoved() {
    return gHoved;
}

void TFRM_Hoved::SettProgramSlutt(std::function<void()> slutt) {
    SettSluttHandling(std::move(slutt));
}

TFRM_Hoved::TFRM_Hoved(QWidget* parent) : QMainWindow(parent) {
    Q_UNUSED(kRegistrert);
    gHoved = this;
    setObjectName(QStringLiteral("FRM_Hoved"));
    const bool fattig = FargeBits > 0 && FargeBits <= 8;
    SkjemaBilder = LagSkjemaBilder(fattig);
    m_menyBilder = LagMenyBilder(fattig);
    m_skoleord = QStringLiteral("Skolen");
    byggSkjema();
    byggGridValg();
    kTekster.apply(this, GjeldendeMalform());
    HovedKlar = false;
    m_aktivtSkjema = this;
    if (FargeSkrivebeskyttet.isValid())
        DataWidgets::setReadOnlyColour(FargeSkrivebeskyttet);
    // A refused save in a bound field (a row another user changed, a value too long) is told
    // to the user, not only to the log: the field keeps what was typed and nothing is stored.
    DataWidgets::setErrorHandler(VisLagringsfeil);
    InstallerInputVakt();
    if (DM_Skjema)
        AktivtSkoleAr = DM_Skjema->TSkole.text(QStringLiteral("SkoleAr"));
    byggTidtakere();
    web->Last(StartsideAdresse());
}

TFRM_Hoved::~TFRM_Hoved() {
    // The docked forms belong to the application, not to this window: let them go first.
    for (QWidget* skjema : pnlKlient->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (skjema != pnlHeader && skjema != web) {
            skjema->hide();
            skjema->setParent(nullptr);
        }
    }
    HovedKlar = false;
    DataWidgets::setErrorHandler({});
    if (gHoved == this)
        gHoved = nullptr;
}

// ---- Layout ---------------------------------------------------------------------------------

void TFRM_Hoved::byggSkjema() {
    byggMeny();
    addToolBar(Qt::TopToolBarArea, qobject_cast<QToolBar*>(byggToppLinje()));
    auto* midt = new QWidget(this);
    auto* lay = new QVBoxLayout(midt);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* arbeid = new QHBoxLayout;
    arbeid->setSpacing(0);
    byggVelger();
    arbeid->addWidget(SkjemaVelger);
    arbeid->addWidget(byggKlient(), 1);
    lay->addLayout(arbeid, 1);
    lay->addWidget(byggTips());
    setCentralWidget(midt);
    byggStatuslinje();
    resize(1024, 720);
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] {
        int tast = Qt::Key_F1;
        Hjelp::HjelpTast(this, tast, {});
    });
}

// The status line shows a word for a while (a key a grid did not take) and is hidden while it
// has none, so that the working area keeps its height.
void TFRM_Hoved::byggStatuslinje() {
    auto* linje = new QStatusBar(this);
    linje->setObjectName(QStringLiteral("stbStatus"));
    linje->setSizeGripEnabled(false);
    setStatusBar(linje);
    linje->hide();
    connect(linje, &QStatusBar::messageChanged, linje,
            [linje](const QString& tekst) { linje->setVisible(!tekst.isEmpty()); });
}

bool TFRM_Hoved::event(QEvent* hendelse) {
    if (hendelse->type() == QEvent::StatusTip) {
        const QString tekst = static_cast<QStatusTipEvent*>(hendelse)->tip();
        // The empty tips of menu items passed over do not wipe a word before its time.
        if (!tekst.isEmpty())
            statusBar()->showMessage(tekst, kStatusVises);
        return true;
    }
    return QMainWindow::event(hendelse);
}

void TFRM_Hoved::byggGridValg() {
    gridValg = new GridValg(btnGridValg, this);
    // The hint of the focused control; none until the window has read its school.
    connect(gridValg, &GridValg::VisTips, this, [this](int tipsId) {
        if (HovedKlar)
            VisTips(tipsId);
    });
}

QToolButton* TFRM_Hoved::lagKnapp(const char* navn, const QString& hint) {
    auto* knapp = navngi(new QToolButton(this), navn);
    knapp->setToolTip(hint);
    knapp->setAutoRaise(true);
    knapp->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return knapp;
}

QWidget* TFRM_Hoved::byggToppLinje() {
    auto* linje = new QToolBar(this);
    linje->setObjectName(QStringLiteral("pnlTopp"));
    linje->setMovable(false);
    linje->setFloatable(false);
    linje->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    linje->toggleViewAction()->setEnabled(false);
    lblBruker = new QLabel(this);
    lblBruker->setObjectName(QStringLiteral("lblBruker"));
    lblBruker->setStyleSheet(QStringLiteral("font-weight: bold; padding: 0 10px 0 6px;"));
    linje->addWidget(lblBruker);
    linje->addSeparator();

    btnStartside = lagKnapp("btnStartside", QStringLiteral("Startside"));
    btnStartside->setIcon(VerktoyBilde(Verktoy::Startside));
    connect(btnStartside, &QToolButton::clicked, this, [this] { VisSkjema(this); });
    btnVisMeny = lagKnapp("btnVisMeny", QStringLiteral("Vis/skjul meny"));
    btnVisMeny->setCheckable(true);
    btnVisMeny->setChecked(true);
    btnVisMeny->setIcon(VerktoyBilde(Verktoy::Meny));
    linje->addWidget(btnStartside);
    linje->addWidget(btnVisMeny);
    linje->addSeparator();
    for (const char* navn : {"actKlippUt", "actKopier", "actLimInn"}) {
        QToolButton* knapp = lagKnapp("", QString());
        knapp->setDefaultAction(findChild<QAction*>(QString::fromUtf8(navn)));
        knapp->setObjectName(QString::fromUtf8(navn).replace(0, 3, QStringLiteral("btn")));
        linje->addWidget(knapp);
    }
    linje->addSeparator();
    btnGridValg = lagKnapp("btnGridValg", QStringLiteral("Valg for aktiv tabell"));
    btnGridValg->setIcon(VerktoyBilde(Verktoy::Tabell));
    btnGridValg->setEnabled(false);
    linje->addWidget(btnGridValg);
    linje->addSeparator();

    linje->addWidget(lagEtikett(this, "lblSkolear"));
    CB_Skolear = new QComboBox(this);
    CB_Skolear->setObjectName(QStringLiteral("CB_Skolear"));
    CB_Skolear->setMinimumContentsLength(9);
    linje->addWidget(CB_Skolear);
    linje->addWidget(lagEtikett(this, "lblTermin"));
    CB_Termin = new QComboBox(this);
    CB_Termin->setObjectName(QStringLiteral("CB_Termin"));
    CB_Termin->addItems({QStringLiteral("Høst"), QStringLiteral("Vår")});
    linje->addWidget(CB_Termin);
    linje->addSeparator();
    btnHjelp = lagKnapp("btnHjelp", QStringLiteral("Hjelp"));
    btnHjelp->setIcon(VerktoyBilde(Verktoy::Hjelp));
    connect(btnHjelp, &QToolButton::clicked, this, [] { Hjelp::AapneWebhjelp(); });
    linje->addWidget(btnHjelp);
    btnRediger = lagKnapp("btnRediger", QStringLiteral("Skrivebeskytte data (ingen endringer)"));
    btnRediger->setCheckable(true);
    btnRediger->setIcon(VerktoyBilde(Verktoy::Laas));
    btnRediger->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(btnRediger, &QToolButton::toggled, this, &TFRM_Hoved::btnRedigerClick);
    linje->addWidget(btnRediger);

    auto* fyll = new QWidget(this);
    fyll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    linje->addWidget(fyll);
    linje->addWidget(lagEtikett(this, "lblSkole"));
    CB_Skole = new QComboBox(this);
    CB_Skole->setObjectName(QStringLiteral("CB_Skole"));
    // Long school names are shown whole in the list and in the tooltip.
    CB_Skole->setMinimumContentsLength(16);
    CB_Skole->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    linje->addWidget(CB_Skole);

    connect(CB_Skole, &QComboBox::currentIndexChanged, this, &TFRM_Hoved::CB_SkoleChange);
    connect(CB_Skolear, &QComboBox::currentIndexChanged, this, &TFRM_Hoved::CB_SkolearChange);
    connect(CB_Termin, &QComboBox::currentIndexChanged, this, &TFRM_Hoved::CB_TerminChange);
    return linje;
}

void TFRM_Hoved::byggVelger() {
    SkjemaVelger = new TSkjemaVelger(QStringLiteral("Skjema"), this);
    for (const Dokkbart& d : kDokkbare)
        SkjemaVelger->SettInn(tekst(d.element), tekst(d.tekst), m_menyBilder.value(d.bilde), d.tag);
    connect(SkjemaVelger, &TSkjemaVelger::ElementKlikket, this, [this](int tag) {
        const BusyCursor opptatt;
        VisSkjemaTag(tag);
    });
    connect(SkjemaVelger, &TSkjemaVelger::MappeKlikket, this, [this] {
        if (m_aktivtSkjema != this)
            VisSkjema(m_aktivtSkjema);
    });
    connect(btnVisMeny, &QToolButton::toggled, mnuVisVelger, &QAction::setChecked);
}

QWidget* TFRM_Hoved::byggKlient() {
    pnlKlient = new QWidget(this);
    pnlKlient->setObjectName(QStringLiteral("pnlKlient"));
    auto* lay = new QVBoxLayout(pnlKlient);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    pnlHeader = new QWidget(pnlKlient);
    pnlHeader->setObjectName(QStringLiteral("pnlHeader"));
    pnlHeader->setAttribute(Qt::WA_StyledBackground);
    pnlHeader->setStyleSheet(QStringLiteral(
        "#pnlHeader { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #2f4a68,"
        " stop:1 #6f8fb3); } QLabel { color: white; }"));
    auto* hode = new QHBoxLayout(pnlHeader);
    hode->setContentsMargins(14, 8, 14, 8);
    Systemnavn = new QLabel(pnlHeader);
    Systemnavn->setObjectName(QStringLiteral("Systemnavn"));
    Systemnavn->setStyleSheet(QStringLiteral("font-size: 17pt; font-weight: bold;"));
    Skolenavn = new QLabel(pnlHeader);
    Skolenavn->setObjectName(QStringLiteral("Skolenavn"));
    Skolenavn->setStyleSheet(QStringLiteral("font-size: 12pt;"));
    hode->addWidget(Systemnavn);
    hode->addStretch(1);
    hode->addWidget(Skolenavn);
    lay->addWidget(pnlHeader);
    web = new TStartside(pnlKlient);
    // The page's form links open a form as its entry of the "Vis" menu does, and only then.
    // Opening a form reads the database: the link runs inside the guard.
    connect(web, &TStartside::SkjemaValgt, this, vakt([this](int tag) {
                const Dokkbart* d = dokkbar(tag);
                QAction* a = d ? findChild<QAction*>(tekst(d->visValg)) : nullptr;
                if (a && a->isEnabled())
                    a->trigger();
                else
                    VisMeldingBoks(QStringLiteral("Du har ikke tilgang til dette skjemaet."),
                                   ProgNavn, mbInfo);
            }));
    lay->addWidget(web, 1);
    pnlKlient->installEventFilter(this);
    return pnlKlient;
}

QWidget* TFRM_Hoved::byggTips() {
    pnlTips = new QWidget(this);
    pnlTips->setObjectName(QStringLiteral("pnlTips"));
    auto* lay = new QVBoxLayout(pnlTips);
    lay->setContentsMargins(2, 2, 2, 2);
    DBRT_Tips = new DbRichEdit(pnlTips);
    DBRT_Tips->setObjectName(QStringLiteral("DBRT_Tips"));
    DBRT_Tips->setProperty(kTipsEgenskap, kTipsVelkommen);
    DBRT_Tips->setReadOnly(true);
    DBRT_Tips->setFixedHeight(54);
    // A style sheet, since the bound control paints itself in the read-only colour otherwise.
    DBRT_Tips->setStyleSheet(
        QStringLiteral("#DBRT_Tips { background: #dcf0dc; border: 1px solid #9cbf9c; }"));
    if (DM_Skjema)
        DBRT_Tips->bind(&DM_Skjema->sqlTips, QStringLiteral("TekstBM"));
    lay->addWidget(DBRT_Tips);
    return pnlTips;
}

QAction* TFRM_Hoved::lagValg(QMenu* meny, const char* navn, const QString& tekst) {
    return navngi(meny->addAction(tekst), navn);
}

void TFRM_Hoved::byggMeny() {
    byggProgramMeny();
    byggRedigerMeny();
    byggVisMeny();
    byggHjelpMeny();
    byggSkjemaMeny();
}

void TFRM_Hoved::byggProgramMeny() {
    QMenu* m = menuBar()->addMenu(QString());
    m->setObjectName(QStringLiteral("mnuProgram"));
    const auto dialog = [this](const char* klasse) {
        return [this, klasse] { VisDialog(tekst(klasse), this); };
    };
    connect(lagValg(m, "mnuProgramImporter"), &QAction::triggered, this,
            dialog(HovedDialog::Import));
    QAction* utvidet = lagValg(m, "mnuProgramImporterUtvidet");
    utvidet->setVisible(false);
    connect(utvidet, &QAction::triggered, this, dialog(HovedDialog::ImportUtvidet));
    connect(lagValg(m, "mnuProgramImporterFolkeregisterdata"), &QAction::triggered, this,
            dialog(HovedDialog::ImportFolkeregister));
    connect(lagValg(m, "mnuProgramEksporter"), &QAction::triggered, this,
            dialog(HovedDialog::Eksport));
    mnuProgramOverforElever = lagValg(m, "mnuProgramOverforElever");
    connect(mnuProgramOverforElever, &QAction::triggered, this, dialog(HovedDialog::OverforElever));
    connect(lagValg(m, "mnuKommunestatistikk"), &QAction::triggered, this,
            dialog(HovedDialog::EksportNy));
    connect(lagValg(m, "mnuProgramEndrePassord"), &QAction::triggered, this,
            [this] { EndrePassord(this); });
    m->addSeparator();
    lagValg(m, "mnuProgramLagre")->setEnabled(false);
    lagValg(m, "mnuProgramSkriveroppsett")->setEnabled(false);
    m->addSeparator();
    connect(lagValg(m, "mnuProgramAvslutt"), &QAction::triggered, this, &QWidget::close);
}

void TFRM_Hoved::byggRedigerMeny() {
    QMenu* m = menuBar()->addMenu(QString());
    m->setObjectName(QStringLiteral("mnuRediger"));
    lagValg(m, "mnuRedigerAngre")->setEnabled(false);
    m->addSeparator();
    const struct {
        const char* navn;
        QKeySequence::StandardKey tast;
        Verktoy bilde;
        Redigering redigering;
    } valg[] = {{"actKlippUt", QKeySequence::Cut, Verktoy::KlippUt, Redigering::KlippUt},
                {"actKopier", QKeySequence::Copy, Verktoy::Kopier, Redigering::Kopier},
                {"actLimInn", QKeySequence::Paste, Verktoy::LimInn, Redigering::LimInn}};
    for (const auto& v : valg) {
        QAction* a = lagValg(m, v.navn);
        a->setShortcut(v.tast);
        a->setIcon(VerktoyBilde(v.bilde));
        const Redigering r = v.redigering;
        connect(a, &QAction::triggered, this, [r] { redigerFokus(r); });
    }
}

void TFRM_Hoved::byggVisMeny() {
    QMenu* m = menuBar()->addMenu(QString());
    m->setObjectName(QStringLiteral("mnuVis"));
    for (const Dokkbart& d : kDokkbare) {
        QAction* a = lagValg(m, d.visValg, tekst(d.visTekst));
        a->setCheckable(true);
        const int tag = d.tag;
        connect(a, &QAction::triggered, this, vakt([this, tag] { VisSkjemaTag(tag); }));
    }
    mnuVisSkolen = findChild<QAction*>(QStringLiteral("mnuVisSkolen"));
    m->addSeparator();
    mnuVisTips = lagValg(m, "mnuVisTips");
    mnuVisTips->setCheckable(true);
    mnuVisTips->setChecked(true);
    connect(mnuVisTips, &QAction::toggled, this, [this](bool vis) { pnlTips->setVisible(vis); });
    mnuVisVelger = lagValg(m, "mnuVisVelger");
    mnuVisVelger->setCheckable(true);
    mnuVisVelger->setChecked(true);
    connect(mnuVisVelger, &QAction::toggled, this, [this](bool vis) {
        SkjemaVelger->setVisible(vis);
        btnVisMeny->setChecked(vis);
    });
}

void TFRM_Hoved::byggHjelpMeny() {
    QMenu* m = menuBar()->addMenu(QString());
    m->setObjectName(QStringLiteral("mnuHjelp"));
    connect(lagValg(m, "Webhjelp1"), &QAction::triggered, this, [] { Hjelp::AapneWebhjelp(); });
    connect(lagValg(m, "mnuHjelpSkrivDok"), &QAction::triggered, this,
            [] { Hjelp::SkrivUtDokumentasjon(); });
    connect(lagValg(m, "mnuVeiviserFjernhjelp"), &QAction::triggered, this,
            [this] { Hjelp::VisFjernhjelpVeiviser(this); });
    connect(lagValg(m, "mnuHjelpHjelp"), &QAction::triggered, this, [] { Hjelp::VisHjelpEmne(0); });
    m->addSeparator();
    mnuHjelpOm = lagValg(m, "mnuHjelpOm");
    connect(mnuHjelpOm, &QAction::triggered, this, [this] { Hjelp::VisOmOrvSkole(this); });
}

void TFRM_Hoved::byggSkjemaMeny() {
    popSkjema = new QMenu(this);
    popSkjema->setObjectName(QStringLiteral("popSkjema"));
    const QList<QPixmap> bilder = LagMenyBilder(FargeBits > 0 && FargeBits <= 8, 16);
    for (int tag : kPopRekkefolge) {
        const Dokkbart& d = kDokkbare[size_t(tag)];
        QAction* a = lagValg(popSkjema, d.popValg, tekst(d.visTekst));
        a->setIcon(bilder.value(d.bilde));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, tag] { VisSkjemaTag(tag); });
    }
}

void TFRM_Hoved::byggTidtakere() {
    timerStoppfil = new QTimer(this);
    timerStoppfil->setObjectName(QStringLiteral("timerStoppfil"));
    timerStoppfil->setInterval(3000);
    connect(timerStoppfil, &QTimer::timeout, this, &TFRM_Hoved::SjekkStoppfil);
    timerStoppfil->start();
    timInaktiv = new QTimer(this);
    timInaktiv->setObjectName(QStringLiteral("timInaktiv"));
    timInaktiv->setInterval(60000);
    connect(timInaktiv, &QTimer::timeout, this, &TFRM_Hoved::SjekkInaktivitet);
    timInaktiv->start();
    timStartHjelp = new QTimer(this);
    timStartHjelp->setObjectName(QStringLiteral("timStartHjelp"));
    timStartHjelp->setInterval(1000);
    timStartHjelp->setSingleShot(true);
    connect(timStartHjelp, &QTimer::timeout, this, &TFRM_Hoved::startHjelp);
}

// ---- Docking --------------------------------------------------------------------------------

void TFRM_Hoved::VisSkjemaTag(int tag) {
    if (const Dokkbart* d = dokkbar(tag))
        VisSkjema(OpprettSkjema(tekst(d->skjema)));
}

void TFRM_Hoved::VisSkjema(QWidget* skjema) {
    if (!skjema)
        return;
    // The form left stores what was typed in it first; when that is refused (told in the form's
    // own words), the user stays in it with what he typed.
    if (m_aktivtSkjema != skjema && m_aktivtSkjema && m_aktivtSkjema != this) {
        if (!forlatFokus(m_aktivtSkjema) || !m_aktivtSkjema->close()) {
            oppdaterHaker();
            return;
        }
        m_aktivtSkjema = this;
    }
    if (skjema == this)
        web->Last(StartsideAdresse());
    else
        dokk(skjema);
    m_aktivtSkjema = skjema;
    oppdaterHaker();
}

void TFRM_Hoved::dokk(QWidget* skjema) {
    const bool varVist = skjema->parentWidget() == pnlKlient && !skjema->isHidden();
    if (skjema->parentWidget() != pnlKlient) {
        skjema->setParent(pnlKlient);
        // The start page lies underneath: the form paints all of its area.
        skjema->setAutoFillBackground(true);
    }
    skjema->setGeometry(pnlKlient->rect());
    skjema->raise();
    if (varVist)
        return;
    skjema->show();
    KjorFormShow(skjema);
}

void TFRM_Hoved::lukkDokket() {
    if (m_aktivtSkjema && m_aktivtSkjema != this)
        m_aktivtSkjema->close();
}

void TFRM_Hoved::PlasserAktivtSkjema() {
    if (m_aktivtSkjema && m_aktivtSkjema != this)
        m_aktivtSkjema->setGeometry(pnlKlient->rect());
}

bool TFRM_Hoved::eventFilter(QObject* objekt, QEvent* hendelse) {
    if (objekt == pnlKlient && hendelse->type() == QEvent::Resize)
        PlasserAktivtSkjema();
    return QMainWindow::eventFilter(objekt, hendelse);
}

void TFRM_Hoved::oppdaterHaker() {
    int valgt = -1;
    for (const Dokkbart& d : kDokkbare) {
        const bool dokket = m_aktivtSkjema != this && m_aktivtSkjema == Skjema(tekst(d.skjema));
        if (dokket)
            valgt = d.tag;
        for (const char* navn : {d.visValg, d.popValg})
            if (QAction* a = navn ? findChild<QAction*>(tekst(navn)) : nullptr)
                a->setChecked(dokket);
    }
    SkjemaVelger->Velg(valgt);
}

void TFRM_Hoved::VisTips(int tipsId) {
    if (!DM_Skjema)
        return;
    DM_Skjema->sqlTips.setFilter([tipsId](const Dataset& d, int rad) {
        return d.rawRowValue(rad, QStringLiteral("Id")).toInt() == tipsId;
    });
}

void TFRM_Hoved::Vis_popSkjema(const QPoint& posisjon) {
    popSkjema->popup(posisjon);
}

// ---- Show and close -------------------------------------------------------------------------

void TFRM_Hoved::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TFRM_Hoved::FormShow() {
    if (!StartOK || !DM_Skjema) {
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    settTekster();
    skrivProgramVersjon();
    lesSkole();
    fyllSkoler();
    const QStringList ar = SkoleArListe();
    fyllSkoleAr(ar, int(ar.indexOf(DM_Skjema->TSkole.text(QStringLiteral("SkoleAr")))));
    AktivTermin = TerminKode(DM_Skjema->TSkole.text(QStringLiteral("Termin")));
    {
        const QSignalBlocker stille(CB_Termin);
        CB_Termin->setCurrentText(TerminTekst(AktivTermin));
    }
    CB_SkolearChange();
    SettTilgangMeny();
    {
        // Nothing is docked yet, so the toggle has nothing to re-show.
        const QSignalBlocker stille(btnRediger);
        btnRediger->setChecked(BrukerTilgang.Skrivebeskytt);
    }
    visHeleToppLinjen();
    HovedKlar = true;
    VisTips(kTipsVelkommen);
    timStartHjelp->start();
}

// Once the user's name and the school lists are in, the window is made wide enough for the
// whole toolbar, so that the school picker at its end is not hidden behind the extension
// button. A maximised window is left alone.
void TFRM_Hoved::visHeleToppLinjen() {
    const auto* linje = findChild<QToolBar*>(QStringLiteral("pnlTopp"));
    const int bredde = linje->sizeHint().width() + 8;
    if (!isMaximized() && !isFullScreen() && width() < bredde)
        resize(bredde, height());
}

void TFRM_Hoved::settTekster() {
    const QString navnVersjon = ProgNavn + u' ' + ProgVersjon;
    setWindowTitle(navnVersjon + QStringLiteral("  -  ") + BrukerTilgang.Navn);
    lblBruker->setText(BrukerTilgang.Navn);
    Systemnavn->setText(navnVersjon);
}

void TFRM_Hoved::skrivProgramVersjon() {
    Dataset& skole = DM_Skjema->TSkole;
    if (skole.isEmpty() || skole.isReadOnly())
        return;
    try {
        skole.setValue(QStringLiteral("ProgramVersjon"), ProgVersjon);
        skole.post();
    } catch (const DbError& e) {
        skole.cancel();
        SkrivLogg(QStringLiteral("ProgramVersjon ikke skrevet: ") + e.detail(), 1);
    }
}

void TFRM_Hoved::lesSkole() {
    const Dataset& skole = DM_Skjema->TSkole;
    AktivSkoleType = skole.text(QStringLiteral("SkoleType")).left(2);
    AktivPedagogikk = skole.text(QStringLiteral("Pedagogikk"));
    AktivMalform = skole.text(QStringLiteral("Malform")).left(2);
    VelgQtMalform(malformFraKode(AktivMalform)); // Qt's file and print dialogs too
    SettSkoletype();
    settSprakAlle();
}

void TFRM_Hoved::SkoleEndret(int skoleId, const QString& navn) {
    for (TSkole& s : BrukerTilgang.arSkole)
        if (s.Id == skoleId)
            s.Navn = navn;
    fyllSkoler();
    if (skoleId == BrukerTilgang.SkoleId) {
        AktivtSkolenavn = navn;
        Skolenavn->setText(AktivtSkolenavn);
    }
}

void TFRM_Hoved::fyllSkoler() {
    const QSignalBlocker stille(CB_Skole);
    CB_Skole->clear();
    for (const TSkole& s : std::as_const(BrukerTilgang.arSkole))
        CB_Skole->addItem(s.Navn, s.Id);
    CB_Skole->setCurrentIndex(qMax(0, CB_Skole->findData(BrukerTilgang.SkoleId)));
    CB_Skole->setToolTip(CB_Skole->currentText());
}

void TFRM_Hoved::fyllSkoleAr(const QStringList& ar, int indeks) {
    const QSignalBlocker stille(CB_Skolear);
    CB_Skolear->clear();
    CB_Skolear->addItems(ar);
    CB_Skolear->setCurrentIndex(indeks);
}

QStringList TFRM_Hoved::SkoleArIValget() const {
    QStringList ar;
    for (int i = 0; i < CB_Skolear->count(); ++i)
        ar << CB_Skolear->itemText(i);
    return ar;
}

int TFRM_Hoved::ValgtSkoleArIndeks() const {
    return CB_Skolear->currentIndex();
}

void TFRM_Hoved::LesSkoleArPaaNytt() {
    const QStringList ar = SkoleArListe();
    fyllSkoleAr(ar, int(ar.indexOf(AktivtSkoleAr)));
}

void TFRM_Hoved::closeEvent(QCloseEvent* event) {
    // Program → Avslutt and the window's close button: the docked form is asked first.
    if (!ProgrammetSlutter() && !spor_lukk()) {
        event->ignore();
        return;
    }
    lukkDokket();
    event->accept();
    ProgramSlutt(QStringLiteral("Avslutt"), VedSlutt::LagreIkke);
}

void TFRM_Hoved::ForberedSlutt(VedSlutt lagre) {
    HovedKlar = false;
    timerStoppfil->stop();
    timInaktiv->stop();
    timStartHjelp->stop();
    gridValg->Stopp();
    if (lagre != VedSlutt::Lagre)
        return;
    // Nobody is asked any more: a question a save would ask is not shown (the gate stops that
    // save, the text going to the log), and the next form is posted all the same.
    // An open cell editor hands its text to its grid when it loses the focus.
    StilleVedSlutt([] {
        if (QWidget* fokus = QApplication::focusWidget())
            fokus->clearFocus();
        return true;
    });
    for (const QString& navn : OpprettedeSkjemaer())
        StilleVedSlutt([&navn] {
            postVentendeEndringer(Skjema(navn));
            return true;
        });
}

bool TFRM_Hoved::spor_lukk() {
    return m_aktivtSkjema == this || formKanLukkes(m_aktivtSkjema);
}

void TFRM_Hoved::startHjelp() {
    timStartHjelp->stop();
    Hjelp::VisHjelpVedOppstart();
}

// ---- School, school year and term -----------------------------------------------------------

void TFRM_Hoved::CB_SkoleChange() {
    if (!DM_Skjema || CB_Skole->currentIndex() < 0)
        return;
    const BusyCursor opptatt;
    BrukerTilgang.SkoleId = CB_Skole->currentData().toInt();
    CB_Skole->setToolTip(CB_Skole->currentText());
    DM_Skjema->InitGlobalSql();
    const QStringList ar = SkoleArListe();
    fyllSkoleAr(ar, VelgSkoleArIndeks(ar, AktivtSkoleAr));
    lesSkole();
    CB_SkolearChange();
}

void TFRM_Hoved::CB_SkolearChange() {
    if (!DM_Skjema)
        return;
    const BusyCursor opptatt;
    AktivtSkoleAr = CB_Skolear->currentIndex() >= 0 ? CB_Skolear->currentText() : QString();
    reaapneSkoleAr();
    AktivtSkolenavn = DM_Skjema->TSkole.text(QStringLiteral("SkoleNavnNytt"));
    Skolenavn->setText(AktivtSkolenavn);
    OppdaterSynligeSkjema();
}

void TFRM_Hoved::reaapneSkoleAr() {
    Dataset& ar = DM_Skjema->sqlSkoleAr;
    ar.disableControls();
    try {
        ar.close();
        ar.open();
        ar.locate(QStringLiteral("SkoleAr"), AktivtSkoleAr);
    } catch (...) {
        ar.enableControls();
        throw;
    }
    ar.enableControls();
}

void TFRM_Hoved::CB_TerminChange() {
    const BusyCursor opptatt;
    AktivTermin = TerminKode(CB_Termin->currentText());
    OppdaterSkjemaer(TerminSkjemaer());
}

void TFRM_Hoved::SettSkoletype() {
    const Ordlyd ordlyd = OrdlydFor(AktivSkoleType);
    if (ProgNavn == ordlyd.progNavn)
        return;
    m_ordlyd = ordlyd;
    ProgNavn = ordlyd.progNavn;
    m_skoleord = ordlyd.skoleord;
    settTekster();
    visSkoletypeOrd();
}

// The words of the last school type that changed the product's name, where the caption table
// has the design-time ones.
void TFRM_Hoved::visSkoletypeOrd() {
    if (!m_ordlyd)
        return;
    mnuProgramOverforElever->setText(m_ordlyd->kopierElever);
    if (QToolButton* skolen = SkjemaVelger->Element(kTagSkolen))
        skolen->setText(m_skoleord);
    mnuVisSkolen->setText(m_skoleord);
    mnuHjelpOm->setText(QStringLiteral("Om ") + ProgNavn + QStringLiteral(" .."));
}

void TFRM_Hoved::SettSprak(Malform malform) {
    kTekster.apply(this, malform);
    visSkoletypeOrd();
    const QSignalBlocker stille(CB_Termin);
    CB_Termin->setCurrentText(TerminTekst(AktivTermin));
}

// Every created form, this window among them, in the written form of the school just read.
void TFRM_Hoved::settSprakAlle() {
    const Malform malform = GjeldendeMalform();
    SettSprak(malform);
    for (const QString& navn : OpprettedeSkjemaer()) {
        TSkjema* skjema = SkjemaKontrakt(navn);
        if (skjema && skjema != this)
            skjema->SettSprak(malform);
    }
}

// ---- Rights and read-only -------------------------------------------------------------------

void TFRM_Hoved::SettTilgangMeny() {
    SettTilgangUtskrifter(BrukerTilgang.Utskrifter);
    SettTilgangKarakter(BrukerTilgang.Karakter);
    SettTilgangProver(BrukerTilgang.Eksamen);
    SettTilgangEksamen(BrukerTilgang.Eksamen);
    SettTilgangLMS(BrukerTilgang.Fronter);
    SettTilgangSkolen(BrukerTilgang.Grunnlagsdata);
    SettTilgangOppsett(BrukerTilgang.Oppsett);
    SettTilgangSystem(BrukerTilgang.System);
    SettTilgangEksporter();
    for (const char* navn : {"mnuKommunestatistikk", "mnuProgramImporterFolkeregisterdata"})
        findChild<QAction*>(tekst(navn))->setEnabled(BrukerTilgang.Superbruker);
}

void TFRM_Hoved::settTilgang(int tag, bool rett) {
    const Dokkbart& d = kDokkbare[size_t(tag)];
    for (const char* navn : {d.visValg, d.popValg})
        if (QAction* a = navn ? findChild<QAction*>(tekst(navn)) : nullptr)
            a->setEnabled(rett);
    if (!rett) {
        SkjemaVelger->Fjern(tag);
        return;
    }
    const QString tittel = tag == kTagSkolen ? m_skoleord : tekst(d.tekst);
    SkjemaVelger->SettInn(tekst(d.element), tittel, m_menyBilder.value(d.bilde), tag);
}

void TFRM_Hoved::SettTilgangUtskrifter(bool rett) {
    settTilgang(0, rett);
}

void TFRM_Hoved::SettTilgangKarakter(bool rett) {
    settTilgang(1, rett);
}

void TFRM_Hoved::SettTilgangProver(bool rett) {
    settTilgang(2, rett);
}

void TFRM_Hoved::SettTilgangEksamen(bool rett) {
    settTilgang(3, rett);
}

void TFRM_Hoved::SettTilgangLMS(bool rett) {
    settTilgang(4, rett);
}

void TFRM_Hoved::SettTilgangSkolen(bool rett) {
    settTilgang(kTagSkolen, rett);
}

void TFRM_Hoved::SettTilgangOppsett(bool rett) {
    settTilgang(6, rett);
    for (const char* navn : {"mnuProgramImporter", "mnuProgramOverforElever"})
        findChild<QAction*>(tekst(navn))->setEnabled(rett);
}

void TFRM_Hoved::SettTilgangSystem(bool rett) {
    settTilgang(7, rett);
}

void TFRM_Hoved::SettTilgangEksporter() {
    bool tillatt = false;
    try {
        tillatt = EksportTillatt();
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Rapportgruppe: ") + e.detail(), 1);
    }
    findChild<QAction*>(QStringLiteral("mnuProgramEksporter"))->setEnabled(tillatt);
}

bool TFRM_Hoved::Skrivebeskyttet() const {
    return btnRediger->isChecked();
}

void TFRM_Hoved::btnRedigerClick() {
    if (erVist(kDokkbare[kTagSkolen].skjema))
        KjorFormShow(Skjema(tekst(kDokkbare[kTagSkolen].skjema)));
    if (erVist(kDokkbare[kTagKarakter].skjema))
        kjorSkrivetilgang(Skjema(tekst(kDokkbare[kTagKarakter].skjema)));
}

// ---- Stop file and inactivity ---------------------------------------------------------------

void TFRM_Hoved::SjekkStoppfil() {
    KlientHjerteslag().touch();
    if (!StoppfilFinnes() || EgenStoppfil)
        return;
    timerStoppfil->stop();
    if (!m_stoppfil) {
        m_stoppfil = new TFRM_Stoppfil(this);
        connect(m_stoppfil, &TFRM_Stoppfil::Utlopt, this, &TFRM_Hoved::stoppfilUtlopt);
    }
    m_stoppfil->VisTekst(QString());
    m_stoppfil->show();
    m_stoppfil->VisTekst(StoppfilVisning(LesStoppfil()));
    m_stoppfil->StartNedtelling();
}

TFRM_Stoppfil* TFRM_Hoved::StoppfilVindu() const {
    return m_stoppfil;
}

void TFRM_Hoved::stoppfilUtlopt() {
    ProgramSlutt(QStringLiteral("stoppfil"));
}

void TFRM_Hoved::SjekkInaktivitet() {
    if (m_sporInaktiv || !DM_Skjema)
        return;
    const Dataset& skole = DM_Skjema->TSkole;
    if (!InaktivGrenseNadd(skole.asBool(QStringLiteral("Inaktiv")),
                           skole.asInt(QStringLiteral("InaktivMinutt")), SekunderSidenInput()))
        return;
    m_sporInaktiv = true;
    const int svar = VisMelding(
        16, QStringLiteral("Avslutt Orv Skole grunnet inaktivitet"),
        QStringLiteral("Orv Skole har vært inaktiv over lengre tid, og vil bli lukket automatisk "
                       "for å hindre misbruk og for å frigi tilkobling til databasen. Vil du "
                       "lukke Orv Skole nå?"),
        mbJaNei, QStringLiteral("IDYes"));
    m_sporInaktiv = false;
    // "Ja", or no answer within the time: nobody is there to answer the forms' questions.
    if (svar == mrYes)
        ProgramSlutt(QStringLiteral("inaktivitet"));
}
