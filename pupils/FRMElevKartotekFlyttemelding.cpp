// The pupil card's transfer-notice page: the notices of every school year of the card's pupil,
// newest year first, with new, delete, open and print.

#include "pupils/FRMElevKartotek.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/Oppslagslister.h"
#include "core/shared/UDataDef.h"
#include "core/shared/Vakt.h"
#include "platform/db/CheckedUpdate.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Widgets.h"
#include "pupils/FRMElevFlyttemelding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The page's texts are the same in both written forms.
const CaptionTable kTekster{
    {"pnlFlyttemelding", " Flyttemelding", " Flyttemelding"},
    {"K_Ny_Flyttemelding", "Ny", "Ny"},
    {"K_Slett_Flyttemelding", "Slett", "Slett"},
    {"K_Vis_Flyttemelding", "Åpne skjema", "Åpne skjema"},
    {"K_Print_Flyttemelding", "Skriv ut", "Skriv ut"},
};

// One row per notice of the pupil given as the single parameter, over all the pupil's school
// years. COALESCE is needed because a null on either side of || would make the whole joined text
// null: a school "Nord" with no municipality reads "Nord - ", and with neither the text is " - ".
// The inner joins drop a notice whose pupil year has no matching class. Within one school year the
// lowest Id comes first.
const char* const kMeldinger =
    "SELECT ElevFlyttemelding.Id, ElevAr.ElevId, ElevAr.SkoleAr, Klasse.KlasseNavn, "
    "RTRIM(COALESCE(ElevFlyttemelding.NySkole, '')) || ' - ' || "
    "COALESCE(ElevFlyttemelding.NyKommune, '') AS NySkoleKommune, ElevFlyttemelding.FlytteDato, "
    "ElevFlyttemelding.NySkole, ElevFlyttemelding.NyKommune, ElevFlyttemelding.ElevArId "
    "FROM Elev INNER JOIN ElevAr ON ElevAr.ElevId = Elev.Id "
    "INNER JOIN ElevFlyttemelding ON ElevFlyttemelding.ElevArId = ElevAr.Id "
    "INNER JOIN Klasse ON Klasse.Id = ElevAr.KlasseId "
    "WHERE ElevAr.ElevId = ? ORDER BY ElevAr.SkoleAr DESC, ElevFlyttemelding.Id";

} // namespace

// Runs once per card before the other methods of this page, which use the buttons and the grid
// created here without a null check.
void TFRM_ElevKartotek::byggFlyttemeldingside(QWidget* side) {
    // Without the data module the set gets no database, so the page can still be built.
    sqlElevFlyttemelding.setDatabase(DM_Skjema ? &DM_Skjema->dbData : nullptr);
    sqlElevFlyttemelding.setSql(QString::fromUtf8(kMeldinger));
    // Live like the card's other sets, so that the read-only switch shows on it.
    sqlElevFlyttemelding.setBaseTable(QStringLiteral("ElevFlyttemelding"));

    // The object names must match the keys of kTekster, since flyttemeldingSprak finds the widgets
    // by name; a renamed widget would keep an empty caption.
    auto* overskrift = navngi(new QLabel(side), "pnlFlyttemelding");
    overskrift->setFrameShape(QFrame::Panel);
    overskrift->setFrameShadow(QFrame::Raised);
    const auto knapp = [side](const char* navn) {
        QPushButton* k = lagKnapp(side, navn);
        k->setAutoDefault(false);
        return k;
    };
    K_Ny_Flyttemelding = knapp("K_Ny_Flyttemelding");
    K_Slett_Flyttemelding = knapp("K_Slett_Flyttemelding");
    K_Vis_Flyttemelding = knapp("K_Vis_Flyttemelding");
    K_Print_Flyttemelding = knapp("K_Print_Flyttemelding");
    connect(K_Ny_Flyttemelding, &QPushButton::clicked, this,
            vakt(this, &TFRM_ElevKartotek::K_Ny_FlyttemeldingClick));
    connect(K_Slett_Flyttemelding, &QPushButton::clicked, this,
            vakt(this, &TFRM_ElevKartotek::K_Slett_FlyttemeldingClick));
    connect(K_Vis_Flyttemelding, &QPushButton::clicked, this,
            vakt(this, &TFRM_ElevKartotek::K_Vis_FlyttemeldingClick));
    connect(K_Print_Flyttemelding, &QPushButton::clicked, this,
            vakt(this, &TFRM_ElevKartotek::K_Print_FlyttemeldingClick));

    DBG_ElevFlyttemeldingView = navngi(new GridView(side), "DBG_ElevFlyttemeldingView");
    DBG_ElevFlyttemeldingView->setDataset(&sqlElevFlyttemelding);
    DBG_ElevFlyttemeldingView->setColumns(
        {GridColumn(QStringLiteral("Id")),
         GridColumn(QStringLiteral("SkoleAr"), QStringLiteral("Skoleår")),
         GridColumn(QStringLiteral("KlasseNavn"), QStringLiteral("Klasse")),
         GridColumn(QStringLiteral("NySkoleKommune"), QStringLiteral("Ny skole / kommune"), 200),
         GridColumn(QStringLiteral("FlytteDato"), QStringLiteral("Flyttedato"))});
    // Id stays a hidden column; valgtFlyttemelding reads it from the dataset and not from the
    // grid.
    DBG_ElevFlyttemeldingView->setColumnVisible(QStringLiteral("Id"), false);
    DBG_ElevFlyttemeldingView->setEditable(false);
    // With sorting, filtering and grouping off, the rows stay in the order of the query, newest
    // school year first.
    DBG_ElevFlyttemeldingView->setSortingAllowed(false);
    DBG_ElevFlyttemeldingView->setFilteringAllowed(false);
    DBG_ElevFlyttemeldingView->setGroupingAllowed(false);
    DBG_ElevFlyttemeldingView->setColumnsMovable(false);
    sidetasterIListe(DBG_ElevFlyttemeldingView);

    auto* topp = new QHBoxLayout;
    topp->addWidget(overskrift, 1);
    for (QPushButton* k :
         {K_Ny_Flyttemelding, K_Slett_Flyttemelding, K_Vis_Flyttemelding, K_Print_Flyttemelding})
        topp->addWidget(k);
    auto* lay = new QVBoxLayout(side);
    lay->addLayout(topp);
    lay->addWidget(DBG_ElevFlyttemeldingView);
}

