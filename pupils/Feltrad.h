#pragma once

// One bound control per row of a form that lists its fields as a table (the pupil card's pages,
// the transfer-notice form): the kind of control, its name, its field and its hint id.

class DataLink;
class Dataset;
class QWidget;

namespace Feltrad {

// Visning and VisDato are shown only, never focused.
enum class Type { Tekst, Dato, Memo, Avkrysning, Visning, VisDato };

// One row: label name (may be null), control name, bound field, kind, hint id (0 = none).
struct Felt {
    const char* etikett;
    const char* navn;
    const char* felt;
    Type type;
    int tips;
};

// The control of the row, bound to `ds`, named and with its hint id.
QWidget* lagFelt(QWidget* eier, const Felt& f, Dataset* ds);
// The data link of a bound edit, date, memo or check box; null for any other control.
DataLink* linkAv(QWidget* w);

} // namespace Feltrad
