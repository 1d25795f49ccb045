#include "admin/FRMGrunnlagsdata.h"

#include "admin/FRMGrunnlagsdataFelles.h"
#include "admin/Feltnavigering.h"
#include "core/shared/DMSkjema.h"
#include "core/mainwindow/FRMHoved.h"
#include "core/shared/FRMMelding.h"
#include "core/help/Hjelp.h"
#include "core/mainwindow/Rettigheter.h"
#include "core/mainwindow/Skjemaregister.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

namespace {

const QString kNavn = QStringLiteral("FRM_Grunnlagsdata");
const QString kElevkort = QStringLiteral("FRM_ElevKartotek");

constexpr int kTastEnter = 13;
constexpr int kTastPgUp = 33;
constexpr int kTastPgDn = 34;
constexpr int kTastOpp = 38;
constexpr int kTastHoyre = 39;
constexpr int kTastNed = 40;
constexpr int kTastDelete = 46;

// Which key handler a control of a page has.
constexpr const char* kTastRolle = "grunnlagTast";
enum Rolle { IngenRolle, Txt, Klassefelt };

QPointer<TFRM_Grunnlagsdata> gInstans;

using Grunnlagsdata::elevkort;
using Grunnlagsdata::Timeglass;
using Grunnlagsdata::trygt;

// The key codes the handlers are written in.
int tastkode(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kTastEnter;
    case Qt::Key_PageUp:
        return kTastPgUp;
    case Qt::Key_PageDown:
        return kTastPgDn;
    case Qt::Key_Up:
        return kTastOpp;
    case Qt::Key_Down:
        return kTastNed;
    case Qt::Key_Right:
        return kTastHoyre;
    case Qt::Key_Delete:
        return kTastDelete;
    default:
        return 0;
    }
}

// Page Up / Page Down to the previous / next tab-visible page, wrapping; false for other keys
// or when no other page is shown.
bool bladd(QTabWidget* sider, int tast) {
    const int steg = tast == kTastPgUp ? -1 : tast == kTastPgDn ? 1 : 0;
    const int antall = sider->count();
    if (steg == 0 || antall == 0)
        return false;
    const int fra = sider->currentIndex();
    for (int i = 1; i <= antall; ++i) {
        const int side = ((fra + steg * i) % antall + antall) % antall;
        if (sider->isTabVisible(side)) {
            const QSignalBlocker stille(sider);
            sider->setCurrentIndex(side);
            return true;
        }
    }
    return false;
}

// ---- The pupil card, which is driven from here once it exists ------------------------------

void byttDataSource(Dataset* kilde) {
    QWidget* kort = elevkort();
    if (kort && kort->metaObject()->indexOfMethod("ByttDataSource(Dataset*)") >= 0)
        QMetaObject::invokeMethod(kort, "ByttDataSource", Qt::DirectConnection,
                                  Q_ARG(Dataset*, kilde));
}

void kallElevkort(const char* metode) {
    QWidget* kort = elevkort();
    const QByteArray signatur = QByteArray(metode) + "()";
    if (kort && kort->isVisible() && kort->metaObject()->indexOfMethod(signatur) >= 0)
        QMetaObject::invokeMethod(kort, metode, Qt::DirectConnection);
}

void lukkElevkort() {
    QWidget* kort = elevkort();
    if (kort && kort->isVisible())
        kort->close();
}

// ---- The lookup lists -------------------------------------------------------------------------

// Staff of the school: "Etternavn, Fornavn" and the initials.
const char* const kVelgLerer =
    "SELECT Id, RTRIM(COALESCE(Etternavn, '')) || ', ' || COALESCE(Fornavn, '') AS Navn, "
    "Initialer FROM Lerer WHERE SkoleId = ? "
    "ORDER BY COALESCE(Etternavn, '') COLLATE norsk, COALESCE(Fornavn, '') COLLATE norsk";

// Rooms in use: "Kode - Navn", or the name alone without a code. A room never marked either
// way counts as in use.
const char* const kVelgRom =
    "SELECT Id, CASE WHEN Kode IS NULL THEN Navn "
    "ELSE RTRIM(Kode) || ' - ' || COALESCE(Navn, '') END AS KodeNavn "
    "FROM Rom WHERE SkoleId = ? AND COALESCE(IkkeBruk, FALSE) = FALSE "
    "ORDER BY COALESCE(Kode, '') COLLATE norsk, COALESCE(Navn, '') COLLATE norsk";

