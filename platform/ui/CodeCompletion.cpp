#include "platform/ui/CodeCompletion.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <utility>

namespace CodeCompletion {

namespace {

// Watches the keys that reach the combo (an editable combo hands them to its line edit) and
// the line edit itself (keys sent to it directly), and completes after a typed character.
class Completer : public QObject {
public:
    Completer(QComboBox* combo, IsCode isCode)
        : QObject(combo), m_combo(combo), m_isCode(std::move(isCode)) {
        setObjectName(QStringLiteral("codeCompletion"));
        combo->setCompleter(nullptr);
        combo->installEventFilter(this);
        combo->lineEdit()->installEventFilter(this);
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, &Completer::complete);
    }

    void setIsCode(IsCode isCode) { m_isCode = std::move(isCode); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            const Qt::KeyboardModifiers other =
                key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
            // Only a character typed completes; Backspace and Delete take away what was offered.
            m_typed = !text.isEmpty() && text.at(0).isPrint() && !other;
        }
        return false;
    }

private:
    void complete(const QString& text) {
        if (!std::exchange(m_typed, false))
            return;
        QLineEdit* line = m_combo->lineEdit();
        if (!line || text.isEmpty() || line->cursorPosition() != text.size())
            return;
        if (m_isCode ? m_isCode(text) : itemIsCode(m_combo, text))
            return; // an exact code is kept as typed
        for (int i = 0; i < m_combo->count(); ++i) {
            const QString item = m_combo->itemText(i);
            if (item.size() > text.size() && item.startsWith(text, Qt::CaseInsensitive)) {
                line->setText(item);
                line->setSelection(int(item.size()), -int(item.size() - text.size()));
                return;
            }
        }
    }

    QComboBox* m_combo;
    IsCode m_isCode;
    bool m_typed = false;
};

} // namespace

void install(QComboBox* combo, IsCode isCode) {
    if (!combo || !combo->lineEdit())
        return;
    // Made only here, so the name tells the kind.
    if (auto* there = combo->findChild<QObject*>(QStringLiteral("codeCompletion"),
                                                 Qt::FindDirectChildrenOnly)) {
        static_cast<Completer*>(there)->setIsCode(std::move(isCode));
        return;
    }
    new Completer(combo, std::move(isCode));
}

QString codeOf(const QString& itemText) {
    QString code = itemText;
    if (const qsizetype colon = code.indexOf(u':'); colon >= 0)
        code.truncate(colon);
    if (const qsizetype stop = code.indexOf(u'.'); stop >= 0)
        code.truncate(stop);
    return code;
}

bool itemIsCode(const QComboBox* combo, const QString& typed) {
    const auto same = [&typed](const QString& other) {
        return !other.isEmpty() && other.compare(typed, Qt::CaseInsensitive) == 0;
    };
    for (int i = 0; i < combo->count(); ++i) {
        const QString item = combo->itemText(i);
        if (same(item) || same(codeOf(item)) || same(combo->itemData(i).toString()))
            return true;
    }
    return false;
}

} // namespace CodeCompletion
