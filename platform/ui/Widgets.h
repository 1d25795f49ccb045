#pragma once

// Small makers for the set-up forms repeat. Controls are made without a caption: the form's
// CaptionTable gives it in SettSprak, keyed by the name given here.

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

template <typename T> T* navngi(T* kontroll, const char* navn) {
    kontroll->setObjectName(QString::fromUtf8(navn));
    return kontroll;
}

QPushButton* lagKnapp(QWidget* eier, const char* navn);
QLabel* lagEtikett(QWidget* eier, const char* navn);
// A page's title in bold, as the wizards head their pages.
QLabel* lagTittel(QWidget* eier, const char* navn);
// A read-only text of several lines (a wizard page's explanation).
QPlainTextEdit* lagLesememo(QWidget* eier, const char* navn);
// A read-only line that shows a value the user may select and copy.
QLineEdit* lagVisningsfelt(QWidget* eier, const char* navn);

// The dialog's button row: the buttons at the right, in the order given.
QHBoxLayout* knapperTilHoyre(std::initializer_list<QWidget*> knapper);

// Page Up (key code 33) and Page Down (34) through the pages of `sider` that are shown,
// wrapping around; the page is changed without the change signal. True when another page was
// chosen.
bool blaSider(QTabWidget* sider, int tast);

// Widens each column of `tabell` that is narrower than its header caption needs, so no caption
// is cut; wider columns keep their width.
void kolonnerEtterTitler(QTableView* tabell);