const char* const kKlasser = "SELECT * FROM Klasse WHERE SkoleAr = ? AND SkoleId = ? "
                             "ORDER BY KlasseTrinn, KlasseNavn";

void aapneListe(Dataset& ds, const char* sql) {
    ds.close();
    ds.setSql(QString::fromUtf8(sql), {BrukerTilgang.SkoleId});
    ds.open();
    ds.first();
}

// The queries the read-only switch makes live or not.
QList<Dataset*> lesemodusSporringer(TFRM_Grunnlagsdata& f) {
    return {&f.sqlKlasse, &f.sqlLererAr, &f.sqlKontaktLerer,
            &f.sqlGruppe, &f.sqlRom,     &f.sqlVelgForesatte};
}

} // namespace

void Grunnlagsdata::trygt(const std::function<void()>& gjor) {
    try {
        gjor();
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Grunnlagsdata: ") + e.detail(), 1);
        VisMeldingBoks(e.message(), ProgNavn, 16);
    }
}

QWidget* Grunnlagsdata::elevkort() {
    return Skjema(kElevkort);
}

TFRM_Grunnlagsdata* FRM_Grunnlagsdata() {
    return gInstans;
}

void RegistrerGrunnlagsdata() {
    RegistrerSkjema(kNavn, [] { return new TFRM_Grunnlagsdata; });
}

TFRM_Grunnlagsdata::TFRM_Grunnlagsdata(QWidget* parent) : QWidget(parent) {
    setObjectName(kNavn);
    setProperty("Tag", 5);
    setProperty(Hjelp::kHjelpEmne, 7);
    byggDatasett();
    byggSkjema();
    memIngenKlasse->setPlainText(ingenKlasseTekst());
    kobleKlasseside();
    kobleSidePersonale();
    kobleSideRom();
    installerTaster();
    FormCreate();
    gInstans = this;
}

TFRM_Grunnlagsdata::~TFRM_Grunnlagsdata() {
    // The pages' controls go after the datasets; their last focus changes must not reach
    // the handlers.
    disconnect(qApp, nullptr, this, nullptr);
}

void TFRM_Grunnlagsdata::byggDatasett() {
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    const QList<Dataset*> alle{&sqlKlasse,
                               &sqlVelgLerer,
                               &sqlVelgRom,
                               &sqlElever,
                               &memElever,
                               &sqlFag,
                               &sqlLererAr,
                               &sqlKontaktLerer,
                               &sqlSlettElev,
                               &sqlSlettElevAr,
                               &sqlSlettElevProsjekt,
                               &sqlSlettElevKarakter,
                               &sqlSlettElevGruppe,
                               &sqlVelgForesatte,
                               &sqlForesattElev,
                               &sqlRom,
                               &sqlFinnElev,
                               &sqlFinnKlassetrinn,
                               &sqlGruppe,
                               &sqlElevGruppe,
                               &memElevGruppe,
                               &sqlForesattGruppe,
                               &memForesattGruppe,
                               &sqlLererGruppe,
                               &sqlVelgGruppeLerer,
                               &sqlSlettForesattGruppe,
                               &sqlSlettLererGruppe,
                               &sqlFinnFagkode};
    for (Dataset* ds : alle)
        ds->setDatabase(db);
    sqlKlasse.setBaseTable(QStringLiteral("Klasse"));
}

// ---- Creation -----------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::FormCreate() {
    if (SkjemaBilder.size() > 2)
        B_popSkoleSkjema->setIcon(QIcon(SkjemaBilder[2]));
    {
        const QSignalBlocker s1(Sider);
        const QSignalBlocker s2(SiderKlasser);
        Sider->setCurrentIndex(Klasser);
        SiderKlasser->setCurrentIndex(Elever);
    }
    m_oppretter = true;
    for (GridView* v : {DBG_ElevGruppeView, DBG_PersonaleView, DBG_RomView, DBG_SokElevView,
                        DBG_ElevArView, DBG_ForesatteView})
        SettNorskSortering(v);
    if (DM_Skjema) {
        CB_Skoletype->fillFrom(DM_Skjema->sqlSkoleType, QStringLiteral("Kode"),
                               QStringLiteral("NavnBM"));
        DBCB_KlasseBildeNavn->fillFrom(DM_Skjema->memBildeNavn, QStringLiteral("Kode"),
                                       QStringLiteral("TekstBM"));
        InitSql();
    }
    CB_SokSkole->setCurrentIndex(0);
    const bool flereSkoler = BrukerTilgang.arSkole.size() > 1;
    CB_SokSkole->setVisible(flereSkoler);
    lblSokSkole->setVisible(flereSkoler);
    txtFinnElev->clear();
    connect(Sider, &QTabWidget::currentChanged, this, [this] { trygt([this] { SiderChange(); }); });
    connect(SiderKlasser, &QTabWidget::currentChanged, this,
            [this] { trygt([this] { SiderKlasserChange(); }); });
}

