#pragma once

// What a GridView shows of its dataset: the columns, and the rows after the column filters,
// the sort order and the grouping, with a header row above each group. The dataset itself is
// never reordered or filtered by the grid; a view row maps to a dataset row (or to a group).
// Edits go through the dataset (DatasetModel), so its hooks and rules apply.

#include "platform/grid/GridTypes.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QSet>

class DatasetModel;

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Group {
        int level = 0;
        int column = -1;
        QString value; // the shown text of the grouped column
        int count = 0; // data rows in the group
        QString key;   // values of this group and its parents; keeps the expanded state
        bool expanded = true;
    };
    // One row of the view: a dataset row, or (datasetRow -1) the header of group `group`.
    struct Row {
        int datasetRow = -1;
        int group = -1;
    };
    struct Arrangement {
        QVector<Row> rows;
        QVector<Group> groups;
    };

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    void setDataset(Dataset* dataset);
    Dataset* dataset() const { return m_dataset; }

    // ---- Columns ------------------------------------------------------------------------
    void setColumns(const QVector<GridColumn>& columns);
    const QVector<GridColumn>& columns() const { return m_columns; }
    const GridColumn& column(int c) const { return m_columns[c]; }
    // Changes one column's description and tells the views.
    void updateColumn(int c, const std::function<void(GridColumn&)>& change);
    // By the column's name, else by its field; -1 when none.
    int columnOf(const QString& nameOrField) const;
    // The editor a column really uses (Auto resolved by the field's type).
    GridEditor editorOf(int c) const;
    int maxLengthOf(int c) const;
    // Items of a combo column: its fixed list, else the rows of its lookup dataset.
    QVector<GridChoice> choicesOf(int c) const;

    // ---- Rows -----------------------------------------------------------------------------
    bool isGroupRow(int viewRow) const;
    int datasetRow(int viewRow) const; // -1 for group rows and rows out of range
    int viewRow(int datasetRow) const; // -1 when filtered out or inside a closed group
    const Group& groupOf(int viewRow) const;
    QString groupText(const Group& group) const;
    void setGroupExpanded(int viewRow, bool expanded);
    void setAllGroupsExpanded(bool expanded);
    // Every data row in the order the user sees them (closed groups included).
    const QVector<int>& orderedRows() const { return m_ordered; }
    int dataRowCount() const { return int(m_ordered.size()); }
    // The rows with every group open, for exports.
    Arrangement expandedArrangement() const;

    // ---- Order, filters, groups -----------------------------------------------------------
    // With `aaAsAa` set, "aa" in texts sorts as "å" (Aase after Zakariassen); otherwise texts
    // sort in plain Norwegian order.
    void setAaAsAa(bool on);
    bool aaAsAa() const { return m_aaAsAa; }
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override; // -1 = dataset order
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void setGroupColumns(const QVector<int>& columns);
    const QVector<int>& groupColumns() const { return m_groupColumns; }
    void setColumnFilter(int column, const GridFilter& filter);
    void clearColumnFilter(int column);
    void clearColumnFilters();
    const QHash<int, GridFilter>& columnFilters() const { return m_filters; }
    // The distinct texts of a column over all rows, in Norwegian order.
    QStringList distinctTexts(int column) const;

    // ---- Cells ------------------------------------------------------------------------------
    // The text a cell shows (check boxes as "Ja"/"Nei", passwords masked).
    QString displayText(int datasetRow, int column) const;
    QVariant value(int datasetRow, int column) const;

    // ---- Looks and editing ------------------------------------------------------------------
    // Rules are tried in order; the first that applies gives the cell its style. `field` empty
    // = every column.
    void addStyleRule(const QString& field, GridCellPredicate when, const GridCellStyle& style);
    void addStyleRule(const QString& field, GridCellPredicate when, const QString& styleName);
    void clearStyleRules();
    // The style of every cell no rule applies to (a name of the shared styles, or a style).
    void setContentStyle(const QString& styleName);
    void setContentStyle(const GridCellStyle& style);
    GridCellStyle cellStyle(int datasetRow, int column) const;
    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }
    const QString& lastError() const { return m_lastError; }

    // ---- QAbstractTableModel ----------------------------------------------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // The name a message gives column `c`: its full name where the header shows one on hover
    // (a grade column's subject and field), else its caption.
    QString columnName(int c) const;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    // After the rows were arranged anew. `sameRows`: only order, filter or groups changed,
    // so the dataset rows a view had selected still exist.
    void arranged(bool sameRows);
    void editFailed(const QString& message);

private:
    struct StyleRule {
        QString field;
        GridCellPredicate when;
        GridCellStyle style;
        QString styleName;
    };
    struct SortKey;

    void rearrange(bool sameRows);
    void showArrangement(); // the shown rows anew from m_ordered and the open groups
    QVector<int> filteredRows() const;
    bool passesFilters(int datasetRow) const;
    void sortRows(QVector<int>& rows) const;
    QVector<SortKey> keysOf(int column, const QVector<int>& rows) const;
    void groupLevel(Arrangement& out, const QVector<QVector<SortKey>>& keys, int level, int begin,
                    int end, const QString& parentKey, bool shown, bool openAll) const;
    Arrangement arrange(bool openAll) const;
    QString fieldOf(int c) const { return m_columns[c].field; }
    bool isBound(int c) const;
    QString choiceText(int c, const QVariant& v) const;
    QString widthRefusal(int c, const QVariant& value) const;
    void watchLookups();
    QVariant styleData(const GridCellStyle& style, int role) const;

    QPointer<Dataset> m_dataset;
    DatasetModel* m_source = nullptr;
    QVector<GridColumn> m_columns;
    QVector<StyleRule> m_rules;
    GridCellStyle m_contentStyle;
    QString m_contentStyleName;
    bool m_editable = true;
    QString m_lastError;

    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_aaAsAa = false;
    QVector<int> m_groupColumns;
    QHash<int, GridFilter> m_filters;
    QSet<QString> m_closedGroups;

    QVector<int> m_ordered; // dataset rows after filters, sort and grouping
    int m_pinned = -1;      // a new row kept last until it is posted
    Arrangement m_shown;
    QVector<int> m_viewOf; // dataset row -> view row
    mutable QHash<int, QHash<QString, QString>> m_lookupTexts;
};
