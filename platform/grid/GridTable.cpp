#include "platform/grid/GridTable.h"

#include "platform/grid/GridDelegate.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/GridView.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <utility>

namespace {
constexpr int kGroupIndent = 16;
}

GridTable::GridTable(GridView* grid, GridModel* model, GridDelegate* delegate, bool fixedPart,
                     QWidget* parent)
    : QTableView(parent), m_grid(grid), m_model(model), m_delegate(delegate),
      m_fixedPart(fixedPart) {
    setObjectName(fixedPart ? QStringLiteral("gridFaste") : QStringLiteral("gridTabell"));
    setItemDelegate(delegate);
    setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed | SelectedClicked);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    // Tab reaches keyPressEvent, which keeps it in a grid that takes input (GridView::
    // keepsTabAndEnter) and lets it go on to the next control in any other.
    setTabKeyNavigation(true);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
}

// ---- Editing ------------------------------------------------------------------------------

void GridTable::commitData(QWidget* editor) {
    // Both parts hear the shared delegate; only the one whose cell the editor sits in takes
    // its value, and only while the editor is open there: an editor this part has closed
    // (its value taken) may still report losing the focus. The view would only warn that the
    // editor is not its own.
    if (!m_reporting && editor && editor != m_closed && viewport()->isAncestorOf(editor))
        QTableView::commitData(editor);
}

void GridTable::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Only the part that holds the open editor ends its edit, and only once: both parts hear
    // the shared delegate, and one key can ask twice (Enter reaches both an editable combo and
    // the line inside it). Each asking moved the grid on, so Enter skipped a cell.
    if (!editor || editor != m_delegate->openEditor() || editor == m_closed ||
        !viewport()->isAncestorOf(editor))
        return;
    if (m_reporting || keepRefusedEditor(editor, hint))
        return;
    m_closed = editor;
    const bool tabbing = hint == QAbstractItemDelegate::EditNextItem ||
                         hint == QAbstractItemDelegate::EditPreviousItem;
    if (tabbing && !m_grid->keepsTabAndEnter()) {
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
        return;
    }
    if (m_grid->keepsTabAndEnter()) {
        endEditInGrid(editor, hint);
        return;
    }
    QTableView::closeEditor(editor, hint);
}

// In a grid that keeps Tab and Enter, both end the edit and move one cell (Shift+Tab one back),
// without opening the next cell's editor: the next key typed there starts its edit. They do so
// themselves, also where the save has rebuilt the rows under the editor (the view no longer
// knows it and would not move). The keyboard stays in the grid.
void GridTable::endEditInGrid(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool moving = hint == QAbstractItemDelegate::SubmitModelCache ||
                        hint == QAbstractItemDelegate::EditNextItem ||
                        hint == QAbstractItemDelegate::EditPreviousItem;
    if (!moving) { // Esc, or the user went elsewhere: the focus goes where he sent it
        QTableView::closeEditor(editor, hint);
        return;
    }
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    moveToNextCell(hint != QAbstractItemDelegate::EditPreviousItem);
    keepKeyboard();
}

// A save that rebuilds the rows releases the editor that had the keyboard, and the focus would
// go nowhere (or on to the next control of the window): it comes back to the grid. Another
// window the save opened (a message) keeps it.
void GridTable::keepKeyboard() {
    QWidget* focus = QApplication::focusWidget();
    const bool lost = !focus || (focus->window() == window() && !m_grid->isAncestorOf(focus));
    if (lost && isVisible())
        setFocus(Qt::OtherFocusReason);
}

// A value the dataset refused leaves the editor open with the text the user typed, so that it
// can be corrected or given up with Escape.
bool GridTable::keepRefusedEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    const bool failed = m_delegate->takeCommitFailed();
    const bool toldAlready = m_delegate->takeRefusedAgain();
    if (!failed || hint == QAbstractItemDelegate::RevertModelCache)
        return false;
    if (!toldAlready) {
        // The message may take the focus away, which would commit the same value again.
        const QScopedValueRollback<bool> quiet(m_reporting, true);
        m_grid->reportEditError(m_model->lastError());
    }
    if (editor) {
        editor->setFocus();
        if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->lineEdit())
            combo->lineEdit()->selectAll();
        else if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->selectAll();
    }
    return true;
}

