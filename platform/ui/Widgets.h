#pragma once

// Small makers for the set-up forms repeat. Controls are made without a caption: the form's
// CaptionTable gives it in SettSprak, keyed by the name given here.

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

template <typename T> T* navngi(T* kontroll, const char* navn) {
    kontroll->setObjectName(QString::fromUtf8(navn));
    return kontroll;
}

QPushButton* lagKnapp(QWidget* eier, const char* navn);
QLabel* lagEtikett(QWidget* eier, const char* navn);
// A read-only line that shows a value the user may select and copy.
QLineEdit* lagVisningsfelt(QWidget* eier, const char* navn);

// The dialog's button row: the buttons at the right, in the order given.
QHBoxLayout* knapperTilHoyre(std::initializer_list<QWidget*> knapper);
