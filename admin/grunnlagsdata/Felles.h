#pragma once

// What the pages of the school base data share among themselves (not for other forms): the
// guard for database work, the pupil card, the keys the page handlers are written in, the
// bound lists in the written form, and small dataset helpers. The pages are built with the
// platform's widget makers (platform/ui/Widgets.h).

#include "core/shared/Vakt.h"
#include "platform/grid/GridTypes.h"
#include "platform/ui/Malform.h"
#include "platform/ui/Widgets.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class CaptionTable;
class Dataset;
class DbComboBox;
class GridView;
class QAction;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;
class TElevkortKobling;

namespace Grunnlagsdata {

// ---- The pupil card, once it exists ---------------------------------------------------------

QWidget* elevkort();
// Binds the card to a list of pupils (nothing before the card exists).
void byttElevkortKilde(Dataset* kilde);
// Lets a shown card follow the chosen class.
void elevkortFolgerKlasse();
void lukkElevkort();
// A shown card stores what it is editing before the list it follows is read again.
void elevkortLagrerVentende();
// Tells the card what the base data stored in a row of Elev or ElevAr.
void elevkortFolgerLagring(const QString& tabell, const QVariant& id, const QString& felt,
                           const QVariant& verdi);

// ---- Keys -------------------------------------------------------------------------------------

inline constexpr int kTastEnter = 13;
inline constexpr int kTastPgUp = 33;
inline constexpr int kTastPgDn = 34;
inline constexpr int kTastOpp = 38;
inline constexpr int kTastHoyre = 39;
inline constexpr int kTastNed = 40;
inline constexpr int kTastDelete = 46;
// The key code of a key event in the codes above; 0 for other keys.
int tastkode(const QKeyEvent* e);

// ---- Captions -----------------------------------------------------------------------------------

// A bound list that shows the text field `bokmal` or `nynorsk` of its list `kilde`.
void byttListeFelt(DbComboBox* kombo, Dataset* kilde, Malform malform, const char* bokmal,
                   const char* nynorsk);

// The title of a free field from the school row, `standard` while the school has none.
QString friTittel(const Dataset& skole, const char* felt, const char* standard);

// ---- Datasets -----------------------------------------------------------------------------------

// Reopens a dataset and returns to the row with the noted id, the first row otherwise.
void gjenapne(Dataset& ds, const QVariant& id);
// Closes the dataset and sets it read-only or not; opens it again once its page has loaded it.
void byttLesemodus(Dataset& ds, bool skrivebeskyttet);
// The count label of a list: "Ant: " and its number of rows.
QString antallTekst(const Dataset& ds);
// The current row's Id, or null when there is no row.
QVariant gjeldendeId(const Dataset& ds);
// A memo that takes at most `lengde` characters (its column's width).
void begrensLengde(QPlainTextEdit* memo, int lengde);

} // namespace Grunnlagsdata
