#include "admin/FRMGrunnlagsdata.h"

#include "admin/Skjemaknapp.h"

#include "admin/grunnlagsdata/Felles.h"
#include "admin/grunnlagsdata/SideElever.h"
#include "admin/grunnlagsdata/SideForesatte.h"
#include "admin/grunnlagsdata/SideGrupper.h"
#include "admin/grunnlagsdata/SideKlasser.h"
#include "admin/grunnlagsdata/SidePersonale.h"
#include "admin/grunnlagsdata/SideRom.h"
#include "admin/grunnlagsdata/SideSkole.h"
#include "admin/grunnlagsdata/SideSok.h"
#include "admin/grunnlagsdata/Skoletype.h"
#include "core/help/Hjelp.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/mainwindow/Rettigheter.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Kommaliste.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Feltnavigering.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

const QString kNavn = QStringLiteral("FRM_Grunnlagsdata");

// Which key handler a control of a page has.
constexpr const char* kTastRolle = "grunnlagTast";
enum Rolle { IngenRolle, Txt, Klassefelt };

QPointer<TFRM_Grunnlagsdata> gInstans;

// The header button and the page titles. A kindergarten's and after-school care's words are
// shown in both written forms, as are the titles the pages have in both.
const CaptionTable kTekster{
    {"B_popSkoleSkjema", "Skolen", "Skolen"},
    {"B_popSkoleSkjema", "Barnehage", "Barnehage", kVariantBarn},
    {"B_popSkoleSkjema", "SFO", "SFO", kVariantSfo},
    {"SideKlasser", "Klasser", "Klasser"},
    {"SideKlasser", "Avdelinger", "Avdelinger", kVariantBarn},
    {"SideKlasser", "Avdelinger", "Avdelinger", kVariantSfo},
    {"SideGrupper", "Grupper", "Grupper"},
    {"SideForesatte", "Foresatte", "Føresette"},
    {"SidePersonale", "Personale", "Personale"},
    {"SideRom", "Rom", "Rom"},
    {"SideSkolenGenerelt", "Generelt", "Generelt"},
    {"SideSok", "Søk", "Søk"},
};

// Staff of the school: "Etternavn, Fornavn" and the initials.
QString velgLererSql() {
    return QStringLiteral("SELECT Id, %1 AS Navn, Initialer FROM Lerer WHERE SkoleId = ? "
                          "ORDER BY COALESCE(Etternavn, '') COLLATE norsk, "
                          "COALESCE(Fornavn, '') COLLATE norsk")
        .arg(EtternavnFornavnSql());
}

// Rooms in use: "Kode - Navn", or the name alone without a code. A room never marked either
// way counts as in use.
const char* const kVelgRom =
    "SELECT Id, CASE WHEN Kode IS NULL THEN Navn "
    "ELSE RTRIM(Kode) || ' - ' || COALESCE(Navn, '') END AS KodeNavn "
    "FROM Rom WHERE SkoleId = ? AND COALESCE(IkkeBruk, FALSE) = FALSE "
    "ORDER BY COALESCE(Kode, '') COLLATE norsk, COALESCE(Navn, '') COLLATE norsk";

void aapneListe(Dataset& ds, const QString& sql) {
    ds.close();
    ds.setSql(sql, {BrukerTilgang.SkoleId});
    ds.open();
    ds.first();
}

} // namespace

TFRM_Grunnlagsdata* FRM_Grunnlagsdata() {
    return gInstans;
}

void RegistrerGrunnlagsdata() {
    RegistrerSkjema(kNavn, [] { return new TFRM_Grunnlagsdata; });
}

// ---- Creation -----------------------------------------------------------------------------------

