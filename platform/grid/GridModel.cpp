/*
 * Turns a dataset's rows into the rows a grid shows: filtered, sorted, grouped under headings, and
 * drawn with display texts and styles. Work runs in two stages: rearrange() builds m_ordered, the
 * dataset rows in order, and showArrangement() derives m_shown (headings and open rows) and the
 * reverse map m_viewOf from it. Opening or closing a group repeats only the second stage. View
 * rows and dataset rows are different numbers, so code that reads or writes a cell first
 * translates with datasetRow(). Edits pass through m_source, whose rows are the dataset's own and
 * whose columns follow m_columns.
 */
#include "platform/grid/GridModel.h"

#include "platform/data/Dataset.h"
#include "platform/data/DatasetModel.h"
#include "platform/text/NorDate.h"
#include "platform/text/NorwegianText.h"

#include <QFont>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace {

bool isNumeric(FieldType t) {
    return t == FieldType::Integer || t == FieldType::ShortInt || t == FieldType::AutoInc ||
           t == FieldType::Double;
}

// Both the cached keys and the values looked up go through here, so an integer 5 matches a stored
// text "5", and "ab" matches "AB".
QString lookupKeyText(const QVariant& v) {
    return v.toString().toLower();
}

} // namespace

// A cell reduced to what ordering needs: nothing, a number (also dates, times and logicals) or
// a text, as its Norwegian sort key made once. Nulls sort first, then numbers, then texts.
struct GridModel::SortKey {
    // The order of these enumerators is the sort order between kinds, since compare() tests them
    // with a plain less-than.
    enum Kind { Null, Number, Text };
    Kind kind = Null;
    double number = 0;
    QByteArray text;

    // Negative, zero or positive, as for a string comparison. Two nulls are equal, which lets
    // groupLevel gather empty cells into one group.
    static int compare(const SortKey& a, const SortKey& b) {
        if (a.kind != b.kind)
            return a.kind < b.kind ? -1 : 1;
        if (a.kind == Number)
            return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
        if (a.kind == Text)
            return a.text.compare(b.text);
        return 0;
    }
};

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

GridModel::~GridModel() = default;

void GridModel::setDataset(Dataset* dataset) {
    // Must come before m_dataset changes, or signals from the previous dataset would go on
    // rearranging this model.
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    delete m_source;
    m_source = nullptr;
    m_dataset = dataset;
    // Filters and closed groups belong to the old data. The sort column and the group columns are
    // kept and apply to the new dataset.
    m_filters.clear();
    m_closedGroups.clear();
    if (dataset) {
        m_source = new DatasetModel(dataset, this);
        QStringList fields;
        // Fields go over in column order, so a column number means the same in m_source as here;
        // setData() and flags() rely on that.
        for (const auto& c : m_columns)
            fields << c.field;
        m_source->setColumns(fields);
        connect(dataset, &Dataset::rowsChanged, this, [this] { rearrange(false); });
        // A posted new row takes its place in the order.
        connect(dataset, &Dataset::stateChanged, this, [this] {
            // m_pinned still holds the inserted row from the last rearrange(), so this fires once
            // when the insert ends and not on other state changes.
            if (m_pinned >= 0 && m_dataset->state() != Dataset::State::Insert)
                rearrange(true);
        });
        // A changed value only repaints its row; the row keeps its place until the next
        // rearrange(). Rows that are filtered out or inside a closed group have no view row and
        // are skipped.
        connect(dataset, &Dataset::rowDataChanged, this, [this](int row) {
            const int v = viewRow(row);
            if (v >= 0)
                emit dataChanged(index(v, 0), index(v, columnCount() - 1));
        });
        connect(dataset, &QObject::destroyed, this, [this] { rearrange(false); });
    }
    rearrange(false);
}

// ---- Columns ------------------------------------------------------------------------------

