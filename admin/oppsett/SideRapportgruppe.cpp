/*
 * Edits the school's report groups and, beside them, which reports each group holds. The groups
 * come from a database dataset; the report list is an in-memory table that crosses every group
 * with every report offered at the school and is filtered to the focused group as the user moves
 * through the list. A tick there is stored at once, while a changed name or export setting waits
 * in the group dataset until it is posted. The buttons therefore post a pending edit first, then
 * change the database, refresh the groups and rebuild the member table.
 */
#include "admin/oppsett/SideRapportgruppe.h"

#include "admin/grunnlagsdata/Felles.h"
#include "admin/oppsett/Rapportgruppedata.h"
#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/data/DataWidgets.h"
#include "platform/db/Database.h"
#include "platform/grid/GridView.h"
#include "platform/ui/BusyCursor.h"
#include "platform/ui/CaptionTable.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QVBoxLayout>

using namespace Grunnlagsdata;

namespace {

const QString kTittel = QStringLiteral("Slette rapportgruppe");

// The key is an object name, or a table name and a column joined by a dot, followed by the text in
// each language form ("Navn" and "Namn"). The keys have to match the names the constructor gives
// its widgets and columns.
const CaptionTable kTekster{
    {"pnlTittelRapportgruppe", "Redigere rapportgrupper", "Redigere rapportgrupper"},
    {"dbgRapportGruppe.Navn", "Navn", "Namn"},
    {"chkTillatEksport", "Tillat eksport (program - eksporter..)",
     "Tillat eksport (program - eksporter..)"},
    {"btnNyRapportgruppe", "Ny rapportgruppe", "Ny rapportgruppe"},
    {"btnKopierRapportgruppe", "Lag kopi av valgt gruppe", "Lag kopi av vald gruppe"},
    {"btnSlettRapportgruppe", "Slett gruppe", "Slett gruppe"},
    {"dbgRapportGruppeRad.Rapport", "Rapport", "Rapport"},
    {"dbgRapportGruppeRad.Beskrivelse", "Beskrivelse", "Skildring"},
    {"dbgRapportGruppeRad.TaMed", "TaMed", "TaMed"},
};

} // namespace

TSideRapportgruppe::TSideRapportgruppe(QWidget* eier)
    : TOppsettSide(eier, "sideRapportgruppe", "pnlTittelRapportgruppe") {
    // Without DM_Skjema both datasets stay without a database, and the page is built but never
    // read: InitRapportGruppeSide and OppdaterRapportGruppeRad return at once.
    Database* db = DM_Skjema ? &DM_Skjema->dbData : nullptr;
    sqlRapportGruppe.setDatabase(db);
    sqlRapportGruppeRad.setDatabase(db);
    sqlRapportGruppe.setAfterScroll([this](Dataset&) { sqlRapportGruppeAfterScroll(); });
    // Lives in memory only. RapportGruppeId and RapportId tie a row to its group and report; Id is
    // just a running number given during the fill.
    memRapportGruppeRad.defineFields(
        {{QStringLiteral("Id"), FieldType::Integer, 0, {}},
         {QStringLiteral("RapportGruppeId"), FieldType::Integer, 0, {}},
         {QStringLiteral("RapportId"), FieldType::Integer, 0, {}},
         {QStringLiteral("TaMed"), FieldType::Logical, 0, {}},
         {QStringLiteral("Rapport"), FieldType::Character, 50, {}},
         {QStringLiteral("Beskrivelse"), FieldType::Character, 100, {}}});
    memRapportGruppeRad.open();
    // The signal also comes when code sets TaMed, and the fill does that for every row. m_fyller
    // holds those back, so only a tick made by the user is written to the database.
    connect(&memRapportGruppeRad, &Dataset::valueChanged, this, [this](const QString& felt) {
        if (felt == u"TaMed" && !m_fyller)
            trygt([this] { medlemskapEndret(); });
    });

    auto* grupper = lag<QWidget>(this, "pnlRapportGruppe");
    dbgRapportGruppe =
        lagTabell(grupper, "dbgRapportGruppe", &sqlRapportGruppe, {kolonne("Navn")}, 0);
    chkTillatEksport = navngi(new DbCheckBox(QString(), grupper), "chkTillatEksport");
    chkTillatEksport->bind(&sqlRapportGruppe, QStringLiteral("TillatEksport"));
    btnNyRapportgruppe = lagKnapp(grupper, "btnNyRapportgruppe", true);
    btnKopierRapportgruppe = lagKnapp(grupper, "btnKopierRapportgruppe", true);
    btnSlettRapportgruppe = lagKnapp(grupper, "btnSlettRapportgruppe", true);
    QVBoxLayout* lg = lodrett(grupper);
    lg->addWidget(dbgRapportGruppe, 1);
    lg->addWidget(chkTillatEksport);
    for (QPushButton* b : {btnNyRapportgruppe, btnKopierRapportgruppe, btnSlettRapportgruppe})
        lg->addWidget(b);

    // The tick is the only column of the member table the user can change; the report's name and
    // description are read-only.
    GridColumn taMed = kolonne("TaMed");
    taMed.editor = GridEditor::Check;
    dbgRapportGruppeRad =
        lagTabell(this, "dbgRapportGruppeRad", &memRapportGruppeRad,
                  {lesbarKolonne("Rapport"), lesbarKolonne("Beskrivelse"), taMed}, 0);
    auto* rad = new QHBoxLayout;
    rad->addWidget(grupper);
    rad->addWidget(dbgRapportGruppeRad, 2);
    innhold()->addLayout(rad, 1);

    connect(btnNyRapportgruppe, &QPushButton::clicked, this,
            [this] { trygt([this] { btnNyRapportgruppeClick(); }); });
    connect(btnKopierRapportgruppe, &QPushButton::clicked, this,
            [this] { trygt([this] { btnKopierRapportgruppeClick(); }); });
    connect(btnSlettRapportgruppe, &QPushButton::clicked, this,
            [this] { trygt([this] { btnSlettRapportgruppeClick(); }); });
}