// The table is applied to this page alone, so the page must already be a tab of Sider and its
// buttons must exist.
void TFRM_ElevKartotek::flyttemeldingSprak(Malform malform) {
    kTekster.apply(Sider->widget(Flyttemelding), malform);
    // The buttons' hints are their captions.
    for (QPushButton* k :
         {K_Ny_Flyttemelding, K_Slett_Flyttemelding, K_Vis_Flyttemelding, K_Print_Flyttemelding})
        k->setToolTip(k->text());
}

// Reloads the pupil's notices and stays on the notice that was current.
void TFRM_ElevKartotek::VisElevFlyttemelding() {
    // The pupil comes from the master list's row. With no master, a closed one or an empty one,
    // the parameter is null and the list stays closed.
    const bool rad = m_kilde && m_kilde->isOpen() && !m_kilde->isEmpty();
    lesListePaNytt(sqlElevFlyttemelding,
                   rad ? m_kilde->value(QStringLiteral("ElevId")) : QVariant());
    DBG_ElevFlyttemeldingView->setToolTip(listehint());
}

// Callers treat 0 as "nothing chosen", so a closed list needs no check of its own there.
int TFRM_ElevKartotek::valgtFlyttemelding() const {
    return sqlElevFlyttemelding.isOpen() && !sqlElevFlyttemelding.isEmpty()
               ? sqlElevFlyttemelding.asInt(QStringLiteral("Id"))
               : 0;
}

// A new notice for the pupil year chosen in the base data; the form refreshes this page when
// it closes.
void TFRM_ElevKartotek::K_Ny_FlyttemeldingClick() {
    // The dataset's read-only state is the page's write permission, and it is tested here as well
    // as in the delete.
    if (sqlElevFlyttemelding.isReadOnly())
        return;
    NyFlyttemelding();
}

void TFRM_ElevKartotek::K_Slett_FlyttemeldingClick() {
    // The id is taken before the question is asked, so the delete and the later call to Slettet
    // concern the same notice.
    const int id = valgtFlyttemelding();
    if (id <= 0 || sqlElevFlyttemelding.isReadOnly())
        return;
    if (VisMeldingBoks(iMalform(GjeldendeMalform(), "Vil du slette den valgte flyttemeldingen?",
                                "Vil du slette den valde flyttemeldinga?"),
                       QStringLiteral("Slett flyttemelding"), mbJaNei + mbSporsmal) != mrYes)
        return;
    // Only the notice the user saw: one changed or deleted meanwhile is told, and the list is
    // read again.
    sqlElevFlyttemelding.refreshOnConflict([&] {
        // The stored values go along with the id, so that the row can be compared with what was
        // loaded.
        deleteOrRefuse(DM_Skjema->dbData, QStringLiteral("ElevFlyttemelding"), QStringLiteral("Id"),
                       id, sqlElevFlyttemelding.storedValues());
    });
    // The notice form is told of the deleted id before SiderChange reloads the card's active page.
    TFRM_ElevFlyttemelding::Slettet(id);
    SiderChange();
}

void TFRM_ElevKartotek::K_Vis_FlyttemeldingClick() {
    // A read-only list still opens the notice; the flag carries the restriction into the form.
    if (const int id = valgtFlyttemelding(); id > 0)
        TFRM_ElevFlyttemelding::Apne(id, sqlElevFlyttemelding.isReadOnly());
}

void TFRM_ElevKartotek::K_Print_FlyttemeldingClick() {
    // Printing changes nothing on the card, so it is allowed in read-only mode; an empty list does
    // nothing.
    if (const int id = valgtFlyttemelding(); id > 0)
        SkrivFlyttemelding(id);
}