void GridModel::setColumns(const QVector<GridColumn>& columns) {
    beginResetModel();
    m_columns = columns;
    // Look-up texts, filters, group columns and the sort column are all stored by column number,
    // which would point at other columns after the change.
    m_lookupTexts.clear();
    m_filters.clear();
    m_groupColumns.clear();
    m_sortColumn = -1;
    if (m_source) {
        QStringList fields;
        for (const auto& c : m_columns)
            fields << c.field;
        m_source->setColumns(fields);
    }
    watchLookups();
    endResetModel();
    // Comes after endResetModel() because rearrange() opens a reset of its own.
    rearrange(true);
}

void GridModel::watchLookups() {
    for (int c = 0; c < m_columns.size(); ++c) {
        Dataset* lookup = m_columns[c].lookup;
        if (!lookup)
            continue;
        // Drops the connections of an earlier call, so that repeated calls, or two columns sharing
        // a look-up, do not make one change run the handler several times.
        disconnect(lookup, nullptr, this, nullptr);
        // The texts of all columns are dropped, as one dataset may serve several of them;
        // choiceText() builds them again when next asked.
        const auto forget = [this] {
            m_lookupTexts.clear();
            if (rowCount() > 0)
                emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        };
        connect(lookup, &Dataset::rowsChanged, this, forget);
        connect(lookup, &Dataset::rowDataChanged, this, forget);
    }
}

// Meant for changes of looks and choices. A change of field or look-up dataset needs setColumns(),
// which hands the fields to m_source and connects the look-ups.
void GridModel::updateColumn(int c, const std::function<void(GridColumn&)>& change) {
    if (c < 0 || c >= m_columns.size())
        return;
    change(m_columns[c]);
    // The change may have replaced the column's choices, so its cached texts must be built again.
    m_lookupTexts.remove(c);
    emit headerDataChanged(Qt::Horizontal, c, c);
    if (rowCount() > 0)
        emit dataChanged(index(0, c), index(rowCount() - 1, c));
}

