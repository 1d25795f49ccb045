/*
 * Joins a main table, an optional second table for fixed left columns, a group box, a filter bar
 * and a footer around one model and one delegate. Changes to columns and bands run through
 * applyColumnLayout, which works out hiding, widths, header lines and the fixed part in that order
 * and leaves spare room to a zero-delay timer. The current row travels both ways between dataset
 * and selection, with m_syncing stopping the echo. Callers deal in dataset rows and the tables in
 * view rows; the model translates between them. Selected rows are remembered by dataset row, so
 * they can be found again after a new arrangement.
 */
#include "platform/grid/GridView.h"

#include "platform/data/DataWidgets.h"
#include "platform/data/Dataset.h"
#include "platform/grid/GridDelegate.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridParts.h"
#include "platform/grid/GridTable.h"
#include "platform/grid/GridTekster.h"
#include "platform/ui/Sidevakt.h"

#include <QApplication>
#include <QMenu>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSet>
#include <QStatusTipEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Caps how many distinct values the filter menu lists. With 800 different texts in a column, the
// first 500 are offered; the three fixed entries come on top of these.
constexpr int kMaxFilterValues = 500;
}

// The delegate is handed the model, so the model has to be initialised first. buildParts needs
// both.
GridView::GridView(QWidget* parent)
    : QWidget(parent), m_model(new GridModel(this)), m_delegate(new GridDelegate(m_model, this)) {
    buildParts();
}

namespace {
// The views whose column layout changed inside a batch (beginLayoutChange): only they lay out
// again at its end.
QSet<const GridView*>& heldBack() {
    // One set serves every view in the program. It holds bare pointers, so a view has to be out of
    // it before it dies.
    static QSet<const GridView*> views;
    return views;
}
} // namespace

GridView::~GridView() {
    // A view destroyed in the middle of a batch would otherwise leave its address in the set, and
    // a new view created at that address would pass for one with a held-back layout.
    heldBack().remove(this);
}

void GridView::buildParts() {
    Sidevakt::vakt(); // a page whose cell holds a refused value is not left for another
    m_groupBox = new GroupByBox(m_model, this);
    m_groupBox->hide();
    m_table = new GridTable(this, m_model, m_delegate, false, this);
    // The header gets the address of m_bands, not a copy, so setColumns and the band setters
    // change what it reads without handing it over again.
    m_header = new GridHeader(m_model, &m_bands, m_table);
    m_table->setHorizontalHeader(m_header);
    m_table->setModel(m_model);
    m_filterBar = new FilterBar(m_model, this);
    m_filterBar->hide();
    m_footer = new GridFooter(m_model, m_header, this);
    m_footer->hide();
    // Focus given to the view as a whole lands in the main table.
    setFocusProxy(m_table);
    m_fitTimer = new QTimer(this);
    // Single shot with zero delay: many requests in one turn of the event loop become one fit, run
    // when control is back in the loop.
    m_fitTimer->setSingleShot(true);
    m_fitTimer->setInterval(0);
    connect(m_fitTimer, &QTimer::timeout, this, &GridView::fitColumnsToRoom);
    // The table reads this precision when it measures a column's contents, so it bounds what
    // fitColumnsToRoom costs on a long dataset.
    m_header->setResizeContentsPrecision(kRowsMeasured);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_groupBox);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_filterBar);
    layout->addWidget(m_footer);

    connectTable(m_table);
    // setModel gave the table a new selection model, so this must be fetched after it. The fixed
    // part later shares this same object, which is why these two connections are made here and not
    // in connectTable.
    QItemSelectionModel* selection = m_table->selectionModel();
    connect(selection, &QItemSelectionModel::currentChanged, this, &GridView::viewCurrentChanged);
    connect(selection, &QItemSelectionModel::selectionChanged, this, &GridView::trackSelection);
    connect(m_model, &GridModel::arranged, this, &GridView::rowsArranged);
    // A lookup read anew changes the texts of every row.
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // A change counts as a fresh reading only when it spans every row: with 40 rows,
                // rows 0 to 39 ask for a new fit, while an edit in row 5 leaves the widths alone.
                if (from.row() == 0 && to.row() == m_model->rowCount() - 1)
                    fitColumnsSoon();
            });
    connect(m_model, &GridModel::editFailed, this, [this](const QString& message) {
        if (!m_delegate->isCommitting()) // an editor's refusal is reported as it stays open
            reportEditError(message);
    });
    connect(m_delegate, &GridDelegate::rowStepRequested, this, [this](QWidget* editor, bool down) {
        if (GridTable* part = partHolding(editor))
            part->endEditAndStepRow(editor, down);
    });
    connect(m_delegate, &GridDelegate::buttonClicked, this,
            [this](const QModelIndex& index) { emitForIndex(index, &GridView::buttonClicked); });
    connect(m_groupBox, &GroupByBox::groupRequested, this, [this](int column) {
        QVector<int> grouped = m_model->groupColumns();
        // The new column goes last in the list, after the groupings already there.
        grouped << column;
        m_model->setGroupColumns(grouped);
    });
    connect(m_groupBox, &GroupByBox::ungroupRequested, this, [this](int column) {
        QVector<int> grouped = m_model->groupColumns();
        grouped.removeAll(column);
        m_model->setGroupColumns(grouped);
    });
    connect(m_filterBar, &FilterBar::clearRequested, this, &GridView::clearColumnFilters);
    const auto repaintFooter = [this] { m_footer->update(); };
    // The main table's sideways scrolling moves the columns, so the footer has to be drawn again
    // at each step.
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, repaintFooter);
}

// The signals both parts of the table share.
void GridView::connectTable(GridTable* table) {
    // Runs once for the main table and again each time a fixed part is created. The table must
    // already have its GridHeader, as the cast below relies on it.
    connect(table, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { emitForIndex(index, &GridView::cellClicked); });
    connect(table, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        emitForIndex(index, &GridView::cellDoubleClicked);
    });
    auto* header = static_cast<GridHeader*>(table->horizontalHeader());
    connect(header, &QHeaderView::sectionClicked, this, &GridView::headerClicked);
    connect(header, &GridHeader::filterButtonClicked, this, &GridView::showFilterMenu);
    connect(header, &QWidget::customContextMenuRequested, this, &GridView::showHeaderMenu);
    connect(header, &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Hiding a column resizes it to 0 in its own part only (the fixed part hides the
        // columns it doesn't show); that size must not reach the other part.
        if (size == 0)
            return;
        // Noted before the width is copied to the other part, while this is still the first report
        // of the resize.
        noteUserSized(column);
        // Setting only the part that differs is what ends the echo. If one part goes to 120, the
        // other is set to 120 and reports it too, but by then both agree and nothing more is set.
        for (GridTable* part : {m_table, m_fixed})
            if (part && part->columnWidth(column) != size)
                part->setColumnWidth(column, size);
        layoutFixedPart();
    });
}