void TFRM_Grunnlagsdata::InitSql() {
    aapneListe(sqlVelgLerer, kVelgLerer);
    aapneListe(sqlVelgRom, kVelgRom);
}

// ---- Show and refresh ---------------------------------------------------------------------------

void TFRM_Grunnlagsdata::FormShow() {
    const Timeglass timeglass;
    trygt([this] {
        m_oppretter = false;
        InitSql();
        if (AktivSkoleType == QString::fromUtf8("GR") || AktivSkoleType == QString::fromUtf8("VO")) {
            const QString vist = pnlSideElever->text();
            if ((AktivMalform == QString::fromUtf8("BM") && vist == QString::fromUtf8(" Elevar")) ||
                (AktivMalform == QString::fromUtf8("NN") && vist == QString::fromUtf8(" Elever")))
                SettSprak();
        }
        SettSkoletype();
        HentTerminOgLesemodus();
        {
            const QSignalBlocker stille(Sider);
            Sider->setTabVisible(Personale, BrukerTilgang.Personale);
        }
        SiderChange();
        if (sqlKlasse.isEmpty()) {
            VisKlassesider(false);
            return;
        }
        VisKlassesider(true);
        lastAktivKlasseside();
    });
}

void TFRM_Grunnlagsdata::HentTerminOgLesemodus() {
    HentTerminGodkjent();
    const bool lesemodus = !BrukerTilgang.GrunnlagsdataRediger || TerminGodkjent ||
                           (FRM_Hoved() && FRM_Hoved()->Skrivebeskyttet());
    // The enabled new-class button is the form's only memory of being editable.
    const bool redigerbar = K_Ny_Klasse->isEnabledTo(this);
    if (lesemodus == redigerbar)
        SettSkrivebeskyttet(redigerbar);
}

void TFRM_Grunnlagsdata::VisKlassesider(bool vis) {
    SiderKlasser->setVisible(vis);
    memIngenKlasse->setVisible(!vis);
}

