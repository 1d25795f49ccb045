#include "pupils/PasDiagnostikk.h"

#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "pupils/PasKlient.h"
#include "pupils/PasSide.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The panel belongs to forms whose captions are in Bokmål only.
const CaptionTable kTekster{
    {"chkStatusORV", "Vis full logg (kun ORV)", "Vis full logg (kun ORV)"},
    {"btnLogonPAS2", "Logon", "Logon"},
    {"btnLagXmlTest", "LagXMLtest", "LagXMLtest"},
    {"btnSendData", "Send data", "Send data"},
    {"btnHentPamelding", "Hent status", "Hent status"},
};

const CaptionTable kLoggkode{
    {"dlgLoggkode", "Logg - kun tilgang for ORV", "Logg - berre tilgang for ORV"},
};

// The access code as typed into the input box (its characters shown as "*"); empty when the
// box was cancelled.
QString lesTilgangskode(QWidget* side) {
    QInputDialog boks(side);
    boks.setObjectName(QStringLiteral("dlgLoggkode"));
    brukTekster(&boks, kLoggkode, Malform::Bokmal);
    boks.setLabelText(QStringLiteral("Vennligst skriv inn systempassord fra ORV:"));
    boks.setTextEchoMode(QLineEdit::Password);
    boks.setTextValue(QString());
    if (Dialogs::execModal(boks) != QDialog::Accepted)
        return {};
    return boks.textValue();
}

} // namespace

TPasDiagnostikk::TPasDiagnostikk(QWidget* side, QVBoxLayout* lay, TPasSidevert& vert)
    : QObject(side), m_side(side), m_vert(vert) {
    chkStatusORV = navngi(new QCheckBox(side), "chkStatusORV");
    pnlStatusORV = navngi(new QWidget(side), "pnlStatusORV");
    pnlStatusORV->setVisible(false);
    auto* panel = new QVBoxLayout(pnlStatusORV);
    panel->setContentsMargins(0, 0, 0, 0);
    knapper = new QHBoxLayout;
    btnLogonPAS2 = lagKnapp(pnlStatusORV, "btnLogonPAS2");
    btnLagXmlTest = lagKnapp(pnlStatusORV, "btnLagXmlTest");
    btnSendData = lagKnapp(pnlStatusORV, "btnSendData");
    for (QPushButton* b : {btnLogonPAS2, btnLagXmlTest, btnSendData})
        knapper->addWidget(b);
    auto* referanse = new QHBoxLayout;
    txtGuid = navngi(new QLineEdit(pnlStatusORV), "txtGuid");
    btnHentPamelding = lagKnapp(pnlStatusORV, "btnHentPamelding");
    referanse->addWidget(txtGuid, 1);
    referanse->addWidget(btnHentPamelding);
    memoKlientlogg = navngi(new QPlainTextEdit(pnlStatusORV), "memoKlientlogg");
    memoKlientlogg->setReadOnly(true);
    panel->addLayout(knapper);
    panel->addLayout(referanse);
    panel->addWidget(memoKlientlogg, 1);
    lay->addWidget(chkStatusORV);
    lay->addWidget(pnlStatusORV, 1);
    kTekster.apply(side, Malform::Bokmal);
    connect(chkStatusORV, &QCheckBox::clicked, this, &TPasDiagnostikk::chkStatusORVClick);
}

void TPasDiagnostikk::VisLogg() {
    memoKlientlogg->setPlainText(m_vert.Klient().logg().join(u'\n'));
}

void TPasDiagnostikk::chkStatusORVClick(bool avkrysset) {
    if (avkrysset && !PasLoggkodeRiktig(lesTilgangskode(m_side)))
        chkStatusORV->setChecked(false);
    pnlStatusORV->setVisible(chkStatusORV->isChecked());
    if (pnlStatusORV->isVisible())
        VisLogg();
}
