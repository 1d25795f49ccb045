#include "admin/grunnlagsdata/SideRom.h"

#include "admin/FRMGrunnlagsdata.h"
#include "admin/grunnlagsdata/Felles.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

const CaptionTable kTekster{
    {"pnlRom", " Romoversikt", " Romoversikt"},
    {"K_Ny_Rom", "Ny", "Ny"},
    {"K_Slett_Rom", "Slett", "Slett"},
    {"DBG_RomView.Kode", "Kode", "Kode"},
    {"DBG_RomView.Navn", "Navn", "Namn"},
    {"DBG_RomView.DBG_RomIkkeBruk", "Ikke i bruk", "Ikkje i bruk"},
    {"lblRomMerknad", "Merknad på rom:", "Merknad på rom:"},
};

} // namespace

TSideRom::TSideRom(TFRM_Grunnlagsdata& ramme) : TGrunnlagSide(ramme, "SideRom", 24) {
    sqlRom.setDatabase(DM_Skjema ? &DM_Skjema->dbData : nullptr);
    sqlRom.setAfterInsert([](Dataset& ds) {
        ds.setValue(QStringLiteral("Kode"), QStringLiteral(""));
        ds.setValue(QStringLiteral("Navn"), QStringLiteral(""));
        ds.setValue(QStringLiteral("IkkeBruk"), false);
        ds.setValue(QStringLiteral("SkoleId"), BrukerTilgang.SkoleId);
    });
    K_Ny_Rom = lagKnapp(this, "K_Ny_Rom", true);
    K_Slett_Rom = lagKnapp(this, "K_Slett_Rom", true);
    GridColumn ikkeBruk = kolonne("IkkeBruk");
    ikkeBruk.name = QStringLiteral("DBG_RomIkkeBruk");
    DBG_RomView =
        lagTabell(this, "DBG_RomView", &sqlRom, {kolonne("Kode"), kolonne("Navn"), ikkeBruk}, 104);
    SettNorskSortering(DBG_RomView);
    lblAntallRom = lagEtikett(this, "lblAntallRom");
    settAntallRom();
    auto* merknad = lag<DbMemo>(this, "dmemRomMerknad");
    merknad->bind(&sqlRom, QStringLiteral("Merknad"));
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(lagOverskrift(this, "pnlRom"), 1);
    knapper->addWidget(K_Ny_Rom);
    knapper->addWidget(K_Slett_Rom);
    knapper->addWidget(lblAntallRom);
    QVBoxLayout* l = lodrett(this);
    l->addLayout(knapper);
    l->addWidget(DBG_RomView, 1);
    l->addWidget(lagEtikett(this, "lblRomMerknad"));
    l->addWidget(merknad);

    connect(K_Ny_Rom, &QPushButton::clicked, this, [this] { trygt([this] { K_Ny_RomClick(); }); });
    connect(K_Slett_Rom, &QPushButton::clicked, this,
            [this] { trygt([this] { K_Slett_RomClick(); }); });
    ramme.Listetaster(DBG_RomView, [this] { K_Ny_RomClick(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* fra, QWidget* til) {
        if (fra && isAncestorOf(fra) && !(til && isAncestorOf(til)))
            trygt([this] { SideRomExit(); });
    });
    // Built with the Bokmål captions; the frame passes on any other written form.
    SettSprak(Malform::Bokmal);
}

void TSideRom::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

void TSideRom::SettLesemodus(bool skrivebeskyttet) {
    byttLesemodus(sqlRom, skrivebeskyttet);
    K_Ny_Rom->setEnabled(!skrivebeskyttet);
    K_Slett_Rom->setEnabled(!skrivebeskyttet);
    DBG_RomView->setEditable(!skrivebeskyttet);
    findChild<DbMemo*>(QStringLiteral("dmemRomMerknad"))->setReadOnly(skrivebeskyttet);
}

// Every room of the school, ordered by code and name; the chosen room stays chosen.
void TSideRom::Vis() {
    const QVariant id = gjeldendeId(sqlRom);
    sqlRom.close();
    sqlRom.setSql(QStringLiteral("SELECT * FROM Rom WHERE SkoleId = ? ORDER BY Kode, Navn"),
                  {BrukerTilgang.SkoleId});
    sqlRom.setBaseTable(QStringLiteral("Rom"));
    gjenapne(sqlRom, id);
    settAntallRom();
}

void TSideRom::settAntallRom() {
    lblAntallRom->setText(antallTekst(sqlRom));
}

void TSideRom::K_Ny_RomClick() {
    if (!redigerbar() || !sqlRom.isOpen())
        return;
    sqlRom.insert();
    settAntallRom();
    DBG_RomView->setFocus();
    DBG_RomView->focusFirstInputCell(sqlRom.currentRow());
}

void TSideRom::K_Slett_RomClick() {
    if (!redigerbar() || !sqlRom.isOpen() || sqlRom.isEmpty())
        return;
    const QString sporsmal = QStringLiteral("Vil du slette rommet ") +
                             sqlRom.text(QStringLiteral("Kode")).trimmed() + QStringLiteral(" - ") +
                             sqlRom.text(QStringLiteral("Navn")).trimmed() + u'?';
    if (VisMeldingBoks(sporsmal, QStringLiteral("Slett Rom"), mbJaNei + mbSporsmal) != mrYes)
        return;
    sqlRom.remove();
    settAntallRom();
}

void TSideRom::SideRomExit() {
    if (!sqlRom.isEditing() || !sqlRom.postUnlessRefused())
        return;
    ramme().sqlVelgRom.refresh();
}