void TFRM_Grunnlagsdata::lastAktivKlasseside() {
    switch (SiderKlasser->currentIndex()) {
    case Elever:
        SettFilterElever();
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

// ---- Page changes -------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::SiderChange() {
    lukkElevkort();
    switch (Sider->currentIndex()) {
    case Klasser:
        SettFilterKlasse();
        if (DBG_KlasselisteView->isVisible())
            DBG_KlasselisteView->setFocus();
        byttDataSource(&memElever);
        SettTittelFrifelt();
        break;
    case Grupper:
        PageControl1->setCurrentIndex(0);
        FyllCbGruppeKlasse();
        SettFilterGruppe();
        VisGruppeFelt();
        SettFilterElevGruppe();
        SettFilterForesattGruppe();
        SettFilterLererGruppe();
        break;
    case Foresatte:
        RefreshForesatte();
        break;
    case Personale:
        RefreshPersonale();
        SettTittelFrifelt();
        break;
    case Rom:
        RefreshRom();
        break;
    case SkolenGenerelt:
        if (DM_Skjema)
            DM_Skjema->TSkole.refresh();
        break;
    case Sok:
        FyllCB_SokSkolear();
        FyllCB_SokKlasseTrinn();
        if (CB_SokType->currentIndex() < 0)
            CB_SokType->setCurrentIndex(0);
        if (CB_SokStatus->currentIndex() < 0)
            CB_SokStatus->setCurrentIndex(0);
        FinnElev();
        byttDataSource(&sqlFinnElev);
        break;
    default:
        break;
    }
}

void TFRM_Grunnlagsdata::SiderKlasserChange() {
    switch (SiderKlasser->currentIndex()) {
    case Elever:
        SettFilterElever();
        if (DBG_ElevArView->isVisible())
            DBG_ElevArView->setFocus();
        break;
    case Faglerer:
        FriskOppFagOversikt();
        if (DBG_FaglisteView->isVisible())
            DBG_FaglisteView->setFocus();
        break;
    case KlasseGenerelt:
        SettFilterKontaktLerer();
        sqlVelgRom.refresh();
        break;
    default:
        break;
    }
}

void TFRM_Grunnlagsdata::ByttFlipp(int tast) {
    if (bladd(Sider, tast))
        SiderChange();
}

void TFRM_Grunnlagsdata::ByttFlippKlasser(int tast) {
    if (bladd(SiderKlasser, tast))
        SiderKlasserChange();
}

void TFRM_Grunnlagsdata::B_popSkoleSkjemaClick() {
    if (FRM_Hoved())
        FRM_Hoved()->Vis_popSkjema(
            B_popSkoleSkjema->mapToGlobal(QPoint(0, B_popSkoleSkjema->height())));
}

// ---- Free-field titles --------------------------------------------------------------------------

void TFRM_Grunnlagsdata::SettTittelFrifelt() {
    if (!DM_Skjema)
        return;
    Dataset& skole = DM_Skjema->sqlRun;
    skole.close();
    skole.setSql(QStringLiteral("SELECT * FROM Skole WHERE Id = ?"), {BrukerTilgang.SkoleId});
    skole.open();
    const auto tittel = [&](const char* felt, const char* standard) {
        const QString t = skole.text(QString::fromUtf8(felt));
        return t.trimmed().isEmpty() ? QString::fromUtf8(standard) : t;
    };
    lblFriTekst1->setText(tittel("LererFriTekst1Tittel", "FriTekst1"));
    lblFriTekst2->setText(tittel("LererFriTekst2Tittel", "FriTekst2"));
    lblFriTekst3->setText(tittel("LererFriTekst3Tittel", "FriTekst3"));
    dchkFriJaNei1->setText(tittel("LererFriJaNei1Tittel", "FriJaNei1"));
    dchkFriJaNei2->setText(tittel("LererFriJaNei2Tittel", "FriJaNei2"));
    dchkFriJaNei3->setText(tittel("LererFriJaNei3Tittel", "FriJaNei3"));
    lblKlasseFriTekst1->setText(tittel("KlasseFriTekst1Tittel", "FriTekst1"));
    lblKlasseFriTekst2->setText(tittel("KlasseFriTekst2Tittel", "FriTekst2"));
    skole.close();
}

// ---- Read-only ----------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::SettLesemodus(bool skrivebeskyttet) {
    for (Dataset* ds : lesemodusSporringer(*this)) {
        ds->close();
        ds->setReadOnly(skrivebeskyttet);
        if (ds->sql().isEmpty())
            continue; // its page has not loaded it yet
        if (ds == &sqlVelgForesatte) {
            try {
                ds->open();
            } catch (const DbError& e) {
                SkrivLogg(QStringLiteral("Foresatte: ") + e.detail(), 1);
            }
        } else {
            ds->open();
        }
    }
    memElever.setReadOnly(skrivebeskyttet);
    memElevGruppe.setReadOnly(skrivebeskyttet);
    K_VelgKlasseBildeMappe->setEnabled(!skrivebeskyttet); // it writes the class's folder
    lesemodusPersonaleRom(skrivebeskyttet);
    BrukSkrivebeskyttListe(this, SkrivebeskyttListeFor(kNavn), skrivebeskyttet);
}

// ---- Close query --------------------------------------------------------------------------------

bool TFRM_Grunnlagsdata::FormCloseQuery() {
    QWidget* dokket = FRM_Hoved() ? FRM_Hoved()->AktivtSkjema() : nullptr;
    if (!dokket || dokket->objectName() != kNavn)
        return true;
    if (sqlVelgForesatte.isEditing()) {
        try {
            sqlVelgForesatte.post();
        } catch (const DbError& e) {
            VisMeldingBoks(e.message(), ProgNavn, 48);
        }
    }
    return !sqlVelgForesatte.isEditing();
}

// ---- Keys ---------------------------------------------------------------------------------------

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
    for (QWidget* side : {SideKlasser, SideGrupper, SideForesatte, SidePersonale, SideRom,
                          SideSkolenGenerelt, SideSok})
        merk(side, Txt);
    for (QWidget* w : findChildren<QWidget*>())
        if (w->property(kTastRolle).toInt() != IngenRolle)
            w->installEventFilter(this);

    DBG_KlasselisteView->setKeyHook([this](QKeyEvent* e) {
        bool brukt = false;
        trygt([&] { brukt = DBG_KlasselisteViewKeyDown(tastkode(e)); });
        return brukt;
    });
    DBG_KlasselisteView->table()->installEventFilter(this);
    for (GridView* v :
         {DBG_GruppeListeView, DBG_ElevGruppeView, DBG_ForesattGruppeView, DBG_LererGruppeView,
          DBG_ForesatteView, DBG_ForesattElevView, DBG_SokElevView})
        tastaturFor(v, false);
    for (GridView* v : {DBG_ElevArView, DBG_FaglisteView, DBG_KontaktLererView})
        tastaturFor(v, true);
}