// Takes the signal as a member pointer, so clicks, double clicks and button presses share one
// translation from view row to dataset row. An index whose row has no dataset row, or whose column
// is out of range, emits nothing.
void GridView::emitForIndex(const QModelIndex& index,
                            void (GridView::*signal)(int, const QString&)) {
    const int row = m_model->datasetRow(index.row());
    if (row >= 0 && index.column() >= 0 && index.column() < m_model->columnCount())
        emit(this->*signal)(row, m_model->column(index.column()).field);
}

// ---- Data and columns ---------------------------------------------------------------------

void GridView::setDataset(Dataset* dataset) {
    // Cuts only the connections from the old dataset to this view. Without it, row changes in a
    // dataset no longer shown would still move the current cell.
    if (Dataset* old = m_model->dataset())
        disconnect(old, nullptr, this, nullptr);
    // The remembered selection consists of row numbers in the old dataset, which mean nothing in
    // another.
    m_clickOrder.clear();
    m_clicked.clear();
    m_model->setDataset(dataset);
    if (!dataset)
        return;
    connect(dataset, &Dataset::currentRowChanged, this, [this] {
        // Styles may depend on the current row.
        m_table->viewport()->update();
        if (m_fixed)
            m_fixed->viewport()->update();
        showDatasetCurrent();
    });
    // The connection reports only later changes, so the row the dataset already stands on is shown
    // here.
    showDatasetCurrent();
}

Dataset* GridView::dataset() const {
    return m_model->dataset();
}

void GridView::setColumns(const QVector<GridColumn>& columns, const QVector<GridBand>& bands) {
    QVector<GridColumn> ordered = columns;
    // The sort is stable, so columns keep their given order within a band: bands 1, 0, 1, 0 become
    // 0, 0, 1, 1. Columns without a band have -1 and go first, ahead of any fixed band.
    if (!bands.isEmpty())
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const GridColumn& a, const GridColumn& b) { return a.band < b.band; });
    m_bands = bands;
    m_clickOrder.clear();
    m_clicked.clear();
    // The extra pixels on record belonged to the old widths. Were they kept, applyColumnLayout
    // would subtract them from the new ones.
    m_fittedRoom.clear();
    m_userSized.clear();
    m_model->setColumns(ordered);
    // A new set of columns starts in its own order and widths.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Places are filled from the left, so when column c is moved to place c, places 0 to c-1
        // are already right and stay undisturbed.
        m_header->moveSection(m_header->visualIndex(c), c);
        const int width = m_model->column(c).width;
        m_table->setColumnWidth(c, width > 0 ? width : m_header->defaultSectionSize());
    }
    applyColumnLayout();
    showSortIndicator();
}

// One column per dataset field, with caption and width left to their defaults. Without a dataset
// the view ends up with no columns.
void GridView::setColumnsFromFields() {
    QVector<GridColumn> columns;
    if (Dataset* ds = dataset())
        for (const auto& f : ds->fields())
            columns << GridColumn(f.name);
    setColumns(columns);
}

const QVector<GridColumn>& GridView::columns() const {
    return m_model->columns();
}

int GridView::columnIndex(const QString& column) const {
    return m_model->columnOf(column);
}

// A column shows when both its own flag and its band's are on. A band index outside the list
// counts as no band: with two bands, band 5 hides nothing. Any column number may be passed; one
// out of range is not shown.
bool GridView::isColumnShown(int column) const {
    if (column < 0 || column >= m_model->columnCount())
        return false;
    const GridColumn& c = m_model->column(column);
    const bool bandShown = c.band < 0 || c.band >= m_bands.size() || m_bands[c.band].visible;
    return c.visible && bandShown;
}

void GridView::changeColumn(const QString& column, const std::function<void(GridColumn&)>& change) {
    m_model->updateColumn(columnIndex(column), change);
}

// Setting what a column has already changes nothing: no repaint of its cells, no new layout
// (a grid of many columns is set up again at every change of class).
void GridView::setColumnVisible(const QString& column, bool visible) {
    const int c = columnIndex(column);
    if (c >= 0 && m_model->column(c).visible == visible)
        return;
    changeColumn(column, [visible](GridColumn& c) { c.visible = visible; });
    applyColumnLayout();
}

void GridView::setColumnCaption(const QString& column, const QString& caption) {
    const int c = columnIndex(column);
    if (c >= 0 && m_model->column(c).caption == caption)
        return;
    changeColumn(column, [&caption](GridColumn& c) { c.caption = caption; });
    // The caption may need a wider column or more header lines, so the whole layout is worked out
    // again.
    applyColumnLayout();
}

void GridView::setColumnToolTip(const QString& column, const QString& text) {
    const int c = columnIndex(column);
    if (c >= 0 && m_model->column(c).toolTip == text)
        return;
    changeColumn(column, [&text](GridColumn& c) { c.toolTip = text; });
}

void GridView::setColumnReadOnly(const QString& column, bool readOnly) {
    const int c = columnIndex(column);
    if (c >= 0 && m_model->column(c).readOnly == readOnly)
        return;
    changeColumn(column, [readOnly](GridColumn& c) { c.readOnly = readOnly; });
}

void GridView::setColumnFooter(const QString& column, const QString& text) {
    changeColumn(column, [&text](GridColumn& c) { c.footer = text; });
    // The first text has to bring the footer up and the removal of the last one has to hide it;
    // applyColumnLayout decides that.
    applyColumnLayout();
}

void GridView::setBandVisible(int band, bool visible) {
    if (band < 0 || band >= m_bands.size() || m_bands[band].visible == visible)
        return;
    m_bands[band].visible = visible;
    applyColumnLayout();
}

