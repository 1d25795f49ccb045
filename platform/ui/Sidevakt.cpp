#include "platform/ui/Sidevakt.h"

#include "platform/data/DataWidgets.h"
#include "platform/data/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

namespace Sidevakt {

namespace {

// The page the tab bar's current tab shows: a tab widget's current page, or nothing for a bar
// of its own (its pages are the form's business).
QWidget* sidenTil(const QTabBar* fane) {
    auto* eier = qobject_cast<QTabWidget*>(fane->parentWidget());
    return eier && eier->tabBar() == fane ? eier->currentWidget() : nullptr;
}

// Whether the key would move the tab bar to another tab.
bool flytterFane(const QKeyEvent* tast) {
    switch (tast->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

// Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgUp/PgDn in a tab widget's page: the tab widget's own keys.
QTabWidget* fanerForTast(QObject* mottaker, const QKeyEvent* tast) {
    if (!(tast->modifiers() & Qt::ControlModifier))
        return nullptr;
    const int k = tast->key();
    if (k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_PageUp && k != Qt::Key_PageDown)
        return nullptr;
    for (auto* w = qobject_cast<QWidget*>(mottaker); w; w = w->parentWidget())
        if (auto* faner = qobject_cast<QTabWidget*>(w))
            return faner;
    return nullptr;
}

class Vakt : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* mottaker, QEvent* hendelse) override {
        const QEvent::Type type = hendelse->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::KeyPress)
            return false;
        if (type == QEvent::KeyPress) {
            const auto* tast = static_cast<QKeyEvent*>(hendelse);
            if (QTabWidget* faner = fanerForTast(mottaker, tast))
                return !kanForlates(faner->currentWidget());
        }
        auto* fane = qobject_cast<QTabBar*>(mottaker);
        if (!fane)
            return false;
        if (type == QEvent::KeyPress) {
            if (!flytterFane(static_cast<QKeyEvent*>(hendelse)))
                return false;
        } else {
            const auto* mus = static_cast<QMouseEvent*>(hendelse);
            const int til = fane->tabAt(mus->position().toPoint());
            if (mus->button() != Qt::LeftButton || til < 0 || til == fane->currentIndex())
                return false;
        }
        return !kanForlates(sidenTil(fane));
    }
};

// Ends the open cell editors of the page's grids; false when one keeps a refused value.
bool cellerKanForlates(QWidget* side) {
    for (GridView* g : side->findChildren<GridView*>()) {
        if (!g->isVisible() || !g->isEditing())
            continue;
        g->commitEditor();
        if (g->isEditing())
            return false;
    }
    return true;
}

// The field with the keyboard is left as a click elsewhere leaves it; a field that holds a
// refused text keeps the user, its refusal told again.
bool feltKanForlates(QWidget* side) {
    QWidget* fokus = QApplication::focusWidget();
    if (fokus && side->isAncestorOf(fokus))
        if (auto* lenke = fokus->findChild<DataLink*>(QString(), Qt::FindDirectChildrenOnly))
            if (!lenke->leave())
                return false;
    for (DataLink* lenke : side->findChildren<DataLink*>()) {
        Dataset* ds = lenke->dataset();
        auto* felt = qobject_cast<QWidget*>(lenke->parent());
        if (!ds || !felt || !felt->isVisible() || !ds->isRefused(lenke->fieldName()))
            continue;
        try {
            ds->post(); // refused again: says which value
        } catch (const DbError& e) {
            DataWidgets::reportError(e.message());
        }
        felt->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

} // namespace

void vakt() {
    static QPointer<Vakt> vakten;
    if (vakten || !qApp)
        return;
    vakten = new Vakt(qApp);
    qApp->installEventFilter(vakten);
}

bool kanForlates(QWidget* side) {
    if (!side)
        return true;
    return cellerKanForlates(side) && feltKanForlates(side);
}

} // namespace Sidevakt