bool GridTable::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!index.isValid() || m_model->isGroupRow(index.row()) ||
        !m_grid->isFocusableColumn(index.column()))
        return false;
    const bool fixedColumn = index.column() < m_grid->fixedColumnCount();
    if (m_partner && fixedColumn != m_fixedPart) {
        // The cell lies under (or beside) the other part; its editor belongs there.
        m_partner->setFocus();
        return m_partner->edit(index, trigger, event);
    }
    const EditTrigger last = std::exchange(m_lastTrigger, trigger);
    if (trigger == SelectedClicked)
        return last != DoubleClicked && editAfterClick(index, event);
    if (trigger != NoEditTriggers)
        dropEditAfterClick();
    return QTableView::edit(index, trigger, event);
}

// A click on a cell of the selected row. The view would wait out the double-click time before
// it opens the editor, and refuse every key typed meanwhile: the first letters of a word typed
// at once were lost, and the late editor took the cell's stored text. Here the wait is ours:
// a key typed during it opens the editor with that key (and ends the wait), a double-click
// opens it as always, and only a click left alone opens it when the time has passed.
bool GridTable::editAfterClick(const QModelIndex& index, QEvent* event) {
    // The release still goes to the delegate first (a tick box takes the click itself).
    if (QTableView::edit(index, NoEditTriggers, event))
        return true;
    if (state() == EditingState || !(editTriggers() & SelectedClicked) ||
        !(index.flags() & Qt::ItemIsEditable))
        return false;
    m_clickedCell = index;
    m_clickEdit.start(QApplication::doubleClickInterval(), this);
    return true;
}

void GridTable::dropEditAfterClick() {
    m_clickEdit.stop();
    m_clickedCell = QPersistentModelIndex();
    if (m_partner && m_partner->m_clickEdit.isActive())
        m_partner->dropEditAfterClick();
}

void GridTable::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_clickEdit.timerId()) {
        QTableView::timerEvent(event);
        return;
    }
    const QModelIndex cell = m_clickedCell;
    dropEditAfterClick();
    // Only where the click left the user: the same cell, the keyboard still here.
    if (cell.isValid() && cell == currentIndex() && hasFocus() && state() != EditingState)
        QTableView::edit(cell, EditKeyPressed, nullptr);
}

void GridTable::focusOutEvent(QFocusEvent* event) {
    dropEditAfterClick();
    QTableView::focusOutEvent(event);
}

// ---- Moving -------------------------------------------------------------------------------

QModelIndex GridTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return QTableView::moveCursor(action, modifiers);
    switch (action) {
    case MoveNext:
    case MovePrevious:
        return m_grid->nextInputCell(current, action == MoveNext);
    case MoveRight:
    case MoveLeft: {
        const QModelIndex next = m_grid->nextCell(current, action == MoveRight, false);
        return next.isValid() ? next : current;
    }
    default:
        return QTableView::moveCursor(action, modifiers);
    }
}

