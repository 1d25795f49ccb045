#include "admin/grunnlagsdata/SideSkole.h"

#include "admin/grunnlagsdata/Felles.h"
#include "core/shared/DMSkjema.h"
#include "platform/data/DataWidgets.h"
#include "platform/ui/CaptionTable.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

const CaptionTable kTekster{
    {"lblKommuneNavn", "Navn:", "Namn:"},
    {"lblKommKortnavn", "Kommune kortnavn:", "Kommune kortnamn:"},
    {"lblRektor", "Rektor/leder:", "Rektor/leiar:"},
    {"lblSkoletype", "Type enhet:", "Type eining:"},
};

} // namespace

TSideSkole::TSideSkole(TFRM_Grunnlagsdata& ramme) : TGrunnlagSide(ramme, "SideSkolenGenerelt", 17) {
    auto* felt = lag<QWidget>(this, "pnlSkoleFelt");
    lblRektor = etikett(felt, "lblRektor", QStringLiteral("Rektor/leder:"));
    lblSkoletype = etikett(felt, "lblSkoletype", QStringLiteral("Type enhet:"));
    CB_Skoletype = lag<DbComboBox>(felt, "CB_Skoletype");
    if (DM_Skjema) {
        CB_Skoletype->bind(&DM_Skjema->TSkole, QStringLiteral("SkoleType"));
        CB_Skoletype->fillFrom(DM_Skjema->sqlSkoleType, QStringLiteral("Kode"),
                               QStringLiteral("NavnBM"));
    }
    auto* g = new QGridLayout(felt);
    g->addWidget(etikett(felt, "lblKommuneNavn", QStringLiteral("Navn:")), 0, 0);
    g->addWidget(etikett(felt, "lblKommKortnavn", QStringLiteral("Kommune kortnavn:")), 1, 0);
    g->addWidget(lblRektor, 2, 0);
    g->addWidget(lblSkoletype, 3, 0);
    g->addWidget(CB_Skoletype, 3, 1);
    g->setColumnStretch(1, 1);
    QVBoxLayout* l = lodrett(this);
    l->addWidget(felt);
    l->addStretch();
}

void TSideSkole::Vis() {
    if (DM_Skjema)
        DM_Skjema->TSkole.refresh();
}

void TSideSkole::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
    byttListeFelt(CB_Skoletype, DM_Skjema ? &DM_Skjema->sqlSkoleType : nullptr, malform, "NavnBM",
                  "NavnNN");
}
