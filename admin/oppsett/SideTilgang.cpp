#include "admin/oppsett/SideTilgang.h"

#include "admin/Passordkolonne.h"
#include "admin/grunnlagsdata/Felles.h"
#include "core/help/FRMLagPassord.h"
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

const char* const kTilgang =
    "SELECT Id, Etternavn, Fornavn, Initialer, Brukernavn, Sluttet, Passord, PassordHash, %1, "
    "Oppsett, Utskrifter, Karakter, Eksamen, Grunnlagsdata, System, FagEgenRediger, FagAlleVis, "
    "FagAlleRediger, KlasseEgenRediger, KlasseAlleVis, KlasseAlleRediger, GrunnlagsdataRediger, "
    "FronterVis, Personale, Skrivebeskytt, RapportGruppeId FROM Lerer WHERE SkoleId = ? "
    "ORDER BY Etternavn, Fornavn";

const CaptionTable kTekster{
    {"DBG_TilgangSkjemaView.Navn", "Navn", "Namn"},
    {"DBG_TilgangSkjemaView.Initialer", "Initialer", "Initialar"},
    {"DBG_TilgangSkjemaView.Brukernavn", "Brukernavn", "Brukarnamn"},
    {"DBG_TilgangDataView.Navn", "Navn", "Namn"},
    {"DBG_TilgangDataView.Initialer", "Initialer", "Initialar"},
    {"chkVisSluttet", "Vis de som har sluttet", "Vis dei som har slutta"},
};

// Only a user who holds the System right may give it or take it away: the column is not
// offered to others, and the write is refused here whatever reached the row.
void sjekkSystemtilgang(const Dataset& ds) {
    const QString system = QStringLiteral("System");
    if (BrukerTilgang.System || ds.asBool(system) == ds.oldValue(system).toBool())
        return;
    throw DbError(iMalform(GjeldendeMalform(),
                           "Bare brukere med System-tilgang kan endre "
                           "System-tilgangen.",
                           "Berre brukarar med System-tilgang kan endre System-tilgangen."),
                  DbError::Kind::Validation);
}

GridColumn hake(const char* felt, const QString& tekst, int band) {
    GridColumn k = kolonne(felt, tekst);
    k.editor = GridEditor::Check;
    k.band = band;
    return k;
}

GridColumn iBand(GridColumn k, int band, bool lesbar = false) {
    k.band = band;
    k.readOnly = lesbar;
    return k;
}

} // namespace

TSideTilgang::TSideTilgang(QWidget* eier)
    : TOppsettSide(eier, "SideTilgang", "pnlTittelTilgang",
                   QStringLiteral(" Administrere brukere, gi tilgang til skjema og data")) {
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    sqlTilgang.setDatabase(db);
    sqlTilgang.addCalculatedField(QStringLiteral("Navn"), [](const Dataset& ds, int rad) {
        return QVariant(Kommaliste({ds.rawRowValue(rad, QStringLiteral("Etternavn")).toString(),
                                    ds.rawRowValue(rad, QStringLiteral("Fornavn")).toString()}));
    });
    Passordkolonne::settOpp(sqlTilgang);
    sqlTilgang.setBeforePost([](Dataset& ds) { sjekkSystemtilgang(ds); });
    memRapportGruppe.defineFields({{QStringLiteral("Id"), FieldType::Integer, 0, {}},
                                   {QStringLiteral("Navn"), FieldType::Character, 50, {}}});
    memRapportGruppe.open();
    sqlTilgang.addLookupField(QStringLiteral("Rapportgruppe"), QStringLiteral("RapportGruppeId"),
                              &memRapportGruppe, QStringLiteral("Id"), QStringLiteral("Navn"));

    chkVisSluttet = lag<QCheckBox>(this, "chkVisSluttet");
    chkVisSluttet->setText(QStringLiteral("Vis de som har sluttet"));
    SiderTilgang = lag<QTabWidget>(this, "SiderTilgang");
    auto* skjema = lag<QWidget>(SiderTilgang, "SiderTilgangSkjema");
    auto* data = lag<QWidget>(SiderTilgang, "SiderTilgangData");
    SiderTilgang->addTab(skjema, QStringLiteral("Skjema"));
    SiderTilgang->addTab(data, QStringLiteral("Data"));
    byggSkjemaTabell(skjema);
    byggDataTabell(data);
    innhold()->addWidget(chkVisSluttet);
    innhold()->addWidget(SiderTilgang, 1);

    connect(chkVisSluttet, &QCheckBox::toggled, this,
            [this] { trygt([this] { chkVisSluttetClick(); }); });
    connect(SiderTilgang, &QTabWidget::currentChanged, this,
            [this] { trygt([this] { SiderTilgangChange(); }); });
}