void TSideRapportgruppe::SettSprak(Malform malform) {
    brukTekster(this, kTekster, malform);
}

void TSideRapportgruppe::InitRapportGruppeSide() {
    if (!sqlRapportGruppe.database())
        return;
    // A name still being typed is posted before the dataset is closed and read anew below.
    sideRapportgruppeExit();
    sqlRapportGruppe.close();
    VelgRapportgrupper(sqlRapportGruppe, BrukerTilgang.SkoleId);
    sqlRapportGruppe.open();
    sqlRapportGruppe.first();
    OppdaterRapportGruppeRad();
}

void TSideRapportgruppe::OppdaterRapportGruppeRad() {
    Database* db = sqlRapportGruppe.database();
    if (!db)
        return;
    const BusyCursor venter;
    // The filter left by the last focused group has to go, since the rows of all groups are
    // written below.
    memRapportGruppeRad.clearFilter();
    sqlRapportGruppeRad.close();
    VelgRapportgrupperader(sqlRapportGruppeRad, BrukerTilgang.SkoleId);
    sqlRapportGruppeRad.open();
    // The stored members as pairs of group and report. A stored row (3, 12) makes the row for
    // report 12 in group 3 ticked; a pair stored twice counts once.
    QSet<QPair<int, int>> medlem;
    for (int i = 0; i < sqlRapportGruppeRad.rowCount(); ++i)
        medlem.insert({sqlRapportGruppeRad.valueAt(i, QStringLiteral("RapportGruppeId")).toInt(),
                       sqlRapportGruppeRad.valueAt(i, QStringLiteral("RapportId")).toInt()});
    // The offered reports do not depend on the group, so they are read once and reused for each
    // group in the loop.
    const QVector<Gruppevalg> rapporter =
        RapporterForSkolen(*db, AktivSkoleType, AktivMalform, AktivtSkoleAr);

    m_fyller = true;
    memRapportGruppeRad.disableControls();
    // Runs however the function is left, also by an exception. The controls are enabled while
    // m_fyller is still set, and the flag is cleared last.
    const auto ferdig = qScopeGuard([this] {
        memRapportGruppeRad.enableControls();
        m_fyller = false;
    });
    memRapportGruppeRad.open(); // empties it
    int id = 0;
    // With 3 groups and 40 reports this makes 120 rows, numbered 1 to 120. A stored member whose
    // report is not offered gets no row here, and its stored row is left alone.
    for (int g = 0; g < sqlRapportGruppe.rowCount(); ++g) {
        const int gruppe = sqlRapportGruppe.valueAt(g, QStringLiteral("Id")).toInt();
        for (const Gruppevalg& r : rapporter) {
            memRapportGruppeRad.insert();
            memRapportGruppeRad.setValue(QStringLiteral("Id"), ++id);
            memRapportGruppeRad.setValue(QStringLiteral("RapportGruppeId"), gruppe);
            memRapportGruppeRad.setValue(QStringLiteral("RapportId"), r.id);
            memRapportGruppeRad.setValue(QStringLiteral("TaMed"), medlem.contains({gruppe, r.id}));
            memRapportGruppeRad.setValue(QStringLiteral("Rapport"), r.rapport);
            memRapportGruppeRad.setValue(QStringLiteral("Beskrivelse"), r.beskrivelse);
            memRapportGruppeRad.post();
        }
    }
    sqlRapportGruppe.first();
    sqlRapportGruppeAfterScroll(); // also when the first group was focused already
}

void TSideRapportgruppe::sqlRapportGruppeAfterScroll() {
    if (!memRapportGruppeRad.isOpen())
        return;
    // With no group focused the id is null and becomes -1, not the 0 that toInt would give.
    const QVariant gruppe = gjeldendeId(sqlRapportGruppe);
    const int id = gruppe.isNull() ? -1 : gruppe.toInt();
    // The filter holds a copy of the id, so it does not follow the focus by itself and is set anew
    // on each scroll.
    memRapportGruppeRad.setFilter([id](const Dataset& ds, int rad) {
        return ds.rawRowValue(rad, QStringLiteral("RapportGruppeId")).toInt() == id;
    });
    memRapportGruppeRad.first();
}

