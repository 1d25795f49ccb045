#pragma once

// What the pick lists share: a grid the user can only scroll and choose from, the hint number
// of the tips panel on every control, and the window they are centred on.

#include <functional>

class GridView;
class QLineEdit;
class QWidget;

// Read-only, whole rows, no grid lines; no sorting, filtering, grouping or moving of columns
// by the user.
void SettOppslagsliste(GridView* liste);
// Gives the form and each of its controls the hint number `tips`.
void SettTips(QWidget* skjema, int tips);
// The window pick lists are centred on: the main window when there is one.
QWidget* OppslagEier();
// Enter (or the keypad's Enter) in the search edit runs `sok` and goes no further: the
// dialog's default button is not pressed.
void SokVedEnter(QLineEdit* felt, std::function<void()> sok);
