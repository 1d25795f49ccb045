#include "admin/FRMOppsett.h"

#include "admin/Skjemaknapp.h"

#include "admin/grunnlagsdata/Felles.h"
#include "admin/oppsett/EndreSeksjon.h"
#include "admin/oppsett/SideEtikett.h"
#include "admin/oppsett/SideFag.h"
#include "admin/oppsett/SideFlyttemelding.h"
#include "admin/oppsett/SideFolkereg.h"
#include "admin/oppsett/SideForesattduplikat.h"
#include "admin/oppsett/SideFrifelt.h"
#include "admin/oppsett/SideLumo.h"
#include "admin/oppsett/SideOppsett.h"
#include "admin/oppsett/SidePostnr.h"
#include "admin/oppsett/SideRapportgruppe.h"
#include "admin/oppsett/SideSkoleAr.h"
#include "admin/oppsett/SideTilgang.h"
#include "core/help/Hjelp.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

const QString kNavn = QStringLiteral("FRM_Oppsett");

QPointer<TFRM_Oppsett> gInstans;

const char* const kListetekster[] = {"Tilgang", "Oppsett",       "Fag",           "Postnr",
                                     "Etikett", "Flyttemelding", "Lumo",          "Skoleår",
                                     "Frifelt", "Foresatte",     "Folkeregister", "Rapportgrupper"};

const CaptionTable kRamme{
    {"B_popOppsettSkjema", "Oppsett", "Oppsett"},
};

// The titles of pages that keep no table of their own.
const CaptionTable kSidetitler{
    {"pnlTittelTilgang", " Administrere brukere, gi tilgang til skjema og data",
     " Administrere brukarar, gje tilgang til skjema og data"},
    {"pnlTittelFag", " Vis fag - angi hvilke fag som skal vises i programmet",
     " Vis fag - set kva fag som skal visast i programmet"},
    {"pnlTittelPostnr", " Korrigere feil i postnummer på elevene",
     " Korrigere feil i postnummer på elevane"},
};

} // namespace

TFRM_Oppsett* FRM_Oppsett() {
    return gInstans;
}

void RegistrerOppsett() {
    RegistrerSkjema(kNavn, [] { return new TFRM_Oppsett; });
}

TFRM_Oppsett::TFRM_Oppsett(QWidget* parent) : QWidget(parent) {
    setObjectName(kNavn);
    setProperty("Tag", 6);
    auto* topp = lag<QWidget>(this, "pnlTopp");
    B_popOppsettSkjema = lagSkjemaknapp(topp, "B_popOppsettSkjema", 3);
    connect(B_popOppsettSkjema, &QToolButton::clicked, this,
            &TFRM_Oppsett::B_popOppsettSkjemaClick);
    QHBoxLayout* lt = vannrett(topp);
    lt->addWidget(B_popOppsettSkjema);
    lt->addStretch();

    lbSystem = lag<QListWidget>(this, "lbSystem");
    for (const char* tekst : kListetekster)
        lbSystem->addItem(QString::fromUtf8(tekst));
    lbSystem->setMaximumWidth(160);
    Sider = lag<QStackedWidget>(this, "Sider");
    auto* midt = new QHBoxLayout;
    midt->addWidget(lbSystem);
    midt->addWidget(Sider, 1);
    QVBoxLayout* l = lodrett(this);
    l->addWidget(topp);
    l->addLayout(midt, 1);

    SettSprak(Malform::Bokmal);
    lbSystem->setCurrentRow(Tilgang);
    connect(lbSystem, &QListWidget::currentRowChanged, this,
            [this] { trygt([this] { lbSystemClick(); }); });
    gInstans = this;
}

TFRM_Oppsett::~TFRM_Oppsett() = default;

void TFRM_Oppsett::ByggSider() {
    if (SiderBygget())
        return;
    byggSider();
    // The pages are built without captions: they take the written form the frame has now.
    const Malform malform = m_malform.value_or(Malform::Bokmal);
    m_malform.reset();
    SettSprak(malform);
    tilgang->VisSystemkolonne(BrukerTilgang.System);
    Sider->setCurrentIndex(qMax(lbSystem->currentRow(), 0));
}

