/*
 * Builds a panel's tab order afresh from the window's focus chain on each call, so nothing is
 * cached and a field hidden or disabled since the last move is simply left out of the next one.
 */
#include "platform/ui/Feltnavigering.h"

#include <QKeyEvent>
#include <QWidget>

namespace Feltnavigering {

namespace {

bool kanFaFokus(const QWidget* w) {
    return (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(w->window());
}

} // namespace

QList<QWidget*> Tabrekke(const QWidget* panel) {
    QList<QWidget*> rekke;
    if (!panel)
        return rekke;
    // The focus chain is one ring over the whole window; walk it once.
    QWidget* start = const_cast<QWidget*>(panel);
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain())
        if (w->parentWidget() == panel && kanFaFokus(w) && !rekke.contains(w))
            rekke << w;
    return rekke;
}

int Tabplass(const QWidget* felt) {
    return felt ? int(Tabrekke(felt->parentWidget()).indexOf(const_cast<QWidget*>(felt))) : -1;
}

bool Flytt(QWidget* felt, int steg) {
    if (!felt)
        return false;
    const QList<QWidget*> rekke = Tabrekke(felt->parentWidget());
    const qsizetype plass = rekke.indexOf(felt);
    const qsizetype mal = plass + steg;
    // In a panel of three, a step of 1 from place 2 gives 3, which equals the size, so nothing
    // moves.
    if (plass < 0 || mal < 0 || mal >= rekke.size())
        return false;
    rekke[mal]->setFocus(steg > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool Piltast(QWidget* felt, const QKeyEvent* e) {
    // The keypad's Enter carries KeypadModifier, so that bit is masked out; Shift+Down still stops
    // here.
    if (e->modifiers() & ~Qt::KeypadModifier)
        return false;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        return Flytt(felt, 1);
    case Qt::Key_Up:
        return Flytt(felt, -1);
    default:
        return false;
    }
}

} // namespace Feltnavigering
