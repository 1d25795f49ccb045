#include "pupils/FRMOppslagMerknad.h"

#include "core/shared/DMSkjema.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/Dialogs.h"
#include "pupils/Oppslagsliste.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFRM_OppslagMerknad> FRM_OppslagMerknad;

TFRM_OppslagMerknad::TFRM_OppslagMerknad(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("FRM_OppslagMerknad"));
    setWindowTitle(QStringLiteral("Oppslag av merknad"));
    byggSkjema();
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
    btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    connect(btnOk, &QPushButton::clicked, this, &TFRM_OppslagMerknad::btnOkClick);
    connect(btnAvbryt, &QPushButton::clicked, this, &TFRM_OppslagMerknad::btnAvbrytClick);

    auto* knapper = new QHBoxLayout;
    knapper->addStretch();
    knapper->addWidget(btnOk);
    knapper->addWidget(btnAvbryt);
    auto* oppsett = new QVBoxLayout(this);
    oppsett->addWidget(dbgOppslagMerknad);
    oppsett->addLayout(knapper);
    resize(600, 400);
}

int TFRM_OppslagMerknad::Vis() {
    {
        const BusyCursor opptatt;
        if (!FRM_OppslagMerknad)
            FRM_OppslagMerknad = new TFRM_OppslagMerknad(OppslagEier());
    }
    return Dialogs::execModal(*FRM_OppslagMerknad);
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
