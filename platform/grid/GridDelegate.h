#pragma once

// The in-place editors of a GridView, one kind per column (GridEditor). Values go back to the
// model only when they changed, so merely visiting a cell never starts an edit of the row.
// A commit the dataset refuses is remembered, so that the view can keep the editor open.

#include <QMenu>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class GridModel;
class QKeyEvent;
class QMenu;
class QPlainTextEdit;

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using KeyHook = std::function<bool(QKeyEvent*)>;
    // Runs when an editor was made for a cell (dataset row, field), before it gets the value.
    using InitHook = std::function<void(QWidget* editor, int datasetRow, const QString& field)>;

    GridDelegate(GridModel* model, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

    // Whether the last commit was refused; reading clears it.
    bool takeCommitFailed();
    // Whether that refusal was of the value the editor's previous commit had refused already
    // (told then); reading clears it.
    bool takeRefusedAgain();
    // True while an editor's value is being written (its refusal is the view's to report).
    bool isCommitting() const { return m_committing; }
    // Keys pressed in an editor go to the hook first; true swallows the key.
    void setKeyHook(KeyHook hook) { m_keyHook = std::move(hook); }
    void setEditorMenu(QMenu* menu) { m_menu = menu; }
    void setInitHook(InitHook hook) { m_initHook = std::move(hook); }
    // The editor open now, or null.
    QWidget* openEditor() const { return m_open; }

signals:
    void buttonClicked(const QModelIndex& index);
    // Up or Down in a one-line editor: the edit ends and the grid moves a row.
    void rowStepRequested(QWidget* editor, bool down);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QWidget* lineEditor(QWidget* parent, const QModelIndex& index) const;
    QWidget* comboEditor(QWidget* parent, const QModelIndex& index) const;
    bool memoKey(QPlainTextEdit* memo, QKeyEvent* key);
    static bool lineStepsRow(QObject* editor, const QKeyEvent* key);
    void commit(QAbstractItemModel* model, const QModelIndex& index, const QVariant& value) const;

    GridModel* m_model;
    KeyHook m_keyHook;
    InitHook m_initHook;
    QPointer<QMenu> m_menu;
    mutable QPointer<QWidget> m_open;
    mutable bool m_commitFailed = false;
    mutable bool m_refusedAgain = false;
    mutable bool m_committing = false;
};
