#pragma once

// What the pick lists share: a grid the user can only scroll and choose from, the hint number
// of the tips panel on every control, and the window they are centred on.

class GridView;
class QWidget;

// Read-only, whole rows, no grid lines; no sorting, filtering, grouping or moving of columns
// by the user.
void SettOppslagsliste(GridView* liste);
// Gives the form and each of its controls the hint number `tips`.
void SettTips(QWidget* skjema, int tips);
// The window pick lists are centred on: the main window when there is one.
QWidget* OppslagEier();
