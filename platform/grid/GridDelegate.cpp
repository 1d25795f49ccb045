#include "platform/grid/GridDelegate.h"

#include "platform/grid/GridModel.h"
#include "platform/ui/CodeCompletion.h"
#include "platform/ui/Feltbredde.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

// The value an editor started with; a commit of the same value is skipped.
constexpr const char* kInitial = "gridInitial";
// The last value the model refused from an editor. Enter is seen by the editor and by the line
// inside an editable combo, and both ask for a commit: the same refusal is told once.
constexpr const char* kRefused = "gridRefused";

QIcon ellipsisIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("…"));
    return QIcon(pixmap);
}

void showMenuOn(QWidget* editor, QMenu* menu) {
    if (!menu)
        return;
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(editor, &QWidget::customContextMenuRequested, editor,
                     [editor, menu](const QPoint& pos) { menu->popup(editor->mapToGlobal(pos)); });
}

} // namespace

GridDelegate::GridDelegate(GridModel* model, QObject* parent)
    : QStyledItemDelegate(parent), m_model(model) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const {
    QWidget* editor = nullptr;
    switch (m_model->editorOf(index.column())) {
    case GridEditor::Check:
        return nullptr; // ticked in the cell itself
    case GridEditor::Combo:
        editor = comboEditor(parent, index);
        break;
    case GridEditor::Memo: {
        auto* memo = new QPlainTextEdit(parent);
        memo->setTabChangesFocus(true);
        editor = memo;
        break;
    }
    default:
        editor = lineEditor(parent, index);
        break;
    }
    editor->setObjectName(QStringLiteral("gridEditor"));
    showMenuOn(editor, m_menu);
    m_open = editor;
    if (m_initHook)
        m_initHook(editor, m_model->datasetRow(index.row()), m_model->column(index.column()).field);
    return editor;
}

QWidget* GridDelegate::lineEditor(QWidget* parent, const QModelIndex& index) const {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    const int column = index.column();
    const int maxLength = m_model->maxLengthOf(column);
    switch (m_model->editorOf(column)) {
    case GridEditor::Integer:
        // Whatever is typed stays as typed: the field refuses what is no whole number ("2,5"),
        // where a filter would have kept its digits ("25") without a word.
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        break;
    case GridEditor::Date:
        edit->setMaxLength(10);
        break;
    case GridEditor::Password:
        edit->setEchoMode(QLineEdit::Password);
        break;
    case GridEditor::Button: {
        QAction* button = edit->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
        button->setObjectName(QStringLiteral("gridEditorButton"));
        const QPersistentModelIndex at(index);
        connect(button, &QAction::triggered, this, [this, at] {
            if (at.isValid())
                emit const_cast<GridDelegate*>(this)->buttonClicked(at);
        });
        break;
    }
    default:
        break;
    }
    if (m_model->editorOf(column) != GridEditor::Date &&
        m_model->editorOf(column) != GridEditor::Integer)
        Feltbredde::begrensTasting(edit, maxLength);
    return edit;
}

