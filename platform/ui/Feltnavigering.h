#pragma once

// Moving the focus between the fields of one panel from the keyboard. A field's place in the
// tab order of its panel is its index among the panel's own focusable children, in focus-chain
// order (the order the fields were made in unless setTabOrder changed it).

#include <QList>

class QKeyEvent;
class QWidget;

namespace Feltnavigering {

// The focusable, enabled and shown direct children of `panel`, in tab order.
QList<QWidget*> Tabrekke(const QWidget* panel);
// The field's place in its panel's tab order; -1 when it has none.
int Tabplass(const QWidget* felt);
// Focuses the field `steg` places after (or, negative, before) `felt` in its own panel; false
// when there is none there (the move never wraps nor leaves the panel).
bool Flytt(QWidget* felt, int steg);
// The keys of a single-line field: Enter and Down to the next field of its panel, Up to the
// previous one (the keypad's keys too; with any other modifier nothing moves). True when the
// focus moved, so that the key is used.
bool Piltast(QWidget* felt, const QKeyEvent* e);

} // namespace Feltnavigering
