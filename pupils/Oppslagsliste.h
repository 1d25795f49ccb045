#pragma once

// What the pick lists share: a grid the user can only scroll and choose from, the hint number
// of the tips panel on every control, and the window they open over.

#include <QPointer>

#include <functional>

class GridView;
class QLineEdit;
class QWidget;

// Read-only, whole rows, no grid lines; no sorting, filtering, grouping or moving of columns
// by the user.
void SettOppslagsliste(GridView* liste);
// Gives the form and each of its controls the hint number `tips`.
void SettTips(QWidget* skjema, int tips);
// The window a pick list opens over: the window that is up now (the active modal window, else
// the active one; Dialogs::ownerWindow), else the main window. A list that belonged to the main
// window would open under a window that stays on top, such as the pupil card.
QWidget* OppslagEier();
// A kept pick list goes with the window that is up now, unless it is shown already.
void TilOppslagEier(QWidget& liste);
// A kept pick list: made on first use, and given to the window that is up now at every use.
template <typename Liste> Liste& Oppslagsskjema(QPointer<Liste>& liste) {
    if (liste)
        TilOppslagEier(*liste);
    else
        liste = new Liste(OppslagEier());
    return *liste;
}
// Enter (or the keypad's Enter) in the search edit runs `sok` and goes no further: the
// dialog's default button is not pressed.
void SokVedEnter(QLineEdit* felt, std::function<void()> sok);
