/*
 * Shows the school's staff and their access rights on two tabs, one for forms and one for data.
 * Both tables are bound to sqlTilgang, so the focused person and a pending edit are shared between
 * them. SettTilgang does the reading: it refills the report-group choices, posts a pending edit,
 * selects the staff anew and passes on the id of the person who was focused. A change of tab runs
 * it again, while the box for staff who have left only changes the row filter.
 */
#include "admin/oppsett/SideTilgang.h"

#include "admin/Passordkolonne.h"
#include "admin/grunnlagsdata/Felles.h"
#include "admin/oppsett/Oppsettdata.h"
#include "core/help/FRMLagPassord.h"
#include "core/shared/Brukervern.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/Kommaliste.h"
#include "core/shared/Lister.h"
#include "core/shared/Skjema.h"
#include "core/shared/UDataDef.h"
#include "platform/grid/GridView.h"
#include "platform/ui/CaptionTable.h"
#include "platform/ui/Dialogs.h"

#include <QCheckBox>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace Grunnlagsdata;

namespace {

// Several columns have the same caption and are told apart by the heading of their band: "Rediger"
// stands under "Egne fag" for FagEgenRediger and under "Andre fag" for FagAlleRediger.
const CaptionTable kTekster{
    {"chkVisSluttet", "Vis de som har sluttet", "Vis dei som har slutta"},
    {"SiderTilgangSkjema", "Skjema", "Skjema"},
    {"SiderTilgangData", "Data", "Data"},
    {"DBG_TilgangSkjemaView.Navn", "Navn", "Namn"},
    {"DBG_TilgangSkjemaView.Initialer", "Initialer", "Initialar"},
    {"DBG_TilgangSkjemaView.Brukernavn", "Brukernavn", "Brukarnamn"},
    {"DBG_TilgangSkjemaView.Utskrifter", "Utskrifter", "Utskrifter"},
    {"DBG_TilgangSkjemaView.Karakter", "Karakter", "Karakter"},
    {"DBG_TilgangSkjemaView.Eksamen", "PAS", "PAS"},
    {"DBG_TilgangSkjemaView.FronterVis", "Fronter", "Fronter"},
    {"DBG_TilgangSkjemaView.Grunnlagsdata", "Skolen", "Skolen"},
    {"DBG_TilgangSkjemaView.Oppsett", "Oppsett", "Oppsett"},
    {"DBG_TilgangSkjemaView.System", "System", "System"},
    {"DBG_TilgangSkjemaView.Personale", "Personale", "Personale"},
    {"DBG_TilgangSkjemaView.Rapportgruppe", "Rapportgruppe", "Rapportgruppe"},
    {"popTilgangSkjemaPassord", "Lag passord ..", "Lag passord .."},
    {"DBG_TilgangDataView.Navn", "Navn", "Namn"},
    {"DBG_TilgangDataView.Initialer", "Initialer", "Initialar"},
    {"DBG_TilgangDataView.GrunnlagsdataRediger", "Rediger", "Rediger"},
    {"DBG_TilgangDataView.FagEgenRediger", "Rediger", "Rediger"},
    {"DBG_TilgangDataView.FagAlleVis", "Vis", "Vis"},
    {"DBG_TilgangDataView.FagAlleRediger", "Rediger", "Rediger"},
    {"DBG_TilgangDataView.KlasseEgenRediger", "Rediger", "Rediger"},
    {"DBG_TilgangDataView.KlasseAlleVis", "Vis", "Vis"},
    {"DBG_TilgangDataView.KlasseAlleRediger", "Rediger", "Rediger"},
    {"DBG_TilgangDataView.Skrivebeskytt", "Skrivebeskytt", "Skrivebeskytt"},
};

// A tick column. `band` is the index of its heading in the list given to setColumns, counted from
// 0.
GridColumn hake(const char* felt, int band) {
    GridColumn k = kolonne(felt);
    k.editor = GridEditor::Check;
    k.band = band;
    return k;
}

// Writes readOnly in either case, so a column that was read-only already becomes editable here
// unless `lesbar` is true.
GridColumn iBand(GridColumn k, int band, bool lesbar = false) {
    k.band = band;
    k.readOnly = lesbar;
    return k;
}

} // namespace

