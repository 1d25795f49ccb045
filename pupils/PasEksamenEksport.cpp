#include "pupils/PasEksamenEksport.h"

#include "core/shared/UDataDef.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"
#include "pupils/EksamenEksport.h"
#include "pupils/PasDiagnostikk.h"
#include "pupils/PasKlient.h"
#include "pupils/PasSideFelles.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The exams form keeps its captions in Bokmål.
const CaptionTable kTekster{
    {"lblEksportTittel", "Eksport til PAS2", "Eksport til PAS2"},
    {"lblGruppeTypeEksport", "1. Velg prøvetype:", "1. Velg prøvetype:"},
    {"btnEksportStart", "2. Start eksport", "2. Start eksport"},
    {"btnPAS_OppdaterStatus", "3. Oppdater påmeldingstatus", "3. Oppdater påmeldingstatus"},
    {"btnFullRapport", "full rapport", "full rapport"},
    {"btnResultat", "Resultat", "Resultat"},
};

} // namespace

TPasEksamenEksport::TPasEksamenEksport(QWidget* side, TPasSidevert& vert)
    : QObject(side), m_vert(vert) {
    lblGruppeTypeEksport = lagEtikett(side, "lblGruppeTypeEksport");
    cboGruppeTypeEksport = navngi(new QComboBox(side), "cboGruppeTypeEksport");
    cboGruppeTypeEksport->addItem(QStringLiteral("Eksamen grunnskole"));
    cboGruppeTypeEksport->setCurrentIndex(0);
    btnEksportStart = lagKnapp(side, "btnEksportStart");
    btnPAS_OppdaterStatus = lagKnapp(side, "btnPAS_OppdaterStatus");
    memEksportStatus = LagPasStatusboks(side, "memEksportStatus");
    QVBoxLayout* lay = LagPasEksportside(side, lagEtikett(side, "lblEksportTittel"),
                                         {{lblGruppeTypeEksport, cboGruppeTypeEksport}},
                                         btnEksportStart, btnPAS_OppdaterStatus, memEksportStatus);

    diagnostikk = new TPasDiagnostikk(side, lay, vert);
    btnFullRapport = lagKnapp(diagnostikk->pnlStatusORV, "btnFullRapport");
    btnResultat = lagKnapp(diagnostikk->pnlStatusORV, "btnResultat");
    txtURL = navngi(new QLineEdit(diagnostikk->pnlStatusORV), "txtURL");
    diagnostikk->knapper->addWidget(btnFullRapport);
    diagnostikk->knapper->addWidget(btnResultat);
    diagnostikk->knapper->addWidget(txtURL, 1);
    kTekster.apply(side, Malform::Bokmal);

    connect(btnEksportStart, &QPushButton::clicked, this, [this] { btnEksportStartClick(); });
    connect(btnPAS_OppdaterStatus, &QPushButton::clicked, this,
            [this] { btnPAS_OppdaterStatusClick(); });
    koblePanel();
}

void TPasEksamenEksport::koblePanel() {
    PasKlient& klient = m_vert.Klient();
    const auto medLogg = [this](const std::function<void()>& arbeid) {
        return [this, arbeid] {
            arbeid();
            diagnostikk->VisLogg();
        };
    };
    connect(diagnostikk->btnLogonPAS2, &QPushButton::clicked, this,
            medLogg([this] { btnLogonPAS2Click(); }));
    connect(diagnostikk->btnLagXmlTest, &QPushButton::clicked, this,
            medLogg([this] { btnLagXmlTestClick(); }));
    connect(diagnostikk->btnSendData, &QPushButton::clicked, this, [this] { btnSendDataClick(); });
    connect(diagnostikk->btnHentPamelding, &QPushButton::clicked, this, medLogg([this, &klient] {
                klient.HentKandidatpamelding(diagnostikk->txtGuid->text());
            }));
    connect(btnFullRapport, &QPushButton::clicked, this,
            medLogg([this, &klient] { klient.HentPameldte(m_vert.OrgNr(), AktivtSkoleAr); }));
    connect(btnResultat, &QPushButton::clicked, this,
            medLogg([this, &klient] { klient.HentResultat(txtURL->text()); }));
}

PasKontekst TPasEksamenEksport::kontekst() {
    return PasKontekstForBruker(m_vert.Klient(), m_vert.OrgNr());
}

void TPasEksamenEksport::btnEksportStartClick() {
    QStringList status;
    EksporterEksamen(kontekst(), status);
    VisPasStatus(memEksportStatus, status);
    diagnostikk->VisLogg();
}

void TPasEksamenEksport::btnPAS_OppdaterStatusClick() {
    QStringList status;
    VisPasStatus(memEksportStatus, status);
    OppdaterEksamenStatus(kontekst(), status);
    VisPasStatus(memEksportStatus, status);
    diagnostikk->VisLogg();
}

void TPasEksamenEksport::btnLogonPAS2Click() {
    QString utfall;
    m_vert.Klient().LogonPAS2OauthOK(&utfall);
    if (!utfall.isEmpty())
        memEksportStatus->appendPlainText(utfall);
}

void TPasEksamenEksport::btnSendDataClick() {
    QStringList status;
    SjekkEksamenEksport(kontekst(), status);
    VisPasStatus(memEksportStatus, status);
}

void TPasEksamenEksport::btnLagXmlTestClick() {
    const PasKontekst k = kontekst();
    m_vert.Klient().leggTilLogg(QString::fromUtf8(LagEksamenPamelding(k, LesEksamenUtvalg(k))));
}