TFRM_Grunnlagsdata::TFRM_Grunnlagsdata(QWidget* parent) : QWidget(parent) {
    setObjectName(kNavn);
    setProperty("Tag", 5);
    setProperty(Hjelp::kHjelpEmne, 7);
    SettElevkortVert(this);
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    for (Dataset* ds : {&sqlVelgLerer, &sqlVelgRom, &sqlLererAr, &sqlKontaktLerer})
        ds->setDatabase(db);

    auto* topp = lag<QWidget>(this, "pnlTopp");
    B_popSkoleSkjema = lagSkjemaknapp(topp, "B_popSkoleSkjema", 2);
    connect(B_popSkoleSkjema, &QToolButton::clicked, this,
            &TFRM_Grunnlagsdata::B_popSkoleSkjemaClick);
    QHBoxLayout* lt = vannrett(topp);
    lt->addWidget(B_popSkoleSkjema);
    lt->addStretch();

    Sider = lag<QTabWidget>(this, "Sider");
    klasser = new TSideKlasser(*this);
    grupper = new TSideGrupper(*this);
    foresatte = new TSideForesatte(*this);
    personale = new TSidePersonale(*this);
    rom = new TSideRom(*this);
    skole = new TSideSkole(*this);
    sok = new TSideSok(*this);
    for (TGrunnlagSide* side : sider())
        Sider->addTab(side, QString());
    QVBoxLayout* l = lodrett(this); // the borderless form's border
    l->addWidget(topp);
    l->addWidget(Sider, 1);

    installerTaster();
    m_oppretter = true;
    m_malform = Malform::Bokmal; // the captions the pages are built with
    brukTekster(this, kTekster, Malform::Bokmal);
    if (DM_Skjema)
        InitSql();
    connect(Sider, &QTabWidget::currentChanged, this, [this] { trygt([this] { SiderChange(); }); });
    gInstans = this;
}

TFRM_Grunnlagsdata::~TFRM_Grunnlagsdata() {
    if (ElevkortVert() == this)
        SettElevkortVert(nullptr);
    // The pages' controls go after the datasets; their last focus changes must not reach
    // the handlers.
    disconnect(qApp, nullptr, this, nullptr);
    for (TGrunnlagSide* side : sider())
        disconnect(qApp, nullptr, side, nullptr);
}

QList<TGrunnlagSide*> TFRM_Grunnlagsdata::sider() const {
    return {klasser, grupper, foresatte, personale, rom, skole, sok};
}

void TFRM_Grunnlagsdata::InitSql() {
    aapneListe(sqlVelgLerer, velgLererSql());
    aapneListe(sqlVelgRom, QString::fromUtf8(kVelgRom));
}

// ---- Show and refresh ---------------------------------------------------------------------------

void TFRM_Grunnlagsdata::FormShow() {
    const BusyCursor venter;
    trygt([this] {
        m_oppretter = false;
        InitSql();
        if (m_malform != GjeldendeMalform())
            SettSprak(GjeldendeMalform());
        SettSkoletype();
        HentTerminOgLesemodus();
        {
            const QSignalBlocker stille(Sider);
            Sider->setTabVisible(Personale, BrukerTilgang.Personale);
        }
        SiderChange();
        klasser->FriskOpp();
    });
}

bool TFRM_Grunnlagsdata::Redigerbar() const {
    // The enabled new-class button is the form's only memory of being editable.
    return klasser->K_Ny_Klasse->isEnabledTo(const_cast<TFRM_Grunnlagsdata*>(this));
}

void TFRM_Grunnlagsdata::HentTerminOgLesemodus() {
    HentTerminGodkjent();
    const bool lesemodus = !BrukerTilgang.GrunnlagsdataRediger || TerminGodkjent ||
                           (FRM_Hoved() && FRM_Hoved()->Skrivebeskyttet());
    const bool redigerbar = Redigerbar();
    if (lesemodus == redigerbar)
        SettSkrivebeskyttet(redigerbar);
}

// ---- Pages --------------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::SiderChange() {
    lukkElevkort();
    const int side = Sider->currentIndex();
    if (side < 0 || side >= sider().size())
        return;
    sider()[side]->Vis();
    if (side == Klasser || side == Personale)
        SettTittelFrifelt();
}

bool TFRM_Grunnlagsdata::Bla(QTabWidget* sider, int tast) {
    return blaSider(sider, tast);
}

void TFRM_Grunnlagsdata::ByttFlipp(int tast) {
    if (Bla(Sider, tast))
        SiderChange();
}