QWidget* GridDelegate::comboEditor(QWidget* parent, const QModelIndex& index) const {
    auto* combo = new QComboBox(parent);
    for (const GridChoice& choice : m_model->choicesOf(index.column()))
        combo->addItem(choice.text, choice.value);
    if (m_model->column(index.column()).freeText) {
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        Feltbredde::begrensTasting(combo->lineEdit(), m_model->maxLengthOf(index.column()));
        // Keys typed go to the line inside; the key hook must see them first.
        combo->lineEdit()->installEventFilter(const_cast<GridDelegate*>(this));
        // Typing offers the first item that starts with the text, never over an exact code.
        CodeCompletion::install(combo);
    }
    return combo;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const int row = m_model->datasetRow(index.row());
    const QVariant value = m_model->value(row, index.column());
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo && combo->isEditable()) {
        const QString text = m_model->displayText(row, index.column());
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
        // As in a line edit: the first key typed replaces what the cell held.
        combo->lineEdit()->selectAll();
        editor->setProperty(kInitial, text);
        return;
    }
    if (combo) {
        int found = -1;
        for (int i = 0; i < combo->count() && found < 0 && !value.isNull(); ++i)
            if (combo->itemData(i).toString().compare(value.toString(), Qt::CaseInsensitive) == 0)
                found = i;
        combo->setCurrentIndex(found);
        editor->setProperty(kInitial, found >= 0 ? combo->itemData(found) : QVariant());
        return;
    }
    const bool masked = m_model->editorOf(index.column()) == GridEditor::Password;
    const QString text = masked ? value.toString() : m_model->displayText(row, index.column());
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        memo->setPlainText(text);
        memo->selectAll(); // the first key typed replaces the text, as in the other editors
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(text);
    editor->setProperty(kInitial, text);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    QVariant value;
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo && combo->isEditable()) {
        const QString text = combo->currentText();
        if (text == editor->property(kInitial).toString())
            return;
        value = text;
    } else if (combo) {
        value = combo->currentIndex() >= 0 ? combo->currentData() : QVariant();
        const QVariant initial = editor->property(kInitial);
        if (value.isNull() == initial.isNull() && value.toString() == initial.toString())
            return;
    } else {
        QString text;
        if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
            text = memo->toPlainText();
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            text = edit->text();
        if (text == editor->property(kInitial).toString())
            return;
        value = text;
    }
    const QVariant refused = editor->property(kRefused);
    if (refused.isValid() && refused.toString() == value.toString()) {
        m_commitFailed = m_refusedAgain = true;
        return;
    }
    commit(model, index, value);
    if (m_commitFailed)
        editor->setProperty(kRefused, value.toString());
}

void GridDelegate::commit(QAbstractItemModel* model, const QModelIndex& index,
                          const QVariant& value) const {
    m_committing = true;
    m_commitFailed = !model->setData(index, value, Qt::EditRole);
    m_committing = false;
}

bool GridDelegate::takeCommitFailed() {
    const bool failed = m_commitFailed;
    m_commitFailed = false;
    return failed;
}

bool GridDelegate::takeRefusedAgain() {
    const bool again = m_refusedAgain;
    m_refusedAgain = false;
    return again;
}

// Enter ends a remark as it ends every other cell, and the grid moves on; Shift+Enter or
// Ctrl+Enter breaks the line inside it. Tab and the rest are the delegate's as elsewhere.
bool GridDelegate::memoKey(QPlainTextEdit* memo, QKeyEvent* key) {
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return QStyledItemDelegate::eventFilter(memo, key);
    if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        memo->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    emit commitData(memo);
    emit closeEditor(memo, QAbstractItemDelegate::SubmitModelCache);
    return true;
}

// Up and Down mean nothing inside one line of text: they end its edit and move a row, as in
// the grade book. A list keeps them for its items and a remark for its lines.
bool GridDelegate::lineStepsRow(QObject* editor, const QKeyEvent* key) {
    return (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
           !(key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) &&
           qobject_cast<QLineEdit*>(editor);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress && m_keyHook) {
        if (m_keyHook(static_cast<QKeyEvent*>(event)))
            return true;
    }
    if (object->objectName() != u"gridEditor") {
        // The line inside an editable combo: the keys that end an edit end the combo's.
        auto* combo = qobject_cast<QComboBox*>(object->parent());
        if (combo && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
                key == Qt::Key_Backtab || key == Qt::Key_Escape)
                return QStyledItemDelegate::eventFilter(combo, event);
        }
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (auto* memo = qobject_cast<QPlainTextEdit*>(object))
            return memoKey(memo, key);
        if (lineStepsRow(object, key)) {
            emit rowStepRequested(static_cast<QWidget*>(object), key->key() == Qt::Key_Down);
            return true;
        }
        auto* combo = qobject_cast<QComboBox*>(object);
        // Delete on the closed list clears the value, as in the program's other lists.
        if (combo && key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            combo->setCurrentIndex(-1);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
