/*
 * Tracks keyboard focus to decide which grid the menu behind the button acts on, and carries out
 * the menu's actions on it. Each focus change goes through `FokusEndret` and `GridRundt` to
 * `SettAktivt`, which records the grid in the shared `AktivtGrid` and `AktivtGridView`, refreshes
 * the ticks and enables or disables the button. The actions read `AktivtGridView` when they run
 * and do nothing while it is null. The exports share one save dialog and one routine, driven by a
 * small record per file format. `Stopp` ends the tracking and may run before the destructor, which
 * calls it again without harm.
 */
#include "core/mainwindow/GridValg.h"

#include "core/shared/DMSkjema.h"
#include "core/shared/FRMMelding.h"
#include "core/shared/UDataDef.h"
#include "platform/data/Dataset.h"
#include "platform/grid/GridExport.h"
#include "platform/grid/GridView.h"
#include "platform/ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QStandardPaths>
#include <QToolButton>

namespace {

const QString kAlleFiler = QStringLiteral("Alle filer (*)");

} // namespace

// What `EksporterTil` needs to know about one file format. `skriv` returns false on failure and
// leaves the text for the user in its last argument.
struct GridValg::Eksport {
    QString filter;  // the file type offered besides "Alle filer"
    QString endelse; // the extension the file always gets
    QString tittel;  // caption of the confirmation
    bool (*skriv)(const GridView&, const QString&, QString*);
};

// The menu must be built before `SettAktivt`, which sets ticks on its actions. The current focus
// is looked up by hand because `focusChanged` reports only later moves.
GridValg::GridValg(QToolButton* btnGridValg, QObject* parent)
    : QObject(parent), m_knapp(btnGridValg) {
    byggMeny();
    KobleGridStiler();
    connect(qApp, &QApplication::focusChanged, this, &GridValg::FokusEndret);
    SettAktivt(GridRundt(QApplication::focusWidget()));
}

// Called through `dlgLagre` on first use. The button owns the dialog, and the export formats share
// it, so `EksporterTil` sets filters, suffix, folder and name again each time.
QFileDialog* GridValg::lagLagreDialog() {
    auto* dlg = new QFileDialog(m_knapp);
    dlg->setObjectName(QStringLiteral("dlgLagre"));
    dlg->setAcceptMode(QFileDialog::AcceptSave); // asks before overwriting
    dlg->setFileMode(QFileDialog::AnyFile);
    return dlg;
}

GridValg::~GridValg() {
    Stopp();
}

// Actions appear in the menu in the order of these calls. `navn` becomes the object name, and the
// hint serves as both tool tip and status tip.
QAction* GridValg::lagValg(const char* navn, const QString& tekst, const QString& hint) {
    auto* valg = new QAction(tekst, this);
    valg->setObjectName(QString::fromUtf8(navn));
    valg->setToolTip(hint);
    valg->setStatusTip(hint);
    popGridValg->addAction(valg);
    // On the button as well, so that the shortcut works while the button is enabled.
    m_knapp->addAction(valg);
    return valg;
}

