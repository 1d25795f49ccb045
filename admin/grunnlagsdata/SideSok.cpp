#include "admin/grunnlagsdata/SideSok.h"

#include "admin/grunnlagsdata/Felles.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

const CaptionTable kTekster{
    {"pnlSideSok", " Søk etter elever", " Søk etter elevar"},
    {"DBG_SokElevView.SkoleNavnNytt", "Skole/enhet", "Skole/eining"},
    {"DBG_SokElevView.Etternavn", "Etternavn", "Etternamn"},
    {"DBG_SokElevView.Fornavn", "Fornavn", "Fornamn"},
    {"DBG_SokElevView.F1Navn", "Foresatt 1", "Føresett 1"},
    {"DBG_SokElevView.F2Navn", "Foresatt 2", "Føresett 2"},
};

} // namespace

TSideSok::TSideSok(TFRM_Grunnlagsdata& ramme) : TGrunnlagSide(ramme, "SideSok", 0) {
    sqlFinnElev.setDatabase(DM_Skjema ? &DM_Skjema->dbData : nullptr);
    pnlSideSok = overskrift(this, "pnlSideSok", QStringLiteral(" Søk etter elever"));
    auto* felt = lag<QWidget>(this, "pnlSokFelt");
    txtFinnElev = lag<QLineEdit>(felt, "txtFinnElev");
    CB_SokType = lag<QComboBox>(felt, "CB_SokType");
    CB_SokType->addItems({QStringLiteral("Navn"), QStringLiteral("Etternavn"),
                          QStringLiteral("Fornavn"), QStringLiteral("Adresse"),
                          QStringLiteral("Postnr"), QStringLiteral("Poststed"),
                          QStringLiteral("Foresatte"), QStringLiteral("Fødselsnummer")});
    CB_SokStatus = lag<QComboBox>(felt, "CB_SokStatus");
    CB_SokStatus->addItems(
        {QStringLiteral("<Aktive>"), QStringLiteral("<Alle>"), QStringLiteral("<Sluttet>")});
    CB_SokStatus->setProperty("Tag", 113);
    QLabel* lblSokSkole = etikett(felt, "lblSokSkole", QStringLiteral("Søk i:"));
    CB_SokSkole = lag<QComboBox>(felt, "CB_SokSkole");
    CB_SokSkole->addItems(
        {QStringLiteral("<Aktiv skole/enhet>"), QStringLiteral("<Alle skoler/enheter>")});
    CB_SokSkole->setProperty("Tag", 112);
    CB_SokSkole->setCurrentIndex(0);
    for (QComboBox* c : {CB_SokType, CB_SokStatus})
        c->setCurrentIndex(-1);
    // Only a user of several schools chooses where to search.
    const bool flereSkoler = BrukerTilgang.arSkole.size() > 1;
    CB_SokSkole->setVisible(flereSkoler);
    lblSokSkole->setVisible(flereSkoler);
    QHBoxLayout* lf = vannrett(felt);
    lf->addWidget(txtFinnElev, 1);
    lf->addWidget(CB_SokType);
    lf->addWidget(new QLabel(QStringLiteral("Status:"), felt));
    lf->addWidget(CB_SokStatus);
    lf->addWidget(lblSokSkole);
    lf->addWidget(CB_SokSkole);

    DBG_SokElevView = tabell(
        this, "DBG_SokElevView", &sqlFinnElev,
        {kolonne("SkoleNavnNytt", QStringLiteral("Skole / enhet")),
         kolonne("SkoleAr", QStringLiteral("Skoleår")),
         kolonne("KlasseNavn", QStringLiteral("Klasse")), kolonne("Nr", QStringLiteral("Nr")),
         kolonne("Etternavn", QStringLiteral("Etternavn")),
         kolonne("Fornavn", QStringLiteral("Fornavn")), kolonne("Født", QStringLiteral("Født")),
         kolonne("PersonNr", QStringLiteral("Personnr.")),
         kolonne("F1Navn", QStringLiteral("Foresatt #1")),
         kolonne("F2Navn", QStringLiteral("Foresatt #2")),
         kolonne("LInit", QStringLiteral("Kontaktlærer"))},
        115);
    DBG_SokElevView->setEditable(false);
    SettNorskSortering(DBG_SokElevView);
    QVBoxLayout* l = lodrett(this);
    l->addWidget(pnlSideSok);
    l->addWidget(felt);
    l->addWidget(DBG_SokElevView, 1);
}

void TSideSok::Vis() {
    if (CB_SokType->currentIndex() < 0)
        CB_SokType->setCurrentIndex(0);
    if (CB_SokStatus->currentIndex() < 0)
        CB_SokStatus->setCurrentIndex(0);
    byttElevkortKilde(&sqlFinnElev);
}

void TSideSok::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
    CB_SokSkole->setItemText(0, iMalform(malform, "<Aktiv skole/enhet>", "<Aktiv skole/eining>"));
    CB_SokSkole->setItemText(1,
                             iMalform(malform, "<Alle skoler/enheter>", "<Alle skolar/einingar>"));
}

void TSideSok::SettSkoletype(bool barn, bool) {
    DBG_SokElevView->setColumnCaption(QStringLiteral("KlasseNavn"),
                                      barn ? QStringLiteral("Avdeling") : QStringLiteral("Klasse"));
    pnlSideSok->setText(barn ? QStringLiteral(" Søk etter barn")
                             : QStringLiteral(" Søk etter elever"));
}