// Names win over fields across all columns: if column 0 has the field X and column 3 is named X,
// the answer is 3. That is why there are two passes. Returns -1 when nothing matches.
int GridModel::columnOf(const QString& nameOrField) const {
    for (int c = 0; c < m_columns.size(); ++c)
        if (!m_columns[c].name.isEmpty() &&
            m_columns[c].name.compare(nameOrField, Qt::CaseInsensitive) == 0)
            return c;
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns[c].field.compare(nameOrField, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

// Accepts any column number, so callers can use it as their range check. False also for a column
// whose field the dataset lacks.
bool GridModel::isBound(int c) const {
    return m_dataset && c >= 0 && c < m_columns.size() && m_dataset->hasField(fieldOf(c));
}

// The column number must be valid. An explicit editor wins; otherwise the field type decides, and
// an unbound column, a Double or a Time gets the text editor.
GridEditor GridModel::editorOf(int c) const {
    const GridEditor chosen = m_columns[c].editor;
    if (chosen != GridEditor::Auto)
        return chosen;
    if (!isBound(c))
        return GridEditor::Text;
    switch (m_dataset->field(fieldOf(c)).type) {
    case FieldType::Date:
        return GridEditor::Date;
    case FieldType::Logical:
        return GridEditor::Check;
    case FieldType::Integer:
    case FieldType::ShortInt:
    case FieldType::AutoInc:
        return GridEditor::Integer;
    default:
        return GridEditor::Text;
    }
}

// The column's own limit overrides the field's width. 0 means no limit, as widthRefusal() reads
// it.
int GridModel::maxLengthOf(int c) const {
    if (m_columns[c].maxLength > 0)
        return m_columns[c].maxLength;
    return isBound(c) ? m_dataset->field(fieldOf(c)).width : 0;
}

QVector<GridChoice> GridModel::choicesOf(int c) const {
    const GridColumn& col = m_columns[c];
    // Fixed choices take precedence over the look-up dataset. A look-up that is not open yields
    // the column's own list, here an empty one.
    if (!col.choices.isEmpty() || !col.lookup || !col.lookup->isOpen())
        return col.choices;
    QVector<GridChoice> out;
    const Dataset& src = *col.lookup;
    for (int r = 0; r < src.rowCount(); ++r)
        out << GridChoice{src.valueAt(r, col.lookupText).toString(), src.valueAt(r, col.lookupKey)};
    return out;
}

QString GridModel::choiceText(int c, const QVariant& v) const {
    if (v.isNull())
        return {};
    auto cached = m_lookupTexts.find(c);
    // Built once per column on first use, since painting, filtering and sorting ask for these
    // texts cell by cell. If two choices share a key, the later one wins.
    if (cached == m_lookupTexts.end()) {
        QHash<QString, QString> texts;
        for (const GridChoice& choice : choicesOf(c))
            texts.insert(lookupKeyText(choice.value), choice.text);
        cached = m_lookupTexts.insert(c, texts);
    }
    // A look-up shows a row's text or nothing: a key whose row is gone (a deleted report group)
    // is no text the user could read. A fixed or helping list shows what is stored.
    const GridColumn& col = m_columns[c];
    const bool lookedUp = col.lookup && col.choices.isEmpty() && !col.freeText;
    return cached->value(lookupKeyText(v), lookedUp ? QString() : v.toString());
}

// ---- Rows ---------------------------------------------------------------------------------

bool GridModel::isGroupRow(int viewRow) const {
    return viewRow >= 0 && viewRow < m_shown.rows.size() && m_shown.rows[viewRow].group >= 0;
}

// -1 means a group heading as well as a row out of range, so a single test on the result covers
// both.
int GridModel::datasetRow(int viewRow) const {
    if (viewRow < 0 || viewRow >= m_shown.rows.size())
        return -1;
    return m_shown.rows[viewRow].datasetRow;
}

// -1 when the row is filtered out, lies in a closed group or does not exist.
int GridModel::viewRow(int datasetRow) const {
    return datasetRow >= 0 && datasetRow < m_viewOf.size() ? m_viewOf[datasetRow] : -1;
}

// The row must be a group heading; check isGroupRow() first, as nothing is checked here.
const GridModel::Group& GridModel::groupOf(int viewRow) const {
    return m_shown.groups[m_shown.rows[viewRow].group];
}

// For a caption "Klasse", the value "8A" and 12 rows this gives "Klasse: 8A (12)".
QString GridModel::groupText(const Group& group) const {
    const QVariant caption = headerData(group.column, Qt::Horizontal, Qt::DisplayRole);
    return QStringLiteral("%1: %2 (%3)").arg(caption.toString(), group.value).arg(group.count);
}

void GridModel::setGroupExpanded(int viewRow, bool expanded) {
    if (!isGroupRow(viewRow))
        return;
    // Closed groups are remembered by key and not by row, so they stay closed when sorting or
    // filtering moves them.
    const QString key = groupOf(viewRow).key;
    if (expanded)
        m_closedGroups.remove(key);
    else
        m_closedGroups.insert(key);
    // m_ordered is still valid, so nothing is filtered or sorted again. The reset is needed
    // because the number of view rows changes.
    beginResetModel();
    showArrangement();
    endResetModel();
    emit arranged(true);
}

void GridModel::setAllGroupsExpanded(bool expanded) {
    // An empty set means everything is open, so expanding needs no more than this.
    m_closedGroups.clear();
    // groupLevel() also lists groups nested in others, so the inner groups are closed too and stay
    // closed when their parent is opened.
    if (!expanded)
        for (const Group& g : arrange(true).groups)
            m_closedGroups.insert(g.key);
    beginResetModel();
    showArrangement();
    endResetModel();
    emit arranged(true);
}

// Call only between beginResetModel() and endResetModel(), since it replaces the rows that
// rowCount() and data() report.
void GridModel::showArrangement() {
    m_shown = arrange(false);
    // Sized by the dataset and not by the view: rows that are not shown keep their -1.
    m_viewOf.fill(-1, m_dataset ? m_dataset->rowCount() : 0);
    for (int v = 0; v < m_shown.rows.size(); ++v)
        if (m_shown.rows[v].datasetRow >= 0)
            m_viewOf[m_shown.rows[v].datasetRow] = v;
}

GridModel::Arrangement GridModel::expandedArrangement() const {
    return arrange(true);
}

// ---- Arranging ----------------------------------------------------------------------------

void GridModel::rearrange(bool sameRows) {
    beginResetModel();
    m_ordered.clear();
    m_pinned = -1;
    if (m_dataset && m_dataset->isOpen()) {
        m_ordered = filteredRows();
        // A row being inserted stays at the bottom, outside filters and groups, until posted.
        const int inserting =
            m_dataset->state() == Dataset::State::Insert ? m_dataset->currentRow() : -1;
        // Taken out before sorting so the row being typed does not jump about, then appended last.
        // With no insert under way the value is -1, which is never in the list.
        m_ordered.removeOne(inserting);
        sortRows(m_ordered);
        if (inserting >= 0)
            m_ordered << inserting;
        m_pinned = inserting;
    }
    showArrangement();
    endResetModel();
    emit arranged(sameRows);
}

QVector<int> GridModel::filteredRows() const {
    QVector<int> rows;
    const int n = m_dataset->rowCount();
    rows.reserve(n);
    // Rows come out in dataset order, which the stable sort later keeps among equal rows.
    for (int r = 0; r < n; ++r)
        if (m_filters.isEmpty() || passesFilters(r))
            rows << r;
    return rows;
}

// A row must pass the filters of all columns. They test the displayed text, so a look-up column is
// filtered by what the user reads and not by its stored key.
bool GridModel::passesFilters(int datasetRow) const {
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        const QString text = displayText(datasetRow, it.key()).trimmed();
        switch (it->kind) {
        // Text is trimmed first, so a null, a cell of spaces and a look-up key without a row all
        // count as blank.
        case GridFilter::Kind::Blanks:
            if (!text.isEmpty())
                return false;
            break;
        case GridFilter::Kind::NonBlanks:
            if (text.isEmpty())
                return false;
            break;
        case GridFilter::Kind::Value:
            if (NorwegianText::compare(text, it->text.trimmed()) != 0)
                return false;
            break;
        }
    }
    return true;
}

// keys[i] belongs to rows[i], not to dataset row i. An unbound column leaves all keys null, hence
// equal, so it does not affect the order.
QVector<GridModel::SortKey> GridModel::keysOf(int column, const QVector<int>& rows) const {
    QVector<SortKey> keys(rows.size());
    if (!isBound(column))
        return keys;
    const GridEditor editor = editorOf(column);
    const FieldType type = m_dataset->field(fieldOf(column)).type;
    // Combos sort by shown text even over numeric keys: key 10 "Alfa" comes before key 2 "Beta".
    // Numbers, dates, times and logicals otherwise sort by value, so 9 comes before 10.
    const bool byText = editor == GridEditor::Combo || editor == GridEditor::Password ||
                        !(isNumeric(type) || type == FieldType::Date || type == FieldType::Time ||
                          type == FieldType::Logical);
    // The field is resolved once here rather than for each row.
    const int fieldIndex = m_dataset->fieldIndex(fieldOf(column));
    const QString field = m_dataset->fields()[fieldIndex].name;
    for (int i = 0; i < rows.size(); ++i) {
        SortKey& k = keys[i];
        const QVariant v = m_dataset->valueAt(rows[i], field);
        // The key keeps its Null kind, so empty cells come first in ascending order and last in
        // descending order.
        if (v.isNull())
            continue;
        if (byText) {
            k.kind = SortKey::Text;
            // With these three editors a field sorted by text displays its plain value, so
            // displayText() would give the same string with more work.
            const QString text = editor == GridEditor::Text || editor == GridEditor::Memo ||
                                         editor == GridEditor::Button
                                     ? v.toString()
                                     : displayText(rows[i], column);
            k.text =
                m_aaAsAa ? NorwegianText::sortKeyAaAsAring(text) : NorwegianText::sortKey(text);
            continue;
        }
        k.kind = SortKey::Number;
        if (type == FieldType::Date)
            k.number = double(v.toDate().toJulianDay());
        else if (type == FieldType::Time)
            k.number = v.toTime().msecsSinceStartOfDay();
        else
            k.number = v.toDouble();
    }
    return keys;
}

void GridModel::sortRows(QVector<int>& rows) const {
    // Group columns come first so that rows of one group end up adjacent, which groupLevel()
    // depends on. The sort column then orders rows within the innermost groups.
    QVector<int> keyColumns = m_groupColumns;
    if (m_sortColumn >= 0)
        keyColumns << m_sortColumn;
    if (keyColumns.isEmpty() || rows.isEmpty())
        return;
    QVector<QVector<SortKey>> keys;
    for (int c : keyColumns)
        keys << keysOf(c, rows);
    // Only this key is reversed by a descending order; group columns stay ascending. It is -1 when
    // no column is sorted.
    const int sortKey = m_sortColumn >= 0 ? int(keyColumns.size()) - 1 : -1;
    // Positions are sorted instead of the rows themselves because the keys are indexed by
    // position. For rows 4, 7, 9 and sorted positions 2, 0, 1 the result is 9, 4, 7.
    QVector<int> positions(rows.size());
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        for (int k = 0; k < keys.size(); ++k) {
            int c = SortKey::compare(keys[k][a], keys[k][b]);
            if (k == sortKey && m_sortOrder == Qt::DescendingOrder)
                c = -c;
            if (c != 0)
                return c < 0;
        }
        return false;
    });
    QVector<int> sorted;
    sorted.reserve(rows.size());
    for (int p : positions)
        sorted << rows[p];
    rows = sorted;
}

