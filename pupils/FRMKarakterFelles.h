#pragma once

// Helpers the grade book's files share (FRMKarakter.cpp, FRMKarakterEleverPrKarakter.cpp).

#include "platform/grid/GridTypes.h"

#include <functional>

namespace KarakterFelles {

// Database failures end the work with a logged message box; the form stays usable.
void trygt(const std::function<void()>& gjor);

// A column of a pupil grid: read-only unless `lese` is false.
GridColumn kolonne(const char* felt, const char* tekst, int bredde, int band, bool lese = true);
// The hidden pupil-year column of a grid.
GridColumn skjult(const char* navn, const char* felt);

} // namespace KarakterFelles
