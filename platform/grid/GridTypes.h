#pragma once

// The plain descriptions a GridView is built from: columns, bands, cell looks and column
// filters. Forms fill these (designated initialisers read well) and hand them to the view.

#include "platform/data/Dataset.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

// How a cell is edited in place. Auto picks by the field's type: dates get the date editor,
// logical fields the check box, integers the integer editor, everything else plain text.
enum class GridEditor {
    Auto,
    Text,     // one line, at most maxLength (or the field's width) characters
    Memo,     // several lines; Enter ends the edit, Shift+Enter or Ctrl+Enter breaks the line
    Integer,  // a whole number; what is typed stays as typed, and anything else is refused
    Date,     // typed leniently ("0101", "1.2.25"), shown as dd.mm.yyyy; no buttons
    Check,    // check box; null shows unticked
    Password, // typed and shown masked
    Combo,    // a choice list or a lookup: stores a key, shows its text
    Button,   // text with a "…" button that reports buttonClicked
};

// A look of cells. Unset parts (invalid colours, empty font) leave the default.
struct GridCellStyle {
    QColor background;
    QColor text{};
    bool bold = false;
    bool italic = false;
    QString font{}; // family

    bool isEmpty() const {
        return !background.isValid() && !text.isValid() && !bold && !italic && font.isEmpty();
    }
};

// One item of a combo column's fixed choice list.
struct GridChoice {
    QString text;
    QVariant value;
};

struct GridColumn {
    GridColumn(const QString& field = {}, const QString& caption = {}, int width = 0)
        : field(field), caption(caption), width(width) {}

    QString field;   // dataset field; a field the dataset lacks gives an empty, unbound column
    QString caption; // empty = the field's name
    QString name;    // the name code finds the column by (besides its field)
    int width = 0;   // pixels; 0 = the view's default
    bool visible = true;
    bool readOnly = false;
    bool focusable = true;
    bool inChooser = true; // offered in the column chooser
    GridEditor editor = GridEditor::Auto;
    int maxLength = 0;       // 0 = the field's width
    Qt::Alignment alignment; // cells; 0 = numbers right, others left
    Qt::Alignment headerAlignment;
    int band = -1;               // index into the view's bands; -1 = none
    QVector<GridChoice> choices; // Combo: a fixed list
    // Combo: the list only helps typing; whatever text the editor holds is committed (as
    // text, for the dataset's set-text hook to check), not an item's value.
    bool freeText = false;
    QPointer<Dataset> lookup; // Combo: or the rows of this dataset
    QString lookupKey;        //   the stored value
    QString lookupText;       //   the text shown
    QString footer;           // text under the column; '#' becomes the number of rows
    QString toolTip;          // the header's tooltip; empty = the caption
    int tag = 0;              // free for the form
};

// A caption over a run of columns. Bands fixed to the left stay put when the rest scrolls;
// they must come first.
struct GridBand {
    QString caption; // may be empty
    bool fixedLeft = false;
    bool visible = true;
    // When the band's shown columns add up to less, its last shown column is widened to fill
    // the band to this many pixels (0 = the columns' own widths).
    int minWidth = 0;
    QString toolTip{}; // the strip's tooltip; empty = the caption
};

// A column filter: one shown value, or empty / not empty.
struct GridFilter {
    enum class Kind { Value, Blanks, NonBlanks };
    Kind kind = Kind::Value;
    QString text; // Value: the text shown in the cell, compared without regard to case

    static GridFilter value(const QString& text) { return {Kind::Value, text}; }
    static GridFilter blanks() { return {Kind::Blanks, {}}; }
    static GridFilter nonBlanks() { return {Kind::NonBlanks, {}}; }
};

// Decides for one cell (dataset row, field) whether a style rule applies.
using GridCellPredicate = std::function<bool(const Dataset&, int row, const QString& field)>;

// Named cell styles shared by every grid (the program installs its style table once). A name
// nobody knows gives an empty style.
namespace GridStyles {
void setSource(std::function<GridCellStyle(const QString& name)> source);
GridCellStyle find(const QString& name);
} // namespace GridStyles
