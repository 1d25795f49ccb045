#include "core/help/FRMVeiviser.h"

#include "core/shared/FRMMelding.h"
#include "core/help/Hjelp.h"
#include "platform/ui/Dialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

TFRM_Veiviser::TFRM_Veiviser(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_Veiviser"));
    setWindowFlags(windowFlags() | Qt::Tool);
    setWindowTitle(QStringLiteral("Fjernhjelp for Orv Skole"));
    resize(520, 298);
    auto* lay = new QVBoxLayout(this);
    auto* tekst = new QLabel(
        QStringLiteral("Med fjernhjelp kan brukerstøtten se skjermen din og hjelpe deg mens du "
                       "arbeider.\n\nKlikk «Åpne fjernhjelp» for å åpne siden for fjernhjelp i "
                       "nettleseren, og følg veiledningen der. Du bestemmer selv når "
                       "forbindelsen skal avsluttes."),
        this);
    tekst->setWordWrap(true);
    lblAdresse = new QLabel(this);
    lblAdresse->setObjectName(QStringLiteral("lblAdresse"));
    lblAdresse->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnAapne = new QPushButton(QStringLiteral("Åpne fjernhjelp"), this);
    btnAapne->setObjectName(QStringLiteral("btnAapne"));
    btnAapne->setDefault(true);
    btnLukk = new QPushButton(QStringLiteral("Lukk"), this);
    btnLukk->setObjectName(QStringLiteral("btnLukk"));
    auto* knapper = new QHBoxLayout;
    knapper->addStretch(1);
    knapper->addWidget(btnAapne);
    knapper->addWidget(btnLukk);
    lay->addWidget(tekst);
    lay->addWidget(lblAdresse);
    lay->addStretch(1);
    lay->addLayout(knapper);
    connect(btnAapne, &QPushButton::clicked, this, &TFRM_Veiviser::aapne);
    connect(btnLukk, &QPushButton::clicked, this, &QDialog::reject);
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
                   windowTitle(), 48);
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