// With openAll, closed groups are treated as open; m_closedGroups itself is not touched.
GridModel::Arrangement GridModel::arrange(bool openAll) const {
    Arrangement out;
    const bool inserting = m_pinned >= 0;
    // rearrange() puts the row being inserted last in m_ordered, so leaving out one row at the end
    // keeps it out of groups and counts.
    const int grouped = int(m_ordered.size()) - (inserting ? 1 : 0);
    if (m_groupColumns.isEmpty() || grouped <= 0) {
        for (int r : m_ordered)
            out.rows << Row{r, -1};
        return out;
    }
    const QVector<int> rows = m_ordered.mid(0, grouped);
    // Made from the same positions as m_ordered, so groupLevel() can use one index for both.
    QVector<QVector<SortKey>> keys;
    for (int c : m_groupColumns)
        keys << keysOf(c, rows);
    groupLevel(out, keys, 0, 0, grouped, QString(), true, openAll);
    if (inserting)
        out.rows << Row{m_ordered.back(), -1};
    return out;
}

// Splits the range from begin up to but not including end into runs with equal keys at this level,
// and calls itself on each run for the next level. Past the last level it adds the data rows.
// Values A, A, B give heading A with two rows, then heading B with one.
void GridModel::groupLevel(Arrangement& out, const QVector<QVector<SortKey>>& keys, int level,
                           int begin, int end, const QString& parentKey, bool shown,
                           bool openAll) const {
    if (level == m_groupColumns.size()) {
        if (shown)
            for (int i = begin; i < end; ++i)
                out.rows << Row{m_ordered[i], -1};
        return;
    }
    const QVector<SortKey>& levelKeys = keys[level];
    for (int first = begin; first < end;) {
        int last = first + 1;
        while (last < end && SortKey::compare(levelKeys[first], levelKeys[last]) == 0)
            ++last;
        Group g;
        g.level = level;
        g.column = m_groupColumns[level];
        g.value = displayText(m_ordered[first], g.column);
        g.count = last - first;
        // The key carries the path from the outermost group, so equal values under different
        // parents are separate groups. The separator keeps "AB" then "C" apart from "A" then "BC".
        g.key = parentKey + QChar(0x1f) + g.value;
        g.expanded = openAll || !m_closedGroups.contains(g.key);
        // Taken before the append, so it is the index the new group gets.
        const int groupIndex = int(out.groups.size());
        out.groups << g;
        if (shown)
            out.rows << Row{-1, groupIndex};
        // The recursion also runs for closed groups, with shown false: their subgroups are
        // recorded but add no view rows.
        groupLevel(out, keys, level + 1, first, last, g.key, shown && g.expanded, openAll);
        first = last;
    }
}