void TFRM_Grunnlagsdata::B_popSkoleSkjemaClick() {
    visSkjemameny(B_popSkoleSkjema);
}

// ---- Captions -----------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::SettSprak(Malform malform) {
    m_malform = malform;
    // A school's own words give way to the written form's captions; a kindergarten's or
    // after-school care's words stay.
    if (m_skoletype == Skoletype::Skole)
        m_skoletype.reset();
    brukTekster(this, kTekster, malform, rammevariant());
    for (TGrunnlagSide* side : sider())
        side->SettSprak(malform);
    if (m_skoletype && erBarn(*m_skoletype))
        for (TGrunnlagSide* side : sider())
            side->SettSkoletype(true, m_skoletype == Skoletype::Barnehage);
}

QString TFRM_Grunnlagsdata::Skoletypevariant() const {
    return m_skoletype ? skoletypeVariant(*m_skoletype) : QString();
}

// The header button names after-school care apart from a kindergarten.
QString TFRM_Grunnlagsdata::rammevariant() const {
    return m_skoletype == Skoletype::Sfo ? QString::fromUtf8(kVariantSfo) : Skoletypevariant();
}

void TFRM_Grunnlagsdata::SettSkoletype() {
    const Skoletype type = skoletypeFor(AktivSkoleType);
    // The pages are built with a school's words.
    if (type == m_skoletype.value_or(Skoletype::Skole))
        return;
    m_skoletype = type;
    brukTekster(this, kTekster, m_malform.value_or(Malform::Bokmal), rammevariant());
    for (TGrunnlagSide* side : sider())
        side->SettSkoletype(erBarn(type), type == Skoletype::Barnehage);
}

void TFRM_Grunnlagsdata::SettTittelFrifelt() {
    if (!DM_Skjema)
        return;
    Dataset& skole = DM_Skjema->sqlRun;
    skole.close();
    skole.setSql(QStringLiteral("SELECT * FROM Skole WHERE Id = ?"), {BrukerTilgang.SkoleId});
    skole.open();
    personale->SettTittelFrifelt(skole);
    klasser->SettTittelFrifelt(skole);
    skole.close();
}

// ---- Read-only ----------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::SettLesemodus(bool skrivebeskyttet) {
    for (Dataset* ds : {&sqlLererAr, &sqlKontaktLerer})
        byttLesemodus(*ds, skrivebeskyttet);
    for (TGrunnlagSide* side : sider())
        side->SettLesemodus(skrivebeskyttet);
    BrukSkrivebeskyttListe(this, SkrivebeskyttListeFor(kNavn), skrivebeskyttet);
}

// ---- Close query --------------------------------------------------------------------------------

bool TFRM_Grunnlagsdata::FormCloseQuery() {
    QWidget* dokket = FRM_Hoved() ? FRM_Hoved()->AktivtSkjema() : nullptr;
    if (!dokket || dokket->objectName() != kNavn)
        return true;
    return foresatte->KanLukkes();
}

// ---- Keys ---------------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::Listetaster(GridView* liste, std::function<void()> ny) {
    liste->setKeyHook([this, ny = std::move(ny)](QKeyEvent* e) {
        switch (e->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            trygt([&] { ByttFlipp(tastkode(e)); });
            return true;
        case Qt::Key_Insert:
            if (Redigerbar())
                trygt(ny);
            return true;
        default:
            return false;
        }
    });
}

