#include "admin/grunnlagsdata/SideSok.h"

#include "admin/FRMGrunnlagsdata.h"
#include "admin/grunnlagsdata/Elevsok.h"
#include "admin/grunnlagsdata/Felles.h"
#include "admin/grunnlagsdata/Skoletype.h"
#include "admin/grunnlagsdata/Sokefelt.h"
#include "core/mainwindow/Hovedvalg.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Oppslag.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "pupils/OverforVerdier.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

const CaptionTable kTekster{
    {"pnlSideSok", " Søk etter elever", " Søk etter elevar"},
    {"pnlSideSok", " Søk etter barn", " Søk etter barn", kVariantBarn},
    {"lblFinnElev", "Søk etter:", "Søk etter:"},
    {"btnSok", "Søk", "Søk"},
    {"btnApneElevskjema", "Elevskjema", "Elevskjema"},
    {"lblSokSkolear", "Søk i skoleår:", "Søk i skoleår:"},
    {"lblSokKlasseTrinn", "Søk i årstrinn:", "Søk i årstrinn:"},
    {"lblSokStatus", "Status:", "Status:"},
    {"lblSokSkole", "Søk i:", "Søk i:"},
    {"DBG_SokElevView.SkoleNavnNytt", "Skole/enhet", "Skole/eining"},
    {"DBG_SokElevView.SkoleAr", "Skoleår", "Skoleår"},
    {"DBG_SokElevView.KlasseNavn", "Klasse", "Klasse"},
    {"DBG_SokElevView.KlasseNavn", "Avdeling", "Avdeling", kVariantBarn},
    {"DBG_SokElevView.Nr", "Nr", "Nr"},
    {"DBG_SokElevView.Etternavn", "Etternavn", "Etternamn"},
    {"DBG_SokElevView.Fornavn", "Fornavn", "Fornamn"},
    {"DBG_SokElevView.Født", "Født", "Fødd"},
    {"DBG_SokElevView.PersonNr", "Personnr.", "Personnr."},
    {"DBG_SokElevView.LInit", "Kontaktlærer", "Kontaktlærar"},
    {"DBG_SokElevView.F1Navn", "Foresatt 1", "Føresett 1"},
    {"DBG_SokElevView.F2Navn", "Foresatt 2", "Føresett 2"},
    {"mnuKopierTilSkolear", "Kopier elev til annet skoleår", "Kopier elev til anna skoleår"},
};

const QString kSluttet = QStringLiteral("<Sluttet>");

} // namespace

// ---- Building -----------------------------------------------------------------------------------

TSideSok::TSideSok(TFRM_Grunnlagsdata& ramme) : TGrunnlagSide(ramme, "SideSok", 23) {
    sqlFinnElev.setDatabase(DM_Skjema ? &DM_Skjema->dbData : nullptr);
    pnlSideSok = lagOverskrift(this, "pnlSideSok");
    QWidget* felt = byggFelt();
    DBG_SokElevView =
        lagTabell(this, "DBG_SokElevView", &sqlFinnElev,
                  {kolonne("SkoleNavnNytt"), kolonne("SkoleAr"), kolonne("KlasseNavn"),
                   kolonne("Nr"), kolonne("Etternavn"), kolonne("Fornavn"), kolonne("Født"),
                   kolonne("PersonNr"), kolonne("F1Navn"), kolonne("F2Navn"), kolonne("LInit")},
                  115);
    DBG_SokElevView->setEditable(false);
    DBG_SokElevView->setRowSelect(true);
    DBG_SokElevView->setSortingAllowed(false);
    DBG_SokElevView->setFilteringAllowed(false);
    DBG_SokElevView->setGroupingAllowed(false);
    DBG_SokElevView->setColumnsMovable(false);
    SettNorskSortering(DBG_SokElevView);
    auto* popSok = lag<QMenu>(DBG_SokElevView, "popSok");
    mnuKopierTilSkolear = navngi(new QAction(popSok), "mnuKopierTilSkolear");
    popSok->addAction(mnuKopierTilSkolear);
    DBG_SokElevView->setPopupMenu(popSok);
    QVBoxLayout* l = lodrett(this);
    l->addWidget(pnlSideSok);
    l->addWidget(felt);
    l->addWidget(DBG_SokElevView, 1);
    koble();
    // Built with a school's Bokmål captions; the frame passes on any other written form.
    SettSprak(Malform::Bokmal);
}