void GridModel::setAaAsAa(bool on) {
    if (m_aaAsAa == on)
        return;
    m_aaAsAa = on;
    // The setting only enters the sort keys, so without sorting or grouping the order cannot
    // change.
    if (m_sortColumn >= 0 || !m_groupColumns.isEmpty())
        rearrange(true);
}

void GridModel::sort(int column, Qt::SortOrder order) {
    // A column out of range, such as -1, turns sorting off and returns rows to dataset order
    // within their groups.
    m_sortColumn = column >= 0 && column < m_columns.size() ? column : -1;
    m_sortOrder = order;
    rearrange(true);
}

void GridModel::setGroupColumns(const QVector<int>& columns) {
    m_groupColumns.clear();
    // Invalid and repeated columns are dropped, and the first mention sets the level: 2, 5, 2
    // becomes 2, 5.
    for (int c : columns)
        if (c >= 0 && c < m_columns.size() && !m_groupColumns.contains(c))
            m_groupColumns << c;
    rearrange(true);
}

void GridModel::setColumnFilter(int column, const GridFilter& filter) {
    if (column < 0 || column >= m_columns.size())
        return;
    m_filters.insert(column, filter);
    rearrange(true);
}

void GridModel::clearColumnFilter(int column) {
    if (m_filters.remove(column) > 0)
        rearrange(true);
}

