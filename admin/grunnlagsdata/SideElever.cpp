#include "admin/grunnlagsdata/SideElever.h"

#include "admin/grunnlagsdata/Felles.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UProgKode1.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

const CaptionTable kTekster{
    {"pnlSideElever", " Elever", " Elevar"},
    {"lblEleverKontaktLerer", "Kontaktlærer:", "Kontaktlærar:"},
    {"DBG_ElevArView.Etternavn", "Etternavn", "Etternamn"},
    {"DBG_ElevArView.Fornavn", "Fornavn", "Fornamn"},
    {"mnuMultiSelect", "Markere flere samtidig", "Markere fleire samtidig"},
};

} // namespace

TSideElever::TSideElever(TFRM_Grunnlagsdata& ramme) : TGrunnlagSide(ramme, "SideElever", 0) {
    memElever.setDatabase(DM_Skjema ? &DM_Skjema->dbData : nullptr);
    pnlSideElever = overskrift(this, "pnlSideElever", QStringLiteral(" Elever"));
    auto* filter = lag<QWidget>(this, "pnlEleverFilter");
    lblEleverKontaktLerer =
        etikett(filter, "lblEleverKontaktLerer", QStringLiteral("Kontaktlærer:"));
    CB_EleverKontaktLerer = lag<QComboBox>(filter, "CB_EleverKontaktLerer");
    QHBoxLayout* lf = vannrett(filter);
    lf->addWidget(lblEleverKontaktLerer);
    lf->addWidget(CB_EleverKontaktLerer, 1);
    lf->addWidget(knapp(filter, "K_Ny_Elev", QStringLiteral("Ny")));
    lf->addWidget(knapp(filter, "K_Slett_Elev", QStringLiteral("Slett")));

    GridColumn kl = kolonne("KontaktLerer", QStringLiteral("KL"));
    kl.readOnly = true;
    kl.focusable = false;
    GridColumn plass = kolonne("SFOPlasstørrelse", QStringLiteral("Plass"));
    plass.visible = false;
    DBG_ElevArView = tabell(this, "DBG_ElevArView", &memElever,
                            {skjult("Id"), skjult("KlasseId"), kolonne("Nr", QString()),
                             kolonne("Etternavn", QStringLiteral("Etternavn")),
                             kolonne("Fornavn", QStringLiteral("Fornavn")), kl, plass},
                            2);
    SettNorskSortering(DBG_ElevArView);
    auto* popElever = lag<QMenu>(DBG_ElevArView, "popElever");
    mnuFlyttTilKlasse = valg(popElever, "mnuFlyttTilKlasse", QStringLiteral("Flytt til klasse .."));
    mnuKnyttTilKontaktLerer =
        valg(popElever, "mnuKnyttTilKontaktLerer", QStringLiteral("Knytt til kontaktlærer .."));
    mnuMultiSelect = valg(popElever, "mnuMultiSelect", QStringLiteral("Markere flere samtidig"));
    DBG_ElevArView->setPopupMenu(popElever);

    QVBoxLayout* l = lodrett(this);
    l->addWidget(pnlSideElever);
    l->addWidget(filter);
    l->addWidget(DBG_ElevArView, 1);
}

void TSideElever::SettLesemodus(bool skrivebeskyttet) {
    memElever.setReadOnly(skrivebeskyttet);
}

void TSideElever::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

// Kindergartens and after-school care have children in departments, with a place size and
// without contact teachers.
void TSideElever::SettSkoletype(bool barn, bool) {
    pnlSideElever->setText(barn ? QStringLiteral(" Barn") : QStringLiteral(" Elever"));
    lblEleverKontaktLerer->setVisible(!barn);
    CB_EleverKontaktLerer->setVisible(!barn);
    DBG_ElevArView->setColumnVisible(QStringLiteral("KontaktLerer"), !barn);
    DBG_ElevArView->setColumnVisible(QStringLiteral("SFOPlasstørrelse"), barn);
    mnuFlyttTilKlasse->setText(barn ? QStringLiteral("Flytt til avdeling ..")
                                    : QStringLiteral("Flytt til klasse .."));
    mnuKnyttTilKontaktLerer->setVisible(!barn);
}
