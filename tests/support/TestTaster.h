#pragma once

// Keys as a person presses them on a grid: the cell is made current on the table, and every
// key goes to the widget that has the focus then (the table for the first key, which opens the
// cell's editor, the editor for the rest).

#include <QString>
#include <QStringList>

class GridView;

namespace TestTaster {

// Types `keys` on the cell of dataset row `row` in column `field` of `grid` (whose window
// must be shown and active), then presses `end` (Return, Tab, ...) unless it is 0.
void skrivICelle(GridView& grid, int row, const QString& field, const QString& keys, int end);

// Presses `keys` (then `end`, unless 0) on the widget that has the focus.
void tast(const QString& keys, int end = 0);

// Presses Tab `times` times on the cell of dataset row `row` in column `field` of `grid` (shown
// and active), with `keys` typed into each cell first when not empty; the fields of the cells
// it lands on, "" for a Tab that left the grid.
QStringList tabGjennom(GridView& grid, int row, const QString& field, int times,
                       const QString& keys = {});

} // namespace TestTaster