void GridTable::moveToNextCell(bool forward) {
    const QModelIndex next = m_grid->nextInputCell(currentIndex(), forward);
    if (next.isValid())
        selectionModel()->setCurrentIndex(next, m_grid->isMultiSelect()
                                                    ? QItemSelectionModel::NoUpdate
                                                    : QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
}

void GridTable::endEditAndStepRow(QWidget* editor, bool down) {
    const QModelIndex from = currentIndex();
    const int row = m_model->datasetRow(from.row());
    const int column = from.column();
    commitAndClose(editor);
    if (m_closed != editor) // refused: the user stays with what he typed
        return;
    // The save may have rebuilt the rows: the row is found again by its place in the set.
    int viewRow = m_model->viewRow(row);
    do
        viewRow += down ? 1 : -1;
    while (viewRow >= 0 && viewRow < m_model->rowCount() && m_model->isGroupRow(viewRow));
    if (viewRow >= 0 && viewRow < m_model->rowCount())
        selectionModel()->setCurrentIndex(m_model->index(viewRow, column),
                                          m_grid->isMultiSelect()
                                              ? QItemSelectionModel::NoUpdate
                                              : QItemSelectionModel::ClearAndSelect |
                                                    QItemSelectionModel::Rows);
    keepKeyboard();
}

void GridTable::scrollTo(const QModelIndex& index, ScrollHint hint) {
    const int fixedWidth = m_partner && !m_fixedPart ? m_partner->width() : 0;
    const int horizontal = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    // Only the main table scrolls sideways, and never for a fixed column.
    if (m_fixedPart || index.column() < m_grid->fixedColumnCount()) {
        horizontalScrollBar()->setValue(horizontal);
        return;
    }
    const int covered = fixedWidth - visualRect(index).left();
    if (fixedWidth > 0 && covered > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - covered);
}

// ---- Keys and mouse -----------------------------------------------------------------------

void GridTable::keyPressEvent(QKeyEvent* event) {
    // A key after a click is the user's next step: the click's late editor would replace it.
    dropEditAfterClick();
    if (m_grid->keyHook() && m_grid->keyHook()(event)) {
        event->accept();
        return;
    }
    const QModelIndex current = currentIndex();
    if (current.isValid() && m_model->isGroupRow(current.row())) {
        const int key = event->key();
        if (key == Qt::Key_Left || key == Qt::Key_Minus || key == Qt::Key_Right ||
            key == Qt::Key_Plus) {
            m_model->setGroupExpanded(current.row(), key == Qt::Key_Right || key == Qt::Key_Plus);
            event->accept();
            return;
        }
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool tab = event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
    if ((enter || tab) && state() != EditingState) {
        if (!m_grid->keepsTabAndEnter()) {
            // A list that only shows rows: Tab goes on to the next control, Enter to the window.
            event->ignore();
            return;
        }
        if (tab) {
            // From the last cell (or back from the first) the focus stays in the grid.
            const bool forward = event->key() == Qt::Key_Tab;
            if (!m_grid->nextInputCell(currentIndex(), forward).isValid()) {
                event->accept();
                return;
            }
        } else {
            moveToNextCell();
            event->accept();
            return;
        }
    }
    if (state() != EditingState && typesIntoCellWithoutInput(event)) {
        m_grid->refuseTypedKey();
        event->accept();
        return;
    }
    const bool editing = state() == EditingState;
    QTableView::keyPressEvent(event);
    // The view lets a key that opened an editor go on to the parent; the fixed part's parent is
    // the main part, which would take the same key as the start of an edit of its own, pull the
    // focus from the editor just opened and store what it held so far.
    if (m_fixedPart && !editing && state() == EditingState)
        event->accept();
}

// A letter, digit or blank typed on a cell that takes none, in a grid the user types into: it
// would start no edit and vanish (or jump to a row that starts with it).
bool GridTable::typesIntoCellWithoutInput(const QKeyEvent* event) const {
    const QString text = event->text();
    if (text.isEmpty() || !text.front().isPrint() ||
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const QModelIndex current = currentIndex();
    return current.isValid() && !m_model->isGroupRow(current.row()) && m_grid->keepsTabAndEnter() &&
           !m_grid->takesInput(current);
}

bool GridTable::onExpander(const QModelIndex& index, const QPoint& pos) const {
    if (!index.isValid() || !m_model->isGroupRow(index.row()))
        return false;
    const int level = m_model->groupOf(index.row()).level;
    return pos.x() < (level + 1) * kGroupIndent + 4;
}

void GridTable::toggleGroup(int viewRow) {
    m_model->setGroupExpanded(viewRow, !m_model->groupOf(viewRow).expanded);
}

void GridTable::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex at = indexAt(pos);
    if (onExpander(at, pos)) {
        toggleGroup(at.row());
        event->accept();
        return;
    }
    dropEditAfterClick();
    const int previousColumn = currentIndex().column();
    QTableView::mousePressEvent(event);
    if (!at.isValid() || m_model->isGroupRow(at.row()) || m_grid->isFocusableColumn(at.column()))
        return;
    // A column that takes no focus leaves the focused cell in the column it was in.
    const QModelIndex keep = m_grid->isFocusableColumn(previousColumn)
                                 ? m_model->index(at.row(), previousColumn)
                                 : m_grid->firstCell(at.row());
    if (keep.isValid())
        selectionModel()->setCurrentIndex(keep, QItemSelectionModel::NoUpdate);
}

void GridTable::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && m_model->isGroupRow(at.row())) {
        toggleGroup(at.row());
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

void GridTable::contextMenuEvent(QContextMenuEvent* event) {
    if (QMenu* menu = m_grid->popupMenu()) {
        menu->popup(event->globalPos());
        event->accept();
        return;
    }
    QTableView::contextMenuEvent(event);
}

// ---- Painting -----------------------------------------------------------------------------

void GridTable::paintEvent(QPaintEvent* event) {
    QTableView::paintEvent(event);
    QPainter painter(viewport());
    paintGroupRows(painter);
    paintCurrentCell(painter);
    if (!m_fixedPart)
        paintEmptyText(painter);
}

// The cell the keys act on is framed, whatever the selection shows (rows selected by the
// mouse, or none): a teacher typing down a row sees where the next grade goes.
void GridTable::paintCurrentCell(QPainter& painter) const {
    const QModelIndex current = currentIndex();
    if (!current.isValid() || m_model->isGroupRow(current.row()) ||
        (m_partner && (current.column() < m_grid->fixedColumnCount()) != m_fixedPart))
        return;
    const QRect cell = visualRect(current);
    if (cell.isEmpty())
        return;
    // Over a selected row in the selection's text colour, elsewhere in the selection colour.
    const bool selected = selectionModel() && selectionModel()->isSelected(current);
    QPen pen(palette().color(selected ? QPalette::HighlightedText : QPalette::Highlight));
    pen.setWidth(2);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(cell.adjusted(1, 1, -1, -1));
}

// Group rows are drawn across the whole width, over the empty cells the model gives them.
void GridTable::paintGroupRows(QPainter& painter) const {
    const int first = rowAt(0);
    if (first < 0)
        return;
    int last = rowAt(viewport()->height() - 1);
    if (last < 0)
        last = m_model->rowCount() - 1;
    const int current = currentIndex().row();
    for (int row = first; row <= last; ++row) {
        if (!m_model->isGroupRow(row))
            continue;
        const GridModel::Group& group = m_model->groupOf(row);
        const QRect line(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
        const bool focused = row == current;
        painter.fillRect(line, focused ? palette().highlight() : palette().button());
        painter.setPen(focused ? palette().highlightedText().color()
                               : palette().buttonText().color());
        const int indent = group.level * kGroupIndent;
        painter.drawText(QRect(indent + 4, line.top(), kGroupIndent, line.height()),
                         Qt::AlignCenter,
                         group.expanded ? QStringLiteral("−") : QStringLiteral("+"));
        painter.drawText(line.adjusted(indent + kGroupIndent + 6, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, m_model->groupText(group));
    }
}

void GridTable::paintEmptyText(QPainter& painter) const {
    const QString& text = m_grid->emptyText();
    if (text.isEmpty() || m_model->rowCount() > 0)
        return;
    const QPoint at = m_grid->emptyTextPosition();
    painter.setPen(palette().placeholderText().color());
    if (at.x() >= 0)
        painter.drawText(at + QPoint(0, fontMetrics().ascent()), text);
    else
        painter.drawText(viewport()->rect().adjusted(4, 8, -4, 0),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text);
}

void GridTable::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    if (!m_fixedPart)
        m_grid->layoutFixedPart();
}

// The room the columns may take is the viewport's: it changes with the window and when a
// scroll bar comes or goes.
bool GridTable::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize && !m_fixedPart)
        m_grid->fitColumnsSoon();
    return QTableView::viewportEvent(event);
}

void GridTable::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    if (!m_fixedPart)
        m_grid->fitColumnsSoon();
}