TSideTilgang::TSideTilgang(QWidget* eier) : TOppsettSide(eier, "SideTilgang", "pnlTittelTilgang") {
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    sqlTilgang.setDatabase(db);
    // Calculated for the row asked for, which need not be the focused one; hence the raw values by
    // row number. The surname comes first.
    sqlTilgang.addCalculatedField(QStringLiteral("Navn"), [](const Dataset& ds, int rad) {
        return QVariant(Kommaliste({ds.rawRowValue(rad, QStringLiteral("Etternavn")).toString(),
                                    ds.rawRowValue(rad, QStringLiteral("Fornavn")).toString()}));
    });
    Passordkolonne::settOpp(sqlTilgang);
    // Runs before each post of the dataset, so the posts made by this page go through the same
    // check as an edit finished in a table.
    sqlTilgang.setBeforePost(Brukervern::sjekkLagring);
    // Holds the choices for the report-group column. It is defined and opened before the lookup
    // field that reads it, and stays empty until lesRapportgrupper fills it.
    memRapportGruppe.defineFields({{QStringLiteral("Id"), FieldType::Integer, 0, {}},
                                   {QStringLiteral("Navn"), FieldType::Character, 50, {}}});
    memRapportGruppe.open();
    sqlTilgang.addLookupField(QStringLiteral("Rapportgruppe"), QStringLiteral("RapportGruppeId"),
                              &memRapportGruppe, QStringLiteral("Id"), QStringLiteral("Navn"));

    chkVisSluttet = lag<QCheckBox>(this, "chkVisSluttet");
    SiderTilgang = lag<QTabWidget>(this, "SiderTilgang");
    auto* skjema = lag<QWidget>(SiderTilgang, "SiderTilgangSkjema");
    auto* data = lag<QWidget>(SiderTilgang, "SiderTilgangData");
    SiderTilgang->addTab(skjema, QString());
    SiderTilgang->addTab(data, QString());
    byggSkjemaTabell(skjema);
    byggDataTabell(data);
    innhold()->addWidget(chkVisSluttet);
    innhold()->addWidget(SiderTilgang, 1);

    // Connected after the tabs are added: QTabWidget emits currentChanged when its first page
    // arrives, and that would start a read while the page is still being built.
    connect(chkVisSluttet, &QCheckBox::toggled, this,
            [this] { trygt([this] { chkVisSluttetClick(); }); });
    connect(SiderTilgang, &QTabWidget::currentChanged, this,
            [this] { trygt([this] { SiderTilgangChange(); }); });
}