// The stored membership follows the tick, whatever is stored already: a tick adds the member row
// unless it exists, an untick removes every row of the pair.
void TSideRapportgruppe::medlemskapEndret() {
    // Reads the pair and the new tick from the current member row, so the edited row must be the
    // current one. Member rows exist only after OppdaterRapportGruppeRad has found a database,
    // which is why the pointer is used unchecked.
    SettGruppemedlem(*sqlRapportGruppe.database(), BrukerTilgang.SkoleId,
                     memRapportGruppeRad.value(QStringLiteral("RapportGruppeId")),
                     memRapportGruppeRad.value(QStringLiteral("RapportId")),
                     memRapportGruppeRad.asBool(QStringLiteral("TaMed")));
}

void TSideRapportgruppe::btnNyRapportgruppeClick() {
    // The dataset is opened only by InitRapportGruppeSide, and only with a database, so an open
    // dataset also means database() can be dereferenced below.
    if (!sqlRapportGruppe.isOpen())
        return;
    const BusyCursor venter;
    sideRapportgruppeExit();
    // The group is stored at once under a placeholder name, which the user then types over in the
    // list.
    const qint64 id = NyRapportgruppe(*sqlRapportGruppe.database(), BrukerTilgang.SkoleId,
                                      QStringLiteral("<Angi gruppenavn>"));
    sqlRapportGruppe.refresh();
    OppdaterRapportGruppeRad();
    // Has to come after the rebuild, which ends by focusing the first group and would otherwise
    // take the focus away from the new one.
    skrivNavnPaa(id);
}

// The new group's name is typed next: the keyboard on its name, which the first key replaces.
void TSideRapportgruppe::skrivNavnPaa(qint64 id) {
    // If the group is not found in the list, the focus stays on the first group, where the rebuild
    // left it.
    if (sqlRapportGruppe.locateId(id))
        dbgRapportGruppe->focusFirstInputCell(sqlRapportGruppe.currentRow());
}

void TSideRapportgruppe::btnKopierRapportgruppeClick() {
    if (!sqlRapportGruppe.isOpen() || sqlRapportGruppe.isEmpty())
        return;
    const BusyCursor venter;
    sideRapportgruppeExit(); // the copy takes the name and export setting as shown
    // A group shown as "Trinn 8" is copied as "Trinn 8 - kopi"; the name is trimmed first so that
    // no trailing blanks end up before the suffix.
    const qint64 id = KopierRapportgruppe(*sqlRapportGruppe.database(), BrukerTilgang.SkoleId,
                                          sqlRapportGruppe.value(QStringLiteral("Id")),
                                          sqlRapportGruppe.text(QStringLiteral("Navn")).trimmed() +
                                              QStringLiteral(" - kopi"),
                                          sqlRapportGruppe.asBool(QStringLiteral("TillatEksport")));
    sqlRapportGruppe.refresh();
    OppdaterRapportGruppeRad();
    skrivNavnPaa(id);
}

void TSideRapportgruppe::btnSlettRapportgruppeClick() {
    if (!sqlRapportGruppe.isOpen() || sqlRapportGruppe.isEmpty())
        return;
    sideRapportgruppeExit();
    Database& db = *sqlRapportGruppe.database();
    // Taken once, after the post, and used for both checks and for the deletion.
    const QVariant id = sqlRapportGruppe.value(QStringLiteral("Id"));
    // Both refusals come before the question, so the user is not asked to confirm a deletion that
    // cannot be done.
    if (ErStandardRapportgruppe(db, BrukerTilgang.SkoleId, id)) {
        VisMeldingBoks(QStringLiteral("Kan ikke slette gruppen fordi den er satt som standard "
                                      "rapportgruppe på skolen!"),
                       kTittel, mbAdvarsel);
        return;
    }
    if (RapportgruppeHarBrukere(db, BrukerTilgang.SkoleId, id)) {
        VisMeldingBoks(
            QStringLiteral("Kan ikke slette gruppen fordi den er koblet til brukere på skolen!"),
            kTittel, mbAdvarsel);
        return;
    }
    if (VisMeldingBoks(QStringLiteral("Vil du slette rapportgruppen ") +
                           sqlRapportGruppe.text(QStringLiteral("Navn")).trimmed() + u'?',
                       kTittel, mbSporsmal, mbJaNei) == mrNo)
        return;
    const BusyCursor venter;
    SlettRapportgruppe(db, id);
    sqlRapportGruppe.refresh();
    // The deleted group's rows disappear with the rebuild, and the first remaining group gets the
    // focus.
    OppdaterRapportGruppeRad();
}

void TSideRapportgruppe::sideRapportgruppeExit() {
    // Does nothing when no edit is pending, so callers need not check first.
    if (sqlRapportGruppe.isEditing())
        sqlRapportGruppe.post();
}
