#pragma once

// The widget makers every form is built with. Controls are made without a caption: the form's
// CaptionTable gives it in SettSprak (through brukTekster), keyed by the name given here, so
// every visible text of a form stands in its one table, in both written forms.

#include "platform/grid/GridTypes.h"
#include "platform/ui/Malform.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

#include <initializer_list>

class CaptionTable;
class Dataset;
class GridView;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QTableView;
class QVBoxLayout;
class QWidget;

template <typename T> T* navngi(T* kontroll, const char* navn) {
    kontroll->setObjectName(QString::fromUtf8(navn));
    return kontroll;
}

// A new control of type T below `eier`, named `navn`.
template <typename T> T* lag(QWidget* eier, const char* navn) {
    return navngi(new T(eier), navn);
}

// With `tipsSomTekst`, the button's tooltip repeats its caption.
QPushButton* lagKnapp(QWidget* eier, const char* navn, bool tipsSomTekst = false);
QLabel* lagEtikett(QWidget* eier, const char* navn);
// A caption strip over a list (the panels with a caption).
QLabel* lagOverskrift(QWidget* eier, const char* navn);
// A page's title in bold, as the wizards head their pages.
QLabel* lagTittel(QWidget* eier, const char* navn);
// A read-only text of several lines (a wizard page's explanation).
QPlainTextEdit* lagLesememo(QWidget* eier, const char* navn);
// A read-only line that shows a value the user may select and copy.
QLineEdit* lagVisningsfelt(QWidget* eier, const char* navn);

// A grid over `data` with the columns `kol` and the help hint `tipsId`. Column captions come
// from the caption table's rows "<grid>.<column>".
GridView* lagTabell(QWidget* eier, const char* navn, Dataset* data, const QVector<GridColumn>& kol,
                    int tipsId);
GridColumn kolonne(const char* felt);
// A column shown but not edited.
GridColumn lesbarKolonne(const char* felt);
// A column shown but not edited, `bredde` pixels wide.
GridColumn lesbarKolonne(const char* felt, int bredde);
// A column the grid keeps but never shows, not even in its column chooser.
GridColumn skjultKolonne(const char* felt);

// A page's column of controls, with a small margin.
QVBoxLayout* lodrett(QWidget* w);
// A row of controls without a margin.
QHBoxLayout* vannrett(QWidget* w);
// The dialog's button row: the buttons at the right, in the order given.
QHBoxLayout* knapperTilHoyre(std::initializer_list<QWidget*> knapper);
// A page's rows of fields, kept at the top of a scroll area named `navn`: where a small window
// gives the page less height than they need, they scroll instead of being squeezed until
// their text is cut.
QScrollArea* rullefelt(QWidget* eier, const char* navn, QWidget* felt);

// Applies a form's caption table below `rot` (for the school type `variant`, if any). Returns
// the names found nowhere, and warns of them: a row whose control was renamed would leave a
// caption in the wrong written form. Every grid below `rot` takes `malform` for its own menus.
QStringList brukTekster(QWidget* rot, const CaptionTable& tabell, Malform malform,
                        QStringView variant = {});

// Page Up (key code 33) and Page Down (34) through the pages of `sider` that are shown,
// wrapping around; the page is changed without the change signal. True when another page was
// chosen.
bool blaSider(QTabWidget* sider, int tast);

// Widens each column of `tabell` that is narrower than its header caption needs, so no caption
// is cut; wider columns keep their width.
void kolonnerEtterTitler(QTableView* tabell);