void GridView::setBandCaption(int band, const QString& caption) {
    if (band < 0 || band >= m_bands.size())
        return;
    m_bands[band].caption = caption;
    applyColumnLayout();
    // The layout may leave every width as it was, so both headers are repainted explicitly. The
    // fixed header is tested after the layout, since that can create or remove it.
    m_header->viewport()->update();
    if (m_fixedHeader)
        m_fixedHeader->viewport()->update();
}

void GridView::setBandToolTip(int band, const QString& text) {
    if (band >= 0 && band < m_bands.size())
        m_bands[band].toolTip = text;
}

void GridView::setBandMinWidth(int band, int width) {
    if (band < 0 || band >= m_bands.size())
        return;
    m_bands[band].minWidth = width;
    applyColumnLayout();
}

// Adds up the widths in the main table, which also holds the fixed columns, so the sum is right
// for a band in either part.
int GridView::bandWidth(int band) const {
    int width = 0;
    for (int c = 0; c < m_model->columnCount(); ++c)
        if (m_model->column(c).band == band && isColumnShown(c))
            width += m_table->columnWidth(c);
    return width;
}

// Last means last in the model's order, not in the order the user may have dragged the columns
// into. Gives -1 when the band shows no column.
int GridView::lastShownColumn(int band) const {
    for (int c = m_model->columnCount() - 1; c >= 0; --c)
        if (m_model->column(c).band == band && isColumnShown(c))
            return c;
    return -1;
}

// A band with a minimum width starts from its columns' own widths; its last shown column takes
// what the band lacks.
void GridView::applyBandWidths() {
    for (int band = 0; band < m_bands.size(); ++band) {
        if (m_bands[band].minWidth <= 0)
            continue;
        // Going back to the columns' own widths keeps the widening from piling up. With a minimum
        // of 200 and columns of 60 and 80, hiding the first makes the second 200; without this
        // step, showing the first again would give 260. Widths dragged by the user in such a band
        // are reset here as well.
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const GridColumn& column = m_model->column(c);
            if (column.band == band && isColumnShown(c))
                m_table->setColumnWidth(c, column.width > 0 ? column.width
                                                            : m_header->defaultSectionSize());
        }
        const int last = lastShownColumn(band);
        const int total = bandWidth(band);
        // Only the shortfall is added: columns of 60 and 80 under a minimum of 200 lack 60, so the
        // last one becomes 140.
        if (last >= 0 && total < m_bands[band].minWidth)
            m_table->setColumnWidth(last,
                                    m_table->columnWidth(last) + m_bands[band].minWidth - total);
    }
}

// Wrapped captions: each shown column at least as wide as its caption needs on the allowed
// lines, each band's last shown column widened until the band's caption fits as well; then
// both parts' headers take the lines the captions use.
// Without wrapping, a caption keeps to one line and its column (and band) is as wide as that.
void GridView::fitHeaderCaptions() {
    const bool wrap = m_headerLines > 0;
    const int lines = std::max(m_headerLines, 1);
    // The header is first set to the full number of allowed lines, and is cut down to the lines
    // really used at the end, once the widths are known.
    m_header->setWrapCaptions(wrap, lines, lines);
    int columnLines = 1;
    for (const int c : shownColumns()) {
        const QString caption = m_model->headerData(c, Qt::Horizontal).toString();
        const int need = m_header->sectionWidthFor(caption, lines);
        if (m_table->columnWidth(c) < need)
            m_table->setColumnWidth(c, need);
        // Counted after any widening, since a wider column can need fewer lines.
        columnLines = std::max(columnLines, m_header->linesIn(caption, m_table->columnWidth(c)));
    }
    int bandLines = 1;
    for (int band = 0; band < m_bands.size(); ++band) {
        const int last = lastShownColumn(band);
        if (last < 0)
            continue;
        const QString& caption = m_bands[band].caption;
        // Bands come after the columns because their width is the sum of the widths just settled.
        // Zero or less means the band's caption already fits.
        const int lacking = m_header->bandWidthFor(caption, lines) - bandWidth(band);
        if (lacking > 0)
            m_table->setColumnWidth(last, m_table->columnWidth(last) + lacking);
        bandLines = std::max(bandLines, m_header->bandLinesIn(caption, bandWidth(band)));
    }
    // With three lines allowed but captions that use at most two, the header takes two. Without
    // wrapping, the single line set at the start stands.
    if (wrap)
        m_header->setWrapCaptions(true, columnLines, bandLines);
}

// Walks the places from left to right and returns the model's column numbers, so callers follow
// the order the user sees.
QVector<int> GridView::shownColumns() const {
    QVector<int> shown;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (isColumnShown(logical))
            shown << logical;
    }
    return shown;
}

void GridView::endLayoutChange() {
    // The tests run in order: the count goes down first, and the view is taken out of the set only
    // when it reaches zero. From a count of 2, the first call does nothing and the second lays out
    // once, provided something asked for it. A call with the count at zero is ignored.
    if (m_layoutChanges > 0 && --m_layoutChanges == 0 && heldBack().remove(this))
        applyColumnLayout();
}

void GridView::applyColumnLayout() {
    // Inside a batch the request is only noted, so any number of column changes cost one layout at
    // the end.
    if (m_layoutChanges > 0) {
        heldBack().insert(this);
        return;
    }
    // Comes before anything is hidden or measured. A hidden column reports width 0, so its extra
    // could not be subtracted afterwards, and bands and captions must be fitted to widths without
    // the extra.
    takeBackFittedRoom();
    // Hiding and showing comes before the widths, because a column that is still hidden measures 0
    // and would spoil the band sums.
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_table->setColumnHidden(c, !isColumnShown(c));
    applyBandWidths();
    fitHeaderCaptions();
    // Counts the leading columns that stand in bands fixed at the left, stopping at the first that
    // does not. With two columns in a fixed band and five in another, the count is 2. Hidden
    // columns count too, so the number is a limit on column indexes rather than a number of
    // visible columns.
    m_fixedCount = 0;
    for (const GridColumn& c : m_model->columns()) {
        if (c.band < 0 || c.band >= m_bands.size() || !m_bands[c.band].fixedLeft)
            break;
        ++m_fixedCount;
    }
    setupFixedPart();
    m_footer->setVisible(m_footer->hasTexts());
    m_footer->update();
    // The header is taller with bands and wrapped captions.
    m_table->doItemsLayout();
    if (m_fixed)
        m_fixed->doItemsLayout();
    // setupFixedPart has already placed the fixed part, but the header may have changed height in
    // the layout just done.
    layoutFixedPart();
    fitColumnsSoon();
}