QWidget* TSideSok::byggFelt() {
    auto* felt = lag<QWidget>(this, "pnlSokFelt");
    txtFinnElev = lag<QLineEdit>(felt, "txtFinnElev");
    txtFinnElev->setProperty("Tag", 114);
    CB_SokType = lag<QComboBox>(felt, "CB_SokType");
    CB_SokType->addItems({QStringLiteral("Navn"), QStringLiteral("Etternavn"),
                          QStringLiteral("Fornavn"), QStringLiteral("Adresse"),
                          QStringLiteral("Postnr"), QStringLiteral("Poststed"),
                          QStringLiteral("Foresatte"), QStringLiteral("Fødselsnummer")});
    CB_SokSkolear = lag<QComboBox>(felt, "CB_SokSkolear");
    CB_SokSkolear->setProperty("Tag", 112);
    CB_SokKlasseTrinn = lag<QComboBox>(felt, "CB_SokKlasseTrinn");
    CB_SokKlasseTrinn->setProperty("Tag", 113);
    CB_SokStatus = lag<QComboBox>(felt, "CB_SokStatus");
    CB_SokStatus->addItems({QStringLiteral("<Aktive>"), alleTekst(), kSluttet});
    CB_SokStatus->setProperty("Tag", 113);
    QLabel* lblSokSkole = lagEtikett(felt, "lblSokSkole");
    CB_SokSkole = lag<QComboBox>(felt, "CB_SokSkole");
    CB_SokSkole->addItems(
        {QStringLiteral("<Aktiv skole/enhet>"), QStringLiteral("<Alle skoler/enheter>")});
    CB_SokSkole->setProperty("Tag", 112);
    CB_SokSkole->setCurrentIndex(0);
    for (QComboBox* c : {CB_SokType, CB_SokStatus})
        c->setCurrentIndex(-1);
    // Only a user of several schools chooses where to search.
    const bool flereSkoler = BrukerTilgang.arSkole.size() > 1;
    CB_SokSkole->setVisible(flereSkoler);
    lblSokSkole->setVisible(flereSkoler);
    btnSok = lagKnapp(felt, "btnSok", true);
    btnApneElevskjema = lag<QToolButton>(felt, "btnApneElevskjema");
    btnApneElevskjema->setToolTip(QStringLiteral("Åpne elevskjema"));

    auto* g = new QGridLayout(felt);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(lagEtikett(felt, "lblFinnElev"), 0, 0);
    g->addWidget(txtFinnElev, 0, 1, 1, 3);
    g->addWidget(CB_SokType, 0, 4);
    g->addWidget(btnSok, 0, 5);
    g->addWidget(btnApneElevskjema, 0, 6);
    g->addWidget(lagEtikett(felt, "lblSokSkolear"), 1, 0);
    g->addWidget(CB_SokSkolear, 1, 1);
    g->addWidget(lagEtikett(felt, "lblSokKlasseTrinn"), 1, 2);
    g->addWidget(CB_SokKlasseTrinn, 1, 3);
    g->addWidget(lagEtikett(felt, "lblSokStatus"), 1, 4);
    g->addWidget(CB_SokStatus, 1, 5);
    g->addWidget(lblSokSkole, 2, 0);
    g->addWidget(CB_SokSkole, 2, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return felt;
}

void TSideSok::koble() {
    const auto finn = [this] { trygt([this] { FinnElev(); }); };
    connect(btnSok, &QPushButton::clicked, this, finn);
    for (QComboBox* c : {CB_SokSkole, CB_SokType, CB_SokStatus, CB_SokKlasseTrinn})
        connect(c, &QComboBox::activated, this, finn);
    connect(CB_SokSkolear, &QComboBox::activated, this, [this] {
        trygt([this] {
            FyllCB_SokKlasseTrinn();
            FinnElev();
        });
    });
    connect(btnApneElevskjema, &QToolButton::clicked, this,
            [this] { trygt([this] { K_Vis_ElevClick(); }); });
    connect(mnuKopierTilSkolear, &QAction::triggered, this,
            [this] { trygt([this] { mnuKopierTilSkolearClick(); }); });
    // A double-click shows the card; it never closes it.
    connect(DBG_SokElevView, &GridView::cellDoubleClicked, this, [this] {
        QWidget* kort = elevkort();
        if (sqlFinnElev.isOpen() && !sqlFinnElev.isEmpty() && !(kort && kort->isVisible()))
            trygt([this] { K_Vis_ElevClick(); });
    });
}

// ---- Captions -----------------------------------------------------------------------------------

void TSideSok::SettSprak(Malform malform) {
    m_malform = malform;
    brukTekster(this, kTekster, malform, ramme().Skoletypevariant());
    CB_SokSkole->setItemText(0, iMalform(malform, "<Aktiv skole/enhet>", "<Aktiv skole/eining>"));
    CB_SokSkole->setItemText(1,
                             iMalform(malform, "<Alle skoler/enheter>", "<Alle skolar/einingar>"));
}

void TSideSok::SettSkoletype(bool, bool) {
    brukTekster(this, kTekster, m_malform, ramme().Skoletypevariant());
}

// ---- Showing and keys ---------------------------------------------------------------------------

void TSideSok::Vis() {
    // The page's own keys come before the frame's field moves and list keys.
    txtFinnElev->removeEventFilter(this);
    txtFinnElev->installEventFilter(this);
    DBG_SokElevView->setKeyHook([this](QKeyEvent* e) {
        const int tast = tastkode(e);
        if (tast == kTastPgUp || tast == kTastPgDn) {
            trygt([&] { ramme().ByttFlipp(tast); });
            return true;
        }
        if (e->key() == Qt::Key_F10) {
            trygt([this] { K_Vis_ElevClick(); });
            return true;
        }
        return false;
    });
    FyllCB_SokSkolear();
    FyllCB_SokKlasseTrinn();
    if (CB_SokType->currentIndex() < 0)
        CB_SokType->setCurrentIndex(0);
    if (CB_SokStatus->currentIndex() < 0)
        CB_SokStatus->setCurrentIndex(0);
    FinnElev();
    byttElevkortKilde(&sqlFinnElev);
}

bool TSideSok::eventFilter(QObject* objekt, QEvent* hendelse) {
    if (objekt == txtFinnElev && hendelse->type() == QEvent::KeyPress &&
        tastkode(static_cast<QKeyEvent*>(hendelse)) == kTastEnter) {
        trygt([this] { FinnElev(); });
        txtFinnElev->selectAll();
        return true;
    }
    return TGrunnlagSide::eventFilter(objekt, hendelse);
}

// ---- Searching ----------------------------------------------------------------------------------

void TSideSok::FyllCB_SokSkolear() {
    fyllSkolear(CB_SokSkolear);
}

void TSideSok::FyllCB_SokKlasseTrinn() {
    fyllKlassetrinn(CB_SokKlasseTrinn, CB_SokSkolear->currentText());
}

void TSideSok::FinnElev() {
    const QString tekst = txtFinnElev->text().trimmed();
    if (tekst.isEmpty() && CB_SokStatus->currentText() != kSluttet) {
        sqlFinnElev.close();
        m_sql.clear();
        settTips();
        return;
    }
    if (!DM_Skjema)
        return;
    lukkElevkort();
    const BusyCursor venter;
    QVariantList verdier;
    const QString sql = Elevsok::sokSql(sok(), DM_Skjema->dbData.dialect(), verdier);
    // The same search keeps its result and its current row.
    if (!sqlFinnElev.isOpen() || sql != m_sql || verdier != m_verdier) {
        const QVariant id = gjeldendeId(sqlFinnElev);
        sqlFinnElev.close();
        sqlFinnElev.setSql(sql, verdier);
        m_sql = sql;
        m_verdier = verdier;
        gjenapne(sqlFinnElev, id);
    }
    settTips();
}

Elevsok::Sok TSideSok::sok() const {
    Elevsok::Sok sok;
    sok.skoleId = CB_SokSkole->currentIndex() != 1 ? BrukerTilgang.SkoleId : 0;
    sok.skoleAr = valgt(CB_SokSkolear);
    sok.trinn = valgt(CB_SokKlasseTrinn);
    sok.status = CB_SokStatus->currentIndex() == 0         ? Elevsok::Status::Aktive
                 : CB_SokStatus->currentText() == kSluttet ? Elevsok::Status::Sluttet
                                                           : Elevsok::Status::Alle;
    const int type = CB_SokType->currentIndex();
    sok.type = type > 0 ? Elevsok::Soketype(type) : Elevsok::Soketype::Navn;
    sok.tekst = txtFinnElev->text().trimmed();
    return sok;
}

// What the result was searched by, as the list's hint.
void TSideSok::settTips() {
    QStringList deler;
    if (const QString ar = valgt(CB_SokSkolear); !ar.isEmpty())
        deler << QStringLiteral("Skoleår: ") + ar;
    if (const QString trinn = valgt(CB_SokKlasseTrinn); !trinn.isEmpty())
        deler << QStringLiteral("Kl.trinn: ") + trinn;
    if (CB_SokStatus->currentText() != alleTekst())
        deler << QStringLiteral("Status: ") + CB_SokStatus->currentText();
    deler << CB_SokType->currentText() + QStringLiteral(" = ") + txtFinnElev->text();
    DBG_SokElevView->setToolTip(deler.join(QStringLiteral(", ")));
}

int TSideSok::ValgtElevAr() const {
    return sqlFinnElev.isOpen() && !sqlFinnElev.isEmpty() ? sqlFinnElev.asInt(QStringLiteral("Id"))
                                                          : 0;
}

// ---- Card and copy ------------------------------------------------------------------------------

void TSideSok::K_Vis_ElevClick() {
    QWidget* kort = elevkort();
    if (!kort) {
        VisMeldingBoks(IkkeFerdigTekst(), ProgNavn, mbInfo);
        return;
    }
    if (kort->isVisible()) {
        kort->close();
        return;
    }
    // An empty result has no pupil to show.
    if (!sqlFinnElev.isOpen() || sqlFinnElev.isEmpty())
        return;
    byttElevkortKilde(&sqlFinnElev);
    kort->show();
}

// Copying writes pupil years: not while the form is read-only.
void TSideSok::SettLesemodus(bool skrivebeskyttet) {
    mnuKopierTilSkolear->setEnabled(!skrivebeskyttet);
}

void TSideSok::mnuKopierTilSkolearClick() {
    if (!redigerbar() || !sqlFinnElev.isOpen() || sqlFinnElev.isEmpty())
        return;
    OverforModus = 1;
    OverforElevId = sqlFinnElev.asInt(QStringLiteral("ElevId"));
    // Without a number the number and the written form keep their earlier values.
    bool ok = false;
    const int nr = sqlFinnElev.value(QStringLiteral("Nr")).toString().toDouble(&ok);
    if (ok) {
        OverforElevNr = nr;
        OverforElevMalform = sqlFinnElev.text(QStringLiteral("Malform")).trimmed();
    }
    OverforSkoleId = BrukerTilgang.SkoleId;
    VisDialog(QString::fromUtf8(HovedDialog::OverforElever), this);
    // The main window's menu opens the dialog in its own mode.
    OverforModus = 0;
}
