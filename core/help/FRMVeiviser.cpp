#include "core/help/FRMVeiviser.h"

#include "core/help/Hjelp.h"
#include "core/shared/FRMMelding.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Bokmål only.
const CaptionTable kTekster{
    {"FRM_Veiviser", "Fjernhjelp for Orv Skole", "Fjernhjelp for Orv Skole"},
    {"lblTekst",
     "Med fjernhjelp kan brukerstøtten se skjermen din og hjelpe deg mens du arbeider.\n\n"
     "Klikk «Åpne fjernhjelp» for å åpne siden for fjernhjelp i nettleseren, og følg "
     "veiledningen der. Du bestemmer selv når forbindelsen skal avsluttes.",
     "Med fjernhjelp kan brukerstøtten se skjermen din og hjelpe deg mens du arbeider.\n\n"
     "Klikk «Åpne fjernhjelp» for å åpne siden for fjernhjelp i nettleseren, og følg "
     "veiledningen der. Du bestemmer selv når forbindelsen skal avsluttes."},
    {"btnAapne", "Åpne fjernhjelp", "Åpne fjernhjelp"},
    {"btnLukk", "Lukk", "Lukk"},
};

} // namespace

TFRM_Veiviser::TFRM_Veiviser(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_Veiviser"));
    setWindowFlags(windowFlags() | Qt::Tool);
    resize(520, 298);
    auto* lay = new QVBoxLayout(this);
    auto* tekst = lagEtikett(this, "lblTekst");
    tekst->setWordWrap(true);
    lblAdresse = lagEtikett(this, "lblAdresse");
    lblAdresse->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnAapne = lagKnapp(this, "btnAapne");
    btnAapne->setDefault(true);
    btnLukk = lagKnapp(this, "btnLukk");
    lay->addWidget(tekst);
    lay->addWidget(lblAdresse);
    lay->addStretch(1);
    lay->addLayout(knapperTilHoyre({btnAapne, btnLukk}));
    connect(btnAapne, &QPushButton::clicked, this, &TFRM_Veiviser::aapne);
    connect(btnLukk, &QPushButton::clicked, this, &QDialog::reject);
    SettSprak(Malform::Bokmal);
}

void TFRM_Veiviser::SettSprak(Malform malform) {
    kTekster.apply(this, malform);
}

void TFRM_Veiviser::SettAdresse(const QUrl& adresse) {
    m_adresse = adresse;
    lblAdresse->setText(adresse.toDisplayString());
}

void TFRM_Veiviser::aapne() {
    if (Hjelp::AapneNettadresse(m_adresse)) {
        accept();
        return;
    }
    VisMeldingBoks(QStringLiteral("Fikk ikke åpnet nettleseren. Åpne adressen ") +
                       m_adresse.toDisplayString() + QStringLiteral(" selv."),
                   windowTitle(), mbAdvarsel);
}

namespace Hjelp {

QUrl FjernhjelpAdresse() {
    return InnstiltAdresse(QStringLiteral("Hjelp"), QStringLiteral("Fjernhjelp"),
                           QStringLiteral("https://www.orvskole.no/fjernhjelp/"));
}

void VisFjernhjelpVeiviser(QWidget* eier) {
    static QPointer<TFRM_Veiviser> vindu;
    if (!vindu)
        vindu = new TFRM_Veiviser(eier);
    vindu->SettAdresse(FjernhjelpAdresse());
    Dialogs::execModal(*vindu);
}

} // namespace Hjelp