void TSideTilgang::byggSkjemaTabell(QWidget* fane) {
    // FronterVis stays in the column list but is hidden, and the column chooser does not offer it.
    GridColumn fronter = hake("FronterVis", 2);
    fronter.visible = false;
    fronter.inChooser = false;
    // The cell stores RapportGruppeId and shows the group's Navn, chosen from a list. The column
    // is renamed because the caption table knows it as "Rapportgruppe", not by its field name.
    GridColumn gruppe = iBand(kolonne("RapportGruppeId"), 3);
    gruppe.name = QStringLiteral("Rapportgruppe");
    gruppe.editor = GridEditor::Combo;
    gruppe.lookup = &memRapportGruppe;
    gruppe.lookupKey = QStringLiteral("Id");
    gruppe.lookupText = QStringLiteral("Navn");
    DBG_TilgangSkjemaView = lagTabell(
        fane, "DBG_TilgangSkjemaView", &sqlTilgang,
        {iBand(kolonne("Navn"), 0, true), iBand(kolonne("Initialer"), 0, true),
         iBand(kolonne("Brukernavn"), 1), Passordkolonne::kolonne(1), hake("Utskrifter", 2),
         hake("Karakter", 2), hake("Eksamen", 2), fronter, hake("Grunnlagsdata", 2),
         hake("Oppsett", 2), hake("System", 2), hake("Personale", 2), gruppe},
        0);
    // The order of the headings gives the band numbers used above: 0 for the person, 1 for login,
    // 2 for the form rights, and 3, without a heading, for the report group.
    DBG_TilgangSkjemaView->setColumns(DBG_TilgangSkjemaView->columns(),
                                      {{QStringLiteral("Tilgjengelig personale")},
                                       {QStringLiteral("Pålogging")},
                                       {QStringLiteral("Skjema")},
                                       {QString()}});
    SettNorskSorteringBand(DBG_TilgangSkjemaView);
    auto* meny = new QMenu(DBG_TilgangSkjemaView);
    // Created without text; SettSprak fills it in through the object name set on the next line.
    QAction* lag = meny->addAction(QString());
    lag->setObjectName(QStringLiteral("popTilgangSkjemaPassord"));
    connect(lag, &QAction::triggered, this,
            [this] { trygt([this] { popTilgangSkjemaPassordClick(); }); });
    DBG_TilgangSkjemaView->setPopupMenu(meny);
    lodrett(fane)->addWidget(DBG_TilgangSkjemaView);
}

void TSideTilgang::byggDataTabell(QWidget* fane) {
    DBG_TilgangDataView = lagTabell(
        fane, "DBG_TilgangDataView", &sqlTilgang,
        {skjultKolonne("Id"), iBand(kolonne("Navn"), 0, true), iBand(kolonne("Initialer"), 0, true),
         hake("GrunnlagsdataRediger", 1), hake("FagEgenRediger", 2), hake("FagAlleVis", 3),
         hake("FagAlleRediger", 3), hake("KlasseEgenRediger", 4), hake("KlasseAlleVis", 5),
         hake("KlasseAlleRediger", 5), hake("Skrivebeskytt", 6)},
        0);
    // Seven headings for bands 0 to 6. FagAlleVis and FagAlleRediger share band 3, and
    // KlasseAlleVis and KlasseAlleRediger share band 5.
    DBG_TilgangDataView->setColumns(DBG_TilgangDataView->columns(),
                                    {{QStringLiteral("Tilgjengelig personale")},
                                     {QStringLiteral("Skolen")},
                                     {QStringLiteral("Egne fag")},
                                     {QStringLiteral("Andre fag")},
                                     {QStringLiteral("Egen klasse")},
                                     {QStringLiteral("Alle klasser")},
                                     {QString()}});
    SettNorskSorteringBand(DBG_TilgangDataView);
    lodrett(fane)->addWidget(DBG_TilgangDataView);
}

void TSideTilgang::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
    // Band headings are not in kTekster and are set by number. Only those that differ between the
    // language forms are handled; "Skolen" and "Andre fag", for instance, keep the text they were
    // built with.
    for (GridView* g : {DBG_TilgangSkjemaView, DBG_TilgangDataView})
        g->setBandCaption(0, iMalform(malform, "Tilgjengelig personale", "Tilgjengeleg personale"));
    DBG_TilgangDataView->setBandCaption(2, iMalform(malform, "Egne fag", "Eigne fag"));
    DBG_TilgangDataView->setBandCaption(4, iMalform(malform, "Egen klasse", "Eiga klasse"));
}

// Without the right the column is neither shown, nor offered by the column choosers, nor
// editable.
void TSideTilgang::VisSystemkolonne(bool vis) {
    // The columns are changed in a copy and handed back together with the existing bands, since
    // setColumns takes both.
    QVector<GridColumn> kolonner = DBG_TilgangSkjemaView->columns();
    for (GridColumn& k : kolonner)
        if (k.field == QStringLiteral("System")) {
            k.visible = vis;
            k.inChooser = vis;
            k.readOnly = !vis;
        }
    DBG_TilgangSkjemaView->setColumns(kolonner, DBG_TilgangSkjemaView->bands());
}

