#pragma once

// The drawing surface of a GridView: the table the user clicks, types into and scrolls. A view
// with columns fixed at the left has two: the main table and, laid over its left edge, a
// second one showing only the fixed columns; both share the model and the selection.

#include <QBasicTimer>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

class GridDelegate;
class GridModel;
class GridView;

class GridTable : public QTableView {
    Q_OBJECT
public:
    GridTable(GridView* grid, GridModel* model, GridDelegate* delegate, bool fixedPart,
              QWidget* parent);

    using QTableView::edit;

    GridView* grid() const { return m_grid; }
    void setPartner(GridTable* partner) { m_partner = partner; }
    void moveToNextCell(bool forward = true);
    // Writes an open editor of this part and closes it, as Enter would (without moving on).
    void commitAndClose(QWidget* editor) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // Writes an open editor of this part and, unless its value is refused, moves the current
    // cell one row up or down in the same column.
    void endEditAndStepRow(QWidget* editor, bool down);

protected:
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void paintGroupRows(QPainter& painter) const;
    void paintCurrentCell(QPainter& painter) const;
    void paintEmptyText(QPainter& painter) const;
    bool onExpander(const QModelIndex& index, const QPoint& pos) const;
    void toggleGroup(int viewRow);
    bool keepRefusedEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void endEditInGrid(QWidget* editor, QAbstractItemDelegate::EndEditHint hint);
    void keepKeyboard();
    bool typesIntoCellWithoutInput(const QKeyEvent* event) const;
    bool editAfterClick(const QModelIndex& index, QEvent* event);
    void dropEditAfterClick();

    GridView* m_grid;
    GridModel* m_model;
    GridDelegate* m_delegate;
    bool m_fixedPart;
    GridTable* m_partner = nullptr;
    bool m_reporting = false;
    QPointer<QWidget> m_closed; // the editor whose edit has ended
    // A click on a cell of the selected row opens its editor once the double-click time has
    // passed; a key typed before that opens it at once, with the key.
    QBasicTimer m_clickEdit;
    QPersistentModelIndex m_clickedCell;
    EditTrigger m_lastTrigger = NoEditTriggers;
};
