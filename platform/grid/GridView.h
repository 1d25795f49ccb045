#pragma once

// The one grid widget of the program: a dataset's rows in a table with in-place editing,
// banded headers, sorting, column filters, grouping, a column chooser, multi-select and a
// footer. Every list of the program is a GridView.
//
// Rows are named by their dataset row (Dataset::currentRow() numbering) everywhere in this
// interface; the grid's own order (sorted, filtered, grouped) is only how they are shown.
// Columns are named by their GridColumn::name, else their field.
//
// A column's width is the form's (GridColumn::width), widened for its caption. Where the grid
// has room beyond its columns, a column whose values are cut takes of that room what its
// longest value among the rows measured needs (the shown rows and up to kRowsMeasured more);
// when the room is too small for all, the smaller lacks are met first. A column the user has
// sized by hand keeps his width.

#include "platform/grid/GridTypes.h"
#include "platform/ui/Malform.h"

#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>

class ColumnChooser;
class FilterBar;
class GridDelegate;
class GridFooter;
class GridHeader;
class GridModel;
class GridTable;
class GroupByBox;
class QItemSelection;
class QKeyEvent;
class QMenu;
class QModelIndex;
class QTimer;

class GridView : public QWidget {
    Q_OBJECT
public:
    // Return true to swallow the key (the grid's and its editors' keys pass here first).
    using KeyHook = std::function<bool(QKeyEvent*)>;

    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    // ---- Data and columns -------------------------------------------------------------------
    void setDataset(Dataset* dataset);
    Dataset* dataset() const;
    // Replaces the columns (and bands). With bands, columns are placed band by band.
    void setColumns(const QVector<GridColumn>& columns, const QVector<GridBand>& bands = {});
    // One plain column per field of the dataset, captioned with the field's name.
    void setColumnsFromFields();
    const QVector<GridColumn>& columns() const;
    const QVector<GridBand>& bands() const { return m_bands; }
    int columnIndex(const QString& column) const; // -1 when none
    void setColumnVisible(const QString& column, bool visible);
    bool isColumnShown(int column) const; // visible and its band visible
    void setColumnCaption(const QString& column, const QString& caption);
    void setColumnReadOnly(const QString& column, bool readOnly);
    void setColumnFooter(const QString& column, const QString& text);
    void setBandVisible(int band, bool visible);
    void setBandCaption(int band, const QString& caption);
    void setBandMinWidth(int band, int width);
    // The header's tooltip of a column or a band strip; empty = its caption.
    void setColumnToolTip(const QString& column, const QString& text);
    void setBandToolTip(int band, const QString& text);
    // The width in pixels of the band's shown columns (0 when none is shown).
    int bandWidth(int band) const;
    // Column and band changes between these two calls are laid out once, at the end (calls
    // nest); for forms that show or hide hundreds of columns at a time.
    void beginLayoutChange() { ++m_layoutChanges; }
    void endLayoutChange();
    // Shown columns in the order the user sees them.
    QVector<int> shownColumns() const;

