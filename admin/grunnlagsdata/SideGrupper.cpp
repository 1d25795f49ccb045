#include "admin/grunnlagsdata/SideGrupper.h"

#include "admin/grunnlagsdata/Felles.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/UProgKode1.h"
#include "platform/data/DataWidgets.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

const CaptionTable kTekster{
    {"pnl2SideGrupper", " Elever i valgt gruppe", " Elevar i vald gruppe"},
    {"DBG_ElevGruppeView.Navn", "Navn", "Namn"},
    {"mnuGruppeMultiSelect", "Markere flere samtidig", "Markere fleire samtidig"},
};

} // namespace

TSideGrupper::TSideGrupper(TFRM_Grunnlagsdata& ramme) : TGrunnlagSide(ramme, "SideGrupper", 0) {
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    for (Dataset* ds : {&sqlGruppe, &memElevGruppe, &memForesattGruppe, &sqlLererGruppe})
        ds->setDatabase(db);
    auto* deler = lag<QSplitter>(this, "splGrupper");
    deler->addWidget(byggGruppeliste());
    deler->addWidget(byggGruppe());
    deler->setStretchFactor(1, 1);
    lodrett(this)->addWidget(deler);
}

QWidget* TSideGrupper::byggGruppeliste() {
    auto* venstre = lag<QWidget>(this, "pnlGruppeliste");
    DBG_GruppeListeView = tabell(venstre, "DBG_GruppeListeView", &sqlGruppe,
                                 {kolonne("Navn", QStringLiteral("Gruppe"))}, 65);
    auto* knapper = new QHBoxLayout;
    knapper->addWidget(knapp(venstre, "K_NyGruppe", QStringLiteral("Ny")));
    knapper->addWidget(knapp(venstre, "K_SlettGruppe", QStringLiteral("Slett")));
    knapper->addStretch();
    QVBoxLayout* lv = lodrett(venstre);
    lv->addLayout(knapper);
    lv->addWidget(DBG_GruppeListeView, 1);
    return venstre;
}

QWidget* TSideGrupper::byggGruppe() {
    auto* hoyre = lag<QWidget>(this, "pnlGruppe");
    auto* felt = lag<QWidget>(hoyre, "pnlGruppeFelt");
    auto* gruppeNavn = lag<DbEdit>(felt, "dtxtGruppeNavn");
    gruppeNavn->bind(&sqlGruppe, QStringLiteral("Navn"));
    gruppeNavn->setProperty("Tag", 67);
    auto* trinn = lag<DbComboBox>(felt, "dcbGruppeTrinn");
    for (int t = 0; t <= 10; ++t)
        trinn->addValue(QString::number(t), t);
    trinn->bind(&sqlGruppe, QStringLiteral("Klassetrinn"));
    trinn->setProperty("Tag", 37);
    auto* g = new QGridLayout(felt);
    g->addWidget(new QLabel(QStringLiteral("Gruppenavn:"), felt), 0, 0);
    g->addWidget(gruppeNavn, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Årstrinn:"), felt), 1, 0);
    g->addWidget(trinn, 1, 1);

    pnl2SideGrupper =
        overskrift(hoyre, "pnl2SideGrupper", QStringLiteral(" Elever i valgt gruppe"));
    PageControl1 = lag<QTabWidget>(hoyre, "PageControl1");
    DBG_ElevGruppeView = tabell(
        PageControl1, "DBG_ElevGruppeView", &memElevGruppe,
        {kolonne("Navn", QStringLiteral("Navn")), kolonne("KlasseNavn", QStringLiteral("Klasse"))},
        66);
    SettNorskSortering(DBG_ElevGruppeView);
    DBG_ForesattGruppeView = tabell(PageControl1, "DBG_ForesattGruppeView", &memForesattGruppe,
                                    {kolonne("Navn", QStringLiteral("Navn"))}, 66);
    DBG_LererGruppeView = tabell(PageControl1, "DBG_LererGruppeView", &sqlLererGruppe,
                                 {kolonne("Navn", QStringLiteral("Navn"))}, 66);
    PageControl1->addTab(DBG_ElevGruppeView, QStringLiteral("Elever"));
    PageControl1->addTab(DBG_ForesattGruppeView, QStringLiteral("Foresatte"));
    PageControl1->addTab(DBG_LererGruppeView, QStringLiteral("Personale"));
    auto* popElevGruppe = lag<QMenu>(DBG_ElevGruppeView, "popElevGruppe");
    mnuGruppeMultiSelect =
        valg(popElevGruppe, "mnuGruppeMultiSelect", QStringLiteral("Markere flere samtidig"));
    DBG_ElevGruppeView->setPopupMenu(popElevGruppe);
    auto* medlemmer = new QHBoxLayout;
    medlemmer->addWidget(pnl2SideGrupper, 1);
    medlemmer->addWidget(knapp(hoyre, "K_SlettElevGruppe", QStringLiteral("Slett")));
    QVBoxLayout* lh = lodrett(hoyre);
    lh->addWidget(felt);
    lh->addLayout(medlemmer);
    lh->addWidget(PageControl1, 1);
    return hoyre;
}

void TSideGrupper::Vis() {
    PageControl1->setCurrentIndex(0);
}

void TSideGrupper::SettLesemodus(bool skrivebeskyttet) {
    byttLesemodus(sqlGruppe, skrivebeskyttet);
    memElevGruppe.setReadOnly(skrivebeskyttet);
}

void TSideGrupper::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

void TSideGrupper::SettSkoletype(bool barn, bool) {
    pnl2SideGrupper->setText(barn ? QStringLiteral(" Barn i valgt gruppe")
                                  : QStringLiteral(" Elever i valgt gruppe"));
    DBG_ElevGruppeView->setColumnCaption(
        QStringLiteral("KlasseNavn"), barn ? QStringLiteral("Avdeling") : QStringLiteral("Klasse"));
}