void TSideTilgang::SiderTilgangChange() {
    // The staff are read again before the shown tab's table gets the keyboard.
    SettTilgang();
    (SiderTilgang->currentIndex() == 0 ? DBG_TilgangSkjemaView : DBG_TilgangDataView)->setFocus();
}

// "<Standard>" (id 0, the school's standard group) and the school's groups, by name without
// regard to case.
void TSideTilgang::lesRapportgrupper() {
    struct Gruppe {
        int id;
        QString navn;
    };
    QVector<Gruppe> grupper;
    if (DM_Skjema) {
        // Names are cut to 50 characters, the width of Navn in memRapportGruppe.
        for (const Rapportgruppe& g : LesRapportgrupper(DM_Skjema->dbData, BrukerTilgang.SkoleId))
            grupper.append({g.id.toInt(), g.navn.left(50)});
    }
    grupper.prepend({0, QStringLiteral("<Standard>")});
    // Names are compared by character code, so "<Standard>" comes after a group such as "10.
    // trinn" but before names that start with a letter. The sort is stable, so names that differ
    // only in case keep the order they were read in.
    std::stable_sort(grupper.begin(), grupper.end(), [](const Gruppe& a, const Gruppe& b) {
        return a.navn.compare(b.navn, Qt::CaseInsensitive) < 0;
    });
    memRapportGruppe.open(); // empties it
    for (const Gruppe& g : grupper) {
        memRapportGruppe.insert();
        memRapportGruppe.setValue(QStringLiteral("Id"), g.id);
        memRapportGruppe.setValue(QStringLiteral("Navn"), g.navn);
        memRapportGruppe.post();
    }
}

void TSideTilgang::SettTilgang() {
    // The groups come first, so that the staff rows find their group names when they are opened
    // again.
    lesRapportgrupper();
    if (sqlTilgang.isEditing())
        sqlTilgang.post();
    // The focused person's id has to be taken before close; it is what lets the same person be
    // found after the new read.
    const QVariant id = gjeldendeId(sqlTilgang);
    sqlTilgang.close();
    VelgTilgang(sqlTilgang, BrukerTilgang.SkoleId, Passordkolonne::vistKolonne());
    // Set before the dataset is opened again, so the rows follow the box from the start.
    settFilter();
    gjenapne(sqlTilgang, id);
}

void TSideTilgang::settFilter() {
    // Ticked shows everyone. Otherwise rows with Sluttet set are left out; an empty Sluttet reads
    // as false, so that person stays visible.
    if (chkVisSluttet->isChecked())
        sqlTilgang.clearFilter();
    else
        sqlTilgang.setFilter([](const Dataset& ds, int rad) {
            return !ds.rawRowValue(rad, QStringLiteral("Sluttet")).toBool();
        });
}

void TSideTilgang::chkVisSluttetClick() {
    // Posted first, because the new filter may hide the row being edited.
    if (sqlTilgang.isEditing())
        sqlTilgang.post();
    settFilter();
}

void TSideTilgang::SjekkLagring() {
    // Leaving the page writes the pending edit, if there is one.
    if (sqlTilgang.isEditing())
        sqlTilgang.post();
}

void TSideTilgang::popTilgangSkjemaPassordClick() {
    if (!sqlTilgang.isOpen())
        return;
    // The dialog works on this same dataset, so an edit begun in the table is finished before it
    // opens.
    if (sqlTilgang.isEditing())
        sqlTilgang.post();
    TFRM_LagPassord lag(sqlTilgang, this);
    Dialogs::execModal(lag);
    // Runs however the dialog was closed, as its result is not looked at, so the table shows what
    // is stored now.
    sqlTilgang.refresh();
}