// ---- The room for texts -----------------------------------------------------------------

void GridView::fitColumnsSoon() {
    // Starting a running timer begins its wait again, so repeated calls still give one fit.
    m_fitTimer->start();
}

// A section resized while the left button is down is the user's drag (or double-click) on a
// header edge: that column keeps what he gave it.
void GridView::noteUserSized(int column) {
    // While m_fitting is set, the width changes come from the fitting itself, even if the user
    // happens to hold the button down at that moment.
    if (m_fitting || !(QApplication::mouseButtons() & Qt::LeftButton))
        return;
    m_userSized.insert(column);
    // The width now belongs to the user as a whole. With the entry left in, the next layout would
    // shave the old extra off it.
    m_fittedRoom.remove(column);
}

void GridView::takeBackFittedRoom() {
    // The flag matters for the loop as well: each setColumnWidth comes back through noteUserSized,
    // which would otherwise remove entries from m_fittedRoom while it is being walked.
    const QScopedValueRollback fitting(m_fitting, true);
    // A column now 150 wide that was given 40 goes back to 110. The floor of 1 keeps the size from
    // reaching 0, which the resize handler ignores and so would not pass on to the other part.
    for (auto given = m_fittedRoom.cbegin(); given != m_fittedRoom.cend(); ++given)
        if (given.key() < m_model->columnCount())
            m_table->setColumnWidth(given.key(),
                                    std::max(1, m_table->columnWidth(given.key()) - given.value()));
    m_fittedRoom.clear();
}

// The room is what the table's viewport has beyond its shown columns. Each cut column asks for
// what its widest measured value lacks; the smallest lacks are met first, so that as many
// columns as the room allows show their values whole, and the next one asked gets what is left.
void GridView::fitColumnsToRoom() {
    // A table that is not on screen has no settled viewport width to share out, and in a batch the
    // widths are about to change anyway.
    if (!m_table->isVisible() || m_layoutChanges > 0)
        return;
    // The fit starts from the columns without earlier extras, so after the window gets narrower
    // the extra shrinks with it.
    takeBackFittedRoom();
    // The header's length is the sum of its visible sections. Zero or less means the columns
    // already fill the viewport or run past it.
    int room = m_table->viewport()->width() - m_header->length();
    if (room <= 0)
        return;
    struct Lack {
        int column;
        int pixels;
    };
    QVector<Lack> lacks;
    // sizeHintForColumn is protected in QTableView but public in QAbstractItemView. Calling
    // through the base reference is allowed and still runs the table's own version.
    const QAbstractItemView& table = *m_table;
    for (const int c : shownColumns()) {
        if (m_userSized.contains(c))
            continue;
        const int lack = table.sizeHintForColumn(c) - m_table->columnWidth(c);
        if (lack > 0)
            lacks.append({c, lack});
    }
    std::sort(lacks.begin(), lacks.end(),
              [](const Lack& a, const Lack& b) { return a.pixels < b.pixels; });
    const QScopedValueRollback fitting(m_fitting, true);
    // With 50 pixels of room and lacks of 10, 30 and 40, the first two columns are met in full and
    // the third gets the last 10. What each received is recorded so that it can be taken back.
    for (const Lack& lack : std::as_const(lacks)) {
        const int given = std::min(lack.pixels, room);
        m_table->setColumnWidth(lack.column, m_table->columnWidth(lack.column) + given);
        m_fittedRoom.insert(lack.column, given);
        room -= given;
        if (room == 0)
            break;
    }
}

// Columns fixed at the left are shown by a second table laid over the main one's left edge.
void GridView::setupFixedPart() {
    // With no fixed columns left the second table goes, and its header with it as its child. The
    // main table and the footer are then told, since they would otherwise keep pointers to deleted
    // objects.
    if (m_fixedCount == 0) {
        delete m_fixed;
        m_fixed = nullptr;
        m_fixedHeader = nullptr;
        m_table->setPartner(nullptr);
        m_footer->setFixedColumns(nullptr, 0);
        return;
    }
    // Created once and kept as long as there are fixed columns; the settings below this block are
    // applied on each call, so a new part and an old one end up alike.
    if (!m_fixed) {
        m_fixed = new GridTable(this, m_model, m_delegate, true, m_table);
        m_fixedHeader = new GridHeader(m_model, &m_bands, m_fixed);
        m_fixed->setHorizontalHeader(m_fixedHeader);
        m_fixed->setModel(m_model);
        // Must follow setModel, which installs a selection model of its own. Sharing one object
        // makes the current cell and the selection common to both parts.
        m_fixed->setSelectionModel(m_table->selectionModel());
        m_fixed->setFrameShape(QFrame::NoFrame);
        m_fixed->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_fixed->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // setMultiSelect and setRowSelect reach only the parts that exist when they are called, so
        // a new part copies the modes here.
        m_fixed->setSelectionMode(m_table->selectionMode());
        m_fixed->setSelectionBehavior(m_table->selectionBehavior());
        m_fixed->setPartner(m_table);
        m_table->setPartner(m_fixed);
        m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        QScrollBar* mine = m_fixed->verticalScrollBar();
        QScrollBar* main = m_table->verticalScrollBar();
        // Each scroll bar drives the other. It comes to rest because a scroll bar set to the value
        // it already has emits nothing.
        connect(mine, &QScrollBar::valueChanged, main, &QScrollBar::setValue);
        connect(main, &QScrollBar::valueChanged, mine, &QScrollBar::setValue);
        connectTable(m_fixed);
        m_fixed->show();
    }
    m_fixedHeader->setFilterButtons(m_filteringAllowed);
    m_fixedHeader->setWrapCaptions(m_header->wrapsCaptions(), m_header->captionLines(),
                                   m_header->bandLines());
    m_fixedHeader->setGroupDrag(m_groupingAllowed);
    m_fixedHeader->setVisible(!m_header->isHidden());
    // The fixed part hides the columns from m_fixedCount on. The main table goes on showing the
    // fixed columns underneath, which keeps their room free at its left edge.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        m_fixed->setColumnHidden(c, c >= m_fixedCount || !isColumnShown(c));
        m_fixed->setColumnWidth(c, m_table->columnWidth(c));
    }
    m_footer->setFixedColumns(m_fixedHeader, m_fixedCount);
    layoutFixedPart();
}