void GridValg::byggMeny() {
    popGridValg = new QMenu(m_knapp);
    popGridValg->setObjectName(QStringLiteral("popGridValg"));
    actGridRediger =
        lagValg("actGridRediger", QStringLiteral("Redigere"), QStringLiteral("Redigere tabellen"));
    actGridRediger->setShortcut(Qt::Key_F2);
    actGridKopierAlt = lagValg("actGridKopierAlt", QStringLiteral("Kopiere alt"),
                               QStringLiteral("Kopier tabellen"));
    actGridSkrivUt =
        lagValg("actGridSkrivUt", QStringLiteral("Skriv ut"), QStringLiteral("Skriv ut tabellen"));
    actGridEksportExcel = lagValg("actGridEksportExcel", QStringLiteral("Eksport til Excel"),
                                  QStringLiteral("Lag Excel fil"));
    actGridEksportWord = lagValg("actGridEksportWord", QStringLiteral("Eksport til Word"),
                                 QStringLiteral("Lage Word fil"));
    actGridEksportWord->setVisible(false);
    actGridEksportHtml = lagValg("actGridEksportHtml", QStringLiteral("Eksport til HTML"),
                                 QStringLiteral("Lag HTML fil"));
    actGridEksportTekst = lagValg("actGridEksportTekst", QStringLiteral("Eksport til tekst"),
                                  QStringLiteral("Lag tekst fil"));
    actGridGrupper = lagValg("actGridGrupper", QStringLiteral("Gruppere"),
                             QStringLiteral("Vise grupperingsfelt"));
    actGridEndreKolonner = lagValg("actGridEndreKolonner", QStringLiteral("Endre innhold"),
                                   QStringLiteral("Tilpasse innhold i tabellen"));
    actGridFilter =
        lagValg("actGridFilter", QStringLiteral("Filter"), QStringLiteral("Slå på filter"));
    // Qt flips the tick of a checkable action before it sends `triggered`. `Grupper` and `Filter`
    // therefore read the tick as the wanted new state, while `Rediger` goes by the grid and sets
    // the tick afterwards.
    for (QAction* medHake : {actGridRediger, actGridGrupper, actGridFilter})
        medHake->setCheckable(true);

    // The format records are static because the lambdas below use them long after this method has
    // returned; being static, they need no capture.
    static const Eksport excel{QStringLiteral("Excel fil (*.xlsx *.XLSX)"), QStringLiteral("xlsx"),
                               QStringLiteral("Excel fil er laget"), &GridExport::toXlsx};
    static const Eksport html{QStringLiteral("HTML fil (*.htm *.html *.HTM *.HTML)"),
                              QStringLiteral("html"), QStringLiteral("HTML fil er laget"),
                              &GridExport::toHtml};
    static const Eksport tekst{QStringLiteral("Tekst fil (*.txt *.TXT)"), QStringLiteral("txt"),
                               QStringLiteral("Tekst fil er laget"), &GridExport::toText};
    connect(actGridRediger, &QAction::triggered, this, &GridValg::Rediger);
    connect(actGridKopierAlt, &QAction::triggered, this, &GridValg::KopierAlt);
    connect(actGridEksportExcel, &QAction::triggered, this, [this] { EksporterTil(excel); });
    connect(actGridEksportHtml, &QAction::triggered, this, [this] { EksporterTil(html); });
    connect(actGridEksportTekst, &QAction::triggered, this, [this] { EksporterTil(tekst); });
    connect(actGridGrupper, &QAction::triggered, this, &GridValg::Grupper);
    connect(actGridEndreKolonner, &QAction::triggered, this, &GridValg::EndreKolonner);
    connect(actGridFilter, &QAction::triggered, this, &GridValg::Filter);
    // Grouping, filtering or multi-select may have changed on the grid since it got the focus, so
    // the ticks are read again just before the menu shows.
    connect(popGridValg, &QMenu::aboutToShow, this, &GridValg::OppdaterHaker);

    m_knapp->setMenu(popGridValg);
    m_knapp->setPopupMode(QToolButton::InstantPopup);
}

// ---- Focus tracking -----------------------------------------------------------------------

void GridValg::FokusEndret(QWidget*, QWidget* ny) {
    // No widget has the focus, for instance because another program is in front. The active grid
    // stays, so the menu still has its target on return.
    if (!ny)
        return;
    // A menu or list that pops up (this menu among them) leaves the active grid as it was.
    if (ny->window()->windowType() == Qt::Popup)
        return;
    // A control outside a grid gives null here, which clears the active grid and disables the
    // button.
    GridView* grid = GridRundt(ny);
    SettAktivt(grid);
    if (ny->objectName() != QString::fromUtf8("DBRT_Tips"))
        emit VisTips(grid ? grid->tag() : ny->property("Tag").toInt());
}

void GridValg::SettAktivt(GridView* grid) {
    // Drops the `destroyed` connection of the grid being left; otherwise its later deletion would
    // run `GlemGrid` and clear a newer active grid.
    if (AktivtGridView && AktivtGridView != grid)
        disconnect(AktivtGridView, nullptr, this, nullptr);
    AktivtGrid = grid;
    AktivtGridView = grid;
    // Focus moving between cells or editors of one grid comes here repeatedly with the same
    // pointer; `UniqueConnection` keeps that at one connection.
    if (grid) {
        // A grid that goes away must not stay behind as the active one.
        connect(grid, &QObject::destroyed, this, &GridValg::GlemGrid, Qt::UniqueConnection);
        OppdaterHaker();
    }
    // The button is held by a QPointer, as it may be deleted before this object.
    if (m_knapp)
        m_knapp->setEnabled(grid != nullptr);
}

// `destroyed` is sent from the QObject destructor, when the GridView part is already gone. So this
// only clears the pointers and must not call anything on the grid.
void GridValg::GlemGrid() {
    AktivtGrid = nullptr;
    AktivtGridView = nullptr;
    if (m_knapp)
        m_knapp->setEnabled(false);
}

void GridValg::Stopp() {
    disconnect(qApp, &QApplication::focusChanged, this, &GridValg::FokusEndret);
    SettAktivt(nullptr);
}

void GridValg::OppdaterHaker() {
    GridView* grid = AktivtGridView;
    if (!grid)
        return;
    // Editing and multi-select are opposites here: "Redigere" is ticked when multi-select is off.
    actGridRediger->setChecked(!grid->isMultiSelect());
    actGridGrupper->setChecked(grid->isGroupingAllowed());
    actGridFilter->setChecked(grid->isFilteringAllowed());
}

