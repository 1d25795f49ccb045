#include "pupils/FRMOppslagPostNr.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "core/shared/UProgKode1.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"
#include "pupils/Oppslagsliste.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QPointer<TFRM_OppslagPostNrSted> FRM_OppslagPostNrSted;

namespace {

constexpr int kTips = 1049;

// A municipality without a county, or a post place without a municipality, is listed all the
// same, with empty names.
const char* const kSql =
    "SELECT Poststed.PostNr, Poststed.Poststed, Poststed.KommuneNr, Kommune.KommuneNavn, "
    "Fylke.FylkeNavn FROM Poststed "
    "LEFT JOIN Kommune ON Kommune.KommuneNr = Poststed.KommuneNr "
    "LEFT JOIN Fylke ON Fylke.FylkeNr = Kommune.FylkeNr ORDER BY PostNr";

// Bokmål only.
const CaptionTable kTekster{
    {"FRM_OppslagPostNrSted", "Oppslag PostNr / Sted", "Oppslag PostNr / Sted"},
    {"dbgListe.PostNr", "PostNr", "PostNr"},
    {"dbgListe.PostSted", "Poststed", "Poststad"},
    {"dbgListe.KommuneNavn", "Kommune", "Kommune"},
    {"dbgListe.FylkeNavn", "Fylke", "Fylke"},
    {"btnOK", "OK", "OK"},
    {"btnAvbryt", "Avbryt", "Avbryt"},
};

} // namespace

TFRM_OppslagPostNrSted::TFRM_OppslagPostNrSted(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FRM_OppslagPostNrSted"));
    sql.setDatabase(&DM_Skjema->dbData);
    sql.setSql(QString::fromUtf8(kSql));
    byggSkjema();
    SettSprak(Malform::Bokmal);
    SettNorskSortering(dbgListe);
    SettTips(this, kTips);
}

void TFRM_OppslagPostNrSted::byggSkjema() {
    dbgListe = new GridView(this);
    dbgListe->setObjectName(QStringLiteral("dbgListe"));
    dbgListe->setDataset(&sql);
    dbgListe->setColumns(
        {kolonne("PostNr"), kolonne("PostSted"), kolonne("KommuneNavn"), kolonne("FylkeNavn")});
    SettOppslagsliste(dbgListe);
    btnOK = lagKnapp(this, "btnOK");
    btnOK->setDefault(true);
    btnAvbryt = lagKnapp(this, "btnAvbryt");
    connect(btnOK, &QPushButton::clicked, this, &TFRM_OppslagPostNrSted::btnOKClick);
    connect(btnAvbryt, &QPushButton::clicked, this, &TFRM_OppslagPostNrSted::btnAvbrytClick);
    connect(dbgListe, &GridView::cellDoubleClicked, this, &TFRM_OppslagPostNrSted::btnOKClick);

    auto* knapper = knapperTilHoyre({btnOK, btnAvbryt});
    auto* oppsett = new QVBoxLayout(this);
    oppsett->addWidget(dbgListe);
    oppsett->addLayout(knapper);
    resize(620, 420);
}

void TFRM_OppslagPostNrSted::Vis() {
    Velg();
}

std::optional<TPostNr> TFRM_OppslagPostNrSted::Velg() {
    TFRM_OppslagPostNrSted& liste = Oppslagsskjema(FRM_OppslagPostNrSted);
    liste.FormShow();
    if (Dialogs::execModal(liste) != mrOk)
        return std::nullopt;
    return ValgtPostNr;
}

void TFRM_OppslagPostNrSted::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

void TFRM_OppslagPostNrSted::FormShow() {
    SettSprak(GjeldendeMalform());
    // The search text is matched as it stands: a plain containment test, never part of an
    // expression.
    const QString utvalg = ValgtPostNr.Utvalg;
    const bool tall = !utvalg.isEmpty() && BareSiffer(utvalg);
    const QString felt = tall ? QStringLiteral("PostNr") : QStringLiteral("PostSted");
    sql.setFilter([felt, utvalg](const Dataset& ds, int rad) {
        return ds.rawRowValue(rad, felt).toString().contains(utvalg, Qt::CaseInsensitive);
    });
    if (!sql.isOpen())
        sql.open();
    dbgListe->setFocus();
}

void TFRM_OppslagPostNrSted::btnOKClick() {
    ValgtPostNr.PostNr = sql.text(QStringLiteral("PostNr"));
    ValgtPostNr.PostSted = sql.text(QStringLiteral("PostSted"));
    ValgtPostNr.KommuneNr = sql.text(QStringLiteral("KommuneNr"));
    done(mrOk);
}

void TFRM_OppslagPostNrSted::btnAvbrytClick() {
    // Place and municipality go too: callers store them, and they would belong to an earlier
    // lookup.
    ValgtPostNr = TPostNr{{}, {}, {}, ValgtPostNr.Utvalg};
    done(mrCancel);
}

void TFRM_OppslagPostNrSted::reject() {
    btnAvbrytClick();
}