void GridModel::clearColumnFilters() {
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    rearrange(true);
}

// Goes through all dataset rows, ignoring the filters in force, so values hidden at the moment are
// still listed. Spellings that differ only in case or outer blanks count once, as first met:
// "Oslo" and "OSLO " give "Oslo".
QStringList GridModel::distinctTexts(int column) const {
    QStringList texts;
    if (!m_dataset || !m_dataset->isOpen() || column < 0 || column >= m_columns.size())
        return texts;
    QSet<QString> seen;
    for (int r = 0; r < m_dataset->rowCount(); ++r) {
        const QString t = displayText(r, column).trimmed();
        if (!t.isEmpty() && !seen.contains(t.toLower())) {
            seen.insert(t.toLower());
            texts << t;
        }
    }
    std::sort(texts.begin(), texts.end(),
              [](const QString& a, const QString& b) { return NorwegianText::compare(a, b) < 0; });
    return texts;
}

// ---- Cells --------------------------------------------------------------------------------

QVariant GridModel::value(int datasetRow, int column) const {
    if (!isBound(column))
        return {};
    return m_dataset->valueAt(datasetRow, fieldOf(column));
}

// The one text of a cell: painting, filters, group values and distinctTexts() all use it, so a
// change here alters which rows match and how they group.
QString GridModel::displayText(int datasetRow, int column) const {
    const QVariant v = value(datasetRow, column);
    if (v.isNull())
        return {};
    switch (editorOf(column)) {
    case GridEditor::Combo:
        return choiceText(column, v);
    case GridEditor::Password:
        return QString(v.toString().size(), u'*');
    case GridEditor::Check:
        // Not painted, as data() gives check columns no display text; filters and group headings
        // do show it.
        return v.toBool() ? QStringLiteral("Ja") : QStringLiteral("Nei");
    default:
        break;
    }
    // Safe to ask for the field here: a value that is not null can only come from a bound column.
    switch (m_dataset->field(fieldOf(column)).type) {
    case FieldType::Date:
        return formatNorwegianDate(v.toDate());
    case FieldType::Time:
        return v.toTime().toString(QStringLiteral("HH:mm"));
    case FieldType::Double:
        // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads as 0.3 with the
        // locale's decimal sign.
        return QLocale().toString(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}

void GridModel::addStyleRule(const QString& field, GridCellPredicate when,
                             const GridCellStyle& style) {
    m_rules << StyleRule{field, std::move(when), style, QString()};
}

// Only the name is stored. cellStyle() looks it up at each use, so a style changed at its source
// applies without adding the rule again.
void GridModel::addStyleRule(const QString& field, GridCellPredicate when,
                             const QString& styleName) {
    m_rules << StyleRule{field, std::move(when), GridCellStyle(), styleName};
}

void GridModel::clearStyleRules() {
    m_rules.clear();
}

void GridModel::setContentStyle(const QString& styleName) {
    m_contentStyleName = styleName;
    m_contentStyle = GridCellStyle();
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void GridModel::setContentStyle(const GridCellStyle& style) {
    // A name would take precedence in cellStyle(), so it must be cleared for the given style to
    // count.
    m_contentStyleName.clear();
    m_contentStyle = style;
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

GridCellStyle GridModel::cellStyle(int datasetRow, int column) const {
    const QString& field = fieldOf(column);
    // Rules are tried in the order they were added and the first match decides alone; styles are
    // not merged. A rule without a field applies to all columns, and the content style is used
    // only when no rule matches.
    for (const StyleRule& rule : m_rules) {
        if (!rule.field.isEmpty() && rule.field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        if (m_dataset && rule.when && rule.when(*m_dataset, datasetRow, field))
            return rule.styleName.isEmpty() ? rule.style : GridStyles::find(rule.styleName);
    }
    return m_contentStyleName.isEmpty() ? m_contentStyle : GridStyles::find(m_contentStyleName);
}

QVariant GridModel::styleData(const GridCellStyle& style, int role) const {
    // An invalid colour becomes an empty variant, which leaves the view its own colour.
    if (role == Qt::BackgroundRole)
        return style.background.isValid() ? QVariant(style.background) : QVariant();
    if (role == Qt::ForegroundRole)
        return style.text.isValid() ? QVariant(style.text) : QVariant();
    if (!style.bold && !style.italic && style.font.isEmpty())
        return {};
    // No size is set, so an item delegate that resolves this font against the view's keeps the
    // view's size.
    QFont font;
    if (!style.font.isEmpty())
        font.setFamily(style.font);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

void GridModel::setEditable(bool editable) {
    m_editable = editable;
}

// ---- QAbstractTableModel ------------------------------------------------------------------

int GridModel::rowCount(const QModelIndex& parent) const {
    // Headings count as rows. A valid parent has no children, as a table model requires; groups
    // are flat rows and not a tree.
    return parent.isValid() ? 0 : int(m_shown.rows.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !m_dataset)
        return {};
    const int r = datasetRow(index.row());
    const int c = index.column();
    // Group headings give no data for any role; their text comes from groupText().
    if (r < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // A check column shows only its box, without "Ja" or "Nei" beside it.
        return editorOf(c) == GridEditor::Check ? QVariant() : QVariant(displayText(r, c));
    case Qt::EditRole:
        return value(r, c);
    case Qt::CheckStateRole:
        if (editorOf(c) != GridEditor::Check || !isBound(c))
            return {};
        return value(r, c).toBool() ? Qt::Checked : Qt::Unchecked; // null shows unticked
    case Qt::TextAlignmentRole: {
        if (m_columns[c].alignment)
            return int(m_columns[c].alignment | Qt::AlignVCenter);
        // Numbers go to the right, but a combo over a numeric key shows text and stays left.
        const bool right = isBound(c) && editorOf(c) != GridEditor::Combo &&
                           isNumeric(m_dataset->field(fieldOf(c)).type);
        return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
    case Qt::ForegroundRole:
    case Qt::FontRole:
        return styleData(cellStyle(r, c), role);
    default:
        return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int r = datasetRow(index.row());
    // The view row is translated before anything else, and flags() is asked again so that a direct
    // call cannot write to a cell the user could not edit.
    if (r < 0 || !m_source || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    if (role != Qt::EditRole && role != Qt::CheckStateRole)
        return false;
    if (const QString tooLong = widthRefusal(index.column(), value); !tooLong.isEmpty()) {
        m_lastError = tooLong;
        emit editFailed(m_lastError);
        return false;
    }
    // Nothing is repainted from here; that follows through the rowDataChanged connection when the
    // dataset reports the change.
    if (m_source->setData(m_source->index(r, index.column()), value, role)) {
        m_lastError.clear();
        return true;
    }
    // Kept as well as emitted, so the reason can still be asked for after the call.
    m_lastError = m_source->lastError();
    emit editFailed(m_lastError);
    return false;
}

// A text longer than the column holds (pasted: typing stops at the width) is refused before it
// reaches the row, naming the column as the user knows it.
QString GridModel::widthRefusal(int c, const QVariant& value) const {
    const int width = maxLengthOf(c);
    // A field's width limits text length only for Character fields. Other types are checked only
    // when the column sets its own maximum or is unbound, and integer and date editors not at all.
    const bool text = editorOf(c) != GridEditor::Integer && editorOf(c) != GridEditor::Date &&
                      (m_columns[c].maxLength > 0 || !isBound(c) ||
                       m_dataset->field(fieldOf(c)).type == FieldType::Character);
    // An empty result means the value is accepted. Numbers, dates and nulls are not strings and
    // pass unmeasured.
    if (!text || width <= 0 || value.metaType().id() != QMetaType::QString ||
        Dataset::withoutTrailingBlanks(value.toString()).size() <= width)
        return {};
    return Dataset::tooLongError(columnName(c), width).message();
}

// Falls back from tooltip to caption to field name, so a column with a shortened caption is named
// in full.
QString GridModel::columnName(int c) const {
    return headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString();
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Row headers and sections out of range go to the base class, which numbers them.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn& col = m_columns[section];
    const QString caption = col.caption.isEmpty() ? col.field : col.caption;
    if (role == Qt::DisplayRole)
        return caption;
    if (role == Qt::ToolTipRole)
        return col.toolTip.isEmpty() ? caption : col.toolTip;
    if (role == Qt::TextAlignmentRole && col.headerAlignment)
        return int(col.headerAlignment | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int r = datasetRow(index.row());
    const int c = index.column();
    // The row test must stay first: a heading or an invalid index ends here before its column
    // number is used to index m_columns.
    if (r < 0 || !m_editable || m_columns[c].readOnly || !isBound(c) || !m_source)
        return f;
    // The source has the last word, so a cell it does not let the user change stays locked even in
    // an editable grid.
    const Qt::ItemFlags source = m_source->flags(m_source->index(r, c));
    if (!(source & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return f;
    // Check columns are ticked in place and so get the checkable flag instead of the editable one,
    // which would open an editor.
    return f | (editorOf(c) == GridEditor::Check ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

// ---- Named styles -------------------------------------------------------------------------

namespace GridStyles {

namespace {
// A static inside a function is created on first use, so setSource() works even while other
// globals are still being initialised. All grids share this one source.
std::function<GridCellStyle(const QString&)>& source() {
    static std::function<GridCellStyle(const QString&)> s;
    return s;
}
} // namespace

void setSource(std::function<GridCellStyle(const QString& name)> s) {
    source() = std::move(s);
}

GridCellStyle find(const QString& name) {
    // Calling an empty std::function throws, so a default style is returned until a source has
    // been set.
    return source() ? source()(name) : GridCellStyle();
}

} // namespace GridStyles