void TFRM_Oppsett::byggSider() {
    tilgang = new TSideTilgang(Sider);
    oppsett = new TSideOppsett(Sider);
    fag = new TSideFag(Sider);
    skoleAr = new TSideSkoleAr(Sider);
    flyttemelding = new TSideFlyttemelding(Sider);
    etikett = new TSideEtikett(Sider);
    lumo = new TSideLumo(Sider);
    frifelt = new TSideFrifelt(Sider);
    duplikat = new TSideForesattduplikat(Sider);
    folkereg = new TSideFolkereg(Sider);
    sider = {tilgang, oppsett,       fag,      new TSidePostnr(Sider),
             etikett, flyttemelding, lumo,     skoleAr,
             frifelt, duplikat,      folkereg, new TSideRapportgruppe(Sider)};
    for (TOppsettSide* side : sider)
        Sider->addWidget(side);
    // Enter and Down move on, Up back, in the single-line edits of these pages.
    for (int side : {Flyttemelding, SkoleAr})
        for (QLineEdit* felt : sider[side]->findChildren<QLineEdit*>())
            felt->installEventFilter(this);
}

// ---- Show and leave -----------------------------------------------------------------------------

void TFRM_Oppsett::FormShow() {
    const BusyCursor venter;
    trygt([this] {
        ByggSider();
        SjekkLagring(); // before the pages reload, so that nothing pending is lost
        for (TOppsettSide* side : sider)
            side->Last();
        if (m_malform != GjeldendeMalform())
            SettSprak(GjeldendeMalform());
        SiderChange();
    });
}

bool TFRM_Oppsett::FormCloseQuery() {
    trygt([this] { SjekkLagring(); });
    return true;
}

void TFRM_Oppsett::SjekkLagring() {
    for (TOppsettSide* side : sider) {
        for (TEndreSeksjon* seksjon : side->seksjoner())
            if (seksjon->lagresVedForlat() && seksjon->Redigeres())
                seksjon->Klikk();
        side->SjekkLagring();
    }
}

// ---- Pages --------------------------------------------------------------------------------------

void TFRM_Oppsett::lbSystemClick() {
    const int rad = lbSystem->currentRow();
    ByggSider();
    if (rad < 0 || rad >= sider.size())
        return;
    if (TOppsettSide* forlatt = qobject_cast<TOppsettSide*>(Sider->currentWidget()))
        forlatt->SjekkLagring(); // the page left writes its pending row
    Sider->setCurrentIndex(rad);
    SiderChange();
}

void TFRM_Oppsett::SiderChange() {
    const int side = Sider->currentIndex();
    if (side >= 0 && side < sider.size())
        sider[side]->Vis();
}

void TFRM_Oppsett::B_popOppsettSkjemaClick() {
    visSkjemameny(B_popOppsettSkjema);
}

void TFRM_Oppsett::SettSprak(Malform malform) {
    m_malform = malform;
    brukTekster(this, kRamme, malform);
    if (!SiderBygget())
        return; // they take it when they are built
    brukTekster(this, kSidetitler, malform);
    for (TOppsettSide* side : sider)
        side->SettSprak(malform);
}

// ---- Keys ---------------------------------------------------------------------------------------

// Enter and Down to the next control in tab order, Up to the previous one; the key is used up.
bool TFRM_Oppsett::eventFilter(QObject* objekt, QEvent* hendelse) {
    auto* felt = qobject_cast<QWidget*>(objekt);
    if (hendelse->type() != QEvent::KeyPress || !felt)
        return QWidget::eventFilter(objekt, hendelse);
    if (flyttMedTast(felt, tastkode(static_cast<QKeyEvent*>(hendelse))))
        return true;
    return QWidget::eventFilter(objekt, hendelse);
}
