/*
 * Builds the tests form's export page and carries out its buttons. The chosen test type decides
 * which groups are listed, and valg() reads both lists when an action starts. An export puts the
 * reference it gets into the diagnostics panel's txtGuid, and the status request and the panel's
 * own fetch read it from there. Each action writes its outcome to the status box, the client's log
 * or both, and the log is shown again afterwards.
 */
#include "pupils/PasProveEksport.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"
#include "pupils/PasDiagnostikk.h"
#include "pupils/PasEksport.h"
#include "pupils/PasKlient.h"
#include "pupils/PasSideFelles.h"
#include "pupils/ProveStatusRapport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The tests form keeps its captions in Bokmål.
const CaptionTable kTekster{
    {"lblEksportTittel", "Eksport til PAS", "Eksport til PAS"},
    {"lblEksportGruppeType", "1. Velg prøvetype:", "1. Velg prøvetype:"},
    {"lblEksportGruppe", "2. Velg gruppe", "2. Velg gruppe"},
    {"btnEksportStart", "3. Start eksport", "3. Start eksport"},
    {"btnPAS_OppdaterStatus", "4. Hent påmeldingsstatus", "4. Hent påmeldingsstatus"},
    {"chkTestmiljo", "Testmiljø", "Testmiljø"},
};

// First in the group list with id 0, so valg() gives group 0 when no single group is chosen.
const QString kAlle = QStringLiteral("<Alle>");

} // namespace

// The page is a child of `side` and is deleted with it. `vert` is kept as a reference and must
// outlive the page.
TPasProveEksport::TPasProveEksport(QWidget* side, TPasSidevert& vert)
    : QObject(side), m_side(side), m_vert(vert) {
    lblEksportGruppeType = lagEtikett(side, "lblEksportGruppeType");
    cbEksportGruppeType = navngi(new QComboBox(side), "cbEksportGruppeType");
    lblEksportGruppe = lagEtikett(side, "lblEksportGruppe");
    cbEksportGruppe = navngi(new QComboBox(side), "cbEksportGruppe");
    btnEksportStart = lagKnapp(side, "btnEksportStart");
    btnPAS_OppdaterStatus = lagKnapp(side, "btnPAS_OppdaterStatus");
    memEksportStatus = LagPasStatusboks(side, "memEksportStatus");
    QVBoxLayout* lay = LagPasEksportside(
        side, lagEtikett(side, "lblEksportTittel"),
        {{lblEksportGruppeType, cbEksportGruppeType}, {lblEksportGruppe, cbEksportGruppe}},
        btnEksportStart, btnPAS_OppdaterStatus, memEksportStatus);

    // The panel is placed in the layout made above, so it comes after it; the check box then joins
    // the panel's own row of buttons.
    diagnostikk = new TPasDiagnostikk(side, lay, vert);
    chkTestmiljo = navngi(new QCheckBox(diagnostikk->pnlStatusORV), "chkTestmiljo");
    diagnostikk->knapper->addWidget(chkTestmiljo);
    diagnostikk->knapper->addStretch();
    // Applied once the named widgets exist, since the table's keys are the object names given
    // above.
    kTekster.apply(side, Malform::Bokmal);

    // activated comes only from the user's choice, not from setCurrentIndex, so Forbered has to
    // fill the group list itself after filling the types.
    connect(cbEksportGruppeType, &QComboBox::activated, this, [this] { OppdaterCbGruppe(); });
    connect(btnEksportStart, &QPushButton::clicked, this, [this] { btnEksportStartClick(); });
    connect(btnPAS_OppdaterStatus, &QPushButton::clicked, this,
            [this] { btnPAS_OppdaterStatusClick(); });
    // The result of the logon is not used here; what happened is read from the log.
    connect(diagnostikk->btnLogonPAS2, &QPushButton::clicked, this, [this] {
        m_vert.Klient().LogonPAS2OK();
        diagnostikk->VisLogg();
    });
    connect(diagnostikk->btnLagXmlTest, &QPushButton::clicked, this,
            [this] { btnLagXmlTestClick(); });
    connect(diagnostikk->btnHentPamelding, &QPushButton::clicked, this,
            [this] { btnHentPamelding(); });
    // Every click puts the test environment in force until the program ends.
    connect(chkTestmiljo, &QCheckBox::clicked, this, [this] { m_vert.Klient().BrukTestmiljo(); });
}