void GridView::layoutFixedPart() {
    if (!m_fixed)
        return;
    int width = 0;
    for (int c = 0; c < m_fixedCount; ++c)
        if (isColumnShown(c))
            width += m_table->columnWidth(c);
    const int frame = m_table->frameWidth();
    const int header = m_header->isHidden() ? 0 : m_header->height();
    // The fixed part has its own header, hence viewport plus header height. The viewport leaves
    // out the horizontal scroll bar, so that stays uncovered. With a frame of 1 and columns of 60
    // and 90, it sits at (1, 1) and is 150 wide.
    m_fixed->setGeometry(frame, frame, width, m_table->viewport()->height() + header);
    m_footer->update();
}

GridTable* GridView::tableFor(int column) const {
    return m_fixed && column < m_fixedCount ? m_fixed : m_table;
}

// ---- Switches -----------------------------------------------------------------------------

void GridView::setEditable(bool editable) {
    m_model->setEditable(editable);
}

bool GridView::isEditable() const {
    return m_model->isEditable();
}

void GridView::setFilteringAllowed(bool allowed) {
    m_filteringAllowed = allowed;
    m_header->setFilterButtons(allowed);
    if (m_fixedHeader)
        m_fixedHeader->setFilterButtons(allowed);
    // Existing filters go along with the buttons; otherwise rows would stay hidden with no button
    // in the header to bring them back.
    if (!allowed)
        m_model->clearColumnFilters();
    applyColumnLayout(); // the filter buttons take room from the captions
}

void GridView::setGroupingAllowed(bool allowed) {
    m_groupingAllowed = allowed;
    m_groupBox->setVisible(allowed);
    m_groupBox->refresh();
    m_header->setGroupDrag(allowed);
    if (m_fixedHeader)
        m_fixedHeader->setGroupDrag(allowed);
    // Existing groups are dissolved as well, since the box and the menu entry for grouping go
    // away. The test avoids arranging the rows anew when there are none.
    if (!allowed && !m_model->groupColumns().isEmpty())
        m_model->setGroupColumns({});
}

void GridView::setColumnsMovable(bool movable) {
    m_header->setSectionsMovable(movable);
}

bool GridView::columnsMovable() const {
    return m_header->sectionsMovable();
}

void GridView::setMultiSelect(bool on) {
    if (m_multiSelect == on)
        return;
    m_multiSelect = on;
    const auto mode =
        on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    for (GridTable* part : {m_table, m_fixed})
        if (part)
            part->setSelectionMode(mode);
    // Going back to single selection leaves just the current cell or row selected. The lists are
    // emptied first, so trackSelection has nothing to remove and then records the one row selected
    // below.
    if (!on) {
        m_clickOrder.clear();
        m_clicked.clear();
        const QModelIndex current = m_table->currentIndex();
        m_table->selectionModel()->clearSelection();
        if (current.isValid())
            m_table->selectionModel()->select(
                current,
                QItemSelectionModel::Select |
                    (m_rowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate));
    }
    emit multiSelectChanged(on);
}

void GridView::setRowSelect(bool wholeRows) {
    m_rowSelect = wholeRows;
    const auto behaviour =
        wholeRows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems;
    for (GridTable* part : {m_table, m_fixed})
        if (part)
            part->setSelectionBehavior(behaviour);
}

void GridView::setHeaderLines(int maxLines) {
    // Zero, and anything below it, means captions are not wrapped.
    m_headerLines = std::max(maxLines, 0);
    // The columns fit their captions afresh from their own widths on the new number of lines.
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const int width = m_model->column(c).width;
        m_table->setColumnWidth(c, width > 0 ? width : m_header->defaultSectionSize());
    }
    applyColumnLayout();
}

void GridView::setHeaderVisible(bool visible) {
    m_header->setVisible(visible);
    if (m_fixedHeader)
        m_fixedHeader->setVisible(visible);
    // The header's height is part of the fixed part's height, so its geometry has to follow.
    layoutFixedPart();
}

// True when the current row has at least one cell that takes input. On a group row, in a grid that
// is not editable or without a current cell it is false, and nextInputCell then steps through all
// focusable cells instead.
bool GridView::keepsTabAndEnter() const {
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid() || !isEditable())
        return false;
    return inputCell(current.row()).isValid();
}

void GridView::setEmptyText(const QString& text, const QPoint& at) {
    m_emptyText = text;
    m_emptyAt = at;
    m_table->viewport()->update();
}

void GridView::setTag(int tag) {
    // Kept as a dynamic property; tag() gives 0 when none has been set.
    setProperty("Tag", tag);
}

int GridView::tag() const {
    return property("Tag").toInt();
}

void GridView::setPopupMenu(QMenu* menu) {
    m_popup = menu;
    m_delegate->setEditorMenu(menu);
}

void GridView::setKeyHook(KeyHook hook) {
    // The member takes a copy before the original is moved into the delegate; the other way round
    // it would copy a hook already emptied.
    m_keyHook = hook;
    m_delegate->setKeyHook(std::move(hook));
}

void GridView::setEditorInitHook(EditorInitHook hook) {
    m_delegate->setInitHook(std::move(hook));
}

bool GridView::isEditing() const {
    const QWidget* editor = m_delegate->openEditor();
    // An editor the delegate still knows but that is no longer visible does not count as editing.
    return editor && editor->isVisible();
}

void GridView::commitEditor() {
    QWidget* editor = m_delegate->openEditor();
    if (!editor || !editor->isVisible())
        return;
    if (GridTable* part = partHolding(editor))
        part->commitAndClose(editor);
}

GridTable* GridView::partHolding(const QWidget* editor) const {
    for (GridTable* part : {m_table, m_fixed})
        if (part && part->isAncestorOf(editor))
            return part;
    return nullptr;
}

void GridView::setCurrentColumn(int column) {
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid() || column < 0 || column >= m_model->columnCount())
        return;
    GridTable* part = tableFor(column);
    // Focus is set here because viewCurrentChanged shifts it between the parts only when one of
    // them already has it. NoUpdate then moves the current cell without touching the selection.
    part->setFocus();
    part->selectionModel()->setCurrentIndex(m_model->index(current.row(), column),
                                            QItemSelectionModel::NoUpdate);
}