void TFRM_Grunnlagsdata::tastaturFor(GridView* tabell, bool klasseside) {
    tabell->setKeyHook([this, klasseside](QKeyEvent* e) {
        const int tast = tastkode(e);
        if (tast != kTastPgUp && tast != kTastPgDn)
            return false;
        trygt([&] { klasseside ? ByttFlippKlasser(tast) : ByttFlipp(tast); });
        return true;
    });
}

bool TFRM_Grunnlagsdata::eventFilter(QObject* objekt, QEvent* hendelse) {
    if (hendelse->type() == QEvent::FocusOut && objekt == dtxtKlasseBildeMappe)
        trygt([this] { dtxtKlasseBildeMappeExit(); });
    if (hendelse->type() == QEvent::KeyRelease && objekt == DBG_KlasselisteView->table()) {
        const auto* e = static_cast<QKeyEvent*>(hendelse);
        if (!e->isAutoRepeat())
            trygt([&] { DBG_KlasselisteViewKeyUp(tastkode(e)); });
    }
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
        return F_KlasseNavnKeyDown(felt, tastkode(e));
    default:
        return QWidget::eventFilter(objekt, hendelse);
    }
}

// Enter and Down to the next field of the panel, Up to the previous one; never around the end
// of the panel. The key is used up either way.
bool TFRM_Grunnlagsdata::txtKeyDown(QWidget* felt, int tast) {
    switch (tast) {
    case kTastEnter:
    case kTastNed:
        Feltnavigering::Flytt(felt, 1);
        return true;
    case kTastOpp:
        Feltnavigering::Flytt(felt, -1);
        return true;
    case kTastPgUp:
    case kTastPgDn:
        trygt([&] { ByttFlipp(tast); });
        return true;
    default:
        return false;
    }
}

// The class fields move within their first six places; a key that moves nothing goes on to
// the field. Delete clears a lookup of the class; elsewhere it deletes text as usual.
bool TFRM_Grunnlagsdata::F_KlasseNavnKeyDown(QWidget* felt, int tast) {
    const int plass = Feltnavigering::Tabplass(felt);
    switch (tast) {
    case kTastEnter:
    case kTastNed:
        return plass <= 5 && Feltnavigering::Flytt(felt, 1);
    case kTastOpp:
        return plass >= 1 && Feltnavigering::Flytt(felt, -1);
    case kTastPgUp:
    case kTastPgDn:
        trygt([&] { ByttFlippKlasser(tast); });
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

// ---- Page loaders -------------------------------------------------------------------------------

void TFRM_Grunnlagsdata::SettFilterKlasse() {
    const QVariant id = sqlKlasse.isOpen() ? sqlKlasse.value(QStringLiteral("Id")) : QVariant();
    sqlKlasse.close();
    sqlKlasse.setSql(QString::fromUtf8(kKlasser), {AktivtSkoleAr, BrukerTilgang.SkoleId});
    sqlKlasse.open();
    if (id.isNull() || !sqlKlasse.locate(QStringLiteral("Id"), id))
        sqlKlasse.first();
    settValgtKlasse();
    DBG_KlasselisteView->setToolTip(QStringLiteral("Skoleår: ") + AktivtSkoleAr);
}

void TFRM_Grunnlagsdata::elevkortFolgerKlasse() {
    kallElevkort("SiderChange");
}

void TFRM_Grunnlagsdata::SettFilterElever() {}
void TFRM_Grunnlagsdata::FriskOppFagOversikt() {}
void TFRM_Grunnlagsdata::SettFilterKontaktLerer() {}
void TFRM_Grunnlagsdata::FyllCbGruppeKlasse() {}
void TFRM_Grunnlagsdata::SettFilterGruppe() {}
void TFRM_Grunnlagsdata::VisGruppeFelt() {}
void TFRM_Grunnlagsdata::SettFilterElevGruppe() {}
void TFRM_Grunnlagsdata::SettFilterForesattGruppe() {}
void TFRM_Grunnlagsdata::SettFilterLererGruppe() {}
void TFRM_Grunnlagsdata::RefreshForesatte() {}

void TFRM_Grunnlagsdata::FyllCB_SokSkolear() {}
void TFRM_Grunnlagsdata::FyllCB_SokKlasseTrinn() {}
void TFRM_Grunnlagsdata::FinnElev() {}