// The order matters: the groups are looked up by the type the first call selects. Both lists start
// over at their first entry each time.
void TPasProveEksport::Forbered() {
    OppdaterCbGruppetype();
    OppdaterCbGruppe();
}

void TPasProveEksport::OppdaterCbGruppetype() {
    cbEksportGruppeType->clear();
    if (DM_Skjema)
        cbEksportGruppeType->addItems(
            ProveTesttyper(DM_Skjema->dbData, BrukerTilgang.SkoleId, AktivtSkoleAr));
    // Without any types the index is -1, and OppdaterCbGruppe then offers only "<Alle>".
    cbEksportGruppeType->setCurrentIndex(cbEksportGruppeType->count() > 0 ? 0 : -1);
}

// The group's id is stored as item data beside its name, so groups with equal names are still told
// apart.
void TPasProveEksport::OppdaterCbGruppe() {
    cbEksportGruppe->clear();
    cbEksportGruppe->addItem(kAlle, 0);
    if (DM_Skjema && cbEksportGruppeType->currentIndex() >= 0)
        for (const auto& [id, navn] :
             ProveGrupperAvType(DM_Skjema->dbData, BrukerTilgang.SkoleId, AktivtSkoleAr,
                                cbEksportGruppeType->currentText()))
            cbEksportGruppe->addItem(navn, id);
    cbEksportGruppe->setCurrentIndex(0);
}

// Built anew for each action, so that a change of user, school or year is picked up.
PasKontekst TPasProveEksport::kontekst() {
    return PasKontekstForBruker(m_vert.Klient(), m_vert.OrgNr());
}

ProveValg TPasProveEksport::valg() const {
    return {cbEksportGruppeType->currentText(), cbEksportGruppe->currentData().toInt()};
}

void TPasProveEksport::btnEksportStartClick() {
    QStringList status;
    const std::optional<QString> referanse = EksporterProver(kontekst(), valg(), status);
    VisPasStatus(memEksportStatus, status);
    // Without a reference the field keeps its earlier value, and the status of the previous
    // registration can still be fetched.
    if (referanse)
        diagnostikk->txtGuid->setText(*referanse);
    diagnostikk->VisLogg();
}

void TPasProveEksport::btnPAS_OppdaterStatusClick() {
    QStringList status;
    // Shown while the list is still empty, so that lines from an earlier run do not stand during
    // the request.
    VisPasStatus(memEksportStatus, status);
    const std::optional<ProveStatusRapport> rapport =
        HentProveStatus(kontekst(), diagnostikk->txtGuid->text(), status);
    VisPasStatus(memEksportStatus, status);
    diagnostikk->VisLogg();
    if (!rapport)
        return;
    // The member lives as long as the page, whereas the local optional ends with this method.
    m_rapport = *rapport;
    TProveStatusRapport(m_rapport).Vis(m_vert.Vindu());
}

// Uses the same choice and context as the export, but puts the document in the log as text for
// inspection.
void TPasProveEksport::btnLagXmlTestClick() {
    const PasKontekst k = kontekst();
    m_vert.Klient().leggTilLogg(QString::fromUtf8(LagProvePamelding(k, LesProveUtvalg(k, valg()))));
    diagnostikk->VisLogg();
}

// The reference may come from an export or have been typed into the field.
void TPasProveEksport::btnHentPamelding() {
    m_vert.Klient().HentPamelding(diagnostikk->txtGuid->text());
    diagnostikk->VisLogg();
}