void GridView::focusFirstInputCell(int row) {
    Dataset* ds = dataset();
    if (!ds || !ds->isOpen() || row < 0)
        return;
    // The dataset moves first, and the view row is looked up afterwards, as the move may change
    // what is shown. A DbError raised by the move passes on to the caller.
    ds->setCurrentRow(row);
    const int viewRow = m_model->viewRow(row);
    // A row that is not shown at present has no view row, and the focus then stays where it was.
    const QModelIndex cell = viewRow < 0 ? QModelIndex() : inputCell(viewRow);
    if (!cell.isValid())
        return;
    GridTable* part = tableFor(cell.column());
    part->setFocus();
    part->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
    part->scrollTo(cell);
}

// The first shown cell of the row, in the order the user sees the columns, that takes input.
QModelIndex GridView::inputCell(int viewRow) const {
    if (m_model->isGroupRow(viewRow))
        return {};
    for (int c : shownColumns()) {
        const QModelIndex cell = m_model->index(viewRow, c);
        if (takesInput(cell))
            return cell;
    }
    return {};
}

// The cell must be reachable and shown, and the model must flag it as editable or as a check box.
// Group rows take no input.
bool GridView::takesInput(const QModelIndex& cell) const {
    return cell.isValid() && !m_model->isGroupRow(cell.row()) && isFocusableColumn(cell.column()) &&
           isColumnShown(cell.column()) &&
           (cell.flags() & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable));
}

QModelIndex GridView::nextInputCell(const QModelIndex& from, bool forward) const {
    if (!keepsTabAndEnter())
        return nextCell(from, forward, true);
    // Passes over read-only cells and group rows. The loop ends because nextCell gives an invalid
    // index beyond the first or last row.
    QModelIndex cell = nextCell(from, forward, true);
    while (cell.isValid() && !takesInput(cell))
        cell = nextCell(cell, forward, true);
    return cell;
}

void GridView::refuseTypedKey() {
    QApplication::beep();
    // The tip climbs to the window; a main window shows it in its status line.
    QStatusTipEvent tip(gridTekst("statusKanIkkeEndres", m_malform));
    QApplication::sendEvent(m_table, &tip);
}

// ---- Order, groups, filters ---------------------------------------------------------------

void GridView::setAaAsAa(bool on) {
    m_model->setAaAsAa(on);
}

bool GridView::aaAsAa() const {
    return m_model->aaAsAa();
}

void GridView::sortBy(const QString& column, Qt::SortOrder order) {
    // An empty name sorts by column -1, which removes the sorting.
    m_model->sort(column.isEmpty() ? -1 : columnIndex(column), order);
    showSortIndicator();
}

void GridView::showSortIndicator() {
    for (GridHeader* header : {m_header, m_fixedHeader}) {
        if (!header)
            continue;
        header->setSortIndicatorShown(m_model->sortColumn() >= 0);
        header->setSortIndicator(m_model->sortColumn(), m_model->sortOrder());
    }
}

void GridView::headerClicked(int column) {
    // A click that arrives while either header is handing over leaves the sorting alone; only the
    // arrow is put right below.
    const bool handingOver =
        m_header->isHandingOver() || (m_fixedHeader && m_fixedHeader->isHandingOver());
    if (!handingOver && m_sortingAllowed) {
        // The order flips only when this column is already sorted ascending: the first click gives
        // ascending, the second descending, the third ascending again. Another column starts at
        // ascending.
        const bool flip =
            m_model->sortColumn() == column && m_model->sortOrder() == Qt::AscendingOrder;
        m_model->sort(column, flip ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    showSortIndicator(); // the header flips its arrow on every click; show the real order
}

void GridView::groupBy(const QStringList& columns) {
    QVector<int> indexes;
    for (const QString& c : columns)
        indexes << columnIndex(c);
    m_model->setGroupColumns(indexes);
}

QStringList GridView::groupedColumns() const {
    QStringList names;
    for (int c : m_model->groupColumns()) {
        const GridColumn& col = m_model->column(c);
        // The name goes before the field, as two columns may show the same field and only the name
        // tells them apart.
        names << (col.name.isEmpty() ? col.field : col.name);
    }
    return names;
}

void GridView::setGroupsExpanded(bool expanded) {
    m_model->setAllGroupsExpanded(expanded);
}

void GridView::setColumnFilter(const QString& column, const GridFilter& filter) {
    m_model->setColumnFilter(columnIndex(column), filter);
}

void GridView::clearColumnFilters() {
    m_model->clearColumnFilters();
}

QVector<int> GridView::rowsInViewOrder() const {
    return m_model->orderedRows();
}

void GridView::showFilterMenu(int column, const QPoint& globalPos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("kolonnefilter"));
    // The fixed entries are created without text and get it by objectName from brukGridTekster, in
    // the current written form.
    QAction* all = menu.addAction(QString());
    all->setObjectName(QStringLiteral("actFilterAlle"));
    QAction* blanks = menu.addAction(QString());
    blanks->setObjectName(QStringLiteral("actFilterTomme"));
    QAction* nonBlanks = menu.addAction(QString());
    nonBlanks->setObjectName(QStringLiteral("actFilterIkkeTomme"));
    brukGridTekster(&menu, m_malform);
    menu.addSeparator();
    const QStringList values = m_model->distinctTexts(column);
    for (int i = 0; i < values.size() && i < kMaxFilterValues; ++i)
        menu.addAction(values[i]);
    const QAction* chosen = menu.exec(globalPos);
    // Null means the menu was closed without a choice, and the filter stays as it was.
    if (!chosen)
        return;
    // The fixed entries are recognised by pointer and not by text, so a cell value that happens to
    // read the same as one of them still filters as a value.
    if (chosen == all)
        m_model->clearColumnFilter(column);
    else if (chosen == blanks)
        m_model->setColumnFilter(column, GridFilter::blanks());
    else if (chosen == nonBlanks)
        m_model->setColumnFilter(column, GridFilter::nonBlanks());
    else
        m_model->setColumnFilter(column, GridFilter::value(chosen->text()));
}

void GridView::showHeaderMenu(const QPoint& pos) {
    // The position is in the coordinates of the header that sent the signal, and either part's
    // header may be the one. Called directly, without a signal, this does nothing.
    auto* header = qobject_cast<GridHeader*>(sender());
    if (!header)
        return;
    // Negative when the click falls beyond the last column; the entries that need a column are
    // then left out.
    const int column = header->logicalIndexAt(pos);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("kolonnemeny"));
    // Adds an entry without text and names it; the name is what brukGridTekster finds its caption
    // by.
    const auto handling = [this, &menu](const char* navn, auto gjor) {
        menu.addAction(QString(), this, std::move(gjor))->setObjectName(QString::fromUtf8(navn));
    };
    if (m_sortingAllowed && column >= 0) {
        handling("actSorterStigende", [this, column] {
            m_model->sort(column, Qt::AscendingOrder);
            showSortIndicator();
        });
        handling("actSorterSynkende", [this, column] {
            m_model->sort(column, Qt::DescendingOrder);
            showSortIndicator();
        });
    }
    if (m_model->sortColumn() >= 0)
        handling("actFjernSortering", [this] { sortBy(QString()); });
    menu.addSeparator();
    if (m_groupingAllowed && column >= 0 && !m_model->groupColumns().contains(column))
        handling("actGrupperEtterKolonne", [this, column] {
            QVector<int> grouped = m_model->groupColumns();
            m_model->setGroupColumns(grouped << column);
        });
    if (!m_model->groupColumns().isEmpty())
        handling("actFjernGruppering", [this] { m_model->setGroupColumns({}); });
    handling("actKolonner", [this, header] {
        showColumnChooser(header->mapToGlobal(QPoint(0, header->height())), QSize(200, 300));
    });
    // Runs after the last entry is added, since only entries already in the menu get a caption.
    brukGridTekster(&menu, m_malform);
    menu.exec(header->mapToGlobal(pos));
}

