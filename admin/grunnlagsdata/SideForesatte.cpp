#include "admin/grunnlagsdata/SideForesatte.h"

#include "admin/grunnlagsdata/Felles.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

const CaptionTable kTekster{
    {"chkUtenElever", "Vis foresatte uten elever", "Vis føresette uten elevar"},
    {"pnlHeaderForesattElever", "Registrerte elever", "Registrerte elevar"},
    {"pnlHeaderForesatt", "Foresatte", "Føresette"},
    {"lblForesattFornavn", "Fornavn", "Fornamn"},
    {"DBG_ForesatteView.Etternavn", "Etternavn", "Etternamn"},
    {"DBG_ForesatteView.Fornavn", "Fornavn", "Fornamn"},
    {"DBG_ForesattElevView.ElevensNavn", "Navn", "Namn"},
};

} // namespace

TSideForesatte::TSideForesatte(TFRM_Grunnlagsdata& ramme)
    : TGrunnlagSide(ramme, "SideForesatte", 0) {
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    sqlVelgForesatte.setDatabase(db);
    sqlForesattElev.setDatabase(db);
    pnlHeaderForesatt = overskrift(this, "pnlHeaderForesatt", QStringLiteral("Foresatte"));
    auto* sok = lag<QWidget>(this, "pnlSokForesatt");
    chkUtenElever = lag<QCheckBox>(sok, "chkUtenElever");
    chkUtenElever->setText(QStringLiteral("Vis foresatte uten elever"));
    QHBoxLayout* ls = vannrett(sok);
    ls->addWidget(etikett(sok, "lblForesattFornavn", QStringLiteral("Fornavn")));
    ls->addStretch();
    ls->addWidget(chkUtenElever);
    DBG_ForesatteView = tabell(this, "DBG_ForesatteView", &sqlVelgForesatte,
                               {skjult("Id"), kolonne("Etternavn", QStringLiteral("Etternavn")),
                                kolonne("Fornavn", QStringLiteral("Fornavn"))},
                               1052);
    SettNorskSortering(DBG_ForesatteView);
    DBG_ForesattElevView = tabell(this, "DBG_ForesattElevView", &sqlForesattElev,
                                  {kolonne("ElevensNavn", QStringLiteral("Navn")),
                                   kolonne("KlasseNavn", QStringLiteral("Klasse")),
                                   kolonne("Skolear", QStringLiteral("Skoleår"))},
                                  0);
    QVBoxLayout* l = lodrett(this);
    l->addWidget(pnlHeaderForesatt);
    l->addWidget(sok);
    l->addWidget(DBG_ForesatteView, 2);
    l->addWidget(overskrift(this, "pnlHeaderForesattElever", QStringLiteral("Registrerte elever")));
    l->addWidget(DBG_ForesattElevView, 1);
}

void TSideForesatte::SettLesemodus(bool skrivebeskyttet) {
    try {
        byttLesemodus(sqlVelgForesatte, skrivebeskyttet);
    } catch (const DbError& e) {
        SkrivLogg(QStringLiteral("Foresatte: ") + e.detail(), 1);
    }
}

void TSideForesatte::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

bool TSideForesatte::KanLukkes() {
    if (sqlVelgForesatte.isEditing()) {
        try {
            sqlVelgForesatte.post();
        } catch (const DbError& e) {
            VisMeldingBoks(e.message(), ProgNavn, 48);
        }
    }
    return !sqlVelgForesatte.isEditing();
}