    // ---- Switches -----------------------------------------------------------------------
    void setEditable(bool editable);
    bool isEditable() const;
    void setSortingAllowed(bool allowed) { m_sortingAllowed = allowed; }
    bool isSortingAllowed() const { return m_sortingAllowed; }
    // Filter buttons in the column headers; switching off removes the column filters.
    void setFilteringAllowed(bool allowed);
    bool isFilteringAllowed() const { return m_filteringAllowed; }
    // The group-by box; switching off removes the grouping.
    void setGroupingAllowed(bool allowed);
    bool isGroupingAllowed() const { return m_groupingAllowed; }
    void setColumnsMovable(bool movable);
    bool columnsMovable() const;
    void setMultiSelect(bool on);
    bool isMultiSelect() const { return m_multiSelect; }
    void setRowSelect(bool wholeRows);
    void setHeaderVisible(bool visible);
    // Column and band captions break at word boundaries onto up to `maxLines` lines; a column
    // (or a band's last column) too narrow for its caption on that many lines, or for its
    // longest word, is widened. 0 (the default) keeps captions on one line, cut when too long.
    void setHeaderLines(int maxLines);
    // Tab, Shift+Tab and Enter stay inside a grid the user types into: while a cell of the
    // current row takes input they move one cell on (or back) and from the last cell of a row
    // to the first of the next; at the very end they stay put. In a grid that only shows rows,
    // Tab leaves the grid and Enter goes to the window (a pick list's choice).
    bool keepsTabAndEnter() const;
    // Shown in the empty list; `at` = top-left corner in the table, or centred at the top.
    void setEmptyText(const QString& text, const QPoint& at = QPoint(-1, -1));
    const QString& emptyText() const { return m_emptyText; }
    QPoint emptyTextPosition() const { return m_emptyAt; }
    // The hint (tips panel id) of the grid, kept as the widget's "Tag" property.
    void setTag(int tag);
    int tag() const;
    // The menu of the grid and of its in-place editors.
    void setPopupMenu(QMenu* menu);
    QMenu* popupMenu() const { return m_popup; }
    void setKeyHook(KeyHook hook);
    const KeyHook& keyHook() const { return m_keyHook; }
    // Runs each time an in-place editor opens on a cell (dataset row, field), before it shows
    // the cell's value: a form fills a combo's items for that cell here.
    using EditorInitHook = std::function<void(QWidget* editor, int row, const QString& field)>;
    void setEditorInitHook(EditorInitHook hook);
    // An in-place editor is open.
    bool isEditing() const;
    // Writes the open editor's value (as Enter would) and closes it; nothing when none is open.
    void commitEditor();
    // Makes the cell of the current row in `column` (an index into columns()) current.
    void setCurrentColumn(int column);
    // Gives the grid the keyboard on the row's first shown cell that takes input (a row just
    // added, a pick list just closed), so that what is typed next goes there.
    void focusFirstInputCell(int row);

    // ---- Order, groups, filters -------------------------------------------------------------
    // "aa" sorts as "å" when on; otherwise plain Norwegian order.
    void setAaAsAa(bool on);
    bool aaAsAa() const;
    void sortBy(const QString& column, Qt::SortOrder order = Qt::AscendingOrder); // "" = none
    void groupBy(const QStringList& columns);
    QStringList groupedColumns() const;
    void setGroupsExpanded(bool expanded);
    void setColumnFilter(const QString& column, const GridFilter& filter);
    void clearColumnFilters();
    // The data rows in the order the user sees them, after sorting, filtering and grouping.
    QVector<int> rowsInViewOrder() const;

    // ---- Looks ------------------------------------------------------------------------------
    // The first rule that applies styles the cell; `field` empty = every column.
    void addStyleRule(const QString& field, GridCellPredicate when, const GridCellStyle& style);
    void addStyleRule(const QString& field, GridCellPredicate when, const QString& styleName);
    void clearStyleRules();
    // The style of every other cell, by name of the shared styles or as a style.
    void setContentStyle(const QString& styleName);
    void setContentStyle(const GridCellStyle& style);

    // ---- Selection and the current cell -----------------------------------------------------
    // Selected rows in the order they were selected.
    QVector<int> selectedRows() const;
    // The selected rows when there are at least two, otherwise the current row.
    QVector<int> selectedOrCurrentRows() const;
    void selectRows(const QVector<int>& rows);
    QString currentField() const;
    // Makes the cell current and opens its editor.
    void editCell(int row, const QString& column);

    // ---- Tools --------------------------------------------------------------------------------
    // The written form of the grid's own menus, filter bar and hints (brukTekster gives every
    // grid the form's).
    void setMalform(Malform malform);
    Malform malform() const { return m_malform; }
    void showColumnChooser(const QPoint& topLeft, const QSize& size);
    ColumnChooser* columnChooser() const { return m_chooser; }
    void showFilterMenu(int column, const QPoint& globalPos);