void GridView::setMalform(Malform malform) {
    m_malform = malform;
    m_groupBox->setMalform(malform);
    m_filterBar->setMalform(malform);
    // The chooser is created on first use and takes the written form then. The menus are built at
    // each opening and read m_malform themselves.
    if (m_chooser)
        m_chooser->setMalform(malform);
}

// ---- Looks --------------------------------------------------------------------------------

void GridView::addStyleRule(const QString& field, GridCellPredicate when,
                            const GridCellStyle& style) {
    m_model->addStyleRule(field, std::move(when), style);
    m_table->viewport()->update();
}

void GridView::addStyleRule(const QString& field, GridCellPredicate when,
                            const QString& styleName) {
    m_model->addStyleRule(field, std::move(when), styleName);
    m_table->viewport()->update();
}

void GridView::clearStyleRules() {
    m_model->clearStyleRules();
    m_table->viewport()->update();
}

void GridView::setContentStyle(const QString& styleName) {
    m_model->setContentStyle(styleName);
}

void GridView::setContentStyle(const GridCellStyle& style) {
    m_model->setContentStyle(style);
}

// ---- Current row and selection ------------------------------------------------------------

bool GridView::isFocusableColumn(int column) const {
    return column >= 0 && column < m_model->columnCount() && m_model->column(column).focusable;
}

int GridView::firstFocusableColumn() const {
    for (int c : shownColumns())
        if (isFocusableColumn(c))
            return c;
    return -1;
}

QModelIndex GridView::firstCell(int viewRow) const {
    // When no column can take focus the column is -1, which gives an invalid index.
    return m_model->index(viewRow, firstFocusableColumn());
}

// Steps through the columns in the order shown, skipping hidden and unfocusable ones. With wrap it
// goes on to the neighbouring row, otherwise it gives an invalid index at the edge. Among four
// columns, a step forward from the fourth place lands at the first place of the next row.
QModelIndex GridView::nextCell(const QModelIndex& from, bool forward, bool wrap) const {
    const int columns = m_model->columnCount();
    if (!from.isValid() || columns == 0)
        return {};
    int row = from.row();
    // From a group row the next cell is on the next row.
    int visual =
        m_model->isGroupRow(row) ? (forward ? columns : -1) : m_header->visualIndex(from.column());
    // The limit covers the rest of this row and one whole row after it. All rows have the same
    // columns, so if none is found by then there is none, and a long table is not searched to its
    // end.
    for (int guard = 0; guard <= 2 * columns; ++guard) {
        visual += forward ? 1 : -1;
        if (visual >= columns || visual < 0) {
            row += forward ? 1 : -1;
            if (!wrap || row < 0 || row >= m_model->rowCount())
                return {};
            // A group row is a stop of its own whichever way the walk goes; the next call starts
            // from beyond its edge and leaves it.
            if (m_model->isGroupRow(row))
                return firstCell(row);
            visual = forward ? 0 : columns - 1;
        }
        const int logical = m_header->logicalIndex(visual);
        if (isColumnShown(logical) && isFocusableColumn(logical))
            return m_model->index(row, logical);
    }
    return {};
}

void GridView::viewCurrentChanged(const QModelIndex& current) {
    if (!current.isValid())
        return;
    if (m_fixed) {
        // The keyboard follows the cell into the part that shows it.
        GridTable* owner = tableFor(current.column());
        QWidget* focused = QApplication::focusWidget();
        // Focus moves only if one of the two tables has it already, so a change made by code does
        // not take the keyboard from an editor or another control.
        if ((focused == m_table || focused == m_fixed) && focused != owner)
            owner->setFocus();
    }
    Dataset* ds = dataset();
    const int row = m_model->datasetRow(current.row());
    // m_syncing means the change came from showDatasetCurrent, so the dataset is there already.
    // Rows without a dataset row leave the dataset where it is.
    if (m_syncing || !ds || !ds->isOpen() || row < 0 || row == ds->currentRow())
        return;
    // Keeps the dataset's report of the move from coming back through showDatasetCurrent. The
    // rollback also clears the flag when the move throws.
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    try {
        ds->setCurrentRow(row); // posts the row being left
    } catch (const DbError& e) {
        reportEditError(e.message());
        // Put off to the event loop because m_syncing is still set here, so a direct call would
        // return at once. When it runs, the current cell goes back to the row the dataset is on.
        QTimer::singleShot(0, this, &GridView::showDatasetCurrent);
    }
}

