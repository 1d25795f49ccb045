/*
 * Keeps a grid of subject visibility rows in step with the current school, year and language.
 * SettFag drives a load: it posts a pending tick, opens the subject codes, then the rows that look
 * their codes up in them, and sets the captions last. The page is registered as a grade link for
 * as long as it lives, and PostFagVis lets the other side have a pending tick stored.
 */
#include "admin/oppsett/SideFag.h"

#include "admin/grunnlagsdata/Faggrupper.h"
#include "admin/grunnlagsdata/Felles.h"
#include "admin/oppsett/Fagvisdata.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Lister.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"

#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

const CaptionTable kTekster{
    {"DBG_FaglisteView.Læreplan", "Læreplan", "Læreplan"},
    {"DBG_FaglisteView.LkFagKode", "Fagkode", "Fagkode"},
    {"DBG_FaglisteView.TekstBM", "Fag", "Fag"},
    {"DBG_FaglisteView.TekstNN", "Fag", "Fag"},
    {"DBG_FaglisteView.Vis", "Vis", "Vis"},
};

} // namespace

TSideFag::TSideFag(QWidget* eier) : TOppsettSide(eier, "SideFag", "pnlTittelFag") {
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    sqlFagVis.setDatabase(db);
    sqlFagkoder.setDatabase(db);
    sqlFagVis.addLookupField(QStringLiteral("LkFagKode"), QStringLiteral("FagId"), &sqlFagkoder,
                             QStringLiteral("FagId"), QStringLiteral("FagKode"));
    GridColumn vis = kolonne("Vis");
    vis.editor = GridEditor::Check;
    // Hidden at first; SettSprak shows either this name column or TekstBM, never both.
    GridColumn nn = lesbarKolonne("TekstNN");
    nn.visible = false;
    DBG_FaglisteView = lagTabell(this, "DBG_FaglisteView", &sqlFagVis,
                                 {skjultKolonne("Id"), lesbarKolonne("Læreplan"),
                                  lesbarKolonne("LkFagKode"), lesbarKolonne("TekstBM"), nn, vis},
                                 0);
    SettNorskSortering(DBG_FaglisteView);
    innhold()->addWidget(DBG_FaglisteView, 1);
    RegistrerKarakterKobling(this);
}

TSideFag::~TSideFag() {
    // The constructor registered a pointer to this page, so it has to be withdrawn before the page
    // is gone.
    FjernKarakterKobling(this);
}

void TSideFag::Vis() {
    DBG_FaglisteView->setFocus();
}

void TSideFag::SjekkLagring() {
    if (sqlFagVis.isEditing())
        sqlFagVis.post();
}

void TSideFag::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
    DBG_FaglisteView->setColumnVisible(QStringLiteral("TekstBM"), malform != Malform::Nynorsk);
    DBG_FaglisteView->setColumnVisible(QStringLiteral("TekstNN"), malform == Malform::Nynorsk);
}

void TSideFag::SettFag() {
    if (!sqlFagVis.database())
        return;
    SjekkLagring();
    const QString ar = AktivtSkoleAr;
    // Taken while the old rows are still open, so gjenapne knows which row to return to; a first
    // load has none.
    const QVariant id = sqlFagVis.isOpen() ? gjeldendeId(sqlFagVis) : QVariant();

    // The codes are opened before the rows because LkFagKode is looked up in them.
    sqlFagkoder.close();
    VelgFagkoder(sqlFagkoder, ar, AktivPedagogikk);
    sqlFagkoder.open();

    sqlFagVis.close();
    VelgFagVis(sqlFagVis, BrukerTilgang.SkoleId, ar, AktivSkoleType);
    gjenapne(sqlFagVis, id);
    SettSprak(GjeldendeMalform());
}