void TSideTilgang::byggSkjemaTabell(QWidget* fane) {
    GridColumn fronter = hake("FronterVis", QStringLiteral("Fronter"), 2);
    fronter.visible = false;
    fronter.inChooser = false;
    GridColumn gruppe = iBand(kolonne("RapportGruppeId", QStringLiteral("Rapportgruppe")), 3);
    gruppe.name = QStringLiteral("Rapportgruppe");
    gruppe.editor = GridEditor::Combo;
    gruppe.lookup = &memRapportGruppe;
    gruppe.lookupKey = QStringLiteral("Id");
    gruppe.lookupText = QStringLiteral("Navn");
    DBG_TilgangSkjemaView = lagTabell(
        fane, "DBG_TilgangSkjemaView", &sqlTilgang,
        {iBand(kolonne("Navn", QStringLiteral("Navn")), 0, true),
         iBand(kolonne("Initialer", QStringLiteral("Initialer")), 0, true),
         iBand(kolonne("Brukernavn", QStringLiteral("Brukernavn")), 1), Passordkolonne::kolonne(1),
         hake("Utskrifter", QStringLiteral("Utskrifter"), 2),
         hake("Karakter", QStringLiteral("Karakter"), 2), hake("Eksamen", QStringLiteral("PAS"), 2),
         fronter, hake("Grunnlagsdata", QStringLiteral("Skolen"), 2),
         hake("Oppsett", QStringLiteral("Oppsett"), 2), hake("System", QStringLiteral("System"), 2),
         hake("Personale", QStringLiteral("Personale"), 2), gruppe},
        0);
    DBG_TilgangSkjemaView->setColumns(DBG_TilgangSkjemaView->columns(),
                                      {{QStringLiteral("Tilgjengelig personale")},
                                       {QStringLiteral("Pålogging")},
                                       {QStringLiteral("Skjema")},
                                       {QString()}});
    SettNorskSorteringBand(DBG_TilgangSkjemaView);
    auto* meny = new QMenu(DBG_TilgangSkjemaView);
    QAction* lag = meny->addAction(QStringLiteral("Lag passord .."));
    lag->setObjectName(QStringLiteral("popTilgangSkjemaPassord"));
    connect(lag, &QAction::triggered, this,
            [this] { trygt([this] { popTilgangSkjemaPassordClick(); }); });
    DBG_TilgangSkjemaView->setPopupMenu(meny);
    lodrett(fane)->addWidget(DBG_TilgangSkjemaView);
}

void TSideTilgang::byggDataTabell(QWidget* fane) {
    DBG_TilgangDataView =
        lagTabell(fane, "DBG_TilgangDataView", &sqlTilgang,
               {skjultKolonne("Id"), iBand(kolonne("Navn", QStringLiteral("Navn")), 0, true),
                iBand(kolonne("Initialer", QStringLiteral("Initialer")), 0, true),
                hake("GrunnlagsdataRediger", QStringLiteral("Rediger"), 1),
                hake("FagEgenRediger", QStringLiteral("Rediger"), 2),
                hake("FagAlleVis", QStringLiteral("Vis"), 3),
                hake("FagAlleRediger", QStringLiteral("Rediger"), 3),
                hake("KlasseEgenRediger", QStringLiteral("Rediger"), 4),
                hake("KlasseAlleVis", QStringLiteral("Vis"), 5),
                hake("KlasseAlleRediger", QStringLiteral("Rediger"), 5),
                hake("Skrivebeskytt", QStringLiteral("Skrivebeskytt"), 6)},
               0);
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
    for (GridView* g : {DBG_TilgangSkjemaView, DBG_TilgangDataView})
        g->setBandCaption(0, iMalform(malform, "Tilgjengelig personale", "Tilgjengeleg personale"));
    DBG_TilgangDataView->setBandCaption(2, iMalform(malform, "Egne fag", "Eigne fag"));
    DBG_TilgangDataView->setBandCaption(4, iMalform(malform, "Egen klasse", "Eiga klasse"));
}

// Without the right the column is neither shown, nor offered by the column choosers, nor
// editable.
void TSideTilgang::VisSystemkolonne(bool vis) {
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
        QSqlQuery q = DM_Skjema->dbData.exec(
            QStringLiteral("SELECT Id, Navn FROM RapportGruppe WHERE SkoleId = ?"),
            {BrukerTilgang.SkoleId});
        while (q.next())
            grupper.append({q.value(0).toInt(), q.value(1).toString().left(50)});
    }
    grupper.prepend({0, QStringLiteral("<Standard>")});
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
    lesRapportgrupper();
    if (sqlTilgang.isEditing())
        sqlTilgang.post();
    const QVariant id = gjeldendeId(sqlTilgang);
    sqlTilgang.close();
    sqlTilgang.setSql(QString::fromUtf8(kTilgang).arg(Passordkolonne::vistKolonne()),
                      {BrukerTilgang.SkoleId});
    sqlTilgang.setBaseTable(QStringLiteral("Lerer"));
    settFilter();
    gjenapne(sqlTilgang, id);
}

void TSideTilgang::settFilter() {
    if (chkVisSluttet->isChecked())
        sqlTilgang.clearFilter();
    else
        sqlTilgang.setFilter([](const Dataset& ds, int rad) {
            return !ds.rawRowValue(rad, QStringLiteral("Sluttet")).toBool();
        });
}

void TSideTilgang::chkVisSluttetClick() {
    if (sqlTilgang.isEditing())
        sqlTilgang.post();
    settFilter();
}

void TSideTilgang::SjekkLagring() {
    if (sqlTilgang.isEditing())
        sqlTilgang.post();
}

void TSideTilgang::popTilgangSkjemaPassordClick() {
    if (!sqlTilgang.isOpen())
        return;
    if (sqlTilgang.isEditing())
        sqlTilgang.post();
    TFRM_LagPassord lag(sqlTilgang, this);
    Dialogs::execModal(lag);
    sqlTilgang.refresh();
}