    // ---- Parts (for the table, the exports and tests) ---------------------------------------
    GridModel* model() const { return m_model; }
    GridTable* table() const { return m_table; }
    GridTable* fixedTable() const { return m_fixed; }
    GridHeader* header() const { return m_header; }
    GroupByBox* groupByBox() const { return m_groupBox; }
    FilterBar* filterBar() const { return m_filterBar; }
    GridFooter* footer() const { return m_footer; }
    int fixedColumnCount() const { return m_fixedCount; }
    bool isFocusableColumn(int column) const;
    // The next (or previous) focusable shown cell after `from`; wraps to the next row when
    // `wrap`. Invalid when there is none.
    QModelIndex nextCell(const QModelIndex& from, bool forward, bool wrap) const;
    // Where Tab, Shift+Tab and Enter go from `from`: in a grid that keeps them, the next (or
    // previous) cell that takes input, passing over read-only and display columns and rows;
    // elsewhere the next focusable cell. Invalid at the very end.
    QModelIndex nextInputCell(const QModelIndex& from, bool forward) const;
    // A shown, focusable cell the user can type into or tick.
    bool takesInput(const QModelIndex& cell) const;
    // A key typed into a cell that takes no input (a column left focusable for copying) is
    // refused with a sign: a beep and a line in the window's status line, never swallowed.
    void refuseTypedKey();
    QModelIndex firstCell(int viewRow) const;
    // Tells about an edit the dataset refused (editFailed and the data layer's error handler).
    void reportEditError(const QString& message);
    void layoutFixedPart();
    // Gives the columns whose values are cut the room the grid has, once the events waiting
    // now are done (called when the table is shown or resized and when rows or columns change).
    void fitColumnsSoon();
    // The rows a column's values are measured on, besides the shown ones.
    static constexpr int kRowsMeasured = 250;

signals:
    void cellClicked(int row, const QString& field);
    void cellDoubleClicked(int row, const QString& field);
    void buttonClicked(int row, const QString& field);
    void editFailed(const QString& message);
    void multiSelectChanged(bool on);

private:
    void buildParts();
    void connectTable(GridTable* table);
    void applyColumnLayout();
    void applyBandWidths();
    void fitHeaderCaptions();
    void fitColumnsToRoom();
    void takeBackFittedRoom();
    void noteUserSized(int column);
    int lastShownColumn(int band) const; // -1 when the band shows none
    void setupFixedPart();
    void viewCurrentChanged(const QModelIndex& current);
    void showDatasetCurrent();
    void rowsArranged(bool sameRows);
    void trackSelection(const QItemSelection& selected, const QItemSelection& deselected);
    void restoreSelection();
    void headerClicked(int column);
    void showSortIndicator();
    void showHeaderMenu(const QPoint& pos);
    void changeColumn(const QString& column, const std::function<void(GridColumn&)>& change);
    void emitForIndex(const QModelIndex& index, void (GridView::*signal)(int, const QString&));
    GridTable* tableFor(int column) const;
    GridTable* partHolding(const QWidget* editor) const; // the part an open editor sits in
    int firstFocusableColumn() const;
    QModelIndex inputCell(int viewRow) const;

    GridModel* m_model;
    GridDelegate* m_delegate;
    GridHeader* m_header;
    GridTable* m_table;
    GridTable* m_fixed = nullptr;
    GridHeader* m_fixedHeader = nullptr;
    GroupByBox* m_groupBox;
    FilterBar* m_filterBar;
    GridFooter* m_footer;
    ColumnChooser* m_chooser = nullptr;
    Malform m_malform = Malform::Bokmal;
    QVector<GridBand> m_bands;
    int m_fixedCount = 0;

    bool m_sortingAllowed = true;
    bool m_filteringAllowed = false;
    bool m_groupingAllowed = false;
    bool m_multiSelect = false;
    bool m_rowSelect = true;
    QString m_emptyText;
    QPoint m_emptyAt{-1, -1};
    QPointer<QMenu> m_popup;
    KeyHook m_keyHook;

    QVector<int> m_clickOrder; // selected dataset rows, in the order they were selected
    QSet<int> m_clicked;       // the same rows, for lookups
    int m_layoutChanges = 0;
    int m_headerLines = 0;
    bool m_syncing = false;
    bool m_restoring = false;
    QTimer* m_fitTimer = nullptr;
    QHash<int, int> m_fittedRoom; // column -> pixels given beyond its own width
    QSet<int> m_userSized;        // columns the user has sized by hand
    bool m_fitting = false;
};
