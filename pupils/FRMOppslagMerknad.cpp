#include "pupils/FRMOppslagMerknad.h"

#include "core/shared/DMSkjema.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "pupils/Oppslagsliste.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Bokmål only.
const CaptionTable kTekster{
    {"FRM_OppslagMerknad", "Oppslag av merknad", "Oppslag av merknad"},
    {"btnOk", "Ok", "Ok"},
    {"btnAvbryt", "Avbryt", "Avbryt"},
};

} // namespace

QPointer<TFRM_OppslagMerknad> FRM_OppslagMerknad;

TFRM_OppslagMerknad::TFRM_OppslagMerknad(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FRM_OppslagMerknad"));
    byggSkjema();
    SettSprak(Malform::Bokmal);
}

void TFRM_OppslagMerknad::byggSkjema() {
    dbgOppslagMerknad = new GridView(this);
    dbgOppslagMerknad->setObjectName(QStringLiteral("dbgOppslagMerknad"));
    // The data module's list, in whatever state it is: its current row is the one shown.
    dbgOppslagMerknad->setDataset(&DM_Skjema->sqlMerknad);
    dbgOppslagMerknad->setColumns({{QStringLiteral("Kode"), QStringLiteral("Kode")},
                                   {QStringLiteral("MerknadBM"), QStringLiteral("Merknad")}});
    SettOppslagsliste(dbgOppslagMerknad);
    dbgOppslagMerknad->setMultiSelect(true);
    dbgOppslagMerknad->setEmptyText(QStringLiteral("ingen merknader definert"));
    btnOk = lagKnapp(this, "btnOk");
    btnOk->setDefault(true);
    btnAvbryt = lagKnapp(this, "btnAvbryt");
    connect(btnOk, &QPushButton::clicked, this, &TFRM_OppslagMerknad::btnOkClick);
    connect(btnAvbryt, &QPushButton::clicked, this, &TFRM_OppslagMerknad::btnAvbrytClick);

    auto* knapper = knapperTilHoyre({btnOk, btnAvbryt});
    auto* oppsett = new QVBoxLayout(this);
    oppsett->addWidget(dbgOppslagMerknad);
    oppsett->addLayout(knapper);
    resize(600, 400);
}

int TFRM_OppslagMerknad::Vis() {
    TFRM_OppslagMerknad* liste = nullptr;
    {
        const BusyCursor opptatt;
        liste = &Oppslagsskjema(FRM_OppslagMerknad);
    }
    return Dialogs::execModal(*liste);
}

std::optional<int> TFRM_OppslagMerknad::Velg() {
    const int id = Vis();
    return id > 0 ? std::optional<int>(id) : std::nullopt;
}

void TFRM_OppslagMerknad::btnOkClick() {
    const Dataset& merknader = DM_Skjema->sqlMerknad;
    // Several rows may be highlighted; only the focused one counts.
    done(merknader.isEmpty() ? -1 : merknader.asInt(QStringLiteral("Id")));
}

void TFRM_OppslagMerknad::btnAvbrytClick() {
    done(-1);
}

void TFRM_OppslagMerknad::reject() {
    btnAvbrytClick();
}

void TFRM_OppslagMerknad::SettSprak(Malform malform) {
    kTekster.apply(this, malform);
}