// ---- Actions ------------------------------------------------------------------------------

void GridValg::Rediger() {
    GridView* grid = AktivtGridView;
    if (!grid)
        return;
    // A pending edit is posted before the mode switches. If the post fails, the grid keeps its
    // mode, and `OppdaterHaker` takes back the tick that the click had already flipped.
    Dataset* data = grid->dataset();
    try {
        if (data && data->isEditing())
            data->post();
    } catch (const DbError& e) {
        VisMeldingBoks(e.message(), QStringLiteral("Redigere"), mbStopp);
        OppdaterHaker();
        return;
    }
    grid->setMultiSelect(!grid->isMultiSelect());
    OppdaterHaker();
}

void GridValg::KopierAlt() {
    if (GridView* grid = AktivtGridView)
        GridExport::copyAll(*grid);
}

void GridValg::Grupper() {
    if (GridView* grid = AktivtGridView)
        grid->setGroupingAllowed(actGridGrupper->isChecked());
}

void GridValg::Filter() {
    if (GridView* grid = AktivtGridView)
        grid->setFilteringAllowed(actGridFilter->isChecked());
}

void GridValg::EndreKolonner() {
    GridView* grid = AktivtGridView;
    if (!grid)
        return;
    // The chooser is placed from the middle of the grid's top edge, in screen coordinates. Columns
    // stay movable afterwards, as nothing here turns that off again.
    const QPoint midtOppe = grid->mapToGlobal(QPoint(grid->width() / 2, 0));
    grid->showColumnChooser(midtOppe, QSize(200, 300));
    grid->setColumnsMovable(true);
}

void GridValg::EksporterTil(const Eksport& eksport) {
    // The dialog and the messages take the focus; the grid is the one that had it.
    const QPointer<GridView> grid = AktivtGridView;
    if (!grid)
        return;
    // The filter must be in the list before it can be selected. The folder is set on each export,
    // so the dialog does not reopen where the last file was saved.
    dlgLagre->setNameFilters({kAlleFiler, eksport.filter});
    dlgLagre->selectNameFilter(eksport.filter);
    dlgLagre->setDefaultSuffix(eksport.endelse);
    dlgLagre->setDirectory(Dokumentmappe());
    dlgLagre->selectFile(ForeslattFilnavn(grid->objectName(), eksport.endelse));
    // The dialog runs its own event loop, during which the grid can be deleted; the QPointer is
    // then null and the export is dropped.
    if (Dialogs::execModal(*dlgLagre) != QDialog::Accepted || !grid)
        return;
    const QStringList valgt = dlgLagre->selectedFiles();
    if (valgt.isEmpty() || valgt.first().isEmpty())
        return;
    // The extension is settled here as well, since the user may pick "Alle filer" or type another
    // one. The message below shows this final name.
    const QString fil = GridExport::withExtension(valgt.first(), eksport.endelse);
    QString feil;
    if (!eksport.skriv(*grid, fil, &feil)) {
        VisMeldingBoks(feil, QStringLiteral("Feil ved eksport"), mbStopp);
        return;
    }
    VisMeldingBoks(QStringLiteral("Filen er lagret til ") + fil, eksport.tittel, mbInfo);
}

// ---- Helpers ------------------------------------------------------------------------------

QString ForeslattFilnavn(const QString& gridnavn, const QString& endelse) {
    // With "xlsx", a grid named " Elever " gives "Elever.xlsx", and a name of only spaces gives
    // "Tabell.xlsx".
    const QString navn = gridnavn.trimmed();
    return (navn.isEmpty() ? QStringLiteral("Tabell") : navn) + u'.' + endelse;
}

QString Dokumentmappe() {
    // Qt can name a documents folder that has not been created, hence the check that it exists.
    const QString dokumenter = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(dokumenter).exists() ? dokumenter : QDir::homePath();
}

// The nearest grid wins, starting with the widget itself; a null widget gives null.
GridView* GridRundt(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* grid = qobject_cast<GridView*>(w))
            return grid;
    return nullptr;
}

// `DM_Skjema` is read at each lookup, not here, so this may run before the data module exists;
// until then a lookup gives a default style. Names are compared one by one because case must not
// matter, and an unknown name also gives the default style.
void KobleGridStiler() {
    GridStyles::setSource([](const QString& navn) -> GridCellStyle {
        if (!DM_Skjema)
            return {};
        for (auto it = DM_Skjema->dbgStiler.cbegin(); it != DM_Skjema->dbgStiler.cend(); ++it)
            if (it.key().compare(navn, Qt::CaseInsensitive) == 0)
                return {it->bakgrunn, it->tekst, it->fet, false, it->skrift};
        return {};
    });
}