void TFRM_Grunnlagsdata::installerTaster() {
    const auto merk = [](QWidget* side, Rolle rolle) {
        for (QWidget* w : side->findChildren<QWidget*>()) {
            const bool felt = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w);
            // Grids handle their own keys; an editable combo's own edit is the combo.
            bool iTabell = false;
            for (QWidget* p = w->parentWidget(); p && p != side; p = p->parentWidget())
                if (qobject_cast<GridView*>(p) || qobject_cast<QComboBox*>(p))
                    iTabell = true;
            if (felt && !iTabell && w->property(kTastRolle).toInt() == IngenRolle)
                w->setProperty(kTastRolle, rolle);
        }
    };
    // The class fields and the group's year level keep their own moves.
    merk(findChild<QWidget*>(QStringLiteral("pnlKlasseFelt")), Klassefelt);
    findChild<QWidget*>(QStringLiteral("dcbGruppeTrinn"))->setProperty(kTastRolle, Klassefelt);
    for (TGrunnlagSide* side : sider())
        merk(side, Txt);
    for (QWidget* w : findChildren<QWidget*>())
        if (w->property(kTastRolle).toInt() != IngenRolle)
            w->installEventFilter(this);

    // Page Up / Page Down in the other lists turn the pages, or the class sub-pages.
    const auto bladTaster = [this](GridView* tabell, bool klasseside) {
        tabell->setKeyHook([this, klasseside](QKeyEvent* e) {
            const int tast = tastkode(e);
            if (tast != kTastPgUp && tast != kTastPgDn)
                return false;
            trygt([&] { klasseside ? klasser->ByttFlippKlasser(tast) : ByttFlipp(tast); });
            return true;
        });
    };
    for (GridView* v :
         {foresatte->DBG_ForesatteView, foresatte->DBG_ForesattElevView, sok->DBG_SokElevView})
        bladTaster(v, false);
    // The pupil list and the contact-teacher list handle their own keys (TSideKlasser), the
    // groups page's lists theirs (TSideGrupper).
    bladTaster(klasser->DBG_FaglisteView, true);
}

bool TFRM_Grunnlagsdata::eventFilter(QObject* objekt, QEvent* hendelse) {
    if (hendelse->type() != QEvent::KeyPress)
        return QWidget::eventFilter(objekt, hendelse);
    auto* felt = qobject_cast<QWidget*>(objekt);
    const auto* e = static_cast<QKeyEvent*>(hendelse);
    if (!felt || (e->modifiers() & ~Qt::KeypadModifier))
        return QWidget::eventFilter(objekt, hendelse);
    switch (felt->property(kTastRolle).toInt()) {
    case Txt:
        return txtKeyDown(felt, tastkode(e));
    case Klassefelt:
        return klasser->KlassefeltTast(felt, tastkode(e));
    default:
        return QWidget::eventFilter(objekt, hendelse);
    }
}

// Enter and Down to the next field of the panel, Up to the previous one; never around the end
// of the panel. The key is used up either way.
bool TFRM_Grunnlagsdata::txtKeyDown(QWidget* felt, int tast) {
    if (flyttMedTast(felt, tast))
        return true;
    switch (tast) {
    case kTastPgUp:
    case kTastPgDn:
        trygt([&] { ByttFlipp(tast); });
        return true;
    default:
        return false;
    }
}

bool TFRM_Grunnlagsdata::KlassesideAktiv() const {
    return Sider->currentIndex() == Klasser;
}

void TFRM_Grunnlagsdata::ElevkortLagret(const QString& tabell, const QVariant& id,
                                        const QString& felt, const QVariant& verdi) {
    klasser->elever->ElevkortLagret(tabell, id, felt, verdi);
}

void TFRM_Grunnlagsdata::PostElevliste() {
    Dataset& liste = klasser->elever->memElever;
    if (liste.isEditing())
        liste.post();
}

QVariant TFRM_Grunnlagsdata::KlasseId() const {
    return klassefelt(QStringLiteral("Id"), QStringLiteral("KlasseId"));
}

QString TFRM_Grunnlagsdata::KlasseNavn() const {
    return klassefelt(QStringLiteral("KlasseNavn"), QStringLiteral("KlasseNavn")).toString();
}

// A field of the pupil's class: from the class list on the classes and groups pages, from the
// search row elsewhere.
QVariant TFRM_Grunnlagsdata::klassefelt(const QString& iKlasseliste, const QString& iSok) const {
    const int side = Sider->currentIndex();
    const bool klasseliste = side == Klasser || side == Grupper;
    const Dataset& liste = klasseliste ? klasser->sqlKlasse : sok->sqlFinnElev;
    return liste.isOpen() && !liste.isEmpty() ? liste.value(klasseliste ? iKlasseliste : iSok)
                                              : QVariant();
}