void GridView::showDatasetCurrent() {
    Dataset* ds = dataset();
    if (m_syncing || !ds || !ds->isOpen())
        return;
    // A row that is not in the view leaves the current cell alone.
    const int viewRow = m_model->viewRow(ds->currentRow());
    if (viewRow < 0)
        return;
    // The column is kept from row to row where possible. Without a current cell it is -1, which
    // counts as not shown, so the first focusable column is taken.
    int column = m_table->currentIndex().column();
    // A new row starts at its first cell.
    if (ds->state() == Dataset::State::Insert || !isColumnShown(column) ||
        !isFocusableColumn(column))
        column = firstFocusableColumn();
    if (column < 0)
        return;
    const QModelIndex target = m_model->index(viewRow, column);
    if (m_table->currentIndex() == target)
        return;
    const QScopedValueRollback<bool> syncing(m_syncing, true);
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::NoUpdate;
    // With multiple selection only the current cell moves, so the rows the user has picked stay
    // picked. With single selection the selection follows the current row.
    if (!m_multiSelect)
        flags = QItemSelectionModel::ClearAndSelect |
                (m_rowSelect ? QItemSelectionModel::Rows : QItemSelectionModel::NoUpdate);
    m_table->selectionModel()->setCurrentIndex(target, flags);
    tableFor(column)->scrollTo(target);
}

void GridView::rowsArranged(bool sameRows) {
    // The remembered row numbers hold only while the rows are the same. For other rows they would
    // point at different records, so they are dropped.
    if (sameRows) {
        restoreSelection();
    } else {
        m_clickOrder.clear();
        m_clicked.clear();
    }
    showDatasetCurrent();
    fitColumnsSoon();
    m_groupBox->refresh();
    m_filterBar->refresh();
    m_footer->update();
    m_header->viewport()->update();
    if (m_fixedHeader)
        m_fixedHeader->viewport()->update();
}

void GridView::trackSelection(const QItemSelection& selected, const QItemSelection& deselected) {
    // restoreSelection sets the lists itself; the signals it causes must not rewrite them.
    if (m_restoring)
        return;
    const QItemSelectionModel* model = m_table->selectionModel();
    for (const QItemSelectionRange& range : deselected)
        for (int v = range.top(); v <= range.bottom(); ++v) {
            const int row = m_model->datasetRow(v);
            // A row leaves the list only when none of its cells is selected any more. Where single
            // cells are selected, giving up one of two in a row keeps the row.
            if (row >= 0 && m_clicked.contains(row) && !model->rowIntersectsSelection(v)) {
                m_clickOrder.removeOne(row);
                m_clicked.remove(row);
            }
        }
    for (const QItemSelectionRange& range : selected)
        for (int v = range.top(); v <= range.bottom(); ++v) {
            const int row = m_model->datasetRow(v);
            // New rows go to the end: picking dataset row 7 and then row 2 gives 7, 2. m_clicked
            // holds the same rows as a set, so this test stays quick in a large selection.
            if (row >= 0 && !m_clicked.contains(row)) {
                m_clickOrder << row;
                m_clicked.insert(row);
            }
        }
}

// Rows keep their selection (and its order) when the grid is sorted, filtered or grouped
// anew; rows that are no longer shown drop out of it.
void GridView::restoreSelection() {
    // Selecting below sends selectionChanged, and trackSelection would then record the rows in
    // view order and lose the order they were picked in.
    const QScopedValueRollback<bool> restoring(m_restoring, true);
    QItemSelection selection;
    QVector<int> kept;
    for (int row : std::as_const(m_clickOrder)) {
        const int v = m_model->viewRow(row);
        if (v < 0)
            continue;
        kept << row;
        // The whole row is selected, from the first column to the last, even if only one cell was
        // selected before.
        selection.select(m_model->index(v, 0), m_model->index(v, m_model->columnCount() - 1));
    }
    m_clickOrder = kept;
    m_clicked = QSet<int>(kept.cbegin(), kept.cend());
    m_table->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

QVector<int> GridView::selectedRows() const {
    return m_clickOrder;
}

QVector<int> GridView::selectedOrCurrentRows() const {
    // Only two rows or more count as a deliberate selection. With just row 4 selected and the
    // dataset on row 9, the answer is 9; without an open dataset or a current row it is empty.
    if (m_clickOrder.size() >= 2)
        return m_clickOrder;
    const Dataset* ds = dataset();
    if (!ds || !ds->isOpen() || ds->currentRow() < 0)
        return {};
    return {ds->currentRow()};
}

void GridView::selectRows(const QVector<int>& rows) {
    // The list is taken over as the new picking order, and restoreSelection turns it into a
    // selection, dropping rows that are not shown.
    m_clickOrder = rows;
    restoreSelection();
}

QString GridView::currentField() const {
    const int c = m_table->currentIndex().column();
    return c >= 0 && c < m_model->columnCount() ? m_model->column(c).field : QString();
}

void GridView::editCell(int row, const QString& column) {
    const int c = columnIndex(column);
    Dataset* ds = dataset();
    if (c < 0 || !ds || !ds->isOpen())
        return;
    ds->setCurrentRow(row);
    const int viewRow = m_model->viewRow(row);
    if (viewRow < 0)
        return;
    const QModelIndex index = m_model->index(viewRow, c);
    GridTable* part = tableFor(c);
    part->setFocus();
    part->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    // A cell that is not editable still becomes the current one; only the editor is left out.
    if (index.flags() & Qt::ItemIsEditable)
        part->edit(index);
}

void GridView::reportEditError(const QString& message) {
    // Listeners hear of the error first, then it goes to the common error report.
    emit editFailed(message);
    DataWidgets::reportError(message);
}

// ---- Tools --------------------------------------------------------------------------------

void GridView::showColumnChooser(const QPoint& topLeft, const QSize& size) {
    if (!m_chooser) {
        m_chooser = new ColumnChooser(m_model, this);
        m_chooser->setMalform(m_malform);
        connect(m_chooser, &ColumnChooser::columnToggled, this, [this](int column, bool shown) {
            // The tick changes the column's own flag in the model; the layout then applies it to
            // both parts.
            m_model->updateColumn(column, [shown](GridColumn& c) { c.visible = shown; });
            applyColumnLayout();
        });
    }
    // Refreshed at each opening, since columns can also be shown or hidden from code. The ticks
    // follow the column's own flag and not isColumnShown, so a column in a hidden band keeps its
    // tick.
    m_chooser->refresh([this](int column) { return m_model->column(column).visible; });
    m_chooser->setGeometry(QRect(topLeft, size));
    m_chooser->show();
    m_chooser->raise();
}
