#pragma once

// A field for a whole number within a range, kept as typed: a text that is no whole number
// ("2,5", "1.5", "1 000", "abc") or lies outside the range stays in the field, for its reader to
// refuse with a message, where a keystroke filter would have kept its digits ("25") without a
// word.

#include <QLineEdit>

#include <optional>

class WholeNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    WholeNumberEdit(int minimum, int maximum, QWidget* parent = nullptr);
    // The number typed, or nothing when the text is no whole number within the range.
    std::optional<int> number() const;
    void setNumber(int number);

private:
    int m_minimum;
    int m_maximum;
};
