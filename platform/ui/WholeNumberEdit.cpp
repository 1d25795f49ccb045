/*
 * Accepts any typing and judges the text first when number() is called, with both limits counting
 * as valid.
 */
#include "platform/ui/WholeNumberEdit.h"

#include "platform/text/WholeNumber.h"

WholeNumberEdit::WholeNumberEdit(int minimum, int maximum, QWidget* parent)
    : QLineEdit(parent), m_minimum(minimum), m_maximum(maximum) {
    // Merely a hint to on-screen keyboards; other characters can still be entered.
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

std::optional<int> WholeNumberEdit::number() const {
    const std::optional<int> n = readWholeNumber(text());
    if (!n || *n < m_minimum || *n > m_maximum)
        return std::nullopt;
    return n;
}

void WholeNumberEdit::setNumber(int number) {
    setText(QString::number(number));
}
