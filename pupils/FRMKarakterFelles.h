#pragma once

// Helpers the grade book's files and dialogs share.

#include "core/shared/Vakt.h"
#include "platform/grid/GridTypes.h"
#include "platform/ui/Malform.h"

#include <QColor>

#include <functional>

class QKeyEvent;
class GridView;
class QWidget;

namespace KarakterFelles {

// A column of a pupil grid: read-only unless `lese` is false. Its caption comes from
// settKolonnetekster.
GridColumn kolonne(const char* felt, int bredde, int band, bool lese = true);
// The captions of the fixed columns of the grade book's pupil grid `g`.
void settKolonnetekster(GridView* g, Malform malform);
// The hidden pupil-year column of a grid.
GridColumn skjult(const char* navn, const char* felt);

// The background of an input: `farge`, or the normal one when it is not valid.
void settFarge(QWidget* w, const QColor& farge);

// The key code of the keys the grade book's grids handle themselves (33 Page Up ... 46 Delete),
// else 0.
int tastekode(const QKeyEvent* e);
// With an editor open: Left and Right store and move a column (Left not before the shown
// column `forste`, the first that takes input), Up and Down store and move a row.
bool redigeringstast(GridView* g, int tast, int indeks, int forste);
// Without an editor: End to the last shown column, Home to the shown column `forste`, Left
// not before it, Right up to the last.
bool celletast(GridView* g, int tast, int indeks, int forste);

} // namespace KarakterFelles
