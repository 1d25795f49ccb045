#include "admin/oppsett/SideOppsett.h"

#include "admin/grunnlagsdata/Felles.h"
#include "admin/oppsett/EndreSeksjon.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

// The current school's row of the data module, re-read so that a save starts from what is
// stored now.
Dataset* skolerad() {
    if (!DM_Skjema || !DM_Skjema->TSkole.isOpen())
        return nullptr;
    DM_Skjema->TSkole.refresh();
    return DM_Skjema->TSkole.isEmpty() ? nullptr : &DM_Skjema->TSkole;
}

// Writes the school row's fields in one post; a refused value writes none of them.
void lagreSkole(const std::function<void(Dataset&)>& sett) {
    Dataset* skole = skolerad();
    if (!skole)
        return;
    skole->edit();
    try {
        sett(*skole);
        skole->post();
    } catch (...) {
        skole->cancel();
        throw;
    }
}

QString sorteringInfo(Malform m) {
    return iMalform(m,
                    "Sett hake her hvis du ønsker at \"aa\"\nskal sorteres som \"å\" på "
                    "skjermen.",
                    "Sett hake her dersom du ønskjer at \"aa\"\nskal sorterast som \"å\" på "
                    "skjermen.");
}

} // namespace

TSideOppsett::TSideOppsett(QWidget* eier)
    : TOppsettSide(eier, "SideOppsett", "pnlTittelOppsett",
                   QStringLiteral(" Oppsett av programmet")) {
    // Sections whose own settings are not built yet keep their place.
    for (const char* tittel : {" Start program med", " Låse protokoll"}) {
        auto* ikke = overskrift(this, "pnlIkkeFerdig",
                                QString::fromUtf8(tittel) + QStringLiteral(" - ikke ferdig"));
        innhold()->addWidget(ikke);
    }

    pnlSortering = new TEndreSeksjon(this, "pnlSortering", "K_EndreSortering",
                                     QStringLiteral(" Sortering på skjermen"));
    pnlSortering->settLagresVedForlat(true);
    chkNorskSortering = lag<QCheckBox>(pnlSortering->innhold(), "chkNorskSortering");
    chkNorskSortering->setText(QStringLiteral("Sorter aa som å:"));
    chkNorskSortering->setLayoutDirection(Qt::RightToLeft);
    lblSorteringInfo =
        etikett(pnlSortering->innhold(), "lblSorteringInfo", sorteringInfo(Malform::Bokmal));
    auto* ls = vannrett(pnlSortering->innhold());
    ls->addWidget(chkNorskSortering);
    ls->addWidget(lblSorteringInfo, 1);
    pnlSortering->leggTil(chkNorskSortering);
    pnlSortering->settLagring([this] { lagreSortering(); });
    innhold()->addWidget(pnlSortering);

    pnlAvslutting = new TEndreSeksjon(this, "pnlAvslutting", "K_EndreAvslutting",
                                      QStringLiteral(" Automatisk avslutting"));
    chkAktiver = lag<QCheckBox>(pnlAvslutting->innhold(), "chkAktiver");
    chkAktiver->setText(QStringLiteral("Aktiver funksjonalitet"));
    edInaktivMinutt = lag<QLineEdit>(pnlAvslutting->innhold(), "edInaktivMinutt");
    edInaktivMinutt->setText(QStringLiteral("30"));
    auto* la = vannrett(pnlAvslutting->innhold());
    la->addWidget(chkAktiver);
    la->addWidget(edInaktivMinutt);
    la->addWidget(etikett(pnlAvslutting->innhold(), "lblMin", QStringLiteral("min")));
    la->addWidget(etikett(pnlAvslutting->innhold(), "lblAvsluttingInfo",
                          QStringLiteral("Hak av hvis du ønsker at Orv Skole skal avsluttes "
                                         "automatisk etter X antall minutter inaktivitet.")),
                  1);
    pnlAvslutting->leggTil(chkAktiver);
    pnlAvslutting->leggTil(edInaktivMinutt);
    pnlAvslutting->settLagring([this] { lagreAvslutting(); });
    innhold()->addWidget(pnlAvslutting);

    for (const char* tittel : {" Låse enkeltkarakterer", " Standard rapportgruppe"})
        innhold()->addWidget(overskrift(
            this, "pnlIkkeFerdig", QString::fromUtf8(tittel) + QStringLiteral(" - ikke ferdig")));
    innhold()->addStretch(1);
}

QList<TEndreSeksjon*> TSideOppsett::seksjoner() const {
    return {pnlSortering, pnlAvslutting};
}

void TSideOppsett::SettSprak(Malform malform) {
    lblSorteringInfo->setText(sorteringInfo(malform));
}

void TSideOppsett::Last() {
    SettSortering();
    SettAvslutting();
}

void TSideOppsett::SettSortering() {
    if (const Dataset* skole = skolerad())
        chkNorskSortering->setChecked(skole->asBool(QStringLiteral("NorskSortering")));
}

void TSideOppsett::SettAvslutting() {
    const Dataset* skole = skolerad();
    if (!skole)
        return;
    chkAktiver->setChecked(skole->asBool(QStringLiteral("Inaktiv")));
    edInaktivMinutt->setText(skole->text(QStringLiteral("InaktivMinutt")));
}

void TSideOppsett::lagreSortering() {
    const bool norsk = chkNorskSortering->isChecked();
    lagreSkole([norsk](Dataset& s) { s.setValue(QStringLiteral("NorskSortering"), norsk); });
    SorterNorsk = norsk;
}

// A minutes value that is not a whole number is refused with the conversion's message and
// nothing of the section is written.
void TSideOppsett::lagreAvslutting() {
    const QString minutter = edInaktivMinutt->text().trimmed();
    const bool aktiv = chkAktiver->isChecked();
    lagreSkole([&](Dataset& s) {
        s.setText(QStringLiteral("InaktivMinutt"), minutter);
        s.setValue(QStringLiteral("Inaktiv"), aktiv);
    });
}
